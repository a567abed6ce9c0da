#pragma once
// The learn-mode settings: which questions (all, bookmarked, a number from a
// position, chosen categories), their order and the option order, and the
// time; Next checks the entries, draws the test and opens the exam window.

#include "LearnSettingsCheck.h"
#include "VbForm.h"

class QGroupBox;
class QLineEdit;
class QPushButton;
class VbCheckBox;
class VbLabel;
class VbOptionButton;

class FrmSettings : public VbForm {
    Q_OBJECT
public:
    FrmSettings();

    // The draw of a test, as every opener of the exam window calls it.
    static void FetchQuest(const QString& strTblName, int intMaxQuests, bool blnRandQuest, bool blnRandAns,
                           int intStartInd);

    void optAll_Click();
    void optBookMark_Click();
    void Optselectnoques_Click();
    void optCustom_Click();
    void txtQuestNum_GotFocus();
    void txtStartFrom_GotFocus();
    void cmdnext_Click();
    void cmdBack_Click();
    void mnuExit_Click();

    QGroupBox* fraExamOptions;
    QGroupBox* fraQuestOptions;
    VbCheckBox* chkRandQuest;
    VbCheckBox* chkRandAns;
    QLineEdit* txtMin;
    VbOptionButton* optAll;
    VbOptionButton* optBookMark;
    VbOptionButton* Optselectnoques;
    VbOptionButton* optCustom;
    QLineEdit* txtQuestNum;
    QLineEdit* txtStartFrom;
    VbLabel* lblAvailQuest;
    QPushButton* cmdBack;
    QPushButton* cmdNext;

    int mintQuestCount = 0;

protected:
    void Form_Load() override;
    void Form_QueryUnload(int& cancel, int unloadMode) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    // Fills the start box, the available count and the number box, and locks
    // or unlocks both boxes.
    void ShowSource(int available, bool zeroStartWhenEmpty, bool locked);
    LearnSettingsCheck::Source ChosenSource() const;
    // Drops every key but digits and backspace, with the box's own message.
    bool FilterCountKey(QLineEdit* box, QKeyEvent* key);

    bool mPressedChosen = false;  // the option button pressed was the chosen one already
};

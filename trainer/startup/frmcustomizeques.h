#pragma once
// The category choice of a customised learn-mode test: the categories with
// their question counts, a check box beside each, and Cust_Ques filled with
// the questions of the checked ones (Save and Close) or of all (Cancel).

#include "ControlArray.h"
#include "VbForm.h"

class QPushButton;
class QTableWidget;
class VbCheckBox;
class VbLabel;

class frmcustomizeques : public VbForm {
    Q_OBJECT
public:
    frmcustomizeques();

    void AddCategoryChecks();
    void SaveCustQues();
    void cmdsaveclose_Click();
    void cmdcancel_Click();

    VbLabel* lblcust;
    QTableWidget* msflexcust;
    ControlArray<VbCheckBox> chkcust;
    QPushButton* cmdcancel;
    QPushButton* cmdsaveclose;

protected:
    void Form_Load() override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Puts each check box beside its grid row as the grid scrolls; a box
    // whose row is scrolled out of sight is hidden with it.
    void AlignChecks();
};

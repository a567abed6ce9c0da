#pragma once
// The exam configuration: shows the figures, switches the allowed modes and the
// Previous and Review buttons, brings back the defaults and saves.

#include "VbForm.h"

class QLineEdit;
class QPushButton;
class VbCheckBox;

class frmAdminConfig : public VbForm {
    Q_OBJECT
public:
    frmAdminConfig();

    // True when every character is a decimal digit (the empty text included).
    static bool NumberChk(const QString& strNumToChk);

    void cmdDefault_Click();
    void cmdOk_Click();
    void cmdCancel_Click();

    QLineEdit* txtExamName;
    QLineEdit* txtNumOfExams;
    QLineEdit* txtNoOfQues;
    QLineEdit* txtPassPer;
    QLineEdit* txtMaxTime;
    QLineEdit* txtMaxScore;
    QLineEdit* txtBS;
    QLineEdit* txtIS;
    QLineEdit* txtES;
    VbCheckBox* chkLearnMode;
    VbCheckBox* chkExamMode;
    VbCheckBox* chkSimulatorMode;
    VbCheckBox* chkPrevious;
    VbCheckBox* chkReview;
    QPushButton* cmdDefault;
    QPushButton* cmdOk;
    QPushButton* cmdCancel;

protected:
    void Form_Load() override;

private:
    // Fills the boxes from the configuration row or, with suffix "Def", the defaults row.
    void ShowRow(const QString& table, const QString& suffix);
    bool CheckBoxes();
};

#pragma once
// The mode window: learn mode, the numbered exams and the final exam, saved
// exam reports and the exam configuration.

#include "ControlArray.h"
#include "VbForm.h"

class Recordset;

#include <QList>

class QAction;
class QGroupBox;
class QMenu;
class QProgressBar;
class QPushButton;
class QTextEdit;
class VbOptionButton;

class frmMode : public VbForm {
    Q_OBJECT
public:
    frmMode();

    // Handlers, public because other windows run them as events.
    void optLearn_Click();
    void optExam_Click();
    void optResults_Click();
    void cmdNext_Click();
    void cmdBack_Click();
    void mnuLM_Click();
    void mnuExamLin_Click(int index);
    void mnuSavRes_Click();
    void mnuExit_Click();

    // Rebuilds the exam options Exam1..Examn and "Final Exam", all disabled,
    // Exam1 selected, and the File > Exam Mode items from the same list, so
    // the menu never names a missing exam. The configuration window uses it too.
    void BuildExamOptions(int examCount);
    void RemoveExamOptions();
    // The window's exam count, as last read from the configuration.
    int ExamCount() const { return mintExamCount; }

    QGroupBox* fraMode;
    QGroupBox* frmExams;
    QTextEdit* txtGuide;
    VbOptionButton* optLearn;
    VbOptionButton* optExam;
    VbOptionButton* optResults;
    VbOptionButton* optConfig;
    ControlArray<VbOptionButton> optExamNum;
    QProgressBar* prgMode;
    QPushButton* cmdBack;
    QPushButton* cmdNext;

    QAction* mnuLM;
    QMenu* mnuCMLin;
    QList<QAction*> mnuExamLin;  // element 0 is the hidden template
    QAction* mnuSavRes;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(int& cancel, int unloadMode) override;

private:
    void buildMenus();
    // Disables what the configuration switches off; true when exam mode is off.
    bool DisableSwitchedOffModes(const Recordset& config);
    // What Next does with the choice made.
    void GoOn();
    void StartExam();
    void PlaceExamsArea();
    int mintExamCount = 0;
    QWidget* mExamsArea = nullptr;  // the inside of frmExams, which holds the exam options
};

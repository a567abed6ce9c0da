#pragma once
// The grade form: grades the test when it loads (category grid, overall score
// by mode, pass or fail, the percentage ruler), and prints, reviews the
// incorrect answers or returns to the login window or the saved-results list.

#include "GradeSheet.h"
#include "VbForm.h"

#include <optional>

class QAction;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableWidget;
class QTextEdit;
class VbLabel;

class frmGrade : public VbForm {
    Q_OBJECT
public:
    frmGrade();
    ~frmGrade() override;

    // The result, public as other windows read (and in saved-result view preset) them.
    int mintScoreObt = 0;
    int mintPerObt = 0;
    int mintMaxScore = 0;
    int mintPassScore = 0;
    // "Pass" or "Fail"; empty until the load decides.
    QString Result() const { return mstrResult; }

    // The stored scores of a reopened result, taken by the next load in
    // saved-result view (the window is created and loaded in one step).
    static void PresetScores(const GradeScores& scores);

    // Verdict "y" marks the question answered wrongly, "n" rightly; any other
    // text writes nothing.
    static void SetQuesIncorrect(int qid, const QString& verdict);

    // --- Commands ---------------------------------------------------------------
    void cmdClose_Click();
    void cmdPrint_Click();
    void cmdrevincor_Click();
    void cmdSave_Click();
    void mnuScreen_Click();
    void mnuExit_Click();

    // --- Controls, named as designed --------------------------------------------
    QLabel* Picture1;
    QLabel* Picture2;
    QFrame* fraRes;
    VbLabel* lblExamName;
    VbLabel* lblExamName1;
    VbLabel* lblcandname;
    VbLabel* lblCandName1;
    VbLabel* lblDate;
    VbLabel* lblDate1;
    VbLabel* lblTime;
    VbLabel* lblTime1;
    VbLabel* lblResult;
    VbLabel* lblResultDsip;
    QFrame* Frame4;
    QFrame* Frame1;
    QFrame* Frame3;
    QLabel* rtfPass;
    QLabel* rtfFail;
    QLabel* RichTextBox1;
    QTextEdit* rtfScale;
    VbLabel* lblMaxScore;
    VbLabel* lblPassScore;
    VbLabel* lblScoreObt;
    QGroupBox* fraScore;
    QTableWidget* msgReview;
    QFrame* fraCommands;
    QPushButton* cmdPrint;
    QPushButton* cmdrevincor;
    QPushButton* cmdSave;
    QPushButton* cmdClose;
    QAction* mnuScreen;

protected:
    void Form_Load() override;
    void Form_Resize() override;
    void Form_QueryUnload(int& cancel, int unloadMode) override;

private:
    void buildHeader();
    void buildScorePanel();
    void buildCategoryGrid();
    void buildCommands();
    void buildMenus();

    void FillCategoryGrid(const TestTally& tally);
    void ShowScores(const TestTally& tally);
    void ShowPassOrFail(int passPercentage);
    void DrawRuler();
    void PlaceBars();
    void ShowHeader();
    void FitHeader();
    void JoinScorePanel();
    void FitCategoryGrid();
    QImage FormImage();

    QString mstrResult;
};

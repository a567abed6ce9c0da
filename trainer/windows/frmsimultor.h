#pragma once
// The router-simulation window of a SIM question: the task, the fixed
// instructions for such tasks and the console in which the candidate types
// the commands; Save and Close stores the console run as the answer.

#include "ExamChildWindow.h"
#include "VbForm.h"

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class SimulationConsoleView;
class VbLabel;
class VbScrollBar;

class frmsimultor : public VbForm, public ExamChildWindow {
    Q_OBJECT
public:
    frmsimultor();

    QLabel* TimeLabel() override;
    void CloseForTimeUp() override { cmdcancel_Click(); }

    // Unloads the window without saving; the exam clock calls it at time-out.
    void cmdcancel_Click();

    // The instruction text every router-simulation task shows.
    static QString InstructionText();

    QFrame* fraqid;
    VbLabel* lblquestid;
    VbLabel* lblsimuqid;
    VbLabel* lbltime;  // the exam clock writes the remaining time here
    QPushButton* cmdFlash;
    QFrame* frasimuqus;
    VbLabel* lblsimuqus;  // element 0 of its control array, the only one
    VbScrollBar* vscsimuqus;
    QFrame* Frasimuinstr;
    VbLabel* lblsimuinstr1;
    VbLabel* lblsimuinstr2;  // element 0 of its control array, the only one
    VbScrollBar* hscsimuinstr;
    VbScrollBar* vscsimuinstr;
    QFrame* frasimuactx;
    SimulationConsoleView* txtsimuconsole;
    QPlainTextEdit* txtsimuans;  // the correct commands while Show Answer is on
    QPushButton* cmdsimuexhibit;
    QPushButton* cmdShowAns;
    QPushButton* cmdreset;
    QPushButton* cmdsaveclose;
    QPushButton* cmdcancel;

    int mintQuesTop = 0;
    int mintInstrTop = 0;
    QString mstrSimuResFile;
    QString mstrSimuResText;

    bool ShowAnswerOn() const;
    // Show Answer on or off. The correct commands show beside the console,
    // never in it, so the candidate's run is untouched either way.
    void SetShowAnswer(bool on);

protected:
    void Form_Load() override;
    void Form_Resize() override;

private:
    void ResetSimuScrollBars();
    void DispSimuQues();
    void DispSimuInstr();
    void SetReviewControls();
    void ShowExplnButton();
    void StartConsole();

    void vscsimuqus_Change();
    void vscsimuinstr_Change();
    void hscsimuinstr_Change();
    void cmdShowAns_Click();
    void cmdreset_Click();
    void cmdsaveclose_Click();
    void cmdFlash_Click();

    bool mblnReview = false;
};

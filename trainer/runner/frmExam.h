#pragma once
// The exam window: shows one question of the drawn test at a time through the
// handler of its type, keeps the answers, bookmarks and review lists, and lays
// its question out again when it is resized.

#include "ControlArray.h"
#include "ExamEnding.h"
#include "QuestionWalk.h"
#include "VbForm.h"

#include <QList>
#include <QMap>
#include <map>
#include <memory>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QTimer;
class QuestionTypeHandler;
class DragController;
class VbCheckBox;
class VbLabel;
class VbOptionButton;
class VbScrollBar;

class frmExam : public VbForm {
    Q_OBJECT
public:
    frmExam();
    ~frmExam() override;

    // --- Members other windows read -----------------------------------------
    QString strQuestType = "UA";  // type code of the question on screen
    int intAnsLbls = 0;           // answer rows loaded (elements 1.. of the option arrays)
    int intQuestLbls = 0;         // question labels loaded (elements 1.. of lblQuest)
    int mintCurQuesInd = 0;       // QuestIds.Index of the question on screen

    // False when the start-up ended the test at once (a time limit of 0 minutes):
    // the opener then does not show the window.
    bool StartedUp() const { return mblnStartedUp; }

    // --- Display ---------------------------------------------------------------
    void DispQuestNOpts(int intCurQId);
    void ClearQuesWindow();
    void LoadFontSize();
    void DispQuesHeader(int intCurQId);
    QString GetHtmlFlashPath(int qid);
    void HideRevToolTip();
    void HideChoiceTemplates();

    // --- Dispatch by type --------------------------------------------------------
    void SaveQuesAnswer(const QString& type);
    void ClearQuesControls(const QString& type);
    void ShowQuesReview();
    QuestionTypeHandler* HandlerFor(const QString& type) const;
    // Adds (or replaces) the handler of a type code.
    void RegisterHandler(const QString& type, std::unique_ptr<QuestionTypeHandler> handler);
    // True when an option label of the drag-and-drop type on screen already
    // shows `strText` (trimmed, case counts).
    bool IsOptionTextShown(const QString& strText) const;

    // --- Bookmarks and flags ------------------------------------------------------
    void SaveBookMarks();
    void SetQuesBookmarked();
    void ShowBookMarkState();
    void SetQuesAttempted();
    void BookMark_Click();
    void chkBookMark_Click();

    // --- Buttons ----------------------------------------------------------------
    void cmdShowAns_Click();
    void cmdreset_Click();
    void cmdnext_Click();
    void cmdPrev_Click();
    void lblAnswers_Click(int index);
    void cmdReview_MouseMove();
    void lblsendfeedback_Click();
    void cmdExhibit_Click();
    void cmdFlash_Click();
    void cmdSimulator_Click();
    void cmdReview_Click();
    // Hides the picture drag-and-drop labels of this window (the review grid's
    // clearing for a "DT1" question; they are never shown here).
    void clearDragtype1();
    void vsbQuestion_Change();

    // --- Navigation and review lists ----------------------------------------------
    void MoveNextQues();
    void MovePrevQues();
    void ResetQuesScrollBars();
    void ResetQuesView();
    void rev_bookmarkques();
    void rev_unansques();
    void rev_incorrectques();
    void SetReviewModeControls();

    // --- Start of a new test ----------------------------------------------------------
    void DeleteSimufile();

    // --- Testlets: the TL handler does the work -------------------------------------
    void cmdscqus_Click(int Index);
    void LayoutTestlet();
    void SetTestletFontSize();
    void ResetTestletAns();
    void VScTestletQus_Change();
    void HScTestletQus_Change();
    void VSctestletsubqus_Change();

    // --- Simlets: the SML handler does the work ----------------------------------------
    void cmdsimletqus_Click(int Index);
    void cmdsimuexhibit_Click();
    void LayoutSimlet();
    void SetSimletFontSize();
    void ResetSimletAns();
    void VScsiminst_Change();
    void HScrsimletinst_Change();
    void VScsimletqus_Change();

    // --- Text size ----------------------------------------------------------------------
    void mnuIncFont_Click();
    void mnuDecFont_Click();
    // Stores the size a command is about to set, before anything changes.
    void SaveFontSize(int size);
    // --- Clock and end of the test -----------------------------------------------------
    void tmrExamTime_Timer();
    void cmdPauseTim_Click();
    void cmdEndExam_Click();
    // Ends the test for `why` (the review grid calls it with EndReason::ReviewGrid).
    void EndExam(EndReason why);
    // True once the test has ended (also by time-out): a handler resuming after
    // a modal window or message box then does nothing more.
    bool TestEnded() const { return mEnding.Ended(); }
    ExamEnding& Ending() { return mEnding; }

    // True in the two review modes (a saved result, or the incorrect answers after grading).
    static bool InReviewMode();

    // --- Controls, named as designed -------------------------------------------------------
    QFrame* Frame1;
    QFrame* Frame2;
    VbLabel* lblExamName;
    VbLabel* lblTime;
    VbLabel* lblQId;
    VbLabel* lblslno;
    VbCheckBox* chkBookMark;
    VbCheckBox* BookMark;
    QPushButton* cmdFlash;
    QPushButton* cmdPauseTim;
    QLabel* lblgreen;
    VbLabel* lblcorans;
    QLabel* lblred;
    VbLabel* lblincorans;

    QFrame* fraQuestion;
    ControlArray<VbLabel> lblQuest;
    ControlArray<VbOptionButton> optAnswer;
    ControlArray<VbCheckBox> chkAnswer;
    ControlArray<VbLabel> lblAnswers;
    ControlArray<VbLabel> lblexplninrev;
    VbScrollBar* vsbQuestion;

    QPushButton* cmdnext;
    QPushButton* cmdPrev;
    QPushButton* cmdReview;
    QPushButton* cmdExhibit;
    QPushButton* cmdSimulator;
    QPushButton* cmdShowAns;
    QPushButton* cmdreset;
    QPushButton* cmdEndExam;
    VbLabel* lblsendfeedback;

    QFrame* frarevtooltip;
    VbLabel* lblrevtooltip;

    // Panels of the other question types, and their scroll bars.
    QFrame* FramDragTyp;
    QFrame* Fraselectans;
    QFrame* FraDragType1qus;
    QFrame* FraDragType1Ans;
    QFrame* FrafillType1;
    QFrame* FraHSType;
    QFrame* FraTreeviewType;
    QFrame* FraFillType2;
    QFrame* Framsimactx;
    QFrame* framsiminst;
    QFrame* framsimletqus;
    QFrame* frascnario;
    QFrame* fratestletqus;
    QFrame* Fradragtype2ques;
    VbScrollBar* VScTestletQus;
    VbScrollBar* VScsimletqus;
    VbScrollBar* VScsiminst;
    VbScrollBar* HScrsimletinst;
    VbScrollBar* VSctestletsubqus;
    VbScrollBar* VScdragdrop;
    VbScrollBar* VScFillType1;
    VbScrollBar* VScFillType2;
    VbScrollBar* VSctreeview;
    VbScrollBar* VSchotspot;
    VbScrollBar* VscDragType1;
    VbScrollBar* HScTestletQus;
    VbScrollBar* vscrdragtype2ques;
    VbScrollBar* HScrdragtype2ques;
    VbLabel* lblsimexpln;
    VbLabel* lbltestletexpln;
    VbLabel* lbldispinrevmode;
    QLabel* Pichsicon;

    // Drag-and-drop into text: one label per line, one slot per blank, the
    // twelve option labels (all present at design) and the two notes.
    ControlArray<VbLabel> lblqusDrag;
    ControlArray<VbLabel> lblsetanswer;
    QList<VbLabel*> lblselectans;
    VbLabel* lblnote1;
    VbLabel* lblnote2;
    VbScrollBar* VScselectans;  // the option panel, when long options pass its foot
    // The picture drag-and-drop labels: twelve each, hidden, never shown here.
    QList<VbLabel*> lblsetans;
    QList<VbLabel*> lblansoption;
    // Matching: the question text, ten items, ten slots, the correct pairs and
    // the explanation of the review modes.
    ControlArray<VbLabel> lbldragtype2ques;
    QList<VbLabel*> lbldragtypequsoption;
    QList<VbLabel*> lbldragtype2ansoption;
    ControlArray<VbLabel> lbldragtype2qusinrev;
    ControlArray<VbLabel> lbldragtype2ansinrev;
    ControlArray<VbLabel> lbldragtype2explninrev;
    // Manual dragging of labels onto the window's drop targets.
    DragController* dragController;

    QTimer* tmrExamTime;
    QMenu* mnuTxtSize;
    QAction* mnuIncFont;
    QAction* mnuDecFont;

    // --- Form state -------------------------------------------------------------------------
    int mintFontSize = 11;
    QList<int> mintQuesOptTop;      // layout tops: [0] template, [1] question label, then answer labels
    QList<int> mintOptAnsIndex;     // [i] = Answers.Index of the option at row i
    QList<int> mintChoiceExplnTop;  // explanation tops; the last element is always a fresh 0
    QString mstrHtmlFlashPath;
    QString mstrExhibitPath;
    // True exactly while that child window is shown modally (the exam clock reads them).
    bool mblnExhibitOpen = false;
    bool mblnFlashCardOpen = false;
    bool mblnHtmlFlashCardOpen = false;
    bool mblnSimuDragDropOpen = false;
    bool mblnSimultorOpen = false;
    bool mblnFlashSimOpen = false;  // so that a time-out can close the movie window too
    int mintPrevQuesInd = 0;
    int mintRevQuesCount = 0;
    int mintRevQuesPos = 0;
    int mintExamHrs = 0;
    int mintExamMins = 0;
    int mintExamSecs = 0;
    QString mstrLastWinState;

protected:
    void Form_Load() override;
    void Form_Resize() override;
    void Form_QueryUnload(int& cancel, int unloadMode) override;
    void Form_Activate() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildBars();
    void buildQuestionFrame();
    void buildOtherPanels();
    void buildDragDropControls();
    void buildMatchingControls();
    void buildMenus();
    void registerHandlers();

    void ResetExamState();
    void ShowFirstQuestion();
    void StartCountdown();
    void EndAtTimeUp();
    void ApplyExamModeControls();
    void FitRevToolTip();

    // One step of Next (+1) or Previous (-1) on the active review list.
    void MoveQues(int direction);
    ReviewList ActiveList() const;
    void StartReviewList(ReviewList list, bool& flag, const QString& emptyMessage);
    void ShowQuestionAt(int index, int qid, bool clearFirst);

    std::map<QString, std::unique_ptr<QuestionTypeHandler>> mHandlers;
    QList<VbScrollBar*> mQuestionScrollBars;  // in the order the scroll reset runs over them
    QList<QWidget*> mQuestionPanels;          // every panel the clearing hides
    bool mblnStartedUp = true;
    bool mblnPreviousAllowed = true;
    int mintTipGrowth = 0;  // twips the Review panel grew upwards to hold its text
    ExamEnding mEnding{*this};
};

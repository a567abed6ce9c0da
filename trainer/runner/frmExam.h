#pragma once
// The exam window: shows one question of the drawn test at a time through the
// handler of its type, keeps the answers, bookmarks and review lists, and lays
// its question out again when it is resized.

#include "Database.h"
#include "ExamEnding.h"
#include "QuestionTypeHandler.h"
#include "QuestionWalk.h"
#include "VbForm.h"

#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <map>
#include <memory>


class frmExam : public VbForm, public ExamWindow {
    Q_OBJECT
public:
    frmExam();
    ~frmExam() override;

    // False when the start-up ended the test at once (a time limit of 0 minutes):
    // the opener then does not show the window.
    bool StartedUp() const { return mblnStartedUp; }
    bool IsMinimized() const override { return WindowState() == vbMinimized; }

    // --- Display ---------------------------------------------------------------
    void DispQuestNOpts(int intCurQId);
    void ClearQuesWindow();
    void LoadFontSize();
    void DispQuesHeader(int intCurQId);
    QString GetHtmlFlashPath(int qid) override;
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
    bool IsOptionTextShown(const QString& strText) const override;

    // --- Bookmarks and flags ------------------------------------------------------
    void SaveBookMarks();
    // Stores what the candidate did with the question on screen (bookmarks,
    // answer, bookmarked flag) as one unit; on a failure nothing of it is
    // stored and the boxes show what was stored before.
    void StoreQuestionOnScreen();
    // The two bookmark boxes as they show; storing the bookmarks unticks them.
    struct BookMarkBoxes {
        int learn;
        int exam;
    };
    BookMarkBoxes BookMarkBoxesShown() const;
    // Shows `shown` again without running the boxes' click handlers.
    void ShowBookMarkBoxes(BookMarkBoxes shown);
    void SetQuesBookmarked();
    void ShowBookMarkState();
    void SetQuesAttempted() override;
    void BookMark_Click();
    void chkBookMark_Click();

    // --- Buttons ----------------------------------------------------------------
    void cmdShowAns_Click();
    void cmdreset_Click();
    void cmdnext_Click();
    void cmdPrev_Click();
    void lblAnswers_Click(int index) override;
    void cmdReview_MouseMove();
    void lblsendfeedback_Click();
    void cmdExhibit_Click();
    void cmdFlash_Click();
    void cmdSimulator_Click();
    void cmdReview_Click();
    // Hides the picture drag-and-drop labels of this window (the review grid's
    // clearing for a "DT1" question; they are never shown here).
    void clearDragtype1() override;
    void vsbQuestion_Change();

    // --- Navigation and review lists ----------------------------------------------
    void MoveNextQues();
    void MovePrevQues();
    void ResetQuesScrollBars();
    void ResetQuesView();
    // Show Ans off with the answer on screen kept as the candidate's.
    void ShowAnsOffKeepingAnswer();
    void rev_bookmarkques();
    void rev_unansques();
    void rev_incorrectques();
    void SetReviewModeControls();

    // --- Start of a new test ----------------------------------------------------------
    void DeleteSimufile();
    // Commits the unit that drew a new test and loaded this window for it; when
    // the commit fails, the window goes (nothing of the test was stored) and
    // the failure is thrown on.
    static void CommitStart(Connection::Batch& start, frmExam& exam);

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
    // After an end that failed: the clock counts on from where it stood, the
    // seconds the failure took included (a time-out among them comes now).
    void ResumeClock();
    // After a time-out whose end failed: the time stays over, so nothing but
    // End Exam (which tries the end again) and the menus takes input.
    void LockAnswersAfterTimeOut();
    // True once the test has ended (also by time-out): a handler resuming after
    // a modal window or message box then does nothing more.
    bool TestEnded() const { return mEnding.Ended(); }
    ExamEnding& Ending() { return mEnding; }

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

    // A click of either bookmark box: what it changes is stored, or the box
    // goes back and the failure is told in the trainer's words.
    void StoreBookmarkClick(VbCheckBox* box, const char* table);
    void ResetExamState();
    void ShowFirstQuestion();
    void StartCountdown();
    void EndAtTimeUp();
    void ApplyExamModeControls();
    // Moves the countdown on by `seconds` and shows it; false when the time
    // ran out on the way (the time-out has then run).
    bool CountDown(qint64 seconds);
    void FitRevToolTip();
    // The exam name ends short of the clock, cut with an ellipsis when longer:
    // the clock must stay readable whatever name the bank gives the exam.
    QWidget* ExamNameBound() const;
    void FitExamName();

    // One step of Next (+1) or Previous (-1) on the active review list.
    void MoveQues(int direction);
    ReviewList ActiveList() const;
    void StartReviewList(ReviewList list, bool& flag, const QString& emptyMessage);
    void ShowQuestionAt(int index, int qid, bool clearFirst);
    void NoteQuestionFocus();
    void FocusFirstAnswerBox();

    std::map<QString, std::unique_ptr<QuestionTypeHandler>> mHandlers;
    QList<VbScrollBar*> mQuestionScrollBars;  // in the order the scroll reset runs over them
    QList<QWidget*> mQuestionPanels;          // every panel the clearing hides
    bool mblnStartedUp = true;
    bool mblnCountdownSet = false;  // a running test's countdown; a review has none
    QElapsedTimer mClockTime;       // runs from the start of the test
    qint64 mLastTickMs = 0;         // when (on mClockTime) the countdown last moved
    bool mblnPreviousAllowed = true;
    bool mblnQuestionHadFocus = false;  // the focus was in the question on screen when it was cleared
    int mintTipGrowth = 0;  // twips the Review panel grew upwards to hold its text
    ExamEnding mEnding{*this};
};

#include "ExamEnding.h"

#include "EventGuard.h"
#include "ExamChildWindows.h"
#include "FailureMessage.h"
#include "Forms.h"
#include "MessageBox.h"
#include "Module1.h"
#include "frmExam.h"
#include "frmGrade.h"

#include <QPushButton>
#include <QTimer>

using namespace Module1;

namespace {

// Windows of other issues, closed by name so that the end needs no part of them.
void UnloadByName(const QString& name)
{
    for (VbForm* f : Forms::all()) {
        if (f->Name() == name)
            Forms::unload(f);
    }
}

}  // namespace

void ExamEnding::Request(EndReason why)
{
    mRequest = why;
    Forms::unload(&exam);
    mRequest = EndReason::User;
}

void ExamEnding::QueryUnload(int& cancel, int unloadMode)
{
    if (unloadMode != VbForm::vbFormControlMenu && unloadMode != VbForm::vbFormCode) {
        // The system closes the program: nothing ends and nothing is saved.
        exam.tmrExamTime->stop();
        mEnded = true;
        return;
    }
    if (mEnded)
        return;  // the test has ended: the window closes
    const EndReason why = unloadMode == VbForm::vbFormControlMenu ? EndReason::CloseBox : mRequest;
    bool close = false;
    runGuarded([&] { close = Decide(why); });
    if (!close)
        cancel = 1;
}

bool ExamEnding::Decide(EndReason why)
{
    if (frmExam::InReviewMode()) {
        CloseReview();
        return true;
    }
    if (why != EndReason::TimeOut && !mTimingOut) {
        // One question per request: a second request while it is open waits for it.
        if (mAsking)
            return false;
        mAsking = true;
        const int answer = MsgBox("Do you want to end the exam", vbYesNo, "End Exam");
        mAsking = false;
        if (mEnded)
            return true;  // the time ran out while the question was open
        if (answer != vbYes)
            return false;
    }
    return FinishTest(why);
}

void ExamEnding::TimeUp()
{
    // A review has no clock: nothing of it can run out.
    if (mEnded || mTimingOut || frmExam::InReviewMode())
        return;
    exam.tmrExamTime->stop();
    mTimingOut = true;
    MsgBox("Sorry! You have exceeded the given time. The exam will end now", vbInformation, "Exam Time...");
    if (mEnded)
        return;
    // Whatever is open over the exam window goes first, from the top down; the
    // review grid's End Exam ends the test itself.
    const int tries = mTries;
    MessageBoxService::current().dismissOpen();
    ExamChildWindows::CloseAll();
    // An end the grid's End Exam tried and could not make has told its
    // failure and locked the answers: a second try now would only tell it
    // again. End Exam tries it once more when the person chooses.
    if (mEnded || mTries != tries)
        return;
    if (mSteps > 0 || Forms::loading()) {
        // The step or the window load on the stack finishes first; a window
        // is never unloaded from inside its own load.
        mPending = true;
        Forms::afterLoads(&exam, [this] { RunPending(); });
        return;
    }
    FinishTest(EndReason::TimeOut);
}

void ExamEnding::RunPending()
{
    if (!mPending || mSteps > 0 || Forms::loading())
        return;
    mPending = false;
    runGuarded([this] { FinishTest(EndReason::TimeOut); });
}

void ExamEnding::Abandon()
{
    exam.tmrExamTime->stop();
    mEnded = true;
}

bool ExamEnding::FinishTest(EndReason why)
{
    if (mEnded)
        return true;
    ++mTries;
    const bool clockRan = exam.tmrExamTime->isActive();
    exam.tmrExamTime->stop();
    // The saves set the boxes to unticked; a failed end puts back what they showed.
    const frmExam::BookMarkBoxes shown = exam.BookMarkBoxesShown();
    try {
        // The saves and the bookmark settling go together or not at all.
        Connection::Batch batch(gconDB);
        exam.SaveBookMarks();
        exam.SaveQuesAnswer(exam.strQuestType);
        gconDB.Execute("DELETE FROM BookMark WHERE Deleted = 1");
        gconDB.Execute("DELETE FROM BookMarkExam");
        batch.commit();
    } catch (const DbError& e) {
        exam.ShowBookMarkBoxes(shown);
        MsgBox(FailureMessage::Compose("The exam was not ended", FailureMessage::Source::Database, e.number,
                                       e.description, "press End Exam again"),
               vbCritical, "End Exam");
        if (mTimingOut)
            exam.LockAnswersAfterTimeOut();
        else if (clockRan)
            exam.ResumeClock();
        return false;
    }
    mEnded = true;
    ResetReviewFilters();

    frmGrade& grade = Forms::get<frmGrade>();
    grade.setWindowStateValue(gstrWinState.toInt());
    // The modal review grid cannot be open under a close box.
    if (why != EndReason::CloseBox)
        UnloadByName("frmReview");
    UnloadByName("frmsimultor");
    if (mTimingOut)
        grade.cmdrevincor->setEnabled(false);
    Forms::show(grade);
    Forms::unload(&exam);
    return true;
}

void ExamEnding::CloseReview()
{
    mEnded = true;
    ResetReviewFilters();
    if (frmGrade* grade = Forms::loaded<frmGrade>())
        grade->setWindowStateValue(gstrWinState.toInt());
    UnloadByName("frmsimultor");
}

void ExamEnding::ResetReviewFilters()
{
    gblnRevUnansOnly = false;
    gblnRevIncorrectOnly = false;
    gblnRevBookmarkOnly = false;
    exam.mintRevQuesCount = 0;
    exam.mintRevQuesPos = 0;
    gblnRevAfterGrade = false;
}

ExamEnding::Step::Step(ExamEnding& ending) : m_ending(ending)
{
    ++m_ending.mSteps;
}

ExamEnding::Step::~Step()
{
    --m_ending.mSteps;
    m_ending.RunPending();
}

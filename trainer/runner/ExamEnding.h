#pragma once
// The end of a test in the exam window: one guarded routine, whatever asked for
// it. It asks "Do you want to end the exam" only when a person asked, never at
// time-out; it runs at most once per test; a time-out that falls while the
// question on screen is being saved, reset or moved, or while any window is
// loading, waits for that step or load to return.
//
// An end whose saves fail leaves the test as it was before: the window open,
// the answer on screen and the bookmark boxes as stored, the clock running on
// with the time the failure took counted. After a time-out the time stays
// over: the answers are locked and End Exam tries the end again.

class frmExam;

enum class EndReason {
    User,        // End Exam (or the program unloading the window)
    CloseBox,    // the window's close box
    ReviewGrid,  // the review grid's End Exam
    TimeOut,     // the exam clock ran out
};

class ExamEnding {
public:
    explicit ExamEnding(frmExam& exam) : exam(exam) {}
    ExamEnding(const ExamEnding&) = delete;
    ExamEnding& operator=(const ExamEnding&) = delete;

    // Asks for the end; the window's unload then decides.
    void Request(EndReason why);

    // The window's query-unload: cancels the unload when the test goes on.
    void QueryUnload(int& cancel, int unloadMode);

    // The clock ran out. Nothing in a review mode.
    void TimeUp();

    // The test is given up without an end (no time at all): the window closes
    // without asking, saving or grading.
    void Abandon();

    bool Ended() const { return mEnded; }
    bool TimingOut() const { return mTimingOut; }

    // A save, reset or move of the question on screen, for its lifetime.
    class Step {
    public:
        explicit Step(ExamEnding& ending);
        ~Step();
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;

    private:
        ExamEnding& m_ending;
    };

private:
    // True when the window may close.
    bool Decide(EndReason why);
    // True once the test has ended; false, with the failure told and the test
    // as it was, when its saves failed.
    bool FinishTest(EndReason why);
    // Ends the test for a time-out that waited, once nothing holds it back.
    void RunPending();
    void CloseReview();
    void ResetReviewFilters();

    frmExam& exam;
    EndReason mRequest = EndReason::User;
    bool mEnded = false;
    bool mAsking = false;
    bool mTimingOut = false;
    bool mPending = false;
    int mSteps = 0;
    int mTries = 0;  // ends begun, failed or not
};

#pragma once
// A window opened over the exam window while a test runs (the simulations, the
// exhibit, the flash cards, the review grid, and any window those open). The
// exam clock copies its time into the window's time label every second and,
// when the time runs out, closes the window through its own close handler
// before the test ends.

class QLabel;

class ExamChildWindow {
public:
    virtual ~ExamChildWindow() = default;

    // The label that shows the exam's remaining time; null for a window without one.
    virtual QLabel* TimeLabel() { return nullptr; }

    // The time is over: close the window as its public close handler does
    // (Cancel without saving, Close, or the review grid's End Exam). A handler
    // of the window that resumes after this must do nothing more: the test has
    // ended (frmExam::TestEnded()).
    virtual void CloseForTimeUp() = 0;
};

#pragma once
// What the exam window asks of a question type: one handler class per type
// code, chosen through a table keyed by the code. Each operation is one column
// of the window's dispatch; a type that has nothing to do for one keeps the
// empty default.

class frmExam;

class QuestionTypeHandler {
public:
    explicit QuestionTypeHandler(frmExam& exam) : exam(exam) {}
    virtual ~QuestionTypeHandler() = default;
    QuestionTypeHandler(const QuestionTypeHandler&) = delete;
    QuestionTypeHandler& operator=(const QuestionTypeHandler&) = delete;

    // Builds the question after the window's header (the display column).
    virtual void Display() = 0;
    // Stores the candidate's answer when the window leaves the question.
    virtual void Save() {}
    // Removes the controls the question loaded.
    virtual void Clear() {}
    // Show Ans switched on / off.
    virtual void ShowAnswer() {}
    virtual void HideAnswer() {}
    // Reset, after the candidate confirmed it.
    virtual void Reset() {}
    // The window was resized.
    virtual void Relayout() {}
    // The text size went one point up (+1) or down (-1).
    virtual void ChangeTextSize(int step) { (void)step; }
    // Marks the correct answer in the review modes.
    virtual void ShowReview() {}
    // The window's clearing before any question is shown: every type forgets
    // what it kept of the last question of its kind (called for all types, not
    // only the one on screen).
    virtual void ClearWindow() {}
    // The window's scroll reset: every type puts its own scroll positions and
    // shown-answer colours back (called for all types, after the window's
    // scroll bars are at 0 and while the Show Ans button still shows whether
    // an answer is shown).
    virtual void ResetScrollBars() {}

protected:
    frmExam& exam;
};

#pragma once
// What the exam window asks of a question type: one handler class per type
// code, chosen through a table keyed by the code. Each operation is one column
// of the window's dispatch; a type that has nothing to do for one keeps the
// empty default.
//
// A type sees the exam window only as an ExamWindow: its controls and shared
// state, and the few calls a type makes back into it.

#include "ExamControls.h"

class ExamWindow : public ExamControls {
public:
    virtual ~ExamWindow() = default;

    // True in the two review modes (a saved result, or the incorrect answers after grading).
    static bool InReviewMode();

    // The window is minimised: relayouts then move nothing.
    virtual bool IsMinimized() const = 0;
    // Sets QuestIds.Attempted of the question on screen.
    virtual void SetQuesAttempted() = 0;
    // True when an option label of the drag-and-drop type on screen already
    // shows `strText` (trimmed, case counts).
    virtual bool IsOptionTextShown(const QString& strText) const = 0;
    // The answer row `index` of a choice question was clicked.
    virtual void lblAnswers_Click(int index) = 0;
    // The HTML flash card of a question, empty when it has none.
    virtual QString GetHtmlFlashPath(int qid) = 0;
    // Hides the picture drag-and-drop labels of this window.
    virtual void clearDragtype1() = 0;

protected:
    ExamWindow() = default;
    ExamWindow(const ExamWindow&) = delete;
    ExamWindow& operator=(const ExamWindow&) = delete;
};

class QuestionTypeHandler {
public:
    explicit QuestionTypeHandler(ExamWindow& exam) : exam(exam) {}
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
    ExamWindow& exam;
};

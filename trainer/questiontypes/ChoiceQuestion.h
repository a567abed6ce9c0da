#pragma once
// What single- and multiple-choice questions share: one question label, one row
// per option (a button with its answer text beside it), the explanation in the
// review modes, and the layout, scrolling and text size of those rows in the
// question frame. The two types differ in their option control and in reading a
// choice; each is a class of its own.

#include "QuestionTypeHandler.h"
#include "ShownAnswer.h"

#include <QList>

class QAbstractButton;
class VbLabel;

class ChoiceQuestion : public QuestionTypeHandler {
public:
    using QuestionTypeHandler::QuestionTypeHandler;

    void Clear() override;
    void Relayout() override { LayoutChoiceQues(); }
    void ChangeTextSize(int step) override;
    void ShowReview() override { ShowChoiceReviewAns(); }
    // Show Ans went off with a move or the review grid; the shown choice stays and is stored.
    void ResetScrollBars() override { KeepShownAnswer(); }

    // Layout of the rows in the question frame.
    void LayoutChoiceQues();
    void StackChoiceRows();
    void DecChoiceFontSize();
    void IncChoiceFontSize();
    void vsbQuestion_Change();

    void DispChoiceExplanation();
    void SetQuesScrollRange();
    void ShowChoiceReviewAns();

    // Layout figures, in twips.
    static constexpr int kFirstRowGap = 170;       // question label to the first row
    static constexpr int kRowGap = 100;            // answer label to the next row
    static constexpr int kExplanationGap = 100;    // last answer to the explanation, when built
    static constexpr int kExplanationRelayoutGap = 200;  // the same after a scroll, resize or text size
    static constexpr int kButtonIndent = 240;      // buttons stand this far right of the question
    static constexpr int kLabelGap = 50;           // button to its answer text
    static constexpr int kAnswerMargin = 2500;     // answer label = frame width less this
    static constexpr int kQuestionMargin = 1860;   // question and explanation label = frame width less this

protected:
    // The option control of row `row` (0 is the template).
    virtual QAbstractButton* Button(int row) const = 0;
    virtual QAbstractButton* LoadButton(int row) = 0;
    virtual void UnloadButton(int row) = 0;
    virtual QList<int> ButtonRows() const = 0;
    virtual bool IsChosen(int row) const = 0;
    virtual void SetChosen(int row, bool chosen) = 0;
    virtual int ButtonWidth() const = 0;
    // A single-choice question takes one answer; a multiple-choice one several.
    virtual bool SingleAnswer() const = 0;

    // The shared steps of the builder, the save, Show Ans and Reset.
    void BuildOptions();
    void SaveChoiceAns();
    void CheckChoiceAns();
    void ShowChoiceAns();
    // Show Ans off: the correct answer goes and the candidate's own choice
    // from before Show Ans comes back, option by option: an option the
    // candidate changed while the answer was shown keeps its new state. In a
    // single choice a choice made while shown changes every option, so it
    // stands whole.
    void HideChoiceAns();
    // Clears the chosen option (the first only, or all) and its colour.
    void ClearChoices(bool firstOnly);

private:
    VbLabel* Question() const;
    VbLabel* Explanation() const;
    QList<int> CorrectOptions();
    QList<int> ChosenOptions();
    // Row on screen of the option `ansIndex`, or 0.
    int PositionOf(int ansIndex) const;
    void MarkCorrect(int row);
    void ApplyScrollRule(bool hideWhenFits);
    int ContentBottom() const;
    void StackRows(int questionTop);
    void StepFontSize(int step);

    // The candidate chose or cleared the option of `row` (a press, a key, a click on its text).
    void OptionChanged(int row);
    void ForgetShownAnswer();
    void KeepShownAnswer();
    void UnmarkRows();

    ShownAnswer<bool> mCandidate;  // the candidate's choice per row (row - 1) while Show Ans is on
    QList<int> mMarkedRows;        // the rows Show Ans coloured
};

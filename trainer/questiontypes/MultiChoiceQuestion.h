/*
 * Forwards the handler's virtual calls to the shared choice code, which works the check boxes
 * through the protected overrides.
 */
#pragma once
// Multiple-choice questions (type M): one check box per option.

#include "ChoiceQuestion.h"

class MultiChoiceQuestion : public ChoiceQuestion {
public:
    using ChoiceQuestion::ChoiceQuestion;

    void Display() override { DispMultiChoiceQues(); }
    void Save() override { SaveMultiChoiceAns(); }
    void ShowAnswer() override { ShowMultiChoiceAns(); }
    void HideAnswer() override { HideMultiChoiceAns(); }
    void Reset() override { ResetMultiChoiceAns(); }

    void DispMultiChoiceQues();
    void SaveMultiChoiceAns();
    void CheckMultiChoiceAns() { CheckChoiceAns(); }
    void ShowMultiChoiceAns() { ShowChoiceAns(); }
    void HideMultiChoiceAns() { HideChoiceAns(); }
    void ResetMultiChoiceAns() { ClearChoices(false); }

protected:
    // The row is the index into the exam window's control array, so loading, reading and unloading
    // a button must use the same number.
    QAbstractButton* Button(int row) const override;
    QAbstractButton* LoadButton(int row) override;
    void UnloadButton(int row) override;
    QList<int> ButtonRows() const override;
    bool IsChosen(int row) const override;
    void SetChosen(int row, bool chosen) override;
    int ButtonWidth() const override { return 250; }
    // Check boxes do not exclude one another, so several rows can be chosen at once.
    bool SingleAnswer() const override { return false; }
};

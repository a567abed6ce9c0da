/*
 * Gives ChoiceQuestion what it needs for questions with one answer. The public overrides pass the
 * exam window's calls on to the named methods, which rely on the shared choice code of the base
 * class. That code reaches the option buttons through the protected overrides, so a change to how
 * buttons are stored belongs there.
 */
#pragma once
// Single-choice questions (type S): one option button per option.

#include "ChoiceQuestion.h"

class SingleChoiceQuestion : public ChoiceQuestion {
public:
    using ChoiceQuestion::ChoiceQuestion;

    void Display() override { DispSingleChoiceQues(); }
    void Save() override { SaveSingleChoiceAns(); }
    void ShowAnswer() override { ShowSingleChoiceAns(); }
    void HideAnswer() override { HideSingleChoiceAns(); }
    void Reset() override { ResetSingleChoiceAns(); }

    void DispSingleChoiceQues();
    void SaveSingleChoiceAns();
    void CheckSingleChoiceAns() { CheckChoiceAns(); }
    void ShowSingleChoiceAns() { ShowChoiceAns(); }
    void HideSingleChoiceAns() { HideChoiceAns(); }
    void ResetSingleChoiceAns() { ClearChoices(true); }

protected:
    QAbstractButton* Button(int row) const override;
    QAbstractButton* LoadButton(int row) override;
    void UnloadButton(int row) override;
    QList<int> ButtonRows() const override;
    bool IsChosen(int row) const override;
    void SetChosen(int row, bool chosen) override;
    int ButtonWidth() const override { return 255; }
    bool SingleAnswer() const override { return true; }
};

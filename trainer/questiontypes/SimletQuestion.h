#pragma once
// Simlet questions (type SML): a router-simulation task told in text. The
// instruction panel (heading, fixed instruction, the question text and, in the
// review modes, the explanation) stands beside the exhibit panel, above the
// sub-question panel with the buttons 1 to 4, the sub-question text and its
// options.

#include "QuestionTypeHandler.h"
#include "SubQuestionPanel.h"

#include <QString>

class QPushButton;
class VbLabel;

class SimletQuestion : public QuestionTypeHandler {
public:
    explicit SimletQuestion(ExamWindow& exam);

    void Display() override;
    void Save() override { RecordSimletAns(); }
    void Clear() override { clearsimletctl(); }
    void ShowAnswer() override { ShowSimletAns(); }
    void HideAnswer() override { UnmarkSimletAns(); }
    void Reset() override { ResetSimletAns(); }
    // Show Ans went off with a move or the review grid; the shown ticks stay and are stored.
    void ResetScrollBars() override { sub.KeepShownAnswer(); }
    void Relayout() override { LayoutSimlet(true); }
    void ChangeTextSize(int step) override;

    void DispSimletQues();
    void DispSimletInstructions();
    QString GetSimletExpln();
    void LayoutSimletSubQues() { sub.ShowSubQuestionText(); }
    void DispSimletSubQues() { sub.BuildRows(); }
    void Setcmdsimletqusbackcolor(int intind, int noqus) { sub.ColourButtons(intind, noqus); }
    void RecordSimletAns() { sub.Save(); }
    void EvalSimletSubQues() { sub.ScoreSubQuestion(); }
    void SetSimletIncorrect() { sub.SetIncorrect(); }
    void ShowSimletAns() { sub.ShowAnswer(); }
    void UnmarkSimletAns() { sub.HideAnswer(); }
    void ResetSimletAns() { sub.Reset(); }
    void clearsimletctl() { sub.Clear(); }
    void clearsimletoptctl() { sub.ClearRows(); }
    void disblesimletctl();
    void cmdsimletqus_Click(int Index) { sub.Switch(Index); }
    void cmdsimuexhibit_Click();
    void SetSimletFontSize();
    // `designPlaced`: run right after the window's proportional resize.
    void LayoutSimlet(bool designPlaced = false);
    // The sideways bar of the instruction panel, shown only when the instruction
    // text is wider than the panel; `hideWhenFits` as the relayout does.
    void SetSimletInstScroll(bool hideWhenFits);
    void VScsiminst_Change();
    void HScrsimletinst_Change();
    void VScsimletqus_Change() { sub.Scroll(); }

    // Design figures, in twips.
    static constexpr int kTextLeft = 120;
    static constexpr int kInstructionMargin = 1000;  // instruction labels = panel width less this
    static constexpr int kStackGap = 100;            // between the labels of the instruction panel
    static constexpr int kFirstRowGap = 100;         // sub-question text to its first answer row

    static const QString kInstruction;

    VbLabel* lblsiminstr1 = nullptr;
    VbLabel* lblsiminstr = nullptr;  // lblsiminstr(0)
    VbLabel* lblsimletquestion = nullptr;
    QPushButton* cmdsimuexhibit = nullptr;
    SubQuestionPanel sub;
    int mintSimletInstTop = 0;

private:
    void buildControls();
    void stackInstructions();
};

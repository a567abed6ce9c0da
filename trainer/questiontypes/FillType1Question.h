#pragma once
// Fill-in questions of type F1: the question text shown line by line on
// FrafillType1, with a text box set into the line at every blank. Leaving the
// question stores each box's text in FillNBlankType1.AnsSel.

#include "ControlArray.h"
#include "QuestionTypeHandler.h"
#include "ShownAnswer.h"

#include <QList>
#include <QStringList>

class QLineEdit;
class VbLabel;

class FillType1Question : public QuestionTypeHandler {
public:
    explicit FillType1Question(ExamWindow& exam);

    void Display() override;
    void Save() override { SaveFillType1Ans(); }
    void Clear() override { clearfilltype1(); }
    void ShowAnswer() override { ShowFillType1Ans(); }
    void HideAnswer() override { HideFillType1Ans(); }
    void Reset() override { ResetFillType1Ans(); }
    void Relayout() override;
    void ClearWindow() override;
    void ResetScrollBars() override;

    void DispFillType1Ques();
    void BuildFillType1Line(const QString& line, int index);
    void RestoreFillType1Ans();
    void SetFillType1Scroll();
    void SaveFillType1Ans();
    void clearfilltype1();
    void ResetFillType1Ans();
    void ShowFillType1Ans();
    void HideFillType1Ans();
    void VScFillType1_Change();

    // Width in twips a line label takes for `text`, trailing spaces included.
    static int TextWidth(const VbLabel* label, const QString& text);
    // Spaces a line leaves after a box's left, in the label's font: at least 25.
    static int GapSpaces(const VbLabel* label);
    // Height in twips of a box, and so of a line: a typed line fits whole.
    int BoxHeight() const;

    // Layout figures, in twips.
    static constexpr int kBoxWidth = 1695;
    static constexpr int kBoxHeight = 375;
    static constexpr int kLineLeft = 1560;
    static constexpr int kFirstLineTop = 480;

    ControlArray<VbLabel> lblqusfill;
    ControlArray<QLineEdit> txtfillans;

    int mintBlankInd = 0;
    int mintLineBreaks = 0;
    int mintBlankCount = 0;
    QList<int> mintFillLblTop{0};  // unscrolled top of each line label; the last element a fresh 0
    QList<int> mintFillTxtTop{0};  // unscrolled top of each box; the same

private:
    // The boxes of the question on screen, in blank order (box 0 is the template).
    QList<QLineEdit*> Boxes() const;
    // Row ids of the question's blanks, in the order the boxes take them.
    QList<qint64> BlankRows();
    void FitLine(VbLabel* label);
    void RemoveControls();

    // A box takes one line of text; typing in it makes its text the
    // candidate's own, also while Show Ans is on.
    void PrepareBox(QLineEdit* box, int index);

    ShownAnswer<QString> mTyped;  // the candidate's texts while Show Ans is on
};

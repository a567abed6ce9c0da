#pragma once
// Testlet questions (type TL): a scenario panel (introduction, scenario text,
// an optional picture) above the sub-question panel with the buttons 1 to 4,
// the text of the sub-question on screen and its options.

#include "QuestionTypeHandler.h"
#include "SubQuestionPanel.h"

#include <QString>

class VbLabel;
class PictureBox;

class TestletQuestion : public QuestionTypeHandler {
public:
    explicit TestletQuestion(ExamWindow& exam);

    void Display() override;
    void Save() override { SaveTestletAns(); }
    void Clear() override { cleartestletctl(); }
    void ShowAnswer() override { ShowTestletAns(); }
    void HideAnswer() override { HideTestletAns(); }
    void Reset() override { ResetTestletAns(); }
    // Show Ans went off with a move or the review grid; the shown ticks stay and are stored.
    void ResetScrollBars() override { sub.KeepShownAnswer(); }
    void Relayout() override { LayoutTestlet(true); }
    void ChangeTextSize(int step) override;

    void DispTestletQues();
    void DispTestletScenario();
    void SetTestletScenarioScroll();
    QString GetTestletExpln();
    void cmdscqus_Click(int Index);
    void LayoutTestletSubQues() { sub.ShowSubQuestionText(); }
    void DispTestletSubQues() { sub.BuildRows(); }
    void Setcmdtestletqusbackcolor(int intind, int noqus) { sub.ColourButtons(intind, noqus); }
    void cleartestletoptcontrols() { sub.ClearRows(); }
    void SaveTestletAns() { sub.Save(); }
    void ScoreTestletSubQues() { sub.ScoreSubQuestion(); }
    void SetTestletIncorrect() { sub.SetIncorrect(); }
    void ShowTestletAns() { sub.ShowAnswer(); }
    void HideTestletAns() { sub.HideAnswer(); }
    void ResetTestletAns() { sub.Reset(); }
    void cleartestletctl();
    void disbletestletctl();
    void SetTestletFontSize();
    // `designPlaced`: run right after the window's proportional resize.
    void LayoutTestlet(bool designPlaced = false);
    void VScTestletQus_Change();
    void HScTestletQus_Change();
    void VSctestletsubqus_Change() { sub.Scroll(); }

    // Design figures, in twips.
    static constexpr int kScenarioTop = 240;
    static constexpr int kScenarioMargin = 1000;  // scenario labels = panel width less this
    static constexpr int kPictureGap = 150;       // scenario text to the picture
    static constexpr int kExplanationGap = 50;    // last answer row to the explanation
    static constexpr int kPictureWidth = 4695;    // the picture box's design size
    static constexpr int kPictureHeight = 1095;

    VbLabel* lblscqu = nullptr;   // lblscqu(0): introduction
    VbLabel* lblscqu1 = nullptr;  // lblscqu1(0): scenario text
    PictureBox* picscqus = nullptr;
    SubQuestionPanel sub;
    int mintTestletScenarioTop = 0;

private:
    void buildControls();
    void loadPicture(const QString& path);
    void emptyScenario();
};

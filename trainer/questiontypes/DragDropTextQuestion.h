#pragma once
// Drag-and-drop into text ("DT"): the question text line by line in the text
// panel with a slot over each blank, the options in a grid in the option panel
// below it. The candidate drags options onto slots; leaving the question stores
// the number of the option in each blank.

#include "BlankText.h"
#include "QuestionTypeHandler.h"
#include "ShownAnswer.h"
#include "VbColor.h"

#include <QList>
#include <QMap>
#include <QString>

class QWidget;
class VbLabel;

class DragDropTextQuestion : public QuestionTypeHandler {
public:
    explicit DragDropTextQuestion(ExamWindow& exam);
    ~DragDropTextQuestion() override;

    void Display() override;
    void Save() override { SaveDragDropAns(); }
    void Clear() override { cleardrdropcontrol(); }
    void ShowAnswer() override { ShowDragDropAns(); }
    void HideAnswer() override { HideDragDropAns(); }
    void Reset() override { ResetDragDropAns(); }
    void Relayout() override;
    void ClearWindow() override;
    void ResetScrollBars() override;

    void DispDragDropQues();
    void DispDragDropOptions();
    void RestoreDragDropAns();
    void SetDragDropScroll();
    void SaveDragDropAns();
    void ResetDragDropAns();
    void ShowDragDropAns();
    void HideDragDropAns();
    void cleardrdropcontrol();
    void ResetDragDropOptGrid();

    void lblselectans_MouseMove(int index, int button);
    void lblselectans_MouseUp(int index, int button);
    void lblsetanswer_DragOver(int index, QWidget* source, int state);
    void lblsetanswer_DragDrop(int index, QWidget* source);
    void VScdragdrop_Change();
    void VScselectans_Change();

    // Unscrolled tops of the line labels and of the slots, in index order.
    const QList<int>& LineTops() const { return mintLineTop; }
    const QList<int>& SlotTops() const { return mintSlotTop; }
    // False while the question on screen was refused for incomplete data.
    bool IsShown() const { return mShown; }

    // Design of the two panels, in twips.
    static constexpr int kTextPanelLeft = 120;
    static constexpr int kTextPanelTop = 2160;
    static constexpr int kTextPanelWidth = 11325;
    static constexpr int kTextPanelHeight = 2175;
    static constexpr int kOptionPanelLeft = 120;
    static constexpr int kOptionPanelTop = 4440;
    static constexpr int kOptionPanelWidth = 11295;
    static constexpr int kOptionPanelHeight = 2415;
    static constexpr int kBarLeft = 11040;  // the text panel's bar, in from the panel's right edge
    static constexpr int kBarWidth = 255;
    static constexpr int kScrollStep = 360;
    static constexpr int kLineLeft = 840;
    static constexpr int kLineTop = 360;
    static constexpr int kWrapThreshold = 9000;  // a line this wide or wider wraps
    static constexpr int kWrapMargin = 1860;     // wrapped line = text panel width less this
    static constexpr int kBlankSpaces = 25;      // at least this many spaces under a slot
    static constexpr int kSlotMinWidth = 900;
    static constexpr int kOptionMinWidth = 900;
    static constexpr int kOptionLabels = 12;
    static constexpr int kOptionDesignWidth = 570;
    static constexpr int kOptionDesignHeight = 285;
    static constexpr int kGridLefts[3] = {1440, 5160, 8280};
    static constexpr int kGridTops[4] = {240, 600, 960, 1320};
    static constexpr int kGridRowPitch = 360;
    static constexpr int kOptionGap = 120;    // least room beside an option label
    static constexpr int kOptionRowGap = 30;  // least room below a row of the grid
    static constexpr int kNote2Left = 1080;
    static constexpr int kNote2Top = 1800;
    static constexpr int kNote1Left = 1095;
    static constexpr int kNote1Top = 2040;
    static constexpr int kNoteWidth = 8205;
    static constexpr int kNotePitch = 240;
    static constexpr int kMaxTwips = 32767;
    static constexpr VbColor::Value kSlotColour = 0x00FFC0C0;    // a slot at rest
    static constexpr VbColor::Value kOptionColour = 0x00FFC0FF;  // the option labels
    static constexpr VbColor::Value kShownColour = VbColor::kLightGreen;

    static int GridLeft(int i) { return kGridLefts[i % 3]; }
    static int GridTop(int i) { return kGridTops[i / 3]; }

private:
    struct Row {
        int srNo = 0;
        QString answer;
        int correct = 0;  // dispcoranssrno
        int ansSel = 0;
        int ansRnd = 0;
    };
    struct SlotState {
        QString caption;
        VbColor::Value colour = kSlotColour;
        int width = 0;
    };

    bool ReadQuestion(QString& text);
    void Refuse();
    VbLabel* Slot(int i) const;
    // A slot is as wide as its text (at least `minWidth`, at most a wrapped
    // line) and one text row high, so slots on neighbouring rows never meet.
    void SetSlotCaption(VbLabel* slot, const QString& caption, int minWidth = kSlotMinWidth);
    void FitSlot(VbLabel* slot, int minWidth);
    int RowHeight() const;
    int GapSpaces() const;
    int GapTwips() const;
    void LayoutLines();
    void LayoutOptions();
    void PlaceOption(const Row& row);

    QList<int> mintLineTop;
    QList<int> mintSlotTop;
    QList<int> mOptionTops;  // unscrolled tops: the option labels, then lblnote2 and lblnote1
    QList<BlankText::Line> mLines;
    QList<Row> mRows;          // the offered rows, by AnsSrNo (row k at k - 1)
    ShownAnswer<SlotState> mCandidate;  // the slots as they stood before Show Ans
    int mBlanks = 0;
    int mGapTwips = 0;  // width of the spaces under a slot: no slot is wider
    int mPlaced = 0;  // option labels in use
    bool mPressed[kOptionLabels] = {};  // the left button went down on the label on this question
    bool mShown = false;
    VbLabel* mMeasure = nullptr;  // sizes a slot for a text without showing it
};

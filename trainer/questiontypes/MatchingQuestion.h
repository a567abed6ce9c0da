#pragma once
// Drag-and-drop matching ("DT2"): the question text over a column of items, in
// an order drawn once per test, and a column of slots. The candidate drags items
// onto slots; leaving the question stores, per slot, the number of the item on
// it. The review modes colour the slots and add the correct pairs and the
// explanation below.

#include "QuestionTypeHandler.h"
#include "ShownAnswer.h"
#include "VbColor.h"

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;
class VbLabel;

class MatchingQuestion : public QuestionTypeHandler {
public:
    explicit MatchingQuestion(ExamWindow& exam);
    ~MatchingQuestion() override;

    void Display() override;
    void Save() override { SaveDragType2Ans(); }
    void Clear() override { cleardragtypects(); }
    void ShowAnswer() override { ShowDragType2Ans(); }
    void HideAnswer() override { HideDragType2Ans(); }
    void Reset() override { ResetDragType2Ans(); }
    void Relayout() override { LayoutDragType2(); }
    void ChangeTextSize(int step) override;
    void ShowReview() override { ShowDragType2Review(); }
    void ClearWindow() override;
    void ResetScrollBars() override;

    // Build and restore.
    void DispDragType2Ques();
    void MeasureDragType2Labels();
    void DispDragType2Items();
    void DispDragType2Slots();
    void SetDragType2ScrollBar();
    void RestoreDragType2Ans();
    void MarkDragType2Ans();
    void DisableDragType2Ctls();
    // Answers.
    void SaveDragType2Ans();
    void JudgeDragType2Ans();
    void ClearDragType2Ans();
    void ResetDragType2Ans();
    void ShowDragType2Ans();
    void HideDragType2Ans();
    void cleardragtypects();
    bool IsDragType2Correct();
    // Layout and text size.
    void SetDragType2FontSize();
    void LayoutDragType2();
    void LayoutDragType2SavedView();
    int CountDragType2QuesLbls() const;
    int CountDragType2AnsLbls() const;
    // Review display and scrolling.
    void ShowDragType2Review();
    void ShowDragType2SavedReview();
    void ShowDragType2CorrectItems();
    void ShowDragType2CorrectTargets();
    void ShowDragType2Expln();
    void vscrdragtype2ques_Change();
    void ScrollDragType2SavedReview();
    // Mouse and drag events.
    void lbldragtypequsoption_MouseDown(int index, int button);
    void lbldragtypequsoption_MouseMove(int index, int button);
    void lbldragtypequsoption_MouseUp(int index, int button);
    void lbldragtype2ansoption_DragOver(int index, QWidget* source, int x, int y, int state);
    void lbldragtype2ansoption_DragDrop(int index, QWidget* source);
    void lbldragtype2ansoption_MouseDown(int index);
    void lbldragtype2ansoption_MouseUp(int index);
    void Fradragtype2ques_DragDrop(QWidget* source);

    bool IsShown() const { return mShown; }
    int LabelWidth() const { return mintDragType2LabelWidth; }
    int LabelHeight() const { return mintDragType2LabelHeight; }

    // Design of the panel, in twips.
    static constexpr int kPanelTop = 2160;
    static constexpr int kPanelWidth = 12135;
    static constexpr int kPanelHeight = 4785;
    static constexpr int kBarLeft = 11880;
    static constexpr int kBarWidth = 255;
    static constexpr int kBarHeight = 4815;
    static constexpr int kHBarTop = 4680;
    static constexpr int kHBarWidth = 11895;
    static constexpr int kScrollStep = 360;
    static constexpr int kQuestionLeft = 360;
    static constexpr int kQuestionTop = 120;
    static constexpr int kQuestionMargin = 1860;  // question and explanation = panel width less this
    static constexpr int kItemLeft = 360;
    static constexpr int kSlotLeft = 4560;
    static constexpr int kDesignWidth = 2895;
    static constexpr int kDesignHeight = 375;
    static constexpr int kReviewRowHeight = 495;
    static constexpr int kLabels = 10;
    static constexpr int kRowGap = 250;          // question to the first row, row to row
    static constexpr int kColumnGap = 2000;      // items to slots
    static constexpr int kBarMargin = 120;       // least room between the slots and the scroll bar
    static constexpr int kNoteGap = 100;         // longer column to the note or explanation
    static constexpr int kFirstPairGap = 300;    // note to the first correct pair
    static constexpr int kExplanationGap = 100;  // last pair to the explanation
    // The gaps the scroll handler chains the labels with.
    static constexpr int kScrollFirstGap = 180;
    static constexpr int kScrollRowGap = 225;
    static constexpr int kScrollNoteGap = 100;
    static constexpr int kSavedScrollGap = 50;
    static constexpr int kAutoScrollStep = 40;
    static constexpr int kMaxTwips = 32767;
    static constexpr VbColor::Value kEmptyColour = 0x00E0E0E0;
    static constexpr VbColor::Value kFilledColour = 0x00C0C0C0;

private:
    struct Row {
        int srNo = 0;
        QString question;
        QString answer;
        bool item = false;
        bool slot = false;
        int cor = 0;
        int ansSel = 0;
        int ansRand = 0;
    };
    struct SlotState {
        QString caption;
        QString tag;
        VbColor::Value colour = kEmptyColour;
    };

    bool ReadQuestion(QString& text);
    void Refuse();
    const Row* RowNo(int srNo) const;
    VbLabel* Question() const;
    VbLabel* LongerColumnLast() const;
    void SizeLabel(VbLabel* l) const;
    void RecolourSlots();
    // The note, the correct pairs and the explanation with the display's gaps.
    void PlaceReview();
    void ShowFullReview();
    // Explanation below the longer column (a right saved answer).
    void PlaceExplanationOnly();
    void ApplyReviewScrollRule(bool hideWhenFits);
    int LastReviewRow() const;
    int ScrolledSlotTop(int index) const;

    QList<Row> mRows;  // every row of the question, ascending AnsSrNo
    QList<int> mintDragType2Tops;
    QStringList mstrDragType2SlotTexts;
    QString mstrDragType2SlotCaption;
    int mintDragType2ItemLen = 0;
    int mintDragType2SlotLen = 0;
    int mintDragType2LabelWidth = 0;
    int mintDragType2LabelHeight = 0;
    int mintDragType2SlotWidth = 0;
    int mintDragType2SlotHeight = 0;
    bool mWrap = false;  // long texts: the common width is capped and the labels wrap
    bool mShown = false;
    bool mPressed[kLabels] = {};
    ShownAnswer<SlotState> mCandidate;  // the slots as they stood before Show Ans
    VbLabel* mMeasure = nullptr;
};

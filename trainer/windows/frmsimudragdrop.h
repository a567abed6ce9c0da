#pragma once
// The picture drag-and-drop window: a "DT1" question's text above its picture
// with drop slots, the options below; the candidate drags options onto the
// slots and saves. In learn mode Show Answer writes the correct texts into the
// slots; in the review modes the slots show right and wrong and the correct
// answer is drawn under the picture.

#include "VbColor.h"
#include "ExamChildWindow.h"
#include "VbForm.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QVariant>
#include <QString>

class DragController;
class PictureBox;
class QFrame;
class QPushButton;
class QLabel;
class QWidget;
class VbLabel;
class VbScrollBar;

class frmsimudragdrop : public VbForm, public ExamChildWindow {
    Q_OBJECT
public:
    frmsimudragdrop();
    ~frmsimudragdrop() override;

    // Closes the window without saving; the exam clock calls it at time-out.
    void cmdcancel_Click();
    QLabel* TimeLabel() override;
    void CloseForTimeUp() override { cmdcancel_Click(); }

    void cmdShowAns_Click();
    // Show Answer on (nothing new is kept while it is already on) and off.
    void ShowAnswer();
    void HideAnswer();
    void cmdreset_Click();
    void cmdsaveandclose_Click();
    void cmdexhibit_Click();
    void cmdflashcard_Click();

    void lblansoption_MouseMove(int index, int button);
    void lblansoption_MouseUp(int index, int button);
    void lblsetans_DragOver(int index, QWidget* source, int state);
    void lblsetans_DragDrop(int index, QWidget* source);

    // Whether the answer on record is right (the rule the answers are graded by).
    bool IsDragType1AnsCorrect() const;
    // The correct answer is drawn under the picture (the review display condition).
    bool IsCorrectAnsDisplayed() const;

    // Colours of the slots and options.
    static constexpr VbColor::Value kSlotColour = 0x00C0E0FF;    // peach, a slot at rest
    static constexpr VbColor::Value kOptionColour = 0x00C0FFFF;  // light yellow
    static constexpr VbColor::Value kRightColour = VbColor::kLightGreen;
    static constexpr VbColor::Value kWrongColour = VbColor::kLightRed;
    static constexpr int kLabels = 12;

    // --- Controls, named as designed ----------------------------------------
    QFrame* fraqid;
    VbLabel* lblquestid;
    VbLabel* lblsimuqid;
    VbLabel* lbltime;  // the exam clock writes the remaining time here
    QPushButton* cmdflashcard;
    QPushButton* cmdreset;
    QFrame* FraDragType1qus;
    QList<VbLabel*> lbldragtype1qus;  // an array of one
    PictureBox* PicDragType1;
    QList<VbLabel*> lblsetans;  // the slots, on the picture
    VbLabel* lblcorrectanswer;
    PictureBox* piccorans;
    QList<VbLabel*> lblrevcorans;
    VbScrollBar* HScroldragtype1;
    VbScrollBar* VscDragType1;
    QFrame* FraDragType1Ans;
    QList<VbLabel*> lblansoption;
    VbScrollBar* vscrollans;
    QFrame* framsimulator;
    QPushButton* cmdexhibit;
    QPushButton* cmdShowAns;
    QPushButton* cmdsaveandclose;
    QPushButton* cmdcancel;
    DragController* dragController;

    // --- Window state ----------------------------------------------------------
    QList<int> mintQuesLblTops;  // [0]: the question text's unscrolled top
    QList<int> mintOptionTops;   // [i]: option label i's unscrolled top
    QString mstrConfPath;

    // Slots the question uses (the first labels of lblsetans).
    int SlotCount() const { return mSlots; }

protected:
    void Form_Load() override;
    void Form_Resize() override;

private:
    void InitDragType1Window();
    void SetDragType1ReviewMode();
    void SetDragType1ScrollBars();
    void SetOptionsScrollBar();
    void RecordOptionTops();
    void VscDragType1_Change();
    void HScroldragtype1_Change();
    void vscrollans_Change();

    void LoadDragType1Ques();
    void PlaceDragType1Slots();
    void DispDragType1Options();
    bool IsOptionShown(const QString& text) const;
    void RestoreDragType1Ans();
    void SaveDragType1Ans();

    void ShowDragType1Ans();
    void DispCorrectAnsInReview();
    void DispCorrectAnsPicture();
    void PlaceCorrectAnsLabels();
    void CaptionCorrectAnsLabels();
    void LayoutCorrectAns();
    void SetCorrectAnsScrollBars();

    static bool InReview();
    // The Answer of every row of the question by its AnsSrNo (the first row of a number).
    static QHash<int, QVariant> AnswersByNumber();
    // The option text each slot shows with the right answer, by slot number 1..: the
    // row numbered by the slot's Dispcoranssrno, the option the grading counts right.
    static QMap<int, QString> CorrectAnsBySlot();
    // Loads the picture into the box and sizes the box to it; `report` tells the
    // candidate when it cannot be shown.
    void LoadPictureInto(PictureBox* box, const QString& stored, bool report);
    // Grows the box to hold every shown label placed on it.
    static void CoverLabels(PictureBox* box, const QList<VbLabel*>& labels);
    void SetShowAnsState(VbColor::Value colour);

    // A slot as the candidate left it, kept while Show Answer covers it.
    struct SlotState {
        QString caption;
        QString tag;
        VbColor::Value colour = kSlotColour;
        bool changed = false;  // an option was dropped on it while the answer was shown
    };
    QList<SlotState> mCandidate;
    int mSlots = 0;
    int mShownOptions = 0;
};

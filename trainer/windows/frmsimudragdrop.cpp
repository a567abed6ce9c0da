/*
 * Runs a question in which option labels are dragged onto slots lying over a picture. A filled
 * slot holds the option's text as caption and its number as tag; loading restores these from the
 * database and SaveDragType1Ans stores them and judges the question. AnsSrNo k stands for slot k,
 * at index k - 1. The colour of cmdShowAns is state: while it is white the slots show correct
 * texts and mCandidate holds what they had before. Vertical scrolling subtracts the bar's value
 * from tops recorded with the bars at 0.
 */
#include "frmsimudragdrop.h"

#include "AnswerJudge.h"
#include "Controls.h"
#include "DragController.h"
#include "DragType1Rules.h"
#include "EventGuard.h"
#include "FailureMessage.h"
#include "Fonts.h"
#include "Forms.h"
#include "Modresizeform.h"
#include "Module1.h"
#include "MouseEvents.h"
#include "PictureBox.h"
#include "QuestionPicture.h"
#include "SolidColourButton.h"
#include "Twips.h"
#include "VbLabel.h"
#include "VbScrollBar.h"
#include "VbTag.h"
#include "frmFlashCard.h"
#include "ExamChildWindows.h"
#include "MessageBox.h"

#include <QFrame>
#include <QHash>
#include <QPushButton>

#include <algorithm>
#include <cmath>

using namespace Module1;
using DragType1Rules::kPlaceHolder;

namespace {

// Design geometry, in twips.
constexpr int kClientWidth = 12315;
constexpr int kClientHeight = 8355;
constexpr int kQuestionMargin = 1000;      // question text = question panel width less this
constexpr int kPictureGap = 100;           // picture below the question text
constexpr int kScrolledPictureGap = 50;    // the same while the picture bar is scrolled
constexpr int kCorrectAnsGap = 10;         // caption below the picture, second picture below the caption
constexpr int kScrollStep = 360;
constexpr int kOptionLefts[4] = {840, 3480, 6000, 8880};
constexpr int kOptionTops[3] = {240, 720, 1200};
constexpr int kOptionsPanelTop = 4560;
constexpr int kOptionsPanelHeight = 1575;
constexpr int kOptionsPanelMargin = 90;  // below the third row of options, as designed
constexpr int kOptionsBarTop = 120;
constexpr int kSimulatorFrameTop = 6240;  // the frame under the options panel
constexpr int kRevLabelLefts[3] = {120, 1560, 3000};
constexpr int kRevLabelTops[4] = {120, 600, 1080, 1560};
constexpr int kRevLabelWidth = 1215;
constexpr int kRevLabelHeight = 375;
constexpr int kMaxTwips = 32767;
constexpr int kMinTwips = -32768;
// The question's data, as the content-error box names it.
const char* const kDataName = "picture drag-and-drop";

// Scroll bar values, tops and sizes are 16-bit in the window's design.
int twips16(double v)
{
    // NaN is caught first, because clamp would pass it on and its conversion to int is undefined.
    // Other values are limited to the 16-bit range, so 40000 becomes 32767.
    if (std::isnan(v))
        return 0;
    return Twips::roundHalfEven(std::clamp(v, double(kMinTwips), double(kMaxTwips)));
}

QFrame* makeFrame(QWidget* parent, const QString& name, int left, int top, int width, int height,
                  QFrame::Shape shape, VbColor::Value colour)
{
    auto* f = Controls::make<QFrame>(parent, name, left, top, width, height);
    f->setFrameShape(shape);
    VbColor::setBackColor(f, colour);
    return f;
}

using Controls::makeButton;
using Controls::makeLabel;

VbScrollBar* makeBar(QWidget* parent, const QString& name, Qt::Orientation o, int left, int top, int width,
                     int height)
{
    auto* bar = Controls::make<VbScrollBar>(parent, name, left, top, width, height, o);
    bar->setMinimum(0);
    bar->setSmallChange(kScrollStep);
    bar->setLargeChange(kScrollStep);
    return bar;
}

// Height of a one-line option label in `font`, with its border.
int OptionHeight(const QFont& font)
{
    // A throwaway label, never shown, is set up like the real options, so the panel can be sized
    // before any option exists. The sample text has a capital and a descender.
    VbLabel probe;
    probe.setFont(font);
    probe.setFrameShape(QFrame::Box);
    probe.setAutoSize(true);
    probe.setCaption("Ag");
    return Twips::height(&probe);
}

// Shows a bar whose maximum is an edge beyond its panel, else hides it at 0.
void SetBarForEdge(VbScrollBar* bar, int edge, int panelExtent)
{
    // An edge exactly at the panel's extent needs no bar. The maximum is the edge itself, not the
    // part that sticks out: with a panel of 3615 and an edge at 5000 the bar runs to 5000, not
    // 1385.
    if (edge > panelExtent) {
        bar->setVisible(true);
        bar->setMax(edge);
        bar->raise();
    } else {
        bar->setVisible(false);
        bar->setValue(0);
    }
}

}  // namespace

// Creates every label the window will ever use, kLabels of each kind. Later code only fills,
// places, shows or hides them, so an index keeps meaning the same label for the life of the
// window.
frmsimudragdrop::frmsimudragdrop() : VbForm("frmsimudragdrop")
{
    setCaption("Simulator");
    QWidget* c = client();
    c->setFont(Fonts::designFont("Book Antiqua", 11.25));
    VbColor::setBackColor(c, VbColor::vbButtonFace);
    dragController = new DragController(this);

    fraqid = makeFrame(c, "fraqid", 0, 0, 12135, 735, QFrame::Box, VbColor::vbActiveBorder);
    lblquestid = makeLabel(fraqid, "lblquestid", "Question Id :", 120, 240, 1290, 300);
    lblsimuqid = makeLabel(fraqid, "lblsimuqid", "QID", 1560, 240, 2235, 300);
    lbltime = makeLabel(fraqid, "lbltime", "Time", 7560, 240, 495, 300);
    for (VbLabel* l : {lblquestid, lblsimuqid, lbltime})
        l->setAutoSize(true);
    cmdflashcard = makeButton(fraqid, "cmdflashcard", "&Flash Card", 8760, 240, 1550);
    cmdreset = makeButton(fraqid, "cmdreset", "&Reset", 10440, 240, 1550);

    FraDragType1qus = makeFrame(c, "FraDragType1qus", 0, 840, 12135, 3615, QFrame::NoFrame,
                                VbColor::vbWindowBackground);
    VbLabel* question = makeLabel(FraDragType1qus, "lbldragtype1qus", "question lable", 240, 120, 3165, 360, 0);
    question->setWordWrap(true);
    question->setAutoSize(true);
    VbColor::setBackColor(question, VbColor::vbWindowBackground);
    lbldragtype1qus << question;

    PicDragType1 = Controls::make<PictureBox>(FraDragType1qus, "PicDragType1", 240, 600, 3615, 2415);
    VbColor::setBackColor(PicDragType1, VbColor::vbWhite);
    // The slots are children of the picture, so their coordinates count from its corner and they
    // travel with it when it scrolls. They stay hidden until PlaceDragType1Slots gives them a
    // place.
    for (int i = 0; i < kLabels; ++i) {
        VbLabel* slot = makeLabel(PicDragType1, "lblsetans", QString(), 0, 0, kRevLabelWidth, kRevLabelHeight, i);
        slot->setFrameShape(QFrame::Box);
        VbColor::setBackColor(slot, kSlotColour);
        VbTag::set(slot, QString());
        slot->setVisible(false);
        lblsetans << slot;
    }

    lblcorrectanswer = makeLabel(FraDragType1qus, "lblcorrectanswer",
                                 "Correct answer for this question is as follows", 4320, 120, 4470, 300);
    lblcorrectanswer->setAutoSize(true);
    VbColor::setBackColor(lblcorrectanswer, VbColor::vbWindowBackground);
    lblcorrectanswer->setVisible(false);
    piccorans = Controls::make<PictureBox>(FraDragType1qus, "piccorans", 4320, 600, 4575, 2295);
    VbColor::setBackColor(piccorans, VbColor::vbWhite);
    piccorans->setVisible(false);
    for (int k = 0; k < kLabels; ++k) {
        // These labels run down the columns: k = 5 gives column 5 / 4 = 1 and row 5 % 4 = 1, at
        // left 1560 and top 600. PlaceCorrectAnsLabels later moves those it shows to the places of
        // the slots.
        VbLabel* l = makeLabel(piccorans, "lblrevcorans", QString(), kRevLabelLefts[k / 4], kRevLabelTops[k % 4],
                               kRevLabelWidth, kRevLabelHeight, k);
        l->setFrameShape(QFrame::Box);
        VbColor::setBackColor(l, kRightColour);
        l->setVisible(false);
        lblrevcorans << l;
    }
    HScroldragtype1 = makeBar(FraDragType1qus, "HScroldragtype1", Qt::Horizontal, 0, 3480, 11895, 185);
    VscDragType1 = makeBar(FraDragType1qus, "VscDragType1", Qt::Vertical, 11950, 0, 185, 3615);

    // The options' face stands taller than the design's: the panel grows just
    // enough for the third row of options, never past the frame under it.
    const int panelHeight =
        std::clamp(kOptionTops[2] + OptionHeight(c->font()) + kOptionsPanelMargin, kOptionsPanelHeight,
                   kSimulatorFrameTop - kOptionsPanelTop);
    // With an option label 330 high the sum is 1200 + 330 + 90 = 1620, which lies between the
    // floor of 1575 and the ceiling of 6240 - 4560 = 1680 and is used as it is.
    FraDragType1Ans = makeFrame(c, "FraDragType1Ans", 0, kOptionsPanelTop, 12135, panelHeight, QFrame::Box,
                                VbColor::vbWindowBackground);
    for (int i = 0; i < kLabels; ++i) {
        // Options run along the rows: i = 5 gives column 5 % 4 = 1 and row 5 / 4 = 1, at left 3480
        // and top 720. The last option shown therefore lies in the lowest row in use, which the
        // scroll bar code relies on.
        VbLabel* l = makeLabel(FraDragType1Ans, "lblansoption", QString(), kOptionLefts[i % 4], kOptionTops[i / 4],
                               570, 285, i);
        l->setFrameShape(QFrame::Box);
        l->setAutoSize(true);
        VbColor::setBackColor(l, kOptionColour);
        l->setVisible(false);
        lblansoption << l;
    }
    vscrollans = makeBar(FraDragType1Ans, "vscrollans", Qt::Vertical, 11930, kOptionsBarTop, 180,
                         panelHeight - kOptionsBarTop);

    framsimulator = makeFrame(c, "framsimulator", 0, 6240, 10455, 2055, QFrame::Box, VbColor::vbButtonFace);
    framsimulator->setVisible(false);
    cmdexhibit = makeButton(c, "cmdexhibit", "E&xhibit", 10560, 6480, 1665);
    cmdexhibit->setVisible(false);
    cmdShowAns = Controls::make<SolidColourButton>(c, "cmdShowAns", 10560, 6960, 1695, 375);
    cmdShowAns->setText("S&how Answer");
    VbColor::setBackColor(cmdShowAns, VbColor::vbButtonFace);
    cmdsaveandclose = makeButton(c, "cmdsaveandclose", "&Save && Close", 10560, 7440, 1695);
    cmdcancel = makeButton(c, "cmdcancel", "&Cancel", 10560, 7920, 1695);

    connect(cmdcancel, &QPushButton::clicked, this, guarded(this, &frmsimudragdrop::cmdcancel_Click));
    connect(cmdShowAns, &QPushButton::clicked, this, guarded(this, &frmsimudragdrop::cmdShowAns_Click));
    connect(cmdreset, &QPushButton::clicked, this, guarded(this, &frmsimudragdrop::cmdreset_Click));
    connect(cmdsaveandclose, &QPushButton::clicked, this, guarded(this, &frmsimudragdrop::cmdsaveandclose_Click));
    connect(cmdexhibit, &QPushButton::clicked, this, guarded(this, &frmsimudragdrop::cmdexhibit_Click));
    connect(cmdflashcard, &QPushButton::clicked, this, guarded(this, &frmsimudragdrop::cmdflashcard_Click));
    connect(VscDragType1, &VbScrollBar::Change, this, guarded(this, &frmsimudragdrop::VscDragType1_Change));
    connect(HScroldragtype1, &VbScrollBar::Change, this, guarded(this, &frmsimudragdrop::HScroldragtype1_Change));
    connect(vscrollans, &VbScrollBar::Change, this, guarded(this, &frmsimudragdrop::vscrollans_Change));

    // Each handler carries its index, because the labels are told apart only by their place in the
    // lists and slot i also has its entry in mCandidate.
    for (int i = 0; i < kLabels; ++i) {
        MouseEvents::watch(lblansoption[i],
                           {{},
                            [this, i](int button, int, int, int) { runGuarded([&] { lblansoption_MouseMove(i, button); }); },
                            [this, i](int button, int, int, int) { runGuarded([&] { lblansoption_MouseUp(i, button); }); }});
        dragController->RegisterTarget(
            lblsetans[i], [this, i](QWidget* source, int, int) { runGuarded([&] { lblsetans_DragDrop(i, source); }); },
            [this, i](QWidget* source, int, int, int state) {
                runGuarded([&] { lblsetans_DragOver(i, source, state); });
            });
    }

    setClientSize(kClientWidth, kClientHeight);
    centerOnScreen();
}

frmsimudragdrop::~frmsimudragdrop() = default;

// Maps each option number of the question to its text. Rows that are not offered as options are
// included, so a correct answer or a stored choice that points to one can still be looked up. When
// a number occurs twice the row with the lower rowid wins: 1 "A" followed by 1 "B" gives "A".
QHash<int, QVariant> frmsimudragdrop::AnswersByNumber()
{
    QHash<int, QVariant> answers;
    Recordset rs = gconDB.OpenRecordset("SELECT AnsSrNo, Answer FROM DragDropType1 WHERE QID = ? ORDER BY rowid",
                                        {gintCurQId});
    for (; !rs.Eof(); rs.MoveNext()) {
        if (!answers.contains(rs.Fields("AnsSrNo").toInt()))
            answers.insert(rs.Fields("AnsSrNo").toInt(), rs.Fields("Answer"));
    }
    rs.Close();
    return answers;
}

bool frmsimudragdrop::InReview()
{
    return gblnSavedResultView || gblnRevAfterGrade;
}

// --- The window as a frame -------------------------------------------------------------------

void frmsimudragdrop::Form_Load()
{
    // The maximised layout comes first, because loading takes the width of the question text from
    // the panel as it stands.
    if (gstrWinState.trimmed().toInt() == vbMaximized)
        Modresizeform::ResizeForm(*this);
    InitDragType1Window();
    LoadDragType1Ques();
    // Comes after the load, since the record depends on which options are shown.
    RecordOptionTops();
}

void frmsimudragdrop::InitDragType1Window()
{
    // During an exam the two buttons that would reveal the answer or its explanation are disabled.
    if (gblnExamMode) {
        cmdShowAns->setEnabled(false);
        cmdflashcard->setEnabled(false);
    }
    if (InReview())
        SetDragType1ReviewMode();
    VscDragType1->setValue(0);
    VscDragType1->setVisible(false);
    HScroldragtype1->setVisible(false);
    HScroldragtype1->setValue(0);
    vscrollans->setValue(0);
    vscrollans->setVisible(false);
    // Hidden here for every question; LoadDragType1Ques shows both again when the question names
    // an exhibit.
    framsimulator->setVisible(false);
    cmdexhibit->setVisible(false);
}

void frmsimudragdrop::SetDragType1ReviewMode()
{
    cmdShowAns->setEnabled(false);
    cmdreset->setEnabled(false);
    cmdsaveandclose->setEnabled(false);
    lbltime->setVisible(false);
    cmdflashcard->setText("Explanation");
    cmdcancel->setText("&Close");
    for (VbLabel* slot : lblsetans)
        slot->setEnabled(false);
    // Children of a disabled widget are disabled with it, so this one call also covers the option
    // labels.
    FraDragType1Ans->setEnabled(false);
    framsimulator->setEnabled(false);
    cmdexhibit->setEnabled(false);
}

// Leaves without writing anything to the database. A drag under way is ended first, so that none
// is still running when the window is unloaded.
void frmsimudragdrop::cmdcancel_Click()
{
    dragController->CancelDrag();
    if (VbColor::backColor(cmdShowAns) == VbColor::vbWhite)
        SetShowAnsState(VbColor::vbButtonFace);
    Forms::unload(this);
}

void frmsimudragdrop::cmdexhibit_Click()
{
    // The question names an exhibit, but the window opens nothing for it.
}

void frmsimudragdrop::cmdflashcard_Click()
{
    frmFlashCard& card = Forms::get<frmFlashCard>();
    // The exam clock goes on writing this window's time, not the card's.
    card.lblTime->setVisible(false);
    ExamChildWindows::ShowModal(card, this);
}

QLabel* frmsimudragdrop::TimeLabel()
{
    return lbltime;
}

void frmsimudragdrop::Form_Resize()
{
    // A minimised window has no size worth laying out for; the places stay as they are.
    if (WindowState() == vbMinimized)
        return;
    // The bars go back to 0 first, so their Change puts the scrolled controls
    // back before the relayout places everything from its records.
    for (VbScrollBar* bar : {HScroldragtype1, VscDragType1, vscrollans})
        bar->setValue(0);
    Modresizeform::ResizeForm(*this);
    for (VbLabel* l : {lbldragtype1qus[0], lblquestid, lbltime, lblsimuqid})
        l->setAutoSize(true);
    VbLabel* question = lbldragtype1qus[0];
    // The order matters: the text wraps to its width, the width settles its height, and the
    // picture hangs below its bottom edge.
    Twips::setWidth(question, Twips::width(FraDragType1qus) - kQuestionMargin);
    Twips::setTop(PicDragType1, Twips::bottom(question) + kPictureGap);
    lblcorrectanswer->setAutoSize(true);
    for (VbLabel* l : lblsetans)
        l->setAutoSize(true);
    CoverLabels(PicDragType1, lblsetans);
    for (VbLabel* l : lblansoption)
        l->setAutoSize(true);
    // The answer picture hangs below the question's picture, so it is placed once that one has its
    // final size, and before the bars are measured on it.
    if (gblnRevAfterGrade || (gblnSavedResultView && !IsDragType1AnsCorrect()))
        LayoutCorrectAns();
    SetDragType1ScrollBars();
    SetOptionsScrollBar();
    // Scrolling starts from the places this relayout gave.
    if (!mintQuesLblTops.isEmpty())
        mintQuesLblTops[0] = twips16(Twips::top(question));
    // The bars are still at 0 here. Tops recorded from scrolled options would have the bar's value
    // subtracted twice at the next scroll.
    RecordOptionTops();
}

// Measures the bars on whichever picture reaches lowest. Where the correct answer is displayed its
// picture lies under the question's, so that one counts; otherwise the question's own picture
// does.
void frmsimudragdrop::SetDragType1ScrollBars()
{
    if (gblnSavedResultView) {
        if (!IsDragType1AnsCorrect()) {
            SetCorrectAnsScrollBars();
            return;
        }
    } else if (gblnRevAfterGrade) {
        SetCorrectAnsScrollBars();
        return;
    }
    SetBarForEdge(VscDragType1, Twips::bottom(PicDragType1), Twips::height(FraDragType1qus));
    SetBarForEdge(HScroldragtype1, Twips::right(PicDragType1), Twips::width(FraDragType1qus));
}

void frmsimudragdrop::SetOptionsScrollBar()
{
    int c = 0;
    // isHidden is asked rather than isVisible, because a label counts as not visible as long as
    // its window has not been shown. Options are filled from index 0 without gaps, so the count
    // leads to the last one: six shown options make lblansoption[5] the one to measure.
    for (VbLabel* l : lblansoption)
        c += l->isHidden() ? 0 : 1;
    if (c == 0) {
        vscrollans->setVisible(false);
        vscrollans->setValue(0);
        return;
    }
    SetBarForEdge(vscrollans, Twips::bottom(lblansoption[c - 1]), Twips::height(FraDragType1Ans));
}

void frmsimudragdrop::RecordOptionTops()
{
    mintOptionTops.clear();
    // A hidden option gets a 0 to hold its place, so that entry i keeps belonging to label i.
    for (int i = 0; i < kLabels; ++i)
        mintOptionTops << (lblansoption[i]->isHidden() ? 0 : twips16(Twips::top(lblansoption[i])));
}

void frmsimudragdrop::VscDragType1_Change()
{
    // The bar can change before a question has been loaded, when there is no recorded top to
    // scroll from.
    if (mintQuesLblTops.isEmpty())
        return;
    VbLabel* question = lbldragtype1qus[0];
    // Works from the recorded top, not the current one, so errors do not add up. With a recorded
    // top of 120 a step of 360 puts the text at -240, and the picture, caption and answer picture
    // follow in a chain, each placed from the bottom of the one above.
    Twips::setTop(question, mintQuesLblTops[0] - VscDragType1->Value());
    Twips::setTop(PicDragType1, Twips::bottom(question) + kScrolledPictureGap);
    if (IsCorrectAnsDisplayed()) {
        Twips::setTop(lblcorrectanswer, Twips::bottom(PicDragType1) + kCorrectAnsGap);
        Twips::setTop(piccorans, Twips::bottom(lblcorrectanswer) + kCorrectAnsGap);
    }
}

void frmsimudragdrop::HScroldragtype1_Change()
{
    Twips::setLeft(PicDragType1, -HScroldragtype1->Value());
}

void frmsimudragdrop::vscrollans_Change()
{
    // The second bound covers a change of the bar before RecordOptionTops has run, when the list
    // is still empty.
    for (int i = 0; i < kLabels && i < mintOptionTops.size(); ++i) {
        if (!lblansoption[i]->isHidden())
            Twips::setTop(lblansoption[i], mintOptionTops[i] - vscrollans->Value());
    }
}

// --- The question and its answers ------------------------------------------------------------

void frmsimudragdrop::LoadPictureInto(PictureBox* box, const QString& stored, bool report)
{
    // A picture that cannot be shown leaves the area empty at the size it has.
    box->ClearPicture();
    if (!QuestionPicture::Load(*box, stored, report ? kDataName : QString()))
        return;
    // The box takes the picture's own size, within 16 bits: at 15 twips per pixel a picture 3000
    // pixels wide would need 45000 and gets 32767.
    Twips::setWidth(box, twips16(Twips::fromPixels(box->Picture().width())));
    Twips::setHeight(box, twips16(Twips::fromPixels(box->Picture().height())));
}

void frmsimudragdrop::CoverLabels(PictureBox* box, const QList<VbLabel*>& labels)
{
    // A slot lies where its coordinates put it, also beyond the picture (a
    // picture that could not be loaded keeps the design size): the box grows
    // to hold every slot, and the scroll bars, measured on the box, reach it.
    int right = Twips::width(box);
    int bottom = Twips::height(box);
    for (const VbLabel* l : labels) {
        // A hidden label may still have a place from earlier and must not stretch the box.
        if (l->isHidden())
            continue;
        // The labels are children of the box, so their edges compare directly with its size. A
        // slot at left 3000 and 1215 wide ends at 4215 and widens a box of 3615 to 4215. The box
        // only ever grows here.
        right = std::max(right, Twips::right(l));
        bottom = std::max(bottom, Twips::bottom(l));
    }
    Twips::setWidth(box, twips16(right));
    Twips::setHeight(box, twips16(bottom));
}

// Each step builds on the one before: the text settles where the picture goes, the slots must be
// placed before the restored answers are written into them, and the box is stretched last because
// restoring an answer can resize its slot.
void frmsimudragdrop::LoadDragType1Ques()
{
    mintQuesLblTops.clear();
    lblsimuqid->setCaption(QString::number(gintCurQId));

    QString text;
    QString picture;
    bool found = false;
    // A question without a row, or without an exhibit path, has no exhibit.
    mstrConfPath = "NA";
    Recordset rs = gconDB.OpenRecordset(
        "SELECT ImgPathType1, QName, conf_filepath FROM Type1ImagePath WHERE QID = ? ORDER BY rowid", {gintCurQId});
    // Only the first row by rowid counts; further rows for the same question are not read.
    if (!rs.Eof()) {
        found = true;
        text = rs.Fields("QName").toString();
        picture = rs.Fields("ImgPathType1").toString();
        if (!rs.Fields("conf_filepath").isNull())
            mstrConfPath = rs.Fields("conf_filepath").toString();
    }
    rs.Close();

    // Qt shows an ampersand of a plain label as itself: no doubling.
    VbLabel* question = lbldragtype1qus[0];
    // The width is set before the text, so that the text wraps to this panel and the bottom edge
    // used for the picture below is the right one.
    Twips::setWidth(question, Twips::width(FraDragType1qus) - kQuestionMargin);
    question->setCaption(text);
    mintQuesLblTops << twips16(Twips::top(question));

    if (found)
        LoadPictureInto(PicDragType1, picture, true);
    else
        QuestionPicture::ReportMissing(kDataName);
    Twips::move(PicDragType1, Twips::left(question), Twips::bottom(question) + kPictureGap);

    PlaceDragType1Slots();
    DispDragType1Options();
    RestoreDragType1Ans();
    CoverLabels(PicDragType1, lblsetans);

    // A stored "NA" and the default set above mean the same: no exhibit, and so no exhibit button
    // or frame.
    if (mstrConfPath != "NA") {
        framsimulator->setVisible(true);
        cmdexhibit->setVisible(true);
    }
    // The picture may be larger than the panel and would otherwise cover the bars.
    VscDragType1->raise();
    HScroldragtype1->raise();
}

// Lays the n-th visible label row of the coordinates, by rowid, onto slot n and leaves the number
// of placed slots in mSlots. SaveDragType1Ans uses that count to tell rows that have a slot from
// those that are options only.
void frmsimudragdrop::PlaceDragType1Slots()
{
    mSlots = 0;
    Recordset rs = gconDB.OpenRecordset(
        "SELECT CtlTop, CtlLeft, CtlHeight, CtlWidth FROM coordinates "
        "WHERE Qid = ? AND Ctltype = 'Label' AND CtlVisible = 1 ORDER BY rowid",
        {gintCurQId});
    // Slots beyond the twelve labels are outside what a question may hold.
    for (; !rs.Eof() && mSlots < kLabels; rs.MoveNext()) {
        VbLabel* slot = lblsetans[mSlots++];
        slot->setVisible(true);
        slot->setCaption(kPlaceHolder);
        // A position may be negative but a size may not: a width of -5 becomes 0. An empty field
        // reads as 0.
        Twips::setGeometry(slot, twips16(rs.Fields("CtlLeft").toDouble()), twips16(rs.Fields("CtlTop").toDouble()),
                           qMax(0, twips16(rs.Fields("CtlWidth").toDouble())),
                           qMax(0, twips16(rs.Fields("CtlHeight").toDouble())));
    }
    rs.Close();
}

// Shows the offered options in a shuffled order that is kept in the database, so reopening the
// question can show the same order. offered, stored and answers come from the same rows; place i
// of the order is kept in AnsRnd of the i-th offered row. Without offered rows it returns with
// nothing shown.
void frmsimudragdrop::DispDragType1Options()
{
    mShownOptions = 0;
    QList<int> offered;
    QList<int> stored;
    QList<QVariant> lastRnd;
    QHash<int, QVariant> answers;  // the first offered row of each number
    Recordset rs = gconDB.OpenRecordset(
        "SELECT AnsSrNo, Answer, AnsRnd FROM DragDropType1 WHERE QID = ? AND AnsCtlVisible = 1 ORDER BY rowid",
        {gintCurQId});
    QVariant last;
    for (; !rs.Eof(); rs.MoveNext()) {
        const int srNo = rs.Fields("AnsSrNo").toInt();
        offered << srNo;
        stored << rs.Fields("AnsRnd").toInt();
        last = rs.Fields("AnsRnd");
        if (!answers.contains(srNo))
            answers.insert(srNo, rs.Fields("Answer"));
    }
    rs.Close();
    if (offered.isEmpty())
        return;
    // Row k of the options stands for slot k: rows numbered otherwise than
    // 1..n leave slots whose placement has no row to be saved in.
    bool numbered = true;
    // For numbers 1, 2, 4 the check fails at i = 2, where 3 is expected. The user is only warned;
    // the options are shown all the same.
    for (int i = 0; i < offered.size(); ++i)
        numbered = numbered && offered[i] == i + 1;
    if (!numbered)
        MsgBox(QString("The %1 data of question %2 is incomplete").arg(kDataName).arg(gintCurQId), vbExclamation);

    QList<int> order;
    // The stored order is shown again unless none is stored; one that is not an
    // order of the offered options (stored for other content) is drawn anew.
    if (!last.isNull() && last.toInt() != 0 && DragType1Rules::IsOrderOf(stored, offered)) {
        // With options 1, 2, 3 and stored values 3, 1, 2 the labels show option 3 first, then 1,
        // then 2. Had the last row held 0 or null, a new order would have been drawn.
        order = stored;
    } else {
        order = DragType1Rules::DrawOrder(offered);
        // The places are committed together once all are written, since part of an order would not
        // pass the check above at the next load.
        Connection::Batch batch(gconDB);
        // Place i is stored on the i-th offered row.
        for (int i = 0; i < order.size(); ++i)
            gconDB.Execute("UPDATE DragDropType1 SET AnsRnd = ? WHERE QID = ? AND AnsSrNo = ? AND AnsCtlVisible = 1",
                           {order[i], gintCurQId, offered[i]});
        batch.commit();
    }

    for (int srNo : order) {
        const QVariant answer = answers.value(srNo);
        // Null texts, texts already shown and options beyond the last label are skipped without
        // using up a label. Texts "A", "B", "A" therefore fill two labels, and the tag of "A" is
        // the number that came first in the order.
        if (answer.isNull() || mShownOptions >= kLabels || IsOptionShown(answer.toString()))
            continue;
        VbLabel* l = lblansoption[mShownOptions++];
        l->setCaption(answer.toString());
        VbTag::set(l, QString::number(srNo));
        l->setVisible(true);
    }
    if (mShownOptions > 0) {
        const int bottom = Twips::bottom(lblansoption[mShownOptions - 1]);
        if (bottom > Twips::height(FraDragType1Ans)) {
            vscrollans->setVisible(true);
            vscrollans->setMax(bottom);
            vscrollans->raise();
        }
    }
}

// Looks at shown labels only, so a caption left on a hidden label cannot keep an option out.
bool frmsimudragdrop::IsOptionShown(const QString& text) const
{
    for (const VbLabel* l : lblansoption) {
        if (!l->isHidden() && l->Caption().trimmed() == text)
            return true;
    }
    return false;
}

// Puts the saved choices back into the slots and, in review, colours each one. Only rows that name
// a correct option are read, because the others are options without a slot to judge. A row with
// AnsSrNo 2 and AnsSel 3 writes the text of option 3 into lblsetans[1].
void frmsimudragdrop::RestoreDragType1Ans()
{
    const QHash<int, QVariant> answers = AnswersByNumber();

    const bool review = InReview();
    Recordset rs = gconDB.OpenRecordset(
        "SELECT AnsSrNo, AnsSel, Dispcoranssrno FROM DragDropType1 "
        "WHERE QID = ? AND Dispcoranssrno <> 0 ORDER BY AnsSrNo",
        {gintCurQId});
    for (; !rs.Eof(); rs.MoveNext()) {
        const int k = rs.Fields("AnsSrNo").toInt();
        // A number outside the label list has no slot and would index past its ends.
        if (k < 1 || k > kLabels)
            continue;
        VbLabel* slot = lblsetans[k - 1];
        const QVariant ansSel = rs.Fields("AnsSel");
        // A choice counts only if its number still exists among the question's options; otherwise
        // the slot keeps its placeholder.
        const bool placed = !ansSel.isNull() && answers.contains(ansSel.toInt());
        if (placed) {
            slot->setCaption(answers.value(ansSel.toInt()).toString());
            VbTag::set(slot, QString::number(ansSel.toInt()));
        }
        if (review) {
            // An empty slot counts as wrong in review, since right requires a placed option.
            const bool right = placed && ansSel.toInt() == rs.Fields("Dispcoranssrno").toInt();
            VbColor::setBackColor(slot, right ? kRightColour : kWrongColour);
        }
        slot->setAutoSize(true);
    }
    rs.Close();
    if (review)
        DispCorrectAnsInReview();
}

// The drag begins with movement while the left button is held, so a plain click on an option
// starts none.
void frmsimudragdrop::lblansoption_MouseMove(int index, int button)
{
    if (button == MouseEvents::vbLeftButton)
        dragController->BeginDrag(lblansoption[index], QCursor(Qt::DragCopyCursor));
}

void frmsimudragdrop::lblansoption_MouseUp(int index, int button)
{
    // Only the label that the drag started from may end it.
    if (button == MouseEvents::vbLeftButton && dragController->Source() == lblansoption[index])
        dragController->EndDrag();
}

// The slot takes the option's colour while the drag is over it. Leaving and dropping both put
// kSlotColour back, so the highlight does not stay behind.
void frmsimudragdrop::lblsetans_DragOver(int index, QWidget* source, int state)
{
    VbLabel* slot = lblsetans[index];
    if (state == DragController::vbEnter)
        VbColor::setBackColor(slot, VbColor::backColor(source));
    else if (state == DragController::vbLeave)
        VbColor::setBackColor(slot, kSlotColour);
}

// Copies the option into the slot and leaves the option label as it is, so one option can fill
// several slots. A drop on a filled slot replaces what it held.
void frmsimudragdrop::lblsetans_DragDrop(int index, QWidget* source)
{
    VbLabel* slot = lblsetans[index];
    if (auto* label = qobject_cast<VbLabel*>(source)) {
        slot->setCaption(label->Caption().trimmed());
        // The tag carries the option's number, which a save needs; the caption alone would not say
        // which row was chosen.
        VbTag::set(slot, VbTag::get(label));
        slot->setAutoSize(true);
        // mCandidate has entries only while the correct answer is shown. The mark tells HideAnswer
        // to keep this drop instead of restoring the older content.
        if (index < mCandidate.size())
            mCandidate[index].changed = true;
    }
    VbColor::setBackColor(slot, kSlotColour);
}

void frmsimudragdrop::cmdreset_Click()
{
    // The candidate's placement comes back first, so the button never stays
    // white over slots that show no answer.
    HideAnswer();
    // Empties the slots on screen only; the stored answers change when the user saves.
    for (VbLabel* slot : lblsetans) {
        slot->setCaption(kPlaceHolder);
        VbColor::setBackColor(slot, kSlotColour);
        VbTag::set(slot, "0");
    }
}

void frmsimudragdrop::cmdsaveandclose_Click()
{
    dragController->CancelDrag();
    runAction("The answer was not saved", FailureMessage::PressAgain(cmdsaveandclose->text()),
              [this] { SaveDragType1Ans(); });
    if (VbColor::backColor(cmdShowAns) == VbColor::vbWhite)
        SetShowAnsState(VbColor::vbButtonFace);
    Forms::unload(this);
}

// Writes the slots to the database and judges the question anew. For each offered row
// DragType1Rules::SaveSlot decides from the slot's caption and tag whether AnsSel is written and
// with what value. The row updates, the attempted mark and the verdict share one batch and are
// committed together at the end.
void frmsimudragdrop::SaveDragType1Ans()
{
    const QHash<int, QVariant> answers = AnswersByNumber();

    Connection::Batch batch(gconDB);
    // Every picture question draws a new option order when it is next shown.
    gconDB.Execute("update DragDropType1 set AnsRnd=0");
    bool attempted = false;
    Recordset rs = gconDB.OpenRecordset(
        "SELECT AnsSrNo, Answer, Dispcoranssrno FROM DragDropType1 WHERE QID = ? AND AnsCtlVisible = 1 ORDER BY rowid",
        {gintCurQId});
    for (; !rs.Eof(); rs.MoveNext()) {
        // Row k stands for slot k.
        const int k = rs.Fields("AnsSrNo").toInt();
        // With five slots and eight options, rows 6 to 8 are options only: isSlot is false for
        // them, although a hidden label exists at their index and is still passed on.
        const bool isSlot = k >= 1 && k <= mSlots;
        const VbLabel* slot = k >= 1 && k <= kLabels ? lblsetans[k - 1] : nullptr;
        const int correct = rs.Fields("Dispcoranssrno").toInt();
        // A row with Dispcoranssrno 5 is compared with option 5; a row with 0 falls back to its
        // own number.
        const int belongs = correct != 0 ? correct : k;
        const DragType1Rules::SlotWrite w = DragType1Rules::SaveSlot(
            isSlot, slot ? slot->Caption() : QString(), slot ? VbTag::get(slot) : QString(), rs.Fields("Answer"),
            belongs, answers.value(belongs));
        if (!w.write)
            continue;
        gconDB.Execute("UPDATE DragDropType1 SET AnsSel = ? WHERE QID = ? AND AnsSrNo = ?", {w.ansSel, gintCurQId, k});
        attempted = attempted || w.attempted;
    }
    rs.Close();
    // One attempted slot is enough. The mark is only set here, so saving an emptied question does
    // not take it back.
    if (attempted)
        gconDB.Execute("UPDATE QuestIds SET Attempted = 1 WHERE QId = ?", {gintCurQId});
    // The judge is given the question's number, not the slots, so the choices must be written
    // before it is asked.
    const bool right = AnswerJudge::IsRight(gintCurQId, "DT1");
    gconDB.Execute("UPDATE QuestIds SET Incorrect = ? WHERE QId = ?", {right ? 0 : 1, gintCurQId});
    batch.commit();
}

// --- The correct answer ----------------------------------------------------------------------

void frmsimudragdrop::SetShowAnsState(VbColor::Value colour)
{
    VbColor::setBackColor(cmdShowAns, colour);
}

// Switches between the two states by the button's current colour. With a third colour the button
// would do nothing, so code that recolours it must keep to these two.
void frmsimudragdrop::cmdShowAns_Click()
{
    const VbColor::Value state = VbColor::backColor(cmdShowAns);
    if (state == VbColor::vbButtonFace)
        ShowAnswer();
    else if (state == VbColor::vbWhite)
        HideAnswer();
}

void frmsimudragdrop::ShowAnswer()
{
    // While the answer shows, the slots hold the correct texts, not the candidate's.
    if (VbColor::backColor(cmdShowAns) != VbColor::vbWhite) {
        SetShowAnsState(VbColor::vbWhite);
        // The slots are recorded only on entering the answer state. Recording again while it lasts
        // would take the correct texts for the candidate's and lose the real placement.
        mCandidate.clear();
        for (const VbLabel* slot : lblsetans)
            mCandidate << SlotState{slot->Caption(), VbTag::get(slot), VbColor::backColor(slot), false};
    }
    ShowDragType1Ans();
}

void frmsimudragdrop::HideAnswer()
{
    // Outside the answer state there is nothing to restore, which lets cmdreset_Click call this
    // without asking first.
    if (VbColor::backColor(cmdShowAns) != VbColor::vbWhite)
        return;
    SetShowAnsState(VbColor::vbButtonFace);
    // The candidate's placement comes back; slots the candidate filled
    // while the answer was shown keep that option.
    for (int i = 0; i < kLabels; ++i) {
        // An entry missing from the record falls back to an empty slot in its normal colour.
        const SlotState s = i < mCandidate.size() ? mCandidate[i] : SlotState{kPlaceHolder, QString(), kSlotColour};
        if (s.changed)
            continue;
        lblsetans[i]->setCaption(s.caption);
        VbTag::set(lblsetans[i], s.tag);
        VbColor::setBackColor(lblsetans[i], s.colour);
    }
    // Emptied so that later drops are no longer marked as made during the answer state.
    mCandidate.clear();
}

// Replaces caption and colour but not the tag, so a slot's tag still names the candidate's option
// while the correct text shows. Slots without a known correct option keep their content.
void frmsimudragdrop::ShowDragType1Ans()
{
    const QMap<int, QString> correct = CorrectAnsBySlot();
    for (auto it = correct.cbegin(); it != correct.cend(); ++it) {
        VbLabel* slot = lblsetans[it.key() - 1];
        slot->setCaption(it.value());
        VbColor::setBackColor(slot, kRightColour);
        slot->setAutoSize(true);
    }
}

// Finds each slot's correct text in two steps: the slot's row names the correct option number, and
// that number's row holds the text. If row 1 names option 4 and row 4 reads "Blue", the result has
// 1 -> "Blue". The keys stay within 1 to kLabels, so callers can use key - 1 as an index
// unchecked.
QMap<int, QString> frmsimudragdrop::CorrectAnsBySlot()
{
    const QHash<int, QVariant> answers = AnswersByNumber();
    QMap<int, QString> out;
    Recordset rs = gconDB.OpenRecordset(
        "SELECT AnsSrNo, Dispcoranssrno FROM DragDropType1 WHERE QID = ? AND Dispcoranssrno <> 0 ORDER BY AnsSrNo",
        {gintCurQId});
    for (; !rs.Eof(); rs.MoveNext()) {
        const int k = rs.Fields("AnsSrNo").toInt();
        const int correct = rs.Fields("Dispcoranssrno").toInt();
        if (k < 1 || k > kLabels || !answers.contains(correct))
            continue;
        out.insert(k, answers.value(correct).toString());
    }
    rs.Close();
    return out;
}

bool frmsimudragdrop::IsDragType1AnsCorrect() const
{
    return AnswerJudge::IsRight(gintCurQId, "DT1");
}

// After grading the correct answer is displayed for every question, in a saved result only for one
// answered wrongly. The saved-result flag is asked first and decides if both are set. Outside
// review the result is false.
bool frmsimudragdrop::IsCorrectAnsDisplayed() const
{
    if (gblnSavedResultView)
        return !IsDragType1AnsCorrect();
    return gblnRevAfterGrade;
}

void frmsimudragdrop::DispCorrectAnsInReview()
{
    if (IsCorrectAnsDisplayed())
        DispCorrectAnsPicture();
}

void frmsimudragdrop::DispCorrectAnsPicture()
{
    lblcorrectanswer->setVisible(true);
    Twips::move(lblcorrectanswer, Twips::left(PicDragType1), Twips::bottom(PicDragType1) + kCorrectAnsGap);
    const QVariant path =
        gconDB.Scalar("SELECT ImgPathType1 FROM Type1ImagePath WHERE QID = ? ORDER BY rowid", {gintCurQId});
    // The row count, not the path, decides whether the box appears: a row with a null path still
    // gets its box, at the design size, with the labels in it.
    const bool hasRow =
        gconDB.Scalar("SELECT count(*) FROM Type1ImagePath WHERE QID = ?", {gintCurQId}).toInt() > 0;
    if (hasRow) {
        piccorans->setVisible(true);
        // The same file as the question's picture, whose fault the load reported.
        LoadPictureInto(piccorans, path.toString(), false);
        Twips::move(piccorans, Twips::left(lblcorrectanswer), Twips::bottom(lblcorrectanswer) + kCorrectAnsGap);
    }
    PlaceCorrectAnsLabels();
    // Runs after the labels are shown, because hidden ones are not counted.
    CoverLabels(piccorans, lblrevcorans);
}

// Reads the same rows in the same order as PlaceDragType1Slots, so label k lies on the answer
// picture where slot k lies on the question's. A change to one query has to be made in the other
// too.
void frmsimudragdrop::PlaceCorrectAnsLabels()
{
    Recordset rs = gconDB.OpenRecordset(
        "SELECT CtlTop, CtlLeft, CtlHeight, CtlWidth FROM coordinates "
        "WHERE Qid = ? AND Ctltype = 'Label' AND CtlVisible = 1 ORDER BY rowid",
        {gintCurQId});
    for (int k = 0; !rs.Eof() && k < kLabels; rs.MoveNext(), ++k) {
        VbLabel* l = lblrevcorans[k];
        l->setVisible(true);
        Twips::setGeometry(l, twips16(rs.Fields("CtlLeft").toDouble()), twips16(rs.Fields("CtlTop").toDouble()),
                           qMax(0, twips16(rs.Fields("CtlWidth").toDouble())),
                           qMax(0, twips16(rs.Fields("CtlHeight").toDouble())));
    }
    rs.Close();
    // The captions come after the places, since fitting a label to its text would be undone by
    // setting its stored size afterwards.
    CaptionCorrectAnsLabels();
}

void frmsimudragdrop::CaptionCorrectAnsLabels()
{
    // Label k carries the text Show Answer writes into slot k.
    const QMap<int, QString> correct = CorrectAnsBySlot();
    for (auto it = correct.cbegin(); it != correct.cend(); ++it) {
        lblrevcorans[it.key() - 1]->setCaption(it.value());
        lblrevcorans[it.key() - 1]->setAutoSize(true);
    }
}

// Hangs the caption and the answer picture under the question's picture again after a resize. The
// call order in Form_Resize matters, since both are placed from that picture's bottom edge.
void frmsimudragdrop::LayoutCorrectAns()
{
    Twips::move(lblcorrectanswer, Twips::left(PicDragType1), Twips::bottom(PicDragType1) + kCorrectAnsGap);
    Twips::move(piccorans, Twips::left(lblcorrectanswer), Twips::bottom(lblcorrectanswer) + kCorrectAnsGap);
    // The picture's own size is restored before the labels are covered, because CoverLabels only
    // enlarges and would keep a box that had become too big.
    if (piccorans->HasPicture()) {
        Twips::setWidth(piccorans, twips16(Twips::fromPixels(piccorans->Picture().width())));
        Twips::setHeight(piccorans, twips16(Twips::fromPixels(piccorans->Picture().height())));
    }
    for (VbLabel* l : lblrevcorans)
        l->setAutoSize(true);
    CoverLabels(piccorans, lblrevcorans);
}

// In the design sizes the question's picture ends at 3015, a caption 300 high at 3325 and the
// answer picture, 2295 high, at 3335 + 2295 = 5630. That is beyond the panel's 3615, so the
// vertical bar shows with 5630 as its maximum.
void frmsimudragdrop::SetCorrectAnsScrollBars()
{
    SetBarForEdge(VscDragType1, Twips::bottom(piccorans), Twips::height(FraDragType1qus));
    SetBarForEdge(HScroldragtype1, Twips::right(piccorans), Twips::width(FraDragType1qus));
}

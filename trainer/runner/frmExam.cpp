#include "frmExam.h"

#include "AnswerJudge.h"
#include "MultiChoiceQuestion.h"
#include "Controls.h"
#include "DragController.h"
#include "DragDropTextQuestion.h"
#include "MatchingQuestion.h"
#include "EventGuard.h"
#include "ExamChildWindows.h"
#include "ExamClock.h"
#include "FailureMessage.h"
#include "FillType1Question.h"
#include "FillType2Question.h"
#include "HeaderText.h"
#include "HotSpotQuestion.h"
#include "Fonts.h"
#include "Forms.h"
#include "MessageBox.h"
#include "Modresizeform.h"
#include "Module1.h"
#include "OwnWindowQuestion.h"
#include "SimletQuestion.h"
#include "SingleChoiceQuestion.h"
#include "SolidColourButton.h"
#include "TreeViewQuestion.h"
#include "TestletQuestion.h"
#include "TextSize.h"
#include "QuestionTypeHandler.h"
#include "TrainerMenus.h"
#include "VbColor.h"
#include "VbLabel.h"
#include "VbOptionButton.h"
#include "VbScrollBar.h"
#include "WebViews.h"
#include "frmLogin.h"
#include "frmExhibit.h"
#include "frmFlashCard.h"
#include "frmfeedback.h"
#include "frmflashsim.h"
#include "frmhtmlflashcard.h"
#include "frmReview.h"
#include "frmsimudragdrop.h"
#include "frmsimultor.h"

#include <QAction>
#include <QCursor>
#include <QEvent>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QSignalBlocker>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <utility>

using namespace Module1;

namespace {

bool InPanels(const QList<QWidget*>& panels, const QWidget* w)
{
    return std::any_of(panels.begin(), panels.end(), [w](const QWidget* panel) { return panel->isAncestorOf(w); });
}

// A relayout builds the question's controls anew, and the focus would pass from the one that had it to the next control, perhaps one
// that a blank typed next would press: the control gets it back in its new form.
void RebuildKeepingFocus(QWidget* window, const QList<QWidget*>& panels, const std::function<void()>& rebuild)
{
    const QWidget* focused = window->focusWidget();
    const bool inQuestion = focused && InPanels(panels, focused);
    const QString name = inQuestion ? focused->objectName() : QString();
    const int index = inQuestion ? Controls::indexOf(focused) : -1;
    const auto* box = qobject_cast<const QLineEdit*>(focused);
    const int cursor = box ? box->cursorPosition() : -1;
    rebuild();
    if (!inQuestion)
        return;
    for (QWidget* w : window->findChildren<QWidget*>(name)) {
        if (Controls::indexOf(w) == index && w->isVisible() && InPanels(panels, w)) {
            w->setFocus(Qt::OtherFocusReason);
            // Typing goes on where it stopped, not at the start the new box shows.
            if (auto* again = qobject_cast<QLineEdit*>(w); again && cursor >= 0)
                again->setCursorPosition(cursor);
            return;
        }
    }
}

// Design geometry of the window, in twips.
constexpr int kClockInterval = 1000;  // ms: the countdown moves once a second
constexpr int kClientWidth = 12135;
constexpr int kClientHeight = 8085;
constexpr int kMinimumWidth = 12255;  // outer size the window is held at, at least
constexpr int kMinimumHeight = 8760;
constexpr int kQuestionLabelMargin = 1860;  // question label = frame width less this
constexpr int kLegendCaptionWidth = 1320;  // "Correct Answer" and "Incorrect Answer" as designed
constexpr int kTipLeftNormal = 8760;
constexpr int kTipTopNormal = 5040;
constexpr int kTipAboveBar = 1800;
constexpr int kTipWidth = 3035;  // the Review button's panel, and its label inside it
constexpr int kTipHeight = 1935;
constexpr int kTipLabelLeft = 110;
constexpr int kTipLabelTop = 240;
constexpr int kTipLabelWidth = 2820;
constexpr int kTipLabelHeight = 1560;
constexpr int kTipBottomMargin = kTipHeight - kTipLabelTop - kTipLabelHeight;
constexpr int kSmallestFont = TextSize::kSmallest;
constexpr int kLargestFont = TextSize::kLargest;
// The picture drag-and-drop labels: a slot at rest, an option.
constexpr VbColor::Value kDragType1SlotColour = 0x00C0E0FF;
constexpr VbColor::Value kDragType1OptionColour = 0x00C0FFFF;

const char* const kReviewTip =
    "Lists all the questions for this exam and allows to select a specific question. Also allows retaking "
    "unanswered, bookmarked, & incorrect questions.";

QFrame* makePanel(QWidget* parent, const QString& name, int left, int top, int width, int height)
{
    auto* f = Controls::make<QFrame>(parent, name, left, top, width, height);
    f->setFrameShape(QFrame::NoFrame);
    VbColor::setBackColor(f, VbColor::vbWindowBackground);
    return f;
}

using Controls::makeButton;
using Controls::makeLabel;

VbScrollBar* makeBar(QWidget* parent, const QString& name, Qt::Orientation o, int left, int top, int width,
                     int height)
{
    auto* bar = new VbScrollBar(o, parent);
    Controls::declare(bar, name);
    Twips::setGeometry(bar, left, top, width, height);
    bar->setVisible(false);
    return bar;
}

}  // namespace

frmExam::frmExam() : VbForm("frmExam")
{
    setCaption("EXAM");
    client()->setFont(Fonts::designFont("Book Antiqua", 11.25));
    VbColor::setBackColor(client(), VbColor::vbButtonFace);

    buildBars();
    buildQuestionFrame();
    buildOtherPanels();
    buildMenus();

    frarevtooltip = Controls::make<QFrame>(client(), "frarevtooltip", 240, 0, kTipWidth, kTipHeight);
    VbColor::setBackColor(frarevtooltip, VbColor::vbWindowBackground);
    lblrevtooltip = makeLabel(frarevtooltip, "lblrevtooltip", kReviewTip, kTipLabelLeft, kTipLabelTop,
                              kTipLabelWidth, kTipLabelHeight);
    lblrevtooltip->setFrameShape(QFrame::Box);
    lblrevtooltip->setWordWrap(true);
    lblrevtooltip->setAutoSize(true);
    VbColor::setBackColor(lblrevtooltip, VbColor::vbInfoBackground);
    FitRevToolTip();

    tmrExamTime = new QTimer(this);
    tmrExamTime->setObjectName("tmrExamTime");
    tmrExamTime->setInterval(kClockInterval);
    connect(tmrExamTime, &QTimer::timeout, this, guarded(this, &frmExam::tmrExamTime_Timer));

    // The panel of the Review button shows while the pointer is over Review and
    // goes when it moves over the other buttons and bars.
    for (QWidget* w : QList<QWidget*>{cmdReview, cmdnext, cmdPrev, cmdExhibit, cmdSimulator, cmdShowAns, cmdEndExam,
                                      Frame1, Frame2, fraQuestion, frascnario, Fradragtype2ques}) {
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }

    registerHandlers();
    setClientSize(kClientWidth, kClientHeight);
    centerOnScreen();
}

frmExam::~frmExam() = default;

void frmExam::buildBars()
{
    QWidget* c = client();
    const QFont heading = Fonts::designFont("Book Antiqua", 14.25, true);
    lblExamName = makeLabel(c, "lblExamName", "Exam Name", 240, 240, 7200, 450);
    lblExamName->setFont(heading);
    VbColor::setForeColor(lblExamName, 0x00800000);
    lblTime = makeLabel(c, "lblTime", "00:00:00", 9960, 240, 1800, 450);
    lblTime->setFont(heading);
    VbColor::setForeColor(lblTime, 0x000000C0);

    Frame2 = makePanel(c, "Frame2", 0, 1080, 12135, 1035);
    VbColor::setBackColor(Frame2, VbColor::vbButtonFace);
    Controls::growToCaption(makeLabel(Frame2, "lblslnoCaption", "Question", 120, 120, 1335));
    lblslno = makeLabel(Frame2, "lblslno", "", 1500, 120, 1080);
    Controls::growToCaption(makeLabel(Frame2, "lblQIdCaption", "Question ID", 120, 600, 1335));
    lblQId = makeLabel(Frame2, "lblQId", "", 1500, 600, 1080);
    chkBookMark = Controls::make<VbCheckBox>(Frame2, "chkBookMark", 2640, 360, 2820, 330);
    chkBookMark->setText("Bookmark this Question");
    BookMark = Controls::make<VbCheckBox>(Frame2, "BookMark", 2640, 360, 2820, 330);
    BookMark->setText("Bookmark this Question");
    // Alt+F and Alt+H open the File and Help menus: Flash Card and Show Ans take other letters.
    cmdFlash = makeButton(Frame2, "cmdFlash", "F&lash Card", 7200, 360, 1455);
    cmdPauseTim = makeButton(Frame2, "cmdPauseTim", " P&ause Timer", 8880, 360, 1455);
    lblgreen = Controls::make<QLabel>(Frame2, "lblgreen", 10440, 240, 255, 255);
    VbColor::setBackColor(lblgreen, VbColor::kLightGreen);
    lblcorans = makeLabel(Frame2, "lblcorans", "Correct Answer", 10800, 225, 1320);
    lblred = Controls::make<QLabel>(Frame2, "lblred", 10440, 600, 255, 255);
    VbColor::setBackColor(lblred, VbColor::kLightRed);
    lblincorans = makeLabel(Frame2, "lblincorans", "Incorrect Answer", 10800, 585, 1320);
    // The legend ends at the frame's right edge; its captions take the room
    // their face needs, and the legend moves left by what they grew.
    for (VbLabel* l : {lblcorans, lblincorans})
        Controls::growToCaption(l);
    const int legendWidth = std::max(Twips::width(lblcorans), Twips::width(lblincorans));
    const int legendShift = legendWidth - kLegendCaptionWidth;
    for (QWidget* w : QList<QWidget*>{lblgreen, lblcorans, lblred, lblincorans}) {
        Twips::setLeft(w, Twips::left(w) - legendShift);
        w->setVisible(false);
    }
    for (VbLabel* l : {lblcorans, lblincorans})
        Twips::setWidth(l, legendWidth);

    Frame1 = makePanel(c, "Frame1", 0, 6960, 12135, 1125);
    VbColor::setBackColor(Frame1, VbColor::vbButtonFace);
    cmdSimulator = makeButton(Frame1, "cmdSimulator", " &Simulator", 1200, 240, 1335);
    // Its colour is the Show Ans state, so its face is painted flat in it.
    cmdShowAns = Controls::make<SolidColourButton>(Frame1, "cmdShowAns", 2640, 240, 1455, 375);
    cmdShowAns->setText("Sho&w Ans");
    cmdShowAns->setToolTip("Displays correct answer for a question.");
    VbColor::setBackColor(cmdShowAns, VbColor::vbButtonFace);
    cmdExhibit = makeButton(Frame1, "cmdExhibit", " &Exhibit", 4200, 240, 1215);
    cmdExhibit->setToolTip("Displays image for a question");
    cmdPrev = makeButton(Frame1, "cmdPrev", " &Previous", 5640, 240, 1215);
    cmdnext = makeButton(Frame1, "cmdnext", "&Next", 7080, 240, 1335);
    cmdReview = makeButton(Frame1, "cmdReview", "Re&view", 8640, 240, 1455);
    cmdEndExam = makeButton(Frame1, "cmdEndExam", "End E&xam", 10320, 240, 1695);
    cmdreset = makeButton(Frame1, "cmdreset", "Rese&t", 2640, 690, 1455);
    cmdreset->setToolTip("Unchecks answer selected by the candidate for this particular question.");
    lblsendfeedback = makeLabel(Frame1, "lblsendfeedback", "Send feedback", 120, 720, 1455);
    QFont underlined = lblsendfeedback->font();
    underlined.setUnderline(true);
    lblsendfeedback->setFont(underlined);
    // Tall enough for the underline below the stand-in face's descent.
    Controls::growToCaption(lblsendfeedback);
    lblsendfeedback->setToolTip("Click here to send the question feedback");
    lblsendfeedback->setKeyboardLink(true);

    connect(cmdShowAns, &QPushButton::clicked, this, guarded(this, &frmExam::cmdShowAns_Click));
    connect(cmdreset, &QPushButton::clicked, this, guarded(this, &frmExam::cmdreset_Click));
    connect(cmdnext, &QPushButton::clicked, this, guarded(this, &frmExam::cmdnext_Click));
    connect(cmdPrev, &QPushButton::clicked, this, guarded(this, &frmExam::cmdPrev_Click));
    connect(BookMark, &VbCheckBox::Click, this, guarded(this, &frmExam::BookMark_Click));
    connect(chkBookMark, &VbCheckBox::Click, this, guarded(this, &frmExam::chkBookMark_Click));
    connect(lblsendfeedback, &VbLabel::Click, this, guarded(this, &frmExam::lblsendfeedback_Click));
    connect(cmdExhibit, &QPushButton::clicked, this, guarded(this, &frmExam::cmdExhibit_Click));
    connect(cmdFlash, &QPushButton::clicked, this, guarded(this, &frmExam::cmdFlash_Click));
    connect(cmdSimulator, &QPushButton::clicked, this, guarded(this, &frmExam::cmdSimulator_Click));
    connect(cmdPauseTim, &QPushButton::clicked, this, guarded(this, &frmExam::cmdPauseTim_Click));
    connect(cmdEndExam, &QPushButton::clicked, this, guarded(this, &frmExam::cmdEndExam_Click));
    connect(cmdReview, &QPushButton::clicked, this, guarded(this, &frmExam::cmdReview_Click));
}

void frmExam::buildQuestionFrame()
{
    fraQuestion = makePanel(client(), "fraQuestion", 0, 2160, 12135, 4905);

    auto* quest = makeLabel(fraQuestion, "lblQuest", "Question", 240, 240, 9315);
    quest->setWordWrap(true);
    quest->setAutoSize(true);
    lblQuest.setTemplate(quest);

    auto* opt = Controls::make<VbOptionButton>(fraQuestion, "optAnswer", 480, 1080, 255, 300);
    optAnswer.setTemplate(opt);
    auto* chk = Controls::make<VbCheckBox>(fraQuestion, "chkAnswer", 480, 1560, 255, 300);
    chkAnswer.setTemplate(chk);

    auto* answer = makeLabel(fraQuestion, "lblAnswers", "Answer", 480, 1920, 1455);
    answer->setWordWrap(true);
    answer->setAutoSize(true);
    VbColor::setBackColor(answer, VbColor::vbWindowBackground);
    lblAnswers.setTemplate(answer);

    auto* expln = makeLabel(fraQuestion, "lblexplninrev", "Explanation", 480, 2400, 1215);
    expln->setWordWrap(true);
    expln->setAutoSize(true);
    lblexplninrev.setTemplate(expln);

    vsbQuestion = makeBar(fraQuestion, "vsbQuestion", Qt::Vertical, 11880, 0, 255, 4860);
    vsbQuestion->setSmallChange(360);
    vsbQuestion->setLargeChange(360);
    connect(vsbQuestion, &VbScrollBar::Change, this, guarded(this, &frmExam::vsbQuestion_Change));
}

void frmExam::buildOtherPanels()
{
    // The panels of the other question types share the question area; their
    // contents come with their types.
    QWidget* c = client();
    auto panel = [&](const char* name) {
        QFrame* f = makePanel(c, name, 0, 2160, 12135, 4905);
        f->setVisible(false);
        return f;
    };
    FramDragTyp = panel("FramDragTyp");
    Fraselectans = panel("Fraselectans");
    FraDragType1qus = panel("FraDragType1qus");
    FraDragType1Ans = panel("FraDragType1Ans");
    FrafillType1 = panel("FrafillType1");
    FraHSType = panel("FraHSType");
    FraTreeviewType = panel("FraTreeviewType");
    FraFillType2 = panel("FraFillType2");
    Framsimactx = panel("Framsimactx");
    framsiminst = panel("framsiminst");
    framsimletqus = panel("framsimletqus");
    frascnario = panel("frascnario");
    fratestletqus = panel("fratestletqus");
    Fradragtype2ques = panel("Fradragtype2ques");

    auto vbar = [&](QWidget* parent, const char* name) {
        return makeBar(parent, name, Qt::Vertical, 11880, 0, 255, 4860);
    };
    auto hbar = [&](QWidget* parent, const char* name) {
        return makeBar(parent, name, Qt::Horizontal, 0, 4650, 11880, 255);
    };
    VScTestletQus = vbar(frascnario, "VScTestletQus");
    VScsimletqus = vbar(framsimletqus, "VScsimletqus");
    VScsiminst = vbar(framsiminst, "VScsiminst");
    HScrsimletinst = hbar(framsiminst, "HScrsimletinst");
    VSctestletsubqus = vbar(fratestletqus, "VSctestletsubqus");
    VScdragdrop = vbar(FramDragTyp, "VScdragdrop");
    VScFillType1 = vbar(FrafillType1, "VScFillType1");
    VScFillType2 = vbar(FraFillType2, "VScFillType2");
    VSctreeview = vbar(FraTreeviewType, "VSctreeview");
    VSchotspot = vbar(FraHSType, "VSchotspot");
    VscDragType1 = vbar(FraDragType1qus, "VscDragType1");
    HScTestletQus = hbar(frascnario, "HScTestletQus");
    vscrdragtype2ques = vbar(Fradragtype2ques, "vscrdragtype2ques");
    HScrdragtype2ques = hbar(Fradragtype2ques, "HScrdragtype2ques");

    lblsimexpln = makeLabel(framsiminst, "lblsimexpln", "", 120, 240, 11000);
    lbltestletexpln = makeLabel(fratestletqus, "lbltestletexpln", "", 480, 2400, 9000);
    lbldispinrevmode = makeLabel(Fradragtype2ques, "lbldispinrevmode", "", 240, 2400, 9000);
    Pichsicon = Controls::make<QLabel>(FraHSType, "Pichsicon", 0, 0, 480, 480);
    for (QWidget* w : QList<QWidget*>{lblsimexpln, lbltestletexpln, lbldispinrevmode, Pichsicon})
        w->setVisible(false);

    buildDragDropControls();
    buildMatchingControls();

    mQuestionPanels = {FramDragTyp,  Fraselectans,  FraDragType1qus, FraDragType1Ans, FrafillType1,
                       FraHSType,    FraTreeviewType, FraFillType2,  Framsimactx,     framsiminst,
                       framsimletqus, frascnario,    fratestletqus,  fraQuestion,     Fradragtype2ques};
    mQuestionScrollBars = {vsbQuestion,      VScdragdrop,   VSctreeview,   VSchotspot,     VScFillType2,
                           VScFillType1,     VscDragType1,  VScTestletQus, HScTestletQus,  VScsiminst,
                           VSctestletsubqus, VScsimletqus,  HScrsimletinst, vscrdragtype2ques, HScrdragtype2ques};
}

void frmExam::buildDragDropControls()
{
    dragController = new DragController(this);
    using DT = DragDropTextQuestion;
    Twips::setGeometry(FramDragTyp, DT::kTextPanelLeft, DT::kTextPanelTop, DT::kTextPanelWidth, DT::kTextPanelHeight);
    Twips::setGeometry(Fraselectans, DT::kOptionPanelLeft, DT::kOptionPanelTop, DT::kOptionPanelWidth,
                       DT::kOptionPanelHeight);
    Twips::setGeometry(VScdragdrop, DT::kBarLeft, 0, DT::kBarWidth, DT::kTextPanelHeight);
    VScdragdrop->setSmallChange(DT::kScrollStep);
    VScdragdrop->setLargeChange(DT::kScrollStep);

    const QFont text = Fonts::designFont("Arial", 9.75);
    auto* line = makeLabel(FramDragTyp, "lblqusDrag", "", DT::kLineLeft, DT::kLineTop, 0, 240);
    line->setFont(text);
    line->setAutoSize(true);
    VbColor::setBackColor(line, VbColor::vbWindowBackground);
    lblqusDrag.setTemplate(line);

    auto* slot = makeLabel(FramDragTyp, "lblsetanswer", "", 0, 0, DT::kSlotMinWidth, 255);
    slot->setFont(text);
    slot->setFrameShape(QFrame::Box);
    slot->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    VbColor::setBackColor(slot, DT::kSlotColour);
    slot->setVisible(false);
    lblsetanswer.setTemplate(slot);

    const QFont option = Fonts::designFont("Arial", 9);
    for (int i = 0; i < DT::kOptionLabels; ++i) {
        auto* l = makeLabel(Fraselectans, "lblselectans", "Select", DT::GridLeft(i), DT::GridTop(i),
                            DT::kOptionDesignWidth, DT::kOptionDesignHeight);
        Controls::declare(l, "lblselectans", i);
        l->setFont(option);
        l->setFrameShape(QFrame::Box);
        l->setAutoSize(true);
        VbColor::setBackColor(l, DT::kOptionColour);
        l->setVisible(false);
        lblselectans << l;
    }
    lblnote2 = makeLabel(Fraselectans, "lblnote2", "", DT::kNote2Left, DT::kNote2Top, DT::kNoteWidth, 255);
    lblnote1 = makeLabel(Fraselectans, "lblnote1", "", DT::kNote1Left, DT::kNote1Top, DT::kNoteWidth, 255);
    for (VbLabel* note : {lblnote1, lblnote2}) {
        note->setFont(text);
        note->setVisible(false);
    }
    VScselectans = makeBar(Fraselectans, "VScselectans", Qt::Vertical, DT::kOptionPanelWidth - DT::kBarWidth, 0,
                           DT::kBarWidth, DT::kOptionPanelHeight);
    VScselectans->setSmallChange(DT::kScrollStep);
    VScselectans->setLargeChange(DT::kScrollStep);

    for (int i = 0; i < 12; ++i) {
        auto* set = makeLabel(FraDragType1qus, "lblsetans", "", 0, 0, 570, 285);
        Controls::declare(set, "lblsetans", i);
        auto* opt = makeLabel(FraDragType1Ans, "lblansoption", "", 0, 0, 570, 285);
        Controls::declare(opt, "lblansoption", i);
        for (VbLabel* l : {set, opt}) {
            l->setFrameShape(QFrame::Box);
            l->setAutoSize(true);
            l->setVisible(false);
        }
        VbColor::setBackColor(set, kDragType1SlotColour);
        VbColor::setBackColor(opt, kDragType1OptionColour);
        lblsetans << set;
        lblansoption << opt;
    }
}

void frmExam::buildMatchingControls()
{
    using MQ = MatchingQuestion;
    Twips::setGeometry(Fradragtype2ques, 0, MQ::kPanelTop, MQ::kPanelWidth, MQ::kPanelHeight);
    Twips::setGeometry(vscrdragtype2ques, MQ::kBarLeft, 0, MQ::kBarWidth, MQ::kBarHeight);
    vscrdragtype2ques->setSmallChange(MQ::kScrollStep);
    vscrdragtype2ques->setLargeChange(MQ::kScrollStep);
    Twips::setGeometry(HScrdragtype2ques, 0, MQ::kHBarTop, MQ::kHBarWidth, MQ::kBarWidth);

    const QFont text = Fonts::designFont("Book Antiqua", 11.25);
    auto* question = makeLabel(Fradragtype2ques, "lbldragtype2ques", "", MQ::kQuestionLeft, MQ::kQuestionTop, 9000);
    question->setFont(text);
    question->setWordWrap(true);
    question->setAutoSize(true);
    question->setVisible(false);
    lbldragtype2ques.setTemplate(question);

    for (int i = 0; i < MQ::kLabels; ++i) {
        auto* item = makeLabel(Fradragtype2ques, "lbldragtypequsoption", "", MQ::kItemLeft, 0, MQ::kDesignWidth,
                               MQ::kDesignHeight);
        Controls::declare(item, "lbldragtypequsoption", i);
        auto* slot = makeLabel(Fradragtype2ques, "lbldragtype2ansoption", "", MQ::kSlotLeft, 0, MQ::kDesignWidth,
                               MQ::kDesignHeight);
        Controls::declare(slot, "lbldragtype2ansoption", i);
        slot->setToolTip("Please click to view the original value");
        for (VbLabel* l : {item, slot}) {
            l->setFont(text);
            l->setFrameShape(QFrame::Box);
            VbColor::setBackColor(l, MQ::kEmptyColour);
            l->setVisible(false);
        }
        lbldragtypequsoption << item;
        lbldragtype2ansoption << slot;
    }

    lbldispinrevmode->setCaption("Correct answer for this particular question is displayed on the left.");
    lbldispinrevmode->setFont(text);
    lbldispinrevmode->setAutoSize(true);
    VbColor::setBackColor(lbldispinrevmode, VbColor::vbWindowBackground);

    for (auto [array, name] : {std::pair{&lbldragtype2qusinrev, "lbldragtype2qusinrev"},
                               std::pair{&lbldragtype2ansinrev, "lbldragtype2ansinrev"}}) {
        auto* row = makeLabel(Fradragtype2ques, name, "", 0, 0, MQ::kDesignWidth, MQ::kReviewRowHeight);
        row->setFont(text);
        row->setFrameShape(QFrame::Box);
        VbColor::setBackColor(row, MQ::kEmptyColour);
        row->setVisible(false);
        array->setTemplate(row);
    }
    auto* expln = makeLabel(Fradragtype2ques, "lbldragtype2explninrev", "", MQ::kQuestionLeft, 0, 9000);
    expln->setFont(text);
    expln->setWordWrap(true);
    expln->setAutoSize(true);
    VbColor::setBackColor(expln, VbColor::vbWindowBackground);
    expln->setVisible(false);
    lbldragtype2explninrev.setTemplate(expln);
}

void frmExam::buildMenus()
{
    QMenu* file = TrainerMenus::addMenu(this, "mnuFile", "&File");
    TrainerMenus::addItem(file, "mnuExit", "&Exit", [] { ExitToConsole(); });
    QMenu* options = TrainerMenus::addMenu(this, "mnuOptions", "&Options");
    mnuTxtSize = TrainerMenus::addSubMenu(options, "mnuTxtSize", "Text Si&ze");
    mnuIncFont = TrainerMenus::addItem(mnuTxtSize, "mnuIncFont", "Increase Font",
                                       [this] { runGuarded([this] { mnuIncFont_Click(); }); });
    mnuIncFont->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    mnuDecFont = TrainerMenus::addItem(mnuTxtSize, "mnuDecFont", "Decrease Font",
                                       [this] { runGuarded([this] { mnuDecFont_Click(); }); });
    mnuDecFont->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    TrainerMenus::addHelpMenu(this, [] { TrainerMenus::ShowAboutModeless(); });
}

void frmExam::registerHandlers()
{
    mHandlers["S"] = std::make_unique<SingleChoiceQuestion>(*this);
    mHandlers["M"] = std::make_unique<MultiChoiceQuestion>(*this);
    mHandlers["SIM"] = std::make_unique<OwnWindowQuestion>(*this, OwnWindowQuestion::Kind::RouterSimulation);
    mHandlers["DT1"] = std::make_unique<OwnWindowQuestion>(*this, OwnWindowQuestion::Kind::PictureDragDrop);
    mHandlers["F1"] = std::make_unique<FillType1Question>(*this);
    mHandlers["F2"] = std::make_unique<FillType2Question>(*this);
    mHandlers["HS"] = std::make_unique<HotSpotQuestion>(*this);
    mHandlers["TW"] = std::make_unique<TreeViewQuestion>(*this);
    mHandlers["DT"] = std::make_unique<DragDropTextQuestion>(*this);
    mHandlers["DT2"] = std::make_unique<MatchingQuestion>(*this);
    mHandlers["TL"] = std::make_unique<TestletQuestion>(*this);
    mHandlers["SML"] = std::make_unique<SimletQuestion>(*this);
}

QuestionTypeHandler* frmExam::HandlerFor(const QString& type) const
{
    const auto it = mHandlers.find(type);
    return it == mHandlers.end() ? nullptr : it->second.get();
}

void frmExam::RegisterHandler(const QString& type, std::unique_ptr<QuestionTypeHandler> handler)
{
    mHandlers[type] = std::move(handler);
}

bool frmExam::IsOptionTextShown(const QString& strText) const
{
    if (strQuestType != "DT" && strQuestType != "DT2")
        return false;
    for (const VbLabel* l : strQuestType == "DT" ? lblselectans : lbldragtypequsoption) {
        if (!l->isHidden() && l->Caption().trimmed() == strText)
            return true;
    }
    return false;
}

bool ExamWindow::InReviewMode()
{
    return gblnSavedResultView || gblnRevAfterGrade;
}

// --- Start-up -------------------------------------------------------------------

void frmExam::Form_Load()
{
    if (!gstrWinState.isEmpty() && gstrWinState.toInt() == VbForm::vbMaximized)
        Modresizeform::ResizeForm(*this);

    const Recordset config = ConfigurationRow("Previous, Review");
    const bool reviewAllowed = config.Fields("Review").toInt() != 0;
    // The Previous switch holds for the whole test: off keeps Previous disabled.
    mblnPreviousAllowed = config.Fields("Previous").toInt() != 0;

    cmdPrev->setEnabled(false);
    cmdReview->setEnabled(true);
    BookMark->setVisible(false);
    if (!reviewAllowed)
        cmdReview->setEnabled(false);

    mintPrevQuesInd = 0;
    HideRevToolTip();
    HeaderText::Show(lblExamName, gstrExamTitle, ExamNameBound());

    // The review modes have no clock: the timer never starts for them.
    if (gblnSavedResultView) {
        gintTotalQues = gconDB.Scalar("SELECT count(QId) FROM QuestIds").toInt();
        ShowFirstQuestion();
        SetReviewModeControls();
        return;
    }
    if (gblnRevAfterGrade) {
        SetReviewModeControls();
        return;
    }

    ResetExamState();
    DeleteSimufile();
    // The position counts the questions drawn: a bank smaller than the
    // configured test gives a shorter one.
    gintTotalQues = gconDB.Scalar("SELECT count(QId) FROM QuestIds").toInt();
    ShowFirstQuestion();
    const std::optional<Countdown> countdown = Countdown::start(gintTimeLimit);
    if (!countdown) {
        EndAtTimeUp();
        return;
    }
    mintExamHrs = countdown->hours;
    mintExamMins = countdown->minutes;
    mintExamSecs = countdown->seconds;
    mblnCountdownSet = true;
    lblTime->setCaption(countdown->text());
    ApplyExamModeControls();
    gblnRevUnansOnly = false;
    gblnRevBookmarkOnly = false;
    gblnRevIncorrectOnly = false;
    // Last: a message box raised by the first question's display must not let
    // the clock tick before the test has its time.
    tmrExamTime->start();
    mClockTime.start();
    mLastTickMs = 0;
}

void frmExam::ResetExamState()
{
    // The answers of the previous test go; the questions just drawn and the
    // learn-mode bookmarks stay. Exam bookmarks left by an earlier exam go too.
    Connection::Batch batch(gconDB);
    for (const char* statement : {
             "DELETE FROM AnsSelected",
             "UPDATE DragNDrop SET AnsRand = 0, AnsSel = 0",
             "UPDATE Simulator_commands SET CmdTyped = 0",
             "UPDATE dragdroptype SET AnsRnd = 0, AnsSel = 0",
             "UPDATE DragDropType1 SET AnsRnd = 0, AnsSel = 0",
             "UPDATE FillNBlankType1 SET AnsSel = NULL",
             "UPDATE FillNBlankType2 SET AnsSel = NULL",
             "DELETE FROM HsIconCoord",
             "DELETE FROM TvwAnsSelected",
             "UPDATE Testlet_ScAns SET AnsSel = 0",
             "UPDATE Testlet_ScsubQus SET score = 0",
             "UPDATE Simlet_Ans SET AnsSel = 0",
             "UPDATE Simlet_SubQus SET Score = 0",
             "DELETE FROM BookMarkExam",
         })
        gconDB.Execute(statement);
    batch.commit();
}

void frmExam::CommitStart(Connection::Batch& start, frmExam& exam)
{
    try {
        start.commit();
    } catch (const DbError&) {
        if (exam.isLoaded()) {
            exam.mblnStartedUp = false;
            exam.mEnding.Abandon();
            Forms::unload(&exam);
        }
        throw;
    }
}

void frmExam::DeleteSimufile()
{
    Recordset rs = gconDB.OpenRecordset(
        "SELECT Simuresfilename FROM Simulator_Confpath WHERE Simuresfilename IS NOT NULL");
    QStringList paths;
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString name = rs.Fields("Simuresfilename").toString();
        // Only a plain file name inside the Simures folder is ever deleted.
        if (name.isEmpty() || name == "NA" || name.contains('/') || name.contains('\\') || name.contains(".."))
            continue;
        paths << ProgramPath("Simures/" + name + ".txt");
    }
    gconDB.Execute("UPDATE Simulator_Confpath SET Simuresfilename = NULL");
    // A start that fails keeps the last test's transcripts with their names.
    gconDB.AfterCommit([paths] {
        for (const QString& path : paths)
            QFile::remove(path);
    });
}

void frmExam::ShowFirstQuestion()
{
    if (const std::optional<QuestionAt> first = QuestionWalk::First(ReviewList::All)) {
        mintCurQuesInd = first->index;
        DispQuestNOpts(first->qid);
    }
}

void frmExam::EndAtTimeUp()
{
    MsgBox("TIME UP", vbInformation, "Exam Time");
    mblnStartedUp = false;
    mEnding.Abandon();  // a test without time has nothing to end or save
    Forms::show(Forms::get<frmLogin>());
    Forms::unload(this);
}

QWidget* frmExam::ExamNameBound() const
{
    // With the clock hidden (the review modes) the name may run to the window's
    // edge; the relayout that comes with the window's showing cuts it there.
    return lblTime->isHidden() ? nullptr : lblTime;
}

void frmExam::FitExamName()
{
    HeaderText::Refit(lblExamName, ExamNameBound());
}

void frmExam::ApplyExamModeControls()
{
    if (!gblnExamMode)
        return;
    cmdShowAns->setVisible(false);
    chkBookMark->setVisible(false);
    cmdPauseTim->setVisible(false);
    cmdFlash->setVisible(false);
    BookMark->setVisible(true);
}

void frmExam::Form_Resize()
{
    if (WindowState() != vbMinimized) {
        if (Width() < kMinimumWidth)
            setWidth(kMinimumWidth);
        if (Height() < kMinimumHeight)
            setHeight(kMinimumHeight);
    }
    Modresizeform::ResizeForm(*this);
    for (VbLabel* l : {lblQId, lblslno, lblExamName})
        l->setAutoSize(true);
    FitExamName();
    // The panel stood by the Review button where it was before; the next
    // move over Review shows it at the button's new place.
    HideRevToolTip();
    FitRevToolTip();
    frarevtooltip->setFrameShape(QFrame::NoFrame);
    frarevtooltip->raise();
    if (QuestionTypeHandler* h = HandlerFor(strQuestType))
        RebuildKeepingFocus(this, mQuestionPanels, [h] { h->Relayout(); });

    // The last state that was not minimised is what the next windows take.
    gstrWinState = QString::number(WindowState());
    if (gstrWinState == "0" || gstrWinState == "2")
        mstrLastWinState = gstrWinState;
    else
        gstrWinState = mstrLastWinState;
}

// --- Display of a question --------------------------------------------------------------

void frmExam::DispQuestNOpts(int intCurQId)
{
    NoteQuestionFocus();
    ClearQuesWindow();
    cmdFlash->setEnabled(true);
    LoadFontSize();
    DispQuesHeader(intCurQId);
    // Before the type's display: a content-error box it raises stands over the
    // header of the question it names.
    lblQId->setCaption(QString::number(gintCurQId));
    if (gblnRevIncorrectOnly || gblnRevUnansOnly || gblnRevBookmarkOnly || gblnRevAfterGrade)
        lblslno->setCaption(QString::number(mintRevQuesPos) + " of " + QString::number(mintRevQuesCount));
    else
        lblslno->setCaption(QString::number(mintCurQuesInd) + " of " + QString::number(gintTotalQues));
    if (QuestionTypeHandler* h = HandlerFor(strQuestType))
        h->Display();
    else if (strQuestType != "UA" && !AnswerJudge::KnowsType(strQuestType))
        // A type code this program does not know: its page would stay empty
        // with nothing said, so it says what is wrong as the types do of
        // their incomplete data. ("D", the older matching type, is known and
        // graded, and has no page of its own.)
        MsgBox(QString("The data of question %1 is of an unknown type").arg(intCurQId), vbExclamation);
    if (InReviewMode())
        ShowQuesReview();
    HideChoiceTemplates();
    ShowBookMarkState();
    if (std::exchange(mblnQuestionHadFocus, false))
        FocusFirstAnswerBox();
}

void frmExam::NoteQuestionFocus()
{
    const QWidget* focused = focusWidget();
    mblnQuestionHadFocus = mblnQuestionHadFocus || !focused || InPanels(mQuestionPanels, focused);
}

// The control that had the focus went with the question it belonged to. Qt
// would pass the focus on to the next control, perhaps a button that the next
// blank typed would press: the new question's first text box takes it instead,
// and without one no control does.
void frmExam::FocusFirstAnswerBox()
{
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        auto* box = qobject_cast<QLineEdit*>(w);
        if (box && box->isVisible() && box->isEnabled() && !box->isReadOnly() && InPanels(mQuestionPanels, box)) {
            box->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    client()->setFocus(Qt::OtherFocusReason);
}

void frmExam::ClearQuesWindow()
{
    cmdSimulator->setVisible(false);
    for (QWidget* panel : mQuestionPanels)
        panel->setVisible(false);
    for (VbScrollBar* bar : mQuestionScrollBars) {
        if (bar != VScsiminst)
            bar->setVisible(false);
    }
    lblexplninrev(0)->setVisible(false);
    lblsimexpln->setVisible(false);
    lbltestletexpln->setVisible(false);

    const bool review = InReviewMode();
    for (QWidget* w : QList<QWidget*>{lblgreen, lblcorans, lblred, lblincorans})
        w->setVisible(review);

    strQuestType = "UA";
    intAnsLbls = 0;
    intQuestLbls = 0;
    mintQuesOptTop = {Twips::top(lblQuest(0))};
    mintOptAnsIndex = {0};
    mintChoiceExplnTop = {0};
    mstrHtmlFlashPath.clear();
    mstrExhibitPath.clear();
    for (auto& [type, handler] : mHandlers)
        handler->ClearWindow();

    cmdShowAns->setEnabled(!review);
    cmdreset->setEnabled(!review);
}

void frmExam::LoadFontSize()
{
    // A size stored outside the range is used as it stands; without one the
    // window keeps its own.
    if (const std::optional<int> stored = TextSize::Stored())
        mintFontSize = *stored;
    if (mintFontSize == kLargestFont) {
        mnuIncFont->setEnabled(false);
        mnuDecFont->setEnabled(true);
    } else if (mintFontSize == kSmallestFont) {
        mnuIncFont->setEnabled(true);
        mnuDecFont->setEnabled(false);
    }
}

namespace {

// An exhibit is a movie when the file's own extension is "swf"; a folder name
// with a dot in it says nothing about the file.
bool IsMovie(const QString& path)
{
    const QString file = path.section('/', -1).section('\\', -1);
    const int dot = file.lastIndexOf('.');
    return dot >= 0 && file.mid(dot + 1).compare("swf", Qt::CaseInsensitive) == 0;
}

bool IsNone(const QVariant& v)
{
    return v.isNull() || v.toString() == "NA";
}

}  // namespace

void frmExam::DispQuesHeader(int intCurQId)
{
    Recordset rs = gconDB.OpenRecordset(
        "SELECT Categories.CatName, Questions.QName, Questions.DiffLevel, Questions.QType, Questions.ExhibitPath, "
        "Questions.Expln FROM Questions LEFT JOIN Categories ON Categories.\"Index\" = Questions.CatInd "
        "WHERE Questions.QId = ?",
        {intCurQId});
    gintCurQId = intCurQId;
    if (rs.Eof()) {
        // No such question: the area stays empty and no button of the last
        // question is left to open its exhibit or card.
        cmdExhibit->setVisible(false);
        cmdFlash->setVisible(false);
        return;
    }
    strQuestType = rs.Fields("QType").toString();

    if (strQuestType == "M" || strQuestType == "S" || strQuestType == "SIM" || strQuestType == "DT1") {
        fraQuestion->setVisible(true);
        intQuestLbls += 1;
        VbLabel* q = lblQuest.load(intQuestLbls);
        if (InReviewMode())
            q->setEnabled(false);
        Twips::setWidth(q, Twips::width(fraQuestion) - kQuestionLabelMargin);
        q->setCaption(rs.Fields("QName").toString());
        q->setVisible(true);
        q->setFontSize(mintFontSize);
        mintQuesOptTop.append(Twips::top(q));
    }

    const QVariant exhibit = rs.Fields("ExhibitPath");
    if (!IsNone(exhibit) && !exhibit.toString().isEmpty()) {
        mstrExhibitPath = exhibit.toString();
        if (IsMovie(mstrExhibitPath)) {
            cmdSimulator->setVisible(true);
            cmdExhibit->setVisible(false);
        } else {
            cmdExhibit->setVisible(true);
        }
    } else {
        cmdExhibit->setVisible(false);
    }

    if (!InReviewMode() && !gblnExamMode) {
        const QVariant expln = rs.Fields("Expln");
        if (expln.isNull()) {
            cmdFlash->setVisible(false);
        } else if (expln.toString() != "NA") {
            cmdFlash->setVisible(true);
        } else {
            mstrHtmlFlashPath = GetHtmlFlashPath(intCurQId);
            cmdFlash->setVisible(!mstrHtmlFlashPath.isEmpty() && mstrHtmlFlashPath != "NA");
        }
    }
}

QString frmExam::GetHtmlFlashPath(int qid)
{
    Recordset rs = gconDB.OpenRecordset("SELECT * FROM tblhtmlfilepath WHERE Qid = ? ORDER BY rowid", {qid});
    return rs.Eof() ? QString() : rs.Fields(1).toString();
}

void frmExam::HideRevToolTip()
{
    frarevtooltip->setVisible(false);
    lblrevtooltip->setVisible(false);
}

void frmExam::FitRevToolTip()
{
    // The relayout keeps the panel's size but moves its label with the window,
    // out of the panel when maximised; and the label's text, wrapped in this
    // font, needs more height than designed. The label goes back to its place
    // and the panel holds all of it, growing upwards so that it covers no
    // more of the buttons below it than designed.
    Twips::move(lblrevtooltip, kTipLabelLeft, kTipLabelTop);
    Twips::setWidth(lblrevtooltip, kTipLabelWidth);
    mintTipGrowth = std::max(0, Twips::bottom(lblrevtooltip) + kTipBottomMargin - kTipHeight);
    Twips::setHeight(frarevtooltip, kTipHeight + mintTipGrowth);
}

void frmExam::HideChoiceTemplates()
{
    lblQuest(0)->setVisible(false);
    lblAnswers(0)->setVisible(false);
    chkAnswer(0)->setVisible(false);
    optAnswer(0)->setVisible(false);
}

// --- Dispatch by type -------------------------------------------------------------------------

void frmExam::SaveQuesAnswer(const QString& type)
{
    if (QuestionTypeHandler* h = HandlerFor(type))
        h->Save();
}

void frmExam::ClearQuesControls(const QString& type)
{
    NoteQuestionFocus();
    if (QuestionTypeHandler* h = HandlerFor(type))
        h->Clear();
    if (gblnRevAfterGrade)
        lbldispinrevmode->setVisible(false);
}

void frmExam::ShowQuesReview()
{
    if (QuestionTypeHandler* h = HandlerFor(strQuestType))
        h->ShowReview();
}

// --- Bookmarks ------------------------------------------------------------------------------

namespace {

int BookmarkCount(const char* table, int qid)
{
    return gconDB.Scalar(QString("SELECT count(*) FROM ") + table + " WHERE QId = ?", {qid}).toInt();
}

// A tick adds the question's one row; a cleared box removes its rows.
void StoreBookmarkBox(const VbCheckBox* box, const char* table)
{
    if (box->Value() == 1) {
        if (BookmarkCount(table, gintCurQId) == 0)
            gconDB.Execute(QString("INSERT INTO ") + table + " (QId) VALUES (?)", {gintCurQId});
    } else {
        gconDB.Execute(QString("DELETE FROM ") + table + " WHERE QId = ?", {gintCurQId});
    }
}

}  // namespace

void frmExam::BookMark_Click()
{
    StoreBookmarkClick(BookMark, "BookMarkExam");
}

void frmExam::chkBookMark_Click()
{
    StoreBookmarkClick(chkBookMark, "BookMark");
}

void frmExam::StoreBookmarkClick(VbCheckBox* box, const char* table)
{
    const bool ticked = box->Value() == 1;
    try {
        runAction(ticked ? "The question was not bookmarked" : "The bookmark was not removed",
                  ticked ? "tick the bookmark box again" : "clear the bookmark box again",
                  [&] { StoreBookmarkBox(box, table); });
    } catch (const DbError&) {
        // Nothing of the click was stored, so the box shows again what it
        // showed before it; the same click then tries the same change. The
        // database is not asked: inside a unit that failed it answers nothing.
        const QSignalBlocker quiet(box);
        box->setValue(ticked ? 0 : 1);
        throw;
    }
}

void frmExam::SaveBookMarks()
{
    // Unticking a box removes the question's rows; the row is then added once
    // again, so the bookmark stays while the next question starts unticked.
    for (auto [box, table] : {std::pair{chkBookMark, "BookMark"}, std::pair{BookMark, "BookMarkExam"}}) {
        if (box->Value() != 1)
            continue;
        box->setValue(0);
        if (BookmarkCount(table, gintCurQId) == 0)
            gconDB.Execute(QString("INSERT INTO ") + table + " (QId) VALUES (?)", {gintCurQId});
    }
}

void frmExam::StoreQuestionOnScreen()
{
    // The answer, the bookmarks and the flag go together or not at all; the
    // storing of the bookmarks unticks the boxes, which show again what is
    // stored when nothing could be.
    const BookMarkBoxes shown = BookMarkBoxesShown();
    try {
        Connection::Batch batch(gconDB);
        SaveBookMarks();
        SaveQuesAnswer(strQuestType);
        SetQuesBookmarked();
        batch.commit();
    } catch (const DbError&) {
        ShowBookMarkBoxes(shown);
        throw;
    }
}

frmExam::BookMarkBoxes frmExam::BookMarkBoxesShown() const
{
    return {chkBookMark->Value(), BookMark->Value()};
}

void frmExam::ShowBookMarkBoxes(BookMarkBoxes shown)
{
    for (auto [box, value] : {std::pair{chkBookMark, shown.learn}, std::pair{BookMark, shown.exam}}) {
        const QSignalBlocker quiet(box);
        box->setValue(value);
    }
}

void frmExam::ShowBookMarkState()
{
    BookMark->setValue(BookmarkCount("BookMarkExam", gintCurQId) != 0 ? 1 : 0);
    chkBookMark->setValue(BookmarkCount("BookMark", gintCurQId) != 0 ? 1 : 0);
}

void frmExam::SetQuesBookmarked()
{
    // The flag follows the bookmark of the mode, so the list of bookmarked
    // questions never offers a question whose bookmark was removed.
    const int count = BookmarkCount(gblnExamMode ? "BookMarkExam" : "BookMark", gintCurQId);
    gconDB.Execute("UPDATE QuestIds SET Bookmarked = ? WHERE QId = ?", {count != 0 ? 1 : 0, gintCurQId});
}

void frmExam::SetQuesAttempted()
{
    gconDB.Execute("UPDATE QuestIds SET Attempted = 1 WHERE QId = ?", {gintCurQId});
}

// --- Show Ans and Reset -------------------------------------------------------------------------

void frmExam::cmdShowAns_Click()
{
    QuestionTypeHandler* h = HandlerFor(strQuestType);
    if (VbColor::backColor(cmdShowAns) == VbColor::vbButtonFace) {
        VbColor::setBackColor(cmdShowAns, VbColor::vbWhite);
        if (h)
            h->ShowAnswer();
    } else if (VbColor::backColor(cmdShowAns) == VbColor::vbWhite) {
        VbColor::setBackColor(cmdShowAns, VbColor::vbButtonFace);
        if (h)
            h->HideAnswer();
    }
}

void frmExam::cmdreset_Click()
{
    const ExamEnding::Step step(mEnding);
    // The candidate's own answer comes back before the question: answered No,
    // Reset leaves it on screen, not the correct answer it would otherwise store.
    if (VbColor::backColor(cmdShowAns) == VbColor::vbWhite)
        cmdShowAns_Click();
    if (MsgBox("Do you want to reset the answers", vbYesNo, "Reset") != vbYes || isUnloaded())
        return;
    // A type that clears a stored answer writes it before the screen changes:
    // when it cannot, the answer stays on screen as it is stored.
    if (QuestionTypeHandler* h = HandlerFor(strQuestType))
        runAction("The answer was not reset", FailureMessage::PressAgain(cmdreset->text()), [h] { h->Reset(); });
}

void frmExam::ResetQuesView()
{
    for (VbScrollBar* bar : mQuestionScrollBars) {
        if (bar != HScrsimletinst)
            bar->setValue(0);
    }
    if (!cmdnext->isEnabled())
        cmdnext->setEnabled(true);
    if (!cmdPrev->isEnabled() && mblnPreviousAllowed)
        cmdPrev->setEnabled(true);
    ShowAnsOffKeepingAnswer();
}

void frmExam::ShowAnsOffKeepingAnswer()
{
    // The Review button and a move take the same way: every type keeps what it
    // shows (it is saved next) and drops the look of a shown answer, so the
    // question on screen and the Show Ans button agree.
    for (auto& [type, handler] : mHandlers)
        handler->ResetScrollBars();
    if (VbColor::backColor(cmdShowAns) == VbColor::vbWhite) {
        VbColor::setBackColor(cmdShowAns, VbColor::vbButtonFace);
        for (VbLabel* l : lblsetans)
            VbColor::setBackColor(l, kDragType1SlotColour);
    }
}

void frmExam::lblAnswers_Click(int index)
{
    if (strQuestType == "S") {
        if (VbOptionButton* b = optAnswer(index))
            b->setValue(true);
    } else if (strQuestType == "M") {
        if (VbCheckBox* b = chkAnswer(index))
            b->setValue(b->Value() == 1 ? 0 : 1);
    }
}

void frmExam::vsbQuestion_Change()
{
    if (auto* choice = dynamic_cast<ChoiceQuestion*>(HandlerFor(strQuestType)))
        choice->vsbQuestion_Change();
}

// --- The Review button's panel ---------------------------------------------------------------------

void frmExam::cmdReview_MouseMove()
{
    frarevtooltip->setVisible(true);
    lblrevtooltip->setVisible(true);
    frarevtooltip->setFrameShape(QFrame::NoFrame);
    frarevtooltip->raise();
    switch (WindowState()) {
    case vbNormal: Twips::move(frarevtooltip, kTipLeftNormal, kTipTopNormal - mintTipGrowth); break;
    case vbMaximized:
        Twips::move(frarevtooltip, Twips::left(cmdReview), Twips::top(Frame1) - kTipAboveBar - mintTipGrowth);
        break;
    default: break;
    }
}

bool frmExam::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) {
        // A button ignores a move without a pressed mouse button, and the move then
        // reaches its frame too: while the pointer is over Review it is Review's.
        // A disabled Review button gets no mouse move, so it shows no panel.
        if (watched == cmdReview) {
            // When a window over this one (the review grid) closes, the enter
            // Review gets may carry the place the pointer had before it, while
            // the pointer now lies elsewhere: an enter counts only with the
            // pointer really over Review.
            const bool over = event->type() == QEvent::MouseMove ||
                              cmdReview->rect().contains(cmdReview->mapFromGlobal(QCursor::pos()));
            if (cmdReview->isEnabled() && over)
                cmdReview_MouseMove();
        }
        else if (!cmdReview->underMouse())
            HideRevToolTip();
    } else if (event->type() == QEvent::Leave && watched == cmdReview) {
        // The pointer went where no watched control sees it move: onto a
        // question panel, out of the window, into the review grid over it.
        HideRevToolTip();
    }
    return VbForm::eventFilter(watched, event);
}

// --- Navigation ------------------------------------------------------------------------------------

void frmExam::cmdnext_Click()
{
    MoveNextQues();
}

void frmExam::cmdPrev_Click()
{
    MovePrevQues();
}

void frmExam::MoveNextQues()
{
    MoveQues(+1);
}

void frmExam::MovePrevQues()
{
    MoveQues(-1);
}

ReviewList frmExam::ActiveList() const
{
    if (gblnRevBookmarkOnly)
        return ReviewList::Bookmarked;
    if (gblnRevIncorrectOnly)
        return ReviewList::Incorrect;
    if (gblnRevUnansOnly)
        return ReviewList::Unanswered;
    if (gblnRevAfterGrade)
        return ReviewList::Incorrect;
    return ReviewList::All;
}

void frmExam::MoveQues(int direction)
{
    const ExamEnding::Step step(mEnding);
    const bool forward = direction > 0;
    ResetQuesScrollBars();
    // A review stores nothing: its bookmark boxes are hidden, and the bookmark
    // tables no longer belong to the test being reviewed, so copying them would
    // clear the test's bookmark flags.
    if (!InReviewMode())
        runAction("The answer was not saved", forward ? "press Next again" : "press Previous again",
                  [this] { StoreQuestionOnScreen(); });
    QPushButton* other = forward ? cmdPrev : cmdnext;
    if (!other->isEnabled() && (other != cmdPrev || mblnPreviousAllowed))
        other->setEnabled(true);
    mintPrevQuesInd = mintCurQuesInd;

    const ReviewList list = ActiveList();
    const std::optional<QuestionAt> next = forward ? QuestionWalk::After(mintCurQuesInd, list)
                                                   : QuestionWalk::Before(mintCurQuesInd, list);
    if (next) {
        mintRevQuesPos += direction;
        ShowQuestionAt(next->index, next->qid, true);
        return;
    }

    // At the end of the list the question stays, shown anew; when saving it has
    // just taken it off the list, the nearest question of the list before it
    // (after it, for Previous) takes its place, and with none the screen stays.
    (forward ? cmdnext : cmdPrev)->setEnabled(false);
    MsgBox(forward ? "You are at the last question" : "You are at the first question", vbInformation);
    if (isUnloaded())
        return;  // the exam ended while the message was open
    const std::optional<QuestionAt> stay = forward ? QuestionWalk::AtOrBefore(mintCurQuesInd, list)
                                                   : QuestionWalk::AtOrAfter(mintCurQuesInd, list);
    if (!stay) {
        ShowBookMarkState();  // storing the bookmarks cleared the boxes
        return;
    }
    if (stay->index != mintCurQuesInd)
        mintRevQuesPos -= direction;
    ShowQuestionAt(stay->index, stay->qid, true);
}

void frmExam::ShowQuestionAt(int index, int qid, bool clearFirst)
{
    if (clearFirst)
        ClearQuesControls(strQuestType);
    mintCurQuesInd = index;
    DispQuestNOpts(qid);  // it ends by setting the bookmark boxes
}

void frmExam::ResetQuesScrollBars()
{
    for (VbScrollBar* bar : mQuestionScrollBars)
        bar->setValue(0);
    ShowAnsOffKeepingAnswer();
}

void frmExam::StartReviewList(ReviewList list, bool& flag, const QString& emptyMessage)
{
    mintRevQuesCount = 0;
    mintRevQuesPos = 0;
    mintRevQuesCount = QuestionWalk::Count(list);
    const std::optional<QuestionAt> first = QuestionWalk::First(list);
    if (!first) {
        MsgBox(emptyMessage);
        flag = false;
        return;
    }
    mintCurQuesInd = first->index;
    mintRevQuesPos = 1;
    // Right after grading the window shows nothing yet and this clears nothing;
    // a second Review Incorrect from the grade form finds a question on screen.
    ClearQuesControls(strQuestType);
    DispQuestNOpts(first->qid);
}

void frmExam::rev_bookmarkques()
{
    StartReviewList(ReviewList::Bookmarked, gblnRevBookmarkOnly, "Bookmarked questions are not available");
}

void frmExam::rev_unansques()
{
    StartReviewList(ReviewList::Unanswered, gblnRevUnansOnly, "Unanswered questions are not available");
}

void frmExam::rev_incorrectques()
{
    // The review grid's list during a test, or the review of the incorrect
    // answers that the grade form opens.
    if (gblnRevIncorrectOnly)
        StartReviewList(ReviewList::Incorrect, gblnRevIncorrectOnly, "Incorrect questions are not available");
    else if (gblnRevAfterGrade)
        StartReviewList(ReviewList::Incorrect, gblnRevAfterGrade, "Incorrect questions are not available");
}

void frmExam::SetReviewModeControls()
{
    cmdReview->setEnabled(false);
    cmdShowAns->setEnabled(false);
    lblTime->setVisible(false);
    cmdPauseTim->setVisible(false);
    chkBookMark->setVisible(false);
    BookMark->setVisible(false);
    cmdEndExam->setText("&Close");
    tmrExamTime->stop();
    cmdreset->setVisible(false);
    cmdFlash->setVisible(false);
}

void frmExam::lblsendfeedback_Click()
{
    ExamChildWindows::ShowModal(Forms::get<frmfeedback>(), this);
}

void frmExam::cmdExhibit_Click()
{
    mblnExhibitOpen = true;
    ExamChildWindows::ShowModal(Forms::get<frmExhibit>(), this);
    mblnExhibitOpen = false;
}

void frmExam::clearDragtype1()
{
    for (VbLabel* l : lblsetans)
        l->setVisible(false);
    for (VbLabel* l : lblansoption)
        l->setVisible(false);
}

void frmExam::cmdFlash_Click()
{
    if (mstrHtmlFlashPath.isEmpty() || mstrHtmlFlashPath == "NA") {
        mblnFlashCardOpen = true;
        ExamChildWindows::ShowModal(Forms::get<frmFlashCard>(), this);
    } else if (WebViews::Ready("Flash Card")) {
        mblnHtmlFlashCardOpen = true;
        ExamChildWindows::ShowModal(Forms::get<frmhtmlflashcard>(), this);
    }
    mblnFlashCardOpen = false;
    mblnHtmlFlashCardOpen = false;
}

void frmExam::cmdSimulator_Click()
{
    if (strQuestType == "SIM") {
        frmsimultor& simulator = Forms::get<frmsimultor>();
        simulator.setWindowStateValue(WindowState());
        mblnSimultorOpen = true;
        ExamChildWindows::ShowModal(simulator, this);
        mblnSimultorOpen = false;
    } else if (strQuestType == "DT1") {
        frmsimudragdrop& window = Forms::get<frmsimudragdrop>();
        window.setWindowStateValue(WindowState());
        mblnSimuDragDropOpen = true;
        ExamChildWindows::ShowModal(window, this);
        mblnSimuDragDropOpen = false;
    }
    // A time-out ended the test while the window was open: nothing more opens.
    if (TestEnded() || !isLoaded())
        return;
    if (!mstrExhibitPath.isEmpty() && mstrExhibitPath != "NA" && frmflashsim::Ready()) {
        mblnFlashSimOpen = true;
        ExamChildWindows::ShowModal(Forms::get<frmflashsim>(), this);
        mblnFlashSimOpen = false;
    }
}

// --- Testlets ------------------------------------------------------------------------------------

namespace {
TestletQuestion& Testlet(const frmExam& exam)
{
    return static_cast<TestletQuestion&>(*exam.HandlerFor("TL"));
}
}  // namespace

void frmExam::cmdscqus_Click(int Index)
{
    Testlet(*this).cmdscqus_Click(Index);
}

void frmExam::LayoutTestlet()
{
    Testlet(*this).LayoutTestlet();
}

void frmExam::SetTestletFontSize()
{
    Testlet(*this).SetTestletFontSize();
}

void frmExam::ResetTestletAns()
{
    Testlet(*this).ResetTestletAns();
}

void frmExam::VScTestletQus_Change()
{
    Testlet(*this).VScTestletQus_Change();
}

void frmExam::HScTestletQus_Change()
{
    Testlet(*this).HScTestletQus_Change();
}

void frmExam::VSctestletsubqus_Change()
{
    Testlet(*this).VSctestletsubqus_Change();
}

// --- Simlets ---------------------------------------------------------------------------------------

namespace {
SimletQuestion& Simlet(const frmExam& exam)
{
    return static_cast<SimletQuestion&>(*exam.HandlerFor("SML"));
}
}  // namespace

void frmExam::cmdsimletqus_Click(int Index)
{
    Simlet(*this).cmdsimletqus_Click(Index);
}

void frmExam::cmdsimuexhibit_Click()
{
    Simlet(*this).cmdsimuexhibit_Click();
}

void frmExam::LayoutSimlet()
{
    Simlet(*this).LayoutSimlet();
}

void frmExam::SetSimletFontSize()
{
    Simlet(*this).SetSimletFontSize();
}

void frmExam::ResetSimletAns()
{
    Simlet(*this).ResetSimletAns();
}

void frmExam::VScsiminst_Change()
{
    Simlet(*this).VScsiminst_Change();
}

void frmExam::HScrsimletinst_Change()
{
    Simlet(*this).HScrsimletinst_Change();
}

void frmExam::VScsimletqus_Change()
{
    Simlet(*this).VScsimletqus_Change();
}

// --- Text size ---------------------------------------------------------------------------------------

namespace {

// "choose Increase Font (Ctrl+I) again": the item as the menu shows it, which
// the person may have reached by its shortcut.
QString ChooseAgain(const QAction* item)
{
    QString shown = item->text();
    shown.remove('&');
    const QString key = item->shortcut().toString(QKeySequence::NativeText);
    return "choose " + shown + (key.isEmpty() ? QString() : " (" + key + ")") + " again";
}

}  // namespace

void frmExam::mnuIncFont_Click()
{
    const TextSize::Step step = TextSize::Increase(mintFontSize);
    // Stored first: a failed store changes nothing on screen.
    runAction("The text size was not changed", ChooseAgain(mnuIncFont), [&] { SaveFontSize(step.size); });
    mnuIncFont->setEnabled(step.increaseEnabled);
    mintFontSize = step.size;
    mnuDecFont->setEnabled(step.decreaseEnabled);
    if (QuestionTypeHandler* h = HandlerFor(strQuestType))
        h->ChangeTextSize(+1);
}

void frmExam::mnuDecFont_Click()
{
    const TextSize::Step step = TextSize::Decrease(mintFontSize);
    runAction("The text size was not changed", ChooseAgain(mnuDecFont), [&] { SaveFontSize(step.size); });
    mnuIncFont->setEnabled(step.increaseEnabled);
    mnuDecFont->setEnabled(step.decreaseEnabled);
    mintFontSize = step.size;
    if (QuestionTypeHandler* h = HandlerFor(strQuestType))
        h->ChangeTextSize(-1);
}

void frmExam::SaveFontSize(int size)
{
    TextSize::Store(size);
}

// --- Clock and end of the test ----------------------------------------------------------------------

void frmExam::tmrExamTime_Timer()
{
    if (!mblnCountdownSet)
        return;
    // A tick that comes late (a timer restarted part-way through a second)
    // runs at the full interval from now on.
    if (tmrExamTime->interval() != kClockInterval)
        tmrExamTime->setInterval(kClockInterval);
    if (mClockTime.isValid())
        mLastTickMs = mClockTime.elapsed();
    CountDown(1);
}

bool frmExam::CountDown(qint64 seconds)
{
    Countdown left{mintExamHrs, mintExamMins, mintExamSecs};
    bool timeLeft = true;
    for (qint64 i = 0; i < seconds && timeLeft; ++i)
        timeLeft = left.tick();
    // Seconds counted at once (after a box that was open past the limit) can
    // run past 00:00:00: the time-out's message stands over the time as over.
    if (!timeLeft)
        left = Countdown{};
    mintExamHrs = left.hours;
    mintExamMins = left.minutes;
    mintExamSecs = left.seconds;
    lblTime->setCaption(left.text());
    ExamChildWindows::MirrorTime(lblTime->Caption());
    if (!timeLeft)
        mEnding.TimeUp();
    return timeLeft;
}

void frmExam::ResumeClock()
{
    if (!mblnCountdownSet || !mClockTime.isValid() || isUnloaded())
        return;
    const qint64 since = mClockTime.elapsed() - mLastTickMs;
    const qint64 missed = since / kClockInterval;
    if (!CountDown(missed))
        return;
    // The seconds counted here are ticks that did not come; the next one comes
    // when its second is full, not a whole second from now.
    mLastTickMs += missed * kClockInterval;
    tmrExamTime->start(int(kClockInterval - since % kClockInterval));
}

void frmExam::LockAnswersAfterTimeOut()
{
    for (QWidget* w : client()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (w != Frame1)
            w->setEnabled(false);
    }
    for (QWidget* w : Frame1->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (w != cmdEndExam)
            w->setEnabled(false);
    }
    cmdEndExam->setEnabled(true);
    cmdEndExam->setFocus();
}

void frmExam::cmdPauseTim_Click()
{
    if (tmrExamTime->isActive()) {
        tmrExamTime->stop();
        cmdPauseTim->setText("&Restart Timer");
    } else {
        tmrExamTime->start(kClockInterval);
        // The paused time is not time the countdown owes.
        if (mClockTime.isValid())
            mLastTickMs = mClockTime.elapsed();
        cmdPauseTim->setText("P&ause Timer");
    }
}

void frmExam::cmdEndExam_Click()
{
    EndExam(EndReason::User);
}

void frmExam::EndExam(EndReason why)
{
    if (why == EndReason::TimeOut)
        mEnding.TimeUp();
    else
        mEnding.Request(why);
}

void frmExam::Form_QueryUnload(int& cancel, int unloadMode)
{
    mEnding.QueryUnload(cancel, unloadMode);
}

// --- Review grid ---------------------------------------------------------------------------------------

void frmExam::cmdReview_Click()
{
    // The grid covers the window; its panel must not wait there for the
    // pointer to come back.
    HideRevToolTip();
    const bool nextEnabled = cmdnext->isEnabled();
    const bool previousEnabled = cmdPrev->isEnabled();
    ResetQuesView();
    try {
        runAction("The answer was not saved", "press Review again", [this] { StoreQuestionOnScreen(); });
    } catch (const DbError&) {
        // The grid does not open: Next and Previous stay as the question on
        // screen has them, not as the grid's opening would.
        cmdnext->setEnabled(nextEnabled);
        cmdPrev->setEnabled(previousEnabled);
        throw;
    }
    // Every opening of the grid ends a filtered walk.
    gblnRevUnansOnly = false;
    gblnRevBookmarkOnly = false;
    gblnRevIncorrectOnly = false;
    ExamChildWindows::ShowModal(Forms::get<frmReview>(), this);
    // A grid hidden by a filter choice goes now that its modal show has returned.
    if (frmReview* left = Forms::loaded<frmReview>())
        Forms::unload(left);
    // Opening the grid enabled Previous; whatever question the grid left on
    // screen, at the first of the walk there is nothing for Previous to do.
    if (!isUnloaded() && !QuestionWalk::Before(mintCurQuesInd, ActiveList()))
        cmdPrev->setEnabled(false);
}

void frmExam::Form_Activate()
{
    // Never while the grid's own modal show (and so one of its handlers) runs.
    frmReview* review = Forms::loaded<frmReview>();
    if (review && !ExamChildWindows::IsOpen(*review))
        Forms::unload(review);
}

/*
 * Shows one router-simulation question with its scrolling text and runs the console that answers
 * it. The constructor builds the controls; loading then fills them from the question bank and ends
 * by starting the console, either for typing or as a read-only view of an earlier run. The scroll
 * handlers work from text positions recorded during loading, so measuring has to come before
 * scrolling. The correct commands occupy a second text box over the console, and the colour of the
 * Show Answer button records which of the two is up. Saving passes the console's transcript to the
 * bank and closes the window only on success.
 */
#include "frmsimultor.h"

#include "Controls.h"
#include "EventGuard.h"
#include "ExamChildWindows.h"
#include "FailureMessage.h"
#include "Fonts.h"
#include "Forms.h"
#include "MessageBox.h"
#include "Modresizeform.h"
#include "Module1.h"
#include "SimulationAnswer.h"
#include "SimulationConsoleView.h"
#include "SolidColourButton.h"
#include "VbColor.h"
#include "VbLabel.h"
#include "VbScrollBar.h"
#include "frmFlashCard.h"

#include <QFrame>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Module1;

namespace {

constexpr const char* kAnswerNotSaved = "The answer was not saved";

// Sizes and positions in this window are in twips, 1440 to the inch. The question frame spans this
// full width.
constexpr int kClientWidth = 12135;
constexpr int kClientHeight = 7290;
// The question text leaves room for its scroll bar, the instruction text for its frame's edges.
constexpr int kQuestionMargin = 1000;
// Subtracted from the frame's width to get the wrapping width: 4455 - 600 = 3855 for the
// instructions and, with the margin above, 12135 - 1000 = 11135 for the question. From left 120
// the question then ends at 11255, clear of its bar at 11880.
constexpr int kInstructionMargin = 600;
// The instruction text follows its title this far below it once the panel is scrolled.
constexpr int kInstructionGap = 50;
// Used for both the small and the large change, so an arrow click and a click in the trough move
// the text equally far.
constexpr int kScrollStep = 360;
// The console and the answer listing fill the simulation panel above its Exhibit button.
constexpr QRect kConsole(120, 120, 7335, 2400);

// These two colours double as the on/off state that ShowAnswerOn reads back, so they must stay
// different and nothing else may recolour the button.
const VbColor::Value kShowAnswerOn = VbColor::vbWhite;
const VbColor::Value kShowAnswerOff = VbColor::vbButtonFace;

QFrame* makeFrame(QWidget* parent, const QString& name, int left, int top, int width, int height,
                  VbColor::Value back)
{
    auto* f = Controls::make<QFrame>(parent, name, left, top, width, height);
    f->setFrameShape(QFrame::Box);
    VbColor::setBackColor(f, back);
    return f;
}

// The parent widget owns the label, so no code here deletes it. The index is 0 for the two labels
// that are control array elements and stays -1 for the rest. The given size is only a start, since
// auto-size refits the label to its caption.
VbLabel* makeLabel(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width,
                   int height, VbColor::Value back, int index = -1)
{
    auto* l = new VbLabel(parent);
    Controls::declare(l, name, index);
    Twips::setGeometry(l, left, top, width, height);
    l->setCaption(caption);
    l->setAutoSize(true);
    VbColor::setBackColor(l, back);
    return l;
}

using Controls::makeButton;

// The maximum is left to the display and resize methods, because it depends on how far the text
// runs past its frame.
VbScrollBar* makeBar(QWidget* parent, const QString& name, int left, int top, int width, int height,
                     Qt::Orientation orientation)
{
    auto* bar = Controls::make<VbScrollBar>(parent, name, left, top, width, height, orientation);
    bar->setMinimum(0);
    bar->setSmallChange(kScrollStep);
    bar->setLargeChange(kScrollStep);
    return bar;
}

// Turns the line ends of stored text into single line feeds before a text box gets it. The
// parameter is a copy because replace changes the string in place.
QString Shown(QString text)
{
    return text.replace("\r\n", "\n");
}

}  // namespace

// Builds every control at its design position with placeholder captions. Whatever depends on the
// current question waits for Form_Load. Qt's parent-child ownership frees the controls with the
// window.
frmsimultor::frmsimultor() : VbForm("frmsimultor")
{
    setCaption("Simulator");
    QWidget* c = client();
    c->setFont(Fonts::designFont("Book Antiqua", 11.25));
    VbColor::setBackColor(c, VbColor::vbActiveBorder);
    const VbColor::Value border = VbColor::vbActiveBorder;
    const VbColor::Value window = VbColor::vbWindowBackground;

    fraqid = makeFrame(c, "fraqid", 0, 0, 12135, 735, border);
    lblquestid = makeLabel(fraqid, "lblquestid", "Question Id :", 120, 240, 1290, 300, border);
    lblsimuqid = makeLabel(fraqid, "lblsimuqid", "QID", 1560, 240, 2235, 300, border);
    lbltime = makeLabel(fraqid, "lbltime", "Time", 8880, 240, 495, 300, border);
    cmdFlash = makeButton(fraqid, "cmdFlash", "&Flash Card", 10560, 240, 1575);
    // Stays hidden until ShowExplnButton finds an explanation for the question.
    cmdFlash->setVisible(false);

    frasimuqus = makeFrame(c, "frasimuqus", 0, 840, 12135, 2295, window);
    lblsimuqus = makeLabel(frasimuqus, "lblsimuqus", "Simulator question", 120, 240, 1035, 600, window, 0);
    lblsimuqus->setWordWrap(true);
    vscsimuqus = makeBar(frasimuqus, "vscsimuqus", 11880, 120, 230, 2175, Qt::Vertical);
    vscsimuqus->setVisible(false);

    Frasimuinstr = makeFrame(c, "Frasimuinstr", 0, 3240, 4455, 3255, window);
    lblsimuinstr1 = makeLabel(Frasimuinstr, "lblsimuinstr1", "Router Simulation", 120, 240, 2025, 315, window);
    lblsimuinstr1->setFont(Fonts::designFont("Book Antiqua", 12, true));
    lblsimuinstr2 =
        makeLabel(Frasimuinstr, "lblsimuinstr2", "Simulator instruction", 120, 720, 1080, 600, window, 0);
    lblsimuinstr2->setWordWrap(true);
    hscsimuinstr = makeBar(Frasimuinstr, "hscsimuinstr", 0, 3050, 4215, 200, Qt::Horizontal);
    vscsimuinstr = makeBar(Frasimuinstr, "vscsimuinstr", 4240, 110, 185, 3135, Qt::Vertical);

    frasimuactx = makeFrame(c, "frasimuactx", 4560, 3240, 7575, 3135, window);
    txtsimuconsole = Controls::make<SimulationConsoleView>(frasimuactx, "txtsimuconsole", kConsole.left(),
                                                           kConsole.top(), kConsole.width(), kConsole.height());
    txtsimuconsole->setTabChangesFocus(true);
    // Shares the console's rectangle exactly, so SetShowAnswer must keep one of the two hidden. It
    // also borrows the console's font, which is why the console is created first.
    txtsimuans = Controls::make<QPlainTextEdit>(frasimuactx, "txtsimuans", kConsole.left(), kConsole.top(),
                                                kConsole.width(), kConsole.height());
    txtsimuans->setReadOnly(true);
    txtsimuans->setFont(txtsimuconsole->font());
    txtsimuans->setTabChangesFocus(true);
    txtsimuans->setVisible(false);
    cmdsimuexhibit = makeButton(frasimuactx, "cmdsimuexhibit", "E&xhibit", 6240, 2640, 1215);

    cmdShowAns = Controls::make<SolidColourButton>(c, "cmdShowAns", 5880, 6600, 1695, 375);
    cmdShowAns->setText("S&how Answer");
    VbColor::setBackColor(cmdShowAns, kShowAnswerOff);
    cmdreset = makeButton(c, "cmdreset", "&Reset", 7680, 6600, 1215);
    cmdsaveclose = makeButton(c, "cmdsaveclose", "&Save and Close", 9000, 6600, 1815);
    cmdcancel = makeButton(c, "cmdcancel", "&Cancel", 10920, 6600, 1095);
    // Enter belongs to the console, and Esc does nothing: it must not throw the
    // typed commands away unasked (the window has no cancel key).

    connect(vscsimuqus, &QScrollBar::valueChanged, this, guarded(this, &frmsimultor::vscsimuqus_Change));
    connect(vscsimuinstr, &QScrollBar::valueChanged, this, guarded(this, &frmsimultor::vscsimuinstr_Change));
    connect(hscsimuinstr, &QScrollBar::valueChanged, this, guarded(this, &frmsimultor::hscsimuinstr_Change));
    connect(cmdShowAns, &QPushButton::clicked, this, guarded(this, &frmsimultor::cmdShowAns_Click));
    connect(cmdreset, &QPushButton::clicked, this, guarded(this, &frmsimultor::cmdreset_Click));
    connect(cmdsaveclose, &QPushButton::clicked, this, guarded(this, &frmsimultor::cmdsaveclose_Click));
    connect(cmdcancel, &QPushButton::clicked, this, guarded(this, &frmsimultor::cmdcancel_Click));
    connect(cmdFlash, &QPushButton::clicked, this, guarded(this, &frmsimultor::cmdFlash_Click));
    // The Exhibit button has no action: the task's exhibit is in its text.

    setClientSize(kClientWidth, kClientHeight);
    centerOnScreen();
}

QString frmsimultor::InstructionText()
{
    return QStringLiteral(
               "This task involves router simulations. The functionality of this simulation may not match the "
               "functionality of the ")
           + QStringLiteral(
               " actual routers, but you will be able to complete all the tasks with available commands. All "
               "necessary commands are available from privileged mode.")
           + QStringLiteral(
               " Click the configuration button to open the configuration of the particular question. At the top "
               "of the window is the problem statement. The problem statement gives you task to perform ")
           + QStringLiteral(
               "  and information you need to solve the problem. A vertical scrolbar is to the right of the problem "
               "statement window. The problem statement window visble at all times.");
}

// The order matters: the frames take their final size before text is measured in them, the scroll
// bars are cleared before the text is placed, and the console comes last because it depends on
// what DispSimuQues found.
void frmsimultor::Form_Load()
{
    mstrSimuResFile.clear();
    mstrSimuResText.clear();
    mintQuesTop = 0;
    mintInstrTop = 0;
    mblnReview = gblnSavedResultView || gblnRevAfterGrade;
    SetShowAnswer(false);

    // The state is stored as text. Anything that is not a number converts to 0, which does not
    // count as maximized, so the design size stays.
    if (gstrWinState.toInt() == vbMaximized)
        Modresizeform::ResizeForm(*this);
    lblsimuqid->setCaption(QString::number(gintCurQId));
    ResetSimuScrollBars();
    DispSimuQues();
    DispSimuInstr();
    if (gblnSavedResultView)
        SetReviewControls();
    if (gblnRevAfterGrade)
        SetReviewControls();
    ShowExplnButton();
    // Must follow ShowExplnButton, which may have just made the explanation button visible; in
    // exam mode neither the answer nor the explanation is offered.
    if (gblnExamMode) {
        cmdShowAns->setEnabled(false);
        cmdFlash->setVisible(false);
    }
    StartConsole();
}

// Chooses between three starts: a review shows text only, a saved run outside review is shown
// only, and a question without a run gets a live console with its steps. It relies on
// mstrSimuResFile and mstrSimuResText as DispSimuQues left them.
void frmsimultor::StartConsole()
{
    if (mblnReview) {
        // The candidate's run, then the correct commands when they are to be shown.
        QString text = mstrSimuResText;
        // Review after grading adds the correct commands for every question, while a saved result
        // adds them only when the answer was wrong. A right answer in a saved result therefore
        // shows just the candidate's run.
        if (gblnRevAfterGrade || (gblnSavedResultView && SimulationAnswer::IsWrong(gintCurQId)))
            text = SimulationAnswer::ShSimuAns(gintCurQId, true, mstrSimuResText);
        // Drops a single leading line break so the view does not open on a blank line: "\r\nabc"
        // becomes "abc", while a second break would remain.
        if (text.startsWith("\r\n"))
            text.remove(0, 2);
        txtsimuconsole->ShowOnly(Shown(text));
    } else if (!mstrSimuResFile.isEmpty()) {
        // The saved run stays the answer until Reset, so it is shown, not typed over.
        QString saved = SimulationAnswer::disptextfilecontent(mstrSimuResFile);
        if (saved.startsWith("\r\n"))
            saved.remove(0, 2);
        txtsimuconsole->ShowOnly(Shown(saved));
    } else {
        txtsimuconsole->Restart(SimulationAnswer::Steps(gintCurQId));
    }
    // Typing goes to the console from the start.
    txtsimuconsole->TakeFocus();
}

void frmsimultor::Form_Resize()
{
    // A minimized window has no useful size to lay out, so the previous layout is kept.
    if (WindowState() == vbMinimized)
        return;
    Modresizeform::ResizeForm(*this);
    // Back to the start before measuring. The edges below are taken relative to the frame, so text
    // still scrolled up by 360 would seem to end 360 too high and might wrongly lose its bar.
    vscsimuqus->setValue(0);
    vscsimuinstr->setValue(0);
    hscsimuinstr->setValue(0);
    lblquestid->setAutoSize(true);
    lblsimuqid->setAutoSize(true);
    lbltime->setAutoSize(true);
    Twips::setWidth(lblsimuinstr2, Twips::width(Frasimuinstr) - kInstructionMargin);
    lblsimuinstr2->setAutoSize(true);
    Twips::setWidth(lblsimuqus, Twips::width(frasimuqus) - kQuestionMargin);
    // The relayout gives the label the height recorded for the first question shown; this one's text sets it.
    lblsimuqus->setAutoSize(true);
    lblsimuinstr1->setAutoSize(true);

    if (Twips::bottom(lblsimuqus) > Twips::height(frasimuqus)) {
        vscsimuqus->setVisible(true);
        vscsimuqus->setMax(Twips::bottom(lblsimuqus));
    } else {
        vscsimuqus->setValue(0);
        vscsimuqus->setVisible(false);
    }
    // The range is just the overhang: text ending at 5000 in a frame 3255 high gives a maximum of
    // 1745. Text that fits gets no bar.
    if (Twips::bottom(lblsimuinstr2) > Twips::height(Frasimuinstr)) {
        vscsimuinstr->setVisible(true);
        vscsimuinstr->setMax(Twips::bottom(lblsimuinstr2) - Twips::height(Frasimuinstr));
    } else {
        vscsimuinstr->setValue(0);
        vscsimuinstr->setVisible(false);
    }
    if (Twips::right(lblsimuinstr2) > Twips::width(Frasimuinstr)) {
        hscsimuinstr->setVisible(true);
        hscsimuinstr->setMax(Twips::right(lblsimuinstr2) - hscsimuinstr->LargeChange() - 1);
    } else {
        hscsimuinstr->setValue(0);
        hscsimuinstr->setVisible(false);
    }
}

void frmsimultor::ResetSimuScrollBars()
{
    for (VbScrollBar* bar : {vscsimuqus, hscsimuinstr, vscsimuinstr}) {
        bar->setValue(0);
        bar->setVisible(false);
    }
}

// Shows the question's text and looks up its saved run. Only the first row by rowid counts; with
// no row the label keeps its present caption and no run is recorded.
void frmsimultor::DispSimuQues()
{
    Recordset rs = gconDB.OpenRecordset(
        "SELECT Simuqname, Exp_Conf, Simuresfilename FROM Simulator_Confpath WHERE Qid = ? ORDER BY rowid",
        {gintCurQId});
    QString caption = lblsimuqus->Caption();
    if (!rs.Eof()) {
        caption = rs.Fields("Simuqname").toString();
        // Exp_Conf names a file of the task; nothing in this window opens it.
        const QString name = rs.Fields("Simuresfilename").toString();
        // An empty name or "NA" means there is no saved run. The field then stays empty, which
        // makes StartConsole open a live console outside review.
        if (!name.isEmpty() && name != "NA") {
            mstrSimuResFile = name;
            const QString text = SimulationAnswer::disptextfilecontent(name);
            mstrSimuResText = (gblnSavedResultView || gblnRevAfterGrade) ? text : QString();
        }
    }
    rs.Close();
    // The width goes first because the label wraps: its height, and so the bottom edge tested
    // below, follows from the width and the caption together.
    Twips::setWidth(lblsimuqus, Twips::width(frasimuqus) - kQuestionMargin);
    // Labels show plain text, so an ampersand shows as typed and never becomes an access key.
    lblsimuqus->setCaption(caption);
    // Recorded while the bar is at 0. The handler subtracts the bar's value from this top, so a
    // position taken mid-scroll would shift the text for good.
    mintQuesTop = Twips::top(lblsimuqus);
    if (Twips::bottom(lblsimuqus) > Twips::height(frasimuqus)) {
        vscsimuqus->setVisible(true);
        vscsimuqus->setMax(Twips::bottom(lblsimuqus));
    }
}

// Does for the fixed instructions what DispSimuQues does for the question, with a horizontal bar
// as well. At design size the text ends at 120 + 3855 = 3975, inside the 4455 frame, so that bar
// is not needed.
void frmsimultor::DispSimuInstr()
{
    Twips::setWidth(lblsimuinstr2, Twips::width(Frasimuinstr) - kInstructionMargin);
    lblsimuinstr2->setCaption(InstructionText());
    // The title's top is the one recorded, not the text's, because scrolling places the text
    // relative to the title.
    mintInstrTop = Twips::top(lblsimuinstr1);
    if (Twips::bottom(lblsimuinstr2) > Twips::height(Frasimuinstr)) {
        vscsimuinstr->setVisible(true);
        vscsimuinstr->setMax(Twips::bottom(lblsimuinstr2) - Twips::height(Frasimuinstr));
    }
    if (Twips::right(lblsimuinstr2) > Twips::width(Frasimuinstr)) {
        hscsimuinstr->setVisible(true);
        hscsimuinstr->setMax(Twips::right(lblsimuinstr2) - hscsimuinstr->LargeChange() - 1);
    }
}

// Locks everything that could change or replace the reviewed answer and leaves Cancel as the way
// out. Show Answer is not needed here, as StartConsole puts the correct commands into the console
// view itself. The renamed button still appears only if ShowExplnButton finds a text.
void frmsimultor::SetReviewControls()
{
    cmdsimuexhibit->setEnabled(false);
    cmdShowAns->setEnabled(false);
    cmdreset->setEnabled(false);
    cmdsaveclose->setEnabled(false);
    lbltime->setVisible(false);
    cmdFlash->setText("Explanation");
}

// Only ever reveals the button. A missing question, a null, an empty text or "NA" leaves it as it
// was, which is hidden after construction.
void frmsimultor::ShowExplnButton()
{
    Recordset rs = gconDB.OpenRecordset("SELECT Expln FROM Questions WHERE QId = ?", {gintCurQId});
    if (!rs.Eof()) {
        const QVariant expln = rs.Fields("Expln");
        if (!expln.isNull() && expln.toString() != "NA" && !expln.toString().isEmpty())
            cmdFlash->setVisible(true);
    }
    rs.Close();
}

// Computes the top from the recorded start rather than the current position, so repeated moves do
// not add up. With a start of 240 and a value of 360, the label goes to -120.
void frmsimultor::vscsimuqus_Change()
{
    Twips::setTop(lblsimuqus, mintQuesTop - vscsimuqus->Value());
}

// The title moves first because the text hangs from its bottom edge. With a title starting at 240
// and 315 high, a value of 360 puts the title at -120, its bottom at 195 and the text at 245.
void frmsimultor::vscsimuinstr_Change()
{
    Twips::setTop(lblsimuinstr1, mintInstrTop - vscsimuinstr->Value());
    Twips::setTop(lblsimuinstr2, Twips::bottom(lblsimuinstr1) + kInstructionGap);
}

void frmsimultor::hscsimuinstr_Change()
{
    Twips::setLeft(lblsimuinstr2, -hscsimuinstr->Value());
}

// No separate flag exists: the button's background is the state, and any colour other than the
// "on" one counts as off.
bool frmsimultor::ShowAnswerOn() const
{
    return VbColor::backColor(cmdShowAns) == kShowAnswerOn;
}

void frmsimultor::SetShowAnswer(bool on)
{
    VbColor::setBackColor(cmdShowAns, on ? kShowAnswerOn : kShowAnswerOff);
    // The listing is fetched anew each time it is turned on, before it becomes visible. Turning it
    // off only hides the old text.
    if (on)
        txtsimuans->setPlainText(Shown(SimulationAnswer::ShSimuAns(gintCurQId, false, QString())));
    // Shown first, the listing takes the focus when the console it hides had it.
    txtsimuans->setVisible(on);
    txtsimuconsole->setVisible(!on);
    // The console shown again takes the commands typed from then on, also
    // when the focus was on the button that turned the answer off.
    if (!on)
        txtsimuconsole->TakeFocus();
}

void frmsimultor::cmdShowAns_Click()
{
    SetShowAnswer(!ShowAnswerOn());
}

// Turns the answer listing off before asking, so the console is in view whichever way the question
// is answered. On No, the run stays as it is and only the focus moves.
void frmsimultor::cmdreset_Click()
{
    if (ShowAnswerOn())
        SetShowAnswer(false);
    if (MsgBox("Do you want to reset the answers", vbYesNo, "Reset") == vbYes) {
        // The console starts again only once the bank has let go of the run:
        // a failed reset leaves the saved run shown, as it stays the answer.
        runAction("The answer was not reset", FailureMessage::PressAgain(cmdreset->text()),
                  [] { SimulationAnswer::ResetSimuAns(gintCurQId); });
        // Forgets the file name only after the bank has dropped the run, so the field never denies
        // a run that is still stored.
        mstrSimuResFile.clear();
        txtsimuconsole->Restart(SimulationAnswer::Steps(gintCurQId));
    }
    // Also from Reset itself, when Tab brought the focus to it.
    txtsimuconsole->TakeFocus();
}

void frmsimultor::cmdsaveclose_Click()
{
    // The window stays open with the console run, so the same press saves it once the cause is gone.
    const QString again = FailureMessage::PressAgain(cmdsaveclose->text());
    try {
        // The transcript comes from the console even while the answer listing covers it, so the
        // listed commands cannot end up in the saved answer.
        SimulationAnswer::SaveAnswer(gintCurQId, txtsimuconsole->Transcript());
    } catch (const SimulationAnswer::TranscriptError& e) {
        MsgBox(FailureMessage::Compose(kAnswerNotSaved, FailureMessage::Source::System, e.number, e.description,
                                       again),
               vbCritical);
        // Leaving here skips the unload below. The two handlers differ only in the source they
        // report, and other exception types pass on to the caller.
        return;
    } catch (const DbError& e) {
        MsgBox(FailureMessage::Compose(kAnswerNotSaved, FailureMessage::Source::Database, e.number, e.description,
                                       again),
               vbCritical);
        return;
    }
    Forms::unload(this);
}

// The label exists from construction on, so the result is not null. In review it is hidden by
// SetReviewControls but still returned.
QLabel* frmsimultor::TimeLabel()
{
    return lbltime;
}

// Asks nothing before closing. CloseForTimeUp takes this same path, and a confirmation here would
// hold up the close at time-out.
void frmsimultor::cmdcancel_Click()
{
    Forms::unload(this);
}

// Serves both captions of the button, Flash Card and Explanation. The card's time label is hidden
// before the card is shown, so it does not appear even briefly.
void frmsimultor::cmdFlash_Click()
{
    frmFlashCard& card = Forms::get<frmFlashCard>();
    card.lblTime->setVisible(false);
    // Listed with the clock although its time stays hidden: at time-out the card must close before this window.
    ExamChildWindows::ShowModal(card, this);
}

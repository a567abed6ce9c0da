/*
 * Builds and runs the screen of a simlet question on frames of the exam window. The constructor
 * creates the controls and connects their signals; Display then fills them for the current
 * question and locks them in the review modes. Sub-question buttons, answer rows, saving and
 * scoring are left to sub, which gets its heading, buttons, text and row templates from
 * buildControls, so that must run before sub is used. The instruction labels are stacked here, one
 * below the other, and have two scroll bars of their own. A change of text size or window size
 * stacks them again.
 */
#include "SimletQuestion.h"

#include "Controls.h"
#include "EventGuard.h"
#include "MessageBox.h"
#include "Module1.h"
#include "Twips.h"
#include "VbColor.h"
#include "VbLabel.h"
#include "VbScrollBar.h"

#include <QFrame>
#include <QPushButton>

using namespace Module1;

namespace {

// Indexed by button number: button 1 stands at 3960 and the next ones 720 further each, which
// leaves 105 twips between buttons 615 wide.
constexpr int kButtonLefts[] = {6840, 3960, 4680, 5400, 6120};  // cmdsimletqus(0) is the hidden spare
constexpr int kButtonTop = 240;
constexpr int kBarChange = 360;
constexpr double kSpareButtonPoints = 8.25;

}  // namespace

// Three pieces joined as they stand: two blanks before "actual", and "necessory".
const QString SimletQuestion::kInstruction =
    QString("This task involves router simulations. The functionality of this simulation may not match the "
            "functionality of the ") +
    " actual routers, but you will be able to complete all the tasks with available commands. All necessary "
    "commands are available from privileged mode." +
    " Issue necessory show commands to see the configuration of the particular question." + "\n";

SimletQuestion::SimletQuestion(ExamWindow& exam)
    : QuestionTypeHandler(exam),
      sub(exam, exam.framsimletqus, exam.VScsimletqus, {&kSimletTables, VbColor::vbWhite, kFirstRowGap, 0})
{
    buildControls();
}

// The places given here are the design places in twips; the display and layout methods later widen
// and move the labels. The answer label, option button and check box handed to sub as templates
// stay hidden, and the rows of a sub-question are loaded from them.
void SimletQuestion::buildControls()
{
    QFrame* inst = exam.framsiminst;
    QFrame* side = exam.Framsimactx;
    QFrame* panel = exam.framsimletqus;
    Twips::setGeometry(inst, 0, 2160, 5055, 2895);
    Twips::setGeometry(side, 5040, 2160, 7095, 2895);
    Twips::setGeometry(panel, 0, 5040, 12135, 1935);
    VbColor::setBackColor(panel, VbColor::vbWhite);

    lblsiminstr1 = Controls::make<VbLabel>(inst, "lblsiminstr1", kTextLeft, 240, 1815, 375);
    QFont bold = lblsiminstr1->font();
    bold.setBold(true);
    lblsiminstr1->setFont(bold);
    lblsiminstr1->setWordWrap(true);
    lblsiminstr1->setCaption("Simlet");
    VbColor::setBackColor(lblsiminstr1, VbColor::vbWhite);
    lblsiminstr = SubQuestionPanel::MakeLabel(inst, "lblsiminstr", 0, kTextLeft, 840, 1665, 300);
    // The index -1 makes this a single label, not an element of a control array.
    lblsimletquestion = SubQuestionPanel::MakeLabel(inst, "lblsimletquestion", -1, kTextLeft, 1320, 1560, 360);
    VbLabel* expln = exam.lblsimexpln;
    Twips::setGeometry(expln, kTextLeft, 1800, 1860, 300);
    expln->setWordWrap(true);
    expln->setAutoSize(true);

    cmdsimuexhibit = Controls::make<QPushButton>(side, "cmdsimuexhibit", 5760, 2440, 1215, 375);
    cmdsimuexhibit->setText("Exh&ibit");  // Alt+H is the exam window's Help menu
    // The button is also the context of the connection, so the connection ends with it. The lambda
    // holds a plain pointer to this handler, which must therefore live as long as the button.
    QObject::connect(cmdsimuexhibit, &QPushButton::clicked, cmdsimuexhibit,
                     [this] { runGuarded([this] { cmdsimuexhibit_Click(); }); });

    auto* heading = Controls::make<VbLabel>(panel, "txtsimletqus", 120, kButtonTop, 3540, 285);
    heading->setFont(bold);
    heading->setCaption("Select Question Number");
    heading->setAutoSize(true);
    sub.heading = heading;
    // Runs from 0 to kButtons inclusive, so kButtonLefts needs one entry more than kButtons. The
    // buttons start disabled, and sub.Start enables as many as the question has sub-questions;
    // button 0 gets no click handler.
    for (int k = 0; k <= SubQuestionPanel::kButtons; ++k) {
        auto* b = Controls::make<QPushButton>(panel, "cmdsimletqus", kButtonLefts[k], kButtonTop, 615, 375);
        Controls::declare(b, "cmdsimletqus", k);
        b->setText(k == 0 ? QString() : QString::number(k));
        b->setEnabled(false);
        VbColor::setBackColor(b, k == 0 ? VbColor::vbWhite : 0x00C0C0C0);
        b->setVisible(k != 0);
        sub.buttons[k] = b;
        if (k == 0) {
            QFont small = b->font();
            small.setPointSizeF(kSpareButtonPoints);
            b->setFont(small);
        } else {
            // k is captured by value, so each button passes on its own number.
            QObject::connect(b, &QPushButton::clicked, b,
                             [this, k] { runGuarded([this, k] { cmdsimletqus_Click(k); }); });
        }
    }
    sub.text = SubQuestionPanel::MakeLabel(panel, "lblsimletqus", 0, 240, 720, 4965, 300);
    auto* answer = SubQuestionPanel::MakeLabel(panel, "lblsimltans", -1, 840, 1200, 885, 600);
    VbColor::setBackColor(answer, VbColor::vbWindowBackground);
    answer->setVisible(false);
    sub.answers.setTemplate(answer);
    auto* opt = Controls::make<VbOptionButton>(panel, "optsimans", 360, 1560, 255, 300);
    opt->setVisible(false);
    sub.options.setTemplate(opt);
    auto* chk = Controls::make<VbCheckBox>(panel, "chksimans", 360, 1200, 255, 255);
    chk->setVisible(false);
    sub.checks.setTemplate(chk);

    // An arrow step and a page are both 360 twips. The page size also enters the ranges:
    // SetSimletInstScroll subtracts it from the right edge of the text.
    for (VbScrollBar* bar : {exam.VScsiminst, exam.HScrsimletinst, exam.VScsimletqus}) {
        bar->setSmallChange(kBarChange);
        bar->setLargeChange(kBarChange);
        bar->raise();
    }
    Twips::setGeometry(exam.VScsiminst, 4800, 120, 195, 2775);
    Twips::setGeometry(exam.HScrsimletinst, 0, 2640, 4815, 195);
    Twips::setGeometry(exam.VScsimletqus, 11880, 120, 255, 1815);
    // The instruction bar is shown with its panel and keeps its whole range.
    exam.VScsiminst->setVisible(true);
    QObject::connect(exam.VScsiminst, &VbScrollBar::Change, inst,
                     [this] { runGuarded([this] { VScsiminst_Change(); }); });
    QObject::connect(exam.HScrsimletinst, &VbScrollBar::Change, inst,
                     [this] { runGuarded([this] { HScrsimletinst_Change(); }); });
    QObject::connect(exam.VScsimletqus, &VbScrollBar::Change, panel,
                     [this] { runGuarded([this] { VScsimletqus_Change(); }); });
}

// --- Building ---------------------------------------------------------------------------------------

void SimletQuestion::Display()
{
    // Locking comes last because the answer rows have to exist before they can be disabled.
    DispSimletQues();
    disblesimletctl();
}

void SimletQuestion::DispSimletQues()
{
    for (QFrame* f : {exam.framsiminst, exam.Framsimactx, exam.framsimletqus}) {
        f->setVisible(true);
        f->raise();
    }
    // When Load fails it has already dropped the previous question's sub-questions, so Save finds
    // nothing to store. Clear then disables the buttons and removes the old rows, which Load
    // leaves on screen.
    if (!sub.Load(gintCurQId)) {
        // Incomplete data shows nothing of the question and can save nothing.
        sub.Clear();
        lblsiminstr->setCaption(QString());
        lblsimletquestion->setCaption(QString());
        MsgBox(QString("The simlet data of question %1 is incomplete").arg(gintCurQId), vbExclamation);
        return;
    }
    DispSimletInstructions();
    sub.Start();
}

void SimletQuestion::DispSimletInstructions()
{
    const Recordset rs = gconDB.OpenRecordset("SELECT QName FROM Simlet_Mqus WHERE Qid = ? ORDER BY rowid", {gintCurQId});
    const QFrame* inst = exam.framsiminst;
    // A panel at its design width of 5055 gives labels 4055 wide.
    const int width = Twips::width(inst) - kInstructionMargin;
    lblsiminstr1->setFontSize(exam.mintFontSize);
    // The heading's top with nothing scrolled, from which VScsiminst_Change works out its place.
    mintSimletInstTop = Twips::top(lblsiminstr1);

    lblsiminstr->setFontSize(exam.mintFontSize);
    Twips::setWidth(lblsiminstr, width);
    lblsiminstr->setCaption(kInstruction);
    lblsimletquestion->setFontSize(exam.mintFontSize);
    Twips::setWidth(lblsimletquestion, width);
    lblsimletquestion->setCaption(rs.Fields("QName").toString());
    if (ExamWindow::InReviewMode()) {
        VbLabel* expln = exam.lblsimexpln;
        expln->setVisible(true);
        expln->setFontSize(exam.mintFontSize);
        Twips::setWidth(expln, width);
        expln->setCaption(GetSimletExpln());
    }
    // Stacked after the captions, sizes and widths are set, since the places depend on the heights
    // these give.
    stackInstructions();
    // With false the sideways bar can appear here but is not taken away; LayoutSimlet does that.
    SetSimletInstScroll(false);
}

// Measures the fixed instruction text alone. With its left at 120 and a width of 4055 it ends at
// 4175, inside a panel of 5055, and needs no bar. If it ended at 6000, the maximum would be 6000 -
// 360 - 1 = 5639.
void SimletQuestion::SetSimletInstScroll(bool hideWhenFits)
{
    VbScrollBar* hbar = exam.HScrsimletinst;
    const int right = Twips::right(lblsiminstr);
    if (right > Twips::width(exam.framsiminst)) {
        hbar->setVisible(true);
        // The range stops one page short of the text's right edge.
        hbar->setMax(right - hbar->LargeChange() - 1);
    } else if (hideWhenFits) {
        hbar->setVisible(false);
        hbar->setValue(0);
    }
}

// Works from the top down, because each label takes its place from the bottom of the one above. A
// heading at 240 that is 375 high ends at 615, so the instruction starts at 715. Call it again
// after a change to the heading's place or to a label's height.
void SimletQuestion::stackInstructions()
{
    Twips::setTop(lblsiminstr, Twips::bottom(lblsiminstr1) + kStackGap);
    Twips::setTop(lblsimletquestion, Twips::bottom(lblsiminstr) + kStackGap);
    if (ExamWindow::InReviewMode())
        Twips::setTop(exam.lblsimexpln, Twips::bottom(lblsimletquestion) + kStackGap);
}

QString SimletQuestion::GetSimletExpln()
{
    return SubQuestionPanel::Explanation(gintCurQId);
}

// Has to follow the building of the rows, as sub can lock only the rows it has. When another
// sub-question is chosen, sub locks the new rows itself.
void SimletQuestion::disblesimletctl()
{
    if (!ExamWindow::InReviewMode())
        return;
    exam.Framsimactx->setEnabled(false);
    cmdsimuexhibit->setEnabled(false);
    sub.LockInReview();
}

void SimletQuestion::cmdsimuexhibit_Click()
{
    // The simlet's task is told in its text; the button opens nothing.
}

// --- Layout, scrolling and text size ---------------------------------------------------------------

void SimletQuestion::SetSimletFontSize()
{
    // Sets sizes without moving anything; the caller has to lay the panel out afterwards, as
    // ChangeTextSize does.
    for (VbLabel* l : {lblsiminstr1, lblsiminstr, lblsimletquestion, exam.lblsimexpln})
        l->setFontSize(exam.mintFontSize);
    sub.SetFontSize(exam.mintFontSize);
}

void SimletQuestion::ChangeTextSize(int step)
{
    (void)step;  // the window's size is already stepped
    SetSimletFontSize();
    LayoutSimlet();
}

void SimletQuestion::LayoutSimlet(bool designPlaced)
{
    // A minimized window gives no useful sizes to lay out by, so the places stay as they are.
    if (exam.IsMinimized())
        return;
    // After a proportional resize the heading's place on screen is its new base. It is read before
    // the bar returns to 0, because the bar's Change handler would otherwise put the heading back
    // at the old base. Without a resize the heading may be scrolled, so the recorded base is kept.
    if (designPlaced)
        mintSimletInstTop = Twips::top(lblsiminstr1);
    // The sub-question bar goes back to 0 in the panel's own layout, after it
    // has taken the places the resize gave as its new base.
    exam.VScsiminst->setValue(0);
    exam.HScrsimletinst->setValue(0);

    const QFrame* inst = exam.framsiminst;
    const int width = Twips::width(inst) - kInstructionMargin;
    lblsiminstr1->setAutoSize(true);
    Twips::setLeft(lblsiminstr1, kTextLeft);
    for (VbLabel* l : {lblsiminstr, lblsimletquestion}) {
        Twips::setLeft(l, kTextLeft);
        Twips::setWidth(l, width);
        l->setAutoSize(true);
    }
    if (ExamWindow::InReviewMode()) {
        VbLabel* expln = exam.lblsimexpln;
        Twips::setLeft(expln, kTextLeft);
        Twips::setWidth(expln, width);
        expln->setAutoSize(true);
    }
    stackInstructions();
    sub.Layout(designPlaced);
    // Comes last because it measures the instruction label after its new left and width; true also
    // hides the bar when the text fits.
    SetSimletInstScroll(true);
}

void SimletQuestion::VScsiminst_Change()
{
    // Worked out from the recorded top and not from the present one, so repeated changes do not
    // add up: a base of 240 with the bar at 360 gives -120. The labels below follow by stacking.
    Twips::setTop(lblsiminstr1, mintSimletInstTop - exam.VScsiminst->Value());
    stackInstructions();
}

void SimletQuestion::HScrsimletinst_Change()
{
    // Moves just the fixed instruction text; the heading, the question text and the explanation
    // keep their left edges.
    Twips::setLeft(lblsiminstr, -exam.HScrsimletinst->Value());
}

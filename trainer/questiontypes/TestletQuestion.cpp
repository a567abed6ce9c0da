/*
 * Shows a scenario question in two frames: the upper one holds an introduction, the scenario text
 * and an optional picture, the lower one the sub-questions. The lower frame's logic belongs to the
 * SubQuestionPanel `sub`; the code here creates its controls, lends them to it and forwards
 * clicks, font changes and layout. Display() loads the sub-questions, fills the scenario, starts
 * the panel and finally locks everything in the review modes. The scenario stacks from top to
 * bottom, each item placed at the bottom of the one before, and its vertical bar moves that stack
 * from the base kept in mintTestletScenarioTop.
 */
#include "TestletQuestion.h"

#include "Controls.h"
#include "EventGuard.h"
#include "MessageBox.h"
#include "Module1.h"
#include "ProgramFile.h"
#include "Twips.h"
#include "VbColor.h"
#include "VbLabel.h"
#include "PictureBox.h"
#include "QuestionPicture.h"
#include "VbScrollBar.h"

#include <QFrame>
#include <QPushButton>

using namespace Module1;

namespace {

// Indexed by button number. Buttons 1 to 4 stand 720 twips apart and are 615 wide, which leaves
// 105 between neighbours.
constexpr int kButtonLefts[] = {7920, 3960, 4680, 5400, 6120};  // cmdscqus(0) is the hidden spare
constexpr int kButtonTop = 240;
constexpr int kBarChange = 360;
const char* const kDataName = "testlet";

// Split where the number of sub-questions goes: with three of them the text reads "It contains 3
// questions that relate to the scenario below".
const char* const kIntroduction =
    "This kind of task involves a scenario based testlet. It consists of the description of the scenario and "
    "questions based on the scenario. It contains ";
const char* const kIntroductionEnd = " questions that relate to the scenario below";
const char* const kReviewNote = "Explanation for this question is given below the answer options";

}  // namespace

// The first answer row stands two text gaps, 2 * 100 = 200 twips, below the sub-question text.
// `sub` is constructed before the body runs, so buildControls() can hand it the controls.
TestletQuestion::TestletQuestion(ExamWindow& exam)
    : QuestionTypeHandler(exam),
      sub(exam, exam.fratestletqus, exam.VSctestletsubqus,
          {&kTestletTables, VbColor::vbWindowBackground, 2 * SubQuestionPanel::kTextGap, kExplanationGap})
{
    buildControls();
}

// The sizes given to the scenario labels and the picture box are only a start: displaying a
// question and each later layout set widths and tops again from the frame and the text.
void TestletQuestion::buildControls()
{
    QFrame* scenario = exam.frascnario;
    QFrame* panel = exam.fratestletqus;
    Twips::setGeometry(scenario, 0, 2160, 12135, 2780);
    Twips::setGeometry(panel, 0, 5040, 12135, 2055);
    VbColor::setBackColor(panel, VbColor::vbWhite);

    lblscqu = SubQuestionPanel::MakeLabel(scenario, "lblscqu", 0, 120, kScenarioTop, 840, 570);
    QFont italic = lblscqu->font();
    italic.setItalic(true);
    lblscqu->setFont(italic);
    lblscqu1 = SubQuestionPanel::MakeLabel(scenario, "lblscqu1", 0, 120, 960, 915, 600);
    VbColor::setBackColor(lblscqu1, VbColor::vbWhite);
    picscqus = Controls::make<PictureBox>(scenario, "picscqus", 720, 840, kPictureWidth, kPictureHeight);
    picscqus->setAutoSize(true);
    picscqus->setVisible(false);

    auto* heading = Controls::make<VbLabel>(panel, "txttestletqus", 120, kButtonTop, 2580, 285);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    heading->setCaption("Select Question Number");
    heading->setAutoSize(true);
    sub.heading = heading;
    for (int k = 0; k <= SubQuestionPanel::kButtons; ++k) {
        auto* b = Controls::make<QPushButton>(panel, "cmdscqus", kButtonLefts[k], kButtonTop, 615, 375);
        Controls::declare(b, "cmdscqus", k);
        b->setText(k == 0 ? QString() : QString::number(k));
        b->setEnabled(false);
        b->setFlat(false);
        VbColor::setBackColor(b, 0x00C0C0C0);
        b->setVisible(k != 0);
        sub.buttons[k] = b;
        // The hidden spare gets no handler, so clicks pass only 1 to 4 on to the panel. `k` is
        // captured by value, giving each button its own number.
        if (k > 0)
            QObject::connect(b, &QPushButton::clicked, b, [this, k] { runGuarded([this, k] { cmdscqus_Click(k); }); });
    }
    sub.text = SubQuestionPanel::MakeLabel(panel, "lbltestletsubqus", 0, 120, 720, 7875, 300);
    // Index -1 keeps this label out of the numbered elements: it is the hidden template for the
    // answer labels, as the option button and check box below are for theirs.
    auto* answer = SubQuestionPanel::MakeLabel(panel, "lbltestltans", -1, 480, 1320, 1395, 300);
    VbColor::setBackColor(answer, VbColor::vbWindowBackground);
    answer->setVisible(false);
    sub.answers.setTemplate(answer);
    auto* opt = Controls::make<VbOptionButton>(panel, "optansoptn", 120, 1080, 255, 255);
    opt->setVisible(false);
    sub.options.setTemplate(opt);
    auto* chk = Controls::make<VbCheckBox>(panel, "chkansoptn", 120, 1320, 255, 255);
    chk->setVisible(false);
    sub.checks.setTemplate(chk);

    // This label comes from the window and is not created here; it is only set up and lent to the
    // panel, which places it below the rows in the review modes.
    VbLabel* expln = exam.lbltestletexpln;
    Twips::setGeometry(expln, 2160, 1560, 3375, 375);
    expln->setWordWrap(true);
    expln->setCaption("Testlet Explanation");
    expln->setAutoFillBackground(false);
    sub.explanation = expln;

    // Qt stacks a new widget above its older siblings, so the bars are raised only after the other
    // controls exist.
    for (VbScrollBar* bar : {exam.VScTestletQus, exam.HScTestletQus, exam.VSctestletsubqus}) {
        bar->setSmallChange(kBarChange);
        bar->setLargeChange(kBarChange);
        bar->raise();
    }
    Twips::setGeometry(exam.VScTestletQus, 11880, 0, 255, 2775);
    Twips::setGeometry(exam.HScTestletQus, 0, 2520, 11895, 255);
    Twips::setGeometry(exam.VSctestletsubqus, 11880, 120, 255, 1935);
    QObject::connect(exam.VScTestletQus, &VbScrollBar::Change, scenario,
                     [this] { runGuarded([this] { VScTestletQus_Change(); }); });
    QObject::connect(exam.HScTestletQus, &VbScrollBar::Change, scenario,
                     [this] { runGuarded([this] { HScTestletQus_Change(); }); });
    QObject::connect(exam.VSctestletsubqus, &VbScrollBar::Change, panel,
                     [this] { runGuarded([this] { VSctestletsubqus_Change(); }); });
}

// --- Building -----------------------------------------------------------------------------------

void TestletQuestion::Display()
{
    DispTestletQues();
    // Comes last because the lock has to reach the rows of the first sub-question, which exist
    // only once the panel has started.
    disbletestletctl();
}

void TestletQuestion::DispTestletQues()
{
    exam.frascnario->setVisible(true);
    exam.frascnario->raise();
    exam.fratestletqus->setVisible(true);
    exam.fratestletqus->raise();
    // A count of 3 with sub-questions numbered 1, 2 and 4 fails here, for example. The frames are
    // already visible, so they are emptied before the message appears.
    if (!sub.Load(gintCurQId)) {
        // Incomplete data shows nothing of the question and can save nothing.
        sub.Clear();
        emptyScenario();
        MsgBox(QString("The testlet data of question %1 is incomplete").arg(gintCurQId), vbExclamation);
        return;
    }
    // Needs a successful Load(), because the introduction quotes the number of sub-questions.
    DispTestletScenario();
    // The explanation is handed over before Start(), so it is in place when the first sub-question
    // comes on screen.
    if (ExamWindow::InReviewMode())
        sub.setExplanationText(GetTestletExpln());
    sub.Start();
}

// The labels and the picture box are reused from question to question; without this the previous
// scenario would stay beside the error message.
void TestletQuestion::emptyScenario()
{
    lblscqu->setCaption(QString());
    lblscqu1->setCaption(QString());
    picscqus->setPicture(QPixmap());
    picscqus->setVisible(false);
}

void TestletQuestion::DispTestletScenario()
{
    // Fields are read by position, 1 for the scenario text and 3 for the picture path, so the
    // column order of Testlet_ScmQus matters.
    const Recordset rs =
        gconDB.OpenRecordset("SELECT * FROM Testlet_ScmQus WHERE Qid = ? ORDER BY rowid", {gintCurQId});
    const QFrame* scenario = exam.frascnario;
    const int noOfSubQus = sub.NoOfSubQuestions();
    QString intro = kIntroduction + QString::number(noOfSubQus) + kIntroductionEnd + "\n";
    if (ExamWindow::InReviewMode())
        intro += QString(kReviewNote) + "\n";

    // Font, width and caption all affect how the text wraps, so they are set before the label's
    // bottom is used to place the next item.
    lblscqu->setFontSize(exam.mintFontSize);
    Twips::setWidth(lblscqu, Twips::width(scenario) - kScenarioMargin);
    lblscqu->setCaption(intro);
    mintTestletScenarioTop = Twips::top(lblscqu);

    lblscqu1->setFontSize(exam.mintFontSize);
    Twips::setWidth(lblscqu1, Twips::width(scenario) - kScenarioMargin);
    lblscqu1->setCaption(rs.Fields(1).toString());
    Twips::setTop(lblscqu1, Twips::bottom(lblscqu));

    // Each testlet starts from the box's design size: a hidden box keeps it.
    picscqus->setPicture(QPixmap());
    picscqus->setVisible(false);
    Twips::setGeometry(picscqus, Twips::left(picscqus), Twips::top(picscqus), kPictureWidth, kPictureHeight);
    // Null, "NA" and an empty path all mean that the scenario has no picture; the box then stays
    // hidden.
    const QVariant path = rs.Fields(3);
    if (!path.isNull() && path.toString() != "NA" && !path.toString().isEmpty())
        loadPicture(path.toString());
    Twips::setTop(picscqus, Twips::bottom(lblscqu1) + kPictureGap);
    SetTestletScenarioScroll();
}

void TestletQuestion::loadPicture(const QString& path)
{
    // A scenario picture that cannot be shown is a fault of the bank, told as
    // the other types tell theirs; the texts and sub-questions stay usable.
    if (QuestionPicture::Load(*picscqus, path, kDataName))
        picscqus->setVisible(true);
}

void TestletQuestion::SetTestletScenarioScroll()
{
    const QFrame* scenario = exam.frascnario;
    const int bottom = Twips::bottom(picscqus);
    if (bottom > Twips::height(scenario)) {
        exam.VScTestletQus->setVisible(true);
        // The range is the part that does not fit: content ending at 4000 in a frame 2780 high
        // gives 1220, where the content's last line meets the frame's lower edge.
        exam.VScTestletQus->setMax(bottom - Twips::height(scenario));
    }
    if (Twips::width(picscqus) > Twips::width(scenario)) {
        exam.HScTestletQus->setVisible(true);
        exam.HScTestletQus->setMax(Twips::right(picscqus));
    }
}

QString TestletQuestion::GetTestletExpln()
{
    return SubQuestionPanel::Explanation(gintCurQId);
}

void TestletQuestion::cmdscqus_Click(int Index)
{
    sub.Switch(Index);
}

void TestletQuestion::disbletestletctl()
{
    // The scenario's scroll bars are left alone here, so a long text can still be read while its
    // labels are disabled.
    if (!ExamWindow::InReviewMode())
        return;
    lblscqu->setEnabled(false);
    lblscqu1->setEnabled(false);
    sub.LockInReview();
}

// The scenario captions stay as they are; emptyScenario() is what blanks them.
void TestletQuestion::cleartestletctl()
{
    sub.Clear();
    picscqus->setVisible(false);
}

// --- Layout, scrolling and text size ----------------------------------------------------------------

void TestletQuestion::SetTestletFontSize()
{
    lblscqu->setFontSize(exam.mintFontSize);
    lblscqu1->setFontSize(exam.mintFontSize);
    sub.SetFontSize(exam.mintFontSize);
}

void TestletQuestion::ChangeTextSize(int step)
{
    (void)step;  // the window's size is already stepped
    // Fonts go first: they change the label heights from which the layout then stacks the items.
    SetTestletFontSize();
    LayoutTestlet();
}

void TestletQuestion::LayoutTestlet(bool designPlaced)
{
    // A minimized window gives no useful frame size, so the last layout is kept.
    if (exam.IsMinimized())
        return;
    QFrame* scenario = exam.frascnario;
    // The sub-question bar goes back to 0 in the panel's own layout, after it
    // has taken the places the resize gave as its new base.
    exam.VScTestletQus->setValue(0);

    for (VbLabel* l : {lblscqu, lblscqu1}) {
        Twips::setWidth(l, Twips::width(scenario) - kScenarioMargin);
        l->setAutoSize(true);
    }
    Twips::setTop(lblscqu, kScenarioTop);
    // The base must match the top just set, since the bar's handler computes positions from it.
    mintTestletScenarioTop = kScenarioTop;
    Twips::setTop(lblscqu1, Twips::bottom(lblscqu));
    // Done before the box's bottom and width are compared with the frame below.
    picscqus->fit();
    Twips::setTop(picscqus, Twips::bottom(lblscqu1) + kPictureGap);

    VbScrollBar* vbar = exam.VScTestletQus;
    if (Twips::bottom(picscqus) > Twips::height(scenario)) {
        vbar->setVisible(true);
        vbar->setMax(Twips::bottom(picscqus));
    } else {
        vbar->setValue(0);
        vbar->setVisible(false);
    }
    VbScrollBar* hbar = exam.HScTestletQus;
    if (Twips::width(picscqus) > Twips::width(scenario)) {
        hbar->setVisible(true);
        hbar->setMax(Twips::right(picscqus));
    } else {
        // The bar returns to 0 before it is hidden; otherwise the picture could stay shifted left
        // with no bar to bring it back.
        hbar->setValue(0);
        hbar->setVisible(false);
    }
    // Only the panel needs `designPlaced`: its buttons may have a new base after a resize, while
    // the scenario's tops are computed afresh above.
    sub.Layout(designPlaced);
}

// Positions come from the unscrolled base, not from the present top, so repeated changes do not
// add up. With a base of 120 and a value of 360 the introduction stands at -240, and the text and
// picture follow it.
void TestletQuestion::VScTestletQus_Change()
{
    Twips::setTop(lblscqu, mintTestletScenarioTop - exam.VScTestletQus->Value());
    Twips::setTop(lblscqu1, Twips::bottom(lblscqu));
    Twips::setTop(picscqus, Twips::bottom(lblscqu1) + kPictureGap);
}

// Only the picture moves sideways, since the labels wrap to the frame's width. A value of 360 puts
// its left edge at -360.
void TestletQuestion::HScTestletQus_Change()
{
    Twips::setLeft(picscqus, -exam.HScTestletQus->Value());
}

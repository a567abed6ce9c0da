/*
 * Shows the result of a test: the constructor builds the controls, and Form_Load grades the test
 * and passes the tally on to the category grid and the scores, then draws the ruler, bars and
 * header. ShowScores leaves the scores and the percentage in members that PlaceBars and
 * cmdSave_Click read later, so it has to run before them. With gblnSavedResultView set, the same
 * window shows a reopened result, whose scores come from PresetScores and whose Save button opens
 * a review instead. A resize scales the form first and then repairs what the scaling leaves
 * uneven.
 */
#include "frmGrade.h"

#include "Controls.h"
#include "EventGuard.h"
#include "FailureMessage.h"
#include "Fonts.h"
#include "Forms.h"
#include "HeaderText.h"
#include "MessageBox.h"
#include "Modresizeform.h"
#include "Module1.h"
#include "PrintService.h"
#include "ResultFile.h"
#include "SavedResults.h"
#include "TrainerBanner.h"
#include "TrainerMenus.h"
#include "VbColor.h"
#include "VbLabel.h"
#include "VbLine.h"
#include "frmExam.h"
#include "frmLogin.h"
#include "frmResBrief.h"

#include <QAction>
#include <QFontMetricsF>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTextCursor>
#include <QTextEdit>
#include <QtMath>

#include <algorithm>

using namespace Module1;

namespace {

constexpr const char* kResultNotSaved = "The result was not saved";

// Design geometry, in twips.
constexpr int kClientWidth = 11880;
constexpr int kClientHeight = 7440;
constexpr int kLabelHeight = 300;

// Categories the grid shows whole before it scrolls, and the pixels it keeps
// clear of its frame's foot.
constexpr int kShownCategories = 5;
constexpr int kGridFootRoom = 4;

// These values hold red in the lowest byte and blue in the third, the reverse of HTML order:
// 0x000000FF is red, and the marker's 0x00800000 is a dark blue.
constexpr VbColor::Value kPassColour = 0x0000C000;  // green
constexpr VbColor::Value kFailColour = 0x000000FF;  // red
constexpr VbColor::Value kObtainedBarColour = 0x0000C000;
constexpr VbColor::Value kRemainingBarColour = 0x00E0E0E0;
constexpr VbColor::Value kMarkerColour = 0x00800000;

// Print's fault number (the printer's), shown with the description.
constexpr int kPrinterError = 482;

// The grid's header row: each column as wide as its text with its blanks.
const char* const kGridColumns[] = {"S.No                ",
                                    "Category                                                                            ",
                                    "Score obtained                 "};

const char* const kScoreObtCaption = "Score Obtained : ";
const char* const kPassScoreCaption = "Pass Score : ";
const char* const kMaxScoreCaption = "Maximum Score : ";

// Holds the scores of a reopened result between PresetScores and the ShowScores that takes them;
// empty when none are waiting. It lives outside the form, so the scores can be handed over before
// a form exists.
std::optional<GradeScores>& presetStore()
{
    static std::optional<GradeScores> preset;
    return preset;
}

VbLabel* makeLabel(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width,
                   bool autoSize = true)
{
    auto* l = Controls::make<VbLabel>(parent, name, left, top, width, kLabelHeight);
    l->setCaption(caption);
    l->setAutoSize(autoSize);
    return l;
}

QFrame* whiteFrame(QWidget* parent, const QString& name, int left, int top, int width, int height)
{
    auto* f = Controls::make<QFrame>(parent, name, left, top, width, height);
    f->setFrameShape(QFrame::NoFrame);
    VbColor::setBackColor(f, VbColor::vbWhite);
    return f;
}

// The border lines of a frame, drawn just inside it: 0 top, 1 bottom, 2 left,
// 3 right. The top and bottom lines run to the frame's far edge and the sides
// to its foot, so that they meet the lines of the frame beside it and each
// other without a gap: a line covers the pixels from its start up to, not
// including, its end. Placed again after every relayout, which scales each
// line on its own and can leave it a pixel short of its frame's edge.
void placeBorderLines(QFrame* frame)
{
    const int width = Twips::width(frame);
    const int height = Twips::height(frame);
    // The last pixel column and row inside the frame. A line placed at the full width or height
    // would fall outside the frame and be clipped away.
    const int w = width - Twips::kPerPixel;
    const int h = height - Twips::kPerPixel;
    for (VbLine* l : frame->findChildren<VbLine*>(QString(), Qt::FindDirectChildrenOnly)) {
        // The index given in borderLines tells which edge a line belongs to, so a frame built
        // without a left or right line needs no case of its own.
        switch (Controls::indexOf(l)) {
        case 0: l->setEnds(0, 0, width, 0); break;
        case 1: l->setEnds(0, h, width, h); break;
        case 2: l->setEnds(0, 0, 0, height); break;
        case 3: l->setEnds(w, 0, w, height); break;
        default: break;
        }
    }
}

// Makes the top and bottom lines and the sides asked for. A side left out leaves its index unused
// instead of moving the next one up, because placeBorderLines goes by the index: Frame3 gets 0, 1
// and 3.
void borderLines(QFrame* frame, const QString& name, bool left, bool right)
{
    for (int index = 0; index < 4; ++index) {
        if ((index == 2 && !left) || (index == 3 && !right))
            continue;
        auto* l = new VbLine(frame);
        Controls::declare(l, name, index);
    }
    placeBorderLines(frame);
}

// The category grid's lines: one line of text and the grid line below it.
int gridLineHeight(const QTableWidget* grid)
{
    // Rounded up so that a fractional font height does not cut the text: 17.2 gives 18, and the
    // grid line makes it 19.
    return qCeil(QFontMetricsF(grid->font()).height()) + 1;
}

}  // namespace

frmGrade::frmGrade() : VbForm("frmGrade")
{
    setCaption("Grade");
    // Set before the build steps, because buildCategoryGrid already measures the grid's font,
    // which comes down from the client, to find its line height.
    client()->setFont(Fonts::designFont("Book Antiqua", 9.75));
    VbColor::setBackColor(client(), VbColor::vbButtonFace);

    buildHeader();
    buildScorePanel();
    buildCategoryGrid();
    buildCommands();
    buildMenus();

    setClientSize(kClientWidth, kClientHeight);
    centerOnScreen();
}

frmGrade::~frmGrade() = default;

void frmGrade::buildHeader()
{
    QWidget* c = client();
    Picture1 = TrainerBanner::make(c, "Picture1", 240, 120, 4455, 1095);
    Picture2 = Controls::make<QLabel>(c, "Picture2", 4680, 120, 6975, 1095);
    Picture2->setText("<span style='font-size:16pt; font-weight:bold;'>Test Result</span>");
    Picture2->setTextFormat(Qt::RichText);
    Picture2->setAlignment(Qt::AlignCenter);
    Picture2->setStyleSheet("QLabel { color: white; background: qlineargradient(x1:0, y1:0, x2:1, y2:0,"
                            " stop:0 #3fa0d8, stop:1 #123a63); }");

    fraRes = Controls::make<QFrame>(c, "fraRes", 240, 1320, 11415, 1095);
    fraRes->setFrameShape(QFrame::NoFrame);
    const QFont labels = Fonts::designFont("Book Antiqua", 11.25);
    fraRes->setFont(labels);
    lblExamName = makeLabel(fraRes, "lblExamName", " Exam Name :", 120, 120, 1815);
    lblExamName1 = makeLabel(fraRes, "lblExamName1", "", 2040, 120, 4200);
    lblcandname = makeLabel(fraRes, "lblcandname", "Candidate Name :", 120, 600, 1815);
    lblCandName1 = makeLabel(fraRes, "lblCandName1", "", 2040, 600, 4200);
    lblDate = makeLabel(fraRes, "lblDate", "Date : ", 6600, 120, 735);
    lblDate1 = makeLabel(fraRes, "lblDate1", "", 7440, 120, 1695);
    lblTime = makeLabel(fraRes, "lblTime", "Time : ", 6600, 600, 735);
    lblTime1 = makeLabel(fraRes, "lblTime1", "", 7440, 600, 1695);
    lblResult = makeLabel(fraRes, "lblResult", "Result :", 9240, 480, 900);
    // Placeholder text until ShowPassOrFail writes PASS or FAIL. The label is made without
    // automatic sizing, which Form_Resize turns on.
    lblResultDsip = makeLabel(fraRes, "lblResultDsip", " Pass", 10200, 480, 975, false);
    lblResultDsip->setFont(Fonts::designFont("Book Antiqua", 11.25, true));
}

void frmGrade::buildScorePanel()
{
    QWidget* c = client();
    // Three frames side by side form one panel: 240 + 600 = 840 starts Frame1, and 840 + 10215 =
    // 11055 starts Frame3. Frame4 draws the left side, Frame3 the right, and the middle one has
    // neither, so the outline reads as a single box.
    Frame4 = whiteFrame(c, "Frame4", 240, 2520, 600, 1935);
    borderLines(Frame4, "Line4", true, false);
    Frame1 = whiteFrame(c, "Frame1", 840, 2520, 10215, 1935);
    borderLines(Frame1, "Line1", false, false);
    Frame3 = whiteFrame(c, "Frame3", 11055, 2520, 600, 1935);
    borderLines(Frame3, "Line3", false, true);

    rtfScale = Controls::make<QTextEdit>(Frame1, "rtfScale", 300, 960, 5955, 855);
    rtfScale->setReadOnly(true);
    rtfScale->setFrameShape(QFrame::NoFrame);
    rtfScale->setLineWrapMode(QTextEdit::NoWrap);
    rtfScale->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rtfScale->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without the document's default margin the ruler text starts at the control's left edge,
    // which is also where PlaceBars measures from.
    rtfScale->document()->setDocumentMargin(0);
    rtfScale->setFont(Fonts::designFont("Arial", 11.5));
    QTextCharFormat underlined;
    underlined.setFontUnderline(true);
    // Stands in until DrawRuler clears the control and writes the real ruler.
    rtfScale->textCursor().insertText("|,,,,,,,,,|", underlined);

    auto bar = [&](const char* name, int left, int top, int width, int height, VbColor::Value colour) {
        auto* b = Controls::make<QLabel>(Frame1, name, left, top, width, height);
        VbColor::setBackColor(b, colour);
        return b;
    };
    // The bars' left edges and widths here are provisional, as PlaceBars sets them from the
    // percentage. The colour of rtfPass does count: ShowPassOrFail changes it for a fail and
    // otherwise leaves this green.
    rtfPass = bar("rtfPass", 240, 620, 195, 345, kObtainedBarColour);
    rtfFail = bar("rtfFail", 855, 620, 195, 345, kRemainingBarColour);
    RichTextBox1 = bar("RichTextBox1", 960, 600, 30, 450, kMarkerColour);
    // The marker spans 600 to 1050 twips from the top, past both ends of the bars' 620 to 965.
    // Raising it keeps it visible where it crosses a bar.
    RichTextBox1->raise();

    const QFont labels = Fonts::designFont("Book Antiqua", 11.25);
    lblMaxScore = makeLabel(Frame1, "lblMaxScore", kMaxScoreCaption, 7080, 120, 2400);
    lblPassScore = makeLabel(Frame1, "lblPassScore", kPassScoreCaption, 7080, 720, 2400);
    lblScoreObt = makeLabel(Frame1, "lblScoreObt", kScoreObtCaption, 7080, 1320, 2400);
    for (VbLabel* l : {lblMaxScore, lblPassScore, lblScoreObt})
        l->setFont(labels);
}

void frmGrade::buildCategoryGrid()
{
    fraScore = Controls::make<QGroupBox>(client(), "fraScore", 240, 4560, 11415, 2295);
    fraScore->setTitle("Category Wise Scoring");
    msgReview = Controls::make<QTableWidget>(fraScore, "msgReview", 600, 360, 10215, 1695);
    msgReview->setColumnCount(3);
    // Provisional; FillCategoryGrid sets the count to the number of categories plus the header
    // row.
    msgReview->setRowCount(5);
    // Row 0 is the grid's fixed header line: the view's header shows it, so it
    // stays while the categories scroll. Each line holds one line of text and
    // the grid line below it.
    msgReview->verticalHeader()->setVisible(false);
    msgReview->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    msgReview->horizontalHeader()->setSectionsClickable(false);
    msgReview->horizontalHeader()->setHighlightSections(false);
    QStringList captions;
    for (const char* caption : kGridColumns)
        captions << QString(caption).trimmed();
    msgReview->setHorizontalHeaderLabels(captions);
    msgReview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    msgReview->setSelectionMode(QAbstractItemView::NoSelection);
    msgReview->setFocusPolicy(Qt::NoFocus);
    FitCategoryGrid();
}

void frmGrade::FitCategoryGrid()
{
    // The design's grid shows the header and five categories whole. The
    // stand-in face is taller than the design's, and the relayout can make
    // the grid lower still: it grows into the room its frame has below it to
    // hold them.
    const int line = gridLineHeight(msgReview);
    // The header takes one pixel more than a line, as FillCategoryGrid sets it. With a line of 19
    // and a frame width of 1 this is 20 + 95 + 2 = 117 pixels.
    const int fiveLines = (line + 1) + kShownCategories * line + 2 * msgReview->frameWidth();
    const int room = fraScore->height() - msgReview->y() - kGridFootRoom;
    // The grid grows to five lines but is not shrunk to them, and the room in the frame has the
    // last word. For a needed 117, a height of 113 becomes 117 when the room is 130, but 110 when
    // the room is 110.
    Twips::setHeight(msgReview, Twips::fromPixels(std::min(std::max(msgReview->height(), fiveLines), room)));
}

void frmGrade::buildCommands()
{
    fraCommands = Controls::make<QFrame>(client(), "fraCommands", 240, 6900, 11415, 480);
    fraCommands->setFrameShape(QFrame::NoFrame);
    fraCommands->setFont(Fonts::designFont("Book Antiqua", 11.25));
    auto button = [&](const char* name, const QString& caption, int left, int width) {
        return Controls::makeButton(fraCommands, name, caption, left, 60, width);
    };
    cmdPrint = button("cmdPrint", "&Print", 1200, 1455);
    cmdrevincor = button("cmdrevincor", "Review Incorrect questions", 2880, 3135);
    cmdSave = button("cmdSave", "&Save Results", 6240, 1935);
    cmdClose = button("cmdClose", "&Close ", 8400, 1455);

    connect(cmdPrint, &QPushButton::clicked, this, guarded(this, &frmGrade::cmdPrint_Click));
    connect(cmdrevincor, &QPushButton::clicked, this, guarded(this, &frmGrade::cmdrevincor_Click));
    connect(cmdClose, &QPushButton::clicked, this, guarded(this, &frmGrade::cmdClose_Click));
    connect(cmdSave, &QPushButton::clicked, this, guarded(this, &frmGrade::cmdSave_Click));
}

void frmGrade::buildMenus()
{
    QMenu* options = TrainerMenus::addResultMenus(
        this, [this] { runGuarded([this] { mnuExit_Click(); }); }, "mnuSize");
    mnuScreen = TrainerMenus::addItem(options, "mnuScreen", "&Print Screen",
                                      [this] { runGuarded([this] { mnuScreen_Click(); }); });

    TrainerMenus::addHelpMenu(this, [] { TrainerMenus::ShowAboutModeless(); }, "mnuCont", "mnuDisc");
}

// Has to be called before the form loads, since ShowScores reads the scores during Form_Load and
// then empties the store. A second call before that replaces the first one's scores.
void frmGrade::PresetScores(const GradeScores& scores)
{
    presetStore() = scores;
}

// Takes exactly "y" for wrong and "n" for right. Any other text, capitals included, leaves the
// question's stored verdict as it is.
void frmGrade::SetQuesIncorrect(int qid, const QString& verdict)
{
    if (verdict == "y")
        gconDB.Execute("UPDATE QuestIds SET Incorrect = 1 WHERE QId = ?", {qid});
    else if (verdict == "n")
        gconDB.Execute("UPDATE QuestIds SET Incorrect = 0 WHERE QId = ?", {qid});
}

// --- Load -------------------------------------------------------------------------

void frmGrade::Form_Load()
{
    gblnRevAfterGrade = false;
    // Scaling comes before the filling below, because DrawRuler and PlaceBars measure rtfScale as
    // it stands. gstrWinState is the state Form_Resize last stored as text; an empty one counts as
    // 0.
    if (!gblnSavedResultView && gstrWinState.toInt() == vbMaximized)
        Modresizeform::ResizeForm(*this);

    // A reopened result is graded too: its category rows come from this tally, while its scores
    // come from the preset.
    const TestTally tally = GradeSheet::GradeTest();
    FillCategoryGrid(tally);
    // Sets mintPerObt, from which PlaceBars works out the bars, so the order of these two matters.
    ShowScores(tally);
    DrawRuler();
    PlaceBars();
    ShowHeader();

    if (gblnSavedResultView) {
        // The button keeps its click handler, which looks at gblnSavedResultView again to choose
        // between saving and reviewing.
        cmdSave->setText("&Review Questions");
        cmdrevincor->setVisible(false);
    }
}

void frmGrade::FillCategoryGrid(const TestTally& tally)
{
    msgReview->clearContents();
    msgReview->setRowCount(int(tally.categories.size()) + 1);
    const QFontMetrics metrics(msgReview->font());
    for (int col = 0; col < 3; ++col) {
        const QString header = kGridColumns[col];
        auto* item = new QTableWidgetItem(header.trimmed());
        item->setBackground(VbColor::toQColor(VbColor::vbButtonFace));
        msgReview->setItem(0, col, item);
        // Measured with the trailing blanks, which serve as padding to set the column's width,
        // although the caption itself is shown trimmed. One average character is added as slack.
        msgReview->setColumnWidth(col, metrics.horizontalAdvance(header) + metrics.averageCharWidth());
    }
    // The view's header already shows these captions. Row 0 is hidden rather than left out, so
    // that a category's serial number is also its row number.
    msgReview->setRowHidden(0, true);
    const int line = gridLineHeight(msgReview);
    msgReview->verticalHeader()->setMinimumSectionSize(line);
    msgReview->verticalHeader()->setDefaultSectionSize(line);
    for (int row = 0; row < msgReview->rowCount(); ++row)
        msgReview->setRowHeight(row, line);
    // FitCategoryGrid counts on this same height; if the two differ, five categories no longer fit
    // exactly.
    msgReview->horizontalHeader()->setFixedHeight(line + 1);
    for (const CategoryTally& category : tally.categories) {
        // Serials have to run from 1 to the number of categories: a serial of 0 would overwrite
        // the hidden header row, and one past the count has no row to go to.
        const int row = category.serial;
        msgReview->setItem(row, 0, new QTableWidgetItem(QString::number(category.serial)));
        msgReview->setItem(row, 1, new QTableWidgetItem(category.name));
        msgReview->setItem(row, 2, new QTableWidgetItem(QString::number(category.Percent())));
    }
}

void frmGrade::ShowScores(const TestTally& tally)
{
    // Read for a reopened result as well, because the pass marker and the verdict need the pass
    // percentage in either case.
    const Recordset config = ConfigurationRow("MaxScore, PassPercentage");
    const int maxScore = config.Fields("MaxScore").toInt();
    const int passPercentage = config.Fields("PassPercentage").toInt();

    if (gblnSavedResultView) {
        // Without a preset the score members keep the values they already had.
        if (presetStore()) {
            mintScoreObt = presetStore()->scoreObt;
            mintPerObt = presetStore()->perObt;
            mintMaxScore = presetStore()->maxScore;
            mintPassScore = presetStore()->passScore;
            // Emptied once used, so that a later reopened result cannot pick up the scores of this
            // one.
            presetStore().reset();
        }
    } else {
        GradeScores s;
        // An exam is scored against the configured maximum and the exam's question count, and its
        // score is also kept in gintExamScore. Learn mode goes by the questions tallied and leaves
        // gintExamScore alone.
        if (gblnExamMode) {
            s = GradeSheet::ExamScores(tally.totalRight, gintExamQuesCount, maxScore, passPercentage);
            gintExamScore = s.examScore;
        } else {
            s = GradeSheet::LearnScores(tally.totalRight, tally.questions, passPercentage);
        }
        mintScoreObt = s.scoreObt;
        mintPerObt = s.perObt;
        mintMaxScore = s.maxScore;
        mintPassScore = s.passScore;
    }
    // The number is added to the caption already there, so this may run once per form: a second
    // run with 700 would show "Score Obtained : 700700".
    lblScoreObt->setCaption(lblScoreObt->Caption() + QString::number(mintScoreObt));
    lblPassScore->setCaption(lblPassScore->Caption() + QString::number(mintPassScore));
    lblMaxScore->setCaption(lblMaxScore->Caption() + QString::number(mintMaxScore));
    ShowPassOrFail(passPercentage);
}

// Decides by the percentage obtained, not by comparing the score with the pass score shown beside
// it. mstrResult keeps the mixed-case word that is saved, while the label shows capitals.
void frmGrade::ShowPassOrFail(int passPercentage)
{
    Twips::setLeft(RichTextBox1, GradeSheet::PassMarkerLeft(passPercentage));
    if (!GradeSheet::Passes(mintPerObt, passPercentage)) {
        mstrResult = "Fail";
        lblResultDsip->setCaption("FAIL");
        VbColor::setForeColor(lblResultDsip, kFailColour);
        VbColor::setBackColor(rtfPass, kFailColour);
    } else {
        mstrResult = "Pass";
        lblResultDsip->setCaption("PASS");
        VbColor::setForeColor(lblResultDsip, kPassColour);
    }
}

// Writes three lines, of which the ruler alone is underlined; the plain format passed with the
// others keeps the underline from carrying on. The font is then stretched to make the ruler fit
// the control's width.
void frmGrade::DrawRuler()
{
    rtfScale->clear();
    QTextCursor cursor(rtfScale->document());
    QTextCharFormat underlined;
    underlined.setFontUnderline(true);
    cursor.insertText(GradeSheet::RulerLine(), underlined);
    cursor.movePosition(QTextCursor::End);
    cursor.insertText("\n" + GradeSheet::NumberLine(), QTextCharFormat());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText("\n" + GradeSheet::CaptionLine(), QTextCharFormat());

    QFont f = rtfScale->font();
    // Measured at natural width, so that a stretch already on the font does not enter into the new
    // factor.
    f.setStretch(QFont::Unstretched);
    const QFontMetricsF metrics(f);
    // The wider of the ruler and number lines decides. The caption line is not measured.
    const double widest = std::max(metrics.horizontalAdvance(GradeSheet::RulerLine()),
                                   metrics.horizontalAdvance(GradeSheet::NumberLine()));
    f.setStretch(GradeSheet::RulerStretch(widest, rtfScale->viewport()->width()));
    rtfScale->setFont(f);
}

// Lays the bars over the ruler, from its present left edge and width. A bar that is not visible
// keeps its old geometry, which does not show.
void frmGrade::PlaceBars()
{
    const BarLayout b = GradeSheet::Bars(mintPerObt, Twips::left(rtfScale), Twips::width(rtfScale));
    rtfPass->setVisible(b.passVisible);
    rtfFail->setVisible(b.failVisible);
    if (b.passVisible) {
        Twips::setLeft(rtfPass, b.passLeft);
        Twips::setWidth(rtfPass, b.passWidth);
    }
    if (b.failVisible) {
        Twips::setLeft(rtfFail, b.failLeft);
        Twips::setWidth(rtfFail, b.failWidth);
    }
}

void frmGrade::ShowHeader()
{
    // The globals themselves are replaced by their formatted values, and cmdSave_Click later reads
    // the date and time back from this form through DateOf and TimeOf.
    gvarExamDate = GradeSheet::DateText(gvarExamDate);
    gvarExamTime = GradeSheet::TimeText(gvarExamTime);
    // The last argument is the next label to the right, which bounds the text. FitHeader has to
    // name the same pairs, or a resize would fit a text against a different neighbour.
    HeaderText::Show(lblCandName1, gstrCandidateName, lblTime);
    HeaderText::Show(lblExamName1, gstrExamTitle, lblDate);
    HeaderText::Show(lblDate1, gvarExamDate.toString(), lblResult);
    HeaderText::Show(lblTime1, gvarExamTime.toString(), lblResult);
}

void frmGrade::FitHeader()
{
    HeaderText::Refit(lblCandName1, lblTime);
    HeaderText::Refit(lblExamName1, lblDate);
    HeaderText::Refit(lblDate1, lblResult);
    HeaderText::Refit(lblTime1, lblResult);
}

// --- Commands ----------------------------------------------------------------------

void frmGrade::cmdClose_Click()
{
    // The next window is chosen in Form_QueryUnload, so this button and the window's own close
    // command lead to the same place.
    Forms::unload(this);
}

// Runs before the form goes and brings up the window that follows. The cancel argument is left
// unnamed because closing is not refused here.
void frmGrade::Form_QueryUnload(int&, int unloadMode)
{
    // The system closing the program: no window follows.
    if (unloadMode != vbFormControlMenu && unloadMode != vbFormCode)
        return;
    gblnExamMode = false;
    // Found by name among the loaded forms, so nothing happens when there is none.
    for (VbForm* f : Forms::all()) {
        if (f->Name() == "frmsimultor")
            Forms::unload(f);
    }
    Forms::unload<frmExam>();
    if (gblnSavedResultView) {
        // The saved-results list stays loaded, hidden, while a result it reopened is shown.
        for (VbForm* f : Forms::all()) {
            if (f->Name() == "frmResBrief") {
                static_cast<frmResBrief*>(f)->RestoreCandidateName();
                Forms::show(*f);
                // Returning here keeps the login window from opening over the list.
                return;
            }
        }
    }
    // Reached after a fresh test, and also when a reopened result finds no saved-results list
    // loaded.
    Forms::show(Forms::get<frmLogin>());
}

void frmGrade::JoinScorePanel()
{
    // The relayout scales the three frames of the score panel each on its
    // own, and rounding can leave a pixel of the form between them: the
    // middle one spans from the left one's edge to the right one's.
    const QRect left = Frame4->geometry();
    const QRect right = Frame3->geometry();
    // Works in whole pixels: with the left frame at 16 and 40 wide and the right one at 740, the
    // middle starts at 56 and is 740 - 16 - 40 = 684 wide, ending exactly at 740. QRect::right()
    // is not used, as it gives the last pixel inside, one less than the edge.
    Twips::setGeometry(Frame1, Twips::fromPixels(left.x() + left.width()), Twips::top(Frame4),
                       Twips::fromPixels(right.x() - left.x() - left.width()), Twips::height(Frame4));
    // Drawn again after the middle frame has its new size, since the lines take their lengths from
    // the frames.
    for (QFrame* f : {Frame4, Frame1, Frame3})
        placeBorderLines(f);
}

QImage frmGrade::FormImage()
{
    // Renders the form and its child controls rather than copying the screen, so a window lying
    // over it does not appear in the print.
    return grab().toImage();
}

void frmGrade::cmdPrint_Click()
{
    PrintService& printer = PrintService::current();
    const PrintService::Choice choice = printer.choose(this);
    // The form may have been unloaded while the choice was open, and it must not be drawn after
    // that.
    if (!choice.accepted || isUnloaded())
        return;
    QString error;
    // Asks for a single copy, where mnuScreen_Click hands on the number chosen.
    if (!printer.print(FormImage(), choice.orientation, 1, error))
        MsgBox(QString::number(kPrinterError) + "-" + error + "Please connect the Printer");
}

void frmGrade::mnuScreen_Click()
{
    // The printer chosen serves this command only; the system's default printer stays.
    PrintService& printer = PrintService::current();
    const PrintService::Choice choice = printer.choose(this);
    if (!choice.accepted || isUnloaded())
        return;
    QString error;
    printer.print(FormImage(), choice.orientation, choice.copies, error);
}

void frmGrade::cmdrevincor_Click()
{
    // Set before the count and taken back when there is nothing to review. Once the exam window
    // opens it stays set, until the next Form_Load clears it.
    gblnRevAfterGrade = true;
    if (gconDB.Scalar("SELECT count(*) FROM QuestIds WHERE Incorrect = 1").toInt() == 0) {
        MsgBox("Incorrect questions are not available");
        gblnRevAfterGrade = false;
        return;
    }
    frmExam& exam = Forms::get<frmExam>();
    // The exam window takes over this window's state, so a maximized grade window leads to a
    // maximized review.
    exam.setWindowStateValue(WindowState());
    exam.rev_incorrectques();
    Forms::show(exam);
}

void frmGrade::cmdSave_Click()
{
    if (gblnSavedResultView) {
        // Review of a reopened result: the exam window over this one, saving nothing.
        frmExam& exam = Forms::get<frmExam>();
        exam.setWindowStateValue(WindowState());
        exam.cmdEndExam->setText("&Close");
        exam.cmdReview->setEnabled(false);
        Forms::showModal(exam, this);
        return;
    }
    SavedResults::Summary s;
    s.candidateName = gstrCandidateName;
    s.userName = gstrUserName;
    s.examName = gstrExamTitle;
    // A test always has its start; a missing one is taken as now rather than
    // giving every such result the same name.
    const QDateTime now = QDateTime::currentDateTime();
    // User name, date and time together make the file name in SavedResults::Save, so saving a test
    // again with the same start comes back as AlreadySaved.
    s.date = GradeSheet::DateOf(gvarExamDate);
    s.time = GradeSheet::TimeOf(gvarExamTime);
    // Date and time are checked separately, so a valid one is kept when the other is missing. Both
    // fall back on the one reading of the clock above, which cannot straddle midnight.
    if (!s.date.isValid())
        s.date = now.date();
    if (!s.time.isValid())
        s.time = now.time();
    s.score = mintScoreObt;
    s.passScore = mintPassScore;
    s.maxScore = mintMaxScore;
    s.percentage = mintPerObt;
    s.result = mstrResult;
    // Made from the button's present text and shared by the three failure messages below.
    const QString again = FailureMessage::PressAgain(cmdSave->text());
    SavedResults::SaveOutcome outcome;
    // File and database failures carry numbers from different sources, hence two handlers. Both
    // return, so outcome is not read unless Save has set it; other exceptions pass on to the
    // caller.
    try {
        outcome = SavedResults::Save(gconDB, s);
    } catch (const ResultFileError& e) {
        MsgBox(FailureMessage::Compose(kResultNotSaved, FailureMessage::Source::System, e.number, e.message, again),
               vbCritical);
        return;
    } catch (const DbError& e) {
        MsgBox(FailureMessage::Compose(kResultNotSaved, FailureMessage::Source::Database, e.number, e.description,
                                       again),
               vbCritical);
        return;
    }
    // Comes back when the highest Index stored is 32767, as the next row would need 32768.
    if (outcome == SavedResults::SaveOutcome::TableFull) {
        MsgBox(QString(kResultNotSaved) + ": the list of saved results is full. Delete some saved results and " + again
                   + ".",
               vbCritical);
        return;
    }
    MsgBox(outcome == SavedResults::SaveOutcome::Saved ? "Result Saved" : "Result Already Saved", vbInformation,
           "Results");
}

void frmGrade::mnuExit_Click()
{
    ExitToConsole();
}

void frmGrade::Form_Resize()
{
    // Scaling has to come first, as the steps after it correct its results and would be undone by
    // it.
    Modresizeform::ResizeForm(*this);
    JoinScorePanel();
    FitCategoryGrid();
    for (VbLabel* l : {lblResultDsip, lblScoreObt, lblMaxScore, lblPassScore, lblExamName1})
        l->setAutoSize(true);
    // Comes after the loop because lblExamName1 is in both: automatic sizing may widen it, and
    // this fits it against lblDate again.
    FitHeader();
    // Kept as text in a global, where Form_Load of the next grade window reads it back as a
    // number.
    gstrWinState = QString::number(WindowState());
}

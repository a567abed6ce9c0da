#include "frmResBrief.h"

#include "Controls.h"
#include "CurrentLine.h"
#include "EventGuard.h"
#include "Fonts.h"
#include "Forms.h"
#include "MessageBox.h"
#include "Module1.h"
#include "ResultFile.h"
#include "Twips.h"
#include "VbColor.h"
#include "VbLabel.h"
#include "VbOptionButton.h"
#include "frmGrade.h"
#include "frmMode.h"

#include <QFrame>
#include <QHeaderView>
#include <QLocale>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>

#include <algorithm>

using namespace Module1;

namespace {

// The grid keeps at least nine data lines.
constexpr int kDesignDataLines = 9;
// The columns that name a result.
constexpr int kNameColumn = 0;
constexpr int kDateColumn = 2;
constexpr int kTimeColumn = 3;
constexpr VbColor::Value kPassColour = 0x0000C000;  // green
constexpr VbColor::Value kFailColour = 0x000000FF;  // red

// Column captions as the grid's format string gives them: the trailing blanks
// size each column.
const QStringList& columnCaptions()
{
    static const QStringList captions = {
        "Candidate Name                      ", "Exam Name      ", "Date                 ", "Time         ",
        "Score      ", "Percentage  ", "Result    "};
    return captions;
}

QStringList lineTexts(const SavedResults::Row& r)
{
    const QLocale english(QLocale::English);
    return {r.candidateName,
            r.examName,
            english.toString(r.date, "d MMM yyyy"),
            r.time.isValid() ? r.time.toString("H:m:s") : QString(),
            QString::number(r.score),
            QString::number(r.percentage),
            r.result};
}

}  // namespace

frmResBrief::frmResBrief() : VbForm("frmResBrief")
{
    setCaption("Saved Results");
    QWidget* c = client();
    c->setFont(Fonts::designFont("Book Antiqua", 9.75));
    const QFont big = Fonts::designFont("Book Antiqua", 11.25);

    Label1 = Controls::make<VbLabel>(c, "Label1", 3720, 240, 2325, 345);
    Label1->setFont(Fonts::designFont("Book Antiqua", 14.25));
    Label1->setAutoSize(true);
    Label1->setCaption("SAVED RESULTS");

    auto* Frame1 = Controls::make<QFrame>(c, "Frame1", 240, 720, 9615, 3855);
    Frame1->setAutoFillBackground(true);
    VbColor::setBackColor(Frame1, 0x8000000A);  // the active-border colour

    msgResults = Controls::make<QTableWidget>(Frame1, "msgResults", 240, 360, 9255, 3240);
    msgResults->setFont(big);
    msgResults->setToolTip("Double Click to view the Grade screen");
    msgResults->setColumnCount(columnCaptions().size());
    msgResults->verticalHeader()->setVisible(false);
    msgResults->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The current line shows whole in the highlight colour: Delete and Enter act on it.
    CurrentLine::Attach(msgResults, [this](int) { runGuarded([this] { msgResults_DblClick(); }); });
    msgResults->setStyleSheet(
        "QTableWidget { gridline-color: palette(window-text); }"
        "QHeaderView::section { background-color: palette(window); border: 1px solid palette(window-text); }");
    QStringList headers;
    for (const QString& caption : columnCaptions())
        headers << caption.trimmed();
    // Ten lines (the header and nine results) show without scrolling; each line
    // holds one line of text and the grid line below it, and the grid grows to
    // hold them where the stand-in face is taller than the design's.
    const QFontMetrics fm(big);
    msgResults->verticalHeader()->setMinimumSectionSize(fm.height() + 1);
    msgResults->verticalHeader()->setDefaultSectionSize(fm.height() + 1);
    msgResults->horizontalHeader()->setFixedHeight(fm.height() + 2);
    const int tenLines = msgResults->horizontalHeader()->height() + kDesignDataLines * (fm.height() + 1)
        + 2 * msgResults->frameWidth();
    Twips::setHeight(msgResults, std::max(Twips::height(msgResults), Twips::fromPixels(tenLines)));
    msgResults->setHorizontalHeaderLabels(headers);
    msgResults->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    msgResults->horizontalHeader()->setSectionsClickable(false);

    lblNote = Controls::make<VbLabel>(c, "lblNote", 240, 4680, 6675, 300);
    lblNote->setFont(big);
    lblNote->setAutoSize(true);
    lblNote->setCaption("Note: Please double click on any saved results to view more details.");

    cmdDelRes = Controls::make<QPushButton>(c, "cmdDelRes", 3720, 5280, 1455, 375);
    cmdDelRes->setFont(big);
    cmdDelRes->setText("&Delete");
    cmdBack = Controls::make<QPushButton>(c, "cmdBack", 5520, 5280, 1455, 375);
    cmdBack->setFont(big);
    cmdBack->setText("&Close");

    connect(cmdDelRes, &QPushButton::clicked, this, guarded(this, &frmResBrief::cmdDelRes_Click));
    connect(cmdBack, &QPushButton::clicked, this, guarded(this, &frmResBrief::cmdBack_Click));
    connect(msgResults, &QTableWidget::cellDoubleClicked, this,
            [this](int, int) { runGuarded([this] { msgResults_DblClick(); }); });

    setClientSize(10185, 5910);
    setFixedBorder();
    centerOnScreen();
}

void frmResBrief::Form_Load()
{
    gblnSavedResultView = true;
    mstrOwnCandidateName = gstrCandidateName;
    LoadResults();
}

void frmResBrief::LoadResults()
{
    msgResults->setRowCount(kDesignDataLines);
    msgResults->clearContents();
    mRows.clear();
    try {
        mRows = SavedResults::ListFor(gconDB, gstrUserName);
    } catch (const DbError& e) {
        ReportError(e.number, e.description);
    }
    // Once nine or more results are listed, one empty line follows the last.
    msgResults->setRowCount(std::max<int>(kDesignDataLines, mRows.size() + (mRows.size() >= kDesignDataLines)));
    for (int i = 0; i < mRows.size(); ++i) {
        const QStringList texts = lineTexts(mRows[i]);
        for (int col = 0; col < texts.size(); ++col)
            msgResults->setItem(i, col, new QTableWidgetItem(texts[col]));
    }
    FitColumns();
    // The commands start on the line after the last result, as an empty line;
    // the view stays at its top, so line 1 shows result 1 and a double click
    // lands on the line a person sees.
    msgResults->setAutoScroll(false);
    setCurrentLine(mRows.size() + 1);
    msgResults->setAutoScroll(true);
}

void frmResBrief::FitColumns()
{
    // Each column is as wide as its widest text, header included; room left
    // over is shared in the proportions of the design's captions with their
    // blanks. Where the texts need more than the grid has, the candidate name
    // gives way first, down to its header; beyond that the grid scrolls.
    const QFontMetrics fm(msgResults->font());
    const int columns = msgResults->columnCount();
    QList<int> needs;
    QList<int> design;
    int totalNeeds = 0;
    int totalDesign = 0;
    for (int col = 0; col < columns; ++col) {
        int widest = msgResults->horizontalHeader()->sectionSizeHint(col);
        for (int row = 0; row < msgResults->rowCount(); ++row) {
            if (const QTableWidgetItem* item = msgResults->item(row, col))
                widest = std::max(widest, Controls::cellTextWidth(msgResults, item->text()));
        }
        needs << widest;
        design << fm.horizontalAdvance(columnCaptions()[col]);
        totalNeeds += widest;
        totalDesign += design.last();
    }
    // The vertical bar takes its strip only when the lines overflow the view.
    const int frame = 2 * msgResults->frameWidth();
    const bool scrolls = msgResults->verticalHeader()->length()
        > msgResults->height() - frame - msgResults->horizontalHeader()->height();
    int room = msgResults->width() - frame - (scrolls ? msgResults->verticalScrollBar()->sizeHint().width() : 0);
    // The stand-in face is wider than the design's: before a text gives way
    // the grid grows into the rest of its frame, as it grows to hold its lines.
    const int spare = msgResults->parentWidget()->width() - msgResults->geometry().right() - 1;
    if (const int grow = std::min(totalNeeds - room, spare); grow > 0) {
        Twips::setWidth(msgResults, Twips::fromPixels(msgResults->width() + grow));
        room += grow;
    }
    if (totalNeeds > room) {
        const int header = msgResults->horizontalHeader()->sectionSizeHint(0);
        needs[0] = std::max(header, needs[0] - (totalNeeds - room));
    } else {
        int spare = room - totalNeeds;
        for (int col = 0; col < columns; ++col) {
            const int share = col == columns - 1 ? spare : (room - totalNeeds) * design[col] / totalDesign;
            needs[col] += share;
            spare -= share;
        }
    }
    for (int col = 0; col < columns; ++col)
        msgResults->setColumnWidth(col, needs[col]);
}

int frmResBrief::CurrentLine() const
{
    return msgResults->currentRow() + 1;
}

void frmResBrief::setCurrentLine(int line)
{
    msgResults->setCurrentCell(line - 1, 0);
}

void frmResBrief::cmdDelRes_Click()
{
    const int line = CurrentLine();
    msgResults->setCurrentCell(line - 1, 0);
    if (line < 1 || line > mRows.size()) {
        MsgBox("Please Select a Row to Delete", vbInformation, "Results");
        return;
    }
    // The question names the result as its line shows it, and the result
    // named is the one deleted, wherever the current line is by the answer.
    const SavedResults::Row chosen = mRows[line - 1];
    const QStringList shown = lineTexts(chosen);
    const QString named = QStringList{shown[kNameColumn], shown[kDateColumn], shown[kTimeColumn]}.join(", ");
    if (MsgBox("Do You Want to Delete the Selected Result\n" + named, vbYesNo, "Resuts") != vbYes)
        return;
    try {
        SavedResults::Delete(gconDB, chosen.fileName);
    } catch (const ResultFileError& e) {
        MsgBox(e.message, vbExclamation, "Results");
        return;
    }
    const auto at = std::find_if(mRows.begin(), mRows.end(),
                                 [&](const SavedResults::Row& r) { return r.fileName == chosen.fileName; });
    if (at == mRows.end())
        return;
    const int row = int(at - mRows.begin());
    mRows.removeAt(row);
    msgResults->removeRow(row);
    if (msgResults->rowCount() < kDesignDataLines)
        msgResults->setRowCount(kDesignDataLines);
}

void frmResBrief::cmdBack_Click()
{
    Forms::unload(this);
}

void frmResBrief::msgResults_DblClick()
{
    const int line = CurrentLine();
    if (line < 1 || line > mRows.size()) {
        MsgBox("No Results Found", vbInformation, "Results");
        return;
    }
    const SavedResults::Row row = mRows[line - 1];
    try {
        runAction("The result was not opened", "open it again",
                  [&] { SavedResults::Reopen(gconDB, row.fileName); });
    } catch (const ResultFileError& e) {
        MsgBox(e.message, vbExclamation, "Results");
        return;
    }
    gstrCandidateName = row.candidateName;
    gstrExamTitle = row.examName;
    gvarExamDate = row.date;
    gvarExamTime = row.time;
    GradeScores scores;
    scores.maxScore = row.maxScore;
    scores.passScore = row.passScore;
    scores.scoreObt = row.score;
    scores.perObt = row.percentage;
    frmGrade::PresetScores(scores);

    frmGrade& grade = Forms::get<frmGrade>();
    // The stored verdict replaces what the load worked out.
    grade.lblResultDsip->setCaption(row.result);
    if (row.result == "Pass")
        VbColor::setForeColor(grade.lblResultDsip, kPassColour);
    else if (row.result == "Fail")
        VbColor::setForeColor(grade.lblResultDsip, kFailColour);
    Forms::show(grade);
    hide();
}

void frmResBrief::RestoreCandidateName()
{
    gstrCandidateName = mstrOwnCandidateName;
}

void frmResBrief::Form_Unload(int& cancel)
{
    Q_UNUSED(cancel);
    RestoreCandidateName();
    gblnSavedResultView = false;
    frmMode& mode = Forms::get<frmMode>();
    mode.optConfig->setVisible(true);
    Forms::show(mode);
}

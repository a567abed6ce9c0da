#include "frmResBrief.h"

#include "Controls.h"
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
#include <QPalette>
#include <QScrollBar>
#include <QTableWidget>

using namespace Module1;

namespace {

// The grid keeps at least nine data lines.
constexpr int kDesignDataLines = 9;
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
    msgResults->setSelectionMode(QAbstractItemView::NoSelection);
    // The current cell is not highlighted: the selection colours are the plain window colours.
    QPalette plain = msgResults->palette();
    plain.setColor(QPalette::Highlight, plain.color(QPalette::Base));
    plain.setColor(QPalette::HighlightedText, plain.color(QPalette::Text));
    msgResults->setPalette(plain);
    msgResults->setStyleSheet(
        "QTableWidget { gridline-color: palette(window-text); }"
        "QHeaderView::section { background-color: palette(window); border: 1px solid palette(window-text); }");
    QStringList headers;
    const QFontMetrics fm(big);
    QList<int> widths;
    int total = 0;
    for (const QString& caption : columnCaptions()) {
        headers << caption.trimmed();
        widths << fm.horizontalAdvance(caption);
        total += widths.last();
    }
    // The stand-in fonts are wider than the design's: the columns keep their
    // proportions but are scaled down to show all seven within the grid.
    const int room = Twips::toPixels(9255) - msgResults->verticalScrollBar()->sizeHint().width() - 8;
    for (int col = 0; col < widths.size(); ++col)
        msgResults->setColumnWidth(col, total > room ? widths[col] * room / total : widths[col]);
    // Ten lines (the header and nine results) fill the grid's height.
    msgResults->verticalHeader()->setMinimumSectionSize(fm.height());
    msgResults->verticalHeader()->setDefaultSectionSize(fm.height());
    msgResults->horizontalHeader()->setFixedHeight(fm.height() + 2);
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
    setCurrentLine(mRows.size() + 1);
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
    if (MsgBox("Do You Want to Delete the Selected Result", vbYesNo, "Resuts") != vbYes)
        return;
    try {
        SavedResults::Delete(gconDB, mRows[line - 1].fileName);
    } catch (const ResultFileError& e) {
        MsgBox(e.message, vbExclamation, "Results");
        return;
    }
    mRows.removeAt(line - 1);
    msgResults->removeRow(line - 1);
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
        SavedResults::Reopen(gconDB, row.fileName);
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

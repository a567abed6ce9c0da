/*
 * Shows the questions of the current exam in a grid and lets the user jump to one of them,
 * restrict the review to a filtered set, or end the exam. Loading fills the filter box first, then
 * the grid from ReviewSheet through a ReviewGridModel whose row 0 is a hidden header line, so
 * questions start at row 1. The commands act on the loaded frmExam window and do nothing when
 * there is none. A jump unloads this form after the exam shows the question; a filter sets one
 * global flag, calls the exam and hides the form.
 */
#include "frmReview.h"

#include "Controls.h"
#include "CurrentLine.h"
#include "Database.h"
#include "EventGuard.h"
#include "Fonts.h"
#include "Forms.h"
#include "HeaderText.h"
#include "MessageBox.h"
#include "Module1.h"
#include "ReviewGridModel.h"
#include "ReviewSheet.h"
#include "TrainerBanner.h"
#include "TrainerMenus.h"
#include "VbColor.h"
#include "VbLabel.h"
#include "VbLine.h"
#include "frmAbout.h"
#include "frmExam.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QFontMetricsF>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>

#include <algorithm>
#include <functional>

using namespace Module1;

namespace {

// Design geometry, in twips.
constexpr int kClientWidth = 11880;
constexpr int kClientHeight = 8040;
constexpr int kLabelHeight = 300;

// The bytes run blue, green, red from the high end: C0, C0, FF gives a pale red. In this file it
// paints only the legend swatch under the grid.
constexpr VbColor::Value kBookmarkColour = 0x00C0C0FF;

// These texts are also the keys that cmbreview_Click compares with the box's current text, so the
// list and the comparison must go on sharing the same constants.
const char* const kBookmarkedFilter = "Bookmarked Questions only";
const char* const kUnansweredFilter = "Unanswered Questions only";
const char* const kIncorrectFilter = "Incorrect Questions only";
const char* const kRowTip = "Please Double click to go to that question.";

// The grid's header row; each column as wide as its text.
const QString kGridColumns[] = {" S.No ", "QID ", "Question" + QString(114, ' '), "Attempted"};

// The width of the mark around the current row.
constexpr int kCurrentRowFrame = 2;

// A cell of the grid. The answered mark is centred in its cell, both ways. The
// current row is marked by a frame in the highlight colour round the row, so
// that its cells keep their bookmark colour.
class ReviewCell : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Lets the style draw the background and text from an altered copy of the option, then paints
    // the icon and the frame on top. The frame must come last, or the cell's own background would
    // cover it.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        const bool current = opt.state.testFlag(QStyle::State_Selected);
        // With the selected state left in, the style would fill the cell with the highlight
        // colour. It is read into current first, because the frame still depends on it.
        opt.state &= ~QStyle::State_Selected;
        const QIcon mark = opt.icon;
        opt.icon = QIcon();
        // The icon is taken out of the option so that the style neither draws it at the text's
        // side nor reserves room for it; the saved copy is painted centred below.
        opt.features &= ~QStyleOptionViewItem::HasDecoration;
        const QWidget* view = opt.widget;
        QStyle* style = view ? view->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, view);
        if (!mark.isNull()) {
            const QSize size = mark.actualSize(opt.decorationSize);
            mark.paint(painter, QStyle::alignedRect(opt.direction, Qt::AlignCenter, size, opt.rect));
        }
        if (current) {
            const QRect r = opt.rect;
            const QColor colour = opt.palette.color(QPalette::Active, QPalette::Highlight);
            painter->fillRect(r.left(), r.top(), r.width(), kCurrentRowFrame, colour);
            // bottom() is the last pixel inside the rectangle, hence the + 1. For a cell with top
            // 0 and height 20, bottom() is 19, so the strip starts at 18 and covers pixels 18 and
            // 19.
            painter->fillRect(r.left(), r.bottom() + 1 - kCurrentRowFrame, r.width(), kCurrentRowFrame, colour);
            // Each cell paints its own top and bottom strips, but only the first and last columns
            // add an upright side, so the cells join into one frame round the row.
            if (index.column() == 0)
                painter->fillRect(r.left(), r.top(), kCurrentRowFrame, r.height(), colour);
            if (index.column() == index.model()->columnCount() - 1)
                painter->fillRect(r.right() + 1 - kCurrentRowFrame, r.top(), kCurrentRowFrame, r.height(), colour);
        }
    }
};

// The filter box applies a filter only when one is chosen: Enter on the
// closed box, or a choice in its open list. The arrows, the wheel and typed
// letters on the closed box only move within it; the box's own activation
// on every such move would end the grid at the first arrow.
class FilterBox : public QComboBox {
public:
    explicit FilterBox(QWidget* parent) : QComboBox(parent)
    {
        // textActivated is also emitted for moves made on the closed box. The flag is up while the
        // base class handles such a key or wheel step, so those emissions are dropped here.
        connect(this, &QComboBox::textActivated, this, [this] {
            if (!m_movingInBox && chosen)
                chosen();
        });
    }

    // Called without arguments; the receiver reads the choice from the box itself. It may be
    // empty, so both callers test it first.
    std::function<void()> chosen;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // Enter from the number pad carries the keypad modifier, which is masked out so that both
        // Enter keys count. Enter with Shift, Ctrl or Alt goes on to the base class.
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            if (chosen)
                chosen();
            return;
        }
        // The rollback restores the flag on every way out of the function, an exception included.
        // A flag left up would silence later choices from the open list.
        const QScopedValueRollback moving(m_movingInBox, true);
        QComboBox::keyPressEvent(event);
    }

    void wheelEvent(QWheelEvent* event) override
    {
        const QScopedValueRollback moving(m_movingInBox, true);
        QComboBox::wheelEvent(event);
    }

private:
    bool m_movingInBox = false;
};

VbLabel* makeLabel(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width)
{
    auto* l = Controls::make<VbLabel>(parent, name, left, top, width, kLabelHeight);
    l->setCaption(caption);
    l->setAutoSize(true);
    return l;
}

}  // namespace

frmReview::frmReview() : VbForm("frmReview")
{
    setCaption("Review ");
    QWidget* c = client();
    c->setFont(Fonts::designFont("Book Antiqua", 9.75));
    const QFont text = Fonts::designFont("Book Antiqua", 11.25);

    // The four calls draw a rectangle from (120, 0) to (11760, 7920). In a client area of 11880 by
    // 8040 that leaves 120 twips free at the left, right and bottom.
    auto line = [&](int index, int x1, int y1, int x2, int y2) {
        auto* l = new VbLine(c);
        Controls::declare(l, QString("Line%1").arg(index));
        l->setEnds(x1, y1, x2, y2);
    };
    line(1, 120, 0, 11760, 0);
    line(2, 11760, 0, 11760, 7920);
    line(3, 120, 7920, 11760, 7920);
    line(4, 120, 0, 120, 7920);

    Picture1 = TrainerBanner::make(c, "Picture1", 240, 120, 11415, 1095);

    Frame2 = Controls::make<QFrame>(c, "Frame2", 240, 1200, 11415, 735);
    Frame2->setFont(text);
    lblcandname = makeLabel(Frame2, "lblcandname", " Candidate Name :", 240, 240, 1935);
    lblCandName1 = makeLabel(Frame2, "lblCandName1", "Candidate Name", 2280, 240, 2655);
    lblExamName = makeLabel(Frame2, "lblExamName", " Exam Name :", 5040, 240, 1575);
    lblExamName1 = makeLabel(Frame2, "lblExamName1", "Candidate Name", 6720, 240, 3615);
    lblTime = makeLabel(Frame2, "lblTime", "Time", 10440, 240, 975);

    fraReview = Controls::make<QGroupBox>(c, "fraReview", 240, 1920, 11415, 4935);
    fraReview->setTitle("Please Click On Questions to Review");
    fraReview->setFont(text);
    VbColor::setBackColor(fraReview, 0x8000000A);
    msgReview = Controls::make<QTableView>(fraReview, "msgReview", 240, 480, 10695, 3975);
    msgReview->setFont(text);
    mGrid = new ReviewGridModel(this);
    msgReview->setModel(mGrid);
    // Row 0 is the grid's fixed header line: the view's header shows it, so it
    // stays in place while the questions scroll.
    msgReview->verticalHeader()->setVisible(false);
    msgReview->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    msgReview->horizontalHeader()->setSectionsClickable(false);
    msgReview->horizontalHeader()->setHighlightSections(false);
    msgReview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    msgReview->setWordWrap(false);
    // A view does not take ownership of its delegate, so the delegate gets the view as parent and
    // is deleted with it.
    msgReview->setItemDelegate(new ReviewCell(msgReview));
    CurrentLine::Attach(msgReview, [this](int row) { runGuarded([this, row] { msgReview_DblClick(row); }); });
    // Without tracking, move events arrive only while a button is held, and the row tip would not
    // follow the pointer.
    msgReview->viewport()->setMouseTracking(true);
    msgReview->viewport()->installEventFilter(this);
    // The row tip belongs to the rows: none over the header or the scroll bars.
    for (QWidget* w : {static_cast<QWidget*>(msgReview->verticalScrollBar()),
                       static_cast<QWidget*>(msgReview->horizontalScrollBar())}) {
        w->installEventFilter(this);
        // The widget that holds each scroll bar is watched too, since the pointer can rest on it
        // beside the bar.
        w->parentWidget()->installEventFilter(this);
    }
    msgReview->horizontalHeader()->installEventFilter(this);
    msgReview->horizontalHeader()->viewport()->installEventFilter(this);
    connect(msgReview, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { msgReview_DblClick(index.row()); });

    lblColor = Controls::make<QLabel>(fraReview, "lblColor", 7560, 4560, 255, 255);
    VbColor::setBackColor(lblColor, kBookmarkColour);
    Label3 = makeLabel(fraReview, "Label3", "Indicates BookMarked Questions", 7920, 4560, 3135);

    Frame5 = Controls::make<QFrame>(c, "Frame5", 240, 6960, 11415, 855);
    Frame5->setFont(text);
    cmdClose = Controls::make<QPushButton>(Frame5, "cmdClose", 960, 240, 1815, 375);
    cmdClose->setText("&Close");
    lblreview = makeLabel(Frame5, "lblreview", "Review :", 4560, 240, 855);
    // The local variable keeps the FilterBox type because chosen is not a member of QComboBox.
    auto* filter = Controls::make<FilterBox>(Frame5, "cmbreview", 5520, 240, 3135, 420);
    filter->chosen = guarded(this, &frmReview::cmbreview_Click);
    cmbreview = filter;
    // The placeholder shows while no entry is current, the state in which FillReviewCombo leaves
    // the box.
    cmbreview->setPlaceholderText("[SELECT]");
    cmdGrade = Controls::make<QPushButton>(Frame5, "cmdGrade", 9240, 240, 1815, 375);
    cmdGrade->setText(" &End Exam");

    connect(cmdClose, &QPushButton::clicked, this, guarded(this, &frmReview::cmdClose_Click));
    connect(cmdGrade, &QPushButton::clicked, this, guarded(this, &frmReview::cmdGrade_Click));

    buildMenus();
    setClientSize(kClientWidth, kClientHeight);
    setFixedBorder();
    centerOnScreen();
}

frmReview::~frmReview() = default;

void frmReview::buildMenus()
{
    QMenu* options = TrainerMenus::addResultMenus(this, [] { ExitToConsole(); }, "mnuTxtSize");
    TrainerMenus::addItem(options, "mnuPrint", "&Print Screen", {}, false);

    TrainerMenus::addHelpMenu(
        this, [this] { runGuarded([this] { Forms::showModal(Forms::get<frmAbout>(), this); }); }, "mnuCont",
        "mnuDisc");
}

// --- Load ---------------------------------------------------------------------------

void frmReview::Form_Load()
{
    FillReviewCombo();
    FillGrid();
    // The last argument is the label that stands next to the right in the header row: lblExamName
    // at 5040 after the candidate's name at 2280, and lblTime at 10440 after the exam title at
    // 6720.
    HeaderText::Show(lblCandName1, gstrCandidateName, lblExamName);
    HeaderText::Show(lblExamName1, gstrExamTitle, lblTime);
}

void frmReview::FillReviewCombo()
{
    cmbreview->addItem(kBookmarkedFilter);
    cmbreview->addItem(kUnansweredFilter);
    // Offered only outside exam mode, so the list cannot reveal wrong answers while an exam is
    // being taken.
    if (!gblnExamMode)
        cmbreview->addItem(kIncorrectFilter);
    // Nothing is preselected. Enter on the untouched box then gives a text that matches no filter,
    // and cmbreview_Click returns without effect.
    cmbreview->setCurrentIndex(-1);
}

void frmReview::FillGrid()
{
    mGrid->setRows(ReviewSheet::Build(gblnExamMode), QIcon(ProgramPath("correct.gif")),
                   QIcon(ProgramPath("incorrect.gif")));
    // Done after setRows, when the model has its row 0. The row stays in the model, so grid row
    // numbers and model row numbers agree.
    msgReview->setRowHidden(0, true);
    const QFontMetrics metrics(msgReview->font());
    // The number columns hold their longest number whole: a question id has up
    // to five digits, wider than "QID ". A run of the widest digit is as wide
    // as any number of its length.
    int longest[2] = {0, 0};
    // Starts at 1 to pass over the header line. Lengths are counted in characters, and a minus
    // sign counts as one, which is why it is among the characters measured below.
    for (int row = 1; row < mGrid->rowCount(); ++row) {
        longest[0] = std::max<int>(longest[0], QString::number(mGrid->rowAt(row).index).size());
        longest[1] = std::max<int>(longest[1], QString::number(mGrid->rowAt(row).qid).size());
    }
    const QFontMetricsF exact(msgReview->font());
    QChar widestDigit = '0';
    for (const QChar c : QStringLiteral("-0123456789")) {
        if (exact.horizontalAdvance(c) > exact.horizontalAdvance(widestDigit))
            widestDigit = c;
    }
    // Every column starts from its caption, trailing blanks included, plus one average character.
    // The two number columns may grow: if the longest id is 12345, the QID column is measured with
    // five of the widest digit.
    for (int col = 0; col < 4; ++col) {
        int width = metrics.horizontalAdvance(kGridColumns[col]) + metrics.averageCharWidth();
        if (col < 2)
            width = std::max(width, Controls::cellTextWidth(msgReview, QString(longest[col], widestDigit)));
        msgReview->setColumnWidth(col, width);
    }
}

// Reads a cell as the text shown, through the model's display role, so callers convert numbers
// back themselves.
QString frmReview::GridText(int row, int col) const
{
    return mGrid->data(mGrid->index(row, col), Qt::DisplayRole).toString();
}

// --- Commands --------------------------------------------------------------------------

void frmReview::cmdClose_Click()
{
    Forms::unload(this);
}

// Raises the flag of the chosen filter before calling the exam's matching method, so the flag is
// already set when that method runs. Text that matches no filter leaves both the flags and the
// form alone.
void frmReview::cmbreview_Click()
{
    frmExam* exam = Forms::loaded<frmExam>();
    if (!exam)
        return;
    const QString choice = cmbreview->currentText();
    if (choice == kBookmarkedFilter) {
        gblnRevBookmarkOnly = true;
        exam->rev_bookmarkques();
    } else if (choice == kUnansweredFilter) {
        gblnRevUnansOnly = true;
        exam->rev_unansques();
    } else if (choice == kIncorrectFilter) {
        gblnRevIncorrectOnly = true;
        exam->rev_incorrectques();
    } else {
        return;
    }
    // The exam window discards the hidden grid; it is built afresh at the next opening.
    if (!isUnloaded())
        hide();
}

// Takes a model row, where 1 is the first question; row 0 and rows past the end are ignored. The
// double click and the current-line handler both arrive here.
void frmReview::msgReview_DblClick(int row)
{
    frmExam* exam = Forms::loaded<frmExam>();
    if (!exam || row < 1 || row >= mGrid->rowCount())
        return;
    try {
        msgReview->setCurrentIndex(mGrid->index(row, 0));
        // The S.No column holds the question's position, not its id. A row showing 7 gives index
        // 7, QuestIds maps that to a QId, and the exam displays the question with that id.
        const int index = GridText(row, 0).toInt();
        exam->mintCurQuesInd = index;
        // Must precede DispQuestNOpts: strQuestType is passed as it stands for the question being
        // replaced.
        exam->ClearQuesControls(exam->strQuestType);
        // INDEX is an SQL keyword, so the column name has to be quoted.
        const QVariant qid = gconDB.Scalar("SELECT QId FROM QuestIds WHERE \"Index\" = ?", {index});
        // A missing question becomes a DbError so that it takes the same path as a failed query:
        // the message reads "3021-No current record." and the grid stays open.
        if (qid.isNull())
            throw DbError(3021, "No current record.");
        exam->DispQuestNOpts(qid.toInt());
        // A doubly stored bookmark still counts as a bookmark.
        exam->ShowBookMarkState();
        // Reached only when everything above succeeded; after an error the user can pick another
        // row.
        Forms::unload(this);
    } catch (const DbError& e) {
        MsgBox(QString::number(e.number) + "-" + e.description);
    } catch (const std::exception& e) {
        // Errors without a number of their own are shown with 0, keeping the number-text form of
        // the message above.
        MsgBox("0-" + QString::fromLocal8Bit(e.what()));
    }
}

void frmReview::cmdGrade_Click()
{
    if (frmExam* exam = Forms::loaded<frmExam>())
        exam->EndExam(EndReason::ReviewGrid);
}

QLabel* frmReview::TimeLabel()
{
    return lblTime;
}

// Takes the same path as the End Exam button, so the exam receives EndReason::ReviewGrid here as
// well.
void frmReview::CloseForTimeUp()
{
    cmdGrade_Click();
}

void frmReview::msgReview_MouseMove(const QPoint& pos)
{
    // rowAt expects viewport coordinates, which is what the filtered viewport events carry. It
    // gives -1 below the last row, and the tip is then cleared.
    const int row = msgReview->rowAt(pos.y());
    msgReview->setToolTip(row >= 1 ? kRowTip : QString());
}

bool frmReview::eventFilter(QObject* watched, QEvent* event)
{
    // Swallows tip requests from the header, the scroll bars and their holders. Left unhandled,
    // they would pass up to the grid and show its row tip there.
    if (event->type() == QEvent::ToolTip && watched != msgReview->viewport() && watched != msgReview)
        return true;
    if (watched == msgReview->viewport() && event->type() == QEvent::MouseMove)
        msgReview_MouseMove(static_cast<QMouseEvent*>(event)->position().toPoint());
    // The move is only observed: it goes on to the base class, so the grid still handles it.
    return VbForm::eventFilter(watched, event);
}

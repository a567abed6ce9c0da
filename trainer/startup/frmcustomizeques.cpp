/*
 * Lists the categories in a grid with separate check boxes beside it, and rewrites Cust_Ques from
 * the outcome. Loading fills the rows first and then creates the boxes; box i belongs to row i -
 * 1, a pairing that the Space key, the alignment and the saving all rely on. The boxes are
 * children of the client area and not of the grid, so they are placed again when the grid scrolls
 * or the window is shown. Both buttons replace the table's content in one batch and then unload
 * the window.
 */
#include "frmcustomizeques.h"

#include "Controls.h"
#include "EventGuard.h"
#include "FailureMessage.h"
#include "Fonts.h"
#include "Forms.h"
#include "Module1.h"
#include "VbLabel.h"
#include "VbOptionButton.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>

using namespace Module1;

namespace {

constexpr int kClientWidth = 9075;
constexpr int kClientHeight = 4035;
constexpr int kGridLeft = 120;
constexpr int kGridTop = 960;
constexpr int kGridWidth = 8415;
constexpr int kGridHeight = 2295;
constexpr int kRowHeight = 335;  // the step the design gives the check boxes
// In twips, like the other measures here. The grid ends at 120 + 8415 = 8535, so the boxes stand
// 105 to the right of it.
constexpr int kCheckLeft = 8640;
// Places the hidden template only; AlignChecks works out the top of each loaded box from its row.
constexpr int kCheckTop = 1100;
constexpr int kCheckWidth = 255;
constexpr int kCheckHeight = 300;

// The grid's format: the blanks inside each caption give its column's width.
const char* const kColumnFormats[] = {
    " S.No  ",
    "Category                                                                 ",
    "No.of Question Available",
};

}  // namespace

frmcustomizeques::frmcustomizeques() : VbForm("frmcustomizeques")
{
    setCaption("Customize Questions");
    QWidget* c = client();
    c->setFont(Fonts::designFont("Book Antiqua", 11.25));

    lblcust = Controls::make<VbLabel>(c, "lblcust", 120, 240, 8565, 330);
    lblcust->setWordWrap(true);
    lblcust->setAutoSize(true);
    lblcust->setCaption(
        "Customize the question categories for the exam by checking or unchecking the categories");

    msflexcust = Controls::make<QTableWidget>(c, "msflexcust", kGridLeft, kGridTop, kGridWidth, kGridHeight);
    msflexcust->setColumnCount(3);
    msflexcust->verticalHeader()->setVisible(false);
    msflexcust->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    msflexcust->verticalHeader()->setDefaultSectionSize(Twips::toPixels(kRowHeight));
    msflexcust->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    msflexcust->horizontalHeader()->setFixedHeight(Twips::toPixels(kRowHeight));
    msflexcust->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Scrolling by pixels can leave a row partly in view, a case AlignChecks handles by hiding
    // that row's box.
    msflexcust->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The header keeps its face whichever cell is current: its columns are as
    // wide as the captions in that face, and a bold one would be cut.
    msflexcust->horizontalHeader()->setHighlightSections(false);
    // The filter sees key presses before the grid does, which lets Space act on the check boxes.
    msflexcust->installEventFilter(this);
    const QFontMetrics metrics(msflexcust->font());
    QStringList captions;
    for (int col = 0; col < 3; ++col) {
        // The width is measured on the untrimmed text, while the header shows the trimmed caption.
        // One average character is added as a margin.
        const QString format = kColumnFormats[col];
        captions << format.trimmed();
        msflexcust->setColumnWidth(col, metrics.horizontalAdvance(format) + metrics.averageCharWidth());
    }
    msflexcust->setHorizontalHeaderLabels(captions);

    auto* templ = Controls::make<VbCheckBox>(c, "chkcust", kCheckLeft, kCheckTop, kCheckWidth, kCheckHeight);
    // The template is element 0 and stays hidden; the boxes of the rows start at 1.
    templ->setVisible(false);
    chkcust.setTemplate(templ);

    cmdcancel = Controls::make<QPushButton>(c, "cmdcancel", 5040, 3480, 1335, 375);
    cmdcancel->setText("&Cancel");
    cmdsaveclose = Controls::make<QPushButton>(c, "cmdsaveclose", 6480, 3480, 1935, 375);
    cmdsaveclose->setText("Save && Close");

    // Enter saves the choice, Esc cancels; Enter on a focused button presses that button.
    setDefaultButton(cmdsaveclose);
    setCancelButton(cmdcancel);

    connect(cmdcancel, &QPushButton::clicked, this, guarded(this, &frmcustomizeques::cmdcancel_Click));
    connect(cmdsaveclose, &QPushButton::clicked, this, guarded(this, &frmcustomizeques::cmdsaveclose_Click));
    connect(msflexcust->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { AlignChecks(); });
    // The range can change without a scroll, for instance when rows are added, and the boxes must
    // follow then too.
    connect(msflexcust->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { AlignChecks(); });

    setClientSize(kClientWidth, kClientHeight);
    setFixedBorder();
    centerOnScreen();
}

void frmcustomizeques::Form_Load()
{
    msflexcust->setRowCount(0);
    // Counting in a subquery keeps a category without questions in the list, with 0; an inner join
    // to Questions would drop it.
    Recordset rs = gconDB.OpenRecordset(
        "SELECT c.\"Index\" AS CatIndex, c.CatName AS CatName, "
        "(SELECT count(*) FROM Questions q WHERE q.CatInd = c.\"Index\") AS Questions "
        "FROM Categories c ORDER BY c.\"Index\"");
    // The first column shows a running number and not the category's Index: Indexes 2, 5 and 9
    // appear as 1, 2 and 3.
    for (int n = 1; !rs.Eof(); rs.MoveNext(), ++n) {
        const int row = msflexcust->rowCount();
        msflexcust->insertRow(row);
        msflexcust->setItem(row, 0, new QTableWidgetItem(QString::number(n)));
        msflexcust->setItem(row, 1, new QTableWidgetItem(rs.Fields("CatName").toString()));
        msflexcust->setItem(row, 2, new QTableWidgetItem(rs.Fields("Questions").toString()));
    }
    AddCategoryChecks();
}

// Needs the grid filled beforehand, since AlignChecks hides a box that has no row. The count
// covers the same unfiltered table as the rows, which gives one box per row.
void frmcustomizeques::AddCategoryChecks()
{
    const int k = gconDB.Scalar("SELECT count(*) FROM Categories").toInt();
    // The loaded boxes follow the grid in the tab order, before the buttons.
    QWidget* before = msflexcust;
    for (int i = 1; i <= k; ++i) {
        VbCheckBox* box = chkcust.load(i);
        // Each category starts checked; what Cust_Ques holds at this point is not read.
        box->setValue(1);
        setTabOrder(before, box);
        before = box;
    }
    // With two categories the chain is grid, box 1, box 2, Cancel, Save. With none, Cancel follows
    // the grid directly.
    setTabOrder(before, cmdcancel);
    setTabOrder(cmdcancel, cmdsaveclose);
    AlignChecks();
}

bool frmcustomizeques::eventFilter(QObject* watched, QEvent* event)
{
    // Space ticks or clears the check box of the grid's current row, also one
    // whose box is scrolled out of sight with its row.
    if (watched == msflexcust && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space
        && static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
        const int index = msflexcust->currentRow() + 1;
        // Without a current row currentRow() is -1, which would give index 0 and so toggle the
        // hidden template. Row 2 leads to box 3.
        if (msflexcust->currentRow() >= 0 && chkcust.exists(index)) {
            VbCheckBox* box = chkcust(index);
            box->setValue(box->Value() ? 0 : 1);
        }
        // Space is used up even when no box was toggled, so the grid does not act on it.
        return true;
    }
    return VbForm::eventFilter(watched, event);
}

void frmcustomizeques::AlignChecks()
{
    // The viewport is mapped to the client area because the boxes are positioned there. It
    // excludes the header, so row positions count from below it.
    const QRect viewport(msflexcust->viewport()->mapTo(client(), QPoint(0, 0)), msflexcust->viewport()->size());
    for (int i : chkcust.indexes()) {
        if (i == 0)
            continue;
        VbCheckBox* box = chkcust(i);
        const int row = i - 1;
        if (row >= msflexcust->rowCount()) {
            box->setVisible(false);
            continue;
        }
        const QRect cell = msflexcust->visualRect(msflexcust->model()->index(row, 0));
        const int rowTop = viewport.top() + cell.top();
        // Centres the box in its row: a row 22 pixels high and a box of 20 leave 1 pixel above.
        const int boxTop = rowTop + (cell.height() - Twips::toPixels(kCheckHeight)) / 2;
        Twips::setGeometry(box, kCheckLeft, Twips::fromPixels(boxTop), kCheckWidth, kCheckHeight);
        // Only a row that is wholly in view shows its box. QRect's bottom is the last pixel
        // inside, so in a viewport 100 high a bottom of 99 shows the box and 100 hides it.
        box->setVisible(cell.top() >= 0 && cell.bottom() < viewport.height());
    }
}

void frmcustomizeques::showEvent(QShowEvent* event)
{
    VbForm::showEvent(event);
    // The grid's layout may not be final before the window is shown, so the positions set during
    // loading are worked out again.
    AlignChecks();
}

void frmcustomizeques::SaveCustQues()
{
    // The deletion and all inserts belong to one batch, committed after the last row, so that the
    // old choice is replaced as a whole.
    Connection::Batch batch(gconDB);
    gconDB.Execute("DELETE FROM Cust_Ques");
    for (int row = 0; row < msflexcust->rowCount(); ++row) {
        const int index = row + 1;
        // Unchecked rows add nothing; with no box checked, Cust_Ques ends up empty.
        if (!chkcust.exists(index) || chkcust(index)->Value() == 0)
            continue;
        const QTableWidgetItem* name = msflexcust->item(row, 1);
        // The grid does not hold the category's Index, so the text of column 1 selects the
        // questions and the join supplies the Index to store.
        gconDB.Execute("INSERT INTO Cust_Ques (Qid, catind) SELECT q.QId, c.\"Index\" FROM Questions q "
                       "JOIN Categories c ON c.\"Index\" = q.CatInd WHERE c.CatName = ? ORDER BY q.QId",
                       {name ? name->text() : QString()});
    }
    batch.commit();
}

void frmcustomizeques::cmdsaveclose_Click()
{
    runAction("The choice of categories was not saved", FailureMessage::PressAgain(cmdsaveclose->text()),
              [this] { SaveCustQues(); });
    Forms::unload(this);
}

void frmcustomizeques::cmdcancel_Click()
{
    // The check boxes are not consulted here. The join still leaves out questions whose CatInd
    // matches no category.
    runAction("The choice of categories was not saved", FailureMessage::PressAgain(cmdcancel->text()), [] {
        Connection::Batch batch(gconDB);
        gconDB.Execute("DELETE FROM Cust_Ques");
        gconDB.Execute("INSERT INTO Cust_Ques (Qid, catind) SELECT q.QId, c.\"Index\" FROM Questions q "
                       "JOIN Categories c ON c.\"Index\" = q.CatInd ORDER BY q.QId");
        batch.commit();
    });
    Forms::unload(this);
}

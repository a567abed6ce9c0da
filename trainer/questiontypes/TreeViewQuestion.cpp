#include "TreeViewQuestion.h"

#include "AnswerJudge.h"
#include "EventGuard.h"
#include "FocusMarkDelegate.h"
#include "Fonts.h"
#include "Module1.h"
#include "Twips.h"
#include "VbColor.h"
#include "VbLabel.h"
#include "VbScrollBar.h"

#include "MessageBox.h"

#include <QFrame>
#include <QScrollBar>
#include <algorithm>
#include <utility>
#include <QHeaderView>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>

using namespace Module1;

namespace {

constexpr int kKeyRole = Qt::UserRole;
constexpr int kTagRole = Qt::UserRole + 1;

// The image list's three 7 x 7 pictures.
QIcon DrawImage(int picture)
{
    QPixmap pm(7, 7);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    switch (picture) {
    case 1: p.fillRect(0, 0, 7, 7, QColor(255, 128, 192)); break;  // pink square
    case 2: p.fillRect(0, 0, 7, 7, QColor(0, 160, 0)); break;      // green square
    default:
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 255));
        p.drawEllipse(QRectF(0.5, 0.5, 6, 6));  // blue dot
        break;
    }
    p.end();
    return QIcon(pm);
}

}  // namespace

TreeViewQuestion::TreeViewQuestion(ExamWindow& exam) : QuestionTypeHandler(exam)
{
    QFrame* panel = exam.FraTreeviewType;
    Twips::setGeometry(panel, kPanelLeft, kPanelTop, kPanelWidth, kPanelHeight);
    Twips::setGeometry(exam.VSctreeview, kBarLeft, 0, kBarWidth, kPanelHeight);
    VbColor::setBackColor(panel, VbColor::vbWhite);
    panel->setFont(Fonts::designFont("Book Antiqua", 9.75));

    lbltreequs = Controls::make<VbLabel>(panel, "lbltreequs", 240, 360, 9000, 300);
    Controls::declare(lbltreequs, "lbltreequs", 0);
    lbltreequs->setWordWrap(true);
    lbltreequs->setAutoSize(true);
    VbColor::setBackColor(lbltreequs, VbColor::vbWhite);
    lbltreequs->setVisible(false);
    lbltreequs->ensurePolished();

    TvwQuestion = Controls::make<QTreeWidget>(panel, "TvwQuestion", 1560, 1680, 2175, 1935);
    TvwQuestion->setHeaderHidden(true);
    TvwQuestion->setColumnCount(1);
    TvwQuestion->setIconSize(QSize(7, 7));
    // Node texts are never cut: the column is as wide as its widest node, and
    // the tree scrolls sideways when that is wider than the tree.
    TvwQuestion->header()->setStretchLastSection(false);
    TvwQuestion->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    TvwQuestion->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    TvwQuestion->setItemDelegate(new FocusMarkDelegate(TvwQuestion));
    for (int picture = 1; picture <= 3; ++picture)
        mImages << DrawImage(picture);

    const QFont arrows = Fonts::designFont("Book Antiqua", 14.25, true);
    cmdtreeadd = Controls::make<QPushButton>(panel, "cmdtreeadd", 3960, 2160, 735, kButtonHeight);
    cmdtreeadd->setText("<<");
    cmdtreeadd->setFont(arrows);
    cmdtreeremove = Controls::make<QPushButton>(panel, "cmdtreeremove", 3960, 3000, 735, kButtonHeight);
    cmdtreeremove->setText(">>");
    cmdtreeremove->setFont(arrows);
    lstanswer = Controls::make<QListWidget>(panel, "lstanswer", 6360, 1560, 2775, 2835);

    QObject::connect(TvwQuestion, &QTreeWidget::itemClicked, TvwQuestion, [this](QTreeWidgetItem* node, int) {
        runGuarded([&] { TvwQuestion_NodeClick(node); });
    });
    // The arrow keys move the highlight too: the buttons act on the node that
    // shows highlighted, however it got there. Changes the program makes to
    // the tree run with the signals blocked and then put the highlight back on
    // the key's node (see ShowKeyHighlighted).
    QObject::connect(TvwQuestion, &QTreeWidget::itemSelectionChanged, TvwQuestion,
                     [this] { mstrTreeSelKey = KeyOf(TvwQuestion->selectedItems().value(0)); });
    QObject::connect(cmdtreeadd, &QPushButton::clicked, cmdtreeadd, [this] { runGuarded([this] { cmdtreeadd_Click(); }); });
    QObject::connect(cmdtreeremove, &QPushButton::clicked, cmdtreeremove,
                     [this] { runGuarded([this] { cmdtreeremove_Click(); }); });

    exam.VSctreeview->setSmallChange(kScrollStep);
    exam.VSctreeview->setLargeChange(kScrollStep);
    QObject::connect(exam.VSctreeview, &VbScrollBar::Change, exam.VSctreeview,
                     [this] { runGuarded([this] { VSctreeview_Change(); }); });
}

QString TreeViewQuestion::KeyOf(const QTreeWidgetItem* node)
{
    return node ? node->data(0, kKeyRole).toString() : QString();
}

int TreeViewQuestion::TagOf(const QTreeWidgetItem* node)
{
    return node ? node->data(0, kTagRole).toInt() : 0;
}

bool TreeViewQuestion::AddNode(const QString& parentKey, const QString& key, const QString& text, int picture, int tag)
{
    if (mNodes.contains(key))
        return false;
    QTreeWidgetItem* parent = nullptr;
    if (!parentKey.isEmpty()) {
        parent = mNodes.value(parentKey);
        if (!parent)
            return false;
    }
    const QSignalBlocker quiet(TvwQuestion);
    auto* node = new QTreeWidgetItem(QStringList{text});
    node->setData(0, kKeyRole, key);
    node->setData(0, kTagRole, tag);
    node->setIcon(0, ImageList1(picture));
    if (parent)
        parent->addChild(node);
    else
        TvwQuestion->addTopLevelItem(node);
    mNodes.insert(key, node);
    mKeyOrder << key;
    return true;
}

void TreeViewQuestion::RemoveNode(const QString& key)
{
    QTreeWidgetItem* node = mNodes.take(key);
    if (!node)
        return;
    mKeyOrder.removeAll(key);
    // A node put back later under the same key is another node, which the
    // candidate has not highlighted.
    if (key == mstrTreeSelKey)
        mstrTreeSelKey.clear();
    {
        const QSignalBlocker quiet(TvwQuestion);
        delete node;  // placed items have no children
    }
    ShowKeyHighlighted();
}

void TreeViewQuestion::ShowKeyHighlighted()
{
    // The tree moves its highlight to a neighbour when the highlighted node
    // goes; the buttons would then act on another node than the one shown.
    // The highlight stays on the key's node, or on none.
    const QSignalBlocker quiet(TvwQuestion);
    QTreeWidgetItem* node = mNodes.value(mstrTreeSelKey);
    if (!node)
        mstrTreeSelKey.clear();
    TvwQuestion->setCurrentItem(node);
    if (!node)
        TvwQuestion->clearSelection();
}

// --- Building ------------------------------------------------------------------------------

void TreeViewQuestion::DispTreeViewQues()
{
    // Node ids repeat from question to question: a key remembered from the last
    // tree must not name a node of this one.
    mstrTreeSelKey.clear();
    ForgetPlacement();
    DispTreeViewQusText();

    // Rows that do not fit the two levels (a third level, a parent not added
    // before, a repeated id) cannot be shown: they are left out and the
    // candidate is told the question is incomplete, since it can no longer be
    // answered right.
    bool incomplete = false;
    Recordset nodes = gconDB.OpenRecordset(
        "SELECT Nodeid, Parentnodeid, NodeName FROM NodeQus WHERE Qid = ? ORDER BY rowid", {gintCurQId});
    for (; !nodes.Eof(); nodes.MoveNext()) {
        const int id = nodes.Fields("Nodeid").toInt();
        const int parent = nodes.Fields("Parentnodeid").toInt();
        const QString name = nodes.Fields("NodeName").toString();
        if (parent == 0) {
            const QString key = "RC" + QString::number(id);
            if (AddNode(QString(), key, name, 1, id))
                mNodes.value(key)->setExpanded(true);
            else
                incomplete = true;
        } else if (!AddNode("RC" + QString::number(parent), "P" + QString::number(id), name, 2, id)) {
            incomplete = true;
        }
    }
    nodes.Close();

    Recordset items =
        gconDB.OpenRecordset("SELECT NodeAnswer, AnsId FROM NodeAns WHERE Qid = ? ORDER BY rowid", {gintCurQId});
    for (; !items.Eof(); items.MoveNext()) {
        auto* entry = new QListWidgetItem(items.Fields("NodeAnswer").toString(), lstanswer);
        entry->setData(Qt::UserRole, items.Fields("AnsId").toInt());
    }

    Recordset placed = gconDB.OpenRecordset(
        "SELECT LinkNodeid, AnsId FROM TvwAnsSelected WHERE Qid = ? ORDER BY rowid", {gintCurQId});
    for (; !placed.Eof(); placed.MoveNext()) {
        const int ansId = placed.Fields("AnsId").toInt();
        const int position = FindTreeAnsIndex(ansId);
        QListWidgetItem* entry = lstanswer->item(position);
        if (!entry || entry->data(Qt::UserRole).toInt() != ansId)
            continue;  // an item the question does not have
        const QString parentKey = "P" + QString::number(placed.Fields("LinkNodeid").toInt());
        if (AddNode(parentKey, parentKey + "CH" + QString::number(ansId), entry->text(), 3, ansId))
            mNodes.value(parentKey)->setExpanded(true);
    }

    exam.FraTreeviewType->setVisible(true);
    exam.FraTreeviewType->raise();
    // A saved result can be looked through but not changed: the tree and the
    // list stay enabled so that they scroll to every placed item, take no
    // highlight and do not fold; the buttons are off.
    const bool editable = !gblnSavedResultView;
    const auto selection = editable ? QAbstractItemView::SingleSelection : QAbstractItemView::NoSelection;
    TvwQuestion->setSelectionMode(selection);
    TvwQuestion->setItemsExpandable(editable);
    lstanswer->setSelectionMode(selection);
    for (QWidget* w : QList<QWidget*>{cmdtreeadd, cmdtreeremove})
        w->setEnabled(editable);
    ShowKeyHighlighted();
    // Every question opens at the top-left of its tree and list, not where
    // the last tree question left them scrolled.
    for (QAbstractScrollArea* view : QList<QAbstractScrollArea*>{TvwQuestion, lstanswer}) {
        view->verticalScrollBar()->setValue(0);
        view->horizontalScrollBar()->setValue(0);
    }
    SetTreeViewScroll();
    if (incomplete)
        MsgBox(QString("The tree-view data of question %1 is incomplete").arg(gintCurQId), vbExclamation);
}

void TreeViewQuestion::DispTreeViewQusText()
{
    Recordset rs = gconDB.OpenRecordset(
        "SELECT Questions.QName FROM Questions JOIN Categories ON Categories.\"Index\" = Questions.CatInd "
        "WHERE Questions.QId = ?",
        {gintCurQId});
    const QString text = rs.Eof() ? QString() : rs.Fields("QName").toString();
    mintTreeQusTop = {0};
    Twips::setWidth(lbltreequs, Twips::width(exam.FraTreeviewType) - kTextMargin);
    lbltreequs->setCaption(text);
    lbltreequs->setEnabled(!gblnSavedResultView);
    lbltreequs->setVisible(true);
    mintTreeQusTop.last() = Twips::top(lbltreequs);
    mintTreeQusTop.append(0);
    // Right after the build the list stands on the text's bottom; a scroll puts
    // it 100 lower, with the tree.
    PlaceControls(Twips::bottom(lbltreequs), 0);
}

void TreeViewQuestion::PlaceControls(int textBottom, int listGap)
{
    Twips::setTop(TvwQuestion, textBottom + kTreeGap);
    Twips::setTop(cmdtreeadd, textBottom + kTreeGap);
    // A larger window gives the buttons taller faces: ">>" keeps at least the
    // designed gap below "<<" and never covers it.
    Twips::setTop(cmdtreeremove, std::max(textBottom + kRemoveGap, Twips::bottom(cmdtreeadd) + kButtonGap));
    Twips::setTop(lstanswer, textBottom + listGap);
}

int TreeViewQuestion::FindTreeAnsIndex(int intAnsId) const
{
    for (int i = 0; i < lstanswer->count(); ++i) {
        if (lstanswer->item(i)->data(Qt::UserRole).toInt() == intAnsId)
            return i;
    }
    return 0;
}

int TreeViewQuestion::ContentBottom() const
{
    // The list reaches lower than the tree, and lower still once a scroll has
    // put it under the text with the tree's gap: the range covers it there.
    const int textBottom = Twips::bottom(lbltreequs);
    return std::max({Twips::bottom(TvwQuestion), Twips::bottom(cmdtreeremove),
                     textBottom + kListGapScrolled + Twips::height(lstanswer)});
}

void TreeViewQuestion::SetTreeViewScroll()
{
    const int bottom = ContentBottom();
    if (bottom > Twips::height(exam.FraTreeviewType)) {
        exam.VSctreeview->setVisible(true);
        exam.VSctreeview->setMax(bottom);
    }
}

// --- The candidate's moves ---------------------------------------------------------------------

void TreeViewQuestion::TvwQuestion_NodeClick(QTreeWidgetItem* node)
{
    // A saved result's tree takes no highlight and does not fold.
    if (gblnSavedResultView || !node)
        return;
    // The clicked node is the highlighted one, also after a Ctrl+click that
    // the tree took for taking the highlight off.
    mstrTreeSelKey = KeyOf(node);
    ShowKeyHighlighted();
    if (mstrTreeSelKey.contains("RC"))
        node->setExpanded(false);
}

void TreeViewQuestion::cmdtreeadd_Click()
{
    // Items go only under a sub-node of the tree on screen.
    if (mstrTreeSelKey.contains("RC") || mstrTreeSelKey.contains("CH"))
        return;
    // Tabbing into the list makes a row current without selecting it: only a
    // selected entry is placed.
    const QList<QListWidgetItem*> selected = lstanswer->selectedItems();
    if (selected.isEmpty())
        return;
    QListWidgetItem* entry = selected.first();
    if (mstrTreeSelKey.isEmpty() || !mNodes.contains(mstrTreeSelKey))
        return;
    const int ansId = entry->data(Qt::UserRole).toInt();
    const QString key = mstrTreeSelKey + "CH" + QString::number(ansId);
    if (AddNode(mstrTreeSelKey, key, entry->text(), 3, ansId)) {
        mNodes.value(mstrTreeSelKey)->setExpanded(true);
        if (mShown)
            mMovedWhileShown.insert(key);
    }
}

void TreeViewQuestion::cmdtreeremove_Click()
{
    const QString key = mstrTreeSelKey;
    if (key.contains("CH") && mNodes.contains(key)) {
        RemoveNode(key);
        if (mShown)
            mMovedWhileShown.insert(key);
    }
    // No node stays highlighted once the key is gone: "<<" waits for the next one.
    mstrTreeSelKey.clear();
    ShowKeyHighlighted();
}

// --- Saving --------------------------------------------------------------------------------------

QList<TreeViewQuestion::Placed> TreeViewQuestion::PlacedItems() const
{
    QList<Placed> out;
    for (const QString& key : mKeyOrder) {
        if (!key.contains("CH"))
            continue;
        const QTreeWidgetItem* node = mNodes.value(key);
        out.append({KeyOf(node->parent()), TagOf(node), node->text(0)});
    }
    return out;
}

void TreeViewQuestion::SaveTreeViewAns()
{
    Connection::Batch batch(gconDB);
    gconDB.Execute("DELETE FROM TvwAnsSelected WHERE Qid = ?", {gintCurQId});
    bool anyPlaced = false;
    for (const QString& key : mKeyOrder) {
        if (!key.contains("CH"))
            continue;
        const QTreeWidgetItem* node = mNodes.value(key);
        gconDB.Execute("INSERT INTO TvwAnsSelected (Qid, LinkNodeid, AnsId) VALUES (?, ?, ?)",
                       {gintCurQId, TagOf(node->parent()), TagOf(node)});
        anyPlaced = true;
    }
    if (anyPlaced)
        exam.SetQuesAttempted();
    const bool right = AnswerJudge::IsRight(gintCurQId, "TW");
    gconDB.Execute("UPDATE QuestIds SET Incorrect = ? WHERE QId = ?", {right ? 0 : 1, gintCurQId});
    batch.commit();
}

void TreeViewQuestion::Cleartreelist()
{
    const QSignalBlocker quiet(TvwQuestion);
    TvwQuestion->clear();
    mNodes.clear();
    mKeyOrder.clear();
    mstrTreeSelKey.clear();
    lstanswer->clear();
    ForgetPlacement();
}

// --- Show Ans and Reset ----------------------------------------------------------------------------

void TreeViewQuestion::RemovePlacedItems()
{
    QStringList items;
    for (const QString& key : mKeyOrder) {
        if (key.contains("CH"))
            items << key;
    }
    for (const QString& key : items)
        RemoveNode(key);
}

void TreeViewQuestion::ShowTreeViewAns()
{
    if (!mShown) {
        mBeforeShow = PlacedItems();
        mMovedWhileShown.clear();
        mShown = true;
    }
    // Only items whose sub-node is in the tree can be shown; without any there
    // is nothing to show and the candidate's placement stays.
    QList<Placed> correct;
    Recordset rs = gconDB.OpenRecordset(
        "SELECT LinkNodeid, AnsId, NodeAnswer FROM NodeAns WHERE Qid = ? ORDER BY rowid", {gintCurQId});
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString parentKey = "P" + QString::number(rs.Fields("LinkNodeid").toInt());
        if (mNodes.contains(parentKey))
            correct.append({parentKey, rs.Fields("AnsId").toInt(), rs.Fields("NodeAnswer").toString()});
    }
    if (correct.isEmpty())
        return;
    RemovePlacedItems();
    for (const Placed& p : correct) {
        if (AddNode(p.parentKey, p.parentKey + "CH" + QString::number(p.ansId), p.text, 3, p.ansId))
            mNodes.value(p.parentKey)->setExpanded(true);
    }
}

void TreeViewQuestion::HideTreeViewAns()
{
    PutBackPlacement();
}

void TreeViewQuestion::PutBackPlacement()
{
    if (!mShown)
        return;
    const auto keyOf = [](const Placed& p) { return p.parentKey + "CH" + QString::number(p.ansId); };
    const QList<Placed> before = std::exchange(mBeforeShow, {});
    const QSet<QString> moved = std::exchange(mMovedWhileShown, {});
    mShown = false;
    QList<Placed> placement;
    for (const Placed& p : before) {
        if (!moved.contains(keyOf(p)))
            placement << p;
    }
    // Items the candidate placed while the answer showed and left in place.
    for (const Placed& p : PlacedItems()) {
        if (moved.contains(keyOf(p)))
            placement << p;
    }
    RemovePlacedItems();
    for (const Placed& p : placement) {
        if (AddNode(p.parentKey, keyOf(p), p.text, 3, p.ansId))
            mNodes.value(p.parentKey)->setExpanded(true);
    }
}

void TreeViewQuestion::ForgetPlacement()
{
    mShown = false;
    mBeforeShow.clear();
    mMovedWhileShown.clear();
}

void TreeViewQuestion::Reset()
{
    ForgetPlacement();
    RemovePlacedItems();
}

void TreeViewQuestion::ResetScrollBars()
{
    // Show Ans went off with the move; the shown placement stays and is stored.
    ForgetPlacement();
}

// --- Scrolling and resizing --------------------------------------------------------------------------

void TreeViewQuestion::VSctreeview_Change()
{
    if (mintTreeQusTop.isEmpty())
        return;
    Twips::setTop(lbltreequs, mintTreeQusTop[0] - exam.VSctreeview->Value());
    PlaceControls(Twips::bottom(lbltreequs), kListGapScrolled);
}

void TreeViewQuestion::Relayout()
{
    if (exam.strQuestType != "TW" || !lbltreequs->isVisibleTo(exam.FraTreeviewType))
        return;
    exam.VSctreeview->setValue(0);
    exam.VSctreeview->setVisible(false);
    Twips::setWidth(lbltreequs, Twips::width(exam.FraTreeviewType) - kTextMargin);
    // The window's proportional pass gave the label a scaled height: fit it to its text again.
    lbltreequs->setCaption(lbltreequs->Caption());
    mintTreeQusTop = {Twips::top(lbltreequs), 0};
    PlaceControls(Twips::bottom(lbltreequs), 0);
    SetTreeViewScroll();
}

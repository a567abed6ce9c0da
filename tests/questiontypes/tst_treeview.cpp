// Tree-view questions: building the tree and list, "<<" and ">>", saving,
// restoring and judging the placement, Show Ans and Reset, the review modes and
// scrolling.

#include "AnswerJudge.h"
#include "ExamKit.h"
#include "Module1.h"
#include "Readability.h"
#include "TestBase.h"
#include "TreeViewQuestion.h"
#include "VbColor.h"
#include "VbLabel.h"
#include "VbScrollBar.h"
#include "frmExam.h"

#include <QApplication>
#include <QFrame>
#include <QListWidget>
#include <QWheelEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <functional>

using namespace Module1;
using ExamKit::Mode;

namespace {

// The cast is unchecked, so it holds only while the handler registered under "TW" is a
// TreeViewQuestion. The exam must already be open, and the reference stays tied to that form's
// handler. The tests use it to reach the tree, the list, both buttons and the remembered key
// directly.
TreeViewQuestion& TW(const frmExam& exam)
{
    return *static_cast<TreeViewQuestion*>(exam.HandlerFor("TW"));
}

// Top nodes 1 "Lower" (sub-nodes 11 "Layer 1", 12 "Layer 2") and 2 "Upper"
// (sub-node 13 "Layer 3"); items 1 Hub -> 11, 2 Switch -> 12, 3 Router -> 13.
void addTree(const TestEnv& env, int qid, const QString& text = "Sort the devices.")
{
    // Parentnodeid 0 marks a top node; any other value names the top node above. The fixed ids
    // give the keys the tests spell out: RC1 and RC2 for the top nodes, P11, P12 and P13 for the
    // sub-nodes. Changing an id or the row order here changes the expected lists throughout.
    ExamKit::AddQuestion(env, qid, "TW", text);
    env.exec("INSERT INTO NodeQus (Qid, Nodeid, Parentnodeid, NodeName) VALUES "
             "(?, 1, 0, 'Lower'), (?, 11, 1, 'Layer 1'), (?, 12, 1, 'Layer 2'), (?, 2, 0, 'Upper'), (?, 13, 2, 'Layer 3')",
             {qid, qid, qid, qid, qid});
    env.exec("INSERT INTO NodeAns (Qid, AnsId, NodeAnswer, LinkNodeid) VALUES "
             "(?, 1, 'Hub', 11), (?, 2, 'Switch', 12), (?, 3, 'Router', 13)",
             {qid, qid, qid});
}

// Clicks the node of `key` (when given) and the list entry of `row` (-1: none), then "<<".
void place(frmExam& exam, const QString& key, int row)
{
    // An empty key leaves the node chosen earlier in force, so the next "<<" goes under it again.
    // The checks in here return from this helper only: after a failure the calling test carries
    // on.
    TreeViewQuestion& tw = TW(exam);
    if (!key.isEmpty()) {
        QTreeWidgetItem* node = tw.Node(key);
        QVERIFY(node);
        // The click point is taken from the node's rectangle in the viewport, so a node scrolled
        // out of view would be clicked at a point outside it.
        tw.TvwQuestion->scrollToItem(node);
        QTest::mouseClick(tw.TvwQuestion->viewport(), Qt::LeftButton, {},
                          tw.TvwQuestion->visualItemRect(node).center());
        // Proves that the click reached the node, as everything after it depends on the remembered
        // key.
        QCOMPARE(tw.mstrTreeSelKey, key);
    }
    // A row is AnsId - 1 for the items of addTree: 0 is Hub, 1 Switch, 2 Router.
    if (row >= 0)
        tw.lstanswer->setCurrentRow(row);
    else
        tw.lstanswer->setCurrentRow(-1);
    // "<<" is pressed even when row is -1. It places nothing without a list entry, so place(exam,
    // key, -1) serves as a plain click on a node.
    QTest::mouseClick(tw.cmdtreeadd, Qt::LeftButton);
}

// Picks out the keys of placed items: "P11CH1" is item 1 under sub-node 11, while "RC1" and "P11"
// have no "CH". The order is that of placing, not of the rows on screen: Hub under P13 followed by
// Switch under P12 gives P13CH1, P12CH2.
QStringList placedKeys(const frmExam& exam)
{
    QStringList out;
    for (const QString& key : TW(exam).NodeKeys()) {
        if (key.contains("CH"))
            out << key;
    }
    return out;
}

// Gives each stored row as "node:item", in the order of storing, such as "11:1" for Hub under
// Layer 1. With no rows group_concat yields NULL, which becomes an empty string, and
// SkipEmptyParts turns that into an empty list instead of a list of one empty entry.
QStringList storedRows(const TestEnv& env, int qid)
{
    return env.scalar("SELECT group_concat(LinkNodeid || ':' || AnsId, ' ') FROM "
                      "(SELECT * FROM TvwAnsSelected WHERE Qid = ? ORDER BY rowid)",
                      {qid})
        .toString()
        .split(' ', Qt::SkipEmptyParts);
}

}  // namespace

// Qt Test runs the private slots in the order of declaration. A slot whose name ends in _data
// fills the table for the slot of the same name without the ending, which then runs once for each
// row. Each test opens its own TestEnv and exam, so nothing placed or stored carries over from one
// to the next.
class TestTreeView : public QObject {
    Q_OBJECT
private slots:
    void buildsKeysIconsAndList();
    void add_data();
    void add();
    void removeTakesOnlyItemsAndForgetsTheKey();
    void keyOfAnEarlierQuestionDoesNothing();
    void buttonsFollowTheKeyboard();
    void tabbedRowAloneIsNotPlaced();
    void removeLeavesNoNodeHighlighted_data();
    void removeLeavesNoNodeHighlighted();
    void judge_data();
    void judge();
    void saveRestoreAndJudge_data();
    void saveRestoreAndJudge();
    void showAnsHideAnsResetAndNext();
    void savedResultIsReadOnly();
    void offConventionRowsAreSkipped();
    void scrolling();
    void panelAtItsDesignPlace();
    void everyNodeCanBeReadWhole();
    void buttonsActOnTheHighlightedNode();
    void opensAtTheTopLeft();
    void addAndRemoveNeverOverlap_data();
    void addAndRemoveNeverOverlap();
    void savedResultScrollsToEveryPlacedItem();
};

void TestTreeView::buildsKeysIconsAndList()
{
    TestEnv env;
    // The "&" must come through as typed; a label could otherwise take it for a shortcut mark.
    addTree(env, 1, "Hubs & switches: sort them.");
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    TreeViewQuestion& tw = TW(exam);
    QVERIFY(exam.FraTreeviewType->isVisibleTo(&exam));
    QCOMPARE(tw.lbltreequs->text(), QString("Hubs & switches: sort them."));
    // Straight after building, the keys stand in the order of the NodeQus rows.
    QCOMPARE(tw.NodeKeys(), (QStringList{"RC1", "P11", "P12", "RC2", "P13"}));
    QCOMPARE(tw.TvwQuestion->topLevelItemCount(), 2);

    struct Expect {
        const char* key;
        const char* parent;
        const char* text;
        int picture;
        int tag;
    };
    // A key is "RC" plus the id for a top node and "P" plus the id for a sub-node, and the tag is
    // the bare id. Picture 1 belongs to top nodes and picture 2 to sub-nodes; placed items get
    // picture 3, which is checked in add().
    for (const Expect& e : {Expect{"RC1", "", "Lower", 1, 1}, Expect{"P11", "RC1", "Layer 1", 2, 11},
                            Expect{"P12", "RC1", "Layer 2", 2, 12}, Expect{"RC2", "", "Upper", 1, 2},
                            Expect{"P13", "RC2", "Layer 3", 2, 13}}) {
        const QTreeWidgetItem* node = tw.Node(e.key);
        QVERIFY(node);
        QCOMPARE(node->text(0), QString(e.text));
        // A top node has no parent, so KeyOf receives a null pointer here and must answer with an
        // empty string.
        QCOMPARE(TreeViewQuestion::KeyOf(node->parent()), QString(e.parent));
        QCOMPARE(TreeViewQuestion::TagOf(node), e.tag);
        // Equal cache keys mean the very same icon, so ImageList1 has to hand out one shared icon
        // for a picture and not draw a new one on each call.
        QCOMPARE(node->icon(0).cacheKey(), tw.ImageList1(e.picture).cacheKey());
        if (e.picture == 1)
            QVERIFY(node->isExpanded());
    }
    const QImage pink = tw.ImageList1(1).pixmap(7, 7).toImage();
    QCOMPARE(pink.size(), QSize(7, 7));
    // Two different cache keys would not prove that the pictures look different, so the pixels are
    // compared.
    QVERIFY(tw.ImageList1(1).pixmap(7, 7).toImage() != tw.ImageList1(2).pixmap(7, 7).toImage());

    QCOMPARE(tw.lstanswer->count(), 3);
    QCOMPARE(tw.lstanswer->item(2)->text(), QString("Router"));
    // The user data of a list entry holds its AnsId, which links the row to the database whatever
    // its text says.
    QCOMPARE(tw.lstanswer->item(2)->data(Qt::UserRole).toInt(), 3);
    // The result is a row number: item 2 stands in row 1. An id that is not in the list gives 0,
    // which is also the row of item 1, so the result alone does not tell the two apart.
    QCOMPARE(tw.FindTreeAnsIndex(2), 1);
    QCOMPARE(tw.FindTreeAnsIndex(9), 0);

    // Positions are in twips and hang from the bottom of the question text, so a longer text
    // pushes all four controls down. The list starts right at that bottom when the question opens;
    // only scrolling moves it to 100 below, as scrolling() checks.
    QCOMPARE(Twips::top(tw.TvwQuestion), Twips::bottom(tw.lbltreequs) + 100);
    QCOMPARE(Twips::top(tw.cmdtreeadd), Twips::bottom(tw.lbltreequs) + 100);
    QCOMPARE(Twips::top(tw.cmdtreeremove), Twips::bottom(tw.lbltreequs) + 960);
    QCOMPARE(Twips::top(tw.lstanswer), Twips::bottom(tw.lbltreequs));
    QCOMPARE(tw.cmdtreeadd->text(), QString("<<"));
    QCOMPARE(tw.cmdtreeremove->text(), QString(">>"));

    // A click on a top node folds it.
    QTreeWidgetItem* top = tw.Node("RC1");
    // The top node starts expanded, so one click has two effects: it becomes the remembered node
    // and it folds.
    QTest::mouseClick(tw.TvwQuestion->viewport(), Qt::LeftButton, {}, tw.TvwQuestion->visualItemRect(top).center());
    QCOMPARE(tw.mstrTreeSelKey, QString("RC1"));
    QVERIFY(!top->isExpanded());
}

void TestTreeView::add_data()
{
    // clicks[i] and rows[i] belong together, so both lists need the same length.
    QTest::addColumn<QStringList>("clicks");  // node keys, one "<<" each with the entry of `row`
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<QStringList>("placed");
    QTest::newRow("sub-node") << QStringList{"P11"} << QList<int>{0} << QStringList{"P11CH1"};
    QTest::newRow("top node") << QStringList{"RC1"} << QList<int>{0} << QStringList{};
    // The first step puts Hub under P11. The second clicks Hub itself and tries to add Switch: a
    // placed item takes no children, so the result is unchanged.
    QTest::newRow("placed item") << QStringList{"P11", "P11CH1"} << QList<int>{0, 1} << QStringList{"P11CH1"};
    QTest::newRow("no entry selected") << QStringList{"P11"} << QList<int>{-1} << QStringList{};
    // The second "<<" would produce the key P11CH1 again, and a key may occur only once in the
    // tree.
    QTest::newRow("same item twice") << QStringList{"P11", "P11"} << QList<int>{0, 0} << QStringList{"P11CH1"};
    QTest::newRow("one item under two sub-nodes")
        << QStringList{"P11", "P13"} << QList<int>{2, 2} << QStringList{"P11CH3", "P13CH3"};
    // The second step has no node key, so Hub goes under P12, which is still selected from the
    // first. The expected list also shows that order of placing counts: item 2 comes before item
    // 1.
    QTest::newRow("two items under one sub-node") << QStringList{"P12", ""} << QList<int>{1, 0}
                                                  << QStringList{"P12CH2", "P12CH1"};
}

void TestTreeView::add()
{
    QFETCH(QStringList, clicks);
    QFETCH(QList<int>, rows);
    QFETCH(QStringList, placed);
    TestEnv env;
    addTree(env, 1);
    // Adds question 2, so that Next has a question to move to and question 1 gets saved.
    env.addChoiceQuestions(2, 1);
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    TreeViewQuestion& tw = TW(exam);
    for (int i = 0; i < clicks.size(); ++i)
        place(exam, clicks[i], rows[i]);
    QCOMPARE(placedKeys(exam), placed);
    for (const QString& key : placed) {
        const QTreeWidgetItem* item = tw.Node(key);
        QCOMPARE(item->icon(0).cacheKey(), tw.ImageList1(3).cacheKey());
        QVERIFY(item->parent()->isExpanded());
        // The tag of a placed item is its AnsId, not a node id. For P11CH1 the tag is 1,
        // FindTreeAnsIndex gives row 0, and the text there is "Hub".
        QCOMPARE(item->text(0), tw.lstanswer->item(tw.FindTreeAnsIndex(TreeViewQuestion::TagOf(item)))->text());
    }
    QCOMPARE(tw.lstanswer->count(), 3);  // the list keeps every item

    QTest::mouseClick(exam.cmdnext, Qt::LeftButton);
    QStringList expected;
    // Turns a key into the form of storedRows: "P11CH1" loses its first letter and becomes "11:1".
    // The comparison therefore also requires the rows to be stored in the order of placing.
    for (const QString& key : placed)
        expected << key.mid(1).replace("CH", ":");
    QCOMPARE(storedRows(env, 1), expected);
    // A question left with an empty tree does not count as attempted, even if the candidate
    // pressed "<<" without effect.
    QCOMPARE(env.scalar("SELECT Attempted FROM QuestIds WHERE QId = 1").toInt(), placed.isEmpty() ? 0 : 1);
}

void TestTreeView::removeTakesOnlyItemsAndForgetsTheKey()
{
    TestEnv env;
    addTree(env, 1);
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    TreeViewQuestion& tw = TW(exam);
    place(exam, "P11", 0);
    place(exam, "P12", 1);

    // A sub-node or a top node is never removed, but the key goes.
    for (const QString key : {"P11", "RC2"}) {
        place(exam, key, -1);
        QTest::mouseClick(tw.cmdtreeremove, Qt::LeftButton);
        QVERIFY(tw.Node(key));
        QCOMPARE(tw.mstrTreeSelKey, QString());
        QCOMPARE(placedKeys(exam), (QStringList{"P11CH1", "P12CH2"}));
    }
    // With the key gone, "<<" does nothing until a node is clicked again.
    tw.lstanswer->setCurrentRow(2);
    QTest::mouseClick(tw.cmdtreeadd, Qt::LeftButton);
    QCOMPARE(placedKeys(exam), (QStringList{"P11CH1", "P12CH2"}));

    place(exam, "P11CH1", -1);
    QTest::mouseClick(tw.cmdtreeremove, Qt::LeftButton);
    QCOMPARE(placedKeys(exam), QStringList{"P12CH2"});
    QCOMPARE(tw.mstrTreeSelKey, QString());
    // Placing copies an entry into the tree, so taking it out again has nothing to give back to
    // the list.
    QCOMPARE(tw.lstanswer->count(), 3);
}

void TestTreeView::keyOfAnEarlierQuestionDoesNothing()
{
    TestEnv env;
    addTree(env, 1);
    // Equal ids are the point of this test: P11 exists in both questions, so a key kept from
    // question 1 would find a node in question 2 and "<<" would place under it.
    addTree(env, 2);  // the same node ids
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    TreeViewQuestion& tw = TW(exam);
    place(exam, "P11", -1);
    QTest::mouseClick(exam.cmdnext, Qt::LeftButton);
    QCOMPARE(gintCurQId, 2);
    QCOMPARE(tw.mstrTreeSelKey, QString());
    // With an entry selected, an empty tree afterwards can only come from the forgotten key.
    tw.lstanswer->setCurrentRow(0);
    QTest::mouseClick(tw.cmdtreeadd, Qt::LeftButton);
    QCOMPARE(placedKeys(exam), QStringList{});

    // A key whose node Show Ans took away: ">>" removes nothing and forgets it.
    place(exam, "P12", 0);
    // Hub under P12 is a wrong placement, so Show Ans drops that node while it is the selected
    // one. The correct placement must then survive ">>" untouched.
    place(exam, "P12CH1", -1);
    QTest::mouseClick(exam.cmdShowAns, Qt::LeftButton);
    QTest::mouseClick(tw.cmdtreeremove, Qt::LeftButton);
    QCOMPARE(tw.mstrTreeSelKey, QString());
    QCOMPARE(placedKeys(exam), (QStringList{"P11CH1", "P12CH2", "P13CH3"}));
}

void TestTreeView::buttonsFollowTheKeyboard()
{
    TestEnv env;
    addTree(env, 1);
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    // Key presses and focus changes need the active window, so the test waits for it before it
    // touches the tree.
    exam.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&exam));
    TreeViewQuestion& tw = TW(exam);
    place(exam, "P11", 0);
    place(exam, "P12", 1);

    // Clicked on Hub, then moved down to Switch with the arrow keys: ">>" takes Switch.
    place(exam, "P11CH1", -1);
    // The rows on screen are Lower, Layer 1, Hub, Layer 2, Switch and the Upper group. Two steps
    // down from Hub pass Layer 2 and end on Switch.
    tw.TvwQuestion->setFocus();
    QTest::keyClick(tw.TvwQuestion, Qt::Key_Down);
    QTest::keyClick(tw.TvwQuestion, Qt::Key_Down);
    QCOMPARE(TreeViewQuestion::KeyOf(tw.TvwQuestion->currentItem()), QString("P12CH2"));
    QTest::mouseClick(tw.cmdtreeremove, Qt::LeftButton);
    QCOMPARE(placedKeys(exam), QStringList{"P11CH1"});

    // "<<" goes under the sub-node reached by the keys.
    place(exam, "P11", -1);
    QTest::keyClick(tw.TvwQuestion, Qt::Key_Down);
    QTest::keyClick(tw.TvwQuestion, Qt::Key_Down);
    QCOMPARE(TreeViewQuestion::KeyOf(tw.TvwQuestion->currentItem()), QString("P12"));
    tw.lstanswer->setCurrentRow(2);
    QTest::mouseClick(tw.cmdtreeadd, Qt::LeftButton);
    QCOMPARE(placedKeys(exam), (QStringList{"P11CH1", "P12CH3"}));

    // Tabbing into the list makes its first row current without selecting it: "<<" places nothing.
    tw.lstanswer->setCurrentRow(-1);
    tw.lstanswer->clearSelection();
    tw.TvwQuestion->setFocus();
    QTest::keyClick(tw.TvwQuestion, Qt::Key_Up);
    QCOMPARE(TreeViewQuestion::KeyOf(tw.TvwQuestion->currentItem()), QString("P11CH1"));
    QTest::keyClick(tw.TvwQuestion, Qt::Key_Up);
    // The remembered key has to follow arrow keys as well as clicks; two steps up from Layer 2
    // lead over Hub to Layer 1.
    QCOMPARE(tw.mstrTreeSelKey, QString("P11"));
    tw.lstanswer->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(tw.lstanswer->hasFocus());
    // Qt's item views make the first row current when they gain focus with none set, yet do not
    // select it. "<<" therefore has to go by the selection: going by the current row would place
    // Hub unasked.
    QCOMPARE(tw.lstanswer->currentRow(), 0);
    QVERIFY(tw.lstanswer->selectedItems().isEmpty());
    QTest::mouseClick(tw.cmdtreeadd, Qt::LeftButton);
    QCOMPARE(placedKeys(exam), (QStringList{"P11CH1", "P12CH3"}));
    // Selected with the keys, the row goes in.
    QTest::keyClick(tw.lstanswer, Qt::Key_Down);
    QCOMPARE(tw.lstanswer->selectedItems().value(0), tw.lstanswer->item(1));
    QTest::mouseClick(tw.cmdtreeadd, Qt::LeftButton);
    QCOMPARE(placedKeys(exam), (QStringList{"P11CH1", "P12CH3", "P11CH2"}));
}

void TestTreeView::tabbedRowAloneIsNotPlaced()
{
    TestEnv env;
    addTree(env, 1);
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    exam.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&exam));
    TreeViewQuestion& tw = TW(exam);
    // A sub-node that holds nothing yet: anything "<<" placed would show.
    place(exam, "P12", -1);
    QCOMPARE(placedKeys(exam), QStringList{});
    tw.lstanswer->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(tw.lstanswer->hasFocus());
    QCOMPARE(tw.lstanswer->currentRow(), 0);
    QVERIFY(tw.lstanswer->selectedItems().isEmpty());
    QTest::mouseClick(tw.cmdtreeadd, Qt::LeftButton);
    QCOMPARE(placedKeys(exam), QStringList{});
    QTest::keyClick(tw.lstanswer, Qt::Key_Space);  // selects the current row
    QCOMPARE(tw.lstanswer->selectedItems().value(0), tw.lstanswer->item(0));
    QTest::mouseClick(tw.cmdtreeadd, Qt::LeftButton);
    QCOMPARE(placedKeys(exam), QStringList{"P12CH1"});
}

void TestTreeView::removeLeavesNoNodeHighlighted_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("placed");  // after ">>"
    // Only the item disappears; the other two rows name nodes that ">>" must leave in place, but
    // they lose their highlight just the same.
    QTest::newRow("placed item") << "P12CH2" << QStringList{"P11CH1"};
    QTest::newRow("sub-node") << "P11" << QStringList{"P11CH1", "P12CH2"};
    QTest::newRow("top node") << "RC2" << QStringList{"P11CH1", "P12CH2"};
}

// ">>" forgets the node it acted on: no node may still show highlighted, or
// the candidate would expect "<<" to place under it.
void TestTreeView::removeLeavesNoNodeHighlighted()
{
    QFETCH(QString, key);
    QFETCH(QStringList, placed);
    TestEnv env;
    addTree(env, 1);
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    TreeViewQuestion& tw = TW(exam);
    place(exam, "P11", 0);
    place(exam, "P12", 1);
    place(exam, key, -1);
    QTest::mouseClick(tw.cmdtreeremove, Qt::LeftButton);
    QCOMPARE(placedKeys(exam), placed);
    // When the current row is removed, Qt's views move on to a neighbouring row by themselves. The
    // current item is therefore checked along with the selection and the key: all three have to be
    // cleared.
    QCOMPARE(tw.TvwQuestion->currentItem(), nullptr);
    QVERIFY(tw.TvwQuestion->selectedItems().isEmpty());
    QCOMPARE(tw.mstrTreeSelKey, QString());
}

void TestTreeView::judge_data()
{
    using Pairs = QList<QPair<int, int>>;
    // A pair is (LinkNodeid, AnsId), so {12, 2} means Switch under Layer 2.
    QTest::addColumn<Pairs>("placed");
    QTest::addColumn<Pairs>("correct");
    QTest::addColumn<bool>("right");
    QTest::newRow("exact, any order") << Pairs{{12, 2}, {11, 1}} << Pairs{{11, 1}, {12, 2}} << true;
    // Both correct pairs are there, but {12, 1} is one too many. Containing the right answer is
    // not enough; the two lists must hold the same pairs.
    QTest::newRow("an extra placement") << Pairs{{11, 1}, {12, 2}, {12, 1}} << Pairs{{11, 1}, {12, 2}} << false;
    QTest::newRow("one missing") << Pairs{{11, 1}} << Pairs{{11, 1}, {12, 2}} << false;
    QTest::newRow("nothing placed") << Pairs{} << Pairs{{11, 1}} << false;
    // The lists are equal here, yet the result is false: a question without a correct placement
    // cannot be answered right, not even by leaving it empty.
    QTest::newRow("no correct placement") << Pairs{} << Pairs{} << false;
    QTest::newRow("no correct placement, something placed") << Pairs{{11, 1}} << Pairs{} << false;
}

void TestTreeView::judge()
{
    using Pairs = QList<QPair<int, int>>;
    QFETCH(Pairs, placed);
    QFETCH(Pairs, correct);
    QFETCH(bool, right);
    // The judgement works on two plain lists, so it is tested without an exam or a database. The
    // path through saving is covered by saveRestoreAndJudge().
    QCOMPARE(AnswerJudge::IsTreeRight(placed, correct), right);
}

void TestTreeView::saveRestoreAndJudge_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<int>("incorrect");
    QTest::newRow("exact") << QStringList{"P11", "P12", "P13"} << QList<int>{0, 1, 2} << 0;
    QTest::newRow("one missing") << QStringList{"P11", "P12"} << QList<int>{0, 1} << 1;
    // Switch lands under P13 beside Router, while P12 stays empty. The number of placements is
    // right, so this row fails only if the pairs themselves are compared.
    QTest::newRow("one wrong") << QStringList{"P11", "P13", "P13"} << QList<int>{0, 1, 2} << 1;
    // Router stands in its right place and also under P11, and that one extra spoils an otherwise
    // exact answer.
    QTest::newRow("right plus an extra") << QStringList{"P11", "P12", "P13", "P11"} << QList<int>{0, 1, 2, 2} << 1;
    // An empty tree is marked incorrect, although add() shows that it is not marked as attempted.
    QTest::newRow("nothing") << QStringList{} << QList<int>{} << 1;
}

void TestTreeView::saveRestoreAndJudge()
{
    QFETCH(QStringList, clicks);
    QFETCH(QList<int>, rows);
    QFETCH(int, incorrect);
    TestEnv env;
    addTree(env, 1);
    env.addChoiceQuestions(2, 1);
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    for (int i = 0; i < clicks.size(); ++i)
        place(exam, clicks[i], rows[i]);
    // Taken before Next, because the tree is replaced on the way and this list is what the
    // restored one must equal.
    const QStringList placed = placedKeys(exam);
    QTest::mouseClick(exam.cmdnext, Qt::LeftButton);
    QCOMPARE(env.scalar("SELECT Incorrect FROM QuestIds WHERE QId = 1").toInt(), incorrect);
    QCOMPARE(storedRows(env, 1).size(), placed.size());

    // Going back builds question 1 anew, so what shows now comes from the stored rows. The keys
    // must return in the same order as before, which depends on the rows being read in the order
    // they were written.
    QTest::mouseClick(exam.cmdPrev, Qt::LeftButton);
    TreeViewQuestion& tw = TW(exam);
    QCOMPARE(placedKeys(exam), placed);
    // A restored item under a folded sub-node would be there but out of sight.
    for (const QString& key : placed)
        QVERIFY(tw.Node(key)->parent()->isExpanded());
    QCOMPARE(tw.lstanswer->count(), 3);
}

void TestTreeView::showAnsHideAnsResetAndNext()
{
    TestEnv env;
    addTree(env, 1);
    env.addChoiceQuestions(2, 1);
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    TreeViewQuestion& tw = TW(exam);
    // Placing the later sub-node first gives an order that differs from that of the tree, so the
    // check after Show Ans is switched off also covers the order.
    place(exam, "P13", 0);  // wrong
    place(exam, "P12", 1);  // right

    QTest::mouseClick(exam.cmdShowAns, Qt::LeftButton);
    QCOMPARE(placedKeys(exam), (QStringList{"P11CH1", "P12CH2", "P13CH3"}));
    for (const char* sub : {"P11", "P12", "P13"})
        QVERIFY(tw.Node(sub)->isExpanded());
    QVERIFY(tw.Node("RC1") && tw.Node("P11"));
    QCOMPARE(tw.lstanswer->count(), 3);

    // The same button switches the answer off again. The candidate's own placement, the wrong item
    // included, must come back exactly as it was.
    QTest::mouseClick(exam.cmdShowAns, Qt::LeftButton);
    QCOMPARE(placedKeys(exam), (QStringList{"P13CH1", "P12CH2"}));

    // Reset takes every placed item out.
    env.msgs().answers = {vbYes};
    QTest::mouseClick(exam.cmdreset, Qt::LeftButton);
    QCOMPARE(placedKeys(exam), QStringList{});
    // The five nodes of the question stay; Reset clears only what was placed.
    QCOMPARE(tw.NodeKeys().size(), 5);

    // Next while shown stores the correct placement.
    QTest::mouseClick(exam.cmdShowAns, Qt::LeftButton);
    QTest::mouseClick(exam.cmdnext, Qt::LeftButton);
    QCOMPARE(storedRows(env, 1), (QStringList{"11:1", "12:2", "13:3"}));
    // Judging takes what the tree holds at that moment, so the shown answer counts as right.
    QCOMPARE(env.scalar("SELECT Incorrect FROM QuestIds WHERE QId = 1").toInt(), 0);
}

void TestTreeView::savedResultIsReadOnly()
{
    TestEnv env;
    addTree(env, 1);
    env.exec("INSERT INTO QuestIds (\"Index\", QId) VALUES (1, 1)");
    // The columns are Qid, LinkNodeid and AnsId: Hub under sub-node 13. That placement is wrong,
    // so seeing it in the tree proves that the stored answer is shown and not the correct one.
    env.exec("INSERT INTO TvwAnsSelected VALUES (1, 13, 1)");
    frmExam& exam = ExamKit::Open(env, Mode::SavedResult);
    TreeViewQuestion& tw = TW(exam);
    QCOMPARE(placedKeys(exam), QStringList{"P13CH1"});
    QCOMPARE(tw.Node("P13CH1")->text(0), QString("Hub"));
    // A disabled tree or list could not be scrolled either, so only these three are switched off;
    // the other two have to ignore clicks on their own.
    for (QWidget* w : QList<QWidget*>{tw.cmdtreeadd, tw.cmdtreeremove, tw.lbltreequs})
        QVERIFY(!w->isEnabled());
    // The tree and the list scroll, but no click changes what they show.
    QVERIFY(tw.TvwQuestion->isEnabled() && tw.lstanswer->isEnabled());
    // RC2 is a top node, which folds on a click in the other modes, and a double click folds nodes
    // in a Qt tree by default. Both must have no effect here.
    for (const char* key : {"RC2", "P13CH1"}) {
        QTreeWidgetItem* node = tw.Node(key);
        QTest::mouseClick(tw.TvwQuestion->viewport(), Qt::LeftButton, {},
                          tw.TvwQuestion->visualItemRect(node).center());
        QTest::mouseDClick(tw.TvwQuestion->viewport(), Qt::LeftButton, {},
                           tw.TvwQuestion->visualItemRect(node).center());
        QVERIFY(tw.TvwQuestion->selectedItems().isEmpty());
        QCOMPARE(tw.mstrTreeSelKey, QString());
    }
    QVERIFY(tw.Node("RC2")->isExpanded() && tw.Node("P13")->isExpanded());
    QTest::mouseClick(tw.lstanswer->viewport(), Qt::LeftButton, {},
                      tw.lstanswer->visualItemRect(tw.lstanswer->item(1)).center());
    QVERIFY(tw.lstanswer->selectedItems().isEmpty());
    QCOMPARE(placedKeys(exam), QStringList{"P13CH1"});
    // Greyed, yet readable.
    const QStringList unreadable = Readability::unreadable(exam.FraTreeviewType);
    QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join("; ")));
}

void TestTreeView::offConventionRowsAreSkipped()
{
    // Rows the two levels cannot show are left out and reported; answer rows
    // that name no item or node (a result file may hold any) are left out
    // without a word.
    const QList<QPair<QString, bool>> cases{
        {"(1, 15, 11, 'Third level')", true},
        {"(1, 14, 9, 'No parent')", true},
        {"(1, 11, 2, 'Repeated id')", true},
        {"(1, 1, 0, 'Repeated top node')", true},
        {"", false},
    };
    // The third-level row names a sub-node as its parent, and parent 9 does not exist. Ids 11 and
    // 1 are already taken. The last case adds no node row, so only the answer rows below are at
    // work.
    for (const auto& [rows, reported] : cases) {
        TestEnv env;
        // The exam opens on this ordinary question, which leaves time to add stored rows and a
        // message hook before Next builds the tree of question 2.
        env.addChoiceQuestions(1, 1);
        addTree(env, 2);
        // The cases are written for question 1, but the tree is question 2, so the leading id is
        // changed: "(1, 1, 0," becomes "(2, 1, 0,".
        if (!rows.isEmpty())
            env.exec("INSERT INTO NodeQus (Qid, Nodeid, Parentnodeid, NodeName) VALUES " + QString(rows).replace("(1,", "(2,"));
        frmExam& exam = ExamKit::Open(env, Mode::Learn);
        // Only the first row can be shown. Item 7 and node 99 do not exist, and the last row
        // repeats the first, whose key P11CH1 may occur once.
        env.exec("INSERT INTO TvwAnsSelected VALUES (2, 11, 1), (2, 12, 7), (2, 99, 2), (2, 11, 1)");
        // While the box is open the header names the question it is about.
        QStringList header;
        env.msgs().whileOpen = [&](const ScriptedMessageBoxes::Shown&) {
            header << exam.lblQId->Caption() << exam.lblslno->Caption();
        };
        QTest::mouseClick(exam.cmdnext, Qt::LeftButton);
        TreeViewQuestion& tw = TW(exam);
        // The same list is expected in every case: the extra node row adds nothing, and P11CH1 is
        // the one stored answer that fits.
        QCOMPARE(tw.NodeKeys(), (QStringList{"RC1", "P11", "P12", "RC2", "P13", "P11CH1"}));
        // With a repeated id the first row wins, so the name must not be overwritten.
        QCOMPARE(tw.Node("P11")->text(0), QString("Layer 1"));
        if (!reported) {
            QVERIFY(env.msgs().shown.isEmpty());
            continue;
        }
        QCOMPARE(env.msgs().prompts(), QStringList{"The tree-view data of question 2 is incomplete"});
        QCOMPARE(env.msgs().shown[0].buttons, int(vbExclamation));
        // The header has to change to question 2 before its tree is built; otherwise the box would
        // appear over the number of question 1.
        QCOMPARE(header, (QStringList{"2", "2 of 2"}));
    }
}

void TestTreeView::scrolling()
{
    TestEnv env;
    addTree(env, 1, QString("A long question text. ").repeated(60));
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    TreeViewQuestion& tw = TW(exam);
    const int home = Twips::top(tw.lbltreequs);
    // The starting position of the text is kept aside, and scrolling works from it.
    QCOMPARE(tw.mintTreeQusTop.value(0), home);
    QVERIFY(exam.VSctreeview->isVisibleTo(&exam));
    // The range reaches the list's bottom once it stands 100 under the text.
    const int listBottom = Twips::bottom(tw.lbltreequs) + 100 + Twips::height(tw.lstanswer);
    // The list ends lower than the tree, so the list decides how far the panel must scroll.
    QVERIFY(listBottom > Twips::bottom(tw.TvwQuestion));
    QCOMPARE(exam.VSctreeview->Max(), listBottom);
    // The values go up and then straight back to 0. Each position is home - v, so nothing may add
    // up over several moves, and 0 must restore the text to where it began.
    for (int v : {360, 2000, exam.VSctreeview->Max(), 0}) {
        exam.VSctreeview->setValue(v);
        const int b = Twips::bottom(tw.lbltreequs);
        QCOMPARE(Twips::top(tw.lbltreequs), home - v);
        QCOMPARE(Twips::top(tw.TvwQuestion), b + 100);
        QCOMPARE(Twips::top(tw.cmdtreeadd), b + 100);
        QCOMPARE(Twips::top(tw.cmdtreeremove), b + 960);
        QCOMPARE(Twips::top(tw.lstanswer), b + 100);
        // At Max the list's bottom reaches the panel's top.
        if (v == exam.VSctreeview->Max())
            QCOMPARE(Twips::bottom(tw.lstanswer), 0);
    }
}

void TestTreeView::panelAtItsDesignPlace()
{
    TestEnv env;
    addTree(env, 1, QString("A long question text. ").repeated(60));
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    TestEnv::settle();
    QCOMPARE(Twips::geometry(exam.FraTreeviewType), QRect(120, 2160, 11175, 4695));
    // The bar sits inside the panel at its right edge, 10920 + 255 = 11175, and takes the panel's
    // full height.
    QCOMPARE(Twips::geometry(exam.VSctreeview), QRect(10920, 0, 255, 4695));
    QVERIFY(exam.VSctreeview->isVisibleTo(&exam));
    QCOMPARE(Twips::width(TW(exam).lbltreequs), 11175 - 1860);
}

void TestTreeView::everyNodeCanBeReadWhole()
{
    TestEnv env;
    ExamKit::AddQuestion(env, 1, "TW", "Sort the items.");
    env.exec("INSERT INTO NodeQus (Qid, Nodeid, Parentnodeid, NodeName) VALUES "
             "(1, 1, 0, 'Repeater and signal regenerator'), (1, 11, 1, 'Item one of the first layer'), "
             "(1, 12, 1, 'Item two of the first layer')");
    env.exec("INSERT INTO NodeAns (Qid, AnsId, NodeAnswer, LinkNodeid) VALUES "
             "(1, 1, 'A placed item with a long name', 11)");
    // Stores the placed item beforehand, so that a restored node with a long name is measured too
    // and not just the nodes of the question.
    env.exec("INSERT INTO TvwAnsSelected VALUES (1, 11, 1)");
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    TestEnv::settle();
    QTreeWidget* tree = TW(exam).TvwQuestion;
    QCOMPARE(tree->width(), 145);  // 2175 twips: narrower than the names
    const QFontMetrics fm(tree->font());
    for (const QString& key : TW(exam).NodeKeys()) {
        const QTreeWidgetItem* node = TW(exam).Node(key);
        // The node's cell holds its picture and its whole text; the tree
        // scrolls sideways to it.
        const int needed = tree->iconSize().width() + fm.horizontalAdvance(node->text(0));
        // The width must exceed picture plus text, since the cell also needs some room around
        // them. A column held to the width of the tree would cut the names off and leave nothing
        // to scroll to.
        QVERIFY2(tree->visualItemRect(node).width() > needed, qPrintable(node->text(0)));
    }
    QVERIFY(tree->horizontalScrollBar()->maximum() > 0);
}

namespace {

// The node that shows highlighted; its key, empty for none.
QString highlighted(const TreeViewQuestion& tw)
{
    const QList<QTreeWidgetItem*> selected = tw.TvwQuestion->selectedItems();
    return selected.isEmpty() ? QString() : TreeViewQuestion::KeyOf(selected.first());
}

// A tree question whose tree and list need scrolling both ways: `tops` top
// nodes of three sub-nodes each, with long names, and an item for every sub-node.
void addBigTree(const TestEnv& env, int qid, int tops)
{
    ExamKit::AddQuestion(env, qid, "TW", "Sort the many devices.");
    // Runs on across all top nodes, so every item has its own id: with three sub-nodes each, the
    // first item of top node 2 is number 4.
    int ansId = 0;
    for (int t = 1; t <= tops; ++t) {
        env.exec("INSERT INTO NodeQus (Qid, Nodeid, Parentnodeid, NodeName) VALUES (?, ?, 0, ?)",
                 {qid, t, QString("Top node %1 with a name much wider than the tree").arg(t)});
        for (int c = 1; c <= 3; ++c) {
            // Sub-node 3 of top node 2 gets id 23. This keeps ids apart for up to ten top nodes;
            // an eleventh would have id 11, which is already the first sub-node of top node 1.
            const int id = t * 10 + c;
            env.exec("INSERT INTO NodeQus (Qid, Nodeid, Parentnodeid, NodeName) VALUES (?, ?, ?, ?)",
                     {qid, id, t, QString("Layer %1 under top node %2, a long name too").arg(c).arg(t)});
            ++ansId;
            env.exec("INSERT INTO NodeAns (Qid, AnsId, NodeAnswer, LinkNodeid) VALUES (?, ?, ?, ?)",
                     {qid, ansId, QString("Device number %1 of a long list of devices").arg(ansId), id});
        }
    }
}

// Turns the wheel over `view` until `visible` holds or nothing moves any more.
bool wheelUntil(QAbstractScrollArea* view, int direction, const std::function<bool()>& visible)
{
    // direction -1 rolls down and 1 rolls up, one notch of 120 at a time. The limit of 200 turns
    // ends the loop even if the view keeps moving without reaching its goal.
    for (int turns = 0; turns < 200 && !visible(); ++turns) {
        const int before = view->verticalScrollBar()->value();
        const QPointF at = view->viewport()->rect().center();
        QWheelEvent wheel(at, view->viewport()->mapToGlobal(at), QPoint(), QPoint(0, direction * 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        // The event is handled before sendEvent returns, so the bar can be read at once. An
        // unchanged value means that the end is reached.
        QApplication::sendEvent(view->viewport(), &wheel);
        if (view->verticalScrollBar()->value() == before)
            break;
    }
    return visible();
}

}  // namespace

void TestTreeView::buttonsActOnTheHighlightedNode()
{
    TestEnv env;
    addTree(env, 1);
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    exam.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&exam));
    TreeViewQuestion& tw = TW(exam);
    // Two empty strings count as agreement: no highlight goes with no remembered key.
    const auto agree = [&] { return highlighted(tw) == tw.mstrTreeSelKey; };

    // Hub placed under Layer 1 and clicked; Show Ans takes it out and puts it
    // back: the key may name no other node than the one showing highlighted.
    place(exam, "P11", 0);
    place(exam, "P11CH1", -1);
    QCOMPARE(highlighted(tw), QString("P11CH1"));
    QTest::mouseClick(exam.cmdShowAns, Qt::LeftButton);
    QCOMPARE(placedKeys(exam), (QStringList{"P11CH1", "P12CH2", "P13CH3"}));
    QVERIFY2(agree(), qPrintable(highlighted(tw) + " / " + tw.mstrTreeSelKey));
    // With nothing highlighted ">>" takes nothing out.
    QTest::mouseClick(tw.cmdtreeremove, Qt::LeftButton);
    QCOMPARE(placedKeys(exam), (QStringList{"P11CH1", "P12CH2", "P13CH3"}));

    // Layer 1 highlighted: ">>" acts on Layer 1, which is no item.
    place(exam, "P11", -1);
    QCOMPARE(highlighted(tw), QString("P11"));
    QTest::mouseClick(tw.cmdtreeremove, Qt::LeftButton);
    QCOMPARE(placedKeys(exam), (QStringList{"P11CH1", "P12CH2", "P13CH3"}));
    QVERIFY(agree());
    // Show Ans off loses nothing of the candidate's placement.
    QTest::mouseClick(exam.cmdShowAns, Qt::LeftButton);
    // The two presses of ">>" made while the answer was showing must not have touched the
    // placement kept for the candidate.
    QCOMPARE(placedKeys(exam), QStringList{"P11CH1"});
    QVERIFY(agree());

    // A highlighted item that the program takes away leaves no highlight behind.
    place(exam, "P11CH1", -1);
    env.msgs().answers = {vbYes};
    QTest::mouseClick(exam.cmdreset, Qt::LeftButton);
    QCOMPARE(placedKeys(exam), QStringList{});
    QVERIFY(agree());
    QCOMPARE(highlighted(tw), QString());
    // A node click highlights the node it names, also a second (Ctrl) click.
    for (const Qt::KeyboardModifiers modifiers : {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ControlModifier)})
        QTest::mouseClick(tw.TvwQuestion->viewport(), Qt::LeftButton, modifiers,
                          tw.TvwQuestion->visualItemRect(tw.Node("P12")).center());
    QCOMPARE(highlighted(tw), QString("P12"));
    QVERIFY(agree());
    // Called directly, without a mouse click that would set the highlight first, so the handler
    // has to set the highlight and the key together.
    tw.TvwQuestion_NodeClick(tw.Node("P13"));
    QCOMPARE(highlighted(tw), QString("P13"));
    QVERIFY(agree());
    tw.lstanswer->setCurrentRow(1);
    QTest::mouseClick(tw.cmdtreeadd, Qt::LeftButton);
    QCOMPARE(placedKeys(exam), QStringList{"P13CH2"});
}

void TestTreeView::opensAtTheTopLeft()
{
    TestEnv env;
    addBigTree(env, 1, 6);
    // The second question is just as large; with a short one the bars would be at 0 merely because
    // there was nothing to scroll.
    addBigTree(env, 2, 6);
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    TestEnv::settle();
    TreeViewQuestion& tw = TW(exam);
    // The candidate scrolls the first tree and list to their far ends.
    for (QAbstractScrollArea* view : QList<QAbstractScrollArea*>{tw.TvwQuestion, tw.lstanswer}) {
        for (QScrollBar* bar : {view->verticalScrollBar(), view->horizontalScrollBar()})
            bar->setValue(bar->maximum());
    }
    // Without these checks the zeros expected later would prove nothing, as the views might not
    // have moved at all.
    QVERIFY(tw.TvwQuestion->verticalScrollBar()->value() > 0);
    QVERIFY(tw.TvwQuestion->horizontalScrollBar()->value() > 0);
    QVERIFY(tw.lstanswer->verticalScrollBar()->value() > 0);

    QTest::mouseClick(exam.cmdnext, Qt::LeftButton);
    QCOMPARE(gintCurQId, 2);
    TestEnv::settle();
    for (QAbstractScrollArea* view : QList<QAbstractScrollArea*>{tw.TvwQuestion, tw.lstanswer}) {
        QCOMPARE(view->verticalScrollBar()->value(), 0);
        QCOMPARE(view->horizontalScrollBar()->value(), 0);
    }
    // The first top node on the first row, its text from its start.
    const QRect first = tw.TvwQuestion->visualItemRect(tw.Node("RC1"));
    // The bars standing at 0 is not quite enough: the first row must also lie at the very top,
    // with its text not shifted off to the left.
    QCOMPARE(first.top(), 0);
    QVERIFY(first.left() >= 0);
    QCOMPARE(tw.lstanswer->visualItemRect(tw.lstanswer->item(0)).topLeft(), QPoint(0, 0));
}

void TestTreeView::addAndRemoveNeverOverlap_data()
{
    QTest::addColumn<int>("state");  // the window state
    QTest::addColumn<double>("grow");
    QTest::newRow("design size") << int(VbForm::vbNormal) << 1.0;
    QTest::newRow("maximised") << int(VbForm::vbMaximized) << 1.0;
    QTest::newRow("twice as tall") << int(VbForm::vbNormal) << 2.0;
}

void TestTreeView::addAndRemoveNeverOverlap()
{
    QFETCH(int, state);
    QFETCH(double, grow);
    TestEnv env;
    addTree(env, 1);
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    TestEnv::settle();
    if (state == VbForm::vbMaximized) {
        exam.setWindowStateValue(VbForm::vbMaximized);
        // The window system may take a while to maximise the window, so the state is polled before
        // anything is measured.
        QTRY_VERIFY(exam.isMaximized());
    } else if (grow != 1.0) {
        exam.resize(exam.width(), int(exam.height() * grow));
    }
    TestEnv::settle();
    TreeViewQuestion& tw = TW(exam);
    const int b = Twips::bottom(tw.lbltreequs);
    QCOMPARE(Twips::top(tw.cmdtreeadd), b + 100);
    // A larger window may push the lower button further down but not closer; the exact distance of
    // 960 is required only at design size.
    QVERIFY(Twips::top(tw.cmdtreeremove) >= b + 960);
    // As designed, at least: 245 twips between the buttons.
    QVERIFY2(Twips::bottom(tw.cmdtreeadd) + 245 <= Twips::top(tw.cmdtreeremove),
             qPrintable(QString("<< ends at %1, >> starts at %2")
                            .arg(Twips::bottom(tw.cmdtreeadd)).arg(Twips::top(tw.cmdtreeremove))));
    QVERIFY(!tw.cmdtreeadd->geometry().intersects(tw.cmdtreeremove->geometry()));
    if (state == VbForm::vbNormal && grow == 1.0)
        QCOMPARE(Twips::top(tw.cmdtreeremove), b + 960);
    // The same after a scroll.
    if (exam.VSctreeview->isVisibleTo(&exam)) {
        exam.VSctreeview->setValue(360);
        QVERIFY(!tw.cmdtreeadd->geometry().intersects(tw.cmdtreeremove->geometry()));
    }
    // Both still take their click.
    place(exam, "P11", 0);
    QCOMPARE(placedKeys(exam), QStringList{"P11CH1"});
    place(exam, "P11CH1", -1);
    QTest::mouseClick(tw.cmdtreeremove, Qt::LeftButton);
    QCOMPARE(placedKeys(exam), QStringList{});
}

void TestTreeView::savedResultScrollsToEveryPlacedItem()
{
    TestEnv env;
    addBigTree(env, 1, 4);
    env.exec("INSERT INTO QuestIds (\"Index\", QId) VALUES (1, 1)");
    // Every item placed, each under its own sub-node.
    env.exec("INSERT INTO TvwAnsSelected (Qid, LinkNodeid, AnsId) SELECT Qid, LinkNodeid, AnsId FROM NodeAns");
    frmExam& exam = ExamKit::Open(env, Mode::SavedResult);
    TestEnv::settle();
    TreeViewQuestion& tw = TW(exam);
    // Four top nodes with three sub-nodes each hold one item apiece: 4 * 3 = 12.
    QCOMPARE(placedKeys(exam).size(), 12);
    QTreeWidget* tree = tw.TvwQuestion;
    // A row is in view when all of its height shows (long names run on sideways).
    const auto rowInView = [](QAbstractItemView* view, const QRect& row) {
        // QRect::bottom() is the last pixel row inside the rectangle, so it must be below the
        // height and not equal to it.
        return row.top() >= 0 && row.bottom() < view->viewport()->height();
    };
    const auto inView = [&](QTreeWidgetItem* node) { return rowInView(tree, tree->visualItemRect(node)); };
    // The last item has to start out of view, or the wheel would have nothing to prove.
    QVERIFY(!inView(tw.Node(placedKeys(exam).last())));
    // Each placed item is reached with the wheel, down the tree and back up.
    for (const QString& key : placedKeys(exam))
        QVERIFY2(wheelUntil(tree, -1, [&] { return inView(tw.Node(key)); }), qPrintable(key));
    QStringList upwards = placedKeys(exam);
    std::reverse(upwards.begin(), upwards.end());
    for (const QString& key : upwards)
        QVERIFY2(wheelUntil(tree, 1, [&] { return inView(tw.Node(key)); }), qPrintable(key));
    // And the list to its last item.
    QListWidgetItem* last = tw.lstanswer->item(tw.lstanswer->count() - 1);
    QVERIFY(!rowInView(tw.lstanswer, tw.lstanswer->visualItemRect(last)));
    QVERIFY(wheelUntil(tw.lstanswer, -1, [&] { return rowInView(tw.lstanswer, tw.lstanswer->visualItemRect(last)); }));
    // Rolling over the views must leave the saved placement as it was.
    QCOMPARE(placedKeys(exam).size(), 12);
}

// Supplies main() with a QApplication, which the widgets need. The class with Q_OBJECT is defined
// in this source file, so its generated code has to be included below.
QTEST_MAIN(TestTreeView)
#include "tst_treeview.moc"

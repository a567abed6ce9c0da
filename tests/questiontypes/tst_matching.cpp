// Matching questions: building in a stored item order, dragging items onto
// slots, automatic scrolling, saving and restoring, Show Ans and Reset, layout
// after a resize or a text-size change, and the two review displays.

#include "AnswerJudge.h"
#include "DragController.h"
#include "ExamKit.h"
#include "Forms.h"
#include "MatchingQuestion.h"
#include "Module1.h"
#include "OptionShuffle.h"
#include "Readability.h"
#include "TestBase.h"
#include "VbColor.h"
#include "VbLabel.h"
#include "VbScrollBar.h"
#include "VbTag.h"
#include "frmExam.h"

#include <QApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QPushButton>
#include <QTest>
#include <functional>

using namespace Module1;
using ExamKit::Mode;

namespace {

// Colours are in Visual Basic order, with the blue byte high and the red byte low. That is why
// 0x00C0C0FF is a light red, although it would be a light blue if read as RRGGBB. The empty and
// filled greys are the same in either order.
constexpr VbColor::Value kEmpty = 0x00E0E0E0;
constexpr VbColor::Value kFilled = 0x00C0C0C0;
constexpr VbColor::Value kGreen = 0x00C0FFC0;
constexpr VbColor::Value kRed = 0x00C0C0FF;

// One row of the question. The row's position gives its number, counted from 1, and the item and
// the slot of one row belong together, so a slot is matched rightly when the row's own number is
// stored for it.
struct Pair {
    QString item;  // empty: the row offers no item
    QString slot;  // empty: the row shows no slot
    // Goes into AnsCor: 1 makes the row count when the question is judged, 0 leaves it out.
    // Distractors and extra slots use 0.
    int cor = 1;
};

void addDT2(const TestEnv& env, int qid, const QList<Pair>& rows, const QString& text = "Match them.",
            const QString& expln = "Because.")
{
    // Stores the question first, then its rows numbered 1, 2, 3 in list order. AnsSel and AnsRand
    // start at 0, which stands for "nothing matched" and "no order drawn yet".
    ExamKit::AddQuestion(env, qid, "DT2", text, QString("NA"), expln);
    int n = 0;
    for (const Pair& p : rows) {
        ++n;
        // An empty text is stored as NULL together with a visible flag of 0, so text and flag
        // agree here. Tests that need them to disagree change the row afterwards. "Index" is
        // quoted because it is an SQL keyword.
        env.exec("INSERT INTO DragNDrop (QId, \"Index\", AnsSrNo, Question, Answer, AnsCor, Quesctlvisible, "
                 "Ansctlvisible, AnsSel, AnsRand) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, 0)",
                 {qid, n, n, p.item.isEmpty() ? QVariant() : QVariant(p.item),
                  p.slot.isEmpty() ? QVariant() : QVariant(p.slot), p.cor, p.item.isEmpty() ? 0 : 1,
                  p.slot.isEmpty() ? 0 : 1});
    }
}

// Three pairs and a distractor.
QList<Pair> ports()
{
    // Telnet has no slot and does not count, which gives four items against three slots. The item
    // numbers used in the tests follow from this order: SSH 1, HTTPS 2, DNS 3, Telnet 4.
    return {{"SSH", "TCP 22"}, {"HTTPS", "TCP 443"}, {"DNS", "UDP 53"}, {"Telnet", "", 0}};
}

MatchingQuestion& handler(const frmExam& exam)
{
    // The cast result is dereferenced at once, so the exam must have a MatchingQuestion as its
    // handler for DT2.
    return *dynamic_cast<MatchingQuestion*>(exam.HandlerFor("DT2"));
}

VbLabel* item(const frmExam& exam, const QString& text)
{
    // Items stand in a drawn order, so tests look them up by text and not by position. The
    // comparison is exact, spaces included, and with two equal texts the first one on display is
    // returned.
    for (VbLabel* l : exam.lbldragtypequsoption) {
        if (!l->isHidden() && l->Caption() == text)
            return l;
    }
    return nullptr;
}

VbLabel* slot(const frmExam& exam, int i)
{
    // Slots keep the row order and are counted from 0 here, while the stored numbers start at 1:
    // slot(exam, 2) belongs to the row with AnsSrNo 3.
    return exam.lbldragtype2ansoption[i];
}

int shown(const QList<VbLabel*>& labels)
{
    // isHidden() asks for the label's own state, so the count also holds in tests that never show
    // the window, where isVisible() would be false for every label.
    int n = 0;
    for (const VbLabel* l : labels)
        n += l->isHidden() ? 0 : 1;
    return n;
}

QPoint inside(QWidget* from, QWidget* target, QPoint at = {})
{
    // A null point means the centre of the target. The exact corner (0, 0) therefore cannot be
    // asked for, and callers wanting a spot near it pass something like (1, 1).
    if (at.isNull())
        at = target->rect().center();
    // The result is in the coordinates of `from`, because the tests send all mouse events of a
    // drag to the label where it began, even while the pointer is over another widget.
    return from->mapFromGlobal(target->mapToGlobal(at));
}

void dragTo(QWidget* source, QWidget* target, QPoint at = {}, Qt::MouseButton button = Qt::LeftButton)
{
    // Plays a whole drag as press, move and release, all sent to the source. With the left button
    // a move of one pixel comes before the jump to the target; other buttons go straight there.
    const QPoint start = source->rect().center();
    QTest::mousePress(source, button, {}, start);
    if (button == Qt::LeftButton)
        QTest::mouseMove(source, start + QPoint(1, 1));
    QTest::mouseMove(source, inside(source, target, at));
    // The point is worked out again for the release. The move before it may have scrolled the
    // panel and shifted both labels, and the old point would then miss the target.
    QTest::mouseRelease(source, button, {}, inside(source, target, at));
}

QList<int> ansSel(const TestEnv& env, int qid = 1)
{
    // Reads the stored matches in row order, one number for each row, so rows without a slot
    // appear too. It relies on AnsSrNo running from 1 without gaps, as addDT2 numbers it.
    QList<int> out;
    const int n = env.count("DragNDrop", QString("QId = %1").arg(qid));
    for (int k = 1; k <= n; ++k)
        out << env.scalar("SELECT AnsSel FROM DragNDrop WHERE QId = ? AND AnsSrNo = ?", {qid, k}).toInt();
    return out;
}

int flag(const TestEnv& env, const char* name, int qid = 1)
{
    // The column name is put into the SQL text because a name cannot be bound as a parameter; the
    // question number is bound.
    return env.scalar(QString("SELECT %1 FROM QuestIds WHERE QId = ?").arg(name), {qid}).toInt();
}

QString words(int n, const QString& word = "segment")
{
    // The single spaces between the words give the labels places to wrap, so the count of words
    // controls how high a text grows.
    QStringList out;
    for (int i = 0; i < n; ++i)
        out << word;
    return out.join(' ');
}

// Both columns start 250 below the question text, rows 250 apart, 2000
// between the columns, every label of one common size.
void checkColumns(const frmExam& exam)
{
    // A failed QCOMPARE returns from this helper only. The test is marked as failed, but the
    // calling function carries on with its next line.
    const MatchingQuestion& h = handler(exam);
    const VbLabel* q = exam.lbldragtype2ques(0);
    QCOMPARE(Twips::width(q), Twips::width(exam.Fradragtype2ques) - 1860);
    for (const QList<VbLabel*>* column : {&exam.lbldragtypequsoption, &exam.lbldragtype2ansoption}) {
        // Each column starts its chain at the question text again. With the question ending at
        // 1000 and labels 400 high, both columns have their tops at 1250, 1900 and 2550, so items
        // and slots stand side by side.
        const QWidget* above = q;
        for (const VbLabel* l : *column) {
            // A hidden label is passed over without becoming `above`, so it leaves no gap in the
            // expected chain.
            if (l->isHidden())
                continue;
            QCOMPARE(Twips::top(l), Twips::bottom(above) + 250);
            QCOMPARE(Twips::width(l), h.LabelWidth());
            QCOMPARE(Twips::height(l), h.LabelHeight());
            above = l;
        }
    }
    // The first item stands for its whole column here: the labels share one width, so its right
    // edge is the column's right edge.
    const VbLabel* item0 = exam.lbldragtypequsoption[0];
    for (const VbLabel* s : exam.lbldragtype2ansoption) {
        if (!s->isHidden())
            QCOMPARE(Twips::left(s), Twips::right(item0) + 2000);
    }
}

}  // namespace

// Qt Test runs the private slots in the order of their declaration, with init() and cleanup()
// around each test and each data row. A function ending in _data supplies the rows for the test of
// the same name. Every test builds its own TestEnv, so none relies on what an earlier one stored.
class TestMatching : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void buildShowsItemsInTheStoredOrder();
    void newTestDrawsAgain();
    void contentErrors_data();
    void contentErrors();

    void dragAndDrop();
    void anyButtonPicksAnItemUp();
    void heldSlotShowsItsOwnText();
    void nothingReactsInReview_data();
    void nothingReactsInReview();
    void autoScroll();
    void dropInAScrolledPanelLandsUnderThePointer();
    void firstScrollKeepsTheSlotUnderThePointer();
    void autoScrollWhileDragging();

    void saveAndRestore_data();
    void saveAndRestore();
    void resetClearsTheDatabaseShowAnsOffDoesNot();
    void showAnsThenNextStoresTheRightMatch();
    void dropsWhileShownLeaveTheShownAnswers();
    void judge_data();
    void judge();

    void layoutFromTheWidestText();
    void longTextsWrapWithinTheColumns();
    void resizeAndTextSize();
    void scrollBarRange();

    void reviewAfterGrading();
    void savedViewRightAndWrong_data();
    void savedViewRightAndWrong();
    void reviewButtonKeepsTheSlotColours();
};

void TestMatching::init()
{
    // A constant replaces the seed clock before each test, so the drawn orders do not hang on the
    // time of the run. The tests still read the order from AnsRand or look items up by text
    // instead of counting on a certain one.
    OptionShuffle::SetSeedClock([] { return std::uint64_t(777); });
}

void TestMatching::cleanup()
{
    // An override cursor belongs to the whole application, so one left behind would reach into the
    // following tests. Checking here puts the failure on the test that left it.
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

// --- Building --------------------------------------------------------------------------------

void TestMatching::buildShowsItemsInTheStoredOrder()
{
    TestEnv env;
    // The ampersand has to come back in the caption as it was stored, not be taken for a shortcut
    // marker.
    addDT2(env, 1, ports(), "R1 & R2 ports");
    // A second question gives Next somewhere to go, so the first one is really left and built
    // again by Previous.
    env.addChoiceQuestions(2, 1);
    frmExam& exam = ExamKit::Open(env);
    QVERIFY(exam.Fradragtype2ques->isVisibleTo(&exam));
    QCOMPARE(exam.lbldragtype2ques(0)->Caption(), QString("R1 & R2 ports"));
    // AnsRand of row k holds the number of the item shown at position k, not the position of item
    // k. A stored 3, 1, 4, 2 shows DNS, SSH, Telnet, HTTPS from top to bottom.
    QList<int> order;
    for (int k = 1; k <= 4; ++k)
        order << env.scalar("SELECT AnsRand FROM DragNDrop WHERE QId = 1 AND AnsSrNo = ?", {k}).toInt();
    QVERIFY(OptionShuffle::IsPermutation(order));
    const QStringList texts{"SSH", "HTTPS", "DNS", "Telnet"};
    for (int j = 0; j < 4; ++j) {
        QCOMPARE(exam.lbldragtypequsoption[j]->Caption(), texts[order[j] - 1]);
        // The tag carries the item's row number, not its place on the screen. This number goes to
        // the slot on a drop and from there into AnsSel.
        QCOMPARE(VbTag::get(exam.lbldragtypequsoption[j]), QString::number(order[j]));
    }
    QCOMPARE(shown(exam.lbldragtype2ansoption), 3);
    QCOMPARE(slot(exam, 2)->Caption(), QString("UDP 53"));
    QCOMPARE(VbColor::backColor(slot(exam, 0)), kEmpty);
    checkColumns(exam);

    // Next and Previous keep the order; so does the review after grading.
    QTest::mouseClick(exam.cmdnext, Qt::LeftButton);
    QTest::mouseClick(exam.cmdPrev, Qt::LeftButton);
    for (int j = 0; j < 4; ++j)
        QCOMPARE(exam.lbldragtypequsoption[j]->Caption(), texts[order[j] - 1]);
    Forms::unload(&exam);
    TestEnv::settle();
    // The review goes through questions marked as wrong, so question 1 gets its mark by hand
    // before the exam is opened again.
    env.exec("UPDATE QuestIds SET Incorrect = 1 WHERE QId = 1");
    frmExam& review = ExamKit::Open(env, Mode::AfterGrade);
    review.rev_incorrectques();
    for (int j = 0; j < 4; ++j)
        QCOMPARE(review.lbldragtypequsoption[j]->Caption(), texts[order[j] - 1]);
}

void TestMatching::newTestDrawsAgain()
{
    // Six items have 720 orders, so a single new draw may by chance repeat the first. Up to five
    // new tests are opened, and one differing order is enough.
    TestEnv env;
    QList<Pair> rows;
    for (int i = 1; i <= 6; ++i)
        rows.append({QString("i%1").arg(i), QString("s%1").arg(i)});
    addDT2(env, 1, rows);
    frmExam* exam = &ExamKit::Open(env);
    // Reads the order from the database at each call, so the same lambda serves before and after
    // the exam is opened anew. Question 1 is the only one with rows, so the query needs no QId.
    auto stored = [&] {
        QList<int> out;
        for (int k = 1; k <= 6; ++k)
            out << env.scalar("SELECT AnsRand FROM DragNDrop WHERE AnsSrNo = ?", {k}).toInt();
        return out;
    };
    const QList<int> first = stored();
    bool changed = false;
    for (int test = 0; test < 5 && !changed; ++test) {
        Forms::unload(exam);
        TestEnv::settle();
        exam = &ExamKit::Open(env);
        // Every new draw must hold each number from 1 to 6 once, also when it happens to equal the
        // first.
        QVERIFY(OptionShuffle::IsPermutation(stored()));
        changed = stored() != first;
    }
    QVERIFY(changed);
}

void TestMatching::contentErrors_data()
{
    QTest::addColumn<QList<Pair>>("rows");
    QTest::addColumn<QString>("extra");
    // The rows are then numbered 2 to 5, so there is no row 1 to begin with.
    QTest::newRow("items not from 1") << ports() << QString("UPDATE DragNDrop SET AnsSrNo = AnsSrNo + 1");
    // Row 2 has no slot but row 3 has one. Slots may end before the items do, as in ports(), but
    // may not be interrupted.
    QTest::newRow("a gap in the slots")
        << QList<Pair>{{"a", "x"}, {"b", ""}, {"c", "z"}} << QString();
    QTest::newRow("no item") << QList<Pair>{{"", "x"}, {"", "y"}} << QString();
    // Only the text is set to NULL here and the visible flag stays 1, unlike an empty text given
    // to addDT2, which clears the flag as well.
    QTest::newRow("null item text") << ports() << QString("UPDATE DragNDrop SET Question = NULL WHERE AnsSrNo = 2");
    QTest::newRow("null slot text") << ports() << QString("UPDATE DragNDrop SET Answer = NULL WHERE AnsSrNo = 1");
    QList<Pair> eleven;
    for (int i = 1; i <= 11; ++i)
        eleven.append({QString("i%1").arg(i), QString("s%1").arg(i)});
    // Ten rows are accepted by the scrolling tests, so eleven is the first count that is refused.
    QTest::newRow("eleven rows") << eleven << QString();
}

void TestMatching::contentErrors()
{
    // Each kind of broken data must end the same way: one message naming the question, a hidden
    // panel, and buttons that leave the stored rows alone.
    QFETCH(QList<Pair>, rows);
    QFETCH(QString, extra);
    TestEnv env;
    addDT2(env, 1, rows);
    env.addChoiceQuestions(2, 1);
    if (!extra.isEmpty())
        env.exec(extra);
    frmExam& exam = ExamKit::Open(env);
    QCOMPARE(env.msgs().prompts(), QStringList{"The matching data of question 1 is incomplete"});
    QVERIFY(!exam.Fradragtype2ques->isVisibleTo(&exam));
    // The 5 is a marker. Had Reset, Show Ans or Next written to the rows, it would be replaced;
    // AnsRand still at 0 shows in the same way that no order was drawn.
    env.exec("UPDATE DragNDrop SET AnsSel = 5");
    // Lays a Yes ready for the question that Reset may ask, so a refusal cannot be the reason for
    // the unchanged rows.
    env.msgs().answers = {vbYes};
    QTest::mouseClick(exam.cmdreset, Qt::LeftButton);
    QTest::mouseClick(exam.cmdShowAns, Qt::LeftButton);
    QTest::mouseClick(exam.cmdnext, Qt::LeftButton);
    QCOMPARE(env.count("DragNDrop", "AnsSel <> 5 OR AnsRand <> 0"), 0);
    QCOMPARE(flag(env, "Attempted"), 0);
}

// --- Dragging -------------------------------------------------------------------------------------------

void TestMatching::dragAndDrop()
{
    TestEnv env;
    // The spaces around SSH belong to the item's caption and are needed to find it with item();
    // the slot must show the text without them.
    addDT2(env, 1, {{"  SSH  ", "TCP 22"}, {"HTTPS", "TCP 443"}, {"DNS", "UDP 53"}});
    frmExam& exam = ExamKit::Open(env);
    exam.show();
    TestEnv::settle();
    VbLabel* ssh = item(exam, "  SSH  ");
    VbLabel* dns = item(exam, "DNS");

    // Hover: entering a slot colours it silver, leaving light grey.
    const QPoint start = dns->rect().center();
    // The drag is played step by step here, since dragTo() would release the button before the
    // colours in between could be checked.
    QTest::mousePress(dns, Qt::LeftButton, {}, start);
    QTest::mouseMove(dns, inside(dns, slot(exam, 0)));
    QCOMPARE(VbColor::backColor(slot(exam, 0)), kFilled);
    QTest::mouseMove(dns, inside(dns, exam.lbldragtype2ques(0), QPoint(3, 3)));
    QCOMPARE(VbColor::backColor(slot(exam, 0)), kEmpty);
    // Dropped on the question text: nothing.
    QTest::mouseRelease(dns, Qt::LeftButton, {}, inside(dns, exam.lbldragtype2ques(0), QPoint(3, 3)));
    QCOMPARE(slot(exam, 0)->Caption(), QString("TCP 22"));
    // Dropped on another item or outside the panel: nothing.
    dragTo(dns, ssh);
    // The release is sent to the item, not to the button under the pointer, so this does not count
    // as a click on Next.
    dragTo(dns, exam.cmdnext);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(VbTag::value(slot(exam, i)), 0);

    // One item on two slots, trimmed, with its number.
    dragTo(ssh, slot(exam, 0));
    dragTo(ssh, slot(exam, 2));
    for (int i : {0, 2}) {
        QCOMPARE(slot(exam, i)->Caption(), QString("SSH"));
        QCOMPARE(VbTag::get(slot(exam, i)), QString("1"));
        QCOMPARE(VbColor::backColor(slot(exam, i)), kFilled);
    }
    QVERIFY(!ssh->isHidden());
    // Overwritten without a swap: SSH is simply gone from slot 2.
    dragTo(dns, slot(exam, 2));
    QCOMPARE(slot(exam, 2)->Caption(), QString("DNS"));
    QCOMPARE(VbTag::get(slot(exam, 2)), QString("3"));
    QCOMPARE(slot(exam, 0)->Caption(), QString("SSH"));

    // Passing over a filled slot leaves it light grey; a drop on the panel
    // recolours every slot by its content and changes nothing else.
    QTest::mousePress(dns, Qt::LeftButton, {}, start);
    QTest::mouseMove(dns, inside(dns, slot(exam, 0)));
    // The point, 5 pixels from the left and 4500 twips down, has to miss every label so that the
    // panel itself is the target. A layout with higher labels or more rows would need another
    // point.
    QTest::mouseMove(dns, inside(dns, exam.Fradragtype2ques, QPoint(5, Twips::toPixels(4500))));
    QCOMPARE(VbColor::backColor(slot(exam, 0)), kEmpty);
    QTest::mouseRelease(dns, Qt::LeftButton, {}, inside(dns, exam.Fradragtype2ques, QPoint(5, Twips::toPixels(4500))));
    // Tells colour and content apart: slot 0 was light grey a moment ago although it held SSH, and
    // the drop on the panel brings the colour back from the content.
    QCOMPARE(VbColor::backColor(slot(exam, 0)), kFilled);
    QCOMPARE(VbColor::backColor(slot(exam, 1)), kEmpty);
    QCOMPARE(slot(exam, 0)->Caption(), QString("SSH"));
    QCOMPARE(slot(exam, 1)->Caption(), QString("TCP 443"));
}

void TestMatching::anyButtonPicksAnItemUp()
{
    TestEnv env;
    addDT2(env, 1, ports());
    frmExam& exam = ExamKit::Open(env);
    TestEnv::settle();
    // Takes the path through dragTo() that has no one-pixel move first, so the jump from the press
    // to the slot must be enough to carry the item.
    dragTo(item(exam, "HTTPS"), slot(exam, 1), {}, Qt::RightButton);
    QCOMPARE(slot(exam, 1)->Caption(), QString("HTTPS"));
    // Releasing the right button must end the drag too; otherwise the item would still be held
    // after the drop.
    QVERIFY(!exam.dragController->IsDragging());
}

void TestMatching::heldSlotShowsItsOwnText()
{
    TestEnv env;
    addDT2(env, 1, ports());
    frmExam& exam = ExamKit::Open(env);
    TestEnv::settle();
    // DNS on the first slot is a wrong match on purpose: the matched text and the slot's own text
    // differ, so the caption shows which one is on display.
    dragTo(item(exam, "DNS"), slot(exam, 0));
    QTest::mousePress(slot(exam, 0), Qt::LeftButton);
    QCOMPARE(slot(exam, 0)->Caption(), QString("TCP 22"));
    QTest::mouseRelease(slot(exam, 0), Qt::LeftButton);
    QCOMPARE(slot(exam, 0)->Caption(), QString("DNS"));
    // Holding the slot changes the caption only. The tag keeps the 3, so the match is still there
    // to be saved.
    QCOMPARE(VbTag::get(slot(exam, 0)), QString("3"));
}

void TestMatching::nothingReactsInReview_data()
{
    QTest::addColumn<bool>("saved");
    QTest::newRow("saved result") << true;
    QTest::newRow("after grading") << false;
}

void TestMatching::nothingReactsInReview()
{
    // Both displays must ignore drags and presses, but they are reached differently: the saved
    // result opens directly, while the one after grading needs rev_incorrectques() to bring up the
    // question.
    QFETCH(bool, saved);
    TestEnv env;
    env.addConfiguration();
    addDT2(env, 1, ports());
    // No test has been taken in this environment, so the row of the question list is written by
    // hand.
    env.exec("INSERT INTO QuestIds (\"Index\", QId, Incorrect) VALUES (1, 1, 1)");
    // Item 3 on the first slot is a wrong match, which gives a caption and a red colour to check
    // both before and after the attempts to change something.
    env.exec("UPDATE DragNDrop SET AnsSel = 3 WHERE AnsSrNo = 1");
    frmExam& exam = ExamKit::Open(env, saved ? Mode::SavedResult : Mode::AfterGrade);
    if (!saved)
        exam.rev_incorrectques();
    TestEnv::settle();
    QCOMPARE(slot(exam, 0)->Caption(), QString("DNS"));
    QCOMPARE(VbColor::backColor(slot(exam, 0)), kRed);
    // The labels are disabled only in the saved result. After grading they stay enabled, so there
    // the mouse events do reach them and have to be ignored in another way.
    QCOMPARE(exam.lbldragtype2ques(0)->isEnabled(), !saved);
    dragTo(item(exam, "HTTPS"), slot(exam, 1));
    QVERIFY(!exam.dragController->IsDragging());
    QCOMPARE(slot(exam, 1)->Caption(), QString("TCP 443"));
    QTest::mousePress(slot(exam, 0), Qt::LeftButton);
    // During a test a press would bring back the slot's own "TCP 22", as heldSlotShowsItsOwnText
    // checks; in review the match stays.
    QCOMPARE(slot(exam, 0)->Caption(), QString("DNS"));
    QTest::mouseRelease(slot(exam, 0), Qt::LeftButton);
}

// Ten rows under a long question: the panel scrolls.
static frmExam& openTenRows(TestEnv& env)
{
    // The texts are all different, so item() can pick out a certain item although the order is
    // drawn.
    static const QStringList names{"one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten"};
    QList<Pair> rows;
    for (const QString& n : names)
        rows.append({"Item " + n, "Slot " + n});
    addDT2(env, 1, rows, words(60));
    frmExam& exam = ExamKit::Open(env);
    TestEnv::settle();
    return exam;
}

// The first visible slot that `pick` accepts (top and bottom in the panel's twips), or -1.
static int slotWhere(const frmExam& exam, const std::function<bool(int, int)>& pick)
{
    // Goes through ten slots, so it suits only questions with ten rows. Positions are relative to
    // the panel and turn negative above it: a slot from -120 to 300 is cut by the panel's top.
    for (int i = 0; i < 10; ++i) {
        if (pick(Twips::top(slot(exam, i)), Twips::bottom(slot(exam, i))))
            return i;
    }
    return -1;
}

void TestMatching::autoScroll()
{
    TestEnv env;
    frmExam& exam = openTenRows(env);
    MatchingQuestion& h = handler(exam);
    VbScrollBar* bar = exam.vscrdragtype2ques;
    QVERIFY(bar->isVisibleTo(&exam));
    const int panel = Twips::height(exam.Fradragtype2ques);
    QWidget* source = exam.lbldragtypequsoption[0];
    // Over a slot wholly in view nothing moves, also with the panel scrolled.
    for (int start : {0, panel}) {
        // The second pass scrolls by a full panel height, so the check does not depend on the bar
        // standing at 0.
        bar->setValue(start);
        const int i = slotWhere(exam, [&](int top, int bottom) { return top >= 0 && bottom <= panel; });
        QVERIFY(i >= 0);
        const int top = Twips::top(slot(exam, i));
        // The x of 50000 lies far to the right of the slot and must make no difference. Entering
        // and then hovering twice would also show a scroll that begins only after a repeated
        // event.
        for (int state : {DragController::vbEnter, DragController::vbOver, DragController::vbOver})
            h.lbldragtype2ansoption_DragOver(i, source, 50000, 10, state);
        QCOMPARE(bar->Value(), start);
        QCOMPARE(Twips::top(slot(exam, i)), top);
    }

    // Over a slot cut by the panel's foot: steps of at most 40 down, the slot staying under the pointer.
    bar->setValue(0);
    int i = slotWhere(exam, [&](int top, int bottom) { return top < panel && bottom > panel; });
    QVERIFY(i >= 0);
    // The pointer is kept in panel coordinates and stays still while the slots move beneath it,
    // like a mouse held in place during a drag.
    int pointer = Twips::top(slot(exam, i)) + 30;  // in the panel's twips
    for (int step = 0; step < 3; ++step) {
        const int before = bar->Value();
        // The handler takes y relative to the slot, so it is worked out again for each step. For a
        // pointer at 3930 a slot at 3900 gets 30; once the slot has moved up to 3860, it gets 70.
        h.lbldragtype2ansoption_DragOver(i, source, 0, pointer - Twips::top(slot(exam, i)), DragController::vbOver);
        // The bar may stop moving only when the slot's foot has come into view.
        QVERIFY(bar->Value() > before || Twips::bottom(slot(exam, i)) <= panel);
        QVERIFY(bar->Value() - before <= 40);
        QVERIFY(Twips::top(slot(exam, i)) <= pointer);
        QVERIFY(Twips::bottom(slot(exam, i)) > pointer);
    }

    // Over a slot cut by the panel's top: up again, the same way.
    for (int v = bar->Value(); i < 0 || Twips::top(slot(exam, i)) >= 0; v += 100) {
        // Ends the test if the range runs out before such a slot is found; without it the loop
        // could go on with a value that no longer changes anything.
        QVERIFY(v < bar->Max());
        bar->setValue(v);
        i = slotWhere(exam, [&](int top, int bottom) { return top < 0 && bottom > 0; });
    }
    // Near the slot's foot this time, because only the lower part of a slot cut by the top is in
    // view.
    pointer = Twips::bottom(slot(exam, i)) - 30;
    const int before = bar->Value();
    h.lbldragtype2ansoption_DragOver(i, source, 0, pointer - Twips::top(slot(exam, i)), DragController::vbOver);
    QVERIFY(bar->Value() < before);
    QVERIFY(before - bar->Value() <= 40);
    QVERIFY(Twips::top(slot(exam, i)) <= pointer);
    QVERIFY(Twips::bottom(slot(exam, i)) > pointer);
}

void TestMatching::dropInAScrolledPanelLandsUnderThePointer()
{
    TestEnv env;
    frmExam& exam = openTenRows(env);
    VbScrollBar* bar = exam.vscrdragtype2ques;
    const int panel = Twips::height(exam.Fradragtype2ques);
    VbLabel* target = slot(exam, 9);
    // Scrolled until the last slot stands wholly in view, low in the panel.
    for (int v = 0; Twips::bottom(target) > panel; v += 100)
        bar->setValue(v);
    QVERIFY(bar->Value() > 0);
    QCOMPARE(target->Caption(), QString("Slot ten"));
    QVERIFY(Twips::top(target) >= 0 && Twips::bottom(target) <= panel);
    VbLabel* source = item(exam, "Item ten");
    QVERIFY(source);
    const int value = bar->Value();
    QTest::mousePress(source, Qt::LeftButton, {}, source->rect().center());
    QTest::mouseMove(source, source->rect().center() + QPoint(1, 1));
    // Several moves within the slot give the automatic scrolling repeated chances to start. It
    // must not, since the slot is wholly in view.
    for (int dy : {2, 4, 6})
        QTest::mouseMove(source, inside(source, target, QPoint(5, dy)));
    QCOMPARE(bar->Value(), value);
    QTest::mouseRelease(source, Qt::LeftButton, {}, inside(source, target, QPoint(5, 6)));
    QCOMPARE(target->Caption(), QString("Item ten"));
    // If the drop ignored how far the panel is scrolled, the item would land on a different slot,
    // and that slot's tag would no longer be 0.
    for (int i = 0; i < 9; ++i)
        QCOMPARE(VbTag::value(slot(exam, i)), 0);
    QTest::mouseClick(exam.cmdnext, Qt::LeftButton);
    // Ten in the last place ties the drop to the right row in the database as well as on the
    // screen.
    QCOMPARE(ansSel(env), (QList<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 10}));
}

// The first scroll after a layout. The layout stands the slots 250 twips below
// the question and each other; the scroll handler chains them 180 below the
// question and 225 apart, less the bar's value. So the first step moves a slot
// further than the step itself, and with the pointer near the slot's foot only
// a shorter step keeps the slot under it.
void TestMatching::firstScrollKeepsTheSlotUnderThePointer()
{
    TestEnv env;
    frmExam& exam = openTenRows(env);
    MatchingQuestion& h = handler(exam);
    VbScrollBar* bar = exam.vscrdragtype2ques;
    const QSize design = exam.size();
    // Taller by a few pixels at a time, until a slot cut by the panel's foot
    // leaves room for such a pointer above the foot.
    for (int extra = 0; extra <= 60; extra += 2) {
        // Only the height changes. The width stays, so the texts wrap as before and the panel's
        // foot moves down past the slots little by little.
        exam.resize(design.width(), design.height() + extra);
        TestEnv::settle();
        // A resize lays the labels out afresh, so each try starts with the 250 gaps and the next
        // scroll is again a first one.
        QCOMPARE(bar->Value(), 0);
        const int panel = Twips::height(exam.Fradragtype2ques);
        const int i = slotWhere(exam, [&](int top, int bottom) { return top < panel && bottom > panel; });
        if (i < 0)
            continue;
        VbLabel* target = slot(exam, i);
        const int height = Twips::height(target);
        // Where the handler would put the slot with the bar at 0. With the question ending at 1000
        // and labels 400 high, slot 2 goes to 1000 + 180 + 2 * 625 = 2430, while the layout has it
        // at 1000 + 250 + 2 * 650 = 2550. The first scroll thus moves it 120 further than the bar.
        const int chained = Twips::bottom(exam.lbldragtype2ques(0)) + 180 + i * (height + 225);
        // Scrolled by v, the slot spans chained - v .. chained - v + height: a
        // pointer 20 twips above the chained foot stays on it for v up to 19.
        const int pointer = chained + height - 20;
        // The pointer must be on the slot as it stands now and also inside the panel, more than a
        // pixel above its foot. A height that does not allow both is passed over.
        if (pointer < Twips::top(target) || pointer >= panel - Twips::fromPixels(1))
            continue;
        h.lbldragtype2ansoption_DragOver(i, exam.lbldragtypequsoption[0], 0, pointer - Twips::top(target),
                                         DragController::vbOver);
        // Standing still would also keep the slot under the pointer, so the bar has to have moved
        // for the next check to mean anything.
        QVERIFY(bar->Value() > 0);
        QVERIFY2(Twips::top(target) <= pointer && Twips::bottom(target) > pointer,
                 qPrintable(QString("slot %1 at %2..%3, pointer at %4, bar at %5")
                                .arg(i)
                                .arg(Twips::top(target))
                                .arg(Twips::bottom(target))
                                .arg(pointer)
                                .arg(bar->Value())));
        return;
    }
    // Without this the test would pass without having checked anything if no height gave a fitting
    // slot.
    QFAIL("no window height leaves a slot cut just below the panel's foot");
}

void TestMatching::autoScrollWhileDragging()
{
    // Reaches the automatic scrolling through real mouse events, whereas autoScroll() calls the
    // handler directly with chosen positions.
    TestEnv env;
    QList<Pair> rows;
    for (int i = 1; i <= 10; ++i)
        rows.append({QString("i%1").arg(i), QString("s%1").arg(i)});
    addDT2(env, 1, rows, words(60));
    frmExam& exam = ExamKit::Open(env);
    TestEnv::settle();
    VbScrollBar* bar = exam.vscrdragtype2ques;
    VbLabel* source = exam.lbldragtypequsoption[0];
    // The lowest slot that starts inside the panel, the pointer low in its visible part.
    const int panel = Twips::height(exam.Fradragtype2ques);
    // The tops grow from slot to slot, so the last one that passes the test is the lowest to start
    // inside the panel.
    int low = 0;
    for (int i = 0; i < 10; ++i) {
        if (Twips::top(slot(exam, i)) < panel)
            low = i;
    }
    VbLabel* target = slot(exam, low);
    // The last pixel row of the slot or the last one inside the panel, whichever comes first. For
    // a slot 30 pixels high with 12 in view this is min(29, 11) = 11.
    const int y = qMin(target->height() - 1, Twips::toPixels(panel - Twips::top(target)) - 1);
    // Checks the set-up, not the scrolling: the pointer has to be close enough to the panel's
    // foot, or the moves below would prove nothing.
    QVERIFY(Twips::bottom(target) + Twips::fromPixels(y) >= panel);
    QTest::mousePress(source, Qt::LeftButton, {}, source->rect().center());
    QTest::mouseMove(source, inside(source, target, QPoint(2, y)));
    const int first = bar->Value();
    // One pixel to the side makes this a new position over the slot. Only after this second move
    // must the bar have left 0; the first may do no more than enter the slot.
    QTest::mouseMove(source, inside(source, target, QPoint(3, y)));
    QVERIFY(bar->Value() > 0);
    QVERIFY(bar->Value() >= first);
    // Ends the drag over the question text, where a drop does nothing.
    QTest::mouseRelease(source, Qt::LeftButton, {}, inside(source, exam.lbldragtype2ques(0), QPoint(1, 1)));
}

// --- Answers -----------------------------------------------------------------------------------------

void TestMatching::saveAndRestore_data()
{
    QTest::addColumn<QList<Pair>>("rows");
    QTest::addColumn<QList<QPair<QString, int>>>("drops");  // item text onto slot
    QTest::addColumn<QList<int>>("stored");
    QTest::addColumn<int>("attempted");
    QTest::addColumn<int>("incorrect");
    using Drops = QList<QPair<QString, int>>;
    // Either Private belongs on either slot. item() finds the same label for both drags, yet 1 and
    // 2 are expected in the database: a drop with the text of the slot's own item counts as that
    // item, whichever of the two was dragged.
    const QList<Pair> shared{{"Private", "10.1.1.1"}, {"Private", "192.168.5.5"}, {"Public", "8.8.8.8"}};
    // The third row has a slot but no item and does not count. It may stay empty in a right
    // answer, but an item can still be dropped on it.
    const QList<Pair> moreSlots{{"Access", "One VLAN"}, {"Trunk", "Several VLANs"}, {"", "Nothing", 0}};
    // An untouched question is stored as wrong but not as attempted. The fourth 0 belongs to
    // Telnet, whose row has no slot and so can never hold a match.
    QTest::newRow("nothing") << ports() << Drops{} << QList<int>{0, 0, 0, 0} << 0 << 1;
    QTest::newRow("all right") << ports() << Drops{{"SSH", 0}, {"HTTPS", 1}, {"DNS", 2}} << QList<int>{1, 2, 3, 0}
                               << 1 << 0;
    QTest::newRow("the distractor") << ports() << Drops{{"SSH", 0}, {"HTTPS", 1}, {"Telnet", 2}}
                                    << QList<int>{1, 2, 4, 0} << 1 << 1;
    QTest::newRow("one item on two slots") << ports() << Drops{{"SSH", 0}, {"SSH", 1}} << QList<int>{1, 1, 0, 0} << 1
                                           << 1;
    QTest::newRow("a shared item text") << shared << Drops{{"Private", 0}, {"Private", 1}, {"Public", 2}}
                                        << QList<int>{1, 2, 3} << 1 << 0;
    QTest::newRow("more slots than items, extra slot empty")
        << moreSlots << Drops{{"Access", 0}, {"Trunk", 1}} << QList<int>{1, 2, 0} << 1 << 0;
    // Wrong because row 2 counts and its slot stays empty; the item on the extra slot is stored
    // but is not what decides.
    QTest::newRow("more slots than items, item on the extra slot")
        << moreSlots << Drops{{"Access", 0}, {"Trunk", 2}} << QList<int>{1, 0, 2} << 1 << 1;
}

void TestMatching::saveAndRestore()
{
    QFETCH(QList<Pair>, rows);
    using Drops = QList<QPair<QString, int>>;
    // The alias is needed because a comma between template arguments would split the macro's
    // argument in two.
    QFETCH(Drops, drops);
    QFETCH(QList<int>, stored);
    QFETCH(int, attempted);
    QFETCH(int, incorrect);
    TestEnv env;
    addDT2(env, 1, rows);
    env.addChoiceQuestions(2, 1);
    frmExam& exam = ExamKit::Open(env);
    TestEnv::settle();
    for (const auto& [text, i] : drops)
        dragTo(item(exam, text), slot(exam, i));
    // The captions are noted before the question is left, to be compared with what is rebuilt from
    // the database after coming back.
    QStringList captions;
    for (int i = 0; i < shown(exam.lbldragtype2ansoption); ++i)
        captions << slot(exam, i)->Caption();

    QTest::mouseClick(exam.cmdnext, Qt::LeftButton);
    QCOMPARE(ansSel(env), stored);
    QCOMPARE(flag(env, "Attempted"), attempted);
    QCOMPARE(flag(env, "Incorrect"), incorrect);

    QTest::mouseClick(exam.cmdPrev, Qt::LeftButton);
    // Makes sure that Previous did return to question 1, so the slots below are not those of some
    // other state.
    QCOMPARE(gintCurQId, 1);
    for (int i = 0; i < captions.size(); ++i) {
        QCOMPARE(slot(exam, i)->Caption(), captions[i]);
        QCOMPARE(VbColor::backColor(slot(exam, i)), stored[i] != 0 ? kFilled : kEmpty);
        // The tag must come back too, not only the caption and colour: the next save takes its
        // number from the slot.
        QCOMPARE(VbTag::value(slot(exam, i)), stored[i]);
    }
}

void TestMatching::resetClearsTheDatabaseShowAnsOffDoesNot()
{
    TestEnv env;
    addDT2(env, 1, ports());
    env.addChoiceQuestions(2, 1);
    frmExam& exam = ExamKit::Open(env);
    TestEnv::settle();
    // A wrong match, so the first slot reads differently in all three states: DNS from the
    // candidate, SSH as the answer, TCP 22 when empty.
    dragTo(item(exam, "DNS"), slot(exam, 0));
    QTest::mouseClick(exam.cmdnext, Qt::LeftButton);
    QTest::mouseClick(exam.cmdPrev, Qt::LeftButton);
    QCOMPARE(ansSel(env), (QList<int>{3, 0, 0, 0}));

    // Show Ans on and off: the candidate's match is back, the database untouched.
    QTest::mouseClick(exam.cmdShowAns, Qt::LeftButton);
    QCOMPARE(slot(exam, 0)->Caption(), QString("SSH"));
    QCOMPARE(slot(exam, 2)->Caption(), QString("DNS"));
    for (int i = 0; i < 3; ++i)
        QCOMPARE(VbColor::backColor(slot(exam, i)), kGreen);
    QTest::mouseClick(exam.cmdShowAns, Qt::LeftButton);
    QCOMPARE(slot(exam, 0)->Caption(), QString("DNS"));
    QCOMPARE(VbColor::backColor(slot(exam, 0)), kFilled);
    QCOMPARE(slot(exam, 1)->Caption(), QString("TCP 443"));
    QCOMPARE(ansSel(env), (QList<int>{3, 0, 0, 0}));

    // Reset empties the slots and the stored matches at once.
    env.msgs().answers = {vbYes};
    QTest::mouseClick(exam.cmdreset, Qt::LeftButton);
    // Checked before the question is left, so the zeros come from Reset itself and not from the
    // save that Next does.
    QCOMPARE(ansSel(env), (QList<int>{0, 0, 0, 0}));
    QCOMPARE(slot(exam, 0)->Caption(), QString("TCP 22"));
    QCOMPARE(VbTag::get(slot(exam, 0)), QString("0"));
    QCOMPARE(VbColor::backColor(slot(exam, 0)), kEmpty);
    QTest::mouseClick(exam.cmdnext, Qt::LeftButton);
    QCOMPARE(flag(env, "Attempted"), 1);  // kept from the earlier save
    QCOMPARE(flag(env, "Incorrect"), 1);
}

// While the answer shows, a drop on one slot makes that slot the candidate's;
// the slots still showing the answer keep its colour, whatever passes over them.
void TestMatching::dropsWhileShownLeaveTheShownAnswers()
{
    TestEnv env;
    addDT2(env, 1, ports());
    frmExam& exam = ExamKit::Open(env);
    exam.show();
    TestEnv::settle();
    QTest::mouseClick(exam.cmdShowAns, Qt::LeftButton);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(VbColor::backColor(slot(exam, i)), kGreen);

    // Telnet is a distractor and so never part of the shown answer. Finding it on the slot, in
    // silver and not in green, proves that the slot has become the candidate's.
    dragTo(item(exam, "Telnet"), slot(exam, 1));
    QCOMPARE(slot(exam, 1)->Caption(), QString("Telnet"));
    QCOMPARE(VbColor::backColor(slot(exam, 1)), kFilled);
    QCOMPARE(VbColor::backColor(slot(exam, 0)), kGreen);
    QCOMPARE(VbColor::backColor(slot(exam, 2)), kGreen);
    // Over a shown slot and off it again, then dropped on the panel.
    VbLabel* dns = item(exam, "DNS");
    QTest::mousePress(dns, Qt::LeftButton, {}, dns->rect().center());
    QTest::mouseMove(dns, dns->rect().center() + QPoint(1, 1));
    QTest::mouseMove(dns, inside(dns, slot(exam, 0)));
    QCOMPARE(VbColor::backColor(slot(exam, 0)), kFilled);
    QTest::mouseMove(dns, inside(dns, exam.Fradragtype2ques, QPoint(5, 5)));
    // A slot showing the answer goes back to green when the pointer leaves it, where an ordinary
    // slot would turn light grey.
    QCOMPARE(VbColor::backColor(slot(exam, 0)), kGreen);
    QTest::mouseRelease(dns, Qt::LeftButton, {}, inside(dns, exam.Fradragtype2ques, QPoint(5, 5)));
    QCOMPARE(VbColor::backColor(slot(exam, 0)), kGreen);
    QCOMPARE(VbColor::backColor(slot(exam, 2)), kGreen);
    QCOMPARE(slot(exam, 0)->Caption(), QString("SSH"));

    // Off: the candidate's empty slots come back, the drop stays.
    QTest::mouseClick(exam.cmdShowAns, Qt::LeftButton);
    QCOMPARE(slot(exam, 0)->Caption(), QString("TCP 22"));
    QCOMPARE(VbColor::backColor(slot(exam, 0)), kEmpty);
    QCOMPARE(slot(exam, 1)->Caption(), QString("Telnet"));
    QCOMPARE(VbColor::backColor(slot(exam, 1)), kFilled);
    QCOMPARE(slot(exam, 2)->Caption(), QString("UDP 53"));
    QTest::mouseClick(exam.cmdnext, Qt::LeftButton);
    // Show Ans was switched off before leaving, so only the dropped item 4 is stored. Left on, the
    // shown answers would be stored as well, as the next test checks.
    QCOMPARE(ansSel(env), (QList<int>{0, 4, 0, 0}));
}

void TestMatching::showAnsThenNextStoresTheRightMatch()
{
    TestEnv env;
    // The counted rows do not come first: row 1 does not count.
    addDT2(env, 1, {{"Hub", "Layer 1", 0}, {"Switch", "Layer 2"}, {"Router", "Layer 3"}});
    env.addChoiceQuestions(2, 1);
    frmExam& exam = ExamKit::Open(env);
    TestEnv::settle();
    QTest::mouseClick(exam.cmdShowAns, Qt::LeftButton);
    // The uncounted row gets no answer: its slot keeps its own text and light grey colour, and 0
    // is stored for it below without making the question wrong.
    QCOMPARE(slot(exam, 0)->Caption(), QString("Layer 1"));
    QCOMPARE(slot(exam, 1)->Caption(), QString("Switch"));
    QCOMPARE(slot(exam, 2)->Caption(), QString("Router"));
    QCOMPARE(VbColor::backColor(slot(exam, 0)), kEmpty);
    QCOMPARE(VbColor::backColor(slot(exam, 2)), kGreen);
    QTest::mouseClick(exam.cmdnext, Qt::LeftButton);
    QCOMPARE(ansSel(env), (QList<int>{0, 2, 3}));
    QCOMPARE(flag(env, "Incorrect"), 0);
    QCOMPARE(flag(env, "Attempted"), 1);
}

void TestMatching::judge_data()
{
    QTest::addColumn<QList<int>>("cor");
    QTest::addColumn<QList<int>>("chosen");
    QTest::addColumn<bool>("right");
    // Both lists are read by row: a counted row is right when the number chosen equals its own row
    // number.
    QTest::newRow("all own") << QList<int>{1, 1, 0} << QList<int>{1, 2, 3} << true;
    QTest::newRow("a counted row wrong") << QList<int>{1, 1, 0} << QList<int>{1, 3, 0} << false;
    QTest::newRow("an uncounted row does not matter") << QList<int>{1, 0} << QList<int>{1, 0} << true;
    // With nothing to count there is nothing that can be wrong, so the result is right.
    QTest::newRow("no counted row") << QList<int>{0, 0} << QList<int>{0, 0} << true;
    QTest::newRow("nothing placed") << QList<int>{1} << QList<int>{0} << false;
}

void TestMatching::judge()
{
    QFETCH(QList<int>, cor);
    QFETCH(QList<int>, chosen);
    QFETCH(bool, right);
    TestEnv env;
    // Writes the rows straight into the table and calls the judge without an exam window, so only
    // the stored numbers matter.
    for (int k = 1; k <= cor.size(); ++k)
        env.exec("INSERT INTO DragNDrop (QId, AnsSrNo, Question, Answer, AnsCor, AnsSel) VALUES (5, ?, 'q', 'a', ?, ?)",
                 {k, cor[k - 1], chosen[k - 1]});
    // Another question with a wrong counted row. It must not touch the result, which would turn
    // false if the judge looked beyond question 5.
    env.exec("INSERT INTO DragNDrop (QId, AnsSrNo, AnsCor, AnsSel) VALUES (6, 1, 1, 0)");
    QCOMPARE(AnswerJudge::IsRight(5, "DT2"), right);
}

// --- Layout ---------------------------------------------------------------------------------------------

void TestMatching::layoutFromTheWidestText()
{
    TestEnv env;
    // The text with the most characters is not the widest one.
    addDT2(env, 1, {{"iiiiiiiiiiiiiiiiiiii", "WWWWWWWWWWWW"}, {"b", "c"}});
    frmExam& exam = ExamKit::Open(env);
    TestEnv::settle();
    checkColumns(exam);
    const MatchingQuestion& h = handler(exam);
    // The widest text is in the slot column, yet the items are checked against the same width,
    // since one size serves both columns.
    for (const VbLabel* l : {exam.lbldragtypequsoption[0], exam.lbldragtypequsoption[1], slot(exam, 0)}) {
        const QFontMetrics fm(l->font());
        QVERIFY(Twips::fromPixels(fm.horizontalAdvance(l->Caption())) <= h.LabelWidth());
    }
    QVERIFY(h.LabelWidth() >= Twips::fromPixels(QFontMetrics(slot(exam, 0)->font()).horizontalAdvance("WWWWWWWWWWWW")));
    QCOMPARE(exam.lbldragtypequsoption[0]->font().pointSize(), 11);
}

void TestMatching::longTextsWrapWithinTheColumns()
{
    TestEnv env;
    // One long text in each column and in different rows, so the common height has to come from
    // the higher of the two wrapped texts.
    addDT2(env, 1, {{words(30, "switching"), "short"}, {"b", words(25, "routing")}});
    frmExam& exam = ExamKit::Open(env);
    TestEnv::settle();
    checkColumns(exam);
    const MatchingQuestion& h = handler(exam);
    const VbLabel* s = slot(exam, 0);
    QVERIFY(Twips::right(s) < Twips::left(exam.vscrdragtype2ques));
    for (const VbLabel* l : {exam.lbldragtypequsoption[0], exam.lbldragtypequsoption[1], slot(exam, 0), slot(exam, 1)}) {
        QVERIFY(l->wordWrap());
        // heightForWidth() gives the height the wrapped text needs at the label's present width,
        // so nothing may be cut off at the foot.
        QVERIFY(Twips::fromPixels(l->heightForWidth(l->width())) <= h.LabelHeight());
    }
}

void TestMatching::resizeAndTextSize()
{
    TestEnv env;
    addDT2(env, 1, ports());
    frmExam& exam = ExamKit::Open(env);
    exam.show();
    TestEnv::settle();
    MatchingQuestion& h = handler(exam);
    // The sizes at the starting text size, kept to show the growth at 15 and the return at 11.
    const int width = h.LabelWidth();
    const int height = h.LabelHeight();

    exam.resize(exam.width() * 3 / 2, exam.height() * 5 / 4);
    TestEnv::settle();
    checkColumns(exam);
    QCOMPARE(exam.vscrdragtype2ques->Value(), 0);

    // A larger text: every label takes the size, the common size grows.
    exam.mintFontSize = 15;
    h.ChangeTextSize(+1);
    for (const VbLabel* l : {exam.lbldragtype2ques(0), exam.lbldragtypequsoption[0], slot(exam, 2)})
        QCOMPARE(l->font().pointSize(), 15);
    QVERIFY(h.LabelWidth() > width);
    QVERIFY(h.LabelHeight() > height);
    checkColumns(exam);

    // Minimised: the size is measured again, nothing moves.
    exam.mintFontSize = 11;
    exam.setWindowStateValue(VbForm::vbMinimized);
    TestEnv::settle();
    const QRect before = Twips::geometry(slot(exam, 1));
    h.LayoutDragType2();
    QCOMPARE(Twips::geometry(slot(exam, 1)), before);
    QCOMPARE(h.LabelHeight(), height);
}

void TestMatching::scrollBarRange()
{
    TestEnv env;
    // Three slots against two items, so the slot column is the one that reaches further down.
    addDT2(env, 1, {{"a", "x"}, {"b", "y"}, {"", "z", 0}});
    frmExam& exam = ExamKit::Open(env);
    TestEnv::settle();
    MatchingQuestion& h = handler(exam);
    VbScrollBar* bar = exam.vscrdragtype2ques;
    QVERIFY(!bar->isVisibleTo(&exam));
    // More slots than items: the last slot decides.
    const int bottom = Twips::bottom(slot(exam, 2));
    // The limit is exact: a panel that ends at the last slot's foot needs no bar, and one twip
    // less brings it up.
    Twips::setHeight(exam.Fradragtype2ques, bottom);
    h.SetDragType2ScrollBar();
    QVERIFY(!bar->isVisibleTo(&exam));
    QCOMPARE(bar->Value(), 0);
    Twips::setHeight(exam.Fradragtype2ques, bottom - 1);
    h.SetDragType2ScrollBar();
    QVERIFY(bar->isVisibleTo(&exam));
    // The range reaches 359 past the last slot's foot: a foot at 2000 gives a largest value of
    // 2359.
    QCOMPARE(bar->Max(), bottom + 359);

    // Scrolling chains the labels under the question text: 180, then 225.
    const int qTop = Twips::top(exam.lbldragtype2ques(0));
    // The question text moves up by the bar's value, and the labels follow because they are placed
    // from its foot.
    bar->setValue(100);
    QCOMPARE(Twips::top(exam.lbldragtype2ques(0)), qTop - 100);
    QCOMPARE(Twips::top(exam.lbldragtypequsoption[0]), Twips::bottom(exam.lbldragtype2ques(0)) + 180);
    QCOMPARE(Twips::top(slot(exam, 1)), Twips::bottom(slot(exam, 0)) + 225);
}

// --- Review ----------------------------------------------------------------------------------------------

void TestMatching::reviewAfterGrading()
{
    TestEnv env;
    env.addConfiguration();
    QList<Pair> rows;
    // Eight pairs and a spare item make the item column the longer one, so the review must begin
    // below the items and not below the slots.
    for (int i = 1; i <= 8; ++i)
        rows.append({QString("item %1").arg(i), QString("slot %1").arg(i)});
    rows.append({"spare", "", 0});
    addDT2(env, 1, rows, "Match & review", "Pairs & more.");
    env.addChoiceQuestions(2, 1);
    env.exec("INSERT INTO QuestIds (\"Index\", QId, Incorrect) VALUES (1, 1, 1), (2, 2, 1)");
    // Only the first two rows get their own number. The others keep 0, and a counted slot left
    // empty is shown in red like a wrong one.
    env.exec("UPDATE DragNDrop SET AnsSel = AnsSrNo WHERE AnsSrNo <= 2");
    frmExam& exam = ExamKit::Open(env, Mode::AfterGrade);
    exam.rev_incorrectques();
    TestEnv::settle();
    QCOMPARE(VbColor::backColor(slot(exam, 0)), kGreen);
    QCOMPARE(VbColor::backColor(slot(exam, 2)), kRed);

    const VbLabel* note = exam.lbldispinrevmode;
    QVERIFY(!note->isHidden());
    QCOMPARE(note->Caption(), QString("Correct answer for this particular question is displayed on the left."));
    const VbLabel* longer = exam.lbldragtypequsoption[8];  // nine items against eight slots
    QCOMPARE(Twips::top(note), Twips::bottom(longer) + 100);
    QCOMPARE(Twips::left(note), Twips::left(longer));
    // The review labels are counted from 1, unlike items and slots. The spare has a right-hand
    // label too, with an empty text, so both columns keep nine rows.
    for (int k = 1; k <= 9; ++k) {
        const VbLabel* left = exam.lbldragtype2qusinrev(k);
        const VbLabel* right = exam.lbldragtype2ansinrev(k);
        QVERIFY(left && right);
        QCOMPARE(left->Caption(), k <= 8 ? QString("item %1").arg(k) : QString("spare"));
        QCOMPARE(right->Caption(), k <= 8 ? QString("slot %1").arg(k) : QString());
        // The first pair stands 300 below the note, each further one 250 below the pair before.
        // With the note ending at 5000 and labels 300 high the tops are 5300, 5850 and 6400.
        const int top = k == 1 ? Twips::bottom(note) + 300 : Twips::bottom(exam.lbldragtype2qusinrev(k - 1)) + 250;
        QCOMPARE(Twips::top(left), top);
        QCOMPARE(Twips::top(right), top);
        QCOMPARE(Twips::left(right), Twips::left(slot(exam, 0)));
        QCOMPARE(Twips::width(right), Twips::width(slot(exam, 0)));
    }
    const VbLabel* e = exam.lbldragtype2explninrev(0);
    QCOMPARE(e->Caption(), QString("Explanation\nPairs & more."));
    QCOMPARE(Twips::top(e), Twips::bottom(exam.lbldragtype2qusinrev(9)) + 100);
    QVERIFY(exam.vscrdragtype2ques->isVisibleTo(&exam));
    // In this display the range ends 361 short of the explanation's foot: a foot at 9000 gives
    // 8639.
    QCOMPARE(exam.vscrdragtype2ques->Max(), Twips::bottom(e) - 361);

    // Scrolling after grading: note 100, first pair 100, pairs 225, explanation 100.
    exam.vscrdragtype2ques->setValue(200);
    QCOMPARE(Twips::top(note), Twips::bottom(longer) + 100);
    QCOMPARE(Twips::top(exam.lbldragtype2qusinrev(1)), Twips::bottom(note) + 100);
    QCOMPARE(Twips::top(exam.lbldragtype2ansinrev(2)), Twips::bottom(exam.lbldragtype2ansinrev(1)) + 225);
    QCOMPARE(Twips::top(e), Twips::bottom(exam.lbldragtype2ansinrev(9)) + 100);

    // A resize lays the review out again with the display's gaps.
    exam.resize(exam.width() + 100, exam.height());
    TestEnv::settle();
    QCOMPARE(exam.vscrdragtype2ques->Value(), 0);
    // The gap is 300 again after it had shrunk to 100 by scrolling, so the resize did a new layout
    // and did not just move the labels.
    QCOMPARE(Twips::top(exam.lbldragtype2qusinrev(1)), Twips::bottom(note) + 300);

    // Leaving unloads the pairs.
    QTest::mouseClick(exam.cmdnext, Qt::LeftButton);
    QCOMPARE(exam.strQuestType, QString("S"));
    // Lets pending events run before the pairs are checked for being gone.
    TestEnv::settle();
    QVERIFY(!exam.lbldragtype2qusinrev.exists(1));
    QVERIFY(!exam.lbldragtype2ansinrev.exists(9));
    QVERIFY(note->isHidden());
    QVERIFY(e->isHidden());
}

void TestMatching::savedViewRightAndWrong_data()
{
    QTest::addColumn<bool>("right");
    QTest::newRow("right: explanation only") << true;
    QTest::newRow("wrong: note, pairs, explanation") << false;
}

void TestMatching::savedViewRightAndWrong()
{
    QFETCH(bool, right);
    TestEnv env;
    env.addConfiguration();
    addDT2(env, 1, {{"a", "x"}, {"b", "y"}, {"c", "z"}}, "Match", "NA");
    // The row holds no mark for right or wrong, so the two cases differ only in the stored matches
    // and the display has to follow from those.
    env.exec("INSERT INTO QuestIds (\"Index\", QId) VALUES (1, 1)");
    // In the wrong case every slot holds item 1. That is right for the first slot alone, which is
    // why one green and two red slots are expected at the end.
    env.exec(right ? "UPDATE DragNDrop SET AnsSel = AnsSrNo" : "UPDATE DragNDrop SET AnsSel = 1");
    frmExam& exam = ExamKit::Open(env, Mode::SavedResult);
    TestEnv::settle();
    const VbLabel* e = exam.lbldragtype2explninrev(0);
    QVERIFY(!e->isHidden());
    QCOMPARE(e->Caption(), QString());  // "NA" shows no explanation
    const VbLabel* longer = exam.lbldragtypequsoption[2];
    if (right) {
        QVERIFY(exam.lbldispinrevmode->isHidden());
        QVERIFY(!exam.lbldragtype2qusinrev.exists(1));
        QCOMPARE(Twips::top(e), Twips::bottom(longer) + 100);
        // The bar is shown and given a range by hand, so that a value of 10 can be set whether or
        // not the content is higher than the panel.
        exam.vscrdragtype2ques->setVisible(true);
        exam.vscrdragtype2ques->setMax(1000);
        exam.vscrdragtype2ques->setValue(10);
        // Scrolling in the saved result uses a gap of 50 here, where the layout has 100.
        QCOMPARE(Twips::top(e), Twips::bottom(longer) + 50);
    } else {
        QVERIFY(!exam.lbldispinrevmode->isHidden());
        QCOMPARE(Twips::top(exam.lbldispinrevmode), Twips::bottom(longer) + 100);
        QCOMPARE(Twips::top(exam.lbldragtype2qusinrev(1)), Twips::bottom(exam.lbldispinrevmode) + 300);
        QCOMPARE(Twips::top(e), Twips::bottom(exam.lbldragtype2qusinrev(3)) + 100);
        exam.vscrdragtype2ques->setVisible(true);
        exam.vscrdragtype2ques->setMax(1000);
        exam.vscrdragtype2ques->setValue(10);
        // The note and the first pair follow at 50 here, not at 100 as after grading, while the
        // explanation keeps its 100. The two displays need separate distances in the scroll
        // handler.
        QCOMPARE(Twips::top(exam.lbldispinrevmode), Twips::bottom(longer) + 50);
        QCOMPARE(Twips::top(exam.lbldragtype2qusinrev(1)), Twips::bottom(exam.lbldispinrevmode) + 50);
        QCOMPARE(Twips::top(e), Twips::bottom(exam.lbldragtype2ansinrev(3)) + 100);
    }
    for (int i = 0; i < 3; ++i)
        QCOMPARE(VbColor::backColor(slot(exam, i)), (right || i == 0) ? kGreen : kRed);
    // Greyed, yet readable.
    const QStringList unreadable = Readability::unreadable(exam.Fradragtype2ques);
    // The texts found unreadable are joined into the failure message, so a failing run names the
    // labels concerned.
    QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join("; ")));
}

void TestMatching::reviewButtonKeepsTheSlotColours()
{
    TestEnv env;
    addDT2(env, 1, ports());
    frmExam& exam = ExamKit::Open(env);
    exam.show();
    TestEnv::settle();
    dragTo(item(exam, "SSH"), slot(exam, 0));
    QCOMPARE(VbColor::backColor(slot(exam, 0)), kFilled);
    QTest::mouseClick(exam.cmdReview, Qt::LeftButton);
    // The review window is only recorded as shown, so the test goes on and can look at the slots
    // behind it.
    QCOMPARE(env.modal().shown, QStringList{"frmReview"});
    QCOMPARE(slot(exam, 0)->Caption(), QString("SSH"));
    // Opening the review must not empty or recolour the slots: the filled one stays silver, the
    // untouched one light grey.
    QCOMPARE(VbColor::backColor(slot(exam, 0)), kFilled);
    QCOMPARE(VbColor::backColor(slot(exam, 1)), kEmpty);
}

// Supplies main() with a QApplication, which the widgets need. The moc file is included after it
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestMatching)
#include "tst_matching.moc"

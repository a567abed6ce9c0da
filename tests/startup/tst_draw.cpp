// The draw of a test into QuestIds and AnsIds.

#include "Module1.h"
#include "QuestionDraw.h"
#include "TestBase.h"

#include <QSet>
#include <QTest>
#include <stdexcept>

using namespace Module1;

namespace {

// The lists run in parallel: entry i of each comes from the same QuestIds row.
struct Drawn {
    QList<int> index;
    QList<int> qid;
    QStringList diff;
};

// Rows are read in Index order, so the lists show the questions as the test will present them. A
// null difficulty reads as an empty string.
Drawn questIds()
{
    Drawn d;
    Recordset rs = gconDB.OpenRecordset("SELECT \"Index\", QId, DiffLvl FROM QuestIds ORDER BY \"Index\"");
    for (; !rs.Eof(); rs.MoveNext()) {
        d.index << rs.Fields("Index").toInt();
        d.qid << rs.Fields("QId").toInt();
        d.diff << rs.Fields("DiffLvl").toString();
    }
    return d;
}

// For 0 the list is empty, which is what a draw that stores nothing is compared with.
QList<int> oneTo(int n)
{
    QList<int> out;
    for (int i = 1; i <= n; ++i)
        out << i;
    return out;
}

// A bank of `n` questions whose QIds have gaps (2, 4, 6, ...), difficulties in turn.
void gappedBank(const TestEnv& env, int n)
{
    Connection::Batch batch(gconDB);
    const char* levels[] = {"B", "I", "E"};
    // Position i gets QId 2 * i, so a test can halve a QId to find its position, and a draw that
    // takes positions for ids is caught. Levels follow i % 3: positions 1, 2 and 3 get I, E and B.
    for (int i = 1; i <= n; ++i)
        env.exec("INSERT INTO Questions (QId, QName, QType, DiffLevel, ExhibitPath, Expln, CatInd) "
                 "VALUES (?, 'q', 'S', ?, 'NA', 'NA', 1)",
                 {2 * i, levels[i % 3]});
    // The inserts form one batch that takes effect with this commit, so it must follow the loop.
    batch.commit();
}

}  // namespace

class TestDraw : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init before each test function and each data row. The fixed seed makes the
    // random draws repeat from run to run.
    void init() { QuestionDraw::SetSeedClock([] { return 20261217u; }); }
    void numberedExamHoldsItsStretch();
    void finalExamSpansTheBank();
    void sequentialDrawStopsAtTheEnd();
    void optionOrder_data();
    void optionOrder();
    void drawAlwaysEnds_data();
    void drawAlwaysEnds();
    void progressPoints();
    void unknownSourceIsRefused();
};

void TestDraw::numberedExamHoldsItsStretch()
{
    TestEnv env;
    gappedBank(env, 300);
    gblnExamMode = true;
    // The arguments are the source table, the number wanted, random or sequential, whether options
    // are shuffled, and the start position. Here 60 questions from position 61 cover positions 61
    // to 120, that is QIds 122 to 240.
    QuestionDraw::FetchQuest("Questions", 60, true, false, 61);

    const Drawn d = questIds();
    QCOMPARE(d.index, oneTo(60));
    QSet<int> expected;
    for (int pos = 61; pos <= 120; ++pos)
        expected << 2 * pos;
    QCOMPARE(QSet<int>(d.qid.begin(), d.qid.end()), expected);
    // The set comparison alone would miss repeats; with the count also at 60, each question of the
    // stretch occurs once.
    QCOMPARE(d.qid.size(), 60);
    QVERIFY2(d.qid != QList<int>(expected.values()), "the stretch comes in random order");
    for (int i = 0; i < d.qid.size(); ++i) {
        const char* levels[] = {"B", "I", "E"};
        // The level must travel with its question through the random order. QId 122 is position
        // 61, and 61 % 3 is 1, so it carries I.
        QCOMPARE(d.diff[i], QString(levels[(d.qid[i] / 2) % 3]));
    }
}

void TestDraw::finalExamSpansTheBank()
{
    TestEnv env;
    gappedBank(env, 300);
    gblnExamMode = true;
    gblnFinalExam = true;
    QuestionDraw::FetchQuest("Questions", 60, true, false, 1);

    // The draw itself clears the flag, so a caller has to set it again for each final exam.
    QVERIFY(!gblnFinalExam);
    const Drawn d = questIds();
    QCOMPARE(d.index, oneTo(60));
    const QSet<int> distinct(d.qid.begin(), d.qid.end());
    QCOMPARE(distinct.size(), 60);
    // The first stretch ends at position 60, QId 120, so a larger QId shows that the draw reached
    // beyond it.
    QVERIFY(*std::max_element(d.qid.begin(), d.qid.end()) > 120);
    for (int q : d.qid)
        QVERIFY(q >= 2 && q <= 600 && q % 2 == 0);

    // The flag applies to one draw only: the next draw keeps to its stretch.
    env.exec("DELETE FROM QuestIds");
    QuestionDraw::FetchQuest("Questions", 60, true, false, 1);
    const Drawn again = questIds();
    // Sixty questions from a stretch of sixty take all of it, so the highest QId is exactly 120,
    // whatever the order.
    QCOMPARE(*std::max_element(again.qid.begin(), again.qid.end()), 120);
}

void TestDraw::sequentialDrawStopsAtTheEnd()
{
    TestEnv env;
    gappedBank(env, 7);
    gblnExamMode = true;
    // Ten are asked for, but only positions 5, 6 and 7 remain of the seven, so three are stored
    // and the draw does not wrap round to the start.
    QuestionDraw::FetchQuest("Questions", 10, false, false, 5);
    const Drawn d = questIds();
    QCOMPARE(d.index, (QList<int>{1, 2, 3}));
    QCOMPARE(d.qid, (QList<int>{10, 12, 14}));
    QCOMPARE(d.diff, (QStringList{"", "", ""}));  // a sequential draw stores no difficulty
}

void TestDraw::optionOrder_data()
{
    QTest::addColumn<bool>("shuffle");
    QTest::newRow("stored order") << false;
    QTest::newRow("shuffled") << true;
}

void TestDraw::optionOrder()
{
    QFETCH(bool, shuffle);
    TestEnv env;
    env.addChoiceQuestions(1, 3, "S");
    env.addChoiceQuestions(4, 2, "M");
    // Options stored out of order, and a question type without options.
    env.exec("INSERT INTO Answers (QId, \"Index\", Answer) VALUES (6, 3, 'c'), (6, 1, 'a'), (6, 2, 'b')");
    env.exec("INSERT INTO Questions (QId, QName, QType) VALUES (6, 'q6', 'S'), (7, 'drag', 'DT')");
    // The questions are drawn in sequence in both rows of data, so the shuffle flag can affect
    // only the options.
    QuestionDraw::FetchQuest("Questions", 7, false, shuffle, 1);

    Recordset rs = gconDB.OpenRecordset("SELECT \"Index\", AnsId, Qid FROM AnsIds ORDER BY \"Index\"");
    QList<int> indexes;
    QMap<int, QList<int>> perQuestion;
    QList<int> questionOrder;
    for (; !rs.Eof(); rs.MoveNext()) {
        indexes << rs.Fields("Index").toInt();
        const int q = rs.Fields("Qid").toInt();
        // A question is noted only when it differs from the row before, so one whose rows were
        // split would appear twice and fail the comparison below.
        if (questionOrder.isEmpty() || questionOrder.last() != q)
            questionOrder << q;
        perQuestion[q] << rs.Fields("AnsId").toInt();
    }
    // Index runs on across questions without gaps: five questions with four options and one with
    // three make 23 rows.
    QCOMPARE(indexes, oneTo(5 * 4 + 3));
    QCOMPARE(questionOrder, (QList<int>{1, 2, 3, 4, 5, 6}));  // test order, each question's rows together
    QVERIFY(!perQuestion.contains(7));
    for (auto it = perQuestion.cbegin(); it != perQuestion.cend(); ++it) {
        QList<int> sorted = it.value();
        std::sort(sorted.begin(), sorted.end());
        // Sorted, each question's options must be 1 to n, so none is lost or repeated, shuffled or
        // not.
        QCOMPARE(sorted, oneTo(it.key() == 6 ? 3 : 4));
        if (!shuffle)
            QCOMPARE(it.value(), sorted);
    }
    if (shuffle) {
        // A shuffle may leave one question in its stored order, so it is enough that some question
        // changed.
        bool anyMoved = false;
        for (const auto& options : perQuestion)
            anyMoved |= !std::is_sorted(options.begin(), options.end());
        QVERIFY(anyMoved);
    }
}

void TestDraw::drawAlwaysEnds_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("random");
    QTest::addColumn<bool>("final");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("wanted");
    QTest::addColumn<int>("stored");
    QTest::newRow("final exam from a small bank") << "Questions" << true << true << 1 << 60 << 10;
    // Ten questions from position 6 on leave 6 to 10, so five are stored although 60 are wanted.
    QTest::newRow("stretch past the end") << "Questions" << true << false << 6 << 60 << 5;
    QTest::newRow("start past the end") << "Questions" << true << false << 40 << 60 << 0;
    // The bookmarks 3, 7, 3, 9, 7 hold three different questions, so a draw of five has to end at
    // three and not wait for more.
    QTest::newRow("bookmarks with duplicates") << "BookMark" << true << true << 1 << 5 << 3;
    QTest::newRow("bookmarks in sequence") << "BookMark" << false << false << 1 << 10 << 3;
    // Duplicates drop out before the start position counts: from the second of three different
    // bookmarks, two are left.
    QTest::newRow("bookmarks in sequence from a later one") << "BookMark" << false << false << 2 << 10 << 2;
    QTest::newRow("chosen categories") << "Cust_Ques" << true << false << 1 << 4 << 2;
}

void TestDraw::drawAlwaysEnds()
{
    QFETCH(QString, source);
    QFETCH(bool, random);
    QFETCH(bool, final);
    QFETCH(int, start);
    QFETCH(int, wanted);
    QFETCH(int, stored);
    TestEnv env;
    env.addChoiceQuestions(1, 10);
    env.exec("INSERT INTO BookMark (QId) VALUES (3), (7), (3), (9), (7)");
    env.exec("INSERT INTO Cust_Ques (Qid, catind) VALUES (4, 1), (8, 1)");
    // The flag is set for every row, false included, so no value from an earlier row carries over.
    gblnFinalExam = final;
    QuestionDraw::FetchQuest(source, wanted, random, true, start);
    const Drawn d = questIds();
    QCOMPARE(d.qid.size(), stored);
    QCOMPARE(d.index, oneTo(stored));
    QCOMPARE(QSet<int>(d.qid.begin(), d.qid.end()).size(), stored);
    // Each drawn question's four options are placed once.
    QCOMPARE(env.count("AnsIds"), 4 * stored);
    // The separator keeps pairs apart that would otherwise read alike, such as 1 and 12 against 11
    // and 2. Distinct pairs equal to the row count mean that no option is placed twice.
    QCOMPARE(env.scalar("SELECT count(DISTINCT Qid || '/' || AnsId) FROM AnsIds").toInt(), 4 * stored);
}

void TestDraw::progressPoints()
{
    TestEnv env;
    env.addChoiceQuestions(1, 20);
    QList<int> random, sequential;
    QuestionDraw::FetchQuest("Questions", 5, true, false, 1, [&](int v) { random << v; });
    QuestionDraw::FetchQuest("Questions", 5, false, false, 1, [&](int v) { sequential << v; });
    // A random draw of five reports several points on its way to 9, while the sequential one
    // reports only the 9.
    QCOMPARE(random, (QList<int>{2, 3, 4, 5, 9}));
    QCOMPARE(sequential, QList<int>{9});
}

void TestDraw::unknownSourceIsRefused()
{
    TestEnv env;
    env.addChoiceQuestions(1, 5);
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                             QuestionDraw::FetchQuest("Questions; DELETE FROM User", 5, true, false, 1));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, QuestionDraw::FetchQuest("User", 5, false, false, 1));
    // Both names are refused before anything is stored, in the random and the sequential draw
    // alike, and a plain table name outside the accepted sources fares no better than one with SQL
    // attached.
    QCOMPARE(env.count("QuestIds"), 0);
}

QTEST_MAIN(TestDraw)
#include "tst_draw.moc"

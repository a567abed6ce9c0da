// Answer judgement of every question type from its answer tables, judged one
// question at a time and as a whole test, and the grade form's verdict writer.

#include "AnswerJudge.h"
#include "ExamKit.h"
#include "Module1.h"
#include "TestBase.h"
#include "frmGrade.h"

#include <QTest>

using namespace Module1;

// judge sends each set of stored rows through both ways of judging, scenarioCredit checks the
// credit arithmetic without a database, and setQuesIncorrect checks how a verdict is written back.
class TestJudge : public QObject {
    Q_OBJECT
private slots:
    void judge_data();
    void judge();
    void scenarioCredit_data();
    void scenarioCredit();
    void setQuesIncorrect_data();
    void setQuesIncorrect();
};

void TestJudge::judge_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("rows");  // answer rows of question 1
    QTest::addColumn<bool>("right");
    QTest::addColumn<double>("credit");

    // Options 1 and 3 are correct here, and option 2 in the single-choice set below. The "M" rows
    // therefore need exactly the set {1, 3}, in whatever order it was stored.
    const QString choices4 = "INSERT INTO Answers (QId, \"Index\", CorrectAns) VALUES (1, 1, 1), (1, 2, 0), "
                             "(1, 3, 1), (1, 4, 0)";
    const QString single = "INSERT INTO Answers (QId, \"Index\", CorrectAns) VALUES (1, 1, 0), (1, 2, 1), (1, 3, 0)";
    QTest::newRow("S correct option") << "S" << QStringList{single, "INSERT INTO AnsSelected VALUES (1, 2)"} << true
                                      << 1.0;
    QTest::newRow("S other option") << "S" << QStringList{single, "INSERT INTO AnsSelected VALUES (1, 3)"} << false
                                    << 0.0;
    QTest::newRow("S nothing chosen") << "S" << QStringList{single} << false << 0.0;
    // The choice belongs to question 2. It guards the bulk judgement in particular, which reads
    // the rows of many questions and must not credit one with another's answer.
    QTest::newRow("S another question's choice")
        << "S" << QStringList{single, "INSERT INTO AnsSelected VALUES (2, 2)"} << false << 0.0;
    QTest::newRow("M exact set") << "M"
                                 << QStringList{choices4, "INSERT INTO AnsSelected VALUES (1, 3), (1, 1)"} << true
                                 << 1.0;
    QTest::newRow("M one missing") << "M" << QStringList{choices4, "INSERT INTO AnsSelected VALUES (1, 1)"} << false
                                   << 0.0;
    QTest::newRow("M one extra") << "M"
                                 << QStringList{choices4, "INSERT INTO AnsSelected VALUES (1, 1), (1, 2), (1, 3)"}
                                 << false << 0.0;
    // Choosing everything includes both correct options but also the wrong ones. Multiple choice
    // has no partial credit, so this is worth 0 and not a half.
    QTest::newRow("M every option") << "M"
                                    << QStringList{choices4,
                                                   "INSERT INTO AnsSelected VALUES (1, 1), (1, 2), (1, 3), (1, 4)"}
                                    << false << 0.0;

    const QString testlet3 = "INSERT INTO Testlet_ScmQus (Qid, NoofQus) VALUES (1, 3)";
    QTest::newRow("TL all sub-questions")
        << "TL" << QStringList{testlet3, "INSERT INTO Testlet_ScsubQus (SubQid, Qid, score) VALUES (1, 1, 1), "
                                         "(2, 1, 1), (3, 1, 1)"}
        << true << 1.0;
    // Testlets and simlets do give partial credit: two of three sub-questions are worth 2/3, while
    // `right` stays false until the whole count is reached.
    QTest::newRow("TL two of three")
        << "TL" << QStringList{testlet3, "INSERT INTO Testlet_ScsubQus (SubQid, Qid, score) VALUES (1, 1, 1), "
                                         "(2, 1, 0), (3, 1, 1)"}
        << false << 2.0 / 3.0;
    QTest::newRow("TL without main row")
        << "TL" << QStringList{"INSERT INTO Testlet_ScsubQus (SubQid, Qid, score) VALUES (1, 1, 0)"} << false << 0.0;
    // A count of 0 must not be divided by, and 0 of 0 does not pass as complete: the question is
    // wrong.
    QTest::newRow("TL count 0") << "TL" << QStringList{"INSERT INTO Testlet_ScmQus (Qid, NoofQus) VALUES (1, 0)"}
                                << false << 0.0;
    QTest::newRow("SML all sub-questions")
        << "SML" << QStringList{"INSERT INTO Simlet_Mqus (Qid, Noofqus) VALUES (1, 2)",
                                "INSERT INTO Simlet_SubQus (Qid, SubQid, Score) VALUES (1, 1, 1), (1, 2, 1)"}
        << true << 1.0;
    QTest::newRow("SML one of two")
        << "SML" << QStringList{"INSERT INTO Simlet_Mqus (Qid, Noofqus) VALUES (1, 2)",
                                "INSERT INTO Simlet_SubQus (Qid, SubQid, Score) VALUES (1, 1, 0), (1, 2, 1)"}
        << false << 0.5;
    // The sub-question has its point, but without the main row there is no count to measure it
    // against, so it earns nothing.
    QTest::newRow("SML without main row")
        << "SML" << QStringList{"INSERT INTO Simlet_SubQus (Qid, SubQid, Score) VALUES (1, 1, 1)"} << false << 0.0;

    // A command of 'NA' is passed over, so its CmdTyped of 0 does no harm. If a question has just
    // such rows, as in "SIM all NA", nothing is left to type and it is right.
    QTest::newRow("SIM every command typed")
        << "SIM" << QStringList{"INSERT INTO Simulator_commands (QId, \"Index\", Command, CmdTyped) VALUES "
                                "(1, 1, 'enable', 1), (1, 2, 'show run', 1), (1, 3, 'NA', 0)"}
        << true << 1.0;
    QTest::newRow("SIM one untyped")
        << "SIM" << QStringList{"INSERT INTO Simulator_commands (QId, \"Index\", Command, CmdTyped) VALUES "
                                "(1, 1, 'enable', 1), (1, 2, 'show run', 0)"}
        << false << 0.0;
    QTest::newRow("SIM all NA") << "SIM"
                                << QStringList{"INSERT INTO Simulator_commands (QId, \"Index\", Command, CmdTyped) "
                                               "VALUES (1, 1, 'NA', 0)"}
                                << true << 1.0;

    // Where AnsCor is 1 the chosen number must equal AnsSrNo. The third row has AnsCor 0, so its
    // choice of 1 for number 3 is not looked at. In "DT2 empty slot" a stored 0 stands against 2
    // and fails.
    QTest::newRow("DT2 rows match")
        << "DT2" << QStringList{"INSERT INTO DragNDrop (QId, \"Index\", AnsSrNo, AnsCor, AnsSel) VALUES "
                                "(1, 1, 1, 1, 1), (1, 2, 2, 1, 2), (1, 3, 3, 0, 1)"}
        << true << 1.0;
    QTest::newRow("DT2 swapped") << "DT2"
                                 << QStringList{"INSERT INTO DragNDrop (QId, \"Index\", AnsSrNo, AnsCor, AnsSel) "
                                                "VALUES (1, 1, 1, 1, 2), (1, 2, 2, 1, 1)"}
                                 << false << 0.0;
    QTest::newRow("DT2 empty slot") << "DT2"
                                    << QStringList{"INSERT INTO DragNDrop (QId, \"Index\", AnsSrNo, AnsCor, AnsSel) "
                                                   "VALUES (1, 1, 1, 1, 1), (1, 2, 2, 1, 0)"}
                                    << false << 0.0;
    // No rows means no mismatch, so the question counts as right. The hot spot and tree types
    // below go the other way and need a row before they can be right.
    QTest::newRow("DT2 no rows") << "DT2" << QStringList{} << true << 1.0;
    // The expected position is in Dispcoranssrno, and a 0 there takes the row out of the
    // judgement: answer 3 was placed at 3 and costs nothing. The "DT" rows follow the same rule in
    // their own table.
    QTest::newRow("DT1 rows match")
        << "DT1" << QStringList{"INSERT INTO DragDropType1 (QID, AnsSrNo, Dispcoranssrno, AnsSel) VALUES "
                                "(1, 1, 2, 2), (1, 2, 1, 1), (1, 3, 0, 3)"}
        << true << 1.0;
    QTest::newRow("DT1 one wrong") << "DT1"
                                   << QStringList{"INSERT INTO DragDropType1 (QID, AnsSrNo, Dispcoranssrno, AnsSel) "
                                                  "VALUES (1, 1, 2, 2), (1, 2, 1, 0)"}
                                   << false << 0.0;
    QTest::newRow("DT rows match")
        << "DT" << QStringList{"INSERT INTO dragdroptype (QID, AnsSrNo, dispcoranssrno, AnsSel) VALUES "
                               "(1, 1, 3, 3), (1, 2, 0, 1)"}
        << true << 1.0;
    QTest::newRow("DT one wrong") << "DT"
                                  << QStringList{"INSERT INTO dragdroptype (QID, AnsSrNo, dispcoranssrno, AnsSel) "
                                                 "VALUES (1, 1, 3, 3), (1, 2, 1, 2)"}
                                  << false << 0.0;
    // This type has no column for the correct answer in these rows: AnsSel is compared with
    // "Index", so 1 at 1 and 2 at 2 are right and 1 at 2 is wrong.
    QTest::newRow("D rows match") << "D"
                                  << QStringList{"INSERT INTO DragNDrop (QId, \"Index\", AnsSel) VALUES (1, 1, 1), "
                                                 "(1, 2, 2)"}
                                  << true << 1.0;
    QTest::newRow("D one wrong") << "D"
                                 << QStringList{"INSERT INTO DragNDrop (QId, \"Index\", AnsSel) VALUES (1, 1, 1), "
                                                "(1, 2, 1)"}
                                 << false << 0.0;

    const QString fill1 = "INSERT INTO FillNBlankType1 (QID, AnsSrNo, Answer, AnsCtlVisible, AnsSel) VALUES ";
    // The second blank is not visible, so 'y' against 'x' is ignored. Letter case does not count
    // either, but the next row shows that a trailing blank does: answers are not trimmed.
    QTest::newRow("F1 letter case") << "F1"
                                    << QStringList{fill1 + "(1, 1, 'router', 1, 'ROUTER'), (1, 2, 'x', 0, 'y')"}
                                    << true << 1.0;
    QTest::newRow("F1 trailing blank") << "F1" << QStringList{fill1 + "(1, 1, 'router', 1, 'router ')"} << false
                                       << 0.0;
    QTest::newRow("F1 never saved") << "F1" << QStringList{fill1 + "(1, 1, 'router', 1, NULL)"} << false << 0.0;
    // Null is read as empty text. It matches an empty correct answer here, and fails against
    // 'router' in the row before.
    QTest::newRow("F1 Null against empty") << "F1" << QStringList{fill1 + "(1, 1, '', 1, NULL)"} << true << 1.0;
    // Invisible marks draw nothing: a difference in marks alone is none, in
    // the bank's text or in an answer stored before the boxes dropped them.
    const QString lrm(QChar(0x200E));
    QTest::newRow("F1 a mark in the correct text")
        << "F1" << QStringList{fill1 + "(1, 1, 'Link" + lrm + "', 1, 'link')"} << true << 1.0;
    // Once the three marks are dropped, "trunk" remains. They stand at the start, in the middle
    // and at the end, so trimming the ends alone would not be enough.
    const QString marked = QChar(0xFEFF) + QString("tr") + QChar(0x202E) + "unk" + QChar(0x2069);
    QTest::newRow("F1 marks in the stored answer")
        << "F1" << QStringList{fill1 + "(1, 1, 'trunk', 1, '" + marked + "')"} << true << 1.0;
    // The zero-width space is removed, not turned into a blank. That leaves "iproute", which is
    // not "ip route".
    QTest::newRow("F1 a mark is no blank")
        << "F1" << QStringList{fill1 + "(1, 1, 'ip route', 1, 'ip" + QChar(0x200B) + "route')"} << false << 0.0;
    // A no-break space looks like any blank and is judged as one.
    const QString nbsp(QChar(0x00A0));
    QTest::newRow("F1 a no-break space is a blank")
        << "F1" << QStringList{fill1 + "(1, 1, '10 GB', 1, '10" + nbsp + "gb')"} << true << 1.0;
    QTest::newRow("F1 a no-break space is no letter")
        << "F1" << QStringList{fill1 + "(1, 1, '10GB', 1, '10" + nbsp + "GB')"} << false << 0.0;
    // This table calls its visibility column CtlVisible, where the first fill-in table has
    // AnsCtlVisible. Each visible blank has to match: one wrong blank of two gives 0, not a half.
    const QString fill2 = "INSERT INTO FillNBlankType2 (QID, AnsSrNo, Answer, CtlVisible, AnsSel) VALUES ";
    QTest::newRow("F2 marks on both sides")
        << "F2" << QStringList{fill2 + "(1, 1, '" + lrm + "vlan', 1, 'vlan" + lrm + lrm + "')"} << true << 1.0;
    QTest::newRow("F2 letter case") << "F2" << QStringList{fill2 + "(1, 1, 'Switch', 1, 'sWITCH')"} << true << 1.0;
    QTest::newRow("F2 second blank wrong")
        << "F2" << QStringList{fill2 + "(1, 1, 'vlan', 1, 'vlan'), (1, 2, 'trunk', 1, 'access')"} << false << 0.0;

    const QString marker = "INSERT INTO HsIconCoord (QID, CtlName, AnsCor) VALUES ";
    QTest::newRow("HS marker in the area") << "HS" << QStringList{marker + "(1, 'Pichsicon', -1)"} << true << 1.0;
    QTest::newRow("HS marker outside") << "HS" << QStringList{marker + "(1, 'Pichsicon', 0)"} << false << 0.0;
    // True is stored as -1, the value VB gives it. A 1 is not accepted, so a test for "not zero"
    // would break this row.
    QTest::newRow("HS flag 1 is not true") << "HS" << QStringList{marker + "(1, 'Pichsicon', 1)"} << false << 0.0;
    QTest::newRow("HS no marker") << "HS" << QStringList{} << false << 0.0;

    // Answer 10 belongs at node 2 and answer 11 at node 3. The selections list the question, then
    // the node, then the answer, and the two sets must be equal: a missing placement fails, and so
    // does an extra one beside the right ones.
    const QString nodes = "INSERT INTO NodeAns (Qid, AnsId, NodeAnswer, LinkNodeid) VALUES (1, 10, 'a', 2), "
                          "(1, 11, 'b', 3)";
    QTest::newRow("TW exact placement")
        << "TW" << QStringList{nodes, "INSERT INTO TvwAnsSelected VALUES (1, 3, 11), (1, 2, 10)"} << true << 1.0;
    QTest::newRow("TW one missing") << "TW" << QStringList{nodes, "INSERT INTO TvwAnsSelected VALUES (1, 2, 10)"}
                                    << false << 0.0;
    QTest::newRow("TW extra placement")
        << "TW" << QStringList{nodes, "INSERT INTO TvwAnsSelected VALUES (1, 2, 10), (1, 3, 11), (1, 3, 10)"}
        << false << 0.0;
    QTest::newRow("TW without NodeAns") << "TW" << QStringList{"INSERT INTO TvwAnsSelected VALUES (1, 2, 10)"}
                                        << false << 0.0;

    QTest::newRow("unknown code") << "X" << QStringList{single, "INSERT INTO AnsSelected VALUES (1, 2)"} << false
                                  << 0.0;
    // Type codes are compared with their letter case, so "s" is as unknown as "X" and earns
    // nothing although the correct option was chosen.
    QTest::newRow("code in other letter case")
        << "s" << QStringList{single, "INSERT INTO AnsSelected VALUES (1, 2)"} << false << 0.0;
}

void TestJudge::judge()
{
    QFETCH(QString, type);
    QFETCH(QStringList, rows);
    QFETCH(bool, right);
    QFETCH(double, credit);

    TestEnv env;
    ExamKit::AddQuestion(env, 1, type);
    // JudgeTest works on the questions of the test, so question 1 needs a place in it. Judge is
    // given the id and the type directly.
    env.exec("INSERT INTO QuestIds (\"Index\", QId) VALUES (1, 1)");
    for (const QString& sql : rows)
        env.exec(sql);

    const AnswerJudge::Verdict one = AnswerJudge::Judge(1, type);
    QCOMPARE(one.right, right);
    // Credits such as 2/3 have no exact binary form, so they are compared within a small
    // tolerance. An exact comparison could fail on the order of the arithmetic.
    QVERIFY(qAbs(one.credit - credit) < 1e-9);

    // The whole-test judgement reads the same tables in bulk and must agree.
    const QMap<int, AnswerJudge::Verdict> all = AnswerJudge::JudgeTest();
    QVERIFY(all.contains(1));
    QCOMPARE(all.value(1).right, right);
    QVERIFY(qAbs(all.value(1).credit - credit) < 1e-9);
}

void TestJudge::scenarioCredit_data()
{
    QTest::addColumn<bool>("mainRow");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("sum");
    QTest::addColumn<bool>("right");
    QTest::addColumn<double>("credit");
    QTest::newRow("4 of 4") << true << 4 << 4 << true << 1.0;
    QTest::newRow("1 of 4") << true << 4 << 1 << false << 0.25;
    QTest::newRow("none right") << true << 2 << 0 << false << 0.0;
    // A count above 4 gives no credit even when the sum matches it. The row after it does the same
    // for a sum above the count, which would otherwise be worth 1.5.
    QTest::newRow("count above 4") << true << 5 << 5 << false << 0.0;
    QTest::newRow("sum above count") << true << 2 << 3 << false << 0.0;
    QTest::newRow("no main row") << false << 0 << 0 << false << 0.0;
}

void TestJudge::scenarioCredit()
{
    QFETCH(bool, mainRow);
    QFETCH(int, count);
    QFETCH(int, sum);
    QFETCH(bool, right);
    QFETCH(double, credit);
    const AnswerJudge::Verdict v = AnswerJudge::ScenarioVerdict(mainRow, count, sum);
    QCOMPARE(v.right, right);
    QVERIFY(qAbs(v.credit - credit) < 1e-9);
}

// Incorrect starts at 5, a value that neither verdict writes, so a row left alone can be told from
// one set to 0. Just lower-case "y" and "n" write anything; other texts, "yes" included, leave the
// 5.
void TestJudge::setQuesIncorrect_data()
{
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<int>("stored");
    QTest::newRow("y") << "y" << 1;
    QTest::newRow("n") << "n" << 0;
    QTest::newRow("upper-case Y") << "Y" << 5;
    QTest::newRow("upper-case N") << "N" << 5;
    QTest::newRow("empty") << "" << 5;
    QTest::newRow("word") << "yes" << 5;
}

void TestJudge::setQuesIncorrect()
{
    QFETCH(QString, verdict);
    QFETCH(int, stored);
    TestEnv env;
    env.exec("INSERT INTO QuestIds (\"Index\", QId, Incorrect) VALUES (1, 7, 5), (2, 8, 5)");
    frmGrade::SetQuesIncorrect(7, verdict);
    QCOMPARE(env.scalar("SELECT Incorrect FROM QuestIds WHERE QId = 7").toInt(), stored);
    // Question 8 is there to catch an update that forgets its WHERE and marks the whole test.
    QCOMPARE(env.scalar("SELECT Incorrect FROM QuestIds WHERE QId = 8").toInt(), 5);
}

// This supplies a main of its own, so the file cannot be linked into one program with another test
// that does the same.
QTEST_MAIN(TestJudge)
#include "tst_judge.moc"

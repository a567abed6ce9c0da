// Figures for grading a test of 1,000 questions of every type, next to one
// plain read of the same answer rows plus the same verdict writes in one
// transaction. Prints; never fails on speed.

#include "GradeSheet.h"
#include "Module1.h"
#include "TestBase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace Module1;

namespace {

constexpr int kQuestions = 1000;
constexpr int kRuns = 15;
const char* const kTypes[] = {"S", "M", "TL", "SML", "SIM", "DT2", "DT1", "DT", "D", "F1", "F2", "HS", "TW"};

void buildTest(const TestEnv& env)
{
    Connection::Batch batch(gconDB);
    for (int c = 1; c <= 5; ++c)
        env.exec("INSERT INTO Categories (\"Index\", CatName) VALUES (?, ?)", {c, QString("Category %1").arg(c)});
    for (int q = 1; q <= kQuestions; ++q) {
        const QString type = kTypes[q % 13];
        const bool right = q % 3 != 0;
        env.exec("INSERT INTO Questions (QId, QName, QType, DiffLevel, ExhibitPath, Expln, CatInd) "
                 "VALUES (?, 'A question', ?, 'B', 'NA', 'Because', ?)",
                 {q, type, q % 5 + 1});
        env.exec("INSERT INTO QuestIds (\"Index\", QId) VALUES (?, ?)", {q, q});
        if (type == "S" || type == "M") {
            for (int a = 1; a <= 4; ++a)
                env.exec("INSERT INTO Answers (QId, \"Index\", Answer, CorrectAns) VALUES (?, ?, 'x', ?)",
                         {q, a, a == 2 || (type == "M" && a == 3) ? 1 : 0});
            env.exec("INSERT INTO AnsSelected VALUES (?, ?)", {q, right ? 2 : 1});
            if (type == "M")
                env.exec("INSERT INTO AnsSelected VALUES (?, 3)", {q});
        } else if (type == "TL" || type == "SML") {
            env.exec(type == "TL" ? "INSERT INTO Testlet_ScmQus (Qid, NoofQus) VALUES (?, 3)"
                                  : "INSERT INTO Simlet_Mqus (Qid, Noofqus) VALUES (?, 3)",
                     {q});
            for (int s = 1; s <= 3; ++s)
                env.exec(type == "TL" ? "INSERT INTO Testlet_ScsubQus (SubQid, Qid, score) VALUES (?, ?, ?)"
                                      : "INSERT INTO Simlet_SubQus (SubQid, Qid, Score) VALUES (?, ?, ?)",
                         {s, q, right || s < 3 ? 1 : 0});
        } else if (type == "SIM") {
            for (int i = 1; i <= 3; ++i)
                env.exec("INSERT INTO Simulator_commands (QId, \"Index\", Command, CmdTyped) VALUES (?, ?, 'cmd', ?)",
                         {q, i, right || i < 3 ? 1 : 0});
        } else if (type == "DT2" || type == "D") {
            for (int i = 1; i <= 4; ++i)
                env.exec("INSERT INTO DragNDrop (QId, \"Index\", AnsSrNo, AnsCor, AnsSel) VALUES (?, ?, ?, 1, ?)",
                         {q, i, i, right || i < 4 ? i : 0});
        } else if (type == "DT1" || type == "DT") {
            for (int i = 1; i <= 4; ++i)
                env.exec(QString("INSERT INTO %1 (QID, AnsSrNo, AnsCtlVisible, %2, AnsSel) VALUES (?, ?, 1, ?, ?)")
                             .arg(type == "DT" ? "dragdroptype" : "DragDropType1",
                                  type == "DT" ? "dispcoranssrno" : "Dispcoranssrno"),
                         {q, i, 5 - i, right || i < 4 ? 5 - i : 0});
        } else if (type == "F1" || type == "F2") {
            for (int i = 1; i <= 3; ++i)
                env.exec(QString("INSERT INTO %1 (QID, AnsSrNo, Answer, %2, AnsSel) VALUES (?, ?, 'vlan', 1, ?)")
                             .arg(type == "F1" ? "FillNBlankType1" : "FillNBlankType2",
                                  type == "F1" ? "AnsCtlVisible" : "CtlVisible"),
                         {q, i, right || i < 3 ? "VLAN" : "trunk"});
        } else if (type == "HS") {
            env.exec("INSERT INTO HsIconCoord (QID, CtlName, AnsCor) VALUES (?, 'Pichsicon', ?)", {q, right ? -1 : 0});
        } else if (type == "TW") {
            for (int i = 1; i <= 3; ++i) {
                env.exec("INSERT INTO NodeAns (Qid, AnsId, NodeAnswer, LinkNodeid) VALUES (?, ?, 'item', ?)",
                         {q, i, 10 + i});
                if (right || i < 3)
                    env.exec("INSERT INTO TvwAnsSelected VALUES (?, ?, ?)", {q, 10 + i, i});
            }
        }
    }
    batch.commit();
}

double medianMs(const std::function<void()>& work)
{
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        times.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Every answer row of the test's questions, one statement per table, and the
// question list; then one verdict per question written in one transaction.
void plainPass()
{
    const char* tables[][2] = {
        {"Answers", "QId"},           {"AnsSelected", "QId"},        {"Testlet_ScmQus", "Qid"},
        {"Testlet_ScsubQus", "Qid"},  {"Simlet_Mqus", "Qid"},        {"Simlet_SubQus", "Qid"},
        {"Simulator_commands", "QId"}, {"DragNDrop", "QId"},         {"DragDropType1", "QID"},
        {"dragdroptype", "QID"},      {"FillNBlankType1", "QID"},    {"FillNBlankType2", "QID"},
        {"HsIconCoord", "QID"},       {"NodeAns", "Qid"},            {"TvwAnsSelected", "Qid"},
    };
    long rows = 0;
    for (const auto& t : tables)
        rows += gconDB
                    .OpenRecordset(QString("SELECT * FROM %1 WHERE %2 IN (SELECT QId FROM QuestIds)").arg(t[0], t[1]))
                    .RecordCount();
    Recordset questions = gconDB.OpenRecordset(
        "SELECT Questions.QType, Questions.CatInd, QuestIds.QId FROM QuestIds "
        "INNER JOIN Questions ON Questions.QId = QuestIds.QId ORDER BY Questions.CatInd");
    Connection::Batch batch(gconDB);
    for (; !questions.Eof(); questions.MoveNext())
        gconDB.Execute("UPDATE QuestIds SET Incorrect = ? WHERE QId = ?",
                       {int(rows % 2), questions.Fields(2).toInt()});
    batch.commit();
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestEnv env;
    buildTest(env);

    const double reference = medianMs(plainPass);
    TestTally tally;
    const double grading = medianMs([&] { tally = GradeSheet::GradeTest(); });
    if (tally.questions != kQuestions || env.count("QuestIds", "Incorrect = 1") == 0)
        std::abort();

    std::printf("test of %d questions of 13 types, median of %d runs\n", kQuestions, kRuns);
    std::printf("  reference: read the answer rows, write the verdicts   %7.2f ms\n", reference);
    std::printf("  grading (judge, tally, write the verdicts)            %7.2f ms   x%.2f\n", grading,
                grading / reference);
    return 0;
}

// Figures for grading a test of 1,000 questions of every type, next to one
// plain read of the same answer rows plus the same verdict writes in one
// transaction. Prints; never fails on speed.

#include "GradeSheet.h"
#include "Median.h"
#include "MixedTest.h"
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

double medianMs(const std::function<void()>& work)
{
    return Median::Ms(kRuns, work);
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
    MixedTest::Build(env, kQuestions);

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

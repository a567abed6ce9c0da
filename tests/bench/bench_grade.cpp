// Figures for grading a test of 1,000 and of 10,000 questions of every type,
// next to one plain read of the same answer rows plus the same verdict writes
// in one transaction. Prints; never fails on speed.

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

// Shared by both test sizes and both passes, so that the medians compared in main come from
// equally many runs.
constexpr int kRuns = 9;
// Ten times the questions would cost ten times as much under linear grading, so twelve leaves a
// fifth on top for noise. The number is only printed as the target; no result is checked against
// it.
constexpr double kTargetGrowth = 12.0;

double medianMs(const std::function<void()>& work)
{
    return Median::Ms(kRuns, work);
}

// Every answer row of the test's questions, one statement per table, and the
// question list; then one verdict per question written in one transaction.
void plainPass()
{
    // Each pair is a table and its column with the question's id, whose spelling differs from
    // table to table. Both go into the SQL as text, because a bound parameter cannot replace an
    // identifier.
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
    // Column 2 is the QId that the updates below bind; the columns before it are read but not used
    // by them.
    Recordset questions = gconDB.OpenRecordset(
        "SELECT Questions.QType, Questions.CatInd, QuestIds.QId FROM QuestIds "
        "INNER JOIN Questions ON Questions.QId = QuestIds.QId ORDER BY Questions.CatInd");
    // One transaction spans all the updates. Committing each row by itself would make the
    // reference slower and flatter the grading next to it.
    Connection::Batch batch(gconDB);
    // All questions get the same verdict, the parity of the row total: 5,001 rows write 1, 5,000
    // write 0. That also puts the counts read above to use.
    for (; !questions.Eof(); questions.MoveNext())
        gconDB.Execute("UPDATE QuestIds SET Incorrect = ? WHERE QId = ?",
                       {int(rows % 2), questions.Fields(2).toInt()});
    batch.commit();
}

// Both values are medians in milliseconds, taken on the same test.
struct Figures {
    double reference = 0;
    double grading = 0;
};

// Builds a test of the given size in an environment of its own, so the 10,000 questions do not add
// to the 1,000 measured before. Both passes write QuestIds.Incorrect, and the grading runs last,
// so its verdicts are the ones left in the table.
Figures measure(int questions)
{
    TestEnv env;
    MixedTest::Build(env, questions);
    Figures f;
    f.reference = medianMs(plainPass);
    TestTally tally;
    // The tally is captured by reference so that the last run's result outlives the timing and can
    // be checked below.
    f.grading = medianMs([&] { tally = GradeSheet::GradeTest(); });
    // Ends the program before main prints a figure if the last grading counted a different number
    // of questions or no row stands marked incorrect.
    if (tally.questions != questions || env.count("QuestIds", "Incorrect = 1") == 0)
        std::abort();
    return f;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Both sizes are measured before anything is printed, since the last line divides one by the
    // other.
    const Figures small = measure(1000);
    const Figures large = measure(10000);

    std::printf("grading a test of questions of 13 types, median of %d runs\n", kRuns);
    std::printf("  questions   reference ms   grading ms   grading/reference\n");
    std::printf("  (reference: read the answer rows, write the verdicts; grading: judge, tally, write the verdicts)\n");
    std::printf("  %9d   %12.2f   %10.2f   x%.2f\n", 1000, small.reference, small.grading,
                small.grading / small.reference);
    std::printf("  %9d   %12.2f   %10.2f   x%.2f\n", 10000, large.reference, large.grading,
                large.grading / large.reference);
    // Growth is the large median over the small one: 2 ms and 21 ms would print x10.50, within the
    // target of 12.
    std::printf("  10,000 against 1,000: grading x%.2f, reference x%.2f (target: grading within %.0fx)\n",
                large.grading / small.grading, large.reference / small.reference, kTargetGrowth);
    return 0;
}

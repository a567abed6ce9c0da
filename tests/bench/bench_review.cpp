// Figures for opening the review grid on a test of 1,000 questions of every
// type, next to one plain read of the test's QuestIds rows. Prints; never fails
// on speed.

#include "Forms.h"
#include "Median.h"
#include "MixedTest.h"
#include "Module1.h"
#include "TestBase.h"
#include "frmReview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QAbstractItemModel>
#include <QTableView>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace Module1;

namespace {

// Questions in the test, and so the number of rows the reference must read.
constexpr int kQuestions = 1000;
// Used for the reference and the opening alike.
constexpr int kRuns = 15;

// The second function is cleanup between runs and is empty by default, since the reference leaves
// nothing open.
double medianMs(const std::function<void()>& work, const std::function<void()>& after = {})
{
    return Median::Ms(kRuns, work, after);
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestEnv env;
    MixedTest::Build(env, kQuestions);
    // Bookmarks the questions whose id divides by 7, such as 7 and 14, so the grid has rows with
    // and without a bookmark.
    env.exec("INSERT INTO BookMarkExam (QId) SELECT QId FROM QuestIds WHERE QId % 7 = 0");
    // Set before the first opening, so all runs build the grid in the same mode.
    gblnExamMode = true;

    const double reference = medianMs([] {
        Recordset rs = gconDB.OpenRecordset("SELECT * FROM QuestIds ORDER BY \"Index\"");
        if (rs.RecordCount() != kQuestions)
            std::abort();
    });
    int rows = 0;
    // Asks the model for its row count as part of the work. The form is unloaded after each run,
    // so none starts with the last grid still loaded.
    const double opening = medianMs([&] { rows = Forms::get<frmReview>().msgReview->model()->rowCount(); },
                                    [] {
                                        Forms::unload<frmReview>();
                                        TestEnv::settle();
                                    });
    // The grid holds one row more than there are questions: 1,001 here.
    if (rows != kQuestions + 1)
        std::abort();

    auto q = [](const char* sql) { return medianMs([sql] { gconDB.OpenRecordset(sql); }); };
    std::printf("test of %d questions of 13 types, median of %d runs\n", kQuestions, kRuns);
    std::printf("  reference: read the QuestIds rows                      %7.2f ms\n", reference);
    std::printf("  opening the review grid (build, judge, record)         %7.2f ms   x%.2f\n", opening,
                opening / reference);
    return 0;
}

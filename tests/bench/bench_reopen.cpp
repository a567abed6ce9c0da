// Figures for reopening a saved result of 1,000 questions, next to reading the
// same file line by line without the database. Prints; never fails on speed.

#include "Median.h"
#include "Module1.h"
#include "ResultFile.h"
#include "SavedResults.h"
#include "TestBase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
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

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestEnv env;
    {
        Connection::Batch batch(gconDB);
        env.addChoiceQuestions(1, kQuestions);
        for (int q = 1; q <= kQuestions; ++q) {
            env.exec("INSERT INTO QuestIds (\"Index\", QId) VALUES (?, ?)", {q, q});
            for (int a = 1; a <= 4; ++a)
                env.exec("INSERT INTO AnsIds VALUES (?, ?, ?)", {(q - 1) * 4 + a, 5 - a, q});
            env.exec("INSERT INTO AnsSelected VALUES (?, ?)", {q, 1 + q % 4});
        }
        batch.commit();
    }
    const QString path = env.folder() + "/results/big.erf";
    ResultFile::WriteAtomically(path, ResultFile::Compose(gconDB));

    const double reference = medianMs([&] {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            std::abort();
        int lines = 0;
        while (!f.atEnd()) {
            const QString line = QString::fromUtf8(f.readLine()).trimmed();
            lines += line.section(':', 1).trimmed().isEmpty() ? 0 : 1;
        }
        if (lines != kQuestions * 7)
            std::abort();
    });
    const double reopen = medianMs([] { SavedResults::Reopen(gconDB, "big"); });
    if (env.count("QuestIds") != kQuestions || env.count("AnsIds") != kQuestions * 4)
        std::abort();

    std::printf("result file of %d questions (%d lines), median of %d runs\n", kQuestions, kQuestions * 7, kRuns);
    std::printf("  reference: read the file line by line      %7.2f ms\n", reference);
    std::printf("  reopen (check the file, rebuild the tables) %7.2f ms   x%.2f\n", reopen, reopen / reference);
    return 0;
}

// Figures for moving through a test with Next and Previous: 60 questions of the
// sample bank over all twelve type codes, walked to the end and back 10 times.
// Each move is the button's whole handler (save, clear, show) and a repaint of
// the window. Prints median, p95 and maximum per type code of the question
// moved to; never fails on speed.

#include "ExamKit.h"
#include "Median.h"
#include "Module1.h"
#include "TestBase.h"
#include "frmExam.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMap>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Module1;

namespace {

constexpr int kQuestions = 60;
constexpr int kWalks = 10;
constexpr double kTargetP95Ms = 8.0;

// Up to five questions of each type code in turn, then choice questions to 60.
QList<int> pickQuestions(const TestEnv& env)
{
    QMap<QString, QList<int>> byType;
    Recordset rs = gconDB.OpenRecordset("SELECT QId, QType FROM Questions ORDER BY QId");
    for (; !rs.Eof(); rs.MoveNext())
        byType[rs.Fields(1).toString()].append(rs.Fields(0).toInt());
    QList<int> picked;
    for (auto it = byType.begin(); it != byType.end(); ++it) {
        for (int i = 0; i < 5 && !it.value().isEmpty(); ++i)
            picked << it.value().takeFirst();
    }
    for (const char* type : {"S", "M"}) {
        while (picked.size() < kQuestions && !byType[type].isEmpty())
            picked << byType[type].takeFirst();
    }
    Q_UNUSED(env);
    return picked;
}

double percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, size_t(p * (v.size() - 1) + 0.5));
    return v[i];
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestEnv env(TestEnv::Bank::Sample);
    const QList<int> picked = pickQuestions(env);
    QStringList ids;
    for (int qid : picked)
        ids << QString::number(qid);
    // The draw takes the whole bank: the bank is cut down to the chosen questions.
    env.exec("DELETE FROM Questions WHERE QId NOT IN (" + ids.join(',') + ")");

    frmExam& exam = ExamKit::Open(env, ExamKit::Mode::Learn);
    exam.resize(1024, 768);
    if (!QTest::qWaitForWindowExposed(&exam))
        std::abort();
    TestEnv::settle();
    if (gintTotalQues != kQuestions)
        std::abort();

    QMap<QString, std::vector<double>> times;
    auto move = [&](QPushButton* button) {
        QElapsedTimer t;
        t.start();
        button->click();
        exam.repaint();
        const double ms = t.nsecsElapsed() / 1e6;
        times[exam.strQuestType].push_back(ms);
        // Modal question windows the move opened answer at once (scripted);
        // deferred deletions and timers run outside the timing.
        QCoreApplication::processEvents();
    };
    for (int walk = 0; walk < kWalks; ++walk) {
        for (int i = 1; i < kQuestions; ++i)
            move(exam.cmdnext);
        for (int i = 1; i < kQuestions; ++i)
            move(exam.cmdPrev);
    }

    std::printf("test of %d questions of the sample bank, Next to the end and Previous to the start %d times\n",
                kQuestions, kWalks);
    std::printf("  type   moves   median ms   p95 ms   max ms   (target: p95 under %.0f ms)\n", kTargetP95Ms);
    double worst = 0;
    for (auto it = times.cbegin(); it != times.cend(); ++it) {
        const std::vector<double>& v = it.value();
        const double p95 = percentile(v, 0.95);
        worst = std::max(worst, p95);
        std::printf("  %-5s %6zu   %9.2f   %6.2f   %6.2f%s\n", qPrintable(it.key()), v.size(), percentile(v, 0.5), p95,
                    *std::max_element(v.begin(), v.end()), p95 < kTargetP95Ms ? "" : "   over target");
    }
    std::printf("  worst p95 %.2f ms over %lld type codes\n", worst, static_cast<long long>(times.size()));
    return 0;
}

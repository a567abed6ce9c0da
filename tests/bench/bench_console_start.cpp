// Figures for starting the console with 100, 1,000 and 20,000 rows in
// AvailExams: the time from starting its process to its window painted (the
// start-up benchmark's probe plugin reports the first painted window and ends
// the process), median of 7 starts; and, in this process, the time from
// loading the window to every row of the list built. Prints; never fails on
// speed.

#include "ConsoleEnv.h"
#include "Database.h"
#include "Forms.h"
#include "frmTolv.h"
#include "modGlobals.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kStarts = 7;
constexpr int kBuilds = 3;
constexpr int kSizes[] = {100, 1000, 20000};
constexpr double kTargetMs = 1000;
constexpr double kTargetRatio = 12;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void fill(const ConsoleEnv& env, int rows)
{
    modGlobals::ExamDb db;
    Connection::Batch batch(db);
    db.Execute("DELETE FROM AvailExams");
    for (int i = 0; i < rows; ++i)
        db.Execute("INSERT INTO AvailExams (SrNo, ExamNum, ExamName, Link, Installed) VALUES (?, ?, ?, ?, ?)",
                   {i, QString("E%1-100").arg(i, 5, 10, QChar('0')), QString("Practice Exam %1").arg(i),
                    QString("https://downloads.quorvane.example/setup/E%1-setup").arg(i), i % 3 ? "NO" : "Yes"});
    batch.commit();
    Q_UNUSED(env);
}

// Process start to the console's window painted.
double startOnce(const QString& dataRoot, const QString& home)
{
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert("QT_QPA_PLATFORM", "offscreen");
    e.insert("QT_PLUGIN_PATH", TESSARO_BENCH_PLUGIN_DIR);
    e.insert("QT_QPA_GENERIC_PLUGINS", "tessaroshownprobe");
    e.insert(modGlobals::kCommonAppDataVariable, dataRoot);
    e.insert("XDG_CONFIG_HOME", home + "/config");
    e.insert("XDG_RUNTIME_DIR", home + "/runtime");
    e.insert("ODBCINI", home + "/odbc.ini");
    p.setProcessEnvironment(e);
    QElapsedTimer clock;
    clock.start();
    p.start(TOLV_PROGRAM, {});
    QByteArray out;
    while (!out.contains('\n') && p.waitForReadyRead(120000))
        out += p.readAllStandardOutput();
    const double ms = clock.nsecsElapsed() / 1e6;
    p.waitForFinished(30000);
    if (!out.startsWith("SHOWN frmTolv")) {
        std::fprintf(stderr, "the console showed no window: %s %s\n", out.constData(),
                     p.readAllStandardError().constData());
        std::exit(1);
    }
    return ms;
}

// Loading the window to every row built, in this process.
double buildOnce()
{
    QElapsedTimer clock;
    clock.start();
    frmTolv& f = Forms::get<frmTolv>();
    Forms::show(f);
    while (!f.availRowsComplete())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    const double ms = clock.nsecsElapsed() / 1e6;
    Forms::discardAll();
    ConsoleEnv::settle();
    return ms;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    std::printf("console start with n rows in AvailExams, offscreen, Release build\n");
    std::printf("  %6s  %18s  %22s\n", "rows", "to window painted", "to every row built");
    std::vector<double> shown;
    for (const int rows : kSizes) {
        ConsoleEnv env;
        fill(env, rows);
        QDir().mkpath(env.root() + "/runtime");
        std::vector<double> starts, builds;
        startOnce(env.root(), env.root());  // untimed: the libraries come from the disk once
        for (int i = 0; i < kStarts; ++i)
            starts.push_back(startOnce(env.root(), env.root()));
        for (int i = 0; i < kBuilds; ++i)
            builds.push_back(buildOnce());
        shown.push_back(median(starts));
        std::printf("  %6d  %15.1f ms  %19.1f ms\n", rows, shown.back(), median(builds));
        std::fflush(stdout);
    }
    std::printf("  20,000 rows to window painted: %.1f ms (target: within %.0f ms), x%.2f of 1,000 rows "
                "(target: within %.0fx)\n",
                shown[2], kTargetMs, shown[2] / shown[1], kTargetRatio);
    return 0;
}

// Figures for the console with n rows in AvailExams and m installed exam
// folders: the time from starting its process to its window painted (the
// start-up benchmark's probe plugin reports the first painted window and ends
// the process), median of 7 starts; and, in a console of its own (median of 3
// starts): the time from the click on the available-exams tab to its rows
// painted, from End on that list (and Ctrl+End on the installed list) to the
// last row painted and chosen, and the resident memory above an idle console
// (the shipped rows, no exam installed) once all that is done. Prints; never
// fails on speed.

#include "ConsoleEnv.h"
#include "Database.h"
#include "modGlobals.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kStarts = 7;
constexpr int kRuns = 3;
struct Size {
    int available;
    int installed;
};
constexpr Size kSizes[] = {{100, 0}, {1000, 0}, {20000, 0}, {50000, 1000}};
constexpr double kStartTargetMs = 1000;
constexpr double kTabTargetMs = 1000;
constexpr double kLastRowTargetMs = 200;
constexpr double kMemoryTargetMb = 100;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

QString examNumber(int i)
{
    return QString("E%1-100").arg(i, 5, 10, QChar('0'));
}

void fill(const ConsoleEnv& env, const Size& size)
{
    {
        modGlobals::ExamDb db;
        Connection::Batch batch(db);
        db.Execute("DELETE FROM AvailExams");
        for (int i = 0; i < size.available; ++i)
            db.Execute("INSERT INTO AvailExams (SrNo, ExamNum, ExamName, Link, Installed) VALUES (?, ?, ?, ?, ?)",
                       {i, examNumber(i), QString("Practice Exam %1").arg(i),
                        QString("https://downloads.quorvane.example/setup/E%1-setup").arg(i), i % 3 ? "NO" : "Yes"});
        batch.commit();
    }
    // Installed exams are offered exams whose folders the scan finds.
    for (int i = 0; i < size.installed; ++i)
        env.addExamFolder(examNumber(i * 7) + QString("(Practice Exam %1)").arg(i * 7));
}

QProcessEnvironment environment(const QString& root)
{
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    // A screen that holds the window at its design size.
    const QString screens = root + "/screens.json";
    QFile f(screens);
    if (f.open(QIODevice::WriteOnly))
        f.write(R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": 1280, "height": 1024,
                     "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    e.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + screens);
    e.insert("XDG_CONFIG_HOME", root + "/config");
    e.insert("XDG_RUNTIME_DIR", root + "/runtime");
    e.insert("ODBCINI", root + "/odbc.ini");
    return e;
}

// Process start to the console's window painted; `program` is the console's
// program file in the `Exam Bay` it lists.
double startOnce(const QString& root, const QString& program)
{
    QProcess p;
    QProcessEnvironment e = environment(root);
    e.insert("QT_PLUGIN_PATH", TESSARO_BENCH_PLUGIN_DIR);
    e.insert("QT_QPA_GENERIC_PLUGINS", "tessaroshownprobe");
    e.insert(modGlobals::kCommonAppDataVariable, root);
    p.setProcessEnvironment(e);
    QElapsedTimer clock;
    clock.start();
    p.start(program, {});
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

// What one console said: "KEY: value ..." lines.
QMap<QString, QStringList> runConsole(const ConsoleEnv& env, const QStringList& commands)
{
    QProcess p;
    p.setProcessEnvironment(environment(env.root()));
    p.start(TOLV_CONSOLE_UNDER_TEST, QStringList{env.examBay(), env.root() + "/config"} + commands);
    if (!p.waitForFinished(300000)) {
        p.kill();
        std::fprintf(stderr, "the console did not end\n");
        std::exit(1);
    }
    QMap<QString, QStringList> said;
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n')) {
        if (line.startsWith("ERROR") || line.startsWith("BOX")) {
            std::fprintf(stderr, "%s\n", qPrintable(line));
            std::exit(1);
        }
        if (line.contains(": "))
            said[line.section(": ", 0, 0)] << line.section(": ", 1);
    }
    return said;
}

double megabytes(const QString& kilobytes)
{
    return kilobytes.toDouble() / 1024.0;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);

    // The idle console: the shipped rows, nothing installed.
    double idleMb = 0;
    {
        ConsoleEnv env;
        QDir().mkpath(env.root() + "/runtime");
        const auto said = runConsole(env, {"tab:1", "memory"});
        idleMb = megabytes(said.value("MEMORY").value(0).section(' ', 0, 0));
    }

    std::printf("console with n rows in AvailExams and m installed exams, offscreen, Release build\n");
    std::printf("  %9s  %9s  %17s  %9s  %13s  %17s  %15s\n", "available", "installed", "to window painted",
                "tab drawn", "End, last row", "Ctrl+End, last row", "memory above idle");
    for (const Size& size : kSizes) {
        ConsoleEnv env;
        fill(env, size);
        QDir().mkpath(env.root() + "/runtime");
        std::vector<double> starts, tabs, ends, ctrlEnds, memory;
        // The console lists the exam folders beside its own program file.
        const QString program = env.examBay() + "/Tolv";
        if (!QFile::copy(TOLV_PROGRAM, program)) {
            std::fprintf(stderr, "the console could not be copied to %s\n", qPrintable(program));
            return 1;
        }
        startOnce(env.root(), program);  // untimed: the libraries come from the disk once
        for (int i = 0; i < kStarts; ++i)
            starts.push_back(startOnce(env.root(), program));
        for (int i = 0; i < kRuns; ++i) {
            QStringList commands = {"tab:1", "end:1"};
            if (size.installed > 0)
                commands << "ctrlend:0";
            const auto said = runConsole(env, commands << "memory");
            tabs.push_back(said.value("TAB").value(0).toDouble());
            ends.push_back(said.value("LAST").value(0).section(' ', 0, 0).toDouble());
            ctrlEnds.push_back(said.value("LAST").value(1).section(' ', 0, 0).toDouble());
            memory.push_back(megabytes(said.value("MEMORY").value(0).section(' ', 0, 0)) - idleMb);
        }
        const QByteArray ctrlEnd =
            size.installed > 0 ? QByteArray::number(median(ctrlEnds), 'f', 1) + " ms" : QByteArray("-");
        std::printf("  %9d  %9d  %14.1f ms  %6.1f ms  %10.1f ms  %18s  %12.1f MB\n", size.available,
                    size.installed, median(starts), median(tabs), median(ends), ctrlEnd.constData(),
                    median(memory));
        std::fflush(stdout);
    }
    std::printf("  targets for 50,000 available with 1,000 installed: start within %.0f ms, tab drawn within "
                "%.0f ms, last row within %.0f ms, memory under %.0f MB above the idle console (%.1f MB)\n",
                kStartTargetMs, kTabTargetMs, kLastRowTargetMs, kMemoryTargetMb, idleMb);
    return 0;
}

// Figures for starting the trainer: the time from starting its process to its
// LOGIN window painted, next to the same for a minimal Qt Widgets window,
// started alternately 15 times each on the offscreen platform. A probe plugin
// Qt loads into both programs reports the first painted window and ends the
// process. Prints; never fails on speed.

#include "Median.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRuns = 15;
constexpr double kTargetRatio = 1.2;

struct Start {
    double ms = 0;
    QString window;
};

Start startOnce(const QString& program, const QString& folder, const QProcessEnvironment& environment)
{
    QProcess p;
    p.setProcessEnvironment(environment);
    p.setWorkingDirectory(folder);
    p.setProgram(program);
    QElapsedTimer clock;
    clock.start();
    p.start();
    QByteArray out;
    while (!out.contains('\n') && p.waitForReadyRead(30000))
        out += p.readAllStandardOutput();
    Start s;
    s.ms = clock.nsecsElapsed() / 1e6;
    p.waitForFinished(30000);
    out += p.readAllStandardOutput();
    const QString line = QString::fromUtf8(out).section('\n', 0, 0);
    if (!line.startsWith("SHOWN ")) {
        std::fprintf(stderr, "%s showed no window: %s %s\n", qPrintable(program), out.constData(),
                     p.readAllStandardError().constData());
        std::exit(1);
    }
    s.window = line.mid(6).trimmed();
    return s;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);

    // The trainer runs from a copy of the sample program folder: it writes its
    // data source and instance lock there, and the copy keeps the build's clean.
    QTemporaryDir dir;
    const QString folder = dir.path() + "/G47-318(Sample Exam)";
    QDir().mkpath(folder);
    const QDir sample(TESSARO_SAMPLE_EXAM_DIR);
    for (const QFileInfo& f : sample.entryInfoList(QDir::Files))
        QFile::copy(f.absoluteFilePath(), folder + "/" + f.fileName());
    QDir().mkpath(folder + "/results");

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("QT_PLUGIN_PATH", TESSARO_BENCH_PLUGIN_DIR);
    environment.insert("QT_QPA_GENERIC_PLUGINS", "tessaroshownprobe");
    environment.insert("ODBCINI", dir.path() + "/odbc.ini");

    const QString trainer = folder + "/tessaro-user";
    std::vector<double> trainerMs, minimalMs;
    // One start of each first, untimed: the first start of a program reads its
    // libraries from disk, the rest from the cache.
    startOnce(TESSARO_MINIMAL_WINDOW, dir.path(), environment);
    startOnce(trainer, folder, environment);
    for (int i = 0; i < kRuns; ++i) {
        minimalMs.push_back(startOnce(TESSARO_MINIMAL_WINDOW, dir.path(), environment).ms);
        const Start t = startOnce(trainer, folder, environment);
        if (t.window != "frmLogin") {
            std::fprintf(stderr, "the trainer showed %s first, not the login window\n", qPrintable(t.window));
            return 1;
        }
        trainerMs.push_back(t.ms);
    }

    const double minimal = median(minimalMs);
    const double trainerMedian = median(trainerMs);
    std::printf("process start to the first window painted, offscreen, median of %d starts each (alternating)\n",
                kRuns);
    std::printf("  reference: minimal Qt Widgets window   %7.1f ms\n", minimal);
    std::printf("  trainer to its LOGIN window            %7.1f ms   x%.2f (target: within %.1fx)\n", trainerMedian,
                trainerMedian / minimal, kTargetRatio);
    return 0;
}

// Figures for starting the trainer: the time from starting its process to its
// LOGIN window painted, and the CPU time the process spent until then, next to
// the same for a minimal Qt Widgets window, started alternately 15 times each;
// then the trainer's own start step by step, from main to the window painted.
// On the offscreen platform, and again on an X server of its own when Xvfb is
// installed. A probe plugin Qt loads into both programs reports the first
// painted window and ends the process. Then the start with a user ini file of
// 2 MB (other programs' data sources, no `vesk`) against one without any.
// Then a bank whose user names, full names and exam name hold a megabyte
// (damaged or hand-made; 20, 40 and 100 characters are declared): the start to
// the LOGIN window and, after its Enter, to the mode window. Prints; never
// fails on speed.

#include "PrivateXServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <vector>

namespace {

constexpr int kRuns = 15;
constexpr int kTimelineRuns = 7;
constexpr double kTargetRatio = 1.2;
constexpr qint64 kLargeIniBytes = 2 << 20;
constexpr double kLargeIniBoundMs = 100;
constexpr int kLongTextRuns = 5;

double monotonicMs()
{
    timespec t {};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

struct Mark {
    QString step;
    double atMs = 0;   // since the process was started
    double cpuMs = 0;  // the process's CPU time by then
};

struct Start {
    double ms = 0;     // until the benchmark read the probe's line
    double cpuMs = 0;  // the process's CPU time at its first paint
    QString window;
    std::vector<Mark> marks;  // the trainer's own, when asked for; the paint last
};

Start startOnce(const QString& program, const QString& folder, const QProcessEnvironment& environment)
{
    QProcess p;
    p.setProcessEnvironment(environment);
    p.setWorkingDirectory(folder);
    p.setProgram(program);
    const double began = monotonicMs();
    p.start();
    QByteArray out;
    while (!out.contains('\n') && p.waitForReadyRead(30000))
        out += p.readAllStandardOutput();
    Start s;
    s.ms = monotonicMs() - began;
    p.waitForFinished(30000);
    out += p.readAllStandardOutput();
    const QString line = QString::fromUtf8(out).section('\n', 0, 0);
    const QStringList shown = line.split(' ');
    if (shown.size() != 4 || shown[0] != "SHOWN") {
        std::fprintf(stderr, "%s showed no window: %s %s\n", qPrintable(program), out.constData(),
                     p.readAllStandardError().constData());
        std::exit(1);
    }
    s.window = shown[1];
    s.cpuMs = shown[3].toDouble();
    for (const QString& l : QString::fromUtf8(p.readAllStandardError()).split('\n')) {
        const QStringList f = l.split(' ');
        if (f.size() == 4 && f[0] == "START")
            s.marks.push_back({f[1], f[2].toDouble() - began, f[3].toDouble()});
    }
    if (!s.marks.empty())
        s.marks.push_back({"window-painted", shown[2].toDouble() - began, s.cpuMs});
    return s;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void measure(const char* platform, const QString& trainer, const QString& folder, QProcessEnvironment environment)
{
    const QString minimalProgram = TESSARO_MINIMAL_WINDOW;
    // One start of each first, untimed: the first start of a program reads its
    // libraries from disk, the rest from the cache.
    startOnce(minimalProgram, folder, environment);
    startOnce(trainer, folder, environment);
    std::vector<double> trainerMs, minimalMs, trainerCpu, minimalCpu;
    for (int i = 0; i < kRuns; ++i) {
        const Start m = startOnce(minimalProgram, folder, environment);
        minimalMs.push_back(m.ms);
        minimalCpu.push_back(m.cpuMs);
        const Start t = startOnce(trainer, folder, environment);
        if (t.window != "frmLogin") {
            std::fprintf(stderr, "the trainer showed %s first, not the login window\n", qPrintable(t.window));
            std::exit(1);
        }
        trainerMs.push_back(t.ms);
        trainerCpu.push_back(t.cpuMs);
    }

    const double minimal = median(minimalMs), trainerMedian = median(trainerMs);
    const double minimalCpuMedian = median(minimalCpu), trainerCpuMedian = median(trainerCpu);
    std::printf("process start to the first window painted, %s, median of %d starts each (alternating)\n", platform,
                kRuns);
    std::printf("                                             wall          CPU (user + system)\n");
    std::printf("  reference: minimal Qt Widgets window   %7.1f ms        %7.1f ms\n", minimal, minimalCpuMedian);
    std::printf("  trainer to its LOGIN window            %7.1f ms x%.2f  %7.1f ms x%.2f   (target: within %.1fx)\n",
                trainerMedian, trainerMedian / minimal, trainerCpuMedian, trainerCpuMedian / minimalCpuMedian,
                kTargetRatio);

    // The steps apart, so that asking for them costs the timed starts nothing.
    environment.insert("QT_LOGGING_RULES", "tessaro.start.debug=true");
    std::vector<QString> steps;
    std::map<QString, std::vector<double>> at, cpu;
    for (int i = 0; i < kTimelineRuns; ++i) {
        for (const Mark& m : startOnce(trainer, folder, environment).marks) {
            if (!at.count(m.step))
                steps.push_back(m.step);
            at[m.step].push_back(m.atMs);
            cpu[m.step].push_back(m.cpuMs);
        }
    }
    std::printf("  the trainer's start, step by step (median of %d starts; ms since the process was started)\n",
                kTimelineRuns);
    if (steps.empty()) {
        std::printf("    (the trainer reported no steps)\n");
        return;
    }
    std::printf("    %-18s %9s %9s %9s\n", "step", "at", "took", "CPU");
    double previous = 0;
    for (const QString& step : steps) {
        const double when = median(at[step]);
        std::printf("    %-18s %9.1f %9.1f %9.1f\n", qPrintable(step), when, when - previous, median(cpu[step]));
        previous = when;
    }
}

// Another program's data sources filling `bytes`, listed as the driver
// manager lists them, and no `vesk` among them.
QByteArray largeIni(qint64 bytes)
{
    QByteArray listing = "[ODBC Data Sources]\n";
    QByteArray sections;
    for (int i = 0; listing.size() + sections.size() < bytes; ++i) {
        const QByteArray name = "source" + QByteArray::number(i);
        listing += name + "=SQLite3\n";
        sections += "\n[" + name + "]\nDriver=SQLite3\nDatabase=/srv/data/" + name
                    + ".db\nDescription=A data source of another program\n";
    }
    return listing + sections;
}

// The start to the LOGIN window with a 2 MB ini file without `vesk` in it,
// and with no ini file at all: the trainer writes `vesk` in both, once the
// window is painted (the probe ends it before), and reads the driver's entry
// of the system's odbcinst.ini in both before it.
void measureLargeIni(const QString& trainer, const QString& folder, QProcessEnvironment environment,
                     const QString& scratch)
{
    const QString ini = scratch + "/large-odbc.ini";
    const QByteArray large = largeIni(kLargeIniBytes);
    environment.insert("ODBCINI", ini);
    auto startWith = [&](const QByteArray* contents) {
        QFile::remove(ini);
        if (contents) {
            QFile f(ini);
            if (!f.open(QIODevice::WriteOnly) || f.write(*contents) != contents->size())
                std::exit(1);
        }
        const Start s = startOnce(trainer, folder, environment);
        if (s.window != "frmLogin") {
            std::fprintf(stderr, "the trainer showed %s first, not the login window\n", qPrintable(s.window));
            std::exit(1);
        }
        return s;
    };
    startWith(&large);
    std::vector<double> noneMs, largeMs;
    for (int i = 0; i < kRuns; ++i) {
        noneMs.push_back(startWith(nullptr).ms);
        largeMs.push_back(startWith(&large).ms);
    }
    const double none = median(noneMs), big = median(largeMs);
    std::printf("  trainer to its LOGIN window, no ini file  %7.1f ms\n", none);
    std::printf("  trainer to its LOGIN window, %.0f MB ini    %7.1f ms  +%.1f ms   (bound: +%.0f ms; %d starts each, "
                "alternating; vesk is written after the window)\n",
                double(large.size()) / (1 << 20), big, big - none, kLargeIniBoundMs, kRuns);
}

// The bank's user names, full names and exam name `characters` long each, and
// a second user besides "Default User"; the Enter logs in the default user.
void setBankTexts(const QString& bank, int characters)
{
    QProcess sqlite;
    sqlite.start(TESSARO_SQLITE3, {bank});
    sqlite.waitForStarted();
    const QByteArray n = QByteArray::number(characters);
    sqlite.write("DELETE FROM User WHERE Uname <> 'Default User';"
                 "UPDATE User SET Name = printf('%.*c', " + n + ", 'd');"
                 "INSERT INTO User VALUES (printf('%.*c', " + n + ", 'u'), printf('%.*c', " + n + ", 'c'), 'NA', 'NA');"
                 "UPDATE AdminConfig SET ExamName = printf('%.*c', " + n + ", 'e');\n");
    sqlite.closeWriteChannel();
    if (!sqlite.waitForFinished(60000) || sqlite.exitCode() != 0) {
        std::fprintf(stderr, "the bank's texts were not set: %s\n", sqlite.readAllStandardError().constData());
        std::exit(1);
    }
}

struct LoginAndMode {
    double loginMs = 0;
    double modeMs = 0;
};

LoginAndMode startToTheModeWindow(const QString& program, const QString& folder, QProcessEnvironment environment)
{
    environment.insert("QT_QPA_GENERIC_PLUGINS", "tessaroshownprobe:enter");
    QProcess p;
    p.setProcessEnvironment(environment);
    p.setWorkingDirectory(folder);
    p.setProgram(program);
    const double began = monotonicMs();
    p.start();
    QByteArray out;
    while (!out.contains("SHOWN") && p.waitForReadyRead(600000))
        out += p.readAllStandardOutput();
    p.waitForFinished(30000);
    out += p.readAllStandardOutput();
    LoginAndMode m;
    for (const QString& line : QString::fromUtf8(out).split('\n')) {
        const QStringList f = line.split(' ');
        if (f.size() == 3 && f[0] == "LOGIN")
            m.loginMs = f[1].toDouble() - began;
        else if (f.size() == 4 && f[0] == "SHOWN" && f[1] == "frmMode")
            m.modeMs = f[2].toDouble() - began;
    }
    if (m.loginMs <= 0 || m.modeMs <= 0) {
        std::fprintf(stderr, "the trainer did not reach the mode window: %s %s\n", out.constData(),
                     p.readAllStandardError().constData());
        std::exit(1);
    }
    return m;
}

void measureLongBankTexts(const QString& trainer, const QString& folder, const QProcessEnvironment& environment)
{
    const QString bank = folder + "/grivelta-Tesso.mdb";
    const QString original = folder + "/../original-bank.mdb";
    QFile::remove(original);
    QFile::copy(bank, original);
    std::printf("  a bank whose user names, full names and exam name hold this many characters (20, 40 and 100 "
                "declared), median of %d starts\n",
                kLongTextRuns);
    std::printf("    %12s %18s %28s\n", "characters", "to LOGIN painted", "Enter to the mode window");
    for (const int characters : {100, 100 * 1024, 1 << 20}) {
        setBankTexts(bank, characters);
        std::vector<double> login, mode;
        for (int i = 0; i < kLongTextRuns; ++i) {
            const LoginAndMode m = startToTheModeWindow(trainer, folder, environment);
            login.push_back(m.loginMs);
            mode.push_back(m.modeMs - m.loginMs);
        }
        std::printf("    %12d %15.1f ms %25.1f ms   (bound: 1000 ms each)\n", characters, median(login), median(mode));
    }
    QFile::remove(bank);
    QFile::rename(original, bank);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);

    // The trainer runs from a copy of the sample program folder: it writes its
    // instance lock there, and the copy keeps the build's clean.
    QTemporaryDir dir;
    const QString folder = dir.path() + "/G47-318(Sample Exam)";
    QDir().mkpath(folder);
    const QDir sample(TESSARO_SAMPLE_EXAM_DIR);
    for (const QFileInfo& f : sample.entryInfoList(QDir::Files))
        QFile::copy(f.absoluteFilePath(), folder + "/" + f.fileName());
    QDir().mkpath(folder + "/results");
    const QString trainer = folder + "/tessaro-user";

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_PLUGIN_PATH", TESSARO_BENCH_PLUGIN_DIR);
    environment.insert("QT_QPA_GENERIC_PLUGINS", "tessaroshownprobe");
    environment.insert("ODBCINI", dir.path() + "/odbc.ini");
    environment.remove("QT_LOGGING_RULES");

    QProcessEnvironment offscreen = environment;
    offscreen.insert("QT_QPA_PLATFORM", "offscreen");
    measure("offscreen", trainer, folder, offscreen);
    measureLargeIni(trainer, folder, offscreen, dir.path());
    measureLongBankTexts(trainer, folder, offscreen);

    const PrivateXServer x;
    if (!x.ok()) {
        std::printf("\non an X server: not measured (%s)\n", qPrintable(x.whyNot()));
        return 0;
    }
    QProcessEnvironment onX = environment;
    onX.insert("QT_QPA_PLATFORM", "xcb");
    onX.insert("DISPLAY", x.display());
    std::printf("\n");
    measure("on an X server (Xvfb)", trainer, folder, onX);
    return 0;
}

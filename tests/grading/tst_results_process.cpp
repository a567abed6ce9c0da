// Save Results in the trainer as a process of its own, killed (SIGKILL) at
// moments spread over the whole save: right after each kill the folder holds
// only what a save leaves between its steps, and the next start leaves the
// results folder and the saved-results list in agreement, every listed file
// whole.

#include "Module1.h"
#include "QuestionDraw.h"
#include "ResultFile.h"
#include "TestBase.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>

using namespace Module1;

namespace {

// Enough runs that a kill lands in each step of the save; each is one start.
constexpr int kRuns = 36;
constexpr int kStartTimeoutMs = 60000;
constexpr int kQuestions = 10;

struct SaveRun {
    bool ready = false;   // the start was done and the grade form shown
    bool saved = false;   // "Result Saved" was shown before the kill
    qint64 saveMs = -1;   // from the press to "Result Saved"
    QString output;
};

// Starts the trainer on the grade form, presses Save Results and kills the
// trainer `killAfterMs` after the press (-1: once "Result Saved" is shown).
// `whenReady` runs once the start is done, before the press.
SaveRun saveAndKill(const QString& folder, const QTime& start, int killAfterMs, const std::function<void()>& whenReady)
{
    SaveRun run;
    QProcess p;
    QByteArray out;
    QElapsedTimer sincePress;
    QObject::connect(&p, &QProcess::readyReadStandardOutput, &p, [&] {
        out += p.readAllStandardOutput();
        if (!sincePress.isValid() && out.contains("SAVING\n")) {
            sincePress.start();
            if (killAfterMs >= 0)
                QTimer::singleShot(killAfterMs, Qt::PreciseTimer, &p, [&p] { p.kill(); });
        }
        if (!run.saved && out.contains("BOX: Result Saved")) {
            run.saved = true;
            run.saveMs = sincePress.elapsed();
        }
    });
    p.start(TESSARO_TRAINER_UNDER_TEST, {folder, "grade", "learner1", start.toString("HH:mm:ss")});
    run.ready = QTest::qWaitFor([&] { return out.contains("WINDOW: frmGrade") || p.state() == QProcess::NotRunning; },
                                kStartTimeoutMs)
                && out.contains("WINDOW: frmGrade");
    if (run.ready) {
        whenReady();
        p.write("save\n");
        if (killAfterMs < 0) {
            if (!QTest::qWaitFor([&] { return run.saved || p.state() == QProcess::NotRunning; }, kStartTimeoutMs))
                run.output = "no \"Result Saved\" in time\n";
            p.kill();
        }
    } else {
        p.kill();
    }
    if (!QTest::qWaitFor([&] { return p.state() == QProcess::NotRunning; }, kStartTimeoutMs)) {
        p.kill();
        p.waitForFinished();
    }
    out += p.readAllStandardOutput();
    run.output += QString::fromUtf8(out) + QString::fromLocal8Bit(p.readAllStandardError());
    return run;
}

QStringList folderEntries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QStringList listedFiles()
{
    QStringList files;
    for (Recordset rs = gconDB.OpenRecordset("SELECT FileName FROM ResultsBrief"); !rs.Eof(); rs.MoveNext())
        files << rs.Fields(0).toString() + ".erf";
    files.sort();
    return files;
}

bool isPartFile(const QString& name)
{
    return name.startsWith('.') && name.contains(".erf.part-");
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

class TestResultsProcess : public QObject {
    Q_OBJECT
private slots:
    void killedSaveLeavesFolderAndListInAgreement();
};

void TestResultsProcess::killedSaveLeavesFolderAndListInAgreement()
{
    TestEnv env(TestEnv::Bank::Sample);
    // A short test: the writes, not the reading of the answers, fill most of the save.
    const int questions = std::min(env.count("Questions"), kQuestions);
    QuestionDraw::FetchQuest("Questions", questions, false, false, 1);
    QCOMPARE(env.count("QuestIds"), questions);
    const QByteArray whole = ResultFile::Compose(gconDB);
    const QString results = env.folder() + "/results";

    // A whole save first, to know how long one takes here.
    QTime start(9, 0, 0);
    const SaveRun first = saveAndKill(env.folder(), start, -1, [] {});
    QVERIFY2(first.ready && first.saved, qPrintable(first.output));
    QCOMPARE(folderEntries(results), QStringList{"learner1_20120305_090000.erf"});
    QCOMPARE(listedFiles(), folderEntries(results));
    const double span = std::max<qint64>(first.saveMs, 1) * 1.1;  // a little past the end too
    // The latest kill that left nothing and the earliest that left the save
    // done: the writes lie between them.
    double before = 0;
    double after = span;

    // What a kill may leave, right after it: nothing, a part file (with or
    // without its row), or the row with its file. Never a file without its
    // row or a row without its file.
    QMap<QString, int> left;
    for (int i = 0; i <= kRuns; ++i) {
        start = start.addSecs(1);
        // Every other kill at a moment within its own stretch of the whole
        // save; the others between the kills that came too early and too late,
        // where the files are written.
        if (before >= after) {
            before = 0;
            after = span;
        }
        const double random = QRandomGenerator::global()->generateDouble();
        constexpr int kStretches = kRuns / 2;
        const int killAfterMs =
            i % 2 == 0 ? int((i / 2 + random) * span / kStretches) : int(before + random * (after - before));
        const bool last = i == kRuns;
        const SaveRun run = saveAndKill(env.folder(), start, last ? -1 : killAfterMs, [&] {
            // The start is done: the folder and the list agree, every file whole.
            const QStringList entries = folderEntries(results);
            QCOMPARE(entries, listedFiles());
            for (const QString& name : entries)
                QVERIFY2(readFile(results + "/" + name) == whole, qPrintable(name));
        });
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(run.ready, qPrintable(run.output));
        if (last)
            break;

        const QString saving = ResultFile::FileNameFor("learner1", QDate(2012, 3, 5), start) + ".erf";
        const QStringList entries = folderEntries(results);
        const bool listed = listedFiles().contains(saving);
        const bool placed = entries.contains(saving);
        const bool part = std::any_of(entries.begin(), entries.end(), [&](const QString& name) {
            return isPartFile(name) && name.startsWith("." + saving);
        });
        QString kind;
        if (!listed && !placed && !part)
            kind = "nothing";
        else if (!listed && !placed && part)
            kind = "part file";
        else if (listed && !placed && part)
            kind = "row and part file";
        else if (listed && placed && !part)
            kind = "saved";
        QVERIFY2(!kind.isEmpty(), qPrintable(QString("killed %1 ms after the press: listed %2, placed %3, part %4")
                                                  .arg(killAfterMs).arg(listed).arg(placed).arg(part)));
        // "Result Saved" only for a save that is done.
        if (run.saved)
            QCOMPARE(kind, QString("saved"));
        ++left[kind];
        if (kind == "nothing")
            before = std::max<double>(before, killAfterMs);
        else if (kind == "saved")
            after = std::min<double>(after, killAfterMs);
    }
    QStringList tally;
    for (auto it = left.cbegin(); it != left.cend(); ++it)
        tally << QString("%1: %2").arg(it.key()).arg(it.value());
    qInfo("a save takes %lld ms; the kills left %s", first.saveMs, qPrintable(tally.join(", ")));
    // The kills reached the part file, which only the start's tidying removes.
    QVERIFY(left.value("part file") + left.value("row and part file") > 0);
}

QTEST_MAIN(TestResultsProcess)
#include "tst_results_process.moc"

// Save Results and the saved-results list's Delete in the trainer as a
// process of its own, killed (SIGKILL) at moments spread over the whole save
// or delete: right after each kill the folder holds only what a save or a
// delete leaves between its steps, and the next start leaves the results
// folder and the saved-results list in agreement, every listed file whole.

#include "BankHolder.h"
#include "Module1.h"
#include "QuestionDraw.h"
#include "ResultFile.h"
#include "SavedResults.h"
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
// A disk this much slower at each sync: the save's steps then last longer than
// the moment the test takes to see the press, also on a busy machine.
constexpr int kSaveSyncMs = 40;

struct SaveRun {
    bool ready = false;   // the start was done and the grade form shown
    bool saved = false;   // "Result Saved" was shown before the kill
    qint64 saveMs = -1;   // from the press to "Result Saved"
    QString output;
};

// Starts the trainer on the grade form, every sync of its writer kSaveSyncMs
// slower, presses Save Results and kills the trainer `killAfterMs` after the
// press (-1: once "Result Saved" is shown). `whenReady` runs once the start
// is done, before the press.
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
    p.start(TESSARO_TRAINER_UNDER_TEST,
            {folder, "grade", "learner1", start.toString("HH:mm:ss"), QString::number(kSaveSyncMs)});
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

struct DeleteRun {
    bool ready = false;    // the start was done and the list shown
    bool deleted = false;  // the delete had returned before the kill
    qint64 deleteMs = -1;  // from the press to its return
    QString output;
};

// Starts the trainer on learner1's saved-results list, every sync of its
// writer `syncMs` slower, presses Delete on the first line while another
// program holds the bank for `holdMs`, and kills the trainer `killAfterMs`
// after the press (-1: once the delete has returned). `whenReady` runs once
// the start is done, before the press.
DeleteRun deleteAndKill(const TestEnv& env, int syncMs, int holdMs, int killAfterMs,
                        const std::function<void()>& whenReady)
{
    DeleteRun run;
    QProcess p;
    QByteArray out;
    QElapsedTimer sincePress;
    Connection holder;
    bool holding = false;
    auto letGo = [&] {
        if (holding)
            holder.Execute("ROLLBACK");
        holding = false;
    };
    QObject::connect(&p, &QProcess::readyReadStandardOutput, &p, [&] {
        out += p.readAllStandardOutput();
        if (!sincePress.isValid() && out.contains("DELETING\n")) {
            sincePress.start();
            if (killAfterMs >= 0)
                QTimer::singleShot(killAfterMs, Qt::PreciseTimer, &p, [&p] { p.kill(); });
        }
        if (!run.deleted && out.contains("DELETED\n")) {
            run.deleted = true;
            run.deleteMs = sincePress.elapsed();
        }
    });
    p.start(TESSARO_TRAINER_UNDER_TEST, {env.folder(), "results", "learner1", QString::number(syncMs)});
    run.ready = QTest::qWaitFor([&] { return out.contains("WINDOW: frmResBrief") || p.state() == QProcess::NotRunning; },
                                kStartTimeoutMs)
                && out.contains("WINDOW: frmResBrief");
    if (run.ready) {
        whenReady();
        // Another program writing to the bank: the row's DELETE waits for it.
        holder.Open("holder", Module1::ConnectTarget(), BankPassword(env));
        holder.Execute("BEGIN IMMEDIATE");
        holding = true;
        QTimer::singleShot(holdMs, Qt::PreciseTimer, &p, letGo);
        p.write("delete\n");
        if (killAfterMs < 0) {
            if (!QTest::qWaitFor([&] { return run.deleted || p.state() == QProcess::NotRunning; }, kStartTimeoutMs))
                run.output = "the delete did not return in time\n";
            p.kill();
        }
    } else {
        p.kill();
    }
    if (!QTest::qWaitFor([&] { return p.state() == QProcess::NotRunning; }, kStartTimeoutMs)) {
        p.kill();
        p.waitForFinished();
    }
    letGo();
    holder.Close();
    out += p.readAllStandardOutput();
    run.output += QString::fromUtf8(out) + QString::fromLocal8Bit(p.readAllStandardError());
    return run;
}

// What the kills left, kind by kind ("saved: 3, nothing: 2").
QString tally(const QMap<QString, int>& left)
{
    QStringList kinds;
    for (auto it = left.cbegin(); it != left.cend(); ++it)
        kinds << QString("%1: %2").arg(it.key()).arg(it.value());
    return kinds.join(", ");
}

}  // namespace

class TestResultsProcess : public QObject {
    Q_OBJECT
private slots:
    void killedSaveLeavesFolderAndListInAgreement();
    void killedDeleteLeavesFolderAndListInAgreement();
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
    qInfo("a save takes %lld ms; the kills left %s", first.saveMs, qPrintable(tally(left)));
    // The kills reached the part file, which only the start's tidying removes.
    QVERIFY(left.value("part file") + left.value("row and part file") > 0);
}

void TestResultsProcess::killedDeleteLeavesFolderAndListInAgreement()
{
    TestEnv env(TestEnv::Bank::Sample);
    const int questions = std::min(env.count("Questions"), kQuestions);
    QuestionDraw::FetchQuest("Questions", questions, false, false, 1);
    const QByteArray whole = ResultFile::Compose(gconDB);
    const QString results = env.folder() + "/results";
    // A result for every run, deleted one by one from the list's first line.
    for (int i = 0; i <= kRuns + 1; ++i) {
        SavedResults::Summary s;
        s.candidateName = "Learner One";
        s.userName = "learner1";
        s.examName = "G47-318 Practice Tests";
        s.date = QDate(2012, 3, 5);
        s.time = QTime(9, 0, 0).addSecs(i);
        s.result = "Fail";
        QCOMPARE(SavedResults::Save(gconDB, s), SavedResults::SaveOutcome::Saved);
    }
    // A disk on which each sync takes a while, and another program's write
    // holding the bank as long again: the steps of a delete lie apart.
    constexpr int kSyncMs = 150;
    constexpr int kHoldMs = 300;

    // The start is done: the folder and the list agree, every file whole,
    // and the result about to be deleted opens.
    const auto agree = [&] {
        const QStringList entries = folderEntries(results);
        QCOMPARE(entries, listedFiles());
        for (const QString& name : entries)
            QVERIFY2(readFile(results + "/" + name) == whole, qPrintable(name));
        if (!entries.isEmpty())
            SavedResults::Reopen(gconDB, entries.first().chopped(4));
    };

    const DeleteRun first = deleteAndKill(env, kSyncMs, kHoldMs, -1, agree);
    QVERIFY2(first.ready && first.deleted, qPrintable(first.output));
    QCOMPARE(listedFiles().size(), kRuns + 1);
    const double span = std::max<qint64>(first.deleteMs, 1) * 1.1;
    double before = 0;
    double after = span;

    // What a kill may leave, right after it: the result as it was, its file
    // aside with its row, the file aside without its row, or neither. Never
    // the row without its file, nor a file in place without its row.
    QMap<QString, int> left;
    for (int i = 0; i <= kRuns; ++i) {
        if (before >= after) {
            before = 0;
            after = span;
        }
        const QStringList listedBefore = listedFiles();
        const QString deleting = listedBefore.first();
        const double random = QRandomGenerator::global()->generateDouble();
        constexpr int kStretches = kRuns / 2;
        const int killAfterMs =
            i % 2 == 0 ? int((i / 2 + random) * span / kStretches) : int(before + random * (after - before));
        const bool last = i == kRuns;
        const DeleteRun run = deleteAndKill(env, kSyncMs, kHoldMs, last ? -1 : killAfterMs, agree);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(run.ready, qPrintable(run.output));
        if (last)
            break;

        const QStringList entries = folderEntries(results);
        const bool listed = listedFiles().contains(deleting);
        const bool placed = entries.contains(deleting);
        const bool part = std::any_of(entries.begin(), entries.end(), [&](const QString& name) {
            return name.startsWith("." + deleting + ".part-");
        });
        QString kind;
        if (listed && placed && !part)
            kind = "as it was";
        else if (listed && !placed && part)
            kind = "set aside";
        else if (!listed && !placed && part)
            kind = "row gone";
        else if (!listed && !placed && !part)
            kind = "deleted";
        QVERIFY2(!kind.isEmpty(), qPrintable(QString("killed %1 ms after the press: listed %2, placed %3, part %4")
                                                  .arg(killAfterMs).arg(listed).arg(placed).arg(part)));
        if (run.deleted)
            QCOMPARE(kind, QString("deleted"));
        ++left[kind];
        if (kind == "as it was")
            before = std::max<double>(before, killAfterMs);
        else if (kind == "deleted")
            after = std::min<double>(after, killAfterMs);
    }
    qInfo("a delete takes %lld ms; the kills left %s", first.deleteMs, qPrintable(tally(left)));
    // The kills reached the steps between the file set aside and the row gone.
    QVERIFY(left.value("set aside") > 0);
}

QTEST_MAIN(TestResultsProcess)
#include "tst_results_process.moc"

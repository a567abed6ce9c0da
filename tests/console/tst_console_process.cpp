// The console as a process: the window comes back where it was left however
// often it is closed and started, with its layout inside it; one console per
// Exam Bay.

#include "ConsoleEnv.h"

#include <QProcess>
#include <QSettings>
#include <QtTest>

namespace {

// What one "report" of console_under_test said.
struct Report {
    QRect frame;  // outer, twips
    int state = -1;
    QSize client;
    QSize record;  // the inner size the relayout scales from
    int w = 0;     // percentages of the relayout
    int h = 0;
    QMap<QString, QRect> controls;  // twips, in the inner area
};

struct Run {
    int code = -1;
    QProcess::ExitStatus status = QProcess::CrashExit;
    QStringList boxes;
    QStringList windows;
    QStringList errors;
    QList<Report> reports;
};

QRect rectOf(const QStringList& v, int from)
{
    return QRect(v[from].toInt(), v[from + 1].toInt(), v[from + 2].toInt(), v[from + 3].toInt());
}

Run parse(QProcess& p)
{
    Run run;
    run.status = p.exitStatus();
    run.code = p.exitCode();
    const QString err = QString::fromLocal8Bit(p.readAllStandardError());
    if (err.contains("ERROR: AddressSanitizer") || err.contains("runtime error:"))
        run.errors << err;
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n')) {
        const QStringList v = line.section(": ", 1).split(' ');
        if (line.startsWith("BOX: ")) {
            run.boxes << line.mid(5);
        } else if (line.startsWith("WINDOW: ")) {
            run.windows << line.mid(8);
        } else if (line.startsWith("ERROR: ")) {
            run.errors << line;
        } else if (line.startsWith("FRAME: ")) {
            run.reports << Report();
            run.reports.last().frame = rectOf(v, 0);
            run.reports.last().state = v[4].toInt();
        } else if (line.startsWith("CLIENT: ")) {
            run.reports.last().client = QSize(v[0].toInt(), v[1].toInt());
        } else if (line.startsWith("RECORD: ")) {
            run.reports.last().record = QSize(v[0].toInt(), v[1].toInt());
        } else if (line.startsWith("PERCENT: ")) {
            run.reports.last().w = v[0].toInt();
            run.reports.last().h = v[1].toInt();
        } else if (line.startsWith("CONTROL: ")) {
            run.reports.last().controls[v[0]] = rectOf(v, 1);
        }
    }
    return run;
}

QStringList arguments(const ConsoleEnv& env, const QStringList& commands)
{
    return QStringList{env.examBay(), env.root() + "/config"} + commands;
}

Run runConsole(const ConsoleEnv& env, const QStringList& commands)
{
    QProcess p;
    p.start(TOLV_CONSOLE_UNDER_TEST, arguments(env, commands));
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        Run run;
        run.errors << "did not end";
        return run;
    }
    return parse(p);
}

// The laid-out rectangles of the window's main controls (twips, inner area),
// as the relayout places them at w and h percent.
QMap<QString, QRect> designAt(int w, int h)
{
    const QRect frame(120 * w / 100, 1680 * h / 100, 11895 * w / 100, 6000 * h / 100);
    return {
        {"MainFrame", frame},
        {"SSTab1", QRect(frame.x() + 120 * w / 100, frame.y() + 480 * h / 100, 11655 * w / 100, 4935 * h / 100)},
        // cmdExit grows by 1/110 of the height's percentage; the banners keep 1200.
        {"cmdExit", QRect(frame.x() + 9240 * w / 100, frame.y() + 5450 * h / 100, 2535 * w / 100, 495 * h / 110)},
        {"PicBox", QRect(0, 200 * h / 100, 6000 * w / 100, 1200)},
        {"PicBox1", QRect(6000 * w / 100, 200 * h / 100, 6135 * w / 100, 1200)},
    };
}

// Within a pixel or two: each level of nesting rounds to whole pixels.
bool near(const QRect& a, const QRect& b, int twips = 30)
{
    return qAbs(a.x() - b.x()) <= twips && qAbs(a.y() - b.y()) <= twips && qAbs(a.width() - b.width()) <= twips
           && qAbs(a.height() - b.height()) <= twips;
}

QString text(const QRect& r)
{
    return QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Everything of the layout lies inside the window, where the relayout puts the design.
void checkLayout(const Report& r)
{
    QVERIFY(r.record.isValid());
    QCOMPARE(r.w, r.client.width() * 100 / r.record.width());
    QCOMPARE(r.h, r.client.height() * 100 / r.record.height());
    const QRect inner(QPoint(0, 0), r.client);
    const QMap<QString, QRect> design = designAt(r.w, r.h);
    for (auto it = design.begin(); it != design.end(); ++it) {
        const QRect seen = r.controls.value(it.key());
        QVERIFY2(near(seen, it.value()), qPrintable(it.key() + ": " + text(seen) + " for " + text(it.value())));
        QVERIFY2(inner.contains(seen), qPrintable(it.key() + ": " + text(seen) + " outside " + text(inner)));
    }
}

QString stored(const ConsoleEnv& env, const QString& key)
{
    QSettings s(env.settingsFile(), QSettings::IniFormat);
    return s.value("FrmTolv/" + key).toString();
}

}  // namespace

class TestConsoleProcess : public QObject {
    Q_OBJECT

private slots:
    void placementKeptAcrossStarts_data()
    {
        QTest::addColumn<bool>("maximised");
        QTest::newRow("normal") << false;
        QTest::newRow("maximised") << true;
    }

    void placementKeptAcrossStarts()
    {
        QFETCH(bool, maximised);
        ConsoleEnv env;
        env.addExamFolder("A10-100(Alpha Exam)");
        const QRect left(1500, 900, 13020, 9000);

        // First start: the laid-out place, grown to the minimum; the design at 100 %.
        const Run first = runConsole(env, {"report", maximised ? "max" : "frame:1500,900,13020,9000", "report"});
        QVERIFY2(first.errors.isEmpty(), qPrintable(first.errors.join('\n')));
        QCOMPARE(first.code, 0);
        QCOMPARE(first.reports.size(), 2);
        QCOMPARE(first.reports[0].frame, QRect(120, 750, 12345, 8595));
        QCOMPARE(first.reports[0].state, 0);
        QCOMPARE(first.reports[0].w, 100);
        QCOMPARE(first.reports[0].h, 100);
        checkLayout(first.reports[0]);
        const QSize design = first.reports[0].record;
        if (!maximised)
            QCOMPARE(first.reports[1].frame, left);
        QCOMPARE(first.reports[1].state, maximised ? 2 : 0);
        checkLayout(first.reports[1]);

        // Five more close/start cycles: nothing creeps.
        for (int cycle = 1; cycle <= 5; ++cycle) {
            const Run run = runConsole(env, {"report"});
            QVERIFY2(run.errors.isEmpty(), qPrintable(run.errors.join('\n')));
            QCOMPARE(run.code, 0);
            QCOMPARE(run.reports.size(), 1);
            const Report& r = run.reports[0];
            QCOMPARE(r.state, maximised ? 2 : 0);
            if (!maximised)
                QVERIFY2(near(r.frame, left, 15), qPrintable(QString("cycle %1: ").arg(cycle) + text(r.frame)));
            // The relayout scales from the same size whatever the state of the start.
            QCOMPARE(r.record, design);
            checkLayout(r);
            QCOMPARE(stored(env, "Max"), maximised ? QString("2") : QString("0"));
            if (!maximised)
                QCOMPARE(QRect(stored(env, "Left").toInt(), stored(env, "Top").toInt(), stored(env, "Width").toInt(),
                               stored(env, "Height").toInt()),
                         left);
        }

        if (maximised) {
            // Back to normal after a maximised start: the layout still fits.
            const Run run = runConsole(env, {"normal", "report"});
            QCOMPARE(run.code, 0);
            QCOMPARE(run.reports.size(), 1);
            QCOMPARE(run.reports[0].state, 0);
            QCOMPARE(run.reports[0].record, design);
            checkLayout(run.reports[0]);
        }
    }

    void oneConsolePerExamBay()
    {
        ConsoleEnv env;
        for (int i = 0; i < 13; ++i)
            env.addExamFolder(QString("E%1-100(Exam %1)").arg(i, 2, 10, QChar('0')));
        for (int round = 0; round < 3; ++round) {
            QProcess a;
            QProcess b;
            a.start(TOLV_CONSOLE_UNDER_TEST, arguments(env, {"hold:1500"}));
            b.start(TOLV_CONSOLE_UNDER_TEST, arguments(env, {"hold:1500"}));
            QVERIFY(a.waitForFinished(60000));
            QVERIFY(b.waitForFinished(60000));
            const QList<Run> runs = {parse(a), parse(b)};
            int running = 0;
            for (const Run& run : runs) {
                QVERIFY2(run.errors.isEmpty(), qPrintable(run.errors.join('\n')));
                QCOMPARE(run.status, QProcess::NormalExit);
                if (run.code == 0) {
                    ++running;
                    QCOMPARE(run.windows, QStringList{"frmTolv"});
                    QVERIFY(run.boxes.isEmpty());
                } else {
                    QCOMPARE(run.code, 1);
                    QCOMPARE(run.boxes, QStringList{"Tolvern Console is already running."});
                    QVERIFY(run.windows.isEmpty());
                }
            }
            QCOMPARE(running, 1);
            QCOMPARE(env.scalar("SELECT count(*) FROM ExamInfo").toInt(), 13);
            QCOMPARE(env.scalar("SELECT count(DISTINCT ExamNum) FROM ExamInfo").toInt(), 13);
            QCOMPARE(env.scalar("SELECT max(SrNo) FROM ExamInfo").toInt(), 12);
        }
        QVERIFY(!QFile::exists(env.examBay() + "/Tolv.lock"));
    }

    void lockOfADeadConsoleIsTakenOver()
    {
        ConsoleEnv env;
        env.addExamFolder("A10-100(Alpha Exam)");
        QProcess first;
        first.start(TOLV_CONSOLE_UNDER_TEST, arguments(env, {"hold:60000"}));
        QByteArray said;
        QTRY_VERIFY_WITH_TIMEOUT((said += first.readAllStandardOutput()).contains("WINDOW: frmTolv")
                                     || first.state() == QProcess::NotRunning,
                                 30000);
        QCOMPARE(first.state(), QProcess::Running);
        first.kill();
        QVERIFY(first.waitForFinished());
        QVERIFY(QFile::exists(env.examBay() + "/Tolv.lock"));

        const Run run = runConsole(env, {});
        QCOMPARE(run.code, 0);
        QCOMPARE(run.windows, QStringList{"frmTolv"});
        QVERIFY(run.boxes.isEmpty());
    }
};

QTEST_MAIN(TestConsoleProcess)
#include "tst_console_process.moc"

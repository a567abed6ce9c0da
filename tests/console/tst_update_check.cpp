#include "ConsoleEnv.h"
#include "FileVersion.h"
#include "Forms.h"
#include "ScriptedHttpServer.h"
#include "UpdateCheck.h"
#include "frmTolv.h"

#include <QFile>
#include <QSettings>
#include <QtTest>

namespace {

const QString kNew = "New version of the selected practice exam is available";
const QString kNone = "No updates are available for selected practice exam";
const QString kError = "Error in accessing update file";

QByteArray record(const QByteArray& num, const QByteArray& version, int extra = 3)
{
    QByteArray r = "<product>\n  <productnum>" + num + "</productnum>\n  <version>" + version + "</version>\n";
    for (int i = 0; i < extra; ++i)
        r += "  <field" + QByteArray::number(i) + ">x</field" + QByteArray::number(i) + ">\n";
    return r + "</product>\n";
}

QByteArray document(const QByteArray& records)
{
    return "<?xml version=\"1.0\"?>\n<products>\n" + records + "</products>\n";
}

// An installed exam whose program file carries `marker` ("" = no version).
void installExam(const ConsoleEnv& env, const QString& name, const QString& marker)
{
    const QString folder = env.addExamFolder(name);
    ConsoleEnv::writeScript(folder + "/Installer",
                            marker.isEmpty() ? "exit 0\n" : "# TESSARO-FILE-VERSION:" + marker + "\nexit 0\n");
}

void pointAt(const ConsoleEnv& env, const QString& server)
{
    QSettings conf(env.examBay() + "/Tolv.conf", QSettings::IniFormat);
    QCOMPARE(conf.value("Update/Server").toString().isEmpty(), false);
    conf.setValue("Update/Server", server);
}

}  // namespace

class TestUpdateCheck : public QObject {
    Q_OBJECT

private slots:
    void check_data()
    {
        QTest::addColumn<QString>("installed");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("2.3.0.0 vs 2.3.0.9") << "2.3.0" << document(record("G47-318", "2.3.0.9")) << QStringList{kNone};
        QTest::newRow("2.3.0.0 vs 2.3.1.0") << "2.3.0" << document(record("G47-318", "2.3.1.0")) << QStringList{kNew};
        QTest::newRow("2.3.0.0 vs 2.2.9.0") << "2.3.0" << document(record("G47-318", "2.2.9.0")) << QStringList{kNone};
        QTest::newRow("2.3.100.0 vs 2.4.0.0") << "2.3.100" << document(record("G47-318", "2.4.0.0")) << QStringList{kNone};
        QTest::newRow("first of two matches") << "2.3.0"
                                              << document(record("G47-318", "2.3.0.0") + record("G47-318", "9.0.0.0"))
                                              << QStringList{kNone};
        QTest::newRow("key trimmed") << "2.3.0" << document(record("  G47-318 ", "2.3.1.0")) << QStringList{kNew};
        QTest::newRow("key case-exact") << "2.3.0" << document(record("g47-318", "2.3.1.0")) << QStringList{kError};
        QTest::newRow("missing exam") << "2.3.0" << document(record("R22-140", "2.3.1.0")) << QStringList{kError};
        QTest::newRow("too few siblings") << "2.3.0" << document(record("G47-318", "2.3.1.0", 2)) << QStringList{kError};
        QTest::newRow("two-part version") << "2.3.0" << document(record("G47-318", "2.3")) << QStringList{kError};
        QTest::newRow("not a number") << "2.3.0" << document(record("G47-318", "2.x.1.0")) << QStringList{kError};
        QTest::newRow("overflow") << "2.3.0" << document(record("G47-318", "30000.0.0.0")) << QStringList{kError};
        QTest::newRow("not XML") << "2.3.0" << QByteArray("<html>oops") << QStringList{kError};
        QTest::newRow("no version marker") << "" << document(record("G47-318", "2.3.1.0"))
                                           << QStringList{"No Version Info available!", kError};
    }

    void check()
    {
        QFETCH(QString, installed);
        QFETCH(QByteArray, file);
        QFETCH(QStringList, messages);
        ConsoleEnv env;
        ScriptedHttpServer server;
        server.answers << HttpAnswer::make(200, "OK", file);
        installExam(env, "G47-318(Sample Exam)", installed);
        pointAt(env, server.base());
        frmTolv& f = Forms::get<frmTolv>();
        f.CmdUpdate_Click(0);
        QCOMPARE(env.msgs().prompts(), messages);
        QCOMPARE(env.msgs().shown.last().title, QString("Check For Updates"));
        if (installed.isEmpty()) {
            QCOMPARE(env.msgs().shown[0].title, QString("Tolv"));
            QCOMPARE(env.msgs().shown[0].buttons, int(vbOKOnly));
        }
        QCOMPARE(server.requests.size(), 1);
        QCOMPARE(server.requests[0].line, QByteArray("GET /QV-Updates/QV/productinfo2.xml HTTP/1.1"));
        QFile copy(env.examBay() + "/productinfo2.xml");
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), file);
    }

    void errorPageIsStoredAndFails()
    {
        ConsoleEnv env;
        ScriptedHttpServer server;  // answers 404 with a page
        installExam(env, "G47-318(Sample Exam)", "2.3.0");
        pointAt(env, server.base());
        Forms::get<frmTolv>().CmdUpdate_Click(0);
        QCOMPARE(env.msgs().prompts(), QStringList{kError});
        QFile copy(env.examBay() + "/productinfo2.xml");
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), QByteArray("<html>missing</html>"));
    }

    void oversizedFileFails()
    {
        ConsoleEnv env;
        ScriptedHttpServer server;
        QByteArray big = document(record("G47-318", "2.3.1.0"));
        big += QByteArray(1024 * 1024, ' ');
        server.answers << HttpAnswer::make(200, "OK", big);
        installExam(env, "G47-318(Sample Exam)", "2.3.0");
        pointAt(env, server.base());
        Forms::get<frmTolv>().CmdUpdate_Click(0);
        QCOMPARE(env.msgs().prompts(), QStringList{kError});
    }

    void oldCopyKept_data()
    {
        QTest::addColumn<int>("how");  // 0 offline, 1 dead server, 2 silent server
        QTest::newRow("no connection") << 0;
        QTest::newRow("dead server") << 1;
        QTest::newRow("server that never answers") << 2;
    }

    void oldCopyKept()
    {
        QFETCH(int, how);
        ConsoleEnv env;
        installExam(env, "G47-318(Sample Exam)", "2.3.0");
        const QByteArray old = document(record("G47-318", "2.0.0.0"));
        QFile copy(env.examBay() + "/productinfo2.xml");
        copy.open(QIODevice::WriteOnly);
        copy.write(old);
        copy.close();
        std::unique_ptr<ScriptedHttpServer> silent;
        if (how == 0) {
            env.links().online = false;
            pointAt(env, "http://127.0.0.1:9");
        } else if (how == 1) {
            auto dead = std::make_unique<ScriptedHttpServer>();
            const QString base = dead->base();
            dead.reset();  // nothing listens there any more
            pointAt(env, base);
        } else {
            silent = std::make_unique<ScriptedHttpServer>();
            HttpAnswer stall;
            stall.statusLine = "HTTP/1.1 200 OK";
            stall.headers << qMakePair(QByteArray("Content-Length"), QByteArray("100"));
            stall.body = QByteArray(100, 'x');
            stall.stallAfter = 10;
            silent->answers << stall;
            pointAt(env, silent->base());
        }
        Forms::get<frmTolv>().CmdUpdate_Click(0);
        if (how == 0) {
            QCOMPARE(env.msgs().prompts(), QStringList{"Please check your internet connection"});
            QCOMPARE(env.msgs().shown[0].title, QString("No internet connection"));
        } else {
            QCOMPARE(env.msgs().prompts(), QStringList{kError});
        }
        if (how != 2) {
            QVERIFY(copy.open(QIODevice::ReadOnly));
            QCOMPARE(copy.readAll(), old);
        }
    }

    void rowCheck()
    {
        ConsoleEnv env;
        installExam(env, "A10-100(Alpha)", "2.3.0");
        installExam(env, "B10-100(Bravo)", "2.3.0");
        frmTolv& f = Forms::get<frmTolv>();
        f.CmdUpdate_Click(1);
        QCOMPARE(env.msgs().prompts(), QStringList{"Please select 'Check For Updates' button of selected exam"});
        QCOMPARE(env.msgs().shown[0].title, QString("Invalid Selection"));
    }

    void versionNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("number");  // -1: none
        QTest::newRow("four parts") << "2.3.1.7" << 203010;
        QTest::newRow("three parts") << "2.3.1" << 203010;
        QTest::newRow("spaces") << " 2 . 3 . 1 " << 203010;
        QTest::newRow("carry") << "2.3.100" << 204000;
        QTest::newRow("two parts") << "2.3" << -1;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("overflow") << "21475.0.0" << -1;
    }

    void versionNumbers()
    {
        QFETCH(QString, text);
        QFETCH(int, number);
        const auto v = UpdateCheck::VersionNumber(text);
        QCOMPARE(v.value_or(-1), number);
    }

    void builtTrainerCarriesItsVersion()
    {
        const auto v = FileVersion::readFromFile(QString(TESSARO_SAMPLE_EXAM_DIR) + "/tessaro-user");
        QVERIFY(v.has_value());
        QCOMPARE(v->text(), QString(TESSARO_PROJECT_VERSION));
        QVERIFY(!FileVersion::readFromFile(QString(TESSARO_SAMPLE_EXAM_DIR) + "/missing").has_value());
    }
};

QTEST_MAIN(TestUpdateCheck)
#include "tst_update_check.moc"

/*
 * Checks the comparison of an installed exam's version with the one listed for it in an XML file
 * fetched over HTTP. Most tests build a ConsoleEnv, install a fake exam, script a local server's
 * answer and write its address to Tolv.conf, all before they click the form's update button. They
 * then read the outcome from the messages recorded in the environment, and some also from the copy
 * stored as productinfo2.xml. The rest call the download, the XML reading or the version
 * arithmetic directly, to pin limits that one error message would hide.
 */
#include "ClosedPort.h"
#include "ConsoleEnv.h"
#include "FileVersion.h"
#include "Forms.h"
#include "ScriptedHttpServer.h"
#include "UpdateCheck.h"
#include "frmTolv.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QtTest>

#include <sys/mount.h>

namespace {

// Prompts are compared whole, so these must match the form's wording to the letter. kError stands
// for a failed transfer, unreadable XML, an unlisted exam and an unusable version alike.
const QString kNew = "New version of the selected practice exam is available";
const QString kNone = "No updates are available for selected practice exam";
const QString kError = "Error in accessing update file";

// The listed version is accepted only when at least four nodes follow productnum inside the same
// parent, and the line breaks between elements do not count. The version and the default three
// extra fields make exactly four; with extra = 2 the record is refused.
QByteArray record(const QByteArray& num, const QByteArray& version, int extra = 3)
{
    QByteArray r = "<product>\n  <productnum>" + num + "</productnum>\n  <version>" + version + "</version>\n";
    for (int i = 0; i < extra; ++i)
        r += "  <field" + QByteArray::number(i) + ">x</field" + QByteArray::number(i) + ">\n";
    return r + "</product>\n";
}

// Adds the root element, which puts productnum at the third level of nesting.
QByteArray document(const QByteArray& records)
{
    return "<?xml version=\"1.0\"?>\n<products>\n" + records + "</products>\n";
}

// An installed exam whose program file carries `marker` ("" = no version).
void installExam(const ConsoleEnv& env, const QString& name, const QString& marker)
{
    // The part of the name before the bracket is the key: "G47-318(Sample Exam)" is looked up as
    // productnum "G47-318".
    const QString folder = env.addExamFolder(name);
    ConsoleEnv::writeScript(folder + "/Installer",
                            marker.isEmpty() ? "exit 0\n" : "# TESSARO-FILE-VERSION:" + marker + "\nexit 0\n");
}

// Call it after the ConsoleEnv exists and before the click. The settings object is local, so its
// destructor has written the new address to disk by the time the function returns.
void pointAt(const ConsoleEnv& env, const QString& server)
{
    QSettings conf(env.examBay() + "/Tolv.conf", QSettings::IniFormat);
    // Makes sure that the key overwritten is one the configuration already holds. A failed
    // QCOMPARE leaves only this helper, so the calling test runs on with the address unchanged.
    QCOMPARE(conf.value("Update/Server").toString().isEmpty(), false);
    conf.setValue("Update/Server", server);
}

}  // namespace

// QtTest runs the private slots in order, and a slot with a _data partner once for each of its
// rows. Tests that use the form create their ConsoleEnv first, so that the form is fetched with
// the environment in place.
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
        // 30000 * 100000 is 3,000,000,000, more than an int holds, so the version is refused
        // instead of wrapping round.
        QTest::newRow("overflow") << "2.3.0" << document(record("G47-318", "30000.0.0.0")) << QStringList{kError};
        QTest::newRow("not XML") << "2.3.0" << QByteArray("<html>oops") << QStringList{kError};
        // Without a marker the user gets two messages, first that there is no version and then the
        // general error, even though the listed record is sound.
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
        // The click returns only when the check is over, so messages, requests and the stored copy
        // can be examined straight away.
        f.CmdUpdate_Click(0);
        QCOMPARE(env.msgs().prompts(), messages);
        // The comparison of the prompts comes first because it ends the test when nothing was
        // shown; last() must not be called on an empty list.
        QCOMPARE(env.msgs().shown.last().title, QString("Check For Updates"));
        if (installed.isEmpty()) {
            QCOMPARE(env.msgs().shown[0].title, QString("Tolv"));
            QCOMPARE(env.msgs().shown[0].buttons, int(vbOKOnly));
        }
        // One click makes one request, in the failing rows too, since the file is fetched before
        // its content is judged.
        QCOMPARE(server.requests.size(), 1);
        QCOMPARE(server.requests[0].line, QByteArray("GET /QV-Updates/QV/productinfo2.xml HTTP/1.1"));
        QFile copy(env.examBay() + "/productinfo2.xml");
        QVERIFY(copy.open(QIODevice::ReadOnly));
        // The copy holds the answer byte for byte, even where it is not XML.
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
        // The status 404 does not stop the copy from being stored. The error comes afterwards,
        // because the page has no productnum to match.
        QCOMPARE(copy.readAll(), QByteArray("<html>missing</html>"));
    }

    // A disk that takes only part of the file: the copy is no copy, and none
    // is left (the last bytes wait in a buffer until the file is closed).
    void fullDiskLeavesNoCopy()
    {
        QTemporaryDir folder;
        const QByteArray where = QFile::encodeName(folder.path());
        // Mounting needs privileges that a test run may lack, hence a skip and not a failure.
        if (::mount("tmpfs", where.constData(), "tmpfs", 0, "size=8k,mode=0755") != 0)
            QSKIP("no tmpfs can be mounted here");
        // QVERIFY returns from the function when it fails, so the unmounting hangs on a guard.
        // Being declared after the temporary folder, the guard runs before the folder is deleted.
        const auto unmount = qScopeGuard([&] { ::umount2(where.constData(), MNT_DETACH); });
        QFile filler(folder.path() + "/filler");
        QVERIFY(filler.open(QIODevice::WriteOnly));
        // Of the 8192 bytes 4096 are now taken, so the 6000 byte answer finds room for 4096 at
        // most. The flush matters: bytes still in QFile's buffer would not occupy the disk.
        QVERIFY(filler.write(QByteArray(4096, 'x')) == 4096 && filler.flush());
        ScriptedHttpServer server;
        server.answers << HttpAnswer::make(200, "OK", QByteArray(6000, 'u'));
        const QString path = folder.path() + "/productinfo2.xml";
        QVERIFY(!UpdateCheck::CopyURLToFile1(server.base() + "/QV-Updates/QV/productinfo2.xml", path));
        QVERIFY(!QFile::exists(path));
    }

    void oversizedFileFails()
    {
        ConsoleEnv env;
        ScriptedHttpServer server;
        QByteArray big = document(record("G47-318", "2.3.1.0"));
        // Spaces after the root element are still well-formed XML, and the record would report an
        // update, so size alone can make this fail. The file exceeds 64 MB by the length of the
        // document.
        big += QByteArray(64 * 1024 * 1024, ' ');
        server.answers << HttpAnswer::make(200, "OK", big);
        installExam(env, "G47-318(Sample Exam)", "2.3.0");
        pointAt(env, server.base());
        Forms::get<frmTolv>().CmdUpdate_Click(0);
        QCOMPARE(env.msgs().prompts(), QStringList{kError});
    }

    // An update file of 64 MB, the most the README allows, is read whole.
    void largestFileIsRead()
    {
        ConsoleEnv env;
        ScriptedHttpServer server;
        QByteArray largest = document(record("G47-318", "2.3.1.0"));
        // Pads to exactly 67,108,864 bytes. Together with oversizedFileFails this pins the limit
        // as inclusive.
        largest += QByteArray(64 * 1024 * 1024 - largest.size(), ' ');
        server.answers << HttpAnswer::make(200, "OK", largest);
        installExam(env, "G47-318(Sample Exam)", "2.3.0");
        pointAt(env, server.base());
        Forms::get<frmTolv>().CmdUpdate_Click(0);
        QCOMPARE(env.msgs().prompts(), QStringList{kNew});
    }

    // The list of a maker with 10,000 exams, about 2.4 MB, the asked exam last.
    void longListIsRead()
    {
        ConsoleEnv env;
        ScriptedHttpServer server;
        QByteArray records;
        // 9999 other exams, X00000-100 to X09998-100, and then the asked one make 10,000 records.
        for (int i = 0; i < 9999; ++i) {
            const QByteArray num = "X" + QByteArray::number(i).rightJustified(5, '0') + "-100";
            records += "<product>\n  <productnum>" + num + "</productnum>\n  <version>1.0.0.0</version>\n"
                       "  <title>Practice exam " + num + " for the certification of the same number</title>\n"
                       "  <link>https://downloads.quorvane.example/setup/" + num +
                       "-setup</link>\n</product>\n";
        }
        records += record("G47-318", "2.3.1.0");
        const QByteArray file = document(records);
        // Keeps the test honest about its size if the record text above is edited.
        QVERIFY2(file.size() > 2300000 && file.size() < 2500000, qPrintable(QString::number(file.size())));
        server.answers << HttpAnswer::make(200, "OK", file);
        installExam(env, "G47-318(Sample Exam)", "2.3.0");
        pointAt(env, server.base());
        Forms::get<frmTolv>().CmdUpdate_Click(0);
        QCOMPARE(env.msgs().prompts(), QStringList{kNew});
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
        // Both servers are declared outside the branches so that they live until the click is
        // over.
        std::unique_ptr<ScriptedHttpServer> silent;
        const ClosedPort refusing;
        if (how == 0) {
            env.links().online = false;
            // The address hardly matters here: the missing connection is reported with its own
            // message and title, not as a failed transfer.
            pointAt(env, "http://127.0.0.1:9");
        } else if (how == 1) {
            pointAt(env, QString("http://127.0.0.1:%1").arg(refusing.port()));
        } else {
            silent = std::make_unique<ScriptedHttpServer>();
            HttpAnswer stall;
            stall.statusLine = "HTTP/1.1 200 OK";
            stall.headers << qMakePair(QByteArray("Content-Length"), QByteArray("100"));
            stall.body = QByteArray(100, 'x');
            // Promises 100 bytes and goes quiet after 10, so the client has a started transfer
            // that neither ends nor fails by itself.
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
        // The old content is asserted only where no answer began to arrive; the stalled server had
        // already delivered part of a body.
        if (how != 2) {
            QVERIFY(copy.open(QIODevice::ReadOnly));
            QCOMPARE(copy.readAll(), old);
        }
    }

    // Files made to cost time or memory: each is refused quickly, with the
    // check's one error message, and nothing breaks.
    void hostileFiles_data()
    {
        QTest::addColumn<QByteArray>("file");
        const QByteArray head = "<?xml version=\"1.0\"?>\n";
        // Each file starts with a valid record for a newer version. Reporting an error therefore
        // means that the whole document is judged, not just the part up to the match.
        const QByteArray rec = record("G47-318", "2.3.1.0");
        QTest::newRow("140,000 nested elements")
            << head + "<products>\n" + rec + QByteArray("<a>").repeated(140000) + QByteArray("</a>").repeated(140000)
                   + "</products>\n";
        QTest::newRow("300,000 unclosed tags") << head + "<products>\n" + rec + QByteArray("<a>").repeated(300000);
        // Each entity is ten of the one before, so lol9 stands for 10^9 times "lol", 3 GB from a
        // file of about a kilobyte.
        QByteArray laughs = head + "<!DOCTYPE products [\n<!ENTITY lol0 \"lol\">\n";
        for (int i = 1; i <= 9; ++i)
            laughs += "<!ENTITY lol" + QByteArray::number(i) + " \"" +
                      ("&lol" + QByteArray::number(i - 1) + ";").repeated(10) + "\">\n";
        laughs += "]>\n<products>\n" + rec + "<x>&lol9;</x>\n</products>\n";
        QTest::newRow("billion laughs") << laughs;
        // No nesting of entities here: one of 50,000 characters used 300,000 times would expand to
        // 15,000,000,000 characters.
        QTest::newRow("quadratic blowup")
            << head + "<!DOCTYPE products [\n<!ENTITY a \"" + QByteArray(50000, 'a') + "\">\n]>\n<products>\n" + rec
                   + "<x>" + QByteArray("&a;").repeated(300000) + "</x>\n</products>\n";
    }

    void hostileFiles()
    {
        QFETCH(QByteArray, file);
        // Keeps the rows well below the 64 MB limit, so that they are refused for their content
        // and not for their size.
        QVERIFY(file.size() < 1024 * 1024);
        ConsoleEnv env;
        ScriptedHttpServer server;
        server.answers << HttpAnswer::make(200, "OK", file);
        installExam(env, "G47-318(Sample Exam)", "2.3.0");
        pointAt(env, server.base());
        // Fetched before the clock starts, so that building the form is not counted in the time.
        frmTolv& f = Forms::get<frmTolv>();
        QElapsedTimer clock;
        clock.start();
        f.CmdUpdate_Click(0);
        const qint64 took = clock.elapsed();
        QCOMPARE(env.msgs().prompts(), QStringList{kError});
        QCOMPARE(env.msgs().shown[0].title, QString("Check For Updates"));
        QVERIFY2(took < 1000, qPrintable(QString::number(took) + " ms"));
        // The reading alone, without the transfer.
        clock.start();
        // Read directly, since the click shows the same error whether the transfer or the parsing
        // failed.
        QVERIFY(!UpdateCheck::ListedVersion(file, "G47-318").has_value());
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed()) + " ms"));
    }

    void dribblingServerFailsAtTheOverallLimit()
    {
        ConsoleEnv env;
        ScriptedHttpServer server;
        // One byte every half second never stalls (2 s here) and would take 50 s.
        HttpAnswer dribble = HttpAnswer::make(200, "OK", document(record("G47-318", "2.3.1.0")).left(100));
        dribble.trickleBytes = 1;
        dribble.trickleMs = 500;
        server.answers << dribble;
        installExam(env, "G47-318(Sample Exam)", "2.3.0");
        pointAt(env, server.base());
        // Pins the default, which is also the value put back after the click.
        QCOMPARE(UpdateCheck::overallSeconds(), 60);
        UpdateCheck::setOverallSeconds(3);
        QElapsedTimer clock;
        clock.start();
        Forms::get<frmTolv>().CmdUpdate_Click(0);
        const qint64 took = clock.elapsed();
        // The limit outlives this test, so it is restored before the first check that could return
        // early; otherwise later tests would run with 3 seconds.
        UpdateCheck::setOverallSeconds(60);
        QCOMPARE(env.msgs().prompts(), QStringList{kError});
        // The lower bound shows that the overall limit ended the transfer and not an earlier
        // failure. The upper bound lies far below the 50 s the whole answer needs.
        QVERIFY2(took >= 3000 && took < 10000, qPrintable(QString::number(took) + " ms"));
        // No half copy is left behind.
        QVERIFY(!QFile::exists(env.examBay() + "/productinfo2.xml"));
    }

    void listedVersion_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("version");  // "-": none
        const QByteArray head = "<?xml version=\"1.0\"?>\n";
        QTest::newRow("record") << document(record("G47-318", "2.3.1.0")) << "2.3.1.0";
        QTest::newRow("nested at the limit's edge")
            << head + QByteArray("<d>").repeated(20) + record("G47-318", "2.3.1.0") + QByteArray("</d>").repeated(20)
            << "2.3.1.0";
        // The node right after productnum gives the version, whether it is plain text or an
        // element. Here the text and three empty elements make up the four nodes.
        QTest::newRow("version as text") << head + "<p><productnum>G47-318</productnum>2.4.0.0<a/><b/><c/></p>"
                                         << "2.4.0.0";
        // Text of nested elements is joined in order: "2." + "5" + ".0.0".
        QTest::newRow("version element's whole text")
            << head + "<p><productnum>G47-318</productnum><v>2.<i>5</i>.0.0</v><a/><b/><c/></p>" << "2.5.0.0";
        QTest::newRow("comment counts as a node")
            << head + "<p><productnum>G47-318</productnum><v>2.3.1.0</v><!-- x --><b/><c/></p>" << "2.3.1.0";
        // Only three nodes follow productnum inside p. The c after the closing tag belongs to r
        // and does not make up the fourth.
        QTest::newRow("siblings end with the parent")
            << head + "<r><p><productnum>G47-318</productnum><v>2.3.1.0</v><a/><b/></p><c/></r>" << "-";
        QTest::newRow("character references") << document(record("G47&#45;318", "2&#46;3.1.0")) << "2.3.1.0";
        QTest::newRow("undeclared entity") << document(record("G47-318", "&v;")) << "-";
        // The record is complete before the damage, yet nothing is returned: a version counts only
        // once the document has been read to its end.
        QTest::newRow("malformed after the record") << document(record("G47-318", "2.3.1.0")) + "<oops" << "-";
        // A DTD is refused however harmless: its entities are how a small file expands.
        QTest::newRow("harmless DTD")
            << head + "<!DOCTYPE products [\n<!ELEMENT products ANY>\n]>\n<products>\n" + record("G47-318", "2.3.1.0")
                   + "</products>\n"
            << "-";
        QTest::newRow("external DTD") << head + "<!DOCTYPE products SYSTEM \"products.dtd\">\n<products>\n"
                                             + record("G47-318", "2.3.1.0") + "</products>\n"
                                      << "-";
        // Nesting up to 32 levels is read; one more is refused.
        QTest::newRow("32 levels")
            << head + QByteArray("<d>").repeated(30) + record("G47-318", "2.3.1.0") + QByteArray("</d>").repeated(30)
            << "2.3.1.0";
        QTest::newRow("33 levels")
            << head + QByteArray("<d>").repeated(31) + record("G47-318", "2.3.1.0") + QByteArray("</d>").repeated(31)
            << "-";
    }

    void listedVersion()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, version);
        const auto listed = UpdateCheck::ListedVersion(file, "G47-318");
        QCOMPARE(listed.value_or("-"), version);
    }

    void rowCheck()
    {
        ConsoleEnv env;
        installExam(env, "A10-100(Alpha)", "2.3.0");
        installExam(env, "B10-100(Bravo)", "2.3.0");
        frmTolv& f = Forms::get<frmTolv>();
        // Nothing was selected by the test, yet row 0 is accepted in the other tests while row 1
        // is turned away here. The single message shows that the check stops there, so no server
        // is needed.
        f.CmdUpdate_Click(1);
        QCOMPARE(env.msgs().prompts(), QStringList{"Please select 'Check For Updates' button of selected exam"});
        QCOMPARE(env.msgs().shown[0].title, QString("Invalid Selection"));
    }

    // The number is first * 100000 + second * 1000 + third * 10, so 2.3.1 gives 200000 + 3000 + 10
    // = 203010. A fourth part adds nothing, as the 7 in the first row shows, and fewer than three
    // parts give no number.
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
        // 21475 * 100000 = 2,147,500,000 is just above the largest int, 2,147,483,647.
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
        // Reads the marker from the program as built, not from a script written by installExam, so
        // a build that loses the marker is noticed. The path and the expected version are macros
        // that the build must define.
        const auto v = FileVersion::readFromFile(QString(TESSARO_SAMPLE_EXAM_DIR) + "/tessaro-user");
        QVERIFY(v.has_value());
        QCOMPARE(v->text(), QString(TESSARO_PROJECT_VERSION));
        // A file that does not exist gives an empty result, the same way of saying "no version"
        // that callers test for.
        QVERIFY(!FileVersion::readFromFile(QString(TESSARO_SAMPLE_EXAM_DIR) + "/missing").has_value());
    }
};

// The class with Q_OBJECT is defined in a source file, so its moc output has to be included here,
// after the class, or the program would not link.
QTEST_MAIN(TestUpdateCheck)
#include "tst_update_check.moc"

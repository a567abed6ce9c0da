// Start-up: the data source written at every start unless it is already
// right, every other byte of the user's ini file kept and the file replaced
// whole or not at all, the connection opened with the data source's entries,
// and the Exit command that starts the console.

#include "DurableFile.h"
#include "Forms.h"
#include "Module1.h"
#include "OdbcDataSource.h"
#include "SmallDisk.h"
#include "TestBase.h"
#include "frmLogin.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <memory>
#include <odbcinst.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Module1;

namespace {

QString readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLocal8Bit(f.readAll());
}

// The "key=value" lines of one ini section, in file order.
QStringList sectionLines(const QString& iniText, const QString& section)
{
    QStringList out;
    bool inside = false;
    for (const QString& raw : iniText.split('\n')) {
        const QString line = raw.trimmed();
        if (line.startsWith('[')) {
            inside = (line == "[" + section + "]");
            continue;
        }
        if (inside && !line.isEmpty())
            out << line.section('=', 0, 0).trimmed() + "=" + line.section('=', 1).trimmed();
    }
    return out;
}

// A hand edit of the data source file as the trainer wrote it.
enum class Edit {
    None,
    Missing,
    BlanksSpacesAndComment,
    OtherDatabase,
    Reordered,
    ExtraEntry,
    ListedWithOtherDriver,
    Unlisted,
    SectionTwice,
};

QByteArray edited(QByteArray ini, Edit edit)
{
    const int listing = ini.indexOf("[ODBC Data Sources]");
    QByteArray source = ini.left(listing);
    QByteArray sources = ini.mid(listing);
    switch (edit) {
    case Edit::None:
    case Edit::Missing: break;
    case Edit::BlanksSpacesAndComment:
        source.replace("=", " = ").replace("[vesk]\n", "[vesk]\n; ours\n\n");
        break;
    case Edit::OtherDatabase: source.replace("grivelta-Tesso.mdb", "other.mdb"); break;
    case Edit::Reordered: {
        QList<QByteArray> lines = source.trimmed().split('\n');
        std::swap(lines[1], lines[2]);
        source = lines.join('\n') + "\n\n";
        break;
    }
    case Edit::ExtraEntry: source.replace("[vesk]\n", "[vesk]\nJournalMode=WAL\n"); break;
    case Edit::ListedWithOtherDriver: sources.replace("vesk=SQLite3", "vesk=SQLite"); break;
    case Edit::Unlisted: sources.replace("vesk=SQLite3", "other=SQLite3"); break;
    case Edit::SectionTwice: source += source; break;
    }
    // Another data source of the account's around ours, which nothing touches.
    return "[other]\nDatabase=/srv/other.db\n\n" + source + sources;
}

constexpr uid_t kNobody = 65534;

// The data source as the trainer writes it, its lines ending in `eol`.
QByteArray ourSection(const TestEnv& env, const QByteArray& eol = "\n")
{
    return "[vesk]" + eol + "Database=" + env.databasePath().toLocal8Bit() + eol
           + "Description=<Desired Description>" + eol + "Driver=" + OdbcDataSource::sqliteDriverLibrary().toLocal8Bit()
           + eol + "NoCreat=1" + eol + "Timeout=5000" + eol;
}

// Another program's data source with a connection setting of 1,663
// characters, longer than the driver manager's own writer keeps whole.
QByteArray longSettingLine()
{
    QByteArray line = "ConnSettings=";
    for (int i = 0; line.size() < 1663; ++i)
        line += "SET opt_" + QByteArray::number(i) + "=on;";
    return line.left(1663);
}

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// A value of the ini file `file` as the driver manager reads it. Asked by the
// file's full path: its answers for the plain name are kept for seconds, from
// whichever file that named before.
QString driverManagerReads(const QString& file, const QString& section, const QString& key)
{
    char value[4096] = {};
    SQLGetPrivateProfileString(section.toLocal8Bit().constData(), key.toLocal8Bit().constData(), "", value,
                               sizeof value, QFile::encodeName(file).constData());
    return QString::fromLocal8Bit(value);
}

// Part files a write left beside the ini file.
QStringList leftBeside(const QString& ini)
{
    return QFileInfo(ini).dir().entryList({"*.part*", "*.tmp", "*~"}, QDir::Files | QDir::Hidden);
}

// The start, then the data source it writes once its login window has been
// painted.
bool startAndWriteTheDataSource()
{
    return Main() && QTest::qWaitFor([] { return !DataSourcePending(); }, 10000);
}

}  // namespace

Q_DECLARE_METATYPE(Edit)

class TestModule1 : public QObject {
    Q_OBJECT
private slots:
    void dataSourceIsWrittenInOrderAndRewritten();
    void dataSourceIsWrittenOnlyWhenNotRight_data();
    void dataSourceIsWrittenOnlyWhenNotRight();
    void unwritableDataSourceIsDoneWithout_data();
    void unwritableDataSourceIsDoneWithout();
    void everyOtherByteIsKept_data();
    void everyOtherByteIsKept();
    void byteOrderMarkBelongsToNoName_data();
    void byteOrderMarkBelongsToNoName();
    void partFilesOfAnEndedStartGo();
    void failedWriteLeavesTheFileWhole_data();
    void failedWriteLeavesTheFileWhole();
    void startOpensTheConnectionAndShowsLogin();
    void startWithoutDatabaseReportsAndShowsNothing();
    void consoleProgram_data();
    void consoleProgram();
    void exitStartsConsoleAndEndsWithoutCloseHandlers();
    void exitReportsAConsoleThatCannotStart();
    void systemLauncherStartsAndReports();
};

void TestModule1::dataSourceIsWrittenInOrderAndRewritten()
{
    TestEnv env(TestEnv::Bank::Empty, false);
    RegisterDataSource();

    const QStringList expected = {
        "Database=" + env.databasePath(),
        "Description=<Desired Description>",
        "Driver=" + OdbcDataSource::sqliteDriverLibrary(),
        "NoCreat=1",
        "Timeout=5000",
    };
    QString ini = readFile(env.odbcIni());
    QCOMPARE(sectionLines(ini, "vesk"), expected);
    QVERIFY(QFile::exists(expected[2].section('=', 1)));
    QCOMPARE(sectionLines(ini, "ODBC Data Sources"), QStringList{"vesk=SQLite3"});

    // A hand edit (another database, the order changed) is overwritten at the next start.
    QFile f(env.odbcIni());
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("[vesk]\nNoCreat=0\nDatabase=/nowhere/else.mdb\nDescription=mine\n\n[ODBC Data Sources]\nvesk=Other\n");
    f.close();
    RegisterDataSource();
    ini = readFile(env.odbcIni());
    QCOMPARE(sectionLines(ini, "vesk"), expected);
    QCOMPARE(sectionLines(ini, "ODBC Data Sources"), QStringList{"vesk=SQLite3"});
}

void TestModule1::dataSourceIsWrittenOnlyWhenNotRight_data()
{
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<bool>("written");
    QTest::newRow("as written") << Edit::None << false;
    QTest::newRow("blanks, spaces and a comment") << Edit::BlanksSpacesAndComment << false;
    QTest::newRow("no file") << Edit::Missing << true;
    QTest::newRow("another database") << Edit::OtherDatabase << true;
    QTest::newRow("entries reordered") << Edit::Reordered << true;
    QTest::newRow("an entry more") << Edit::ExtraEntry << true;
    QTest::newRow("listed with another driver") << Edit::ListedWithOtherDriver << true;
    QTest::newRow("not listed") << Edit::Unlisted << true;
    QTest::newRow("section twice") << Edit::SectionTwice << true;
}

void TestModule1::dataSourceIsWrittenOnlyWhenNotRight()
{
    QFETCH(Edit, edit);
    QFETCH(bool, written);
    TestEnv env(TestEnv::Bank::Empty, false);
    RegisterDataSource();
    const QByteArray right = readFile(env.odbcIni()).toLocal8Bit();
    const QStringList rightSource = sectionLines(QString::fromLocal8Bit(right), "vesk");
    QCOMPARE(rightSource.size(), 5);

    const QByteArray before = edited(right, edit);
    const QDateTime longAgo(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC);
    {
        QFile f(env.odbcIni());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(before);
        QVERIFY(f.flush());
        QVERIFY(f.setFileTime(longAgo, QFileDevice::FileModificationTime));
    }
    if (edit == Edit::Missing)
        QVERIFY(QFile::remove(env.odbcIni()));

    QVERIFY(startAndWriteTheDataSource());
    QVERIFY(gconDB.isOpen());
    QVERIFY(env.msgs().shown.isEmpty());
    const QString after = readFile(env.odbcIni());
    if (!written) {
        QCOMPARE(after.toLocal8Bit(), before);
        QCOMPARE(QFileInfo(env.odbcIni()).lastModified().toUTC(), longAgo);
        return;
    }
    QCOMPARE(sectionLines(after, "vesk"), rightSource);
    QVERIFY(sectionLines(after, "ODBC Data Sources").contains("vesk=SQLite3"));
    if (edit != Edit::Missing)
        QCOMPARE(sectionLines(after, "other"), QStringList{"Database=/srv/other.db"});
}

void TestModule1::unwritableDataSourceIsDoneWithout_data()
{
    QTest::addColumn<QString>("odbcIni");  // below the program folder
    QTest::newRow("a device that is always full") << "/dev/full";
    // No account, root included, can make a file below a regular file.
    QTest::newRow("a path below a file") << "tessaro-user.conf/odbc.ini";
    QTest::newRow("a folder") << "results";
}

void TestModule1::unwritableDataSourceIsDoneWithout()
{
    QFETCH(QString, odbcIni);
    TestEnv env(TestEnv::Bank::Empty, false);
    const QString ini = QDir(env.folder()).absoluteFilePath(odbcIni);
    qputenv("ODBCINI", QFile::encodeName(ini));

    QVERIFY(Main());
    QVERIFY(env.msgs().shown.isEmpty());
    QVERIFY(Forms::loaded<frmLogin>() && Forms::loaded<frmLogin>()->isVisible());
    // The data source's own entries, given to the driver directly: the same
    // database, none made where it is missing, the same busy time-out.
    QCOMPARE(gconDB.handle().databaseName(),
             "DRIVER=" + OdbcDataSource::sqliteDriverLibrary() + ";Database=" + env.databasePath()
                 + ";NoCreat=1;Timeout=5000");
    env.exec("INSERT INTO User (Uname, Name) VALUES ('probe', 'Probe User')");
    QCOMPARE(env.count("User", "Uname = 'probe'"), 1);
    QVERIFY(!QFileInfo(ini).isFile() || QFileInfo(ini).size() == 0);
}

void TestModule1::everyOtherByteIsKept_data()
{
    // Before and after a start; in "after", {vesk} stands for the data source
    // as written and {listed} for its listing line.
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<bool>("linked");  // the ini file a link to the user's own copy

    const QByteArray others = "# ODBC sources of this account\n\n[ODBC Data Sources]\nreports=PostgreSQL\n\n"
                              "[reports]\nDriver=PostgreSQL\n"
                              + longSettingLine()
                              + "\n; tuned by hand\nServer = db.example.org \n\n[caf\xe9]\nName=Caf\xe9 Latin-1\n";
    QByteArray othersListed = others;
    othersListed.replace("reports=PostgreSQL\n", "reports=PostgreSQL\n{listed}");
    QTest::newRow("long line, comments, other sections") << others << othersListed + "\n{vesk}" << false;
    QTest::newRow("the same through a link") << others << othersListed + "\n{vesk}" << true;
    QTest::newRow("no listing, no last line break")
        << QByteArray("[other]\nDatabase=/srv/other.db") << QByteArray("[other]\nDatabase=/srv/other.db\n\n{vesk}\n"
                                                                      "[ODBC Data Sources]\n{listed}")
        << false;
    QTest::newRow("an old copy among others, the next one's comment kept")
        << QByteArray("[a]\nX=1\n\n[vesk]\nDatabase=/old/place.mdb\nDriver=old\n\n# b is mine\n[b]\nY=2\n\n"
                      "[ODBC Data Sources]\nvesk=SQLite\nb=Other\n")
        << QByteArray("[a]\nX=1\n\n{vesk}\n# b is mine\n[b]\nY=2\n\n[ODBC Data Sources]\n{listed}b=Other\n") << false;
    QTest::newRow("two copies, told apart by letter case only")
        << QByteArray("[vesk]\nDatabase=/x\n\n[keep]\nK=1\n\n[VESK]\nDatabase=/y\n\n[ODBC Data Sources]\n"
                      "vesk=SQLite3\nVESK=SQLite3\n")
        << QByteArray("{vesk}\n[keep]\nK=1\n\n\n[ODBC Data Sources]\nvesk=SQLite3\n") << false;
    QTest::newRow("lines ending CR LF")
        << QByteArray("[a]\r\nX=1\r\n") << QByteArray("[a]\r\nX=1\r\n\r\n{vesk}\r\n[ODBC Data Sources]\r\n{listed}")
        << false;
    QTest::newRow("a listing whose last line has no line break")
        << QByteArray("[ODBC Data Sources]\nreports=PostgreSQL")
        << QByteArray("[ODBC Data Sources]\nreports=PostgreSQL\n{listed}\n{vesk}") << false;
    // The listing is right; only the source changes. The line stays as the
    // user wrote it: its blanks, its letter case, its own line ending.
    QTest::newRow("a right listing written by hand")
        << QByteArray("[ODBC Data Sources]\n  VESK =  SQLite3 \r\nreports=PostgreSQL\n\n[vesk]\nDatabase=/old/place.mdb\n")
        << QByteArray("[ODBC Data Sources]\n  VESK =  SQLite3 \r\nreports=PostgreSQL\n\n{vesk}") << false;
}

void TestModule1::everyOtherByteIsKept()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QFETCH(bool, linked);
    TestEnv env(TestEnv::Bank::Empty, false);
    // New lines end as the file's first line does.
    const QByteArray eol = before.left(before.indexOf('\n')).endsWith('\r') ? "\r\n" : "\n";
    after.replace("{vesk}", ourSection(env, eol)).replace("{listed}", "vesk=SQLite3" + eol);
    QString file = env.odbcIni();
    if (linked) {
        QVERIFY(QDir(env.folder()).mkpath("dotfiles"));
        file = env.folder() + "/dotfiles/odbc.ini";
        QVERIFY(QFile::link(file, env.odbcIni()));
    }
    writeBytes(file, before);
    // Readable by the account alone, as a file with passwords in it is kept;
    // run as root, the file is another account's, whose it stays.
    QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner));
    const uid_t owner = ::geteuid() == 0 ? kNobody : ::geteuid();
    QVERIFY(::chown(QFile::encodeName(file).constData(), owner, gid_t(-1)) == 0);

    QVERIFY(startAndWriteTheDataSource());
    QVERIFY2(env.msgs().shown.isEmpty(), qPrintable(env.msgs().prompts().join('\n')));
    QVERIFY(Forms::loaded<frmLogin>() && Forms::loaded<frmLogin>()->isVisible());
    QCOMPARE(readBytes(env.odbcIni()), after);
    // What the driver manager reads of it.
    QCOMPARE(driverManagerReads(env.odbcIni(), "vesk", "Database"), env.databasePath());
    QCOMPARE(driverManagerReads(env.odbcIni(), "vesk", "Timeout"), QString("5000"));
    QCOMPARE(driverManagerReads(env.odbcIni(), "ODBC Data Sources", "vesk"), QString("SQLite3"));
    struct stat st {};
    QVERIFY(::stat(QFile::encodeName(file).constData(), &st) == 0);
    QCOMPARE(st.st_mode & 07777, mode_t(0600));
    QCOMPARE(st.st_uid, owner);
    QCOMPARE(QFileInfo(env.odbcIni()).isSymLink(), linked);
    QCOMPARE(leftBeside(file), QStringList{});

}

// A byte-order mark (some editors write one at the start of a UTF-8 file) is
// part of no name: a source right behind it is found as it is, and one to
// rewrite is rewritten in its place, never added a second time, the mark
// staying where it is.
void TestModule1::byteOrderMarkBelongsToNoName_data()
{
    QTest::addColumn<QByteArray>("before");  // {vesk}: the data source as written
    QTest::addColumn<QByteArray>("after");
    const QByteArray bom = "\xEF\xBB\xBF";
    const QByteArray listing = "\n[ODBC Data Sources]\nvesk=SQLite3\n";
    QTest::newRow("the source first, as written") << bom + "{vesk}" + listing << bom + "{vesk}" + listing;
    QTest::newRow("the source first, another database")
        << bom + "[vesk]\nDatabase=/old/place.mdb\n" + listing << bom + "{vesk}" + listing;
    QTest::newRow("the source first, in capitals and blanks")
        << bom + " [ VESK ] \nDatabase=/old/place.mdb\n" + listing << bom + "{vesk}" + listing;
}

void TestModule1::byteOrderMarkBelongsToNoName()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    TestEnv env(TestEnv::Bank::Empty, false);
    before.replace("{vesk}", ourSection(env));
    after.replace("{vesk}", ourSection(env));
    writeBytes(env.odbcIni(), before);

    QVERIFY(startAndWriteTheDataSource());
    QVERIFY2(env.msgs().shown.isEmpty(), qPrintable(env.msgs().prompts().join('\n')));
    const QByteArray written = readBytes(env.odbcIni());
    QCOMPARE(written, after);
    QCOMPARE(written.toLower().count("[vesk]"), 1);
}

// A start killed while it replaced the ini file leaves its part file beside
// it (as large as the file); the next start removes it. One a running start
// still writes (it holds it under its lock) stays, and so do the files of
// other names beside it, whatever they look like.
void TestModule1::partFilesOfAnEndedStartGo()
{
    TestEnv env(TestEnv::Bank::Empty, false);
    const QString folder = QFileInfo(env.odbcIni()).absolutePath();
    const QString left = folder + QString("/.odbc.ini.part-%1-%2").arg(::getpid()).arg(2871);
    writeBytes(left, "[reports]\nDriver=PostgreSQL\n" + longSettingLine() + "\n");
    const QStringList others = {".odbc.ini.bak", ".odbc.ini.part", ".other.ini.part-1-2", "odbc.ini.part-1-2"};
    for (const QString& other : others)
        writeBytes(folder + "/" + other, "other");
    DurableFile::Staged running;
    QVERIFY(!DurableFile::Stage(env.odbcIni(), "[held]\n", running));

    QVERIFY(startAndWriteTheDataSource());
    QVERIFY2(env.msgs().shown.isEmpty(), qPrintable(env.msgs().prompts().join('\n')));
    QVERIFY(!QFile::exists(left));
    QVERIFY(QFile::exists(running.part));
    for (const QString& other : others)
        QVERIFY2(QFile::exists(folder + "/" + other), qPrintable(other));
    QCOMPARE(driverManagerReads(env.odbcIni(), "vesk", "Database"), env.databasePath());
    DurableFile::Discard(running);
}

void TestModule1::failedWriteLeavesTheFileWhole_data()
{
    QTest::addColumn<bool>("fullDisk");  // else the folder cannot be synced after the rename
    QTest::newRow("full disk") << true;
    QTest::newRow("folder cannot be synced") << false;
}

void TestModule1::failedWriteLeavesTheFileWhole()
{
    QFETCH(bool, fullDisk);
    TestEnv env(TestEnv::Bank::Empty, false);
    const QByteArray before =
        "[reports]\nDriver=PostgreSQL\n" + longSettingLine() + "\n\n; mine\n[backup]\nPath = /srv/backup\n";
    QTemporaryDir home;
    const QString ini = home.path() + "/disk/odbc.ini";
    QVERIFY(QDir(home.path()).mkpath("disk"));
    qputenv("ODBCINI", QFile::encodeName(ini));
    std::unique_ptr<SmallDisk> disk;
    if (fullDisk) {
        disk = std::make_unique<SmallDisk>(home.path() + "/disk", 0, SmallDisk::kSize, [&] { writeBytes(ini, before); });
    } else {
        writeBytes(ini, before);
        DurableFile::setSystemCallsForTests({{}, [](int fd) {
                                                 struct stat st {};
                                                 if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
                                                     errno = EIO;
                                                     return -1;
                                                 }
                                                 return ::fsync(fd);
                                             }});
    }
    const auto restore = qScopeGuard([] { DurableFile::setSystemCallsForTests({}); });

    // The start goes on without the data source, to the login window.
    QVERIFY(startAndWriteTheDataSource());
    QVERIFY2(env.msgs().shown.isEmpty(), qPrintable(env.msgs().prompts().join('\n')));
    QVERIFY(Forms::loaded<frmLogin>() && Forms::loaded<frmLogin>()->isVisible());
    env.exec("INSERT INTO User (Uname, Name) VALUES ('probe', 'Probe User')");
    QCOMPARE(env.count("User", "Uname = 'probe'"), 1);
    // On a full disk the old file, byte for byte; renamed into place before the
    // folder failed, the new one, never none.
    QCOMPARE(readBytes(ini), fullDisk ? before : before + "\n" + ourSection(env) + "\n[ODBC Data Sources]\nvesk=SQLite3\n");
    QCOMPARE(leftBeside(ini), QStringList{});
}

void TestModule1::startOpensTheConnectionAndShowsLogin()
{
    TestEnv env(TestEnv::Bank::Empty, false);
    // Another folder's database must not be the one opened: the ini is rewritten first.
    QFile f(env.odbcIni());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("[vesk]\nDatabase=/nowhere/else.mdb\n");
    f.close();

    QVERIFY(Main());
    QVERIFY(gconDB.isOpen());
    // The driver and database named in the connection itself: through the
    // data source the driver manager would read the whole ini file again for
    // each of its values.
    QCOMPARE(gconDB.handle().databaseName(),
             "DRIVER=" + OdbcDataSource::sqliteDriverLibrary() + ";Database=" + env.databasePath()
                 + ";NoCreat=1;Timeout=5000");
    env.exec("INSERT INTO User (Uname, Name) VALUES ('probe', 'Probe User')");
    QCOMPARE(env.scalar("SELECT Name FROM User WHERE Uname = 'probe'").toString(), QString("Probe User"));
    frmLogin* login = Forms::loaded<frmLogin>();
    QVERIFY(login);
    QVERIFY(login->isVisible());
    QVERIFY(env.msgs().shown.isEmpty());
}

void TestModule1::startWithoutDatabaseReportsAndShowsNothing()
{
    TestEnv env(TestEnv::Bank::Empty, false);
    QVERIFY(QFile::remove(env.databasePath()));

    QVERIFY(!Main());
    QCOMPARE(env.msgs().shown.size(), 1);
    QVERIFY2(env.msgs().shown[0].prompt.contains(QRegularExpression("^-?\\d+ - \\S")),
             qPrintable(env.msgs().shown[0].prompt));
    QVERIFY(Forms::all().isEmpty());
    QVERIFY(!gconDB.isOpen());
    QVERIFY2(!QFile::exists(env.databasePath()), "a missing database must not be created empty");
}

void TestModule1::consoleProgram_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("console");
    QTest::newRow("inside the bay") << "/opt/Exam Bay/G47-318(Sample Exam)" << "/opt/Exam Bay/Tolv";
    QTest::newRow("deeper inside") << "/home/kim/Exam Bay/N1(Exam)/bin" << "/home/kim/Exam Bay/Tolv";
    QTest::newRow("outside any bay") << "/opt/tessaro" << "";
    QTest::newRow("other letter case") << "/opt/exam bay/G47-318" << "";
    QTest::newRow("the bay itself") << "/opt/Exam Bay" << "";
    QTest::newRow("first of two") << "/a/Exam Bay/b/Exam Bay/c" << "/a/Exam Bay/Tolv";
    QTest::newRow("at the root") << "Exam Bay/x" << "Exam Bay/Tolv";
}

void TestModule1::consoleProgram()
{
    QFETCH(QString, folder);
    QFETCH(QString, console);
    QCOMPARE(ConsoleProgramFor(folder), console);
}

void TestModule1::exitStartsConsoleAndEndsWithoutCloseHandlers()
{
    TestEnv env;
    const QString bay = env.folder() + "/Exam Bay";
    QVERIFY(QDir().mkpath(bay + "/G47-318(Sample Exam)"));
    SetProgramFolder(bay + "/G47-318(Sample Exam)");

    // The login's close handler would itself run Exit: it must not run now.
    Forms::show(Forms::get<frmLogin>());
    ExitToConsole();

    QCOMPARE(env.processes().started, QStringList{bay + "/Tolv"});
    QCOMPARE(env.processes().ends, 1);
    QVERIFY(Forms::isLoaded<frmLogin>());
    QVERIFY(env.msgs().shown.isEmpty());
}

void TestModule1::exitReportsAConsoleThatCannotStart()
{
    TestEnv env;
    SetProgramFolder("/opt/Exam Bay/N1(Exam)");
    env.processes().failing << "/opt/Exam Bay/Tolv";
    ExitToConsole();
    QCOMPARE(env.msgs().prompts(), QStringList{"53 - File not found"});
    QCOMPARE(env.processes().ends, 1);

    // Outside a bay nothing is started and nothing reported.
    env.msgs().clear();
    SetProgramFolder("/opt/tessaro");
    ExitToConsole();
    QCOMPARE(env.processes().started, QStringList{});
    QVERIFY(env.msgs().shown.isEmpty());
    QCOMPARE(env.processes().ends, 2);
}

void TestModule1::systemLauncherStartsAndReports()
{
    TestEnv env;
    ProcessService::install(nullptr);  // the real launcher
    const QString marker = env.folder() + "/started";
    const QString program = env.folder() + "/Tolv";
    QFile script(program);
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write(QString("#!/bin/sh\ntouch '%1'\n").arg(marker).toLocal8Bit());
    script.close();

    const auto notExecutable = ProcessService::current().startDetached(program);
    QVERIFY(notExecutable.has_value());
    QVERIFY(notExecutable->number != 0);

    script.setPermissions(script.permissions() | QFile::ExeOwner);
    QVERIFY(!ProcessService::current().startDetached(program).has_value());
    QTRY_VERIFY(QFile::exists(marker));

    const auto missing = ProcessService::current().startDetached(env.folder() + "/NoSuchTolv");
    QVERIFY(missing.has_value());
    QVERIFY(!missing->description.isEmpty());
}

QTEST_MAIN(TestModule1)
#include "tst_module1.moc"

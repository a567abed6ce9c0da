/*
 * Drives the frmTolv window, with Qt Test, over a bay of exam folders that a test lays out through
 * ConsoleEnv, and checks what the user would see and cause. Data runs from the folders through the
 * scan into User/DataFile.txt, on into the ExamInfo table and from there to the rows on screen.
 * Folders, scripts and database rows therefore have to be in place before openConsole() shows the
 * form. Messages, started programs and opened links are recorded by ConsoleEnv and read back
 * afterwards, often after ConsoleEnv::settle(). Some tests go below the window and call ExamScan,
 * ShellAndWait or ExamUninstaller directly.
 */
#include "ConsoleEnv.h"
#include "Controls.h"
#include "Database.h"
#include "DurableFile.h"
#include "ExamScan.h"
#include "ExamUninstaller.h"
#include "PictureBox.h"
#include "Forms.h"
#include "ShellAndWait.h"
#include "Twips.h"
#include "VbLabel.h"
#include "VbOptionButton.h"
#include "VbScrollBar.h"
#include "frmTolv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QApplication>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>

#include <cerrno>
#include <sys/mount.h>

namespace {

// Showing the form is what triggers the scan and the listing, so a call to this stands for one
// start of the console. To start a second time within a test, unload the form first and let
// ConsoleEnv::settle() run.
frmTolv& openConsole()
{
    frmTolv& f = Forms::get<frmTolv>();
    Forms::show(f);
    return f;
}

// Opened without QIODevice::Text, so the \r\n line ends written out in the expected texts are
// compared byte for byte.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Names in the order the scan lists them: X000-000(Exam 000), X001-000(...), ...
QString examFolder(int i)
{
    // For 7 this gives X007-000(Exam 007). The zero padding makes text order equal number order up
    // to 999, and the tests rely on that when they take row i of the list to be folder i.
    return QString("X%1-000(Exam %1)").arg(i, 3, 10, QChar('0'));
}

// True when the bar is drawn over every row control of the list.
bool barOnTop(const QWidget* list, const QWidget* bar)
{
    // Qt keeps a widget's children in stacking order, later ones drawn over earlier ones. The bar
    // is on top when no widget follows it; plain objects after it do not count. If the bar is no
    // child of the list, indexOf gives -1 and the result is false.
    const QObjectList kids = list->children();
    const qsizetype at = kids.indexOf(const_cast<QWidget*>(bar));
    for (qsizetype i = at + 1; i < kids.size(); ++i) {
        if (qobject_cast<QWidget*>(kids[i]))
            return false;
    }
    return at >= 0;
}

// Makes folders 0 to n - 1, so the last row has the index n - 1. Call it before openConsole(),
// because the folders are read at the start.
void addExams(const ConsoleEnv& env, int n)
{
    for (int i = 0; i < n; ++i)
        env.addExamFolder(examFolder(i));
}

// The window's width once its first showing has grown it to its minimum: the
// design's, or the screen's free width where that is narrower.
int grownWidth(const QWidget& w)
{
    // Both operands are twips, the unit f.Width() is compared in, so the screen's pixels are
    // converted before the minimum is taken.
    return qMin(12345, Twips::fromPixels(w.screen()->availableGeometry().width()));
}

// The column name is joined into the statement because an SQL placeholder can stand for a value
// but not for a name. The row number is bound as usual and counts from 0, like the rows on screen.
QString examInfo(const ConsoleEnv& env, const QString& column, int srNo)
{
    return env.scalar("SELECT " + column + " FROM ExamInfo WHERE SrNo = ?", {srNo}).toString();
}

}  // namespace

// Qt Test runs each private slot here as a test, except that a slot named x_data fills the table
// of rows for x, which then runs once per row. Tests that need a console make their own ConsoleEnv
// as a local, so its contents last for one run of one test.
class TestInstalledExams : public QObject {
    Q_OBJECT

private slots:
    // Mixes folders that count as exams with folders that do not, then follows the four that pass
    // through the scan file, the ExamInfo table, the AvailExams marks and the controls.
    void scanOfAFixtureBay()
    {
        ConsoleEnv env;
        const QString bay = env.examBay();
        // Of the three extra files Home.url is the one expected as the link below; Other.url and
        // notes.txt must not turn up in the scan file.
        env.addExamFolder("A10-100(Alpha Exam)", {"Installer", "uninst"}, {"Home.url", "Other.url", "notes.txt"});
        // Two programs beside uninst leave it open which one starts the exam, and the folder is
        // missing from the expected list.
        env.addExamFolder("B20-200(Two Programs)", {"Installer", "Helper", "uninst"});
        env.addExamFolder("C#-101(Charlie)");
        // Has its program and uninstaller but no link file, which is enough to keep it out of the
        // list. Its AvailExams row must stay at NO for the same reason.
        env.addExamFolder("D30-300(No Link)", {"Installer", "uninst"}, {});
        const QString echo = env.addExamFolder("E40-400(Echo Exam)");
        ConsoleEnv::writeScript(echo + "/helpers/tool", "exit 0\n");  // helpers lie in subfolders
        QDir().mkpath(echo + "/helpers");
        ConsoleEnv::writeScript(echo + "/helpers/tool", "exit 0\n");
        // The counterpart of the folder above: a missing uninstaller does not drop an exam, so
        // this one is expected as the fourth row.
        env.addExamFolder("F50-500(No Uninstaller)", {"Installer"});
        // Added with the same defaults as C#-101(Charlie), which is listed, so it is the names
        // alone that keep these folders out.
        for (const char* own : {"Download", "download", "Support", "User", "Kaskelbrook(K1-001)", ".Hidden(H)"})
            env.addExamFolder(own);
        // An exam-like name on a plain file: the scan has to look at the kind of entry and not
        // just at its name.
        QFile plain(bay + "/Z90-900(Not A Folder)");
        plain.open(QIODevice::WriteOnly);
        // The first number is in lower case while its folder is A10-100, so the marking has to
        // match without regard to case.
        env.exec("INSERT INTO AvailExams (SrNo, ExamNum, ExamName, Link, Installed) VALUES "
                 "(4, 'a10-100', 'Alpha', 'https://x/a', 'NO'), (5, 'E40-400', 'Echo', 'https://x/e', 'No'), "
                 "(6, 'D30-300', 'Delta', 'https://x/d', 'NO')");
        // A row left from an earlier list. The count of 4 further down holds only if the rebuild
        // clears the table before it fills it.
        env.exec("INSERT INTO ExamInfo (SrNo, ExamNum) VALUES (9, ' stale')");

        frmTolv& f = openConsole();

        const QString a = bay + "/A10-100(Alpha Exam)/";
        const QString c = bay + "/C#-101(Charlie)/";
        const QString e = bay + "/E40-400(Echo Exam)/";
        const QString fx = bay + "/F50-500(No Uninstaller)/";
        // The file opens with an empty line, then has one block per exam in name order. F50-500
        // has no "Un#" line because the scan writes down what it found, and B20-200 and D30-300
        // have no block at all.
        const QByteArray expected = ("\r\n"
                                     "Exam Name# A10-100(Alpha Exam)\r\n"
                                     "Installer# " + a + "Installer\r\n"
                                     "Un# " + a + "uninst\r\n"
                                     "Link# " + a + "Home.url\r\n"
                                     "Exam Name# C#-101(Charlie)\r\n"
                                     "Installer# " + c + "Installer\r\n"
                                     "Un# " + c + "uninst\r\n"
                                     "Link# " + c + "Home.url\r\n"
                                     "Exam Name# E40-400(Echo Exam)\r\n"
                                     "Installer# " + e + "Installer\r\n"
                                     "Un# " + e + "uninst\r\n"
                                     "Link# " + e + "Home.url\r\n"
                                     "Exam Name# F50-500(No Uninstaller)\r\n"
                                     "Installer# " + fx + "Installer\r\n"
                                     "Link# " + fx + "Home.url\r\n").toUtf8();
        QCOMPARE(readAll(env.dataFolder() + "/User/DataFile.txt"), expected);

        QCOMPARE(env.scalar("SELECT count(*) FROM ExamInfo").toInt(), 4);
        QCOMPARE(f.mintInstalledCount, 4);
        QCOMPARE(f.mintExamRows, 4);
        // The value is everything after the first "#" of the line, so the blank that follows the
        // "#" is kept in the table and on the option button.
        QCOMPARE(examInfo(env, "ExamNum", 0), QString(" A10-100"));
        QCOMPARE(examInfo(env, "ExamTitle", 0), QString("Alpha Exam"));
        QCOMPARE(examInfo(env, "Installer", 0), " " + a + "Installer");
        QCOMPARE(examInfo(env, "Uninstaller", 0), " " + a + "uninst");
        QCOMPARE(examInfo(env, "Home", 0), " " + a + "Home.url");
        // A "#" in the folder's name is part of every value of that folder.
        QCOMPARE(examInfo(env, "ExamNum", 1), QString(" C#-101"));
        QCOMPARE(examInfo(env, "ExamTitle", 1), QString("Charlie"));
        QCOMPARE(examInfo(env, "Installer", 1), " " + c + "Installer");
        QCOMPARE(examInfo(env, "Uninstaller", 1), " " + c + "uninst");
        QCOMPARE(examInfo(env, "Home", 1), " " + c + "Home.url");
        QCOMPARE(examInfo(env, "ExamNum", 2), QString(" E40-400"));
        QCOMPARE(examInfo(env, "Uninstaller", 2), " " + e + "uninst");
        // A folder without its uninstaller names the one it should hold.
        QCOMPARE(examInfo(env, "ExamNum", 3), QString(" F50-500"));
        QCOMPARE(examInfo(env, "Installer", 3), " " + fx + "Installer");
        // The scan file holds no uninstaller for this exam, so this path is made up from the
        // folder and the name uninst while the rows are read.
        QCOMPARE(examInfo(env, "Uninstaller", 3), " " + fx + "uninst");

        // Rows 4 and 5 belong to listed exams and become Yes. Row 6 is the exam without a link
        // file and keeps the NO it was given.
        QCOMPARE(env.scalar("SELECT Installed FROM AvailExams WHERE SrNo = 4").toString(), QString("Yes"));
        QCOMPARE(env.scalar("SELECT Installed FROM AvailExams WHERE SrNo = 5").toString(), QString("Yes"));
        QCOMPARE(env.scalar("SELECT Installed FROM AvailExams WHERE SrNo = 6").toString(), QString("NO"));

        QCOMPARE(f.roExam(0)->text(), QString(" A10-100"));
        QCOMPARE(f.lblExamName(0)->text(), QString("Alpha Exam Tessaro Trainer"));
        QCOMPARE(f.roExam(1)->text(), QString(" C#-101"));
        QCOMPARE(f.lblExamName(1)->text(), QString("Charlie Tessaro Trainer"));
        QCOMPARE(f.roExam(2)->text(), QString(" E40-400"));
        QCOMPARE(f.lblExamName(2)->text(), QString("Echo Exam Tessaro Trainer"));
        // The first row is chosen right after a start. Tests that call a handler for row 0 without
        // selecting anything depend on this.
        QVERIFY(f.roExam(0)->Value());
        QVERIFY(!f.roExam.exists(4));
        // The two blanks before "practice" belong to the text and are compared as they stand. The
        // tooltip of row 1 has different words.
        QCOMPARE(f.CmdStart(0)->toolTip(), QString("Click to start the selected  practice exam"));
        QCOMPARE(f.CmdStart(1)->toolTip(), QString("Click to start the practice exam"));
        // Tops are 150 + 500 x row, so the fourth row is at 150 + 1500 = 1650. The array has one
        // slot more than there are rows, and it stays 0.
        QCOMPARE(f.mintRowTop, QVector<int>({150, 650, 1150, 1650, 0}));
        QVERIFY(env.msgs().shown.isEmpty());
    }

    // Runs the scan over the sample exam that the build produces instead of over a fixture, to
    // show that a real exam folder meets the scan's rules.
    void sampleBuildListsTheSampleExam()
    {
        ConsoleEnv env;
        QVERIFY(QFileInfo(QString(TESSARO_SAMPLE_EXAM_DIR) + "/uninst").isExecutable());
        // absolutePath() of the sample's folder is its parent, which plays the part of the bay
        // here and in the scan below.
        QVERIFY(ExamScan::isExamFolder(QFileInfo(TESSARO_SAMPLE_EXAM_DIR).absolutePath(),
                                       QFileInfo(TESSARO_SAMPLE_EXAM_DIR).fileName()));
        const QStringList lines = ExamScan::ScanLines(QFileInfo(TESSARO_SAMPLE_EXAM_DIR).absolutePath());
        QVERIFY(lines.contains("Exam Name# G47-318(Sample Exam)"));
        // ReadRows gets the text framed as in DataFile.txt: an empty line first, \r\n between the
        // lines and one at the end. One row in the result means the parent folder holds no second
        // exam.
        const auto rows = ExamScan::ReadRows("\r\n" + lines.join("\r\n") + "\r\n");
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].examNum, QString(" G47-318"));
        QCOMPARE(ExamScan::GetDisplayTitle(rows[0].examTitle), QString("Sample Exam Tessaro Trainer"));
        QCOMPARE(rows[0].installer, " " + QString(TESSARO_SAMPLE_EXAM_DIR) + "/tessaro-user");
    }

    // The controls of row 0 exist even when there is no exam, so they can be asked for here and
    // must be hidden. The scan file is still written and holds just its leading empty line.
    void noExamsShowsTheHeadingsOnly()
    {
        ConsoleEnv env;
        frmTolv& f = openConsole();
        QCOMPARE(f.mintInstalledCount, 0);
        QVERIFY(!f.roExam(0)->isVisible());
        QVERIFY(!f.CmdStart(0)->isVisible());
        QVERIFY(!f.lblHome(0)->isVisible());
        QVERIFY(f.lblExamNo->isVisible());
        QCOMPARE(f.lblExamNo->text(), QString("Exam #"));
        QCOMPARE(f.lblTitle->text(), QString("Practice Exam Title"));
        QCOMPARE(readAll(env.dataFolder() + "/User/DataFile.txt"), QByteArray("\r\n"));
    }

    void unwritableScanFileReportsAndListsNothing()
    {
        ConsoleEnv env;
        env.addExamFolder("A10-100(Alpha Exam)");
        // Without its folder DataFile.txt cannot be created, and the system answers with error 2,
        // the number and text expected in the message.
        QVERIFY(QDir(env.dataFolder() + "/User").removeRecursively());
        frmTolv& f = openConsole();
        QCOMPARE(env.msgs().prompts(),
                 QStringList{"The installed exams could not be listed in " + env.dataFolder() +
                             "/User/DataFile.txt: the system refused it (2 - No such file or directory). Start the "
                             "console again. Until then the list shows the exams found at the last complete start."});
        // This environment has had no complete start before, so the list from the last complete
        // start is empty.
        QCOMPARE(f.mintInstalledCount, 0);
        QCOMPARE(env.scalar("SELECT count(*) FROM ExamInfo").toInt(), 0);
        // No row without its exam: not even the first row's controls show.
        for (QWidget* w : {static_cast<QWidget*>(f.roExam(0)), static_cast<QWidget*>(f.CmdStart(0)),
                           static_cast<QWidget*>(f.CmdUninstall(0)), static_cast<QWidget*>(f.lblHome(0))})
            QVERIFY(w->isHidden());
        // The failed listing is reported but does not close the console.
        QVERIFY(Forms::isLoaded<frmTolv>());
    }

    // A start whose rebuild fails (a full disk, a data folder that may only
    // be read, a database that refuses a row half-way) changes nothing: the
    // exams of the last complete start are listed and act as before, and the
    // message names the file and says what to do.
    void failedRebuildListsTheLastCompleteList_data()
    {
        QTest::addColumn<QString>("fault");
        // The data folder is known only once the test has made its ConsoleEnv, so the text keeps a
        // %1 that is filled in at the comparison.
        QTest::addColumn<QString>("prompt");  // %1 = the data folder
        const QString again = " Until then the list shows the exams found at the last complete start.";
        QTest::newRow("disk full") << "full"
                                   << "The installed exams could not be listed in %1/User/DataFile.txt: the disk is "
                                      "full (28 - No space left on device). Free some space and start the console "
                                      "again." + again;
        QTest::newRow("data folder read-only")
            << "read-only"
            << "The installed exams could not be listed in %1/User/DataFile.txt: the disk may only be read (30 - "
               "Read-only file system). Make the disk writable and start the console again." + again;
        // 19 is SQLite's code for a constraint failure, which is what RAISE(ABORT) in a trigger
        // reports. The text in the middle comes from the trigger the test creates.
        QTest::newRow("database refuses the second row")
            << "refused"
            << "The installed exams could not be saved in %1/ExamDetails.mdb: the database refused it (19 - "
               "[SQLite]no room for the second exam (19)). Start the console again." + again;
    }

    // Starts once with two exams, adds a third, sets up the fault and starts again. A rebuild that
    // went through would show three rows, so two rows prove that the old list was kept whole.
    void failedRebuildListsTheLastCompleteList()
    {
        QFETCH(QString, fault);
        QFETCH(QString, prompt);
        ConsoleEnv env;
        addExams(env, 2);
        // Gives the second exam a program to start, so that the clicks at the end can show that a
        // row of the kept list still works.
        env.exec("INSERT INTO FolderInfo VALUES ('X001-000', '.', 'Installer')");
        {
            frmTolv& f = openConsole();
            QCOMPARE(f.mintInstalledCount, 2);
            // The form has to be gone before the next openConsole(), otherwise that call would
            // show the loaded form again and not go through a start.
            Forms::unload(&f);
            ConsoleEnv::settle();
        }
        const QByteArray lastScan = readAll(env.dataFolder() + "/User/DataFile.txt");
        env.addExamFolder(examFolder(2));

        const QByteArray user = QFile::encodeName(env.dataFolder() + "/User");
        // A failing QCOMPARE returns from the function at once, so the clean-up sits in a guard.
        // Without it the failing write or the read-only mount would reach into later tests. The
        // guard is declared after env and therefore runs before env is destroyed.
        auto restore = qScopeGuard([&] {
            DurableFile::setSystemCallsForTests({});
            if (fault == "read-only")
                ::umount2(user.constData(), MNT_DETACH);
        });
        // The write is replaced by one that fails with ENOSPC, so a full disk can be had without
        // filling one.
        if (fault == "full") {
            DurableFile::setSystemCallsForTests({[](int, const char*, std::size_t) -> ssize_t {
                                                     errno = ENOSPC;
                                                     return -1;
                                                 },
                                                 {}});
        } else if (fault == "read-only") {
            // Two calls are needed because Linux does not apply MS_RDONLY while it makes a bind
            // mount; the remount sets it. Mounting needs privileges, so where it is refused the
            // row is skipped and not failed.
            if (::mount(user.constData(), user.constData(), nullptr, MS_BIND, nullptr) != 0
                || ::mount(nullptr, user.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
                QSKIP("no read-only bind mount can be made here");
        } else {
            // SrNo counts from 0, so the first insert succeeds and the second is refused. The
            // rebuild is then stopped half-way, and the first insert and the clearing before it
            // have to be undone.
            env.exec("CREATE TRIGGER refuse BEFORE INSERT ON ExamInfo WHEN NEW.SrNo = 1 "
                     "BEGIN SELECT RAISE(ABORT, 'no room for the second exam'); END");
        }
        frmTolv& f = openConsole();
        QCOMPARE(env.msgs().prompts(), QStringList{prompt.arg(env.dataFolder())});
        QCOMPARE(env.msgs().shown[0].title, QString("Tolv"));
        QCOMPARE(f.mintInstalledCount, 2);
        QCOMPARE(f.roExam(1)->text(), QString(" X001-000"));
        QCOMPARE(env.scalar("SELECT count(*) FROM ExamInfo").toInt(), 2);
        // With a refused database the fault comes from the table and not from the scan file, so
        // the file's content is not compared in that case.
        if (fault != "refused")
            QCOMPARE(readAll(env.dataFolder() + "/User/DataFile.txt"), lastScan);
        // The rows shown act on their exams.
        env.msgs().clear();
        // Selecting comes first: Start Exam on a row that is not chosen gives a message instead of
        // starting, as rowCheck() shows.
        QTest::mouseClick(f.roExam(1), Qt::LeftButton);
        QTest::mouseClick(f.CmdStart(1), Qt::LeftButton);
        ConsoleEnv::settle();
        QVERIFY2(env.msgs().shown.isEmpty(), qPrintable(env.msgs().prompts().join('|')));
        // The folder '.' in FolderInfo adds nothing to the path, so the program is expected
        // directly in the exam's folder.
        QCOMPARE(env.processes().started, QStringList({env.examBay() + "/" + examFolder(1) + "/Installer"}));
    }

    void lineTexts_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("num");
        QTest::addColumn<QString>("title");
        QTest::newRow("folder") << "Exam Name# G47-318(Sample Exam)" << "Exam Name" << " G47-318(Sample Exam)"
                                << " G47-318" << "Sample Exam";
        // Number and title are cut at different places: the number ends at the first "(", the
        // title begins after the last one. The blank before the closing parenthesis is dropped
        // from the title.
        QTest::newRow("last parentheses") << "Exam Name# X1(Old)(New Title )" << "Exam Name"
                                          << " X1(Old)(New Title )" << " X1" << "New Title";
        // The line is split at its first "#", so a later one stays in the value and in the title.
        QTest::newRow("# in the name") << "Exam Name# 70-483(Programming in C#)" << "Exam Name"
                                       << " 70-483(Programming in C#)" << " 70-483" << "Programming in C#";
        // The title is what follows the last "(" less its final character, whatever that character
        // is: "C)/run#2" gives "C)/run#". A path is not meant to have a title, but the row pins
        // down that nothing checks for a closing parenthesis.
        QTest::newRow("# in a path") << "Installer# /opt/Exam Bay/C#-101(C)/run#2" << "Installer"
                                     << " /opt/Exam Bay/C#-101(C)/run#2" << " /opt/Exam Bay/C#-101" << "C)/run#";
        // Without a "#" there is neither key nor value, and number and title come out empty as
        // well.
        QTest::newRow("no #") << "just text" << "" << "" << "" << "";
        QTest::newRow("empty value") << "Link#" << "Link" << "" << "" << "";
    }

    // All four functions take the whole line; the number and the title are not read from an
    // already separated value.
    void lineTexts()
    {
        QFETCH(QString, line);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, num);
        QFETCH(QString, title);
        QCOMPARE(ExamScan::GetLineKey(line), key);
        QCOMPARE(ExamScan::GetLineValue(line), value);
        QCOMPARE(ExamScan::GetExamNum(line), num);
        QCOMPARE(ExamScan::GetExamTitle(line), title);
    }

    void displayTitle_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("shown");
        // 20 characters is the longest title shown here with the full ending, 36 characters in
        // all. One more character and the ending shrinks to " Tessaro T", which makes 31.
        QTest::newRow("20 characters") << "ABCDEFGHIJKLMNOPQRST" << "ABCDEFGHIJKLMNOPQRST Tessaro Trainer";
        QTest::newRow("21 characters") << "ABCDEFGHIJKLMNOPQRSTU" << "ABCDEFGHIJKLMNOPQRSTU Tessaro T";
        // An empty title gets the short ending, like a long one, and not the full ending of the
        // 20-character title.
        QTest::newRow("empty") << "" << " Tessaro T";
    }

    void displayTitle()
    {
        QFETCH(QString, title);
        QFETCH(QString, shown);
        QCOMPARE(ExamScan::GetDisplayTitle(title), shown);
    }

    // The bar shows from 7 rows on. Its Max fits the larger of n x 300 and the last row's top +
    // 495 - 3615: for 7 rows 2100 beats 3150 + 495 - 3615 = 30, while for 25 rows 9030 beats 7500.
    void everyExamListed_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<int>("max");
        QTest::newRow("1 row") << 1 << false << 500;
        QTest::newRow("6 rows") << 6 << false << 500;
        QTest::newRow("7 rows") << 7 << true << 2100;
        // n x 300 would leave the last row (top 150 + 500 x (n - 1)) out of reach.
        QTest::newRow("25 rows") << 25 << true << 12150 + 495 - 3615;
        QTest::newRow("66 rows") << 66 << true << 32650 + 495 - 3615;
        // From the 67th row on the tops pass 32767.
        QTest::newRow("67 rows") << 67 << true << 33150 + 495 - 3615;
        QTest::newRow("120 rows") << 120 << true << 59650 + 495 - 3615;
    }

    // Opens a list of the given length, moves the bar to its end and uses the last row as a user
    // would, so a wrong Max, a wrong top or a missing control shows up as a last exam that cannot
    // be started.
    void everyExamListed()
    {
        QFETCH(int, rows);
        QFETCH(bool, visible);
        QFETCH(int, max);
        ConsoleEnv env;
        addExams(env, rows);
        const int last = rows - 1;
        // The part before the first "(", for instance X024-000 for the last of 25 rows.
        const QString lastNum = examFolder(last).section('(', 0, 0);
        env.exec("INSERT INTO FolderInfo VALUES (?, '.', 'Installer')", {lastNum});
        frmTolv& f = openConsole();
        // The window grows to its width some time after it is shown, so this waits. The positions
        // checked below hold for the grown window.
        QTRY_COMPARE(f.Width(), grownWidth(f));
        QCOMPARE(f.mintInstalledCount, rows);
        QCOMPARE(env.scalar("SELECT count(*) FROM ExamInfo").toInt(), rows);
        // As many different numbers between 0 and the last as there are rows: the numbering has no
        // gap and no duplicate.
        QCOMPARE(env.scalar("SELECT count(DISTINCT SrNo) FROM ExamInfo WHERE SrNo BETWEEN 0 AND ?", {last}).toInt(),
                 rows);
        // The stored top is the laid-out place and does not change with the bar. The row's place
        // in the view is this less the scroll value.
        QCOMPARE(f.mintRowTop[last], 150 + 500 * last);
        QCOMPARE(f.VScroll1->isVisible(), visible);
        QCOMPARE(f.VScroll1->Max(), max);
        QVERIFY(barOnTop(f.Picture2, f.VScroll1));

        // The last row comes into the list's view at the end of the bar ...
        if (visible) {
            // At the end of the bar the first rows have left the view. With 7 rows the second
            // row's top is 650 - 2100 = -1450, so its controls must be gone.
            f.VScroll1->setValue(f.VScroll1->Max());
            QCOMPARE(f.VScroll1->Value(), max);
        }
        QVERIFY(f.roExam.exists(last));
        QVERIFY(!f.roExam.exists(rows));
        // Rows out of view have no controls.
        if (visible)
            QVERIFY(!f.roExam.exists(1));
        QCOMPARE(f.roExam(last)->text(), " " + lastNum);
        QCOMPARE(f.lblExamName(last)->text(), QString("Exam %1 Tessaro Trainer").arg(last, 3, 10, QChar('0')));
        QVERIFY(barOnTop(f.Picture2, f.VScroll1));
        // geometry() is given in the parent's coordinates, so the controls are held against a
        // rectangle that starts at 0,0 and not at Picture2's own place in the window.
        const QRect list(QPoint(0, 0), f.Picture2->size());
        for (QWidget* w : {static_cast<QWidget*>(f.roExam(last)), static_cast<QWidget*>(f.CmdStart(last)),
                           static_cast<QWidget*>(f.lblHome(last))})
            QVERIFY2(list.contains(w->geometry()), qPrintable(w->objectName()));
        // ... and starts its exam.
        QTest::mouseClick(f.roExam(last), Qt::LeftButton);
        QVERIFY(f.roExam(last)->Value());
        QTest::mouseClick(f.CmdStart(last), Qt::LeftButton);
        ConsoleEnv::settle();
        QVERIFY2(env.msgs().shown.isEmpty(), qPrintable(env.msgs().prompts().join('|')));
        QCOMPARE(env.processes().started, QStringList({env.examBay() + "/" + examFolder(last) + "/Installer"}));
    }

    // Beside the list's bar every Home link reads whole, at the minimum size,
    // wider and maximised.
    void homeLinksReadWhole()
    {
        // Nine rows are enough to bring up the bar, which is what takes room away from the Home
        // links.
        ConsoleEnv env;
        addExams(env, 9);
        frmTolv& f = openConsole();
        QTRY_COMPARE(f.Width(), grownWidth(f));
        QVERIFY(f.VScroll1->isVisible());
        // The three sizes follow one another on the same window, so each starts from the layout
        // the one before it left behind.
        for (const QString size : {"minimum", "wider", "maximised"}) {
            if (size == "wider") {
                f.setWidth(15000);
                QTRY_COMPARE(f.Width(), 15000);
            } else if (size == "maximised") {
                f.setWindowStateValue(VbForm::vbMaximized);
                QTRY_COMPARE(f.WindowState(), int(VbForm::vbMaximized));
            }
            ConsoleEnv::settle();
            const QRect bar = f.VScroll1->geometry();
            // Every row with controls: the rows in view. Each link stands
            // beside its row's buttons as the first row's does.
            QVERIFY(f.lblHome.indexes().size() >= 7);
            // The distance in pixels between the middle of the Home link and the middle of the
            // Uninstall button of a row. Row 0 sets the measure, and a difference of 1 is allowed
            // for rounding from twips.
            auto level = [&](int i) {
                return f.lblHome(i)->geometry().center().y() - f.CmdUninstall(i)->geometry().center().y();
            };
            for (const int i : f.lblHome.indexes()) {
                const QRect home = f.lblHome(i)->geometry();
                const QString where = size + QString(", row %1").arg(i);
                QVERIFY2(qAbs(level(i) - level(0)) <= 1, qPrintable(where));
                QVERIFY2(!home.intersects(bar), qPrintable(where));
                QVERIFY2(!home.intersects(f.CmdUninstall(i)->geometry()), qPrintable(where));
                // The label must be at least as wide as the word in its own font, otherwise the
                // text would be cut even with nothing in front of it.
                QVERIFY2(home.width() >= QFontMetrics(f.lblHome(i)->font()).horizontalAdvance("Home"), qPrintable(where));
            }
        }
    }

    // The keyboard reaches rows below the list's view (the arrow keys among
    // the option buttons, Tab through the row's controls): the list follows,
    // so that the control with the focus shows whole. On both lists.
    void keyboardScrollsTheList_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("key");
        QTest::newRow("installed, arrow keys") << 0 << int(Qt::Key_Down);
        QTest::newRow("installed, Tab") << 0 << int(Qt::Key_Tab);
        QTest::newRow("available, arrow keys") << 1 << int(Qt::Key_Down);
        QTest::newRow("available, Tab") << 1 << int(Qt::Key_Tab);
    }

    // Presses one key again and again from the first row, and after every press requires the
    // focused control to lie whole in the visible part of the list, until the last row is reached.
    void keyboardScrollsTheList()
    {
        QFETCH(int, tab);
        QFETCH(int, key);
        constexpr int kRows = 12;
        ConsoleEnv env;
        addExams(env, kRows);
        // Clears the table first, so that the second list has exactly the twelve rows added here,
        // numbered 0 to 11.
        env.exec("DELETE FROM AvailExams");
        for (int i = 0; i < kRows; ++i)
            env.exec("INSERT INTO AvailExams (SrNo, ExamNum, ExamName, Link, Installed) VALUES (?, ?, 'X', 'https://x.example/a', 'NO')",
                     {i, QString("E%1").arg(i)});
        frmTolv& f = openConsole();
        QTRY_COMPARE(f.Width(), grownWidth(f));
        f.SSTab1->setCurrentIndex(tab);
        f.activateWindow();
        // Keyboard focus exists only in an active window; without this QApplication::focusWidget()
        // could be null.
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QWidget* list = tab == 0 ? static_cast<QWidget*>(f.Picture2) : f.Picture5;
        VbOptionButton* first = tab == 0 ? f.roExam(0) : f.roExam1(0);
        // The arrow keys go from option to option; Tab passes over the options
        // that are off and goes through the buttons, row by row. The last row
        // has controls only once it comes into view.
        const QString lastName = key == Qt::Key_Down ? (tab == 0 ? "roExam" : "roExam1")
                                                     : (tab == 0 ? "CmdUninstall" : "cmdDownld1");
        // A control of the last row is known by its name together with its index, since the
        // controls of one column share the name.
        auto isLast = [&](const QWidget* w) {
            return w->objectName() == lastName && Controls::indexOf(w) == kRows - 1;
        };
        first->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(first));
        int moves = 0;
        bool reachedLast = false;
        // Eleven Down presses lead from row 0 to row 11; Tab needs more, as it stops at several
        // buttons in a row. The limit of 80 ends the test if the focus goes round without
        // arriving.
        while (moves < 80) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
            ++moves;
            QWidget* focused = QApplication::focusWidget();
            // Focus that leaves the list before the last row ends the loop with reachedLast still
            // false, and the test fails after it.
            if (!focused || !list->isAncestorOf(focused))
                break;
            // The list can reach below the edge of its parent, so the visible height is the
            // smaller of its own height and what the parent has left below the list's top.
            const QRect shown(QPoint(0, 0), QSize(list->width(), qMin(list->height(), list->parentWidget()->height() - list->y())));
            const QRect at(focused->mapTo(list, QPoint(0, 0)), focused->size());
            QVERIFY2(shown.contains(at), qPrintable(QString("move %1: %2 at %3,%4 %5x%6")
                                                        .arg(moves).arg(focused->objectName())
                                                        .arg(at.x()).arg(at.y()).arg(at.width()).arg(at.height())));
            if (isLast(focused)) {
                reachedLast = true;
                break;
            }
        }
        QVERIFY(reachedLast);
        // The arrow keys move the choice along with the focus. Tab moves the focus alone, so
        // nothing is asked of the choice in that case.
        if (key == Qt::Key_Down)
            QVERIFY((tab == 0 ? f.roExam(kRows - 1) : f.roExam1(kRows - 1))->Value());
    }

    // In a list of 1,000 exams the arrow keys, pressed faster than the
    // console handles them (as a held key repeats), move the choice exactly
    // one row each; the row shown chosen is the one Start Exam starts.
    void arrowKeysStepOneRowEach_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("keypad");
        QTest::newRow("20 x Down from row 2") << 2 << int(Qt::Key_Down) << 22 << false;
        // With 1,000 rows counted from 0 the last one is 999, and twenty steps up end at 979.
        QTest::newRow("20 x Up from the last row") << 999 << int(Qt::Key_Up) << 979 << false;
        // The keypad's arrows (Num Lock off) come with the keypad modifier.
        QTest::newRow("20 x the keypad's Down from row 2") << 2 << int(Qt::Key_Down) << 22 << true;
        QTest::newRow("20 x the keypad's Up from the last row") << 999 << int(Qt::Key_Up) << 979 << true;
    }

    // Brings the choice to the start row, queues twenty presses without a pause and then checks
    // that choice, focus, option buttons and Start Exam agree on the same row.
    void arrowKeysStepOneRowEach()
    {
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, to);
        QFETCH(bool, keypad);
        const Qt::KeyboardModifiers modifiers = keypad ? Qt::KeypadModifier : Qt::NoModifier;
        constexpr int kRows = 1000;
        ConsoleEnv env;
        addExams(env, kRows);
        const QString target = examFolder(to).section('(', 0, 0);
        // Only the target has a FolderInfo row. If another exam were started, there would be a
        // message instead of a started program.
        env.exec("INSERT INTO FolderInfo VALUES (?, '.', 'Installer')", {target});
        frmTolv& f = openConsole();
        QTRY_COMPARE(f.Width(), grownWidth(f));
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QCOMPARE(f.mintInstalledCount, kRows);
        // Down twice, or End from the second row: the start row.
        QTest::mouseClick(f.roExam(1), Qt::LeftButton, {}, QPoint(5, f.roExam(1)->height() / 2));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.roExam(1)));
        // For the last row one End press is enough. For from = 2 the loop runs once, with i = 1,
        // and takes the choice from row 1 to row 2.
        if (from == kRows - 1)
            QTest::keyClick(f.roExam(1), Qt::Key_End);
        else
            for (int i = 1; i < from; ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        // No row stands on another: the row that had the focus went with the others.
        auto noRowOnAnother = [&] {
            const QList<int> rows = f.roExam.indexes();
            for (const int i : rows) {
                for (const int j : rows) {
                    if (i != j && f.roExam(i)->geometry().intersects(f.roExam(j)->geometry()))
                        return QString("rows %1 and %2").arg(i).arg(j);
                }
            }
            return QString();
        };
        // The number the form keeps and the state of the option button are checked separately, as
        // one could move without the other.
        QCOMPARE(f.installedChoice(), from);
        QVERIFY(f.roExam(from)->Value());
        QCOMPARE(noRowOnAnother(), QString());
        // Twenty presses queued at once, each delivered to whatever has the
        // focus when its turn comes.
        for (int i = 0; i < 20; ++i) {
            // The events go to the window and not to a widget, because a widget chosen now may
            // have lost the focus or its row by the time the press arrives. From the second press
            // on they are marked as auto-repeat, as a held key sends them. postEvent takes
            // ownership, which is why they are made with new.
            QCoreApplication::postEvent(f.windowHandle(),
                                        new QKeyEvent(QEvent::KeyPress, key, modifiers, QString(), i > 0));
            QCoreApplication::postEvent(f.windowHandle(),
                                        new QKeyEvent(QEvent::KeyRelease, key, modifiers, QString(), i > 0));
        }
        // One call works through the queue, with no wait between the presses in which the console
        // could catch up.
        QCoreApplication::processEvents();
        QCOMPARE(f.installedChoice(), to);
        QVERIFY(f.roExam(to)->Value());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.roExam(to)));
        QCOMPARE(f.roExam(to)->text(), " " + target);
        // The row shows whole, and no other row shows chosen.
        const QRect shown(QPoint(0, 0), QSize(f.Picture2->width(), f.Picture1->height() - f.Picture2->y()));
        QVERIFY(shown.contains(f.roExam(to)->geometry()));
        for (const int i : f.roExam.indexes())
            QCOMPARE(f.roExam(i)->Value(), i == to);
        QCOMPARE(noRowOnAnother(), QString());
        QTest::mouseClick(f.CmdStart(to), Qt::LeftButton);
        ConsoleEnv::settle();
        QVERIFY2(env.msgs().shown.isEmpty(), qPrintable(env.msgs().prompts().join('|')));
        QCOMPARE(env.processes().started, QStringList({env.examBay() + "/" + examFolder(to) + "/Installer"}));
    }

    // The exams found are marked installed in one step, once the new list is
    // written: marking them one by one as they are listed read the whole
    // table of available exams again for each.
    void installedExamsMarkedOnceTheListIsWritten()
    {
        ConsoleEnv env;
        addExams(env, 3);
        env.exec("DELETE FROM AvailExams");
        // Four available exams against three installed ones, with the numbers in lower case. The
        // fourth has no folder and has to stay at NO.
        for (int i = 0; i < 4; ++i)
            env.exec("INSERT INTO AvailExams (SrNo, ExamNum, ExamName, Link, Installed) VALUES (?, ?, 'X', "
                     "'https://x.example/a', 'NO')",
                     {i, QString("x%1-000").arg(i, 3, 10, QChar('0'))});
        env.exec("CREATE TABLE MarkLog (Listed INTEGER)");
        // The trigger fires for each marked row and notes how many exams ExamInfo holds at that
        // moment. Marking exam by exam while listing would leave 1,2,3; marking after the whole
        // list is written leaves 3,3,3.
        env.exec("CREATE TRIGGER LogMark AFTER UPDATE OF Installed ON AvailExams "
                 "BEGIN INSERT INTO MarkLog VALUES ((SELECT count(*) FROM ExamInfo)); END");
        // One statement for every installed exam: one each scanned the
        // available exams once per installed exam.
        int marks = 0;
        // Counts statements, while the trigger counts rows: three marked rows must come from a
        // single UPDATE.
        Connection::setStatementHookForTests([&marks](const QString& sql, bool) {
            if (sql.startsWith("UPDATE AvailExams SET Installed = 'Yes'"))
                ++marks;
        });
        // The hook holds a reference to the local variable marks, so it has to be removed before
        // the function is left, also when a comparison fails.
        const auto unhook = qScopeGuard([] { Connection::setStatementHookForTests({}); });
        openConsole();
        QCOMPARE(marks, 1);
        QCOMPARE(env.scalar("SELECT group_concat(Listed) FROM MarkLog").toString(), QString("3,3,3"));
        // The inner SELECT puts the rows in order before they are joined, so that the last value
        // is the one of the exam without a folder.
        QCOMPARE(env.scalar("SELECT group_concat(Installed) FROM (SELECT Installed FROM AvailExams ORDER BY SrNo)")
                     .toString(),
                 QString("Yes,Yes,Yes,NO"));
    }

    // Row 3 is laid out at 1650, and the expected places are that figure less the bar's value.
    // After a Change the row's buttons sit another 100 higher; while the thumb is dragged they do
    // not.
    void scrollOffsets()
    {
        ConsoleEnv env;
        addExams(env, 8);
        frmTolv& f = openConsole();
        QTRY_COMPARE(f.Width(), grownWidth(f));
        // A click in the track or on an arrow: Change.
        f.VScroll1->setValue(450);
        QCOMPARE(Twips::top(f.roExam(3)), 1650 - 450);
        QCOMPARE(Twips::top(f.lblExamName(3)), 1650 - 450);
        QCOMPARE(Twips::top(f.lblHome(3)), 1650 - 450);
        // 1650 - 450 - 100 = 1100 for the buttons, against 1200 for the option, the title and the
        // Home link of the same row.
        QCOMPARE(Twips::top(f.CmdStart(3)), 1650 - 450 - 100);
        QCOMPARE(Twips::top(f.CmdUpdate(3)), 1650 - 450 - 100);
        QCOMPARE(Twips::top(f.CmdUninstall(3)), 1650 - 450 - 100);
        // Dragging the thumb: Scroll, buttons level with their row.
        f.VScroll1->setSliderDown(true);
        f.VScroll1->setValue(600);
        QCOMPARE(Twips::top(f.CmdStart(3)), 1650 - 600);
        QCOMPARE(Twips::top(f.roExam(3)), 1650 - 600);
        // Letting go: one Change.
        f.VScroll1->setSliderDown(false);
        QCOMPARE(Twips::top(f.CmdStart(3)), 1650 - 600 - 100);

        // A resize puts the rows back at their scaled laid-out places; the bar keeps its value.
        f.setWidth(f.Width() * 2);
        // Waits until the layout has followed the new width before the tops are read.
        QTRY_VERIFY(Twips::left(f.CmdStart(3)) > 5880 * 3 / 2);
        // Only the width was changed, so the tops come back unscaled: row 3 is at 1650 again
        // although the bar still stands at 600.
        QCOMPARE(Twips::top(f.roExam(3)), 1650);
        QCOMPARE(Twips::top(f.CmdStart(3)), 1650);
        QCOMPARE(Twips::top(f.roExam(0)), 150);
        QCOMPARE(f.VScroll1->Value(), 600);
    }

    void rowCheck_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("text");
        QTest::newRow("Start Exam") << "CmdStart" << "Please select 'Start Exam' Button of selected exam";
        QTest::newRow("Uninstall") << "CmdUninstall" << "Please select 'UnInstall' Button of selected exam";
        QTest::newRow("Home") << "lblHome" << "Please select 'Home' link of selected exam";
    }

    // Calls the click handlers directly and covers both refusals: a button of a row that is not
    // chosen, and any button while no row is chosen.
    void rowCheck()
    {
        QFETCH(QString, control);
        QFETCH(QString, text);
        ConsoleEnv env;
        addExams(env, 3);
        frmTolv& f = openConsole();
        auto act = [&](int row) {
            if (control == "CmdStart")
                f.CmdStart_Click(row);
            else if (control == "CmdUninstall")
                f.CmdUninstall_Click(row);
            else
                f.lblHome_Click(row);
        };
        // Row 0 is chosen from the start, so row 2 is the wrong row here.
        act(2);
        QCOMPARE(env.msgs().shown.size(), 1);
        QCOMPARE(env.msgs().shown[0].prompt, text);
        QCOMPARE(env.msgs().shown[0].title, QString("Invalid Selection"));
        QCOMPARE(env.msgs().shown[0].buttons, int(vbInformation));

        env.msgs().clear();
        // Qt does not let the checked button of an exclusive group be unchecked by
        // setChecked(false), so the exclusiveness has to be switched off first.
        f.roExam(0)->setAutoExclusive(false);
        f.roExam(0)->setChecked(false);
        act(0);
        QCOMPARE(env.msgs().prompts(), QStringList({"Please Select an exam"}));
        QCOMPARE(env.msgs().shown[0].title, QString("No Exam Selected"));

        // Neither refusal may have started a program or opened a link, and the console stays open.
        QVERIFY(env.processes().started.isEmpty());
        QVERIFY(env.links().opened.isEmpty());
        QVERIFY(Forms::isLoaded<frmTolv>());
    }

    void startExam()
    {
        ConsoleEnv env;
        const QString folder = env.addExamFolder("A10-100(Alpha Exam)");
        env.addExamFolder("B10-100(Bravo Exam)");
        // The lower-case number must still find the folder B10-100. The program named here, in the
        // subfolder bin, is started and not the Installer that the scan found.
        env.exec("INSERT INTO FolderInfo VALUES ('b10-100', 'bin', 'trainer')");
        frmTolv& f = openConsole();
        QTRY_COMPARE(f.Width(), grownWidth(f));
        f.roExam(1)->setValue(true);
        QTest::mouseClick(f.CmdStart(1), Qt::LeftButton);
        ConsoleEnv::settle();
        QCOMPARE(env.processes().started, QStringList({env.examBay() + "/B10-100(Bravo Exam)/bin/trainer"}));
        QVERIFY(env.msgs().shown.isEmpty());
        // A successful start closes the console, unlike the failures in the next test.
        QVERIFY(!Forms::isLoaded<frmTolv>());
        Q_UNUSED(folder);
    }

    void startExamFailures_data()
    {
        QTest::addColumn<bool>("folderInfoRow");
        QTest::addColumn<bool>("startFails");
        QTest::newRow("no FolderInfo row") << false << false;
        QTest::newRow("trainer cannot start") << true << true;
    }

    // Covers two ways to fail, an exam without a FolderInfo row and a program that refuses to
    // start. Both give one message with an error number and leave the console open.
    void startExamFailures()
    {
        QFETCH(bool, folderInfoRow);
        QFETCH(bool, startFails);
        ConsoleEnv env;
        env.addExamFolder("A10-100(Alpha Exam)");
        if (folderInfoRow)
            env.exec("INSERT INTO FolderInfo VALUES ('A10-100', '.', 'trainer')");
        // The path has to equal the one the console puts together. The '.' from FolderInfo leaves
        // no trace in it.
        if (startFails)
            env.processes().failing << env.examBay() + "/A10-100(Alpha Exam)/trainer";
        frmTolv& f = openConsole();
        f.CmdStart_Click(0);
        QCOMPARE(env.msgs().shown.size(), 1);
        QVERIFY(env.msgs().shown[0].prompt.contains(QRegularExpression("^\\d+ - .+")));
        QCOMPARE(env.msgs().shown[0].title, QString("Start Exam"));
        QVERIFY(env.processes().started.isEmpty());
        ConsoleEnv::settle();
        QVERIFY(Forms::isLoaded<frmTolv>());
    }

    void uninstallWaitsHidden()
    {
        ConsoleEnv env;
        const QString folder = env.addExamFolder("A10-100(Alpha Exam)");
        const QString marker = env.root() + "/uninstalled";
        // The marker is written after the pause of a second, so its presence tells that the
        // uninstaller has run to its end.
        ConsoleEnv::writeScript(folder + "/uninst", "sleep 1\necho done > '" + marker + "'\n");
        // Gives an existing row of AvailExams the number of the fixture exam, so that its mark can
        // be followed to Yes and back to NO.
        env.exec("UPDATE AvailExams SET ExamNum = 'A10-100' WHERE SrNo = 1");
        frmTolv& f = openConsole();
        QTRY_VERIFY(f.isVisible());
        QCOMPARE(env.scalar("SELECT Installed FROM AvailExams WHERE SrNo = 1").toString(), QString("Yes"));

        bool shownWhileRunning = false;
        QTimer probe;
        // The timer can fire during the click handler because the wait keeps handling events. It
        // notes any moment at which the form is visible while the marker is still missing.
        connect(&probe, &QTimer::timeout, this, [&] {
            if (!QFile::exists(marker) && f.isVisible())
                shownWhileRunning = true;
        });
        probe.start(50);
        QElapsedTimer clock;
        clock.start();
        f.CmdUninstall_Click(0);
        const qint64 returnedAt = clock.elapsed();
        probe.stop();
        QVERIFY(QFile::exists(marker));
        QVERIFY(!shownWhileRunning);
        QVERIFY(f.isVisible());
        // Shown again within a few wait steps of the uninstaller's end (room
        // for a loaded machine; a wait that never polls takes far longer).
        const qint64 endedAt = QFileInfo(marker).lastModified().msecsTo(QDateTime::currentDateTime());
        QVERIFY2(endedAt < 1500, qPrintable(QString::number(endedAt)));
        QVERIFY(returnedAt >= 1000);
        // The script leaves the exam's folder alone, so the NO follows from the uninstaller having
        // run and not from the folder being gone.
        QCOMPARE(env.scalar("SELECT Installed FROM AvailExams WHERE SrNo = 1").toString(), QString("NO"));
        QVERIFY(env.msgs().shown.isEmpty());
    }

    void uninstallerThatCannotStart()
    {
        ConsoleEnv env;
        const QString folder = env.addExamFolder("A10-100(Alpha Exam)");
        env.exec("UPDATE AvailExams SET ExamNum = 'A10-100' WHERE SrNo = 1");
        frmTolv& f = openConsole();
        // Removed after the start, so the row was listed with a working uninstaller and the
        // failure appears only at the click.
        QVERIFY(QFile::remove(folder + "/uninst"));
        f.CmdUninstall_Click(0);
        QCOMPARE(env.msgs().shown.size(), 1);
        QCOMPARE(env.msgs().shown[0].title, QString("Uninstall"));
        QVERIFY(env.msgs().shown[0].prompt.contains(QRegularExpression("^\\d+ - .+")));
        QVERIFY(f.isVisible());
        // An uninstaller that did not run has removed nothing, so the exam keeps its mark.
        QCOMPARE(env.scalar("SELECT Installed FROM AvailExams WHERE SrNo = 1").toString(), QString("Yes"));
    }

    // An uninstaller that is gone or cannot run: Uninstall says why, and the
    // exam stays listed at every start while its folder holds its program.
    void brokenUninstallerKeepsTheExamListed_data()
    {
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("reported");
        QTest::newRow("missing") << false << "2 - No such file or directory";
        QTest::newRow("not executable") << true << "13 - Permission denied";
    }

    void brokenUninstallerKeepsTheExamListed()
    {
        QFETCH(bool, present);
        QFETCH(QString, reported);
        ConsoleEnv env;
        env.addExamFolder("A10-100(Alpha Exam)");
        const QString folder = env.addExamFolder("B20-200(Bravo Exam)");
        QVERIFY(QFile::remove(folder + "/uninst"));
        // A file written through QFile gets no execute permission, which leads to error 13; with
        // no file at all the error is 2.
        if (present) {
            QFile plain(folder + "/uninst");
            QVERIFY(plain.open(QIODevice::WriteOnly));
            plain.write("#!/bin/sh\nexit 0\n");
        }
        env.exec("UPDATE AvailExams SET ExamNum = 'B20-200' WHERE SrNo = 1");
        // The second round shows that the failed Uninstall of the first did not take the exam off
        // the list.
        for (int start = 0; start < 2; ++start) {
            frmTolv& f = openConsole();
            QCOMPARE(f.mintInstalledCount, 2);
            QCOMPARE(f.roExam(1)->text(), QString(" B20-200"));
            // Row 1 has to be chosen, otherwise the row check would answer with its own message
            // before the uninstaller is tried.
            f.roExam(1)->setValue(true);
            env.msgs().clear();
            f.CmdUninstall_Click(1);
            QCOMPARE(env.msgs().prompts(), QStringList{reported});
            QCOMPARE(env.msgs().shown[0].title, QString("Uninstall"));
            QCOMPARE(env.scalar("SELECT Installed FROM AvailExams WHERE SrNo = 1").toString(), QString("Yes"));
            QVERIFY(f.isVisible());
            Forms::unload(&f);
            ConsoleEnv::settle();
        }
        // Without its program the folder is no exam any more.
        QVERIFY(QFile::remove(folder + "/Installer"));
        frmTolv& f = openConsole();
        QCOMPARE(f.mintInstalledCount, 1);
        QCOMPARE(f.roExam(0)->text(), QString(" A10-100"));
    }

    void timeLimitLeavesTheProgramRunning()
    {
        ConsoleEnv env;
        const QString marker = env.root() + "/finished";
        const QString program = env.root() + "/slow";
        ConsoleEnv::writeScript(program, "sleep 3\necho done > '" + marker + "'\n");
        QElapsedTimer clock;
        clock.start();
        // The limit is one second and the script takes three, so the wait gives up and returns
        // false.
        QVERIFY(!ShellAndWait(program, 1));
        const qint64 waited = clock.elapsed();
        // The upper bound lies below the script's three seconds, which shows that the call came
        // back before the program had ended.
        QVERIFY2(waited >= 1000 && waited < 2800, qPrintable(QString::number(waited)));
        QVERIFY(!QFile::exists(marker));
        // The marker still appears later: reaching the limit ends the waiting, not the program.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 5000);
    }

    void realUninstaller_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("removed");
        QTest::newRow("No") << int(vbNo) << false;
        QTest::newRow("Yes") << int(vbYes) << true;
    }

    // Runs the uninstaller's code within the test and answers its question in advance. Run()
    // returns 0 for No as well as for Yes, so the return value does not tell whether anything was
    // removed.
    void realUninstaller()
    {
        QFETCH(int, answer);
        QFETCH(bool, removed);
        ConsoleEnv env;
        const QString mine = env.addExamFolder("A10-100(Alpha Exam)");
        const QString other = env.addExamFolder("B10-100(Bravo Exam)");
        // A link inside the exam to something outside: removed as a link, never followed.
        const QString outside = env.root() + "/keep";
        QDir().mkpath(outside);
        QFile(outside + "/precious").open(QIODevice::WriteOnly);
        QFile::link(outside, mine + "/results");
        env.msgs().answers << answer;
        QCOMPARE(ExamUninstaller::Run(mine + "/uninst"), 0);
        QCOMPARE(env.msgs().prompts(),
                 QStringList({"Remove the practice exam A10-100(Alpha Exam) and its saved results from this computer?"}));
        QCOMPARE(env.msgs().shown[0].title, QString("Uninstall"));
        // The exam's own folder is the one thing that depends on the answer; the other exam, the
        // link's target and the bay's settings have to survive both answers.
        QCOMPARE(QFileInfo::exists(mine), !removed);
        QVERIFY(QFileInfo::exists(other + "/uninst"));
        QVERIFY(QFileInfo::exists(outside + "/precious"));
        QVERIFY(QFileInfo::exists(env.examBay() + "/Tolv.conf"));
    }

    void realUninstallerOutsideTheBayRemovesNothing()
    {
        ConsoleEnv env;
        const QString stray = env.root() + "/Elsewhere/A10-100(Alpha Exam)";
        QDir().mkpath(stray);
        ConsoleEnv::writeScript(stray + "/uninst", "exit 0\n");
        // Yes is put ready as the answer, so if the question were asked the folder would go. The
        // files can therefore only survive through the refusal itself.
        env.msgs().answers << vbYes;
        QCOMPARE(ExamUninstaller::Run(stray + "/uninst"), 1);
        QVERIFY(QFileInfo::exists(stray + "/uninst"));
        // Nor the bay itself, for an uninstaller lying directly in it.
        ConsoleEnv::writeScript(env.examBay() + "/uninst", "exit 0\n");
        QCOMPARE(ExamUninstaller::Run(env.examBay() + "/uninst"), 1);
        QVERIFY(QFileInfo::exists(env.examBay() + "/Tolv.conf"));
        // The refusal comes before the question: no message may ask about removing anything.
        for (const auto& shown : env.msgs().shown)
            QVERIFY(!shown.prompt.startsWith("Remove"));
    }

    // The connection is checked before the link is looked up, which the dropped table proves, and
    // the override cursor must be gone after this early return too.
    void homeWithoutConnection()
    {
        ConsoleEnv env;
        env.addExamFolder("A10-100(Alpha Exam)");
        frmTolv& f = openConsole();
        env.links().online = false;
        env.exec("DROP TABLE ExamInfo");  // a read would now fail loudly
        f.lblHome_Click(0);
        QCOMPARE(env.msgs().prompts(), QStringList({"Please Check your internet connection"}));
        QCOMPARE(env.msgs().shown[0].title, QString("No Internet Connection"));
        QVERIFY(env.links().opened.isEmpty());
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void homeOpensOnlyWebAddresses_data()
    {
        QTest::addColumn<QByteArray>("shortcut");
        QTest::addColumn<QString>("opened");
        QTest::newRow("https") << QByteArray("[InternetShortcut]\r\nURL=https://exams.example/a10\r\n")
                               << "https://exams.example/a10";
        // Two traps for a simple search: the key BASEURL ends in URL, and another section and
        // another key come before the right line.
        QTest::newRow("http, other keys first") << QByteArray("[DEFAULT]\r\nBASEURL=x\r\n[InternetShortcut]\r\nIconIndex=0\r\nURL=http://exams.example/a\r\n")
                                                << "http://exams.example/a";
        // An empty second column means that nothing may be opened. These rows cover addresses that
        // are neither http nor https, a shortcut without a URL and a URL outside the
        // InternetShortcut section.
        QTest::newRow("file") << QByteArray("[InternetShortcut]\r\nURL=file:///etc/passwd\r\n") << "";
        QTest::newRow("other scheme") << QByteArray("[InternetShortcut]\r\nURL=javascript:alert(1)\r\n") << "";
        QTest::newRow("program path") << QByteArray("[InternetShortcut]\r\nURL=/usr/bin/xterm\r\n") << "";
        QTest::newRow("no URL") << QByteArray("[InternetShortcut]\r\nIconIndex=0\r\n") << "";
        QTest::newRow("URL in another section") << QByteArray("[Other]\r\nURL=https://exams.example/\r\n") << "";
    }

    void homeOpensOnlyWebAddresses()
    {
        QFETCH(QByteArray, shortcut);
        QFETCH(QString, opened);
        ConsoleEnv env;
        const QString folder = env.addExamFolder("A10-100(Alpha Exam)");
        QFile f(folder + "/Home.url");
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(shortcut);
        // Closing writes the buffered text to the file before the console reads it.
        f.close();
        frmTolv& w = openConsole();
        QTest::mouseClick(w.lblHome(0), Qt::LeftButton);
        // An address that is turned down is passed over without a message, so the count of opened
        // links is the only difference.
        QVERIFY(env.msgs().shown.isEmpty());
        QCOMPARE(env.links().opened.size(), opened.isEmpty() ? 0 : 1);
        if (!opened.isEmpty())
            QCOMPARE(env.links().opened[0].toString(), opened);
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void siteLink_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("online");
        QTest::addColumn<QString>("opened");
        QTest::newRow("bare host") << "www.quorvane.example" << true << "https://www.quorvane.example";
        QTest::newRow("with scheme") << "http://www.quorvane.example/exams" << true << "http://www.quorvane.example/exams";
        QTest::newRow("other scheme") << "file:///etc" << true << "";
        QTest::newRow("offline") << "www.quorvane.example" << false << "";
    }

    void siteLink()
    {
        QFETCH(QString, setting);
        QFETCH(bool, online);
        QFETCH(QString, opened);
        ConsoleEnv env;
        {
            // The block matters: QSettings writes its changes at the latest when it is destroyed,
            // and that has to happen before the console starts and reads the file.
            QSettings conf(env.examBay() + "/Tolv.conf", QSettings::IniFormat);
            // Checks the value the environment provides first, so a renamed key is noticed here
            // and not mistaken for a setting without effect.
            QCOMPARE(conf.value("Links/WebSite").toString(), QString("www.quorvane.example"));
            conf.setValue("Links/WebSite", setting);
        }
        frmTolv& f = openConsole();
        // Set after the start, so the state applies to the click on the link.
        env.links().online = online;
        // No row needs to be selected.
        f.roExam(0)->setAutoExclusive(false);
        f.roExam(0)->setChecked(false);
        QTest::mouseClick(f.lblLink, Qt::LeftButton);
        QCOMPARE(env.links().opened.size(), opened.isEmpty() ? 0 : 1);
        if (!opened.isEmpty())
            QCOMPARE(env.links().opened[0].toString(), opened);
        if (!online) {
            QCOMPARE(env.msgs().prompts(), QStringList({"Please check your internet connection"}));
            QCOMPARE(env.msgs().shown[0].title, QString("No Internet Connection"));
        }
        // Holds for all rows of the table, whether a link was opened, turned down or stopped by
        // the missing connection.
        QVERIFY(!QGuiApplication::overrideCursor());
    }
};

// The class with Q_OBJECT is defined in a .cpp, so the code moc makes for it has to be included at
// the end, after the class.
QTEST_MAIN(TestInstalledExams)
#include "tst_installed_exams.moc"

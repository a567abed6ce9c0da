/*
 * Runs the console window frmTolv through its life: first start, minimum size, saved position,
 * exit questions, help and about box. Tests build a ConsoleEnv, which supplies the settings file
 * and records message boxes, help requests and modal forms, then open the window with openConsole
 * and read the results back from the window, the environment or the store. Position tests write
 * the store before opening, or unload first and read it afterwards. The WindowPlacement arithmetic
 * is also tested alone, without a window. main sets up two screens before the application object
 * exists, and the placement tests depend on them.
 */
#include "ConsoleEnv.h"
#include "Forms.h"
#include "FormRelayout.h"
#include "SingleLineText.h"
#include "VbLabel.h"
#include "frmAbout.h"
#include "frmDownload.h"
#include "frmTolv.h"

#include <QAction>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>
#include "PictureBox.h"
#include "Twips.h"
#include "WindowPlacement.h"

namespace {

frmTolv& openConsole()
{
    frmTolv& f = Forms::get<frmTolv>();
    Forms::show(f);
    return f;
}

// Sorted, so that a test can compare against an alphabetical list whatever order the file uses.
QStringList storedKeys(const ConsoleEnv& env)
{
    QSettings s(env.settingsFile(), QSettings::IniFormat);
    s.beginGroup("FrmTolv");
    QStringList keys = s.childKeys();
    keys.sort();
    return keys;
}

// Opens the file afresh for each read. A key that was not saved reads as an empty string, so a
// missing value fails a comparison with a number.
QString stored(const ConsoleEnv& env, const QString& key)
{
    QSettings s(env.settingsFile(), QSettings::IniFormat);
    return s.value("FrmTolv/" + key).toString();
}

// Has to run before openConsole, since the window takes its place from the store when it starts.
// The sync writes the values to disk at once.
void writeStore(const ConsoleEnv& env, const QMap<QString, QString>& values)
{
    QSettings s(env.settingsFile(), QSettings::IniFormat);
    for (auto it = values.begin(); it != values.end(); ++it)
        s.setValue("FrmTolv/" + it.key(), it.value());
    s.sync();
}

// Unloads the way program code does, which saves the position without a question. Callers that go
// on take a new reference from openConsole instead of using f again.
void closeByProgram(frmTolv& f)
{
    QVERIFY(Forms::unload(&f));
    ConsoleEnv::settle();
}

}  // namespace

class TestConsoleWindow : public QObject {
    Q_OBJECT

private slots:
    void layoutAndTexts()
    {
        ConsoleEnv env;
        frmTolv& f = openConsole();
        QCOMPARE(f.windowTitle(), QString("Tolvern Console"));
        QCOMPARE(f.cmdExit->text(), QString("&Exit Application"));
        QCOMPARE(f.SSTab1->count(), 2);
        QCOMPARE(f.SSTab1->tabText(0), QString("Practice Exams currently Installed On Your System"));
        QCOMPARE(f.SSTab1->tabText(1), QString("Practice exams available for download"));
        QCOMPARE(f.lblLink->text(), QString("Check for any new exam title on the website"));
        QCOMPARE(f.lblLink->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        QVERIFY(f.lblLink->font().underline());
        // Compares the whole list, so an additional, missing or reordered top-level menu fails
        // too.
        QStringList menus;
        for (QAction* a : f.menuBar()->actions())
            menus << a->text();
        QCOMPARE(menus, QStringList({"&File", "&Help"}));
        QCOMPARE(f.mnuExit->text(), QString("&Exit"));
        QCOMPARE(f.mnuView->text(), QString("&View Help"));
        QCOMPARE(f.mnuAbout->text(), QString("A&bout Tolvern Console"));
        // Everything of the frame fits inside the grown window.
        QTRY_VERIFY(f.MainFrame->geometry().bottom() < f.client()->height());
    }

    void firstStartGrowsToTheMinimum()
    {
        ConsoleEnv env;
        frmTolv& f = openConsole();
        // Polled because the window reaches its minimum only after it is shown. The other tests
        // wait for the same 12345 before they act, so that they do not work on a window that is
        // still growing.
        QTRY_COMPARE(f.Width(), 12345);
        QTRY_COMPARE(f.Height(), 8595);
        QCOMPARE(f.Left(), 120);
        QCOMPARE(f.Top(), 750);
        // Smaller springs back while normal ...
        f.setWidth(9000);
        f.setHeight(6000);
        QTRY_COMPARE(f.Width(), 12345);
        QTRY_COMPARE(f.Height(), 8595);
        f.setWidth(13500);
        QTRY_COMPARE(f.Width(), 13500);
        // ... and the minimum holds in the normal state only: maximised on a
        // screen narrower than it, the window keeps the screen's width.
        const int screenWidth = Twips::fromPixels(f.screen()->availableGeometry().width());
        f.setWindowStateValue(VbForm::vbMaximized);
        QTRY_COMPARE(f.WindowState(), int(VbForm::vbMaximized));
        if (screenWidth < 12345)
            QTRY_COMPARE(f.Width(), screenWidth);
        f.setWindowStateValue(VbForm::vbMinimized);
        QTRY_COMPARE(f.WindowState(), int(VbForm::vbMinimized));
        // A minimised window reports no inner width, which code that divides by or scales from
        // ScaleWidth has to expect.
        QCOMPARE(f.ScaleWidth(), 0);
    }

    // The banner runs on from its left half into its right one however wide
    // the window: no column between them shows the window's background.
    void bannerHalvesMeet_data()
    {
        QTest::addColumn<bool>("maximised");
        QTest::newRow("minimum size") << false;
        QTest::newRow("maximised") << true;
    }

    void bannerHalvesMeet()
    {
        QFETCH(bool, maximised);
        ConsoleEnv env;
        frmTolv& f = openConsole();
        QTRY_COMPARE(f.Width(), 12345);
        if (maximised) {
            f.setWindowStateValue(VbForm::vbMaximized);
            QTRY_COMPARE(f.WindowState(), int(VbForm::vbMaximized));
            // The window state can change before the controls are laid out again. The right half
            // starting beyond 9000 twips, 600 pixels, shows that the relayout has happened, so the
            // picture is not taken too early.
            QTRY_VERIFY(f.PicBox1->x() > Twips::toPixels(6000 * 3 / 2));
        }
        ConsoleEnv::settle();
        const QImage shot = f.client()->grab().toImage();
        // The grabbed image is in device pixels while widget geometry is in logical ones, so each
        // point is multiplied by the ratio before it is looked up.
        const qreal dpr = shot.devicePixelRatio();
        // The united rectangle also covers a gap between the halves, which checking each half by
        // itself would miss.
        const QRect strip = f.PicBox->geometry().united(f.PicBox1->geometry());
        const QColor background = f.PicBox->palette().color(QPalette::Window);
        // QRect::right() and bottom() name the last column and row inside the rectangle, hence <=
        // in both loops. The inner loop stops at the first pixel that differs from the background;
        // a column without one fails.
        for (int x = strip.left(); x <= strip.right(); ++x) {
            bool banner = false;
            for (int y = strip.top(); y <= strip.bottom() && !banner; ++y)
                banner = shot.pixelColor(QPoint(x, y) * dpr) != background;
            QVERIFY2(banner, qPrintable(QString("column %1 of %2..%3 is empty").arg(x).arg(strip.left()).arg(strip.right())));
        }
    }

    void positionStore_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("max");
        // What is saved depends on the state at unload: all five values when normal, Max alone
        // when maximised, nothing when minimised.
        QTest::newRow("normal") << int(VbForm::vbNormal)
                                << QStringList({"Height", "Left", "Max", "Top", "Width"}) << "0";
        QTest::newRow("maximised") << int(VbForm::vbMaximized) << QStringList({"Max"}) << "2";
        QTest::newRow("minimised") << int(VbForm::vbMinimized) << QStringList() << "";
    }

    void positionStore()
    {
        QFETCH(int, state);
        QFETCH(QStringList, keys);
        QFETCH(QString, max);
        ConsoleEnv env;
        frmTolv& f = openConsole();
        QTRY_COMPARE(f.Width(), 12345);
        if (state == VbForm::vbNormal) {
            // All four values are multiples of 15 twips, that is whole pixels (1500 / 15 = 100,
            // 13020 / 15 = 868), so they can come back from the store exactly.
            f.moveTo(1500, 900);
            f.setWidth(13020);
            f.setHeight(9000);
            QTRY_COMPARE(f.Left(), 1500);
            QTRY_COMPARE(f.Width(), 13020);
        } else {
            f.setWindowStateValue(state);
            QTRY_COMPARE(f.WindowState(), state);
        }
        // The position is written during the unload, so the store is read only after this.
        closeByProgram(f);
        QCOMPARE(storedKeys(env), keys);
        QCOMPARE(stored(env, "Max"), max);
        if (state == VbForm::vbNormal) {
            QCOMPARE(stored(env, "Left"), QString("1500"));
            QCOMPARE(stored(env, "Top"), QString("900"));
            QCOMPARE(stored(env, "Width"), QString("13020"));
            QCOMPARE(stored(env, "Height"), QString("9000"));
        }

        // The next start comes back as stored.
        frmTolv& again = openConsole();
        if (state == VbForm::vbNormal) {
            QTRY_COMPARE(again.Left(), 1500);
            QCOMPARE(again.Top(), 900);
            QTRY_COMPARE(again.Width(), 13020);
            QCOMPARE(again.Height(), 9000);
        } else if (state == VbForm::vbMaximized) {
            QTRY_COMPARE(again.WindowState(), int(VbForm::vbMaximized));
        } else {
            // Nothing was saved while minimised, so this start looks like a first one.
            QCOMPARE(again.Left(), 120);
            QCOMPARE(again.Top(), 750);
            QTRY_COMPARE(again.Width(), 12345);
        }
    }

    void maximisedKeepsEarlierNormalValues()
    {
        ConsoleEnv env;
        writeStore(env, {{"Left", "300"}, {"Top", "450"}, {"Width", "12600"}, {"Height", "8700"}, {"Max", "0"}});
        frmTolv& f = openConsole();
        QTRY_COMPARE(f.Left(), 300);
        f.setWindowStateValue(VbForm::vbMaximized);
        QTRY_COMPARE(f.WindowState(), int(VbForm::vbMaximized));
        closeByProgram(f);
        // Saving while maximised replaces Max and leaves the earlier normal rectangle in the
        // store.
        QCOMPARE(stored(env, "Max"), QString("2"));
        QCOMPARE(stored(env, "Left"), QString("300"));
        QCOMPARE(stored(env, "Width"), QString("12600"));
    }

    // The store keeps the outer frame; the window is placed by its inner
    // rectangle. Any number of close/start cycles keep the frame where it was.
    void placementArithmetic_data()
    {
        QTest::addColumn<QMargins>("frame");  // pixels: left, top (title bar), right, bottom
        QTest::addColumn<QRect>("outer");     // twips, as stored
        QTest::addColumn<QRect>("inner");     // pixels
        QTest::newRow("no frame") << QMargins() << QRect(120, 750, 12345, 8595) << QRect(8, 50, 823, 573);
        // Twips divided by 15 give pixels: 120 is 8, 750 is 50, 12345 is 823 and 8595 is 573. The
        // frame is then taken off: with margins 1, 20, 1, 5 the next row gets x 8 + 1 = 9, y 50 +
        // 20 = 70, width 823 - 2 = 821 and height 573 - 25 = 548.
        QTest::newRow("title bar and borders, first start")
            << QMargins(1, 20, 1, 5) << QRect(120, 750, 12345, 8595) << QRect(9, 70, 821, 548);
        QTest::newRow("title bar and borders, moved")
            << QMargins(1, 20, 1, 5) << QRect(1500, 900, 13020, 9000) << QRect(101, 80, 866, 575);
        QTest::newRow("thick frame, above the screen's top")
            << QMargins(4, 30, 4, 4) << QRect(-300, -150, 12345, 8595) << QRect(-16, 20, 815, 539);
    }

    void placementArithmetic()
    {
        QFETCH(QMargins, frame);
        QFETCH(QRect, outer);
        QFETCH(QRect, inner);
        QCOMPARE(WindowPlacement::innerFor(outer, frame), inner);
        QRect stored = outer;
        // One conversion each way could hide a small drift, such as a title bar's height gained at
        // every start. Five rounds would add it up.
        for (int cycle = 0; cycle < 5; ++cycle)
            stored = WindowPlacement::outerOf(WindowPlacement::innerFor(stored, frame), frame);
        QCOMPARE(stored, outer);
    }

    void grownToMinimum_data()
    {
        QTest::addColumn<QRect>("outer");
        QTest::addColumn<QRect>("grown");
        // Width and height are raised separately and the corner stays where it is. In the next row
        // 13000 is kept while 8000 becomes 8595.
        QTest::newRow("laid out") << QRect(120, 750, 12105, 7725) << QRect(120, 750, 12345, 8595);
        QTest::newRow("wider, lower") << QRect(0, 0, 13000, 8000) << QRect(0, 0, 13000, 8595);
        QTest::newRow("larger") << QRect(-15, 30, 13020, 9000) << QRect(-15, 30, 13020, 9000);
    }

    void grownToMinimum()
    {
        QFETCH(QRect, outer);
        QFETCH(QRect, grown);
        QCOMPARE(WindowPlacement::grownToMinimum(outer, 12345, 8595), grown);
    }

    void badStoredValuesKeepTheLaidOutPlace_data()
    {
        QTest::addColumn<QStringList>("values");  // Left, Top, Width, Height, Max
        // One unusable value discards the whole record: Top, Width and Height are good here, yet
        // the window must open at 120, 750 with its minimum size.
        QTest::newRow("not a number") << QStringList({"abc", "900", "13000", "9000", "0"});
        // A fraction is refused, not rounded to a nearby whole number.
        QTest::newRow("fraction") << QStringList({"150.5", "900", "13000", "9000", "0"});
        QTest::newRow("one missing") << QStringList({"", "900", "13000", "9000", "0"});
        QTest::newRow("off every screen") << QStringList({"900000", "900000", "13000", "9000", "0"});
        // The frame ends at -40000 + 13000 = -27000, left of both screens. The value is also below
        // what a signed 16-bit number holds, so cutting it could turn it into a place on a screen.
        QTest::newRow("past 16 bits yet on no screen") << QStringList({"-40000", "-40000", "13000", "9000", "0"});
        // The rectangle is usable here; the Max value of 1 is what makes the record count as bad.
        QTest::newRow("max 1") << QStringList({"1500", "900", "13000", "9000", "1"});
    }

    void badStoredValuesKeepTheLaidOutPlace()
    {
        QFETCH(QStringList, values);
        ConsoleEnv env;
        writeStore(env, {{"Left", values[0]}, {"Top", values[1]}, {"Width", values[2]}, {"Height", values[3]},
                         {"Max", values[4]}});
        frmTolv& f = openConsole();
        QTRY_COMPARE(f.Width(), 12345);
        QCOMPARE(f.Height(), 8595);
        QCOMPARE(f.Left(), 120);
        QCOMPARE(f.Top(), 750);
    }

    void largeStoredValuesAreNotCut()
    {
        // 2400 pixels = 36000 twips: past a 16-bit value, still on the two screens.
        ConsoleEnv env;
        writeStore(env, {{"Left", "0"}, {"Top", "0"}, {"Width", "36000"}, {"Height", "9000"}, {"Max", "0"}});
        frmTolv& f = openConsole();
        QTRY_COMPARE(f.Width(), 36000);
    }

    // Where a stored frame opens, on two screens of 1280 x 1024 pixels
    // (19200 x 15360 twips) side by side: whole on the screens as stored,
    // else whole on the one it shares most with.
    void storedFrameOpensWholeOnAScreen_data()
    {
        QTest::addColumn<QRect>("stored");  // twips
        QTest::addColumn<QRect>("opened");
        QTest::newRow("wholly on the first screen") << QRect(1500, 900, 13020, 9000) << QRect(1500, 900, 13020, 9000);
        // Reaches from 15000 to 28020, over the edge at 19200. The two screens together cover it,
        // so it is not moved.
        QTest::newRow("across both screens") << QRect(15000, 900, 13020, 9000) << QRect(15000, 900, 13020, 9000);
        QTest::newRow("title bar above the top, as an earlier build wrote")
            << QRect(1500, -1650, 12345, 8595) << QRect(1500, 0, 12345, 8595);
        QTest::newRow("left of the screen") << QRect(-3000, 900, 13020, 9000) << QRect(0, 900, 13020, 9000);
        // The bottom would lie at 18000, so the top moves up to 15360 - 9000 = 6360. The next row
        // does the same sideways at the far edge of the second screen: 38400 - 13020 = 25380.
        QTest::newRow("beyond the bottom") << QRect(1500, 9000, 13020, 9000) << QRect(1500, 6360, 13020, 9000);
        QTest::newRow("beyond the right of the second screen")
            << QRect(30000, 900, 13020, 9000) << QRect(25380, 900, 13020, 9000);
        // Moving cannot help a frame taller than the screen, so its height is cut to 15360 while
        // left and width stay.
        QTest::newRow("taller than the screen") << QRect(1500, 0, 13020, 16200) << QRect(1500, 0, 13020, 15360);
        QTest::newRow("larger than the screen, off its corner")
            << QRect(-600, -600, 28500, 16200) << QRect(0, 0, 19200, 15360);
    }

    void storedFrameOpensWholeOnAScreen()
    {
        QFETCH(QRect, stored);
        QFETCH(QRect, opened);
        // The expected values hold only for the two screens set up in main, so another screen
        // setup fails here with a clear cause.
        QCOMPARE(QGuiApplication::screens().size(), 2);
        ConsoleEnv env;
        writeStore(env, {{"Left", QString::number(stored.x())}, {"Top", QString::number(stored.y())},
                         {"Width", QString::number(stored.width())}, {"Height", QString::number(stored.height())},
                         {"Max", "0"}});
        frmTolv& f = openConsole();
        QTRY_COMPARE(QRect(f.Left(), f.Top(), f.Width(), f.Height()), opened);
    }

    // The arithmetic alone, with a desktop's panel and screens of two sizes.
    void fittedToScreens_data()
    {
        QTest::addColumn<QList<QRect>>("areas");  // twips
        QTest::addColumn<QRect>("stored");
        QTest::addColumn<QRect>("opened");
        // In twips 768 * 15 = 11520, and the panel takes 30 * 15 = 450 from the top, leaving
        // 11070.
        const QRect laptop(0, 450, 15360, 11070);  // 1024 x 768 below a 30-pixel panel
        const QList<QRect> one{laptop};
        const QList<QRect> two{QRect(0, 0, 28800, 16200), QRect(28800, 0, 15360, 11520)};  // 1920 x 1080, 1024 x 768
        QTest::newRow("under the panel") << one << QRect(600, 0, 12345, 8595) << QRect(600, 450, 12345, 8595);
        QTest::newRow("enlarged on a larger screen")
            << one << QRect(300, 300, 28500, 15750) << QRect(0, 450, 15360, 11070);
        // The stored width of 12000 is raised to the minimum, which this 13000 wide area still has
        // room for.
        QTest::newRow("never below the minimum")
            << QList<QRect>{QRect(0, 0, 13000, 9000)} << QRect(-300, -300, 12000, 9000) << QRect(0, 0, 12345, 9000);
        // A screen narrower than the minimum: the window takes its width, no more.
        QTest::newRow("never past a screen smaller than the minimum")
            << QList<QRect>{QRect(0, 0, 12000, 6585)} << QRect(-300, -300, 13000, 9000) << QRect(0, 0, 12000, 6585);
        // The frame touches only the smaller screen, from 9000 down to 11520, so it moves up there
        // to 11520 - 8595 = 2925. Its left stays, as 30000 + 12345 is within 44160.
        QTest::newRow("in the hole below the smaller screen")
            << two << QRect(30000, 9000, 12345, 8595) << QRect(30000, 2925, 12345, 8595);
        // The frame starts at 12000, below the smaller screen's end at 11520, so it shares space
        // with the larger one alone. It is pushed back into that corner: 28800 - 12345 = 16455 and
        // 16200 - 8595 = 7605.
        QTest::newRow("mostly on the larger screen")
            << two << QRect(20000, 12000, 12345, 8595) << QRect(16455, 7605, 12345, 8595);
        // 20000 is no multiple of 15 and still stays, because a frame already whole on the screens
        // is returned as stored.
        QTest::newRow("whole, across both") << two << QRect(20000, 900, 12345, 8595) << QRect(20000, 900, 12345, 8595);
        // Once a frame has to move, it lands on whole pixels: 460 becomes 31 * 15 = 465, and 8601
        // becomes 573 * 15 = 8595.
        QTest::newRow("odd twips moved to whole pixels")
            << one << QRect(-100, 460, 12346, 8601) << QRect(0, 465, 12345, 8595);
    }

    void fittedToScreens()
    {
        QFETCH(QList<QRect>, areas);
        QFETCH(QRect, stored);
        QFETCH(QRect, opened);
        QCOMPARE(WindowPlacement::fittedToScreens(stored, areas, 12345, 8595), opened);
    }

    void closeBox_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("stays");
        QTest::newRow("No") << int(vbNo) << true;
        QTest::newRow("Yes") << int(vbYes) << false;
    }

    void closeBox()
    {
        QFETCH(int, answer);
        QFETCH(bool, stays);
        ConsoleEnv env;
        frmTolv& f = openConsole();
        QTRY_COMPARE(f.Width(), 12345);
        // The answer has to be queued before the close, because the question comes up while the
        // window is closing.
        env.msgs().answers << answer;
        f.close();
        ConsoleEnv::settle();
        QCOMPARE(env.msgs().shown.size(), 1);
        QCOMPARE(env.msgs().shown[0].prompt, QString("Do you want to exit the application?"));
        QCOMPARE(env.msgs().shown[0].title, QString("Exit Application"));
        // Compares only the low three bits, which hold the button set, so an icon or
        // default-button flag may change without failing the test.
        QCOMPARE(env.msgs().shown[0].buttons & 0x7, int(vbYesNo));
        QCOMPARE(Forms::isLoaded<frmTolv>(), stays);
        // The position is kept either way.
        QCOMPARE(stored(env, "Max"), QString("0"));
    }

    void exitCommandsAskOnce_data()
    {
        QTest::addColumn<bool>("menu");
        QTest::addColumn<int>("answer");
        QTest::newRow("button, Yes") << false << int(vbYes);
        QTest::newRow("button, No") << false << int(vbNo);
        QTest::newRow("menu, Yes") << true << int(vbYes);
        QTest::newRow("menu, No") << true << int(vbNo);
    }

    void exitCommandsAskOnce()
    {
        QFETCH(bool, menu);
        QFETCH(int, answer);
        ConsoleEnv env;
        frmTolv& f = openConsole();
        QTRY_COMPARE(f.Width(), 12345);
        env.msgs().answers << answer;
        if (menu)
            f.mnuExit->trigger();
        else
            QTest::mouseClick(f.cmdExit, Qt::LeftButton);
        ConsoleEnv::settle();
        // Exactly one prompt: the closing that follows a Yes must not ask a second time.
        QCOMPARE(env.msgs().prompts(), QStringList({"Do you want to exit the application?"}));
        QCOMPARE(Forms::isLoaded<frmTolv>(), answer == vbNo);
        // Unlike the close box, which saves even after No, these commands leave the store
        // untouched when the answer is No.
        QCOMPARE(storedKeys(env).isEmpty(), answer == vbNo);
    }

    void programUnloadSavesWithoutAsking()
    {
        ConsoleEnv env;
        frmTolv& f = openConsole();
        QTRY_COMPARE(f.Width(), 12345);
        closeByProgram(f);
        QVERIFY(env.msgs().shown.isEmpty());
        QCOMPARE(stored(env, "Width"), QString("12345"));
        QCOMPARE(stored(env, "Max"), QString("0"));
    }

    void sessionEndAsksNothing()
    {
        ConsoleEnv env;
        frmTolv& f = openConsole();
        QTRY_COMPARE(f.Width(), 12345);
        f.sessionEnding();
        // Checked before the close, which shows that sessionEnding saves the position by itself.
        // The close after it must then go through without a question.
        QCOMPARE(stored(env, "Max"), QString("0"));
        f.close();
        ConsoleEnv::settle();
        QVERIFY(env.msgs().shown.isEmpty());
        QVERIFY(!Forms::isLoaded<frmTolv>());
    }

    void helpOpensTheConsoleHelp()
    {
        ConsoleEnv env;
        frmTolv& f = openConsole();
        f.mnuView->trigger();
        // The help request is recorded by the environment, so the test compares the path asked
        // for.
        QCOMPARE(env.help().requests, QStringList({"contents:" + env.examBay() + "/quorvane-Tolv-help.chm"}));
    }

    void builtHelpHasItsDefaultTopic()
    {
        // Tests only that the file is present, in the directory the build passes in as
        // TOLV_EXAM_BAY_DIR rather than the environment's own exam bay.
        QVERIFY(QFile::exists(QString(TOLV_EXAM_BAY_DIR) + "/quorvane-Tolv-help.chm"));
    }

    void aboutBox()
    {
        ConsoleEnv env;
        frmTolv& f = openConsole();
        QStringList seen;
        // The script plays the person at the modal box, so it is registered before the menu
        // command shows it. It is keyed by form name, which is what makes the cast to frmAbout
        // valid. It has to end with Escape, which closes the box.
        env.modal().scripts["frmAbout"] = [&](VbForm& form) {
            auto& about = static_cast<frmAbout&>(form);
            seen << about.lblTitle->text() << about.lblDescription->text() << about.lblVersion->text();
            QVERIFY(!about.cmdOK->isVisible());
            QCOMPARE(about.cmdOK->text(), QString("Close"));
            // Enter presses no button a person cannot see: the box stays.
            QTest::keyClick(&about, Qt::Key_Return);
            QVERIFY(Forms::isLoaded<frmAbout>());
            QTest::keyClick(&about, Qt::Key_Escape);
        };
        f.mnuAbout->trigger();
        ConsoleEnv::settle();
        QCOMPARE(env.modal().shown, QStringList({"frmAbout"}));
        QCOMPARE(seen, QStringList({"Tolvern Console",
                                    "Tolvern Console allows you to use all the practice exams downloaded and "
                                    "installed from QuorVane.",
                                    "Version : 2.3.0"}));
        QVERIFY(!Forms::isLoaded<frmAbout>());
        QVERIFY(Forms::isLoaded<frmTolv>());
    }

    // A one-line box of the console takes text by the trainer's rule; the
    // console has none today, and one added without the rule fails here.
    void everyOneLineBoxTakesTheRule()
    {
        ConsoleEnv env;
        openConsole();
        // Loads the other forms without showing them, as allWidgets finds only widgets that exist.
        Forms::get<frmAbout>();
        Forms::get<frmDownload>();
        ConsoleEnv::settle();
        for (QWidget* w : QApplication::allWidgets()) {
            if (const auto* box = qobject_cast<QLineEdit*>(w))
                QVERIFY2(qobject_cast<const SingleLineText*>(box->validator()), qPrintable(box->objectName()));
        }
    }
};

// The window's placement needs room the offscreen platform's one screen of
// 800 x 600 does not give (it is narrower than the window's minimum): two
// screens of 1280 x 1024 side by side.
int main(int argc, char* argv[])
{
    // Declared before the application, so the directory with the screen description outlives it.
    QTemporaryDir dir;
    const QString config = dir.path() + "/screens.json";
    QFile f(config);
    if (!f.open(QIODevice::WriteOnly))
        return 1;
    f.write(R"({"screens": [
        {"name": "left", "x": 0, "y": 0, "width": 1280, "height": 1024, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
        {"name": "right", "x": 1280, "y": 0, "width": 1280, "height": 1024, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}
    ]})");
    // Closing flushes the text to disk before the platform plugin reads it.
    f.close();
    // The plugin is chosen when QApplication is constructed, so the variable must be set before
    // that. A run on a different platform keeps its setting; an offscreen one, or none, is
    // replaced by the two screens.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform.startsWith("offscreen"))
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config));
    QApplication app(argc, argv);
    TestConsoleWindow test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_console_window.moc"

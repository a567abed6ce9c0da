// What a person sees of the console: its window on each tab, at its laid-out
// size and maximised, its about window and its download dialog, with every
// visible control whole inside its parent and every text within its control.

#include "ConsoleEnv.h"
#include "Forms.h"
#include "LayoutCheck.h"
#include "PictureBox.h"
#include "Twips.h"
#include "VbLabel.h"
#include "VbScrollBar.h"
#include "frmAbout.h"
#include "frmDownload.h"
#include "frmTolv.h"

#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSizeGrip>
#include <QStatusBar>
#include <QSettings>
#include <QTabWidget>
#include <QtMath>
#include <QtTest>

namespace {

// Parts of the console that lie past their parent's edge on purpose.
const QList<LayoutCheck::Allowance>& designedClipping()
{
    static const QList<LayoutCheck::Allowance> list = {
        {"frmTolv/Line*", LayoutCheck::Kind::Outside,
         "a rule across the whole window: its far end lies past the edge and it shows the same either way"},
        {"frmAbout/Image1", LayoutCheck::Kind::Outside,
         "the side banner is taller and wider than its picture box, which shows a cut-out of it"},
    };
    return list;
}

QString faultsOf(const QWidget& w)
{
    return LayoutCheck::Faults(&w, designedClipping()).join('\n');
}

}  // namespace

class TestConsoleLayout : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        Forms::discardAll();
        ConsoleEnv::settle();
    }

    void tabs_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("maximised");
        QTest::newRow("installed exams") << 0 << false;
        QTest::newRow("installed exams maximised") << 0 << true;
        QTest::newRow("available exams") << 1 << false;
        QTest::newRow("available exams maximised") << 1 << true;
    }

    void tabs()
    {
        QFETCH(int, tab);
        QFETCH(bool, maximised);
        ConsoleEnv env;
        for (int i = 1; i <= 8; ++i)
            env.addExamFolder(QString("X%1-000(Exam %1)").arg(i, 2, 10, QChar('0')));
        frmTolv& f = Forms::get<frmTolv>();
        Forms::show(f);
        ConsoleEnv::settle();
        f.SSTab1->setCurrentIndex(tab);
        if (maximised) {
            f.setWindowStateValue(VbForm::vbMaximized);
            QTRY_VERIFY(f.isMaximized());
        }
        ConsoleEnv::settle();
        const QString faults = faultsOf(f);
        QVERIFY2(faults.isEmpty(), qPrintable(faults));
    }

    // Each row's Home link stands level with its row: the top of its text on
    // the top of the row's exam title (both in the list's font, both capitals
    // first), as the first row's is, at the laid-out size and maximised,
    // before and after the list is scrolled.
    void homeLinksLevelWithTheirRows_data()
    {
        QTest::addColumn<QString>("size");
        QTest::newRow("laid-out size") << "laid out";
        QTest::newRow("wider") << "wider";
        QTest::newRow("maximised") << "maximised";
        QTest::newRow("maximised and back") << "maximised and back";
    }

    void homeLinksLevelWithTheirRows()
    {
        QFETCH(QString, size);
        ConsoleEnv env;
        for (int i = 1; i <= 8; ++i)
            env.addExamFolder(QString("X%1-000(Exam %1)").arg(i, 2, 10, QChar('0')));
        frmTolv& f = Forms::get<frmTolv>();
        Forms::show(f);
        ConsoleEnv::settle();
        if (size == "wider") {
            f.setWidth(f.Width() + 3000);
        } else if (size.startsWith("maximised")) {
            f.setWindowStateValue(VbForm::vbMaximized);
            QTRY_VERIFY(f.isMaximized());
            if (size.endsWith("back")) {
                ConsoleEnv::settle();
                f.setWindowStateValue(VbForm::vbNormal);
                QTRY_VERIFY(!f.isMaximized());
            }
        }
        ConsoleEnv::settle();
        QVERIFY(f.lblHome.indexes().size() >= 7);
        for (const char* when : {"as opened", "scrolled"}) {
            if (QString(when) == "scrolled") {
                QVERIFY(f.VScroll1->isVisible());
                f.VScroll1->setValue(f.VScroll1->singleStep());
                ConsoleEnv::settle();
            }
            const QImage list = f.Picture2->grab().toImage();
            const double s = list.devicePixelRatio();
            const QColor paper = list.pixelColor(1, 1);
            // The first device row of a label's text: its first row with ink.
            const auto inkTop = [&](const QWidget* label) -> int {
                const QRect r(label->mapTo(f.Picture2, QPoint(0, 0)), label->size());
                for (int y = qCeil(r.top() * s); y < int(r.bottom() * s); ++y) {
                    for (int x = qCeil(r.left() * s); x < int(r.right() * s); ++x) {
                        if (qAbs(qGray(list.pixel(x, y)) - qGray(paper.rgb())) > 60)
                            return y;
                    }
                }
                return -1;
            };
            int rows = 0;
            for (const int i : f.lblHome.indexes()) {
                const QRect inList = f.Picture2->rect();
                if (f.lblHome(i)->isHidden() || !inList.contains(f.lblHome(i)->geometry())
                    || !inList.contains(f.lblExamName(i)->geometry()))
                    continue;
                ++rows;
                const int home = inkTop(f.lblHome(i));
                const int title = inkTop(f.lblExamName(i));
                QVERIFY(home >= 0 && title >= 0);
                QVERIFY2(qAbs(home - title) <= 1, qPrintable(QString("%1, row %2: Home's text begins at device row "
                                                                     "%3, its title's at %4")
                                                                 .arg(when)
                                                                 .arg(i)
                                                                 .arg(home)
                                                                 .arg(title)));
            }
            QVERIFY(rows >= 2);
        }
    }

    // The window itself shows nothing but its background along its bottom
    // edge, and has no status bar or size grip: the thin handle with two grips
    // under it on a desktop is the window manager's frame, outside it.
    void bottomEdgeIsTheWindowsOwn_data()
    {
        QTest::addColumn<bool>("maximised");
        QTest::newRow("laid-out size") << false;
        QTest::newRow("maximised") << true;
    }

    void bottomEdgeIsTheWindowsOwn()
    {
        QFETCH(bool, maximised);
        ConsoleEnv env;
        frmTolv& f = Forms::get<frmTolv>();
        Forms::show(f);
        ConsoleEnv::settle();
        if (maximised) {
            f.setWindowStateValue(VbForm::vbMaximized);
            QTRY_VERIFY(f.isMaximized());
        }
        ConsoleEnv::settle();
        QVERIFY(f.findChildren<QStatusBar*>().isEmpty());
        QVERIFY(f.findChildren<QSizeGrip*>().isEmpty());
        // Where the screen is too small for the window, its scroll bars run
        // along the bottom, whole: that row is the bars' own.
        auto* scroller = f.findChild<QScrollArea*>("frmTolv_scroller");
        QVERIFY(scroller);
        if (QScrollBar* bar = scroller->horizontalScrollBar(); bar->isVisible()) {
            const QRect shown(bar->mapTo(&f, QPoint(0, 0)), bar->size());
            QCOMPARE(shown.bottom(), f.height() - 1);
            QVERIFY(bar->height() >= bar->sizeHint().height());
            return;
        }
        const QImage image = f.grab().toImage();
        const QColor background = f.palette().color(QPalette::Window);
        for (int y = image.height() - 6; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                QVERIFY2(image.pixelColor(x, y) == background,
                         qPrintable(QString("device pixel %1,%2 is %3").arg(x).arg(y).arg(image.pixelColor(x, y).name())));
        }
    }

    // On any screen and at any scale the window opens inside the screen's
    // free area, the close box and Exit in reach (what does not fit scrolls);
    // a hide and show keeps its size, and Exit keeps the size it was left at.
    void windowFitsTheScreen()
    {
        ConsoleEnv env;
        frmTolv& f = Forms::get<frmTolv>();
        Forms::show(f);
        QTRY_VERIFY(f.isVisible());
        QTRY_VERIFY(f.placementSettled());
        ConsoleEnv::settle();
        const QRect area = f.screen()->availableGeometry();
        const QRect frame = f.frameGeometry();
        QVERIFY2(area.contains(frame), qPrintable(QString("%1,%2 %3x%4 on %5x%6")
                                                     .arg(frame.x()).arg(frame.y()).arg(frame.width())
                                                     .arg(frame.height()).arg(area.width()).arg(area.height())));
        // As large as the design's minimum where the screen has room for it.
        const QSize design(Twips::toPixels(12345), Twips::toPixels(8595));
        QCOMPARE(frame.size(), design.boundedTo(area.size()));
        auto* scroller = f.findChild<QScrollArea*>("frmTolv_scroller");
        QVERIFY(scroller);
        scroller->ensureWidgetVisible(f.cmdExit, 0, 0);
        const QRect exitShown(f.cmdExit->mapTo(scroller->viewport(), QPoint(0, 0)), f.cmdExit->size());
        QVERIFY(scroller->viewport()->rect().contains(exitShown));

        f.hide();
        ConsoleEnv::settle();
        Forms::show(f);
        QTRY_VERIFY(f.isVisible());
        ConsoleEnv::settle();
        QCOMPARE(f.frameGeometry(), frame);

        env.msgs().answers << vbYes;
        QTest::mouseClick(f.cmdExit, Qt::LeftButton);
        ConsoleEnv::settle();
        QVERIFY(!Forms::isLoaded<frmTolv>());
        QSettings stored(env.settingsFile(), QSettings::IniFormat);
        QCOMPARE(stored.value("FrmTolv/Width").toString(), QString::number(Twips::fromPixels(frame.width())));
        QCOMPARE(stored.value("FrmTolv/Height").toString(), QString::number(Twips::fromPixels(frame.height())));
        QCOMPARE(stored.value("FrmTolv/Left").toString(), QString::number(Twips::fromPixels(frame.x())));
        QCOMPARE(stored.value("FrmTolv/Top").toString(), QString::number(Twips::fromPixels(frame.y())));
    }

    void about()
    {
        ConsoleEnv env;
        frmAbout& a = Forms::get<frmAbout>();
        Forms::show(a);
        ConsoleEnv::settle();
        const QString faults = faultsOf(a);
        QVERIFY2(faults.isEmpty(), qPrintable(faults));
    }

    void download()
    {
        ConsoleEnv env;
        frmDownload& d = Forms::get<frmDownload>();
        Forms::show(d);
        ConsoleEnv::settle();
        const QString faults = faultsOf(d);
        QVERIFY2(faults.isEmpty(), qPrintable(faults));
    }
};

QTEST_MAIN(TestConsoleLayout)
#include "tst_console_layout.moc"

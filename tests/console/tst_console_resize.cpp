/*
 * Checks how FormRelayout::ResizeForm moves, stretches and re-fonts controls when a window grows.
 * A test puts controls into a Fixture, shows it at 12000 x 9000 and calls ResizeForm once, which
 * records the starting geometry. setInner then enlarges the window and calls ResizeForm again, and
 * the result is compared in twips. Controls must therefore be declared and placed before the first
 * call, since one added later has no record to scale from.
 */
#include "ConsoleEnv.h"
#include "ControlArray.h"
#include "Controls.h"
#include "Fonts.h"
#include "FormRelayout.h"
#include "PictureBox.h"
#include "Twips.h"
#include "VbForm.h"
#include "VbLabel.h"
#include "VbLine.h"
#include "VbOptionButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <functional>

namespace MR = FormRelayout;

namespace {

// A window of 12000 x 9000 twips inside, relaid out by the console's rule.
class Fixture : public VbForm {
public:
    explicit Fixture(const QString& name = "frmTolv") : VbForm(name) { setClientSize(12000, 9000); }

    void showAt12000x9000()
    {
        show();
        QTRY_COMPARE(ScaleWidth(), 12000);
        QTRY_COMPARE(ScaleHeight(), 9000);
    }

    // Waits until the window really has the new inner size before the relayout, because ResizeForm
    // run against the old size would scale by the wrong factor.
    void setInner(int w, int h)
    {
        setClientSize(w, h);
        QTRY_COMPARE(ScaleWidth(), w);
        QTRY_COMPARE(ScaleHeight(), h);
        MR::ResizeForm(*this);
    }
};

using Maker = std::function<QWidget*(QWidget*, const QString&)>;

// Wraps creation and declaration in one callable, so that a data row can carry a control type as a
// value. The declared name matters as much as the type, because some names have a rule of their
// own.
template <class W>
Maker maker()
{
    return [](QWidget* parent, const QString& name) {
        W* w = new W(parent);
        Controls::declare(w, name);
        return w;
    };
}

}  // namespace

class TestConsoleResize : public QObject {
    Q_OBJECT

private slots:
    // Recorded at 100, 200; 300 x 250 in a window of 12000 x 9000, then laid
    // out at 18000 x 10800 (150 % wide, 120 % high).
    void rule_data()
    {
        QTest::addColumn<Maker>("make");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("expected");
        // Left, top and width follow the window: 100 * 1.5 = 150, 200 * 1.2 = 240, 300 * 1.5 =
        // 450. Plain scaling would make the height 250 * 1.2 = 300, so any other height below is a
        // rule for that type or name.
        QTest::newRow("label") << maker<VbLabel>() << "lblExamName" << QRect(150, 240, 450, 360);
        QTest::newRow("command button") << maker<QPushButton>() << "CmdStart" << QRect(150, 240, 450, 400);
        QTest::newRow("text box") << maker<QLineEdit>() << "txtAny" << QRect(150, 240, 450, 400);
        QTest::newRow("option button") << maker<VbOptionButton>() << "roExam" << QRect(150, 240, 450, 495);
        QTest::newRow("check box") << maker<QCheckBox>() << "chkAny" << QRect(150, 240, 450, 300);
        QTest::newRow("picture box") << maker<PictureBox>() << "Picture2" << QRect(150, 240, 450, 300);
        // Integer arithmetic from left to right: 250 * 120 = 30000, and 30000 / 110 = 272.
        QTest::newRow("cmdExit") << maker<QPushButton>() << "cmdExit" << QRect(150, 240, 450, 250 * 120 / 110);
        // The one row whose width stays at its recorded 300 instead of growing to 450.
        QTest::newRow("cmdDownld1") << maker<QPushButton>() << "cmdDownld1" << QRect(150, 240, 300, 375);
        QTest::newRow("PicBox") << maker<PictureBox>() << "PicBox" << QRect(150, 240, 450, 1200);
        QTest::newRow("PicBox1") << maker<PictureBox>() << "PicBox1" << QRect(150, 240, 450, 1200);
        QTest::newRow("combo box") << maker<QComboBox>() << "cboAny" << QRect(150, 240, 450, 250);
    }

    void rule()
    {
        QFETCH(Maker, make);
        QFETCH(QString, name);
        QFETCH(QRect, expected);
        // Declared before the form, so it is destroyed after it.
        ConsoleEnv env;
        Fixture f;
        QWidget* w = make(f.client(), name);
        Twips::setGeometry(w, 100, 200, 300, 250);
        f.showAt12000x9000();
        // Records the geometry at 12000 x 9000; the call inside setInner is the one that scales.
        MR::ResizeForm(f);
        f.setInner(18000, 10800);
        QCOMPARE(Twips::geometry(w), expected);
    }

    void lines_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("y");
        // Only the ends' x values scale, 12120 * 1.5 = 18180. Scaling y would give 1560 * 1.2 =
        // 1872, but each name gets its own fixed height instead.
        QTest::newRow("Line1") << "Line1" << 1600;
        QTest::newRow("Line2") << "Line2" << 120;
    }

    void lines()
    {
        QFETCH(QString, name);
        QFETCH(int, y);
        ConsoleEnv env;
        Fixture f;
        auto* line = new VbLine(f.client());
        Controls::declare(line, name);
        line->setEnds(100, 1560, 12120, 1560);
        f.showAt12000x9000();
        MR::ResizeForm(f);
        f.setInner(18000, 10800);
        QCOMPARE(line->X1(), 150);
        QCOMPARE(line->X2(), 18180);
        QCOMPARE(line->Y1(), y);
        QCOMPARE(line->Y2(), y);
    }

    void parkedControlStaysParked()
    {
        ConsoleEnv env;
        Fixture f;
        auto* w = maker<QPushButton>()(f.client(), "CmdUpdate");
        // A control is parked by subtracting 75000 from its left. The offset must survive
        // unscaled: 600 * 1.5 = 900, less 75000, is -74100, whereas scaling the whole value would
        // give -111600.
        Twips::setGeometry(w, 600 - 75000, 200, 300, 250);
        f.showAt12000x9000();
        MR::ResizeForm(f);
        f.setInner(18000, 10800);
        QCOMPARE(Twips::left(w), 900 - 75000);
    }

    void fontsKeepTheirRecordedSize()
    {
        ConsoleEnv env;
        Fixture f;
        auto* label = new VbLabel(f.client());
        Controls::declare(label, "lblLink");
        label->setFont(Fonts::designFont("MS Sans Serif", 8.25));
        auto* button = maker<QPushButton>()(f.client(), "cmdExit");
        button->setFont(Fonts::designFont("Microsoft Sans Serif", 9.75));
        f.showAt12000x9000();
        MR::ResizeForm(f);
        // Changed after the recording, so the relayout has something to undo. The window doubles
        // in size, yet the label must return to its recorded 8 points.
        QFont big = label->font();
        big.setPointSize(20);
        label->setFont(big);
        f.setInner(24000, 18000);
        QCOMPARE(label->font().pointSize(), 8);
        // Already at its recorded whole size: left as designed.
        QCOMPARE(button->font().pointSizeF(), 9.75);
    }

    void rowsLoadedBeforeTheFirstRelayoutScale_data()
    {
        QTest::addColumn<bool>("optedIn");
        QTest::newRow("console window") << true;
        QTest::newRow("window that places its own rows") << false;
    }

    void rowsLoadedBeforeTheFirstRelayoutScale()
    {
        QFETCH(bool, optedIn);
        ConsoleEnv env;
        // The opt-in goes by form name, so the window without it carries a different name.
        Fixture f(optedIn ? "frmTolv" : "frmOther");
        if (optedIn)
            MR::IncludeRunTimeElements(f.Name());
        auto* row0 = new QPushButton(f.client());
        ControlArray<QPushButton> rows(row0);
        Controls::declare(row0, "CmdStart", 0);
        Twips::setGeometry(row0, 5880, 150, 1335, 375);
        QPushButton* row1 = rows.load(1);
        Twips::setGeometry(row1, 5880, 650, 1335, 375);
        f.showAt12000x9000();
        MR::ResizeForm(f);
        f.setInner(24000, 18000);
        // Position and width double, but the height becomes 400 rather than 750, the same value
        // the command button gets in rule_data.
        QCOMPARE(Twips::geometry(row0), QRect(11760, 300, 2670, 400));
        if (optedIn)
            QCOMPARE(Twips::geometry(row1), QRect(11760, 1300, 2670, 400));
        else
            QCOMPARE(Twips::geometry(row1), QRect(5880, 650, 1335, 375));
        // A row loaded after the first relayout has no record and stays put.
        QPushButton* row2 = rows.load(2);
        Twips::setGeometry(row2, 5880, 1150, 1335, 375);
        f.setInner(18000, 13500);
        QCOMPARE(Twips::geometry(row2), QRect(5880, 1150, 1335, 375));
    }
};

QTEST_MAIN(TestConsoleResize)
#include "tst_console_resize.moc"

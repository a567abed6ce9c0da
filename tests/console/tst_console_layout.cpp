// What a person sees of the console: its window on each tab, at its laid-out
// size and maximised, its about window and its download dialog, with every
// visible control whole inside its parent and every text within its control.

#include "ConsoleEnv.h"
#include "Forms.h"
#include "LayoutCheck.h"
#include "frmAbout.h"
#include "frmDownload.h"
#include "frmTolv.h"

#include <QTabWidget>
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

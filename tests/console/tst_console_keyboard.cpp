// The console's windows answer the keyboard as the trainer's do: Enter on a
// focused button does what a click does, and a click leaves the focus where it was.

#include "ConsoleEnv.h"
#include "Forms.h"
#include "frmDownload.h"
#include "frmTolv.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QtTest>

class TestConsoleKeyboard : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        Forms::discardAll();
        ConsoleEnv::settle();
    }

    void enterPressesTheFocusedButton_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("button");
        QTest::newRow("console, Exit") << "frmTolv" << "cmdExit";
        QTest::newRow("console, Start of an exam") << "frmTolv" << "CmdStart";
        QTest::newRow("download, Cancel") << "frmDownload" << "CancelButton";
    }

    void enterPressesTheFocusedButton()
    {
        QFETCH(QString, window);
        QFETCH(QString, button);
        ConsoleEnv env;
        env.addExamFolder("X01-000(Exam 1)");
        VbForm* f = nullptr;
        if (window == "frmTolv")
            f = &Forms::get<frmTolv>();
        else
            f = &Forms::get<frmDownload>();
        Forms::show(*f);
        QVERIFY(QTest::qWaitForWindowActive(f));
        QPointer<QPushButton> b;
        for (QPushButton* candidate : f->findChildren<QPushButton*>(button)) {
            if (candidate->isVisible() && candidate->isEnabled())
                b = candidate;
        }
        QVERIFY2(b, qPrintable(button));
        QSignalSpy clicks(b.data(), &QAbstractButton::clicked);
        b->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), b.data());
        QTest::keyClick(b.data(), Qt::Key_Return);
        QCOMPARE(clicks.count(), 1);
    }

    // A click on a button leaves the focus where it was.
    void clickLeavesTheFocus()
    {
        ConsoleEnv env;
        env.addExamFolder("X01-000(Exam 1)");
        frmTolv& f = Forms::get<frmTolv>();
        Forms::show(f);
        QVERIFY(QTest::qWaitForWindowActive(&f));
        f.SSTab1->setFocus(Qt::TabFocusReason);
        QWidget* before = QApplication::focusWidget();
        QVERIFY(before);
        env.msgs().answers = {int(vbNo)};
        QTest::mouseClick(f.cmdExit, Qt::LeftButton);
        QVERIFY(Forms::isLoaded<frmTolv>());
        QCOMPARE(QApplication::focusWidget(), before);
        QVERIFY(QApplication::focusWidget() != f.cmdExit);
    }
};

QTEST_MAIN(TestConsoleKeyboard)
#include "tst_console_keyboard.moc"

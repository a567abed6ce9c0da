// The console's windows answer the keyboard as the trainer's do: Enter on a
// focused button does what a click does, and a click leaves the focus where it
// was; every exam offered is downloaded without the mouse.

#include "ConsoleEnv.h"
#include "Controls.h"
#include "FocusAfterBox.h"
#include "Forms.h"
#include "KeyboardReach.h"
#include "PictureBox.h"
#include "ScriptedHttpServer.h"
#include "VbLabel.h"
#include "VbOptionButton.h"
#include "frmAbout.h"
#include "frmDownload.h"
#include "frmTolv.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>
#include <functional>

namespace {

// "name(index)" of the control with the focus, or "nothing".
QString focusName()
{
    const QWidget* w = QApplication::focusWidget();
    if (!w)
        return "nothing";
    const int index = Controls::indexOf(w);
    return index < 0 ? w->objectName() : QString("%1(%2)").arg(w->objectName()).arg(index);
}

// Presses Tab at the control with the focus until `reached` holds, at most `most` times.
bool tabUntil(const std::function<bool(QWidget*)>& reached, int most = 12)
{
    for (int i = 0; i < most; ++i) {
        QWidget* at = QApplication::focusWidget();
        if (at && reached(at))
            return true;
        QTest::keyClick(at ? at : QApplication::activeWindow(), Qt::Key_Tab);
    }
    QWidget* at = QApplication::focusWidget();
    return at && reached(at);
}

}  // namespace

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

    void everyControlIsReachable_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("exams");  // exam folders in the bay
        QTest::newRow("console, no exam") << "frmTolv" << 0;
        QTest::newRow("console, three exams") << "frmTolv" << 3;
        QTest::newRow("download") << "frmDownload" << 1;
        QTest::newRow("about") << "frmAbout" << 1;
    }

    // Every control a person can act on, the links included, is reached by Tab
    // from the window's start or by an access key that nothing else of the window has.
    void everyControlIsReachable()
    {
        QFETCH(QString, window);
        QFETCH(int, exams);
        ConsoleEnv env;
        for (int i = 1; i <= exams; ++i)
            env.addExamFolder(QString("X0%1-000(Exam %1)").arg(i));
        VbForm* f = nullptr;
        if (window == "frmTolv")
            f = &Forms::get<frmTolv>();
        else if (window == "frmDownload")
            f = &Forms::get<frmDownload>();
        else
            f = &Forms::get<frmAbout>();
        Forms::show(*f);
        QVERIFY(QTest::qWaitForWindowActive(f));
        ConsoleEnv::settle();
        const QStringList missed = KeyboardReach::unreachable(f);
        QVERIFY2(missed.isEmpty(), qPrintable("not reached: " + missed.join(", ")));
        const QStringList shared = KeyboardReach::sharedAccessKeys(f);
        QVERIFY2(shared.isEmpty(), qPrintable("shared access keys: " + shared.join("; ")));
    }

    // Enter and Space on a focused link do what its click does.
    void enterOnALink_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<int>("key");
        QTest::newRow("website, Enter") << "lblLink" << int(Qt::Key_Return);
        QTest::newRow("Home, Space") << "lblHome" << int(Qt::Key_Space);
    }

    void enterOnALink()
    {
        QFETCH(QString, link);
        QFETCH(int, key);
        ConsoleEnv env;
        env.addExamFolder("X01-000(Exam 1)");
        frmTolv& f = Forms::get<frmTolv>();
        Forms::show(f);
        QVERIFY(QTest::qWaitForWindowActive(&f));
        VbLabel* target = nullptr;
        for (VbLabel* l : f.findChildren<VbLabel*>(link)) {
            if (l->isVisible())
                target = l;
        }
        QVERIFY(target && target->KeyboardLink());
        QSignalSpy clicks(target, &VbLabel::Click);
        target->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), target);
        QTest::keyClick(target, Qt::Key(key));
        QCOMPARE(clicks.count(), 1);
    }

    void downloadFromTheKeyboard_data()
    {
        QTest::addColumn<bool>("sampleInstalled");
        QTest::addColumn<int>("firstOffered");
        // As shipped: the sample exam is installed, the first row cannot be downloaded.
        QTest::newRow("shipped, the sample installed") << true << 1;
        QTest::newRow("shipped, nothing installed") << false << 0;
    }

    // With the console's own rows, the keyboard alone reaches the chosen
    // exam of the available list, moves the choice and downloads the exam chosen.
    void downloadFromTheKeyboard()
    {
        QFETCH(bool, sampleInstalled);
        QFETCH(int, firstOffered);
        ConsoleEnv env;
        if (sampleInstalled)
            env.addExamFolder("G47-318(Sample Exam)");
        ScriptedHttpServer server;
        env.exec("UPDATE AvailExams SET Link = ? || '/setup/' || ExamNum || '-setup'", {server.base()});
        frmTolv& f = Forms::get<frmTolv>();
        Forms::show(f);
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QCOMPARE(f.availChoice(), firstOffered);

        QVERIFY2(tabUntil([](QWidget* w) { return qobject_cast<QTabBar*>(w) != nullptr; }), qPrintable(focusName()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QCOMPARE(f.SSTab1->currentIndex(), 1);

        // Tab comes into the list on the chosen exam.
        QVERIFY2(tabUntil([&](QWidget* w) { return f.Picture5->isAncestorOf(w); }), qPrintable(focusName()));
        QCOMPARE(focusName(), QString("roExam1(%1)").arg(firstOffered));
        QVERIFY(f.roExam1(firstOffered)->Value());

        // The arrow chooses the next exam, and Tab goes on to its button.
        const int chosen = firstOffered + 1;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(focusName(), QString("roExam1(%1)").arg(chosen));
        QVERIFY(f.roExam1(chosen)->Value());
        QCOMPARE(f.availChoice(), chosen);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(focusName(), QString("cmdDownld1(%1)").arg(chosen));

        const QString examNum = f.roExam1(chosen)->text();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(server.requests.size(), 1);
        QVERIFY2(server.requests[0].line.startsWith("GET /setup/" + examNum.toUtf8() + "-setup "),
                 server.requests[0].line.constData());
        QVERIFY2(!env.msgs().prompts().contains("Please select 'Download' Button of selected exam"),
                 qPrintable(env.msgs().prompts().join('\n')));
    }

    void focusShowsAfterABox_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("tab");
        QTest::newRow("an installed exam's option") << "roExam" << 0;
        QTest::newRow("an available exam's option") << "roExam1" << 1;
        QTest::newRow("the tabs") << "tabs" << 0;
    }

    // After a box closes, the control that has the focus shows it, whether
    // or not a key had moved the focus in the window before.
    void focusShowsAfterABox()
    {
        QFETCH(QString, control);
        QFETCH(int, tab);
        ConsoleEnv env;
        env.addExamFolder("X01-000(Exam 1)");
        frmTolv& f = Forms::get<frmTolv>();
        Forms::show(f);
        QVERIFY(QTest::qWaitForWindowActive(&f));
        f.SSTab1->setCurrentIndex(tab);
        QWidget* target = control == "roExam" ? static_cast<QWidget*>(f.roExam(0))
                          : control == "roExam1" ? static_cast<QWidget*>(f.roExam1(f.availChoice()))
                                                 : f.SSTab1->findChild<QTabBar*>();
        QVERIFY(target && target->isVisible());
        // A click on Exit Application leaves the focus where it is; No to its question.
        FocusAfterBox::check(target, [&] { QTest::mouseClick(f.cmdExit, Qt::LeftButton); });
        QVERIFY(Forms::isLoaded<frmTolv>());
    }

    // The same where a window manager gives the focus back, as on a desktop.
    void focusShowsAfterABoxOnADesktop()
    {
        if (qgetenv("QT_QPA_PLATFORM") != "offscreen")
            QSKIP("this is the run on the X server");
        const QString failed = FocusAfterBox::runOnADesktop("focusShowsAfterABox");
        if (failed.startsWith("SKIP "))
            QSKIP(qPrintable(failed));
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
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

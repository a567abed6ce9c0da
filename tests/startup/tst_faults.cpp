// Faults after a good start: a database another connection holds locked, a
// table gone while a window is open, a draw that fails half-way, and user
// text that looks like markup. Each is reported and the window stays usable.

#include "BankHolder.h"
#include "Forms.h"
#include "Module1.h"
#include "TestBase.h"
#include "VbOptionButton.h"
#include "frmExam.h"
#include "frmLogin.h"
#include "frmMode.h"
#include "frmSignUp.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <chrono>

using namespace Module1;

namespace {

frmMode& modeWithExamChosen()
{
    frmMode& mode = Forms::get<frmMode>();
    Forms::show(mode);
    mode.optExam->setValue(true);
    mode.optExamNum(1)->setValue(true);
    return mode;
}

}  // namespace

class TestFaults : public QObject {
    Q_OBJECT
private slots:
    void lockedDatabaseIsReportedWithinSeconds();
    void lockHeldLongerThanTheBusyTimeIsWaitedForOnce();
    void faultInALaterHandler_data();
    void faultInALaterHandler();
    void failedDrawKeepsThePreviousTest();
    void markupInAUserNameShowsAsTyped();
};

void TestFaults::lockedDatabaseIsReportedWithinSeconds()
{
    TestEnv env(TestEnv::Bank::Sample);
    frmLogin& login = Forms::get<frmLogin>();
    Forms::show(login);

    Connection other;
    const QSettings settings(env.folder() + "/tessaro-user.conf", QSettings::IniFormat);
    other.Open("other", ConnectTarget(), settings.value("Database/Password").toString());
    other.Execute("BEGIN EXCLUSIVE");

    login.cboUname->setEditText("Default User");
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(login.cmdEnter, Qt::LeftButton);
    const qint64 waited = clock.elapsed();
    QVERIFY2(waited < 15000, qPrintable(QString::number(waited)));
    QCOMPARE(env.msgs().shown.size(), 1);
    QVERIFY2(env.msgs().shown[0].prompt.contains(QRegularExpression("^\\d+ - .*locked")),
             qPrintable(env.msgs().shown[0].prompt));
    QVERIFY(Forms::isLoaded<frmLogin>() && login.isVisible());
    QVERIFY(!Forms::isLoaded<frmMode>());

    // Once the other side lets go, the same window works.
    other.Execute("ROLLBACK");
    other.Close();
    env.msgs().clear();
    QTest::mouseClick(login.cmdEnter, Qt::LeftButton);
    QVERIFY2(env.msgs().shown.isEmpty(), qPrintable(env.msgs().prompts().join('\n')));
    QVERIFY(Forms::isLoaded<frmMode>());
}

void TestFaults::lockHeldLongerThanTheBusyTimeIsWaitedForOnce()
{
    // Another program holds the database for 7 s. The trainer waits its busy
    // time of 5 s once for the statement and reports; waiting twice would
    // outlast the lock and hide it.
    TestEnv env(TestEnv::Bank::Sample);
    frmLogin& login = Forms::get<frmLogin>();
    Forms::show(login);
    BankHolder holder(env, "BEGIN EXCLUSIVE", std::chrono::seconds(7));
    if (!holder.failure().isEmpty())
        QFAIL(qPrintable(holder.failure()));

    login.cboUname->setEditText("Default User");
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(login.cmdEnter, Qt::LeftButton);
    const qint64 waited = clock.elapsed();
    holder.join();

    QCOMPARE(env.msgs().shown.size(), 1);
    QVERIFY2(env.msgs().shown[0].prompt.contains(QRegularExpression("^\\d+ - .*locked")),
             qPrintable(env.msgs().shown[0].prompt));
    QVERIFY2(waited >= 4500 && waited < 6900, qPrintable(QString::number(waited)));
    QVERIFY(!Forms::isLoaded<frmMode>());
}

void TestFaults::faultInALaterHandler_data()
{
    QTest::addColumn<QString>("dropped");
    QTest::addColumn<bool>("closeBox");  // else Next, with an exam chosen
    QTest::addColumn<QString>("told");   // the box's text, the table's name standing for the description
    QTest::newRow("close box, User gone") << "User" << true << "^\\d+ - .*User";
    QTest::newRow("Next, QuestIds gone")
        << "QuestIds" << false
        << "^The exam was not started: .* \\(\\d+ - .*QuestIds.*\\)\\. .*Next again\\.$";
    QTest::newRow("Next, AdminConfig gone")
        << "AdminConfig" << false
        << "^The exam was not started: .* \\(\\d+ - .*AdminConfig.*\\)\\. .*Next again\\.$";
}

void TestFaults::faultInALaterHandler()
{
    QFETCH(QString, dropped);
    QFETCH(bool, closeBox);
    QFETCH(QString, told);
    TestEnv env(TestEnv::Bank::Sample);
    frmMode& mode = modeWithExamChosen();
    env.exec("DROP TABLE " + dropped);

    if (closeBox)
        mode.close();
    else
        QTest::mouseClick(mode.cmdNext, Qt::LeftButton);
    TestEnv::settle();

    QCOMPARE(env.msgs().shown.size(), 1);
    QVERIFY2(env.msgs().shown[0].prompt.contains(QRegularExpression(told)), qPrintable(env.msgs().shown[0].prompt));
    QVERIFY(Forms::isLoaded<frmMode>() && mode.isVisible() && mode.isEnabled());
    QVERIFY(!Forms::isLoaded<frmLogin>());
    QVERIFY(!Forms::isLoaded<frmExam>());
}

void TestFaults::failedDrawKeepsThePreviousTest()
{
    TestEnv env(TestEnv::Bank::Sample);
    // The previous test, then a draw whose option writes fail after its
    // emptying and question writes have run.
    env.exec("INSERT INTO QuestIds (\"Index\", QId, DiffLvl) VALUES (1, 12, 'B'), (2, 40, 'B')");
    env.exec("INSERT INTO AnsIds (\"Index\", AnsId, Qid) VALUES (1, 2, 12), (2, 1, 12), (3, 3, 40)");
    const QStringList questions = env.rowsOf("QuestIds");
    const QStringList options = env.rowsOf("AnsIds");
    env.exec("CREATE TRIGGER failing_option BEFORE INSERT ON AnsIds BEGIN SELECT RAISE(ABORT, 'disk full'); END");

    frmMode& mode = modeWithExamChosen();
    QTest::mouseClick(mode.cmdNext, Qt::LeftButton);
    TestEnv::settle();

    QCOMPARE(env.msgs().shown.size(), 1);
    QVERIFY2(env.msgs().shown[0].prompt.contains("disk full"), qPrintable(env.msgs().shown[0].prompt));
    QCOMPARE(env.rowsOf("QuestIds"), questions);
    QCOMPARE(env.rowsOf("AnsIds"), options);
    QVERIFY(Forms::isLoaded<frmMode>());
    QVERIFY(!Forms::isLoaded<frmExam>());
}

void TestFaults::markupInAUserNameShowsAsTyped()
{
    TestEnv env;
    // The real message box, not the script: what the user reads is the point.
    MessageBoxService::install(nullptr);
    frmSignUp& signUp = Forms::get<frmSignUp>();
    signUp.txtName->setText("<b>Mark</b> Up");
    signUp.txtUserName->setText("<h1>x</h1>");

    QString shownText;
    Qt::TextFormat format = Qt::AutoText;
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        if (auto* label = box->findChild<QLabel*>("qt_msgbox_label")) {
            shownText = label->text();
            format = label->textFormat();
        }
        box->accept();
    });
    poll.start(10);
    QTest::mouseClick(signUp.cmdSubmit, Qt::LeftButton);
    poll.stop();

    QCOMPARE(shownText, QString("UserName <h1>x</h1> has been Added"));
    QCOMPARE(format, Qt::PlainText);
    QCOMPARE(env.scalar("SELECT Name FROM User WHERE Uname = '<h1>x</h1>'").toString(), QString("<b>Mark</b> Up"));
}

QTEST_MAIN(TestFaults)
#include "tst_faults.moc"

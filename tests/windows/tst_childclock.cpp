// The exam clock over the exhibit viewer, the flash cards and the Flash player:
// the time mirrored into the windows that show it, and a time-out that closes
// whichever is open before the test ends.

#include "ExamChildWindows.h"
#include "ExamKit.h"
#include "Forms.h"
#include "Module1.h"
#include "TestBase.h"
#include "VbLabel.h"
#include "WebEngineTestMain.h"
#include "frmExam.h"
#include "frmExhibit.h"
#include "frmFlashCard.h"
#include "frmGrade.h"
#include "frmflashsim.h"
#include "frmhtmlflashcard.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QPushButton>

using namespace Module1;

namespace {

// One question whose exhibit, explanation and card make the window under test reachable.
void addQuestion(const TestEnv& env, const QString& window)
{
    QDir(env.folder()).mkpath("media");
    QString exhibit = "NA";
    QString expln = "Explanation text";
    if (window == "frmExhibit") {
        QImage picture(900, 700, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        picture.save(env.folder() + "/media/big.png");
        exhibit = "media\\big.png";
    } else if (window == "frmhtmlflashcard") {
        QFile page(env.folder() + "/media/card.htm");
        page.open(QIODevice::WriteOnly);
        page.write("<html><body style=\"background:#c0e0ff\">Card</body></html>");
        expln = "NA";
    } else if (window == "frmflashsim") {
        QFile::copy(QString(TESSARO_SOURCE_DIR) + "/data/media/simulations/vlan-setup.swf",
                    env.folder() + "/media/sim.swf");
        exhibit = "media\\sim.swf";
        QFile::link(QString(TESSARO_SAMPLE_EXAM_DIR) + "/ruffle", env.folder() + "/ruffle");
    }
    ExamKit::AddQuestion(env, 1, "S", QString(), exhibit, expln);
    env.exec("INSERT INTO Answers (QId, \"Index\", Answer, CorrectAns) VALUES (1, 1, 'a', 1), (1, 2, 'b', 0)");
    if (window == "frmhtmlflashcard")
        env.exec("INSERT INTO tblhtmlfilepath (Qid, htmlfilepath) VALUES (1, 'media\\card.htm')");
}

// Opens the window under test from the exam window, as its button does.
void open(frmExam& exam, const QString& window)
{
    if (window == "frmExhibit")
        QTest::mouseClick(exam.cmdExhibit, Qt::LeftButton);
    else if (window == "frmflashsim")
        QTest::mouseClick(exam.cmdSimulator, Qt::LeftButton);
    else
        QTest::mouseClick(exam.cmdFlash, Qt::LeftButton);
}

void runOut(frmExam& exam)
{
    exam.mintExamHrs = exam.mintExamMins = exam.mintExamSecs = 0;
    exam.tmrExamTime_Timer();
}

}  // namespace

class TestChildClock : public QObject {
    Q_OBJECT
private slots:
    void timeIsMirrored_data();
    void timeIsMirrored();
    void timeOutClosesTheWindow_data();
    void timeOutClosesTheWindow();
};

void TestChildClock::timeIsMirrored_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("exhibit") << "frmExhibit";
    QTest::newRow("plain flash card") << "frmFlashCard";
}

void TestChildClock::timeIsMirrored()
{
    QFETCH(QString, window);
    TestEnv env;
    addQuestion(env, window);
    frmExam& exam = ExamKit::Open(env, ExamKit::Mode::Learn, 90);
    QStringList seen;
    bool fits = false;
    env.modal().scripts[window] = [&](VbForm& f) {
        auto* label = f.findChild<VbLabel*>("lblTime");
        seen << label->Caption();
        for (int i = 0; i < 2; ++i) {
            exam.tmrExamTime_Timer();
            seen << label->Caption() + "=" + exam.lblTime->Caption();
        }
        // The label sizes itself to its text: the time is not cut to the width of "Time".
        fits = label->width() >= label->sizeHint().width();
    };
    open(exam, window);
    QCOMPARE(env.modal().shown, QStringList{window});
    QCOMPARE(seen, (QStringList{"Time", "01:29:58=01:29:58", "01:29:57=01:29:57"}));
    QVERIFY(fits);
}

void TestChildClock::timeOutClosesTheWindow_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("exhibit") << "frmExhibit";
    QTest::newRow("plain flash card") << "frmFlashCard";
    QTest::newRow("HTML flash card") << "frmhtmlflashcard";
    QTest::newRow("Flash player") << "frmflashsim";
}

void TestChildClock::timeOutClosesTheWindow()
{
    QFETCH(QString, window);
    TestEnv env;
    addQuestion(env, window);
    frmExam& exam = ExamKit::Open(env, ExamKit::Mode::Learn, 90);
    QPointer<frmExam> examWindow(&exam);
    QPointer<VbForm> child;
    env.modal().scripts[window] = [&](VbForm& f) {
        child = &f;
        // Shown for real, so that a page or a movie is loading when the time runs out.
        Forms::show(f);
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QCOMPARE(ExamChildWindows::Count(), 1);
        runOut(exam);
        QVERIFY(f.isUnloaded());
    };
    open(exam, window);
    QCOMPARE(env.modal().shown, QStringList{window});
    QCOMPARE(ExamChildWindows::Count(), 0);
    QVERIFY(exam.TestEnded());
    QCOMPARE(env.msgs().prompts(), QStringList{"Sorry! You have exceeded the given time. The exam will end now"});
    frmGrade* grade = Forms::loaded<frmGrade>();
    QVERIFY(grade && grade->isVisible());
    for (VbForm* f : Forms::all())
        QVERIFY2(f->Name() != window && f->Name() != "frmExam", qPrintable(f->Name()));
    TestEnv::settle();
    QVERIFY(!child);
    QVERIFY(!examWindow);
}

TESSARO_WEBENGINE_TEST_MAIN(TestChildClock)
#include "tst_childclock.moc"

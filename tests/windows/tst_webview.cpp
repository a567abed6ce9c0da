// The browser engine as a plugin: the trainer program does not link it, a run
// that shows no page never loads it, and without the plugin the HTML flash card
// and the Flash player are refused with a message while the exam goes on; the
// OpenGL context the engine's views share is made when the plugin loads, not at
// start. That the two windows show their pages through the plugin is in
// tst_flashcard and tst_flashsim, on an X server in tst_trainer_process.

#include "ExamKit.h"
#include "Forms.h"
#include "Module1.h"
#include "TestBase.h"
#include "WebViews.h"
#include "frmExam.h"
#include "frmflashsim.h"
#include "frmhtmlflashcard.h"

#include <QDir>
#include <QFile>
#include <QOpenGLContext>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Module1;

namespace {

QString sharedLibrariesOf(const QString& file)
{
    QProcess ldd;
    ldd.start("ldd", {file});
    if (!ldd.waitForFinished(30000) || ldd.exitCode() != 0)
        return QString();
    return QString::fromLocal8Bit(ldd.readAllStandardOutput());
}

bool engineMappedInThisProcess()
{
    QFile maps("/proc/self/maps");
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngineCore");
}

}  // namespace

class TestWebView : public QObject {
    Q_OBJECT
private slots:
    void trainerProgramDoesNotLinkTheEngine();
    void missingPluginRefusesThePageWindowsOnly();
    void sharedContextComesWithThePlugin();
};

void TestWebView::trainerProgramDoesNotLinkTheEngine()
{
    const QString folder = TESSARO_SAMPLE_EXAM_DIR;
    const QString trainer = sharedLibrariesOf(folder + "/tessaro-user");
    QVERIFY2(trainer.contains("libQt6Widgets"), qPrintable(trainer));
    QVERIFY2(!trainer.contains("WebEngine"), qPrintable(trainer));
    // The engine comes with the plugin in the program folder.
    const QString plugin = sharedLibrariesOf(folder + "/" + WebViews::kPluginFile);
    QVERIFY2(plugin.contains("libQt6WebEngineWidgets"), qPrintable(plugin));
}

void TestWebView::missingPluginRefusesThePageWindowsOnly()
{
    QTemporaryDir empty;
    WebViews::SetPluginFolder(empty.path());
    TestEnv env;
    // 1: an HTML flash card; 2: a Flash movie; 3: an exhibit picture.
    ExamKit::AddQuestion(env, 1, "S", QString(), QString("NA"), QString("NA"));
    env.exec("INSERT INTO tblhtmlfilepath (Qid, htmlfilepath) VALUES (1, 'cards\\card.htm')");
    ExamKit::AddQuestion(env, 2, "S", QString(), QString("movies\\sim.swf"));
    ExamKit::AddQuestion(env, 3, "S", QString(), QString("exhibits\\net.png"));
    ExamKit::MakePicture(env, "exhibits/net.png", 40, 30);
    for (int qid : {1, 2, 3})
        env.exec("INSERT INTO Answers (QId, \"Index\", Answer, CorrectAns) VALUES (?, 1, 'a', 1), (?, 2, 'b', 0)",
                 {qid, qid});
    frmExam& exam = ExamKit::Open(env);

    QTest::mouseClick(exam.cmdFlash, Qt::LeftButton);
    QCOMPARE(env.msgs().shown.size(), 1);
    QVERIFY2(env.msgs().shown[0].prompt.startsWith("The web browser component of the trainer could not be loaded"),
             qPrintable(env.msgs().shown[0].prompt));
    QCOMPARE(env.msgs().shown[0].title, QString("Flash Card"));
    QVERIFY(env.modal().shown.isEmpty());
    QVERIFY(!Forms::isLoaded<frmhtmlflashcard>());
    QVERIFY(!exam.mblnHtmlFlashCardOpen);

    QTest::mouseClick(exam.cmdnext, Qt::LeftButton);
    QCOMPARE(gintCurQId, 2);
    QVERIFY(exam.cmdSimulator->isVisible());
    QTest::mouseClick(exam.cmdSimulator, Qt::LeftButton);
    QCOMPARE(env.msgs().shown.size(), 2);
    QCOMPARE(env.msgs().shown[1].title, QString("Flash Simulator"));
    QVERIFY(env.modal().shown.isEmpty());
    QVERIFY(!Forms::isLoaded<frmflashsim>());
    QVERIFY(!exam.mblnFlashSimOpen);

    // The exhibit viewer needs no engine; the exam goes on.
    QTest::mouseClick(exam.cmdnext, Qt::LeftButton);
    QCOMPARE(gintCurQId, 3);
    QTest::mouseClick(exam.cmdExhibit, Qt::LeftButton);
    QCOMPARE(env.modal().shown, QStringList{"frmExhibit"});
    QVERIFY(exam.isVisible() && exam.isEnabled());
    QCOMPARE(env.msgs().shown.size(), 2);

    QVERIFY(!engineMappedInThisProcess());
    QVERIFY(!QOpenGLContext::globalShareContext());
    WebViews::SetPluginFolder(QString());
}

void TestWebView::sharedContextComesWithThePlugin()
{
    TestEnv env(TestEnv::Bank::Sample, false);
    QVERIFY(Main());
    QVERIFY(!QOpenGLContext::globalShareContext());
    QVERIFY(!QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts));

    // The engine's library warns as it loads when it finds no shared context.
    QTest::failOnWarning(QRegularExpression("initiali[sz]ed from a plugin"));
    WebViews::SetPluginFolder(TESSARO_SAMPLE_EXAM_DIR);
    QVERIFY2(WebViews::Plugin(), qPrintable(WebViews::LoadError()));
    QVERIFY(engineMappedInThisProcess());
    QVERIFY(QOpenGLContext::globalShareContext());
    QVERIFY(QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts));
    WebViews::SetPluginFolder(QString());
}

QTEST_MAIN(TestWebView)
#include "tst_webview.moc"

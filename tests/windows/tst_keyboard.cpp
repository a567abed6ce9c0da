// The keyboard in the trainer's windows: a mouse click on a button leaves what
// is typed next where the table below says; Enter on a focused button does
// what a click does, in every window; a learn test is taken from the login
// window to the grade form with the keyboard alone. A key is sent as the X
// server delivers it (the keypad's Enter with the keypad modifier), and the
// keypad's Enter is also pressed for real on an X server of the test's own.

#include "ClosedPort.h"
#include "SavedResults.h"
#include "ExamKit.h"
#include "FocusAfterBox.h"
#include "Forms.h"
#include "FrmSettings.h"
#include "KeyboardReach.h"
#include "PrivateXServer.h"
#include "Module1.h"
#include "SimulationConsoleView.h"
#include "SubQuestionFixture.h"
#include "TestBase.h"
#include "TreeViewQuestion.h"
#include "VbColor.h"
#include "VbLabel.h"
#include "VbOptionButton.h"
#include "VbScrollBar.h"
#include "WebViews.h"
#include "frmExam.h"
#include "frmExhibit.h"
#include "frmFlashCard.h"
#include "frmGrade.h"
#include "frmLogin.h"
#include "frmMode.h"
#include "frmResBrief.h"
#include "frmReview.h"
#include "frmSignUp.h"
#include "frmcustomizeques.h"
#include "frmfeedback.h"
#include "frmflashsim.h"
#include "frmhtmlflashcard.h"
#include "frmsimudragdrop.h"
#include "frmsimultor.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTableView>
#include <QTableWidget>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTreeWidget>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <functional>
#include <optional>

using namespace Module1;
using namespace KeyboardReach;

namespace {

const QString kTyped = "abc";
const QString kConsoleStart = "Press \"Enter\" to start";

// The keypad's Enter as the X server delivers it: always with the keypad
// modifier, whatever the Num Lock state.
const int kKeypadEnter = QKeyCombination(Qt::KeypadModifier, Qt::Key_Enter).toCombined();

// Sends `key` (a key with its modifiers, combined) to `w`.
void sendKey(QWidget* w, int key)
{
    const QKeyCombination k = QKeyCombination::fromCombined(key);
    QTest::keyClick(w, k.key(), k.keyboardModifiers());
}

// The first key press that reaches `w`.
class KeySeen : public QObject {
public:
    explicit KeySeen(QWidget* w) : m_w(w) { w->installEventFilter(this); }
    ~KeySeen() override
    {
        if (m_w)
            m_w->removeEventFilter(this);
    }
    int key = 0;
    Qt::KeyboardModifiers modifiers;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress && key == 0) {
            key = static_cast<QKeyEvent*>(e)->key();
            modifiers = static_cast<QKeyEvent*>(e)->modifiers();
        }
        return false;
    }

private:
    QPointer<QWidget> m_w;
};

// "window/control" or "window/control(index)" for the control that has the focus.
QString focusName()
{
    QWidget* w = QApplication::focusWidget();
    if (!w)
        return "nothing";
    QString name = w->window()->objectName() + "/" + w->objectName();
    const QVariant index = w->property("index");
    if (index.isValid())
        name += QString("(%1)").arg(index.toInt());
    return name;
}

// What the control with the focus shows: a box's text, a console's last line.
QString focusText()
{
    QWidget* w = QApplication::focusWidget();
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->currentText();
    if (auto* box = qobject_cast<QLineEdit*>(w))
        return box->text();
    if (auto* text = qobject_cast<QPlainTextEdit*>(w))
        return text->toPlainText().section('\n', -1);
    return QString();
}

// Types as a person does: into whatever has the focus of the active window.
void typeAtFocus(const QString& text)
{
    QWidget* w = QApplication::focusWidget();
    QVERIFY2(w, "nothing has the focus");
    QTest::keyClicks(w, text);
}

void showActive(VbForm& f)
{
    Forms::show(f);
    QVERIFY(QTest::qWaitForWindowActive(&f));
}

void addSimulation(const TestEnv& env, int qid)
{
    ExamKit::AddQuestion(env, qid, "SIM", "Router task", QString("NA"), QString("Explanation"));
    env.exec("INSERT INTO QuestIds (\"Index\", QId, Attempted, Incorrect) VALUES (1, ?, 0, 0)", {qid});
    env.exec("INSERT INTO Simulator_Confpath (Qid, Simuqname, Exp_Conf) VALUES (?, 'Enable the router.', 'NA')",
             {qid});
    env.exec("INSERT INTO Simulator_commands (QId, \"Index\", Command, CmdPmt, DevName, Response, ResPmt, CmdVal1, "
             "CmdVal2, CmdVal3, CmdVal4, CmdTyped) VALUES (?, 1, 'enable', '>', 'R1', 'NA', 'NA', 'NA', 'NA', 'NA', "
             "'NA', 0)",
             {qid});
}

void addFillIn(const TestEnv& env, int qid, const QStringList& answers)
{
    QString text = "Fill in:";
    for (int i = 0; i < answers.size(); ++i)
        text += " ***************";
    ExamKit::AddQuestion(env, qid, "F1", text);
    for (int i = 0; i < answers.size(); ++i)
        env.exec("INSERT INTO FillNBlankType1 (QID, AnsSrNo, Answer, AnsCtlVisible) VALUES (?, ?, ?, 1)",
                 {qid, i + 1, answers[i]});
}

QPushButton* buttonOf(QWidget* window, const QString& name)
{
    auto* b = window->findChild<QPushButton*>(name);
    if (!b)
        qWarning("no button %s in %s", qPrintable(name), qPrintable(window->objectName()));
    return b;
}

// Gives the button the focus, as Tab would, and presses `key`: the button is clicked once.
void pressEnterOn(VbForm& window, const QString& button, int key)
{
    QPointer<QPushButton> b = buttonOf(&window, button);
    QVERIFY(b && b->isVisible() && b->isEnabled());
    QSignalSpy clicks(b.data(), &QAbstractButton::clicked);
    b->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), b.data());
    sendKey(b.data(), key);
    QCOMPARE(clicks.count(), 1);
}

// Counts what a mouse does: presses, releases, double clicks, the wheel.
class MouseCounter : public QObject {
public:
    MouseCounter() { qApp->installEventFilter(this); }
    ~MouseCounter() override { qApp->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            ++count;
            break;
        default:
            break;
        }
        return false;
    }
};

// Presses keys one after the other at whatever has the focus, each once the
// window it is meant for is the active one. Runs from the event loop, so that
// it goes on inside the nested loop of a modal window one of its keys opens.
class KeyWalk {
public:
    struct Step {
        QString window;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    };

    explicit KeyWalk(QList<Step> steps) : m_steps(std::move(steps)) {}

    void start() { QTimer::singleShot(0, [this] { next(); }); }
    bool done() const { return m_at == m_steps.size(); }
    QString stuck() const
    {
        return done() ? QString()
                      : QString("step %1 (%2) waits; active window: %3, focus: %4")
                            .arg(m_at + 1)
                            .arg(m_steps[m_at].window)
                            .arg(QApplication::activeWindow() ? QApplication::activeWindow()->objectName()
                                                              : QString("none"))
                            .arg(focusName());
    }

private:
    void next()
    {
        if (done())
            return;
        const Step& step = m_steps[m_at];
        QWidget* active = QApplication::activeWindow();
        if (!active) {
            // A closed modal window leaves none active here: the window
            // manager of a desktop gives the focus back to the one below.
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (w->isVisible() && w->objectName() == step.window)
                    w->activateWindow();
            }
        }
        QWidget* focus = QApplication::focusWidget();
        if (!active || active->objectName() != step.window || !focus || focus->window() != active) {
            QTimer::singleShot(20, [this] { next(); });
            return;
        }
        ++m_at;
        // The next step is due before this key runs: a modal window it opens
        // holds this call until the window closes.
        QTimer::singleShot(20, [this] { next(); });
        QTest::keyClick(focus, step.key, step.modifiers);
    }

    QList<Step> m_steps;
    int m_at = 0;
};

}  // namespace

class TestKeyboard : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { WebViews::SetPluginFolder(QString()); }
    void typingAfterAButton_data();
    void typingAfterAButton();
    void answerBoxKeepsTheFocusThroughARelayout_data();
    void answerBoxKeepsTheFocusThroughARelayout();
    void signUpFromTheLoginWindowTakesTheTyping();
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
    void tabLeavesEveryGrid_data();
    void tabLeavesEveryGrid();
    void learnTestWithoutTheMouse();
    void enterOrSpaceOpensTheCurrentLine_data();
    void enterOrSpaceOpensTheCurrentLine();
    void keypadEnterFromTheXServer();
    void closedFilterMovesOnlyEnterApplies_data();
    void closedFilterMovesOnlyEnterApplies();
    void everyControlIsReachable_data();
    void everyControlIsReachable();
    void focusedSubQuestionRowShows_data();
    void focusedSubQuestionRowShows();
    void shiftTabIntoTheLearnOptions_data();
    void shiftTabIntoTheLearnOptions();
    void sendFeedbackFromTheKeyboard_data();
    void sendFeedbackFromTheKeyboard();
    void focusedShowAnsShowsItsState();
    void focusedTreeShowsAMark_data();
    void focusedTreeShowsAMark();
    void modeWindowAccessKeysAreTheirOwn();
    void escClosesTheExhibit();
    void focusShowsAfterABox_data();
    void focusShowsAfterABox();
    void focusShowsAfterABoxOnADesktop();
};

// --- Where typing goes after a button is clicked --------------------------------------------------

void TestKeyboard::typingAfterAButton_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("scene");   // what stands before the click
    QTest::addColumn<QString>("button");  // clicked with the mouse
    QTest::addColumn<QString>("landsIn");
    QTest::addColumn<QString>("shows");  // what the control shows after kTyped

    const QString start = kConsoleStart;
    // The router console: the commands go on into the console.
    QTest::newRow("console, Show Answer on") << "simulator" << "" << "cmdShowAns" << "frmsimultor/txtsimuans"
                                             << "enable";
    QTest::newRow("console, Show Answer on and off")
        << "simulator" << "answer shown" << "cmdShowAns" << "frmsimultor/txtsimuconsole" << start + kTyped;
    QTest::newRow("console, Reset, Yes") << "simulator" << "yes" << "cmdreset" << "frmsimultor/txtsimuconsole"
                                         << start + kTyped;
    QTest::newRow("console, Reset, No") << "simulator" << "no" << "cmdreset" << "frmsimultor/txtsimuconsole"
                                        << start + kTyped;
    QTest::newRow("console, Reset while the answer shows")
        << "simulator" << "answer shown" << "cmdreset" << "frmsimultor/txtsimuconsole" << start + kTyped;
    QTest::newRow("console, Exhibit") << "simulator" << "" << "cmdsimuexhibit" << "frmsimultor/txtsimuconsole"
                                      << start + kTyped;
    QTest::newRow("console, Flash Card") << "simulator" << "" << "cmdFlash" << "frmsimultor/txtsimuconsole"
                                         << start + kTyped;

    // Fill-in boxes: the candidate typed "xy" into the second box of question 1.
    QTest::newRow("fill-in, Show Ans") << "fill-in" << "" << "cmdShowAns" << "frmExam/txtfillans(1)"
                                       << "router" + kTyped;
    QTest::newRow("fill-in, Show Ans on and off")
        << "fill-in" << "answer shown" << "cmdShowAns" << "frmExam/txtfillans(1)" << "xy" + kTyped;
    QTest::newRow("fill-in, Reset") << "fill-in" << "" << "cmdreset" << "frmExam/txtfillans(1)" << kTyped;
    QTest::newRow("fill-in, Flash Card") << "fill-in" << "" << "cmdFlash" << "frmExam/txtfillans(1)"
                                         << "xy" + kTyped;
    QTest::newRow("fill-in, Pause Timer") << "fill-in" << "" << "cmdPauseTim" << "frmExam/txtfillans(1)"
                                          << "xy" + kTyped;
    QTest::newRow("fill-in, Review") << "fill-in" << "" << "cmdReview" << "frmExam/txtfillans(1)" << "xy" + kTyped;
    // The box goes with its question: the next question's first box takes the typing.
    QTest::newRow("fill-in, Next") << "fill-in" << "" << "cmdnext" << "frmExam/txtfillans(0)" << kTyped;
    QTest::newRow("fill-in, Previous") << "fill-in" << "second question" << "cmdPrev" << "frmExam/txtfillans(0)"
                                       << kTyped;

    // Feedback: a refused check puts the focus where the design says; a failed send leaves it in the text.
    QTest::newRow("feedback, no sender") << "feedback" << "no sender" << "cmdsend" << "frmfeedback/txtfromaddr"
                                         << kTyped;
    QTest::newRow("feedback, no message") << "feedback" << "no message" << "cmdsend" << "frmfeedback/txtmessage"
                                          << kTyped;
    QTest::newRow("feedback, send fails") << "feedback" << "" << "cmdsend" << "frmfeedback/txtmessage"
                                          << "Option B" + kTyped;

    // Login and sign-up.
    QTest::newRow("login, unknown name") << "login" << "" << "cmdEnter" << "frmLogin/cboUname"
                                         << "Default User" + kTyped;
    QTest::newRow("sign-up, no name") << "sign-up" << "no name" << "cmdSubmit" << "frmSignUp/txtName" << kTyped;
    QTest::newRow("sign-up, short name") << "sign-up" << "short name" << "cmdSubmit" << "frmSignUp/txtName"
                                         << kTyped;
    QTest::newRow("sign-up, short user name")
        << "sign-up" << "short user name" << "cmdSubmit" << "frmSignUp/txtUserName" << kTyped;
    QTest::newRow("sign-up, user name taken") << "sign-up" << "taken" << "cmdSubmit" << "frmSignUp/txtName"
                                              << "Kim Lee" + kTyped;
    QTest::newRow("sign-up, added") << "sign-up" << "" << "cmdSubmit" << "frmSignUp/txtUserName" << kTyped;
    // The login window loaded anew: its name box, its default name chosen to be typed over.
    QTest::newRow("sign-up, Close") << "sign-up" << "" << "cmdCancel" << "frmLogin/cboUname" << kTyped;
}

void TestKeyboard::typingAfterAButton()
{
    QFETCH(QString, window);
    QFETCH(QString, scene);
    QFETCH(QString, button);
    QFETCH(QString, landsIn);
    QFETCH(QString, shows);
    TestEnv env;
    env.addConfiguration();
    const ClosedPort refusing;
    VbForm* form = nullptr;
    std::function<void()> waitForTheClick = [] {};

    if (window == "simulator") {
        addSimulation(env, 7);
        gintCurQId = 7;
        frmsimultor& w = Forms::get<frmsimultor>();
        showActive(w);
        if (scene == "answer shown")
            QTest::mouseClick(w.cmdShowAns, Qt::LeftButton);
        env.msgs().answers = {scene == "no" ? int(vbNo) : int(vbYes)};
        form = &w;
    } else if (window == "fill-in") {
        addFillIn(env, 1, {"switch", "router"});
        addFillIn(env, 2, {"hub", "bridge"});
        frmExam& exam = ExamKit::Open(env);
        QVERIFY(QTest::qWaitForWindowActive(&exam));
        QLineEdit* second = nullptr;
        for (QLineEdit* box : exam.findChildren<QLineEdit*>("txtfillans")) {
            if (box->property("index").toInt() == 1 && box->isVisible())
                second = box;
        }
        QVERIFY(second);
        QTest::mouseClick(second, Qt::LeftButton);
        QTest::keyClicks(second, "xy");
        if (scene == "answer shown")
            QTest::mouseClick(exam.cmdShowAns, Qt::LeftButton);
        if (scene == "second question")
            QTest::mouseClick(exam.cmdnext, Qt::LeftButton);
        form = &exam;
    } else if (window == "feedback") {
        env.setFeedbackEndpoint(QString("http://127.0.0.1:%1").arg(refusing.port()));
        gintCurQId = 7;
        frmfeedback& f = Forms::get<frmfeedback>();
        showActive(f);
        if (scene != "no sender") {
            QTest::mouseClick(f.txtfromaddr, Qt::LeftButton);
            QTest::keyClicks(f.txtfromaddr, "me@example.org");
        }
        if (scene != "no message") {
            QTest::mouseClick(f.txtmessage, Qt::LeftButton);
            QTest::keyClicks(f.txtmessage, "Option B");
        }
        if (scene.isEmpty())
            waitForTheClick = [&env] { QTRY_COMPARE(env.msgs().shown.size(), 1); };
        form = &f;
    } else if (window == "login") {
        frmLogin& login = Forms::get<frmLogin>();
        showActive(login);
        QTest::keyClicks(login.cboUname->lineEdit(), " Nobody");
        form = &login;
    } else if (window == "sign-up") {
        env.exec("INSERT INTO User VALUES ('kim.lee', 'Kim Lee', 'NA', 'NA')");
        Forms::get<frmLogin>();
        frmSignUp& s = Forms::get<frmSignUp>();
        showActive(s);
        const QString user = scene == "taken" ? "kim.lee" : scene == "short user name" ? "kim" : "pat.doe";
        const QString name = scene == "no name" ? "" : scene == "short name" ? "Pat" : scene == "taken" ? "Kim Lee"
                                                                                                         : "Pat Doe";
        QTest::mouseClick(s.txtUserName, Qt::LeftButton);
        QTest::keyClicks(s.txtUserName, user);
        QTest::mouseClick(s.txtName, Qt::LeftButton);
        QTest::keyClicks(s.txtName, name);
        form = &s;
    }
    QVERIFY(form);
    QPushButton* clicked = buttonOf(form, button);
    QVERIFY(clicked && clicked->isVisible() && clicked->isEnabled());
    QTest::mouseClick(clicked, Qt::LeftButton);
    waitForTheClick();
    TestEnv::settle();

    QCOMPARE(focusName(), landsIn);
    const QString before = focusText();
    typeAtFocus(kTyped);
    if (landsIn == "frmsimultor/txtsimuans") {
        // The listing takes no typing, and the answer still shows.
        QCOMPARE(focusText(), before);
        auto* w = Forms::loaded<frmsimultor>();
        QVERIFY(w && w->ShowAnswerOn());
        QVERIFY(w->txtsimuans->toPlainText().contains(shows));
        QCOMPARE(w->txtsimuconsole->toPlainText(), kConsoleStart);
        return;
    }
    QCOMPARE(focusText(), shows);
}

void TestKeyboard::answerBoxKeepsTheFocusThroughARelayout_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("maximised") << "maximise";
    QTest::newRow("larger text") << "Increase Font";
}

// The boxes are built anew for a new window size; the one typed in keeps the
// typing, where it stopped (the focus would pass on to the bookmark box, which
// a blank ticks). A new text size keeps it as well.
void TestKeyboard::answerBoxKeepsTheFocusThroughARelayout()
{
    QFETCH(QString, change);
    TestEnv env;
    env.addConfiguration();
    addFillIn(env, 1, {"switch", "router"});
    frmExam& exam = ExamKit::Open(env);
    QVERIFY(QTest::qWaitForWindowActive(&exam));
    QLineEdit* second = nullptr;
    for (QLineEdit* box : exam.findChildren<QLineEdit*>("txtfillans")) {
        if (box->property("index").toInt() == 1 && box->isVisible())
            second = box;
    }
    QVERIFY(second);
    QTest::mouseClick(second, Qt::LeftButton);
    QTest::keyClicks(second, "xy");
    if (change == "maximise") {
        exam.setWindowStateValue(VbForm::vbMaximized);
        QTRY_VERIFY(exam.isMaximized());
    } else {
        QVERIFY(exam.mnuIncFont->isEnabled());
        exam.mnuIncFont->trigger();
    }
    TestEnv::settle();
    QCOMPARE(focusName(), QString("frmExam/txtfillans(1)"));
    typeAtFocus(" " + kTyped);
    QCOMPARE(focusText(), "xy " + kTyped);
    QVERIFY(!exam.chkBookMark->isChecked());
}

void TestKeyboard::signUpFromTheLoginWindowTakesTheTyping()
{
    TestEnv env;
    // The real modal show: the sign-up window opens over the login window and takes the typing.
    ModalService::install(nullptr);
    frmLogin& login = Forms::get<frmLogin>();
    showActive(login);
    QString inSignUp, signUpShows;
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        auto* signUp = Forms::loaded<frmSignUp>();
        if (!signUp || QApplication::activeWindow() != signUp || !inSignUp.isEmpty())
            return;
        inSignUp = focusName();
        QTest::keyClicks(QApplication::focusWidget(), kTyped);
        signUpShows = focusText();
        signUp->close();
    });
    poll.start(20);
    QTest::mouseClick(login.cmdNewUser, Qt::LeftButton);
    poll.stop();
    QCOMPARE(inSignUp, QString("frmSignUp/txtUserName"));
    QCOMPARE(signUpShows, kTyped);
    TestEnv::settle();
    // The window manager gives the focus back to the window under the box.
    login.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&login));
    QCOMPARE(focusName(), QString("frmLogin/cboUname"));
    typeAtFocus(kTyped);
    QCOMPARE(focusText(), kTyped);
}

// --- Enter on a focused button ----------------------------------------------------------------

void TestKeyboard::enterPressesTheFocusedButton_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    const QList<QPair<const char*, const char*>> buttons = {
        {"frmLogin", "cmdNewUser"},       {"frmLogin", "cmdEnter"},           {"frmSignUp", "cmdSubmit"},
        {"frmMode", "cmdBack"},           {"FrmSettings", "cmdNext"},         {"frmcustomizeques", "cmdcancel"},
        {"frmAdminConfig", "cmdDefault"}, {"frmfeedback", "cmdsend"},         {"frmAbout", "cmdOK"},
        {"frmExam", "cmdnext"},           {"frmExam", "cmdShowAns"},          {"frmReview", "cmdClose"},
        {"frmGrade", "cmdSave"},          {"frmResBrief", "cmdBack"},         {"frmsimultor", "cmdShowAns"},
        {"frmsimultor", "cmdreset"},      {"frmsimudragdrop", "cmdreset"},    {"frmExhibit", "cmdClose"},
        {"frmFlashCard", "cmdClose"},     {"frmhtmlflashcard", "cmdclose"},   {"frmflashsim", "cmdclose"},
    };
    for (const auto& [window, button] : buttons)
        QTest::addRow("%s %s", window, button) << QString(window) << QString(button) << int(Qt::Key_Return);
    QTest::newRow("the keypad's Enter") << "FrmSettings" << "cmdNext" << kKeypadEnter;
}

void TestKeyboard::enterPressesTheFocusedButton()
{
    QFETCH(QString, window);
    QFETCH(QString, button);
    QFETCH(int, key);
    // The browser windows are made without the engine: their buttons are the point here.
    QTemporaryDir noPlugin;
    WebViews::SetPluginFolder(noPlugin.path());
    TestEnv env(TestEnv::Bank::Sample);
    gstrUserName = "Default User";
    gstrCandidateName = "Default User";
    VbForm* f = ExamKit::StartWindow(window);
    if (window == "frmResBrief") {
        Forms::show(Forms::get<frmMode>());
        f = &Forms::get<frmResBrief>();
    } else if (!f) {
        frmExam& exam = ExamKit::Open(env);
        if (window == "frmExam")
            f = &exam;
        else if (window == "frmfeedback")
            f = &Forms::get<frmfeedback>();
        else if (window == "frmReview") {
            // The grid lives only as the exam window's modal child.
            bool checked = false;
            env.modal().scripts["frmReview"] = [&](VbForm& review) {
                showActive(review);
                pressEnterOn(review, button, key);
                checked = true;
            };
            QTest::mouseClick(exam.cmdReview, Qt::LeftButton);
            QVERIFY(checked);
            return;
        } else if (window == "frmGrade")
            f = &Forms::get<frmGrade>();
        else {
            // The question windows, each on a question of the sample bank that it shows.
            const QMap<QString, int> questions = {{"frmsimultor", 211}, {"frmsimudragdrop", 221},
                                                  {"frmExhibit", 901},  {"frmFlashCard", 1},
                                                  {"frmhtmlflashcard", 1}, {"frmflashsim", 904}};
            gintCurQId = questions.value(window);
            if (window == "frmsimultor")
                f = &Forms::get<frmsimultor>();
            else if (window == "frmsimudragdrop")
                f = &Forms::get<frmsimudragdrop>();
            else if (window == "frmExhibit")
                f = &Forms::get<frmExhibit>();
            else if (window == "frmFlashCard")
                f = &Forms::get<frmFlashCard>();
            else if (window == "frmhtmlflashcard")
                f = &Forms::get<frmhtmlflashcard>();
            else if (window == "frmflashsim")
                f = &Forms::get<frmflashsim>();
        }
    }
    QVERIFY2(f, qPrintable(window));
    showActive(*f);
    pressEnterOn(*f, button, key);
}

// --- Tab out of a grid ---------------------------------------------------------------------------

void TestKeyboard::tabLeavesEveryGrid_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("grid");
    QTest::newRow("categories") << "frmcustomizeques" << "msflexcust";
    QTest::newRow("review grid") << "frmReview" << "msgReview";
    QTest::newRow("saved results") << "frmResBrief" << "msgResults";
}

// Tab and Shift+Tab leave a grid for the controls around it, whose cells
// would otherwise hold the focus for ever.
void TestKeyboard::tabLeavesEveryGrid()
{
    QFETCH(QString, window);
    QFETCH(QString, grid);
    TestEnv env(TestEnv::Bank::Sample);
    gstrUserName = "Default User";
    env.exec("INSERT INTO ResultsBrief (\"Index\", CandidateName, UserName, ExamName, ExDate, ExTime, Score, "
             "PassScore, MaxScore, Percentage, Result, FileName) VALUES (1, 'Default User', 'Default User', "
             "'G47-318 Practice Tests', '2026-12-17', '18:45:37', 1000, 700, 1000, 100, 'Pass', 'r1')");
    auto check = [&](VbForm& f) {
        showActive(f);
        auto* view = f.findChild<QAbstractItemView*>(grid);
        QVERIFY(view && view->model()->rowCount() > 0);
        for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
            view->setFocus(Qt::TabFocusReason);
            QCOMPARE(QApplication::focusWidget(), view);
            QTest::keyClick(view, key);
            QWidget* now = QApplication::focusWidget();
            QVERIFY2(now && now != view && now->window() == &f, qPrintable(focusName()));
        }
    };
    if (window == "frmcustomizeques") {
        check(Forms::get<frmcustomizeques>());
    } else if (window == "frmReview") {
        // The grid lives only as the exam window's modal child.
        frmExam& exam = ExamKit::Open(env);
        bool checked = false;
        env.modal().scripts["frmReview"] = [&](VbForm& review) {
            check(review);
            checked = true;
        };
        QTest::mouseClick(exam.cmdReview, Qt::LeftButton);
        QVERIFY(checked);
    } else {
        Forms::show(Forms::get<frmMode>());
        check(Forms::get<frmResBrief>());
    }
}

// --- A learn test without the mouse -------------------------------------------------------------

void TestKeyboard::learnTestWithoutTheMouse()
{
    TestEnv env(TestEnv::Bank::Sample);
    // The real modal show: the category window runs its own loop, as it does for a person.
    ModalService::install(nullptr);
    const int categories = env.count("Categories");
    QVERIFY(categories >= 3);
    const QStringList chosen = {env.scalar("SELECT CatName FROM Categories ORDER BY \"Index\" LIMIT 1 OFFSET ?",
                                           {categories - 2})
                                    .toString(),
                                env.scalar("SELECT CatName FROM Categories ORDER BY \"Index\" LIMIT 1 OFFSET ?",
                                           {categories - 1})
                                    .toString()};
    const int expected = env.scalar("SELECT count(*) FROM Questions q JOIN Categories c ON c.\"Index\" = q.CatInd "
                                    "WHERE c.CatName IN (?, ?)",
                                    {chosen[0], chosen[1]})
                             .toInt();
    QVERIFY(expected > 0);

    using Step = KeyWalk::Step;
    QList<Step> steps = {
        {"frmLogin", Qt::Key_Return},                 // the name shown, "Default User"
        {"frmMode", Qt::Key_L, Qt::AltModifier},      // Learn Mode
        {"frmMode", Qt::Key_N, Qt::AltModifier},      // Next
        {"FrmSettings", Qt::Key_Tab},                 // to Randomize Answers
        {"FrmSettings", Qt::Key_Tab},                 // to the duration
        {"FrmSettings", Qt::Key_Tab},                 // to the chosen question option
        {"FrmSettings", Qt::Key_Down},                // bookmarked questions
        {"FrmSettings", Qt::Key_Down},                // a number of questions
        {"FrmSettings", Qt::Key_Down},                // customised: the category window opens
    };
    // Every category but the last two is cleared, row by row.
    for (int row = 0; row < categories - 2; ++row) {
        steps << Step{"frmcustomizeques", Qt::Key_Space};
        steps << Step{"frmcustomizeques", Qt::Key_Down};
    }
    steps << Step{"frmcustomizeques", Qt::Key_Return}  // Save && Close
          << Step{"FrmSettings", Qt::Key_Tab}          // to Back
          << Step{"FrmSettings", Qt::Key_Tab}          // to Next
          << Step{"FrmSettings", Qt::Key_Return}       // the test starts
          << Step{"frmExam", Qt::Key_X, Qt::AltModifier};  // End Exam, confirmed

    MouseCounter mouse;
    frmLogin& login = Forms::get<frmLogin>();
    Forms::show(login);
    KeyWalk walk(steps);
    walk.start();
    QTRY_VERIFY2_WITH_TIMEOUT(walk.done(), qPrintable(walk.stuck()), 60000);
    QTRY_VERIFY(Forms::isLoaded<frmGrade>() && Forms::loaded<frmGrade>()->isVisible());

    QCOMPARE(mouse.count, 0);
    QCOMPARE(gstrUserName, QString("Default User"));
    QVERIFY(!gblnExamMode);
    // The test held the questions of the two chosen categories.
    QCOMPARE(env.count("QuestIds"), expected);
    QCOMPARE(env.scalar("SELECT count(*) FROM QuestIds i JOIN Questions q ON q.QId = i.QId JOIN Categories c ON "
                        "c.\"Index\" = q.CatInd WHERE c.CatName IN (?, ?)",
                        {chosen[0], chosen[1]})
                 .toInt(),
             expected);
    QCOMPARE(env.msgs().prompts(), QStringList{"Do you want to end the exam"});
}

// --- Enter and Space on a list's current line -------------------------------------------------

void TestKeyboard::enterOrSpaceOpensTheCurrentLine_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("pressed");  // pressed on the X server the test runs on, not sent to the widget
    const bool onX = QGuiApplication::platformName() == "xcb";
    for (const char* window : {"frmReview", "frmResBrief"}) {
        QTest::addRow("%s Enter", window) << QString(window) << int(Qt::Key_Return) << false;
        QTest::addRow("%s keypad Enter", window) << QString(window) << kKeypadEnter << false;
        QTest::addRow("%s Space", window) << QString(window) << int(Qt::Key_Space) << false;
        // keypadEnterFromTheXServer runs these.
        if (onX)
            QTest::addRow("%s keypad Enter pressed", window) << QString(window) << kKeypadEnter << true;
    }
}

// The key does what a double click does on the line the arrows reached: the
// review grid shows that question, the saved-results list reopens that result.
void TestKeyboard::enterOrSpaceOpensTheCurrentLine()
{
    QFETCH(QString, window);
    QFETCH(int, key);
    QFETCH(bool, pressed);
    // The key as it reaches `view`: sent to it, or pressed on the X server,
    // where it must then arrive as the keypad key that the test sends.
    const auto press = [&](QWidget* view) {
        if (!pressed) {
            sendKey(view, key);
            return;
        }
        QVERIFY(QTest::qWaitForWindowActive(view->window()));
        KeySeen seen(view);
        QCOMPARE(QProcess::execute("xdotool", {"key", "KP_Enter"}), 0);
        QTRY_VERIFY(seen.key);
        QCOMPARE(QKeyCombination(seen.modifiers, Qt::Key(seen.key)).toCombined(), key);
    };
    TestEnv env(TestEnv::Bank::Sample);
    gstrUserName = "Default User";
    gstrCandidateName = "Default User";
    frmExam& exam = ExamKit::Open(env);
    std::optional<MouseCounter> mouse;
    if (window == "frmReview") {
        bool opened = false;
        env.modal().scripts["frmReview"] = [&](VbForm& f) {
            auto& review = static_cast<frmReview&>(f);
            showActive(review);
            mouse.emplace();
            // Tabbed into, the grid makes its first question current; Down reaches the second.
            review.msgReview->setFocus(Qt::TabFocusReason);
            QTest::keyClick(review.msgReview, Qt::Key_Down);
            QCOMPARE(review.msgReview->currentIndex().row(), 2);
            press(review.msgReview);
            opened = review.isUnloaded();
        };
        QTest::mouseClick(exam.cmdReview, Qt::LeftButton);
        QVERIFY(opened);
        QCOMPARE(exam.mintCurQuesInd, 2);
        QCOMPARE(exam.lblslno->Caption().section(' ', 0, 0), QString("2"));
    } else {
        // Two saved results of the test just taken, told apart by their candidates.
        for (const auto& [name, second] : {std::pair<QString, int>{"First Candidate", 1}, {"Second Candidate", 2}}) {
            SavedResults::Summary s;
            s.candidateName = name;
            s.userName = gstrUserName;
            s.examName = "G47-318 Practice Tests";
            s.date = QDate(2026, 12, 17);
            s.time = QTime(18, 45, second);
            s.result = "Pass";
            QCOMPARE(SavedResults::Save(gconDB, s), SavedResults::SaveOutcome::Saved);
        }
        // Done with the test's window, as after its grade form.
        Forms::discardAll();
        TestEnv::settle();
        Forms::show(Forms::get<frmMode>());
        frmResBrief& list = Forms::get<frmResBrief>();
        showActive(list);
        mouse.emplace();
        // The list opens on the line after its last result; Up reaches the second.
        list.msgResults->setFocus(Qt::TabFocusReason);
        QTest::keyClick(list.msgResults, Qt::Key_Up);
        QCOMPARE(list.CurrentLine(), 2);
        press(list.msgResults);
        frmGrade* grade = Forms::loaded<frmGrade>();
        QVERIFY(grade && grade->isVisible());
        QVERIFY(!list.isVisible());
        QCOMPARE(gstrCandidateName, QString("Second Candidate"));
        QCOMPARE(grade->lblTime1->Caption(), QString("18:45:02"));
    }
    QVERIFY(mouse);
    QCOMPARE(mouse->count, 0);
    QVERIFY(env.msgs().shown.isEmpty());
}

// The keypad's Enter pressed on a real X server, in both lists: the key
// reaches the list as the rows above send it, and opens the current line.
void TestKeyboard::keypadEnterFromTheXServer()
{
    if (QGuiApplication::platformName() == "xcb")
        QSKIP("runs the rows on an X server of its own from the offscreen run");
    if (QStandardPaths::findExecutable("xdotool").isEmpty())
        QSKIP("xdotool is not installed");
    const PrivateXServer x(PrivateXServer::WindowManager::Openbox);
    if (!x.ok())
        QSKIP(qPrintable("no X server with a window manager: " + x.whyNot()));
    // The two rows, with the run's start and end.
    const QString failed = x.rerunHere({"enterOrSpaceOpensTheCurrentLine:frmReview keypad Enter pressed",
                                        "enterOrSpaceOpensTheCurrentLine:frmResBrief keypad Enter pressed"},
                                       4);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
}

// --- The review grid's filter box -----------------------------------------------------------------

void TestKeyboard::closedFilterMovesOnlyEnterApplies_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("shows");  // what the box shows before the last key
    QTest::addColumn<bool>("applies");   // the last key applies the entry chosen
    QTest::newRow("Down, Enter") << QStringList{"Down", "Return"} << "Bookmarked Questions only" << true;
    QTest::newRow("Down, Down, Up, keypad Enter")
        << QStringList{"Down", "Down", "Up", "Num+Enter"} << "Bookmarked Questions only" << true;
    QTest::newRow("End, Enter") << QStringList{"End", "Return"} << "Incorrect Questions only" << true;
    QTest::newRow("Down, Down, Home, Enter")
        << QStringList{"Down", "Down", "Home", "Return"} << "Bookmarked Questions only" << true;
    QTest::newRow("a typed letter, Enter") << QStringList{"u", "Return"} << "Unanswered Questions only" << true;
    QTest::newRow("the wheel, Enter") << QStringList{"wheel", "Return"} << "Bookmarked Questions only" << true;
    QTest::newRow("Enter on [SELECT]") << QStringList{"Return"} << "" << false;
    // The open list: a choice there applies at once.
    QTest::newRow("open list, Down, Enter")
        << QStringList{"Alt+Down", "list Down", "list Return"} << "" << true;
}

// Arrows, the wheel and letters on the closed box only move within it; Enter on
// the closed box, or a choice in its open list, applies the entry.
void TestKeyboard::closedFilterMovesOnlyEnterApplies()
{
    QFETCH(QStringList, keys);
    QFETCH(QString, shows);
    QFETCH(bool, applies);
    TestEnv env(TestEnv::Bank::Sample);
    gstrUserName = "Default User";
    gstrCandidateName = "Default User";
    frmExam& exam = ExamKit::Open(env);
    // A bookmark, so that every filter has questions to show.
    env.exec("INSERT INTO BookMark (QId) SELECT QId FROM QuestIds WHERE \"Index\" = 2");
    const int onScreen = gintCurQId;
    const QMap<QString, bool*> flags = {{"Bookmarked Questions only", &gblnRevBookmarkOnly},
                                        {"Unanswered Questions only", &gblnRevUnansOnly},
                                        {"Incorrect Questions only", &gblnRevIncorrectOnly}};
    auto anyFlag = [&] { return gblnRevBookmarkOnly || gblnRevUnansOnly || gblnRevIncorrectOnly; };
    QString chosen;
    bool checked = false;
    env.modal().scripts["frmReview"] = [&](VbForm& f) {
        auto& review = static_cast<frmReview&>(f);
        showActive(review);
        QComboBox* box = review.findChild<QComboBox*>("cmbreview");
        QVERIFY(box);
        box->setFocus(Qt::TabFocusReason);
        auto press = [&](const QString& key) {
            if (key == "wheel") {
                const QPointF at(box->rect().center());
                QWheelEvent wheel(at, box->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                                  Qt::NoScrollPhase, false);
                QApplication::sendEvent(box, &wheel);
            } else if (key.startsWith("list ")) {
                QVERIFY(box->view()->isVisible());
                if (key == "list Return")
                    chosen = box->view()->currentIndex().data().toString();
                QTest::keyClick(box->view(), key == "list Down" ? Qt::Key_Down : Qt::Key_Return);
            } else {
                const QKeySequence sequence(key);
                QTest::keyClick(box, Qt::Key(sequence[0].key()), sequence[0].keyboardModifiers());
            }
        };
        for (int i = 0; i + 1 < keys.size(); ++i) {
            press(keys[i]);
            QVERIFY2(review.isVisible() && !anyFlag(), qPrintable(keys[i] + " applied a filter"));
        }
        QCOMPARE(box->currentText(), shows);
        if (chosen.isEmpty())
            chosen = shows;
        press(keys.last());
        QCOMPARE(review.isVisible(), !applies);
        if (!applies)
            QTest::mouseClick(review.cmdClose, Qt::LeftButton);
        checked = true;
    };
    QTest::mouseClick(exam.cmdReview, Qt::LeftButton);
    QVERIFY(checked);
    QVERIFY(env.msgs().shown.isEmpty());
    if (!applies) {
        QVERIFY(!anyFlag());
        QCOMPARE(gintCurQId, onScreen);
        return;
    }
    QVERIFY2(flags.contains(chosen), qPrintable(chosen));
    QVERIFY(*flags.value(chosen));
    QCOMPARE(exam.lblslno->Caption().section(' ', 0, 0), QString("1"));
}

// --- Every control reached by Tab or an access key of its own -------------------------------------

void TestKeyboard::everyControlIsReachable_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("type");  // the question type the exam window shows
    for (const char* window : {"frmLogin", "frmSignUp", "frmMode", "FrmSettings", "frmcustomizeques", "frmAdminConfig",
                               "frmAbout", "frmfeedback", "frmReview", "frmGrade", "frmResBrief", "frmExhibit",
                               "frmsimultor", "frmsimudragdrop", "frmFlashCard", "frmhtmlflashcard", "frmflashsim"})
        QTest::newRow(window) << QString(window) << QString();
    for (const char* type : {"S", "M", "DT", "DT1", "DT2", "F1", "F2", "HS", "SIM", "SML", "TL", "TW"})
        QTest::addRow("frmExam %s", type) << "frmExam" << QString(type);
}

// Every control a person can act on is reached by Tab from the window's start
// or by an access key that no other control or menu of the window shares.
void TestKeyboard::everyControlIsReachable()
{
    QFETCH(QString, window);
    QFETCH(QString, type);
    QTemporaryDir noPlugin;
    WebViews::SetPluginFolder(noPlugin.path());
    TestEnv env(TestEnv::Bank::Sample);
    gstrUserName = "Default User";
    gstrCandidateName = "Default User";
    env.exec("INSERT INTO ResultsBrief (\"Index\", CandidateName, UserName, ExamName, ExDate, ExTime, Score, "
             "PassScore, MaxScore, Percentage, Result, FileName) VALUES (1, 'Default User', 'Default User', "
             "'G47-318 Practice Tests', '2026-12-17', '18:45:37', 1000, 700, 1000, 100, 'Pass', 'r1')");
    bool checked = false;
    auto check = [&](VbForm& f) {
        showActive(f);
        TestEnv::settle();
        const QStringList missed = unreachable(&f);
        QVERIFY2(missed.isEmpty(), qPrintable("not reached: " + missed.join(", ")));
        const QStringList shared = sharedAccessKeys(&f);
        QVERIFY2(shared.isEmpty(), qPrintable("shared access keys: " + shared.join("; ")));
        checked = true;
    };
    if (VbForm* start = ExamKit::StartWindow(window)) {
        check(*start);
    } else if (window == "frmResBrief") {
        Forms::show(Forms::get<frmMode>());
        check(Forms::get<frmResBrief>());
    } else {
        if (!type.isEmpty())
            env.exec("DELETE FROM Questions WHERE QId <> (SELECT min(QId) FROM Questions WHERE QType = ?)", {type});
        frmExam& exam = ExamKit::Open(env);
        const QMap<QString, int> questions = {{"frmsimultor", 211}, {"frmsimudragdrop", 221}, {"frmExhibit", 901},
                                              {"frmFlashCard", 1},  {"frmhtmlflashcard", 1},  {"frmflashsim", 904}};
        gintCurQId = questions.value(window, gintCurQId);
        if (window == "frmExam") {
            QVERIFY(exam.HandlerFor(type));
            check(exam);
        } else if (window == "frmReview") {
            env.modal().scripts["frmReview"] = check;
            QTest::mouseClick(exam.cmdReview, Qt::LeftButton);
        } else if (window == "frmfeedback") {
            check(Forms::get<frmfeedback>());
        } else if (window == "frmGrade") {
            check(Forms::get<frmGrade>());
        } else if (window == "frmExhibit") {
            check(Forms::get<frmExhibit>());
        } else if (window == "frmsimultor") {
            check(Forms::get<frmsimultor>());
        } else if (window == "frmsimudragdrop") {
            check(Forms::get<frmsimudragdrop>());
        } else if (window == "frmFlashCard") {
            check(Forms::get<frmFlashCard>());
        } else if (window == "frmhtmlflashcard") {
            check(Forms::get<frmhtmlflashcard>());
        } else if (window == "frmflashsim") {
            check(Forms::get<frmflashsim>());
        }
    }
    QVERIFY2(checked, qPrintable(window));
}

// Tabs on from the control with the focus until `target` has it; false when a
// round of the window's controls passes it by.
bool tabTo(QWidget* target, Qt::Key key = Qt::Key_Tab)
{
    for (int step = 0; step < 200; ++step) {
        QWidget* at = QApplication::focusWidget();
        if (at == target)
            return true;
        if (!at)
            return false;
        QTest::keyClick(at, key);
    }
    return false;
}

// --- The option rows of a sub-question follow the focus -------------------------------------------

void TestKeyboard::focusedSubQuestionRowShows_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("subType");
    QTest::newRow("testlet, options") << "TL" << "S";
    QTest::newRow("testlet, check boxes") << "TL" << "M";
    QTest::newRow("simlet, options") << "SML" << "S";
    QTest::newRow("simlet, check boxes") << "SML" << "M";
}

// Arrows from row 1 to row 4 and back: the row with the focus stands whole in
// the panel, also rows 3 and 4 that start below its edge; an option chosen by
// an arrow is the one in view. The panel's bar is reached by Tab and scrolls by keys.
void TestKeyboard::focusedSubQuestionRowShows()
{
    QFETCH(QString, type);
    QFETCH(QString, subType);
    TestEnv env;
    env.addConfiguration();
    SubQ::AddSet(env, type, 1, 1, {SubQ::Sub(1, subType, SubQ::Options(4, {1}))});
    frmExam& exam = ExamKit::Open(env);
    QVERIFY(QTest::qWaitForWindowActive(&exam));
    SubQuestionPanel& p = SubQ::Panel(exam, type);
    QCOMPARE(p.RowCount(), 4);
    const QRect panel = p.frame->rect();
    auto inView = [&](int row) {
        for (QWidget* w : {static_cast<QWidget*>(p.Option(row)), static_cast<QWidget*>(p.answers(row))}) {
            if (!panel.contains(QRect(w->mapTo(p.frame, QPoint(0, 0)), w->size())))
                return false;
        }
        return true;
    };
    QVERIFY(inView(1));
    QVERIFY2(!inView(3) && !inView(4), "rows 3 and 4 start below the panel's edge");

    p.Option(1)->setFocus(Qt::TabFocusReason);
    if (subType == "S")
        QTest::keyClick(p.Option(1), Qt::Key_Space);
    for (int row : {2, 3, 4, 3, 2, 1}) {
        const bool down = row > Controls::indexOf(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), down ? Qt::Key_Down : Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), p.Option(row));
        QVERIFY2(inView(row), qPrintable(QString("row %1").arg(row)));
        if (subType == "S")
            QCOMPARE(p.ChosenRows(), QList<int>{row});
    }

    QVERIFY(p.bar->isVisible());
    const QImage unfocused = p.bar->grab().toImage();
    QVERIFY2(tabTo(p.bar), qPrintable(focusName()));
    QVERIFY2(p.bar->grab().toImage() != unfocused, "the focused bar shows no mark");
    const int top = p.bar->value();
    QTest::keyClick(p.bar, Qt::Key_PageDown);
    QVERIFY(p.bar->value() > top);
}

// --- The learn settings' question options --------------------------------------------------------

void TestKeyboard::shiftTabIntoTheLearnOptions_data()
{
    QTest::addColumn<QString>("chosen");  // by the program, before the keys; "none" clears them all
    QTest::addColumn<int>("key");         // into the group, from outside it
    QTest::addColumn<QString>("landsOn");
    QTest::addColumn<int>("arrow");
    QTest::addColumn<QString>("next");  // chosen with the focus by the arrow
    QTest::newRow("Shift+Tab at the start") << "" << int(Qt::Key_Backtab) << "optAll" << int(Qt::Key_Down)
                                            << "optBookMark";
    QTest::newRow("Shift+Tab, all questions") << "optAll" << int(Qt::Key_Backtab) << "optAll"
                                              << int(Qt::Key_Down) << "optBookMark";
    QTest::newRow("Tab, bookmarked questions") << "optBookMark" << int(Qt::Key_Tab) << "optBookMark"
                                               << int(Qt::Key_Down) << "Optselectnoques";
    QTest::newRow("Tab, none chosen") << "none" << int(Qt::Key_Tab) << "optAll" << int(Qt::Key_Down)
                                      << "optBookMark";
}

// Tab and Shift+Tab into the group land on the chosen option, also when the
// program chose it; an arrow chooses the option it moves the focus to.
void TestKeyboard::shiftTabIntoTheLearnOptions()
{
    QFETCH(QString, chosen);
    QFETCH(int, key);
    QFETCH(QString, landsOn);
    QFETCH(int, arrow);
    QFETCH(QString, next);
    TestEnv env(TestEnv::Bank::Sample);
    auto& s = *static_cast<FrmSettings*>(ExamKit::StartWindow("FrmSettings"));
    showActive(s);
    const QList<VbOptionButton*> options = {s.optAll, s.optBookMark, s.Optselectnoques, s.optCustom};
    if (chosen == "none") {
        for (VbOptionButton* o : options)
            o->setValue(false);
    } else if (!chosen.isEmpty()) {
        // Another first: the chosen one's click sets the count boxes for it.
        s.optBookMark->setValue(chosen != "optBookMark");
        s.optAll->setValue(chosen == "optBookMark");
        s.findChild<VbOptionButton*>(chosen)->setValue(true);
    }
    // From outside the group: Back below it, the duration above it.
    QWidget* from = key == Qt::Key_Backtab ? static_cast<QWidget*>(s.cmdBack) : s.txtMin;
    from->setFocus(Qt::TabFocusReason);
    for (int step = 0; step < 10 && !qobject_cast<VbOptionButton*>(QApplication::focusWidget()); ++step)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QCOMPARE(focusName(), "FrmSettings/" + landsOn);
    QCOMPARE(s.findChild<VbOptionButton*>(landsOn)->isChecked(), chosen != "none");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(arrow));
    QCOMPARE(focusName(), "FrmSettings/" + next);
    for (VbOptionButton* o : options)
        QCOMPARE(o->isChecked(), o->objectName() == next);
}

// --- "Send feedback" from the keyboard ----------------------------------------------------------

void TestKeyboard::sendFeedbackFromTheKeyboard_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("the keypad's Enter") << kKeypadEnter;
    QTest::newRow("Space") << int(Qt::Key_Space);
}

void TestKeyboard::sendFeedbackFromTheKeyboard()
{
    QFETCH(int, key);
    TestEnv env;
    env.addConfiguration();
    addFillIn(env, 1, {"switch"});
    frmExam& exam = ExamKit::Open(env);
    QVERIFY(QTest::qWaitForWindowActive(&exam));
    auto* link = exam.findChild<VbLabel*>("lblsendfeedback");
    QVERIFY(link && link->isVisible());
    QVERIFY2(tabTo(link), qPrintable(focusName()));
    // The focus shows where it is: the link is painted otherwise with it.
    const QImage focused = link->grab().toImage();
    exam.cmdnext->setFocus(Qt::TabFocusReason);
    QVERIFY(link->grab().toImage() != focused);
    QVERIFY(tabTo(link));
    sendKey(link, key);
    QCOMPARE(env.modal().shown, QStringList{"frmfeedback"});
}

// --- Show Ans keeps its colour under the focus --------------------------------------------------------

// The face just inside the focus outline, left of the caption: white while the
// answer shows, the button face when not, with the focus or without it.
void TestKeyboard::focusedShowAnsShowsItsState()
{
    TestEnv env;
    env.addConfiguration();
    addFillIn(env, 1, {"switch"});
    frmExam& exam = ExamKit::Open(env);
    QVERIFY(QTest::qWaitForWindowActive(&exam));
    QPushButton* b = exam.cmdShowAns;
    auto face = [b] {
        const QImage image = b->grab().toImage();
        const qreal ratio = image.devicePixelRatio();
        return image.pixelColor(QPoint(int(6 * ratio), int(b->height() / 2 * ratio)));
    };
    const QColor buttonFace = face();
    QVERIFY(buttonFace != QColor(Qt::white));

    QVERIFY(tabTo(b));
    QCOMPARE(face(), buttonFace);
    QTest::keyClick(b, Qt::Key_Space);
    QCOMPARE(VbColor::backColor(b), VbColor::vbWhite);
    QCOMPARE(face(), QColor(Qt::white));
    QTest::keyClick(b, Qt::Key_Space);
    QCOMPARE(VbColor::backColor(b), VbColor::vbButtonFace);
    QCOMPARE(face(), buttonFace);
}

// --- The tree's focus mark -------------------------------------------------------------------------

void TestKeyboard::focusedTreeShowsAMark_data()
{
    QTest::addColumn<bool>("highlighted");  // a node chosen before the tree takes the focus
    QTest::newRow("no node highlighted") << false;
    QTest::newRow("a node highlighted") << true;
}

// Tabbed into, the tree paints a mark in its text colour where it painted none.
void TestKeyboard::focusedTreeShowsAMark()
{
    QFETCH(bool, highlighted);
    TestEnv env(TestEnv::Bank::Sample);
    env.exec("DELETE FROM Questions WHERE QId <> (SELECT min(QId) FROM Questions WHERE QType = 'TW')");
    frmExam& exam = ExamKit::Open(env);
    QVERIFY(QTest::qWaitForWindowActive(&exam));
    auto& tw = *static_cast<TreeViewQuestion*>(exam.HandlerFor("TW"));
    QTreeWidget* tree = tw.TvwQuestion;
    QVERIFY(tree->isVisible() && tree->topLevelItemCount() > 0);
    if (highlighted) {
        QTreeWidgetItem* node = tree->topLevelItem(0);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node).center());
        QVERIFY(!tw.mstrTreeSelKey.isEmpty());
    }
    exam.cmdnext->setFocus(Qt::TabFocusReason);
    QVERIFY(!tree->hasFocus());
    const QImage before = tree->viewport()->grab().toImage();
    QVERIFY2(tabTo(tree), qPrintable(focusName()));
    const QImage after = tree->viewport()->grab().toImage();
    QCOMPARE(after.size(), before.size());
    const QColor text = tree->palette().color(QPalette::Text);
    const QColor onHighlight = tree->palette().color(QPalette::HighlightedText);
    int marked = 0;
    for (int y = 0; y < after.height(); ++y) {
        for (int x = 0; x < after.width(); ++x) {
            const QColor now = after.pixelColor(x, y);
            if (now != before.pixelColor(x, y) && (now == text || now == onHighlight))
                ++marked;
        }
    }
    QVERIFY2(marked > 10, qPrintable(QString("%1 pixels marked").arg(marked)));
}

// --- The mode window's access keys ------------------------------------------------------------------

// Alt+O is the Options menu's: Open Previous Exam Reports has a key of its own.
void TestKeyboard::modeWindowAccessKeysAreTheirOwn()
{
    TestEnv env(TestEnv::Bank::Sample);
    VbForm& mode = *ExamKit::StartWindow("frmMode");
    showActive(mode);
    const QStringList shared = sharedAccessKeys(&mode);
    QVERIFY2(shared.isEmpty(), qPrintable("shared access keys: " + shared.join("; ")));
    auto* menu = mode.findChild<QMenu*>("mnuOptions");
    QVERIFY(menu);
    QCOMPARE(menu->title(), QString("&Options"));
    auto* reports = mode.findChild<VbOptionButton*>("optResults");
    QVERIFY(reports && !reports->isChecked());
    QCOMPARE(accessKey(reports->text()), QChar('r'));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::AltModifier);
    QTRY_VERIFY(reports->isChecked());
    QCOMPARE(QApplication::focusWidget(), reports);
}

// --- Esc closes the exhibit ---------------------------------------------------------------------------

void TestKeyboard::escClosesTheExhibit()
{
    TestEnv env(TestEnv::Bank::Sample);
    gintCurQId = 901;
    frmExhibit& f = Forms::get<frmExhibit>();
    showActive(f);
    QVERIFY(QApplication::focusWidget());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!Forms::isLoaded<frmExhibit>());
}

// --- The focus after a message box ----------------------------------------------------------------

void TestKeyboard::focusShowsAfterABox_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("mode window, Learn Mode") << "frmMode";
    QTest::newRow("exam window, the bookmark box") << "frmExam";
}

// After a box closes, the control that has the focus shows it, whether or
// not a key had moved the focus in the window before.
void TestKeyboard::focusShowsAfterABox()
{
    QFETCH(QString, window);
    TestEnv env;
    env.addConfiguration();
    env.addChoiceQuestions(1, 2, "S");
    if (window == "frmMode") {
        VbForm& mode = *ExamKit::StartWindow("frmMode");
        showActive(mode);
        // No mode chosen: Next asks for one.
        auto* learn = mode.findChild<VbOptionButton*>("optLearn");
        for (VbOptionButton* o : mode.findChildren<VbOptionButton*>())
            o->setValue(false);
        QPushButton* next = buttonOf(&mode, "cmdNext");
        FocusAfterBox::check(learn, [next] { QTest::mouseClick(next, Qt::LeftButton); }, Qt::Key_Return);
    } else {
        frmExam& exam = ExamKit::Open(env);
        QVERIFY(QTest::qWaitForWindowActive(&exam));
        // Reset asks first; No.
        FocusAfterBox::check(exam.chkBookMark, [&] { QTest::mouseClick(exam.cmdreset, Qt::LeftButton); });
    }
}

// The same where a window manager gives the focus back, as on a desktop.
void TestKeyboard::focusShowsAfterABoxOnADesktop()
{
    if (qgetenv("QT_QPA_PLATFORM") != "offscreen")
        QSKIP("this is the run on the X server");
    const QString failed = FocusAfterBox::runOnADesktop("focusShowsAfterABox");
    if (failed.startsWith("SKIP "))
        QSKIP(qPrintable(failed));
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
}

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"

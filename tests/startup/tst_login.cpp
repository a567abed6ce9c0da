// Login, sign-up and the about window, driven through their controls.

#include "FileVersion.h"
#include "Forms.h"
#include "Module1.h"
#include "SavedResults.h"
#include "TestBase.h"
#include "VbLabel.h"
#include "frmAbout.h"
#include "frmLogin.h"
#include "frmMode.h"
#include "frmSignUp.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include "VbOptionButton.h"
#include <QTest>
#include <QTextEdit>

using namespace Module1;

namespace {

// Column values go in by position: login name, candidate name, then two contact fields. Tests rely
// on all four rows, such as 'kim.lee' for a name already taken. A doubled quote in the SQL stores
// one, so the third login name is o'hara. The last row is bound as parameters, which keeps its
// non-ASCII text out of the statement.
void addUsers(const TestEnv& env)
{
    env.exec("INSERT INTO User VALUES ('Default User', 'Default User', 'NA', 'NA')");
    env.exec("INSERT INTO User VALUES ('kim.lee', 'Kim Lee', 'NA', 'NA')");
    env.exec("INSERT INTO User VALUES ('o''hara', 'Pat O''Hara', 'NA', 'NA')");
    env.exec("INSERT INTO User VALUES (?, ?, 'NA', 'NA')", {QString::fromUtf8("zoë.müller"),
                                                              QString::fromUtf8("Zoë Müller")});
}

// Keeps the order of the box, so a comparison with the result checks the sequence as well as the
// names.
QStringList listItems(const QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

// Finds the action by its object name. QVERIFY2 returns from this helper only: if the action is
// not found, the failure is recorded but the calling test goes on with its next line.
void trigger(QWidget* window, const QString& action)
{
    auto* a = window->findChild<QAction*>(action);
    QVERIFY2(a, qPrintable(action));
    a->trigger();
}

}  // namespace

// Each test first creates its TestEnv, then the rows it needs, and only then asks Forms for a
// window, because windows read the database while loading. The refused rows of enter() expect an
// empty gstrUserName although other tests fill it, so a test must not depend on globals left by
// another. A slot ending in _data supplies the rows for the slot of the same name.
class TestLogin : public QObject {
    Q_OBJECT
private slots:
    void loadFillsListAndGuide();
    void nameTypedAtOnceLogsIn();
    void enter_data();
    void enter();
    void enterKeyInTheListLogsIn();
    void missingConfigurationIsReported();
    void closeBoxExitsButProgramUnloadDoesNot();
    void helpMenu();
    void signUpChecks_data();
    void signUpChecks();
    void signUpCountsCharactersNotHalves();
    void signUpAddsAndClosesWithRefresh();
    void signUpWithAPastedBreakLogsInAsShown();
    void nameStoredWithABreakLogsInAsShown();
    void signUpCloseBoxDoesNotRefresh();
    void aboutShowsVersionAndTitle();
    void megabyteBankTextsReachTheWindowsCut();
};

void TestLogin::loadFillsListAndGuide()
{
    // The users must be in the table before Forms::get(): the list is checked without the window
    // ever being shown, so loading alone has to fill it.
    TestEnv env;
    addUsers(env);
    frmLogin& login = Forms::get<frmLogin>();
    QCOMPARE(login.Caption(), QString("LOGIN"));
    // The list offers login names, not candidate names: "kim.lee" appears and "Kim Lee" does not.
    QCOMPARE(listItems(login.cboUname),
             (QStringList{"Default User", "kim.lee", "o'hara", QString::fromUtf8("zoë.müller")}));
    QCOMPARE(login.cboUname->currentText(), QString("Default User"));
    const QStringList guide = login.txtGuide->toPlainText().split('\n');
    // Eight pieces mean seven line breaks, the first at the very start of the text, which makes
    // piece 0 empty. A wrong size ends the test here, before the fixed indexes below could run
    // past the list.
    QCOMPARE(guide.size(), 8);
    QVERIFY(guide[0].isEmpty());
    QVERIFY(guide[1].startsWith("  1. Default user is the default name given to the candidate who takes the practice"));
    QCOMPARE(guide[5], QString("  3. Click Enter button to go to the next screen."));
}

void TestLogin::nameTypedAtOnceLogsIn()
{
    TestEnv env;
    addUsers(env);
    env.addConfiguration();
    frmLogin& login = Forms::get<frmLogin>();
    Forms::show(login);
    // QApplication::focusWidget() is null until one of the program's windows is active, so the
    // wait has to come before the focus is read.
    QVERIFY(QTest::qWaitForWindowActive(&login));
    // The user-name box has the focus, its text chosen: what is typed replaces it.
    QWidget* focus = QApplication::focusWidget();
    QCOMPARE(focus, login.cboUname);
    QTest::keyClicks(focus, "kim.lee");
    QCOMPARE(login.cboUname->currentText(), QString("kim.lee"));
    // Return goes to the combo box itself, the widget that holds the focus;
    // enterKeyInTheListLogsIn() sends it to the inner line edit instead.
    QTest::keyClick(focus, Qt::Key_Return);
    QCOMPARE(gstrUserName, QString("kim.lee"));
    QVERIFY(Forms::isLoaded<frmMode>());
}

// An empty message marks a login that must succeed, and only then is the candidate column
// compared. In the refused rows it is left blank.
void TestLogin::enter_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("candidate");
    QTest::newRow("empty") << "" << "Select the User Name" << "";
    // The placeholder text counts as no choice at all, so it gets the same message as an empty box
    // and not the one for an unknown name.
    QTest::newRow("design text") << "[SELECT]" << "Select the User Name" << "";
    QTest::newRow("unknown") << "nobody here" << "Invalid UserName, Please Sign up if you are a New User" << "";
    // The name is not trimmed before the lookup: "kim.lee" exists, "kim.lee " does not.
    QTest::newRow("trailing space counts") << "kim.lee " << "Invalid UserName, Please Sign up if you are a New User"
                                           << "";
    QTest::newRow("default") << "Default User" << "" << "Default User";
    // The stored row is kim.lee. The lookup ignores case, and the candidate name comes from the
    // row, not from what was typed.
    QTest::newRow("other case") << "KIM.Lee" << "" << "Kim Lee";
    QTest::newRow("apostrophe") << "O'Hara" << "" << "Pat O'Hara";
    // Letter case the Unicode way, not only ASCII letters.
    QTest::newRow("non-ASCII other case") << QString::fromUtf8("ZOË.MÜLLER") << "" << QString::fromUtf8("Zoë Müller");
    // Here the two dots are a separate combining character after the plain letter, while the table
    // holds the single composed letters. The two spellings must match as the same name.
    QTest::newRow("accents typed decomposed") << QString::fromUtf8("Zoe\u0308.mu\u0308ller") << ""
                                              << QString::fromUtf8("Zoë Müller");
    // The counterpart of the two rows above: ignoring case and composition must not go as far as
    // dropping the accents, so plain E and U do not find zoë.müller.
    QTest::newRow("accents are letters") << "ZOE.MULLER" << "Invalid UserName, Please Sign up if you are a New User"
                                         << "";
}

void TestLogin::enter()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, candidate);
    TestEnv env;
    addUsers(env);
    env.addConfiguration();
    frmLogin& login = Forms::get<frmLogin>();
    Forms::show(login);
    login.cboUname->setEditText(typed);
    QTest::mouseClick(login.cmdEnter, Qt::LeftButton);

    if (!message.isEmpty()) {
        // Comparing the whole list proves that exactly one message came up, which also makes
        // shown[0] valid in the next two checks.
        QCOMPARE(env.msgs().prompts(), QStringList{message});
        QCOMPARE(env.msgs().shown[0].title, QString("User Name"));
        QCOMPARE(env.msgs().shown[0].buttons, int(vbInformation));
        QVERIFY(gstrUserName.isEmpty());
        QVERIFY(Forms::isLoaded<frmLogin>());
        QVERIFY(!Forms::isLoaded<frmMode>());
        // An unknown name is replaced by the first entry of the list. For the "Select the User
        // Name" rows the text of the box is not checked.
        if (message.startsWith("Invalid"))
            QCOMPARE(login.cboUname->currentText(), QString("Default User"));
        return;
    }
    QVERIFY(env.msgs().shown.isEmpty());
    // The login name is kept just as typed, the candidate name as stored. Typing KIM.Lee gives
    // "KIM.Lee" here and "Kim Lee" on the next line; the decomposed spelling also stays
    // decomposed.
    QCOMPARE(gstrUserName, typed);
    QCOMPARE(gstrCandidateName, candidate);
    frmMode* mode = Forms::loaded<frmMode>();
    // loaded() gives a pointer that may be null, so it is tested before use; a failure ends the
    // test before the next line dereferences it.
    QVERIFY(mode && mode->isVisible());
    QVERIFY(mode->optConfig->isVisible());
    QVERIFY(!Forms::isLoaded<frmLogin>());
}

void TestLogin::enterKeyInTheListLogsIn()
{
    TestEnv env;
    addUsers(env);
    env.addConfiguration();
    frmLogin& login = Forms::get<frmLogin>();
    Forms::show(login);
    login.cboUname->setEditText("kim.lee");
    // Keys typed in an editable combo box arrive at its inner line edit, so Return has to work
    // from there as well as from the box.
    QTest::keyClick(login.cboUname->lineEdit(), Qt::Key_Return);
    QCOMPARE(gstrUserName, QString("kim.lee"));
    QVERIFY(Forms::isLoaded<frmMode>());
}

// addConfiguration() is deliberately left out. The name is valid, so the login gets as far as
// loading the mode window, and that load is what fails.
void TestLogin::missingConfigurationIsReported()
{
    TestEnv env;
    addUsers(env);
    frmLogin& login = Forms::get<frmLogin>();
    Forms::show(login);
    login.cboUname->setEditText("kim.lee");
    QTest::mouseClick(login.cmdEnter, Qt::LeftButton);
    QCOMPARE(env.msgs().shown.size(), 1);
    QVERIFY2(env.msgs().shown[0].prompt.contains("(AdminConfig, Index 1) is missing"),
             qPrintable(env.msgs().shown[0].prompt));
    // The login window must stay up after the failure, or the user would be left with no window at
    // all.
    QVERIFY(login.isVisible());
    QVERIFY(Forms::isLoaded<frmLogin>());
    QVERIFY2(!Forms::isLoaded<frmMode>(), "a window whose load failed is not left loaded");
}

// The counter of program ends runs through the whole test: 0 after an unload from code, 1 after
// the close box, then one more each for the Exit button and the Exit menu item, which makes 3.
void TestLogin::closeBoxExitsButProgramUnloadDoesNot()
{
    TestEnv env;
    frmLogin& login = Forms::get<frmLogin>();
    Forms::show(login);
    Forms::unload(&login);
    QCOMPARE(env.processes().ends, 0);

    // The first window was unloaded, so its reference must not be used again; get() loads a new
    // one.
    frmLogin& again = Forms::get<frmLogin>();
    Forms::show(again);
    again.close();  // the close box
    QCOMPARE(env.processes().ends, 1);

    frmLogin& third = Forms::get<frmLogin>();
    QTest::mouseClick(third.cmdExit, Qt::LeftButton);
    // The same window serves twice, because ending the program is only counted here and the test
    // carries on after the button.
    trigger(&third, "mnuExit");
    QCOMPARE(env.processes().ends, 3);
}

void TestLogin::helpMenu()
{
    TestEnv env;
    frmLogin& login = Forms::get<frmLogin>();
    trigger(&login, "mnuContents");
    trigger(&login, "mnuDisclaimer");
    const QString chm = env.folder() + "/help/Tessaro.chm";
    // Requests are recorded in the order made. The contents entry carries only the path of the
    // help file, while the disclaimer adds its page after a '#'.
    QCOMPARE(env.help().requests,
             (QStringList{"contents:" + chm, "topic:" + chm + "#software_license_agreement.htm"}));
    trigger(&login, "mnuAbout");
    frmAbout* about = Forms::loaded<frmAbout>();
    QVERIFY(about && about->isVisible());
    QVERIFY(!about->isModal());
}

// The last two columns give what the boxes must hold after the click. A refusal empties only the
// box it complains about, and a successful sign-up empties both.
void TestLogin::signUpChecks_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("nameAfter");
    QTest::addColumn<QString>("userAfter");
    QTest::newRow("no name") << "" << "" << "Please Enter the Name" << "Name" << "" << "";
    // The name is checked before the user name: the complaint is about the name, and the typed
    // "newbie" survives.
    QTest::newRow("no name, user typed") << "" << "newbie" << "Please Enter the Name" << "Name" << "" << "newbie";
    QTest::newRow("short name") << "Ann" << "newbie" << "Candidate Name should not be less than 5 characters"
                                << "Name" << "" << "newbie";
    QTest::newRow("no user") << "Ann Smith" << "" << "Please Enter the User Name " << "User Name" << "Ann Smith"
                             << "";
    QTest::newRow("short user") << "Ann Smith" << "ann" << "User Name should not be less than 5 characters"
                                << "Name" << "Ann Smith" << "";
    // kim.lee comes from addUsers(). The check for a taken name ignores case just as the login
    // does; otherwise two users could match the same typed name.
    QTest::newRow("taken in other case") << "Ann Smith" << "KIM.LEE"
                                         << "UserName alreay exists, Please Enter another UserName" << "User Name"
                                         << "Ann Smith" << "";
    QTest::newRow("non-ASCII taken in other case")
        << "Zoe Other" << QString::fromUtf8("ZOË.MÜLLER") << "UserName alreay exists, Please Enter another UserName"
        << "User Name" << "Zoe Other" << "";
    // Blanks count towards the minimum of five and are kept. The message holds seven in a row: one
    // before the name, the five of the name and one after it.
    QTest::newRow("five spaces pass") << "     " << "     " << "UserName       has been Added" << "User Name Added"
                                      << "" << "";
    QTest::newRow("apostrophe") << "Sean O'Neil" << "o'neil" << "UserName o'neil has been Added"
                                << "User Name Added" << "" << "";
    // The minimum counts characters: an emoji is one, though it takes two UTF-16 units.
    const QString emoji = QString::fromUtf8("\U0001F600");
    // Four emoji are eight UTF-16 units, so a check on QString::size() would let this name pass
    // the minimum of five.
    QTest::newRow("name of four emoji") << emoji.repeated(4) << "newbie"
                                        << "Candidate Name should not be less than 5 characters" << "Name" << ""
                                        << "newbie";
    QTest::newRow("five emoji pass") << emoji.repeated(5) << emoji.repeated(5)
                                     << "UserName " + emoji.repeated(5) + " has been Added" << "User Name Added" << ""
                                     << "";
}

void TestLogin::signUpChecks()
{
    QFETCH(QString, name);
    QFETCH(QString, user);
    QFETCH(QString, message);
    QFETCH(QString, title);
    QFETCH(QString, nameAfter);
    QFETCH(QString, userAfter);
    TestEnv env;
    addUsers(env);
    // Counting before and after keeps the check independent of how many rows the table starts
    // with.
    const int usersBefore = env.count("User");
    frmSignUp& signUp = Forms::get<frmSignUp>();
    signUp.txtName->setText(name);
    signUp.txtUserName->setText(user);
    QTest::mouseClick(signUp.cmdSubmit, Qt::LeftButton);

    QCOMPARE(env.msgs().prompts(), QStringList{message});
    QCOMPARE(env.msgs().shown[0].title, title);
    QCOMPARE(signUp.txtName->text(), nameAfter);
    QCOMPARE(signUp.txtUserName->text(), userAfter);
    // The title is what tells a success from a refusal in the data rows, so a new success row has
    // to use exactly this title.
    const bool added = title == "User Name Added";
    QCOMPARE(env.count("User"), usersBefore + (added ? 1 : 0));
    if (added) {
        // The lookup uses the name just as typed, which shows that it is stored unchanged,
        // apostrophes and blanks included. The two contact fields are filled with NA.
        Recordset rs = gconDB.OpenRecordset("SELECT * FROM User WHERE Uname = ?", {user});
        QCOMPARE(rs.Fields("Name").toString(), name);
        QCOMPARE(rs.Fields("Email").toString(), QString("NA"));
        QCOMPARE(rs.Fields("Phone").toString(), QString("NA"));
    }
}

void TestLogin::signUpCountsCharactersNotHalves()
{
    TestEnv env;
    addUsers(env);
    env.addConfiguration();
    const QString emoji = QString::fromUtf8("\U0001F600");  // one character, two UTF-16 units
    frmSignUp& signUp = Forms::get<frmSignUp>();
    Forms::show(signUp);
    // Four emoji are fewer than five characters.
    for (int i = 0; i < 4; ++i)
        QTest::sendKeyEvent(QTest::Click, signUp.txtUserName, Qt::Key_unknown, emoji, Qt::NoModifier);
    signUp.txtName->setText("Emoji Fan");
    QTest::mouseClick(signUp.cmdSubmit, Qt::LeftButton);
    QCOMPARE(env.msgs().prompts(), QStringList{"User Name should not be less than 5 characters"});
    // The refusal above has also emptied the user-name box, so the next loop starts from nothing.
    // Clearing the messages lets the later check expect the success message alone.
    env.msgs().clear();

    // Twenty-one typed: the twenty-first is refused whole, as is a paste that would pass the limit.
    for (int i = 0; i < 21; ++i)
        QTest::sendKeyEvent(QTest::Click, signUp.txtUserName, Qt::Key_unknown, emoji, Qt::NoModifier);
    const QString user = emoji.repeated(20);
    QCOMPARE(signUp.txtUserName->text(), user);
    // Cursor positions count UTF-16 units. Position 3 falls between the two halves of the second
    // emoji, where an insertion that got through would split it.
    signUp.txtUserName->setCursorPosition(3);
    signUp.txtUserName->insert("ab");
    QCOMPARE(signUp.txtUserName->text(), user);
    // The candidate name has forty characters.
    signUp.txtName->clear();
    for (int i = 0; i < 42; ++i)
        QTest::sendKeyEvent(QTest::Click, signUp.txtName, Qt::Key_unknown, emoji, Qt::NoModifier);
    // Forty-two were typed and forty stay, which is 80 UTF-16 units; a limit counted in units
    // would have stopped at twenty emoji.
    QCOMPARE(signUp.txtName->text(), emoji.repeated(40));
    QTest::mouseClick(signUp.cmdSubmit, Qt::LeftButton);
    QCOMPARE(env.msgs().prompts(), QStringList{"UserName " + user + " has been Added"});

    // Stored as valid UTF-8, whole: the name logs in.
    QCOMPARE(env.scalar("SELECT Uname FROM User WHERE Name = ?", {emoji.repeated(40)}).toString(), user);
    // F09F9880 is the four-byte UTF-8 form of this emoji, so the stored name is 80 bytes. Halves
    // encoded one by one would give other bytes.
    QCOMPARE(env.scalar("SELECT hex(Uname) FROM User WHERE Name = ?", {emoji.repeated(40)}).toString(),
             QString("F09F9880").repeated(20));
    env.msgs().clear();
    frmLogin& login = Forms::get<frmLogin>();
    Forms::show(login);
    login.cboUname->setEditText(user);
    QTest::mouseClick(login.cmdEnter, Qt::LeftButton);
    QVERIFY(env.msgs().shown.isEmpty());
    QCOMPARE(gstrUserName, user);
    QCOMPARE(gstrCandidateName, emoji.repeated(40));
}

void TestLogin::signUpAddsAndClosesWithRefresh()
{
    TestEnv env;
    addUsers(env);
    frmLogin& login = Forms::get<frmLogin>();
    Forms::show(login);
    // The script plays the user while the sign-up window is open modally, so it has to be in place
    // before the click on cmdNewUser.
    env.modal().scripts["frmSignUp"] = [](VbForm& f) {
        auto& signUp = static_cast<frmSignUp&>(f);
        signUp.txtName->setText("Robin Park");
        signUp.txtUserName->setText("robin");
        QTest::mouseClick(signUp.cmdSubmit, Qt::LeftButton);
        // A second user with the same name in another case is refused.
        signUp.txtName->setText("Robin Park");
        signUp.txtUserName->setText("ROBIN");
        QTest::mouseClick(signUp.cmdSubmit, Qt::LeftButton);
        QTest::mouseClick(signUp.cmdCancel, Qt::LeftButton);
    };
    QTest::mouseClick(login.cmdNewUser, Qt::LeftButton);
    TestEnv::settle();

    QCOMPARE(env.modal().shown, QStringList{"frmSignUp"});
    QCOMPARE(env.msgs().prompts(), (QStringList{"UserName robin has been Added",
                                                "UserName alreay exists, Please Enter another UserName"}));
    QCOMPARE(env.count("User", "Uname = 'robin'"), 1);
    QVERIFY(!Forms::isLoaded<frmSignUp>());
    // The window is looked up again, and the old reference is not used after the click: Cancel
    // refreshes the login by loading it anew. signUpCloseBoxDoesNotRefresh() checks the opposite
    // case by comparing pointers.
    frmLogin* fresh = Forms::loaded<frmLogin>();
    QVERIFY(fresh && fresh->isVisible());
    QVERIFY(listItems(fresh->cboUname).contains("robin"));
}

// A line break pasted into the user name is the blank the box shows: the name
// is stored, listed and typed again as one line, and logs in.
void TestLogin::signUpWithAPastedBreakLogsInAsShown()
{
    TestEnv env;
    addUsers(env);
    env.addConfiguration();
    frmSignUp& signUp = Forms::get<frmSignUp>();
    Forms::show(signUp);
    QVERIFY(QTest::qWaitForWindowActive(&signUp));
    signUp.txtUserName->setFocus();
    QApplication::clipboard()->setText("robin\npark");
    // The text goes in through a real paste, the way a line break can reach a one-line box.
    QTest::keyClick(signUp.txtUserName, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(signUp.txtUserName->text(), QString("robin park"));
    QTest::keyClicks(signUp.txtName, "Robin Park");
    QTest::mouseClick(signUp.cmdSubmit, Qt::LeftButton);
    QCOMPARE(env.msgs().prompts(), QStringList{"UserName robin park has been Added"});
    // The hex form makes the character between the words visible: it must be 20, a blank, and not
    // 0A, a line feed.
    QCOMPARE(env.scalar("SELECT hex(Uname) FROM User WHERE Name = 'Robin Park'").toString(),
             QString(QByteArray("robin park").toHex().toUpper()));

    QTest::mouseClick(signUp.cmdCancel, Qt::LeftButton);
    // This test never opened a login window itself; the one found here was loaded by the Cancel
    // button.
    frmLogin* login = Forms::loaded<frmLogin>();
    QVERIFY(login);
    QVERIFY(listItems(login->cboUname).contains("robin park"));
    // Typed as it was shown.
    login->cboUname->lineEdit()->clear();
    QTest::keyClicks(login->cboUname->lineEdit(), "robin park");
    QTest::keyClick(login->cboUname->lineEdit(), Qt::Key_Return);
    QCOMPARE(gstrUserName, QString("robin park"));
    QCOMPARE(gstrCandidateName, QString("Robin Park"));
}

// A name stored with a line break before the boxes took none is listed on one
// line, as the box shows it, and logs in picked from the list or typed; its
// row and its saved results stay as they were.
void TestLogin::nameStoredWithABreakLogsInAsShown()
{
    TestEnv env;
    addUsers(env);
    env.addConfiguration();
    // The line break is a real character in the bound value, so the row differs from the name
    // shown in the box.
    env.exec("INSERT INTO User VALUES (?, 'Old Timer', 'NA', 'NA')", {QString("old\ntimer")});
    env.exec("INSERT INTO ResultsBrief VALUES (1, 'Old Timer', ?, 'Exam', '2012-01-05', '09:05:07', 10, 7, 10, 100, "
             "'Pass', 'f1')",
             {QString("old\ntimer")});
    frmLogin& login = Forms::get<frmLogin>();
    Forms::show(login);
    QVERIFY(listItems(login.cboUname).contains("old timer"));
    // findText() gives -1 for an absent text, which would clear the choice; the check above rules
    // that out.
    login.cboUname->setCurrentIndex(login.cboUname->findText("old timer"));
    QCOMPARE(login.cboUname->currentText(), QString("old timer"));
    QTest::mouseClick(login.cmdEnter, Qt::LeftButton);
    QVERIFY(env.msgs().shown.isEmpty());
    QCOMPARE(gstrUserName, QString("old timer"));
    QCOMPARE(gstrCandidateName, QString("Old Timer"));
    QCOMPARE(env.scalar("SELECT count(*) FROM User WHERE Uname = ?", {QString("old\ntimer")}).toInt(), 1);
    // The results row still holds the name with the break, yet the name as shown has to find it.
    QCOMPARE(SavedResults::ListFor(gconDB, gstrUserName).size(), 1);
}

void TestLogin::signUpCloseBoxDoesNotRefresh()
{
    TestEnv env;
    addUsers(env);
    frmLogin& login = Forms::get<frmLogin>();
    frmSignUp& signUp = Forms::get<frmSignUp>();
    signUp.txtName->setText("Robin Park");
    signUp.txtUserName->setText("robin");
    QTest::mouseClick(signUp.cmdSubmit, Qt::LeftButton);
    // Closing by the close box, unlike Cancel, leaves the login window as it is, so its list does
    // not gain the new name.
    signUp.close();
    TestEnv::settle();
    QVERIFY(!Forms::isLoaded<frmSignUp>());
    QCOMPARE(Forms::loaded<frmLogin>(), &login);
    QVERIFY(!listItems(login.cboUname).contains("robin"));

    // Typed in, the new name logs in all the same.
    env.addConfiguration();
    // The name is not in the list, so this login succeeds only if the name is looked up in the
    // User table.
    login.cboUname->setEditText("robin");
    QTest::mouseClick(login.cmdEnter, Qt::LeftButton);
    QCOMPARE(gstrCandidateName, QString("Robin Park"));
}

void TestLogin::aboutShowsVersionAndTitle()
{
    TestEnv env;
    // The version is set before the window loads, since the label is checked right after get().
    FileVersion::setThisProgram({3, 14, 7});
    frmAbout& about = Forms::get<frmAbout>();
    QCOMPARE(about.Caption(), QString("About Tessaro Trainer"));
    QCOMPARE(about.lblVersion->Caption(), QString("Version 3.14.7"));
    QCOMPARE(about.lblTitle->Caption(), QString("Tessaro Trainer for Grivelta+ - G47-318"));

    Forms::show(about);
    QTest::keyClick(&about, Qt::Key_Return);
    QVERIFY(!Forms::isLoaded<frmAbout>());
    // Return unloaded the first window, so Escape needs a newly loaded one.
    frmAbout& again = Forms::get<frmAbout>();
    Forms::show(again);
    QTest::keyClick(&again, Qt::Key_Escape);
    QVERIFY(!Forms::isLoaded<frmAbout>());
}

void TestLogin::megabyteBankTextsReachTheWindowsCut()
{
    // A damaged or hand-made bank: a megabyte where 20, 40 and 100 characters are declared.
    TestEnv env;
    env.addConfiguration();
    // 1 << 20 is 1,048,576 characters, far beyond the declared widths.
    const int megabyte = 1 << 20;
    env.exec("INSERT INTO User VALUES ('Default User', 'Default User', 'NA', 'NA')");
    env.exec("INSERT INTO User VALUES (?, ?, 'NA', 'NA')", {QString(megabyte, 'n'), QString(megabyte, 'c')});
    // An UPDATE changes only rows that exist, so addConfiguration() has to come first.
    env.exec("UPDATE AdminConfig SET ExamName = ?", {QString(megabyte, 'e')});

    frmLogin& login = Forms::get<frmLogin>();
    Forms::show(login);
    QCOMPARE(listItems(login.cboUname), (QStringList{"Default User", QString(20, 'n')}));
    // Entry 1 is the name cut to 20 characters. Logging in with it must still find the row that
    // holds the full megabyte.
    login.cboUname->setCurrentIndex(1);
    QTest::mouseClick(login.cmdEnter, Qt::LeftButton);
    QCOMPARE(gstrUserName, QString(20, 'n'));
    QCOMPARE(gstrCandidateName, QString(40, 'c'));
    QVERIFY(Forms::isLoaded<frmMode>());
    frmMode& mode = Forms::get<frmMode>();
    QVERIFY(mode.isVisible());
    QCOMPARE(mode.fraMode->title(), QString(100, 'e') + " Practice Tests");
}

// The class with Q_OBJECT is defined in this source file, so the moc output is included below it,
// where the class is already known.
QTEST_MAIN(TestLogin)
#include "tst_login.moc"

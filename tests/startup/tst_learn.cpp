// Learn-mode settings and the category choice.

#include "Controls.h"
#include "Forms.h"
#include "FrmSettings.h"
#include "Module1.h"
#include "QuestionDraw.h"
#include "TestBase.h"
#include "VbLabel.h"
#include "VbOptionButton.h"
#include "frmExam.h"
#include "frmMode.h"
#include "frmcustomizeques.h"

#include <QApplication>
#include <QDate>
#include <QHeaderView>
#include <QImage>
#include <QStyle>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

using namespace Module1;

namespace {

// A bank whose questions 1..n fall into categories 1..3 in turn (q % 3 + 1).
void addBank(const TestEnv& env, int n)
{
    // The ids run from 1 to n without gaps, and the three named categories exist even when n is 0,
    // so a test can open the windows on an empty bank. The update needs the questions in place
    // first.
    env.addConfiguration();
    env.addChoiceQuestions(1, n);
    // REPLACE lets these three names take over rows that already hold the same Index. Tests that
    // want further categories insert Index 4 or higher afterwards.
    env.exec("INSERT OR REPLACE INTO Categories (\"Index\", CatName) VALUES (1, 'Routing'), (2, 'Switching'), "
             "(3, 'Security')");
    // Question 3 goes to category 1, question 1 to category 2 and question 2 to category 3. A bank
    // of 30 therefore has ten questions in each category, while a bank of 10 has 3, 4 and 3. The
    // expected id lists below rest on this formula.
    env.exec("UPDATE Questions SET CatInd = QId % 3 + 1");
}

// Call this after the bank has been filled, because the window takes its count and its first field
// values while loading. The window stays owned by Forms: once Next, Back or the close box has been
// used and TestEnv::settle() has run, the reference must not be used again.
FrmSettings& openSettings()
{
    FrmSettings& s = Forms::get<FrmSettings>();
    Forms::show(s);
    return s;
}

// findChild compares object names exactly, including upper and lower case, so "Optselectnoques"
// must be spelt just so. An unknown name gives a null pointer, which the callers use without a
// check.
VbOptionButton* optionNamed(FrmSettings& s, const QString& name)
{
    return s.findChild<VbOptionButton*>(name);
}

// Reads the drawn test through the global connection, in the order of its Index column, so a
// caller can check the order as well as the set. The env parameter only ties the call to a test
// that has its environment set up.
QList<int> drawnIds(const TestEnv& env)
{
    QList<int> ids;
    Recordset rs = gconDB.OpenRecordset("SELECT QId FROM QuestIds ORDER BY \"Index\"");
    for (; !rs.Eof(); rs.MoveNext())
        ids << rs.Fields(0).toInt();
    Q_UNUSED(env);
    return ids;
}

// Works on its own copy, so the caller's list keeps its order. Random draws are compared through
// this, since only the set of ids is fixed there.
QList<int> sorted(QList<int> ids)
{
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Every element of the check-box array beside the grid, in index order.
QList<VbCheckBox*> categoryChecks(frmcustomizeques& w)
{
    QList<VbCheckBox*> out;
    // Element 0 is left out because it belongs to no grid row and stays hidden. Element i stands
    // beside the grid row with the 0-based number i - 1.
    for (int i : w.chkcust.indexes()) {
        if (i != 0)
            out << w.chkcust(i);
    }
    return out;
}

}  // namespace

// Qt Test finds the tests through the private slots and pairs each name with its _data function,
// so the two names must stay in step. Every test builds its own TestEnv and its own bank, so none
// relies on rows or windows left by another.
class TestLearn : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs init before each test function and again before each data row. A constant seed
    // makes the random draws repeat from run to run.
    void init() { QuestionDraw::SetSeedClock([] { return 11u; }); }
    void modeWindowOpensSettings();
    void loadShowsTheBank();
    void optionFields_data();
    void optionFields();
    void focusInCountBoxSwitchesToNumber();
    void countKeyFilter_data();
    void countKeyFilter();
    void tabLeavesTheCountBoxes();
    void secondClickOnCustomizeOpensTheCategoriesAgain();
    void nextChecks_data();
    void nextChecks();
    void sourcesDrawFromTheirTables();
    void bookmarkTestTicksTheBox();
    void backAndCloseBoxReturnToMode_data();
    void backAndCloseBoxReturnToMode();
    void categoryGrid();
    void categoryChoiceWrites_data();
    void categoryChoiceWrites();
    void customTestHoldsItsCategories();
    void checksFollowTheirRowsWhenScrolled();
    void categoryTabOrder();
    void categoryKeys_data();
    void categoryKeys();
    void categoryHeaderKeepsItsFace();
};

void TestLearn::modeWindowOpensSettings()
{
    TestEnv env;
    addBank(env, 30);
    frmMode& mode = Forms::get<frmMode>();
    Forms::show(mode);
    // The option has to be chosen before Next is clicked, as it decides which window Next opens.
    mode.optLearn->setValue(true);
    QTest::mouseClick(mode.cmdNext, Qt::LeftButton);
    QVERIFY(env.msgs().shown.isEmpty());
    FrmSettings* s = Forms::loaded<FrmSettings>();
    QVERIFY(s && s->isVisible());
    QCOMPARE(s->Caption(), QString("Settings"));
    QCOMPARE(gstrExamTitle, QString("G47-318 Practice Tests"));
    // The mode window is still on its way out when the click returns. Only after settling can its
    // unloading be checked.
    TestEnv::settle();
    QVERIFY(!Forms::isLoaded<frmMode>());
}

void TestLearn::loadShowsTheBank()
{
    TestEnv env;
    addBank(env, 42);
    FrmSettings& s = openSettings();
    QCOMPARE(s.mintQuestCount, 42);
    QCOMPARE(s.lblAvailQuest->Caption(), QString("42"));
    QCOMPARE(s.txtQuestNum->text(), QString("42"));
    QCOMPARE(s.txtStartFrom->text(), QString("1"));
    QCOMPARE(s.txtMin->text(), QString("180"));
    QVERIFY(s.optAll->Value());
    QVERIFY(!s.chkRandQuest->Value() && !s.chkRandAns->Value());
    // The boxes are not locked until an option is clicked.
    QVERIFY(!s.txtQuestNum->isReadOnly() && !s.txtStartFrom->isReadOnly());
    // The duration takes at most four characters: a fifth key is refused.
    s.txtMin->clear();
    // The keys go in one at a time through the key handling, so the limit is met as a user meets
    // it. The first four digits stay and the 5 is lost.
    QTest::keyClicks(s.txtMin, "12345");
    QCOMPARE(s.txtMin->text(), QString("1234"));
}

void TestLearn::optionFields_data()
{
    QTest::addColumn<int>("bank");
    QTest::addColumn<QString>("bookmarks");
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("available");
    QTest::addColumn<bool>("locked");
    QTest::newRow("all") << 50 << "" << "optAll" << "1" << "50" << true;
    // Three rows are inserted but questions 4 and 9 are the only distinct ones, so 2 is expected
    // as the available count.
    QTest::newRow("bookmarks, a doubled one counted once") << 50 << "(4), (9), (4)" << "optBookMark" << "1" << "2"
                                                           << true;
    // With nothing to draw from, the bookmark source sets the start to 0 as well. The number
    // source on an empty bank differs: it keeps the start at 1 and shows 0 available.
    QTest::newRow("no bookmarks") << 50 << "" << "optBookMark" << "0" << "0" << true;
    QTest::newRow("a number") << 50 << "" << "Optselectnoques" << "1" << "50" << false;
    QTest::newRow("empty bank, a number") << 0 << "" << "Optselectnoques" << "1" << "0" << false;
}

void TestLearn::optionFields()
{
    QFETCH(int, bank);
    QFETCH(QString, bookmarks);
    QFETCH(QString, option);
    QFETCH(QString, start);
    QFETCH(QString, available);
    QFETCH(bool, locked);
    TestEnv env;
    addBank(env, bank);
    if (!bookmarks.isEmpty())
        env.exec("INSERT INTO BookMark (QId) VALUES " + bookmarks);
    FrmSettings& s = openSettings();
    // Another option first, so that the click under test changes every field.
    s.optCustom->setValue(true);
    // No data row expects a 7, so a field that the click fails to refill is caught by the
    // comparisons below.
    s.txtStartFrom->setText("7");
    s.txtQuestNum->setText("7");
    // Setting the value runs the same handling as choosing the option: it fills the start, the
    // number and the available count and sets the lock on both boxes.
    optionNamed(s, option)->setValue(true);
    QCOMPARE(s.txtStartFrom->text(), start);
    QCOMPARE(s.lblAvailQuest->Caption(), available);
    QCOMPARE(s.txtQuestNum->text(), available);
    QCOMPARE(s.txtQuestNum->isReadOnly(), locked);
    QCOMPARE(s.txtStartFrom->isReadOnly(), locked);
}

void TestLearn::focusInCountBoxSwitchesToNumber()
{
    TestEnv env;
    addBank(env, 20);
    FrmSettings& s = openSettings();
    s.activateWindow();
    // Focus events reach a widget only in the active window, so the test waits here before it
    // moves the focus.
    QVERIFY(QTest::qWaitForWindowActive(&s));
    QVERIFY(s.optAll->Value());
    // Writing the text from code leaves "all" chosen. The 5 is there to be replaced: when the
    // focus switches the source to the number option, its fields are filled again and the box
    // shows 20.
    s.txtQuestNum->setText("5");
    s.txtStartFrom->setFocus(Qt::MouseFocusReason);
    QVERIFY(s.Optselectnoques->Value());
    QCOMPARE(s.txtQuestNum->text(), QString("20"));
    QVERIFY(!s.txtQuestNum->isReadOnly() && !s.txtStartFrom->isReadOnly());

    // Once "all" is clicked the boxes are locked and taking the focus changes nothing.
    s.optAll->setValue(true);
    // The switch depends on the lock. Directly after loading, "all" is chosen but the boxes are
    // open, so focus switches the source; after an explicit click on "all" they are read-only and
    // it does not.
    s.txtQuestNum->setFocus(Qt::MouseFocusReason);
    QVERIFY(s.optAll->Value());
    QVERIFY(s.txtQuestNum->isReadOnly());
}

void TestLearn::countKeyFilter_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<QString>("title");
    const QString numeric = "Please Enter only Numeric value for Number of Questions";
    const QString start = "Please Enter only Numeric value for starting question number";
    // No message is expected here, so the loop over the shown messages does not run and the 0 and
    // the empty title are never compared.
    QTest::newRow("digits") << "txtQuestNum" << "120" << "120" << QStringList{} << 0 << "";
    QTest::newRow("letter in number") << "txtQuestNum" << "1a2" << "12" << QStringList{numeric} << int(vbInformation)
                                      << "Number of Questions";
    // Each refused character brings its own message: the minus sign and the blank give two, and
    // only the 1 between them reaches the box.
    QTest::newRow("blank and sign") << "txtQuestNum" << "-1 " << "1" << QStringList{numeric, numeric}
                                    << int(vbInformation) << "Number of Questions";
    // The start box has its own prompt, button style and title, so the two boxes cannot share one
    // expected message.
    QTest::newRow("letter in start") << "txtStartFrom" << "x9" << "9" << QStringList{start} << int(vbOKOnly)
                                     << "Tessaro Trainer";
}

void TestLearn::countKeyFilter()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(QStringList, messages);
    QFETCH(int, buttons);
    QFETCH(QString, title);
    TestEnv env;
    addBank(env, 20);
    FrmSettings& s = openSettings();
    // This option leaves both boxes open for typing. Under the other sources they become read-only
    // once the option is clicked.
    s.Optselectnoques->setValue(true);
    auto* edit = s.findChild<QLineEdit*>(box);
    edit->clear();
    // One key event is sent per character, and a refused one does not stop those after it: "1a2"
    // ends as "12".
    QTest::keyClicks(edit, typed);
    QCOMPARE(edit->text(), text);
    QCOMPARE(env.msgs().prompts(), messages);
    for (const auto& shown : env.msgs().shown) {
        QCOMPARE(shown.buttons, buttons);
        QCOMPARE(shown.title, title);
    }

    // Enter is dropped with the message too; backspace works.
    env.msgs().clear();
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(env.msgs().shown.size(), 1);
    // Enter must not reach a button of the window. If it did, the settings would be left while the
    // user is still typing a number.
    QVERIFY(Forms::isLoaded<FrmSettings>());
    QTest::keyClick(edit, Qt::Key_Backspace);
    // The last digit goes, so "120" becomes "12" and "9" becomes an empty box. The message count
    // below stays at 1, which shows that backspace passes the filter without a prompt.
    QCOMPARE(edit->text(), text.chopped(1));
    QCOMPARE(env.msgs().shown.size(), 1);
}

void TestLearn::tabLeavesTheCountBoxes()
{
    TestEnv env;
    addBank(env, 20);
    FrmSettings& s = openSettings();
    s.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&s));
    s.Optselectnoques->setValue(true);
    // 12 and 3 differ from the 20 and 1 that the number source fills in, so a refill caused by the
    // moving focus would show in the final comparison.
    s.txtQuestNum->setText("12");
    s.txtStartFrom->setText("3");
    // Tab and Shift+Tab out of each box: no message, the focus moves, the texts stay.
    for (QLineEdit* box : {s.txtQuestNum, s.txtStartFrom}) {
        // The focus is put back into the box for each direction, because the key before it has
        // moved it away. Shift+Tab is sent as the key Backtab together with the Shift modifier,
        // the way Qt reports it.
        for (const Qt::KeyboardModifiers mods : {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ShiftModifier)}) {
            box->setFocus(Qt::OtherFocusReason);
            QTRY_VERIFY(box->hasFocus());
            QTest::keyClick(box, mods & Qt::ShiftModifier ? Qt::Key_Backtab : Qt::Key_Tab, mods);
            QVERIFY(!box->hasFocus());
        }
    }
    QVERIFY(env.msgs().shown.isEmpty());
    QCOMPARE(s.txtQuestNum->text(), QString("12"));
    QCOMPARE(s.txtStartFrom->text(), QString("3"));
}

void TestLearn::secondClickOnCustomizeOpensTheCategoriesAgain()
{
    TestEnv env;
    addBank(env, 30);
    FrmSettings& s = openSettings();
    // The script takes one entry per opening, so the list needs as many entries as the window is
    // opened. It is captured by reference and must outlive the clicks that run the script.
    QList<int> uncheck{2, 1};  // the category unchecked at each opening
    // The script must be in place before the click, because it acts on the category window while
    // that click is still being handled. Save && Close then ends the modal window.
    env.modal().scripts["frmcustomizeques"] = [&uncheck](VbForm& f) {
        auto& w = static_cast<frmcustomizeques&>(f);
        w.chkcust(uncheck.takeFirst())->setValue(0);
        QTest::mouseClick(w.cmdsaveclose, Qt::LeftButton);
    };
    QTest::mouseClick(s.optCustom, Qt::LeftButton);
    QVERIFY(s.optCustom->Value());
    QCOMPARE(env.modal().shown, QStringList{"frmcustomizeques"});
    QCOMPARE(s.lblAvailQuest->Caption(), QString("20"));
    // Clicked again while chosen: the window opens again and the count follows the new choice.
    QTest::mouseClick(s.optCustom, Qt::LeftButton);
    QVERIFY(s.optCustom->Value());
    QCOMPARE(env.modal().shown, (QStringList{"frmcustomizeques", "frmcustomizeques"}));
    // Both choices leave 20 of 30, as each category holds ten. The count would be 10 if the second
    // opening had kept category 2 unticked, so each opening starts with all boxes ticked. The
    // check on catind 1 below proves that the second choice replaced the first.
    QCOMPARE(s.lblAvailQuest->Caption(), QString("20"));
    QCOMPARE(env.count("Cust_Ques", "catind = 1"), 0);
    // A click on the number source while it is chosen fills its fields again.
    QTest::mouseClick(s.Optselectnoques, Qt::LeftButton);
    s.txtQuestNum->setText("4");
    QTest::mouseClick(s.Optselectnoques, Qt::LeftButton);
    // The typed 4 is overwritten with the whole bank of 30, although the option did not change.
    // The modal count below stays at 2, so this source opens no category window.
    QCOMPARE(s.txtQuestNum->text(), QString("30"));
    QCOMPARE(env.modal().shown.size(), 2);
}

// One row per check made when Next is clicked. Prompts and titles are compared character by
// character, and an empty focus entry means that the focus is not checked.
void TestLearn::nextChecks_data()
{
    QTest::addColumn<int>("bank");
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("num");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("minutes");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("focus");
    const QString enough = "Sufficient Questions not available";
    const QString properly = "Please Specify the Time Properly";
    // Accepted rows have no message.
    QTest::newRow("81+20 of 100") << 100 << "Optselectnoques" << "20" << "81" << "180" << "" << "" << "";
    // The last question is start + number - 1. From 81, twenty questions end at 100, the last of
    // the bank; from 82 they would end at 101, which is refused.
    QTest::newRow("82+20 of 100") << 100 << "Optselectnoques" << "20" << "82" << "180" << enough
                                  << "Exam Questions" << "txtQuestNum";
    QTest::newRow("no number") << 100 << "Optselectnoques" << "" << "1" << "180"
                               << "Please Enter the number of Questions" << "Exam Questions" << "txtQuestNum";
    QTest::newRow("no start") << 100 << "Optselectnoques" << "5" << "" << "180"
                              << "Please Enter the starting Question number" << "Exam Questions" << "txtStartFrom";
    QTest::newRow("number 0") << 100 << "Optselectnoques" << "0" << "1" << "180"
                              << "Number of Questions cannot be zero" << "Number of Questions" << "txtQuestNum";
    QTest::newRow("start 0") << 100 << "Optselectnoques" << "5" << "0" << "180"
                             << "Starting Question Number cannot be zero" << "Tessaro Trainer" << "txtStartFrom";
    QTest::newRow("all, more than the bank") << 100 << "optAll" << "101" << "1" << "180"
                                             << "Sufficient Questions not avialable" << "Exam Questions"
                                             << "txtQuestNum";
    QTest::newRow("all of an empty bank") << 0 << "optAll" << "0" << "0" << "180" << "Questions are not available"
                                          << "Tessaro Trainer" << "";
    QTest::newRow("no bookmarks") << 100 << "optBookMark" << "0" << "0" << "180"
                                  << "BookMarked questions are not available" << "Tessaro Trainer" << "";
    // The bookmark table holds 10, 20, 20 and 30, which is three distinct questions. Three
    // starting at the second would need a fourth.
    QTest::newRow("bookmarks past the end") << 100 << "optBookMark" << "3" << "2" << "180" << enough
                                            << "Exam Questions" << "txtQuestNum";
    QTest::newRow("no customised questions") << 100 << "optCustom" << "0" << "0" << "180"
                                             << "Number of Customize Questions cannot be zero" << "Tessaro Trainer"
                                             << "";
    // 999 is the highest duration accepted; the next row, 1000, is the first one refused.
    QTest::newRow("time 999") << 100 << "optAll" << "100" << "1" << "999" << "" << "" << "";
    QTest::newRow("time 1000") << 100 << "optAll" << "100" << "1" << "1000"
                               << "Please Specify the Time Less than 1000 Minutes" << "Exam TIme" << "txtMin";
    // The second character is the letter O, not a zero. It can get this far because the test sets
    // the text from code instead of typing it.
    QTest::newRow("time with a letter") << 100 << "optAll" << "100" << "1" << "9O" << properly << "Exam TIme"
                                        << "txtMin";
    QTest::newRow("time with a blank") << 100 << "optAll" << "100" << "1" << " 90" << properly << "Exam TIme"
                                       << "txtMin";
    QTest::newRow("time 0") << 100 << "optAll" << "100" << "1" << "00" << properly << "Exam TIme" << "txtMin";
    QTest::newRow("no time") << 100 << "optAll" << "100" << "1" << "" << "Please Enter the Time" << "Exam Time"
                             << "txtMin";
}

void TestLearn::nextChecks()
{
    QFETCH(int, bank);
    QFETCH(QString, option);
    QFETCH(QString, num);
    QFETCH(QString, start);
    QFETCH(QString, minutes);
    QFETCH(QString, message);
    QFETCH(QString, title);
    QFETCH(QString, focus);
    TestEnv env;
    addBank(env, bank);
    if (!(option == "optBookMark" && num == "0"))
        env.exec("INSERT INTO BookMark (QId) VALUES (10), (20), (20), (30)");
    // A leftover draw with an id outside the bank. An accepted Next must remove it, and a refused
    // one must leave it as the only row, which is how the checks below tell the two apart.
    env.exec("INSERT INTO QuestIds (\"Index\", QId) VALUES (1, 999)");
    FrmSettings& s = openSettings();
    // The customised option's category window is closed at once by the
    // scripted modal service, leaving Cust_Ques empty.
    optionNamed(s, option)->setValue(true);
    // The fields are written after the option, since choosing an option refills them. setText also
    // works on a read-only box and sends no key events, so values that typing would refuse reach
    // the checks behind Next.
    s.txtQuestNum->setText(num);
    s.txtStartFrom->setText(start);
    s.txtMin->setText(minutes);
    QTest::mouseClick(s.cmdNext, Qt::LeftButton);

    if (message.isEmpty()) {
        QVERIFY2(env.msgs().shown.isEmpty(), qPrintable(env.msgs().prompts().join("; ")));
        // The count equals the requested number exactly, so the leftover row was cleared before
        // the draw and not added to it.
        QCOMPARE(env.count("QuestIds"), num.toInt());
        QCOMPARE(env.count("QuestIds", "QId = 999"), 0);
        QCOMPARE(gintTotalQues, num.toInt());
        QCOMPARE(gintTimeLimit, minutes.toInt());
        QVERIFY(!gblnExamMode);
        QCOMPARE(gvarExamDate.toString(), QDate::currentDate().toString("MM-dd-yyyy"));
        QVERIFY(gvarExamTime.isValid());
        frmExam* exam = Forms::loaded<frmExam>();
        QVERIFY(exam && exam->isVisible());
        TestEnv::settle();
        QVERIFY(!Forms::isLoaded<FrmSettings>());
        return;
    }
    // Exactly one message is expected: the first failed check ends the attempt. This comparison
    // also returns on failure, so the access to shown[0] below has an element to read.
    QCOMPARE(env.msgs().prompts(), QStringList{message});
    QCOMPARE(env.msgs().shown[0].title, title);
    QCOMPARE(env.msgs().shown[0].buttons, int(vbInformation));
    // The window's own focusWidget() is asked, which remembers the focused child even when the
    // window is not the active one.
    if (!focus.isEmpty())
        QCOMPARE(s.focusWidget(), s.findChild<QLineEdit*>(focus));
    // Nothing drawn, nothing opened, the entries as they were.
    QCOMPARE(env.count("QuestIds"), 1);
    QVERIFY(!Forms::isLoaded<frmExam>());
    QVERIFY(Forms::isLoaded<FrmSettings>());
    QCOMPARE(s.txtQuestNum->text(), num);
    // The exam date is set only once all checks have passed, so it is still null after a refusal.
    QVERIFY(gvarExamDate.isNull());
}

void TestLearn::sourcesDrawFromTheirTables()
{
    struct Case {
        const char* option;
        const char* num;
        const char* start;
        bool random;
        // An empty list stands for the whole bank, 1 to 30, which is filled in inside the loop.
        QList<int> expected;  // in order unless random
    };
    const QList<Case> cases = {
        {"Optselectnoques", "5", "11", false, {11, 12, 13, 14, 15}},
        {"Optselectnoques", "5", "11", true, {11, 12, 13, 14, 15}},
        {"optAll", "30", "1", false, {}},
        // Bookmarks 10, 20 (twice) and 30: three questions.
        {"optBookMark", "3", "1", false, {10, 20, 30}},
        {"optBookMark", "3", "1", true, {10, 20, 30}},
    };
    // Each case gets a new environment, so the ids drawn by one case cannot be counted in the
    // next.
    for (const Case& c : cases) {
        TestEnv env;
        addBank(env, 30);
        // Inserted out of order and with 20 twice, so the expected 10, 20, 30 shows that the draw
        // goes by question id and takes a doubled bookmark once.
        env.exec("INSERT INTO BookMark (QId) VALUES (20), (10), (20), (30)");
        FrmSettings& s = openSettings();
        optionNamed(s, c.option)->setValue(true);
        s.txtQuestNum->setText(c.num);
        s.txtStartFrom->setText(c.start);
        s.chkRandQuest->setValue(c.random ? 1 : 0);
        QTest::mouseClick(s.cmdNext, Qt::LeftButton);
        QVERIFY2(env.msgs().shown.isEmpty(), qPrintable(env.msgs().prompts().join("; ")));
        QList<int> expected = c.expected;
        if (expected.isEmpty()) {
            for (int q = 1; q <= 30; ++q)
                expected << q;
        }
        const QList<int> drawn = drawnIds(env);
        // A random draw may change the order but not the set: starting at 11 with five questions,
        // it still holds 11 to 15 only.
        if (c.random)
            QCOMPARE(sorted(drawn), expected);
        else
            QCOMPARE(drawn, expected);
        // Every drawn question has its options in AnsIds.
        QCOMPARE(env.count("AnsIds"), 4 * int(expected.size()));
    }
}

void TestLearn::bookmarkTestTicksTheBox()
{
    TestEnv env;
    addBank(env, 30);
    env.exec("INSERT INTO BookMark (QId) VALUES (7), (3)");
    FrmSettings& s = openSettings();
    s.optBookMark->setValue(true);
    QTest::mouseClick(s.cmdNext, Qt::LeftButton);
    frmExam* exam = Forms::loaded<frmExam>();
    QVERIFY(exam && exam->isVisible());
    // Bookmark 7 was inserted first, yet question 3 opens the test, because an unshuffled draw
    // runs by id.
    QCOMPARE(gintCurQId, 3);
    QCOMPARE(exam->chkBookMark->Value(), 1);
    // Ticking a box that matches the table adds no row.
    QCOMPARE(env.count("BookMark"), 2);
}

void TestLearn::backAndCloseBoxReturnToMode_data()
{
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("Back") << false;
    QTest::newRow("close box") << true;
}

void TestLearn::backAndCloseBoxReturnToMode()
{
    QFETCH(bool, closeBox);
    TestEnv env;
    addBank(env, 130);
    FrmSettings& s = openSettings();
    // The value is changed while the settings are open, so the 60 found later can only have been
    // written by the mode window loading again.
    env.exec("UPDATE AdminConfig SET NofQues = 5");
    if (closeBox)
        s.close();
    else
        QTest::mouseClick(s.cmdBack, Qt::LeftButton);
    frmMode* mode = Forms::loaded<frmMode>();
    QVERIFY(mode && mode->isVisible());
    // The mode window's load ran again.
    QCOMPARE(env.scalar("SELECT NofQues FROM AdminConfig").toInt(), 60);
    TestEnv::settle();
    QVERIFY(!Forms::isLoaded<FrmSettings>());
    QCOMPARE(env.count("QuestIds"), 0);
}

void TestLearn::categoryGrid()
{
    TestEnv env;
    addBank(env, 10);
    // Index 9 leaves a gap after 3. The grid still numbers this row 4, so S.No counts rows and is
    // not the category's Index; a category without questions is listed too, with 0.
    env.exec("INSERT INTO Categories (\"Index\", CatName) VALUES (9, 'Wireless')");
    frmcustomizeques& w = Forms::get<frmcustomizeques>();
    Forms::show(w);
    QCOMPARE(w.Caption(), QString("Customize Questions"));
    QTableWidget* grid = w.msflexcust;
    QCOMPARE(grid->horizontalHeaderItem(0)->text(), QString("S.No"));
    QCOMPARE(grid->horizontalHeaderItem(1)->text(), QString("Category"));
    QCOMPARE(grid->horizontalHeaderItem(2)->text(), QString("No.of Question Available"));
    QStringList rows;
    for (int r = 0; r < grid->rowCount(); ++r)
        rows << grid->item(r, 0)->text() + "|" + grid->item(r, 1)->text() + "|" + grid->item(r, 2)->text();
    // Questions 1..10 by q % 3 + 1: category 1 holds 3, 6, 9; 2 holds 1, 4, 7, 10; 3 holds 2, 5, 8.
    QCOMPARE(rows, (QStringList{"1|Routing|3", "2|Switching|4", "3|Security|3", "4|Wireless|0"}));
    const QList<VbCheckBox*> checks = categoryChecks(w);
    QCOMPARE(checks.size(), 4);
    for (VbCheckBox* c : checks)
        QCOMPARE(c->Value(), 1);
    QVERIFY(!w.chkcust(0)->isVisible());
    // A double ampersand in a Qt button text is shown as a single one; a lone ampersand would mark
    // a shortcut letter instead.
    QCOMPARE(w.cmdsaveclose->text(), QString("Save && Close"));
}

void TestLearn::categoryChoiceWrites_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QList<int>>("unchecked");  // grid rows, 1-based
    QTest::addColumn<QList<int>>("expected");   // Cust_Ques QIds afterwards
    // Question 11 names no existing category: neither Save nor Cancel takes it.
    QTest::newRow("save two categories") << "save" << QList<int>{2} << QList<int>{2, 3, 5, 6, 8, 9};
    QTest::newRow("save none") << "save" << QList<int>{1, 2, 3, 4} << QList<int>{};
    // Only the fourth category stays ticked, and it has no questions. The result is an empty
    // table, just as when nothing is ticked, and the earlier row is gone as well.
    QTest::newRow("save an empty category") << "save" << QList<int>{1, 2, 3} << QList<int>{};
    // Cancel pays no attention to the boxes: rows 1 and 2 are unticked, yet the questions of all
    // listed categories are stored.
    QTest::newRow("cancel takes all") << "cancel" << QList<int>{1, 2} << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    QTest::newRow("close box keeps the earlier choice") << "close" << QList<int>{1} << QList<int>{42};
}

void TestLearn::categoryChoiceWrites()
{
    QFETCH(QString, action);
    QFETCH(QList<int>, unchecked);
    QFETCH(QList<int>, expected);
    TestEnv env;
    addBank(env, 10);
    env.addChoiceQuestions(11, 1);
    env.exec("UPDATE Questions SET CatInd = 77 WHERE QId = 11");
    env.exec("INSERT INTO Categories (\"Index\", CatName) VALUES (4, 'Wireless')");
    // Stands for an earlier choice. Its id 42 is not in the bank, so finding it later means that
    // the table was left alone.
    env.exec("INSERT INTO Cust_Ques (Qid, catind) VALUES (42, 1)");
    frmcustomizeques& w = Forms::get<frmcustomizeques>();
    Forms::show(w);
    for (int row : unchecked)
        w.chkcust(row)->setValue(0);
    if (action == "save")
        QTest::mouseClick(w.cmdsaveclose, Qt::LeftButton);
    else if (action == "cancel")
        QTest::mouseClick(w.cmdcancel, Qt::LeftButton);
    else
        w.close();
    QList<int> stored;
    Recordset rs = gconDB.OpenRecordset("SELECT Qid, catind FROM Cust_Ques ORDER BY Qid");
    for (; !rs.Eof(); rs.MoveNext()) {
        stored << rs.Fields(0).toInt();
        // A row written by Save or Cancel carries the category of its question: id 8 must have 8 %
        // 3 + 1 = 3.
        if (action != "close")
            QCOMPARE(rs.Fields(1).toInt(), rs.Fields(0).toInt() % 3 + 1);
    }
    QCOMPARE(stored, expected);
    TestEnv::settle();
    QVERIFY(!Forms::isLoaded<frmcustomizeques>());
}

void TestLearn::customTestHoldsItsCategories()
{
    TestEnv env;
    addBank(env, 30);
    FrmSettings& s = openSettings();
    // Choosing the customised source opens the category window at once, so the script has to be
    // registered before the option is set.
    env.modal().scripts["frmcustomizeques"] = [](VbForm& f) {
        auto& w = static_cast<frmcustomizeques&>(f);
        w.chkcust(2)->setValue(0);  // Switching: questions with q % 3 == 1
        QTest::mouseClick(w.cmdsaveclose, Qt::LeftButton);
    };
    s.optCustom->setValue(true);
    QCOMPARE(env.modal().shown, QStringList{"frmcustomizeques"});
    // Unticking Switching takes ten of the 30 questions away. The other fields follow from the
    // stored choice: 20 questions, starting at 1.
    QCOMPARE(s.lblAvailQuest->Caption(), QString("20"));
    QCOMPARE(s.txtQuestNum->text(), QString("20"));
    QCOMPARE(s.txtStartFrom->text(), QString("1"));
    QVERIFY(s.txtQuestNum->isReadOnly());
    s.chkRandQuest->setValue(1);
    QTest::mouseClick(s.cmdNext, Qt::LeftButton);
    QVERIFY(env.msgs().shown.isEmpty());
    QList<int> expected;
    for (int q = 1; q <= 30; ++q) {
        if (q % 3 != 1)
            expected << q;
    }
    QCOMPARE(sorted(drawnIds(env)), expected);
}

void TestLearn::checksFollowTheirRowsWhenScrolled()
{
    TestEnv env;
    addBank(env, 10);
    // Together with the three from addBank this makes 14 rows, more than the window can show at
    // once. The checks after the first pass confirm that row 14 starts out of view.
    for (int i = 4; i <= 14; ++i)
        env.exec("INSERT INTO Categories (\"Index\", CatName) VALUES (?, ?)", {i, QString("Extra %1").arg(i)});
    frmcustomizeques& w = Forms::get<frmcustomizeques>();
    Forms::show(w);
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTableWidget* grid = w.msflexcust;

    int shown = 0;
    // A failed comparison in here returns from the lambda only, while the test goes on with the
    // failure recorded. The counter is reset on each call, so it tells how many rows the last pass
    // found in view.
    auto check = [&] {
        shown = 0;
        for (int i = 1; i <= 14; ++i) {
            VbCheckBox* box = w.chkcust(i);
            const QRect cell = grid->visualRect(grid->model()->index(i - 1, 0));
            // A row counts as in view only when it fits entirely; the box of a row cut off at
            // either edge has to be hidden.
            const bool rowInView = cell.top() >= 0 && cell.bottom() < grid->viewport()->height();
            QCOMPARE(box->isVisible(), rowInView);
            if (!rowInView)
                continue;
            ++shown;
            // The cell is measured in viewport coordinates and the box in those of the client
            // area, so the centre is mapped before comparing. Two pixels of difference are allowed
            // for rounding.
            const int rowCentre = grid->viewport()->mapTo(w.client(), cell.center()).y();
            const int boxCentre = box->geometry().center().y();
            QVERIFY2(qAbs(rowCentre - boxCentre) <= 2, qPrintable(QString("row %1").arg(i)));
            QVERIFY(box->geometry().bottom() < w.client()->height());
        }
    };
    check();
    // Without this the pass could succeed with every row out of view and no position compared.
    QVERIFY(shown > 0);
    QVERIFY(!w.chkcust(14)->isVisible());
    grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
    check();
    QVERIFY(shown > 0);
    QVERIFY(w.chkcust(14)->isVisible());
    QVERIFY(!w.chkcust(1)->isVisible());

    // A box reached by scrolling works like any other.
    w.chkcust(14)->setValue(0);
    QTest::mouseClick(w.cmdsaveclose, Qt::LeftButton);
    // Category 14 has no questions, so unticking it still leaves all ten of the bank stored.
    QCOMPARE(env.count("Cust_Ques"), 10);
}

// Tab leaves the grid for the check boxes and the buttons, and comes round to the grid.
void TestLearn::categoryTabOrder()
{
    TestEnv env;
    addBank(env, 10);
    frmcustomizeques& w = Forms::get<frmcustomizeques>();
    Forms::show(w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QStringList walked;
    // Six stops and a seventh step that must land on the grid again, which proves that the order
    // is a closed ring.
    for (int i = 0; i < 7; ++i) {
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        // Elements of a control array share one object name, so the index is added to tell them
        // apart, as in "chkcust2". Controls without a positive index keep their plain name.
        walked << focus->objectName() + (Controls::indexOf(focus) > 0 ? QString::number(Controls::indexOf(focus)) : "");
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    QCOMPARE(walked, (QStringList{"msflexcust", "chkcust1", "chkcust2", "chkcust3", "cmdcancel", "cmdsaveclose",
                                  "msflexcust"}));
}

void TestLearn::categoryKeys_data()
{
    QTest::addColumn<QList<int>>("keys");      // pressed one after the other at the focus
    QTest::addColumn<QList<int>>("expected");  // Cust_Ques QIds afterwards
    // Categories: 1 holds 3, 6, 9; 2 holds 1, 4, 7, 10; 3 holds 2, 5, 8.
    const QList<int> all = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    // The first row is current when the window opens, so Space unticks category 1 and its
    // questions 3, 6 and 9 are missing from the result.
    QTest::newRow("Space clears the current row, Enter saves")
        << QList<int>{Qt::Key_Space, Qt::Key_Return} << QList<int>{1, 2, 4, 5, 7, 8, 10};
    QTest::newRow("a row further down")
        << QList<int>{Qt::Key_Down, Qt::Key_Space, Qt::Key_Return} << QList<int>{2, 3, 5, 6, 8, 9};
    QTest::newRow("Space twice ticks it again") << QList<int>{Qt::Key_Space, Qt::Key_Space, Qt::Key_Return} << all;
    QTest::newRow("the keypad's Enter saves") << QList<int>{Qt::Key_Space, Qt::Key_Enter}
                                              << QList<int>{1, 2, 4, 5, 7, 8, 10};
    // The keypad's Enter as a keyboard sends it: the key marked as the keypad's.
    QTest::newRow("the keypad's Enter as the keyboard sends it")
        << QList<int>{Qt::Key_Space, QKeyCombination(Qt::KeypadModifier, Qt::Key_Enter).toCombined()}
        << QList<int>{1, 2, 4, 5, 7, 8, 10};
    QTest::newRow("Esc cancels: every category") << QList<int>{Qt::Key_Space, Qt::Key_Escape} << all;
    // The first Tab reaches the box of row 1 and the second that of row 2. Enter on a check box
    // does not toggle it but presses Save && Close.
    QTest::newRow("a check box reached by Tab, Enter saves")
        << QList<int>{Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Space, Qt::Key_Return} << QList<int>{2, 3, 5, 6, 8, 9};
    // Four Tabs pass the three boxes and stop on Cancel. The focused button takes Enter ahead of
    // the default one, so category 1 is stored although it was unticked.
    QTest::newRow("Enter on the focused Cancel")
        << QList<int>{Qt::Key_Space, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Return} << all;
    // Going backwards from the grid, the first stop is Save && Close, as the tab order is a ring.
    QTest::newRow("Enter on the focused Save && Close")
        << QList<int>{Qt::Key_Space, Qt::Key_Backtab, Qt::Key_Return} << QList<int>{1, 2, 4, 5, 7, 8, 10};
    // Enter or Esc held with Ctrl, Shift or Alt is a key of its own: it
    // presses neither the default, the focused nor the cancel button.
    const QList<int> firstTwoCleared = {2, 5, 8};
    for (const auto& [name, modifier] : {std::pair{"Ctrl", Qt::ControlModifier}, std::pair{"Shift", Qt::ShiftModifier},
                                         std::pair{"Alt", Qt::AltModifier}}) {
        const int enter = QKeyCombination(modifier, Qt::Key_Return).toCombined();
        // The keys after the modified Enter work only if the window is still open. They untick
        // category 2 too, and the plain Enter saves what is left, category 3. A save at the
        // modified Enter would have left no window for the next key.
        QTest::addRow("%s+Enter saves nothing", name)
            << QList<int>{Qt::Key_Space, enter, Qt::Key_Down, Qt::Key_Space, Qt::Key_Return} << firstTwoCleared;
        // With the focus on Cancel the modified Enter must do nothing. The next Tab goes to Save
        // && Close, whose Enter stores the choice without category 1; had Cancel been pressed, all
        // ten ids would be there.
        QTest::addRow("%s+Enter on the focused Cancel", name)
            << QList<int>{Qt::Key_Space, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, enter, Qt::Key_Tab,
                          Qt::Key_Return}
            << QList<int>{1, 2, 4, 5, 7, 8, 10};
    }
    QTest::newRow("Shift+Esc cancels nothing")
        << QList<int>{Qt::Key_Space, QKeyCombination(Qt::ShiftModifier, Qt::Key_Escape).toCombined(), Qt::Key_Down,
                      Qt::Key_Space, Qt::Key_Return}
        << firstTwoCleared;
}

void TestLearn::categoryKeys()
{
    QFETCH(QList<int>, keys);
    QFETCH(QList<int>, expected);
    TestEnv env;
    addBank(env, 10);
    frmcustomizeques& w = Forms::get<frmcustomizeques>();
    Forms::show(w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // The key sequences count their Tabs from the grid, so a different starting control would
    // shift every one of them.
    QCOMPARE(QApplication::focusWidget(), w.msflexcust);
    for (int key : keys) {
        // The focus is looked up again for each key, because Tab moves it. A null result means
        // that an earlier key has already closed the window.
        QWidget* focus = QApplication::focusWidget();
        QVERIFY2(focus, "nothing has the focus: the window closed before its last key");
        // A row entry holds key and modifiers in one integer, and this splits them again. A plain
        // key such as Qt::Key_Space comes out without modifiers.
        const QKeyCombination combination = QKeyCombination::fromCombined(key);
        QTest::keyClick(focus, combination.key(), combination.keyboardModifiers());
    }
    QList<int> stored;
    Recordset rs = gconDB.OpenRecordset("SELECT Qid FROM Cust_Ques ORDER BY Qid");
    for (; !rs.Eof(); rs.MoveNext())
        stored << rs.Fields(0).toInt();
    QCOMPARE(stored, expected);
    TestEnv::settle();
    QVERIFY(!Forms::isLoaded<frmcustomizeques>());
}

// The header is drawn the same whichever cell is current, so that each
// caption keeps the width its column was given for it.
void TestLearn::categoryHeaderKeepsItsFace()
{
    TestEnv env;
    addBank(env, 10);
    frmcustomizeques& w = Forms::get<frmcustomizeques>();
    Forms::show(w);
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QHeaderView* header = w.msflexcust->horizontalHeader();
    // Taken before the test moves the current cell, as the picture that all three columns are
    // compared with.
    const QImage plain = header->grab().toImage();
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    for (int column = 0; column < 3; ++column) {
        w.msflexcust->setCurrentCell(1, column);
        TestEnv::settle();
        // The images must match pixel for pixel. A header section drawn in bold for the current
        // column, for example, would fail here and would also need more width.
        QVERIFY2(header->grab().toImage() == plain, qPrintable(QString("current cell in column %1").arg(column)));
        const QString caption = w.msflexcust->horizontalHeaderItem(column)->text();
        // The caption needs its text width plus the style's header margin on both sides; a
        // narrower section would cut it off.
        QVERIFY(QFontMetrics(header->font()).horizontalAdvance(caption) + 2 * margin
                <= header->sectionSize(column));
    }
}

// Supplies main() with an application object and runs the slots. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestLearn)
#include "tst_learn.moc"

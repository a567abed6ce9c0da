// Every one-line box of the trainer takes text by one rule: each line break
// and a tab become one blank, every other control character is dropped, and
// a key, paste or drop that would pass the box's bound is refused whole. What
// the box shows is what is stored and what a reopen shows.

#include "ExamKit.h"
#include "FillType1Question.h"
#include "FillType2Question.h"
#include "Forms.h"
#include "FrmSettings.h"
#include "Module1.h"
#include "PrivateXServer.h"
#include "ResultFile.h"
#include "SingleLineText.h"
#include "TestBase.h"
#include "WebViews.h"
#include "frmAbout.h"
#include "frmAdminConfig.h"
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

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDrag>
#include <QLineEdit>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace Module1;
using ExamKit::Mode;

namespace {

const QString kBlank = "***************";

// How text goes in: pasted, dropped, typed key by key, or all
// but its last character pasted and the last one typed.
enum class Entry { Paste, Drop, Keys, LastKey };

// One box: how to reach it in a fresh installation, its bound in characters,
// whether it takes digits only, two short texts of its kind to join, and how
// what it holds is stored and shown again (empty when it stores nothing).
struct BoxCase {
    const char* name;
    int bound;
    bool digits;
    QString first;
    QString second;
};

const QList<BoxCase>& boxes()
{
    static const QList<BoxCase> all = {
        {"login name", 1000, false, "kim", "lee"},
        {"sign-up user name", 20, false, "robin", "park"},
        {"sign-up candidate name", 40, false, "Robin", "Park"},
        {"learn-mode minutes", 4, false, "1", "2"},
        {"learn-mode number of questions", 5, true, "1", "2"},
        {"learn-mode first question", 5, true, "1", "2"},
        {"feedback sender", 1000, false, "kim", "example.org"},
        {"F1 answer", 1000, false, "one", "two"},
        {"F2 answer", 1000, false, "one", "two"},
    };
    return all;
}

// Every C0 and C1 control character that is neither a line break nor a tab, and DEL.
QString controls()
{
    QString out;
    for (char16_t c = 0; c < 0xA0; ++c) {
        const bool control = c < 0x20 || c >= 0x7F;
        const bool breakOrTab = c == 0x09 || c == 0x0A || c == 0x0B || c == 0x0C || c == 0x0D || c == 0x85;
        if (control && !breakOrTab)
            out += QChar(c);
    }
    return out;
}

// The characters that draw nothing: the zero-width space, the direction
// marks, embeddings, overrides and isolates, and the byte order mark.
QString invisibleMarks()
{
    QString out;
    for (char16_t c : {0x200B, 0x200E, 0x200F, 0x202A, 0x202B, 0x202C, 0x202D, 0x202E, 0x2066, 0x2067, 0x2068, 0x2069,
                       0xFEFF})
        out += QChar(c);
    return out;
}

// Opens the window that holds `box` and returns the box, focused and empty.
QLineEdit* openBox(const TestEnv& env, const QString& box)
{
    QLineEdit* edit = nullptr;
    VbForm* window = nullptr;
    if (box == "login name") {
        auto& login = Forms::get<frmLogin>();
        window = &login;
        edit = login.cboUname->lineEdit();
    } else if (box.startsWith("sign-up")) {
        auto& signUp = Forms::get<frmSignUp>();
        window = &signUp;
        edit = box == "sign-up user name" ? signUp.txtUserName : signUp.txtName;
    } else if (box.startsWith("learn-mode")) {
        env.addChoiceQuestions(1, 3);
        auto& settings = Forms::get<FrmSettings>();
        window = &settings;
        edit = box == "learn-mode minutes"               ? settings.txtMin
               : box == "learn-mode number of questions" ? settings.txtQuestNum
                                                         : settings.txtStartFrom;
    } else if (box == "feedback sender") {
        auto& feedback = Forms::get<frmfeedback>();
        window = &feedback;
        edit = feedback.txtfromaddr;
    } else {
        const bool f1 = box == "F1 answer";
        if (f1) {
            ExamKit::AddQuestion(env, 1, "F1", "Say " + kBlank + ".");
            env.exec("INSERT INTO FillNBlankType1 (QID, AnsSrNo, Answer, AnsCtlVisible) VALUES (1, 1, 'one two', 1)");
        } else {
            ExamKit::MakePicture(env, "Images/pic.png", 200, 100);
            ExamKit::AddQuestion(env, 1, "F2", "Label the picture.");
            env.exec("INSERT INTO Type1ImagePath (QID, ImgPathType1) VALUES (1, 'Images\\pic.png')");
            env.exec("INSERT INTO Coordinates1 VALUES (1, 'PictureBox', 0, 0, 3000, 6000, 1)");
            env.exec("INSERT INTO Coordinates1 VALUES (1, 'TextBox', 120, 300, 375, 1335, 1)");
            env.exec("INSERT INTO FillNBlankType2 (QID, AnsSrNo, Answer, CtlVisible) VALUES (1, 1, 'one two', 1)");
        }
        frmExam& exam = ExamKit::Open(env, Mode::Learn);
        window = &exam;
        edit = f1 ? static_cast<FillType1Question*>(exam.HandlerFor("F1"))->txtfillans(0)
                  : static_cast<FillType2Question*>(exam.HandlerFor("F2"))->txtfilltype2[0];
    }
    Forms::show(*window);
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window))
        return nullptr;
    edit->setFocus(Qt::OtherFocusReason);
    // The count boxes take the focus by choosing their option, which fills them in.
    edit->clear();
    return edit;
}

void enter(QLineEdit* box, Entry how, const QString& text)
{
    switch (how) {
    case Entry::Paste:
        // Shift+Insert: the count and sender boxes drop Ctrl+V, as they drop
        // every key that types a character they do not take.
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
        break;
    case Entry::Drop: {
        QMimeData mime;
        mime.setText(text);
        const QPoint at = box->rect().center();
        QDragEnterEvent dragEnter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &dragEnter);
        QDragMoveEvent dragMove(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &dragMove);
        QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &drop);
        break;
    }
    case Entry::Keys:
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
        break;
    case Entry::LastKey:
        enter(box, Entry::Paste, text.chopped(1));
        enter(box, Entry::Keys, text.right(1));
        break;
    }
}

// What the program stores of `box` and what it shows of it after a reopen;
// empty for a box whose text is not stored.
QStringList storedAndReopened(const TestEnv& env, const QString& box, QLineEdit* edit)
{
    if (box.startsWith("sign-up")) {
        auto& signUp = Forms::get<frmSignUp>();
        const bool user = box == "sign-up user name";
        (user ? signUp.txtName : signUp.txtUserName)->setText(user ? "Some Body" : "somebody");
        QTest::mouseClick(signUp.cmdSubmit, Qt::LeftButton);
        Forms::unload(&signUp);
        const QString stored = env.scalar(user ? "SELECT Uname FROM User" : "SELECT Name FROM User").toString();
        if (!user)
            return {stored, stored};
        // The login list shows the new name as it was typed.
        frmLogin& login = Forms::get<frmLogin>();
        const QString listed = login.cboUname->count() == 1 ? login.cboUname->itemText(0) : QString();
        Forms::unload(&login);
        return {stored, listed};
    }
    if (box == "F1 answer" || box == "F2 answer") {
        const QString table = box == "F1 answer" ? "FillNBlankType1" : "FillNBlankType2";
        auto* exam = Forms::loaded<frmExam>();
        QTest::mouseClick(exam->cmdnext, Qt::LeftButton);
        Forms::unload(exam);
        TestEnv::settle();
        const QString stored = env.scalar("SELECT AnsSel FROM " + table).toString();
        // Written to a result file, read back after another test reset the answers, and shown.
        const QByteArray file = ResultFile::Compose(gconDB);
        env.exec("UPDATE " + table + " SET AnsSel = NULL");
        ResultFile::Replay(gconDB, ResultFile::Parse(file));
        frmExam& saved = ExamKit::Open(env, Mode::SavedResult);
        QLineEdit* shown = box == "F1 answer" ? static_cast<FillType1Question*>(saved.HandlerFor("F1"))->txtfillans(0)
                                              : static_cast<FillType2Question*>(saved.HandlerFor("F2"))->txtfilltype2[0];
        return {stored, shown->text()};
    }
    Q_UNUSED(edit);
    return {};
}

}  // namespace

class TestSingleLineText : public QObject {
    Q_OBJECT
private slots:
    void everyOneLineBoxTakesTheRule();
    void entry_data();
    void entry();
    void typingGoesOnWhereThePasteEnded();
    void dropTellsItsSourceWhatWasTaken_data();
    void dropTellsItsSourceWhatWasTaken();
};

// No one-line box of any window may do without the rule: a box added later
// without it fails here.
void TestSingleLineText::everyOneLineBoxTakesTheRule()
{
    QTemporaryDir noPlugin;
    WebViews::SetPluginFolder(noPlugin.path());
    TestEnv env(TestEnv::Bank::Sample);
    gstrUserName = "Default User";
    gstrCandidateName = "Default User";
    for (const char* name : {"frmLogin", "frmSignUp", "frmMode", "FrmSettings", "frmcustomizeques", "frmAdminConfig",
                             "frmAbout"})
        QVERIFY(ExamKit::StartWindow(name));
    Forms::get<frmResBrief>();
    ExamKit::Open(env);
    Forms::get<frmfeedback>();
    Forms::get<frmReview>();
    Forms::get<frmGrade>();
    Forms::get<frmsimultor>();
    Forms::get<frmsimudragdrop>();
    Forms::get<frmExhibit>();
    Forms::get<frmFlashCard>();
    Forms::get<frmhtmlflashcard>();
    Forms::get<frmflashsim>();

    int count = 0;
    for (QWidget* w : QApplication::allWidgets()) {
        const auto* box = qobject_cast<QLineEdit*>(w);
        if (!box)
            continue;
        ++count;
        QVERIFY2(qobject_cast<const SingleLineText*>(box->validator()), qPrintable(box->objectName()));
    }
    // The login list, two sign-up boxes, three learn-mode boxes, nine
    // configuration boxes, three feedback boxes, the F1 template and twelve F2 boxes.
    QVERIFY2(count >= 31, qPrintable(QString::number(count)));
}

void TestSingleLineText::entry_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("how");
    QTest::addColumn<QString>("entered");
    QTest::addColumn<QString>("shown");

    const QList<QPair<const char*, QString>> breaks = {
        {"CR LF", "\r\n"},
        {"CR", "\r"},
        {"LF", "\n"},
        {"vertical tab", "\v"},
        {"form feed", "\f"},
        {"next line", QString(QChar(0x85))},
        {"line separator", QString(QChar(0x2028))},
        {"paragraph separator", QString(QChar(0x2029))},
        {"tab", "\t"},
    };
    for (const BoxCase& b : boxes()) {
        // A blank is no digit: a box of digits refuses the joined text.
        const QString joined = b.digits ? QString() : b.first + " " + b.second;
        for (const auto& [kind, lineBreak] : breaks)
            QTest::addRow("%s, %s pasted", b.name, kind)
                << b.name << int(Entry::Paste) << b.first + lineBreak + b.second << joined;
        QTest::addRow("%s, line separator dropped", b.name)
            << b.name << int(Entry::Drop) << b.first + QChar(0x2028) + b.second << joined;
        QTest::addRow("%s, controls pasted", b.name)
            << b.name << int(Entry::Paste) << b.first + controls() + b.second << b.first + b.second;
        QTest::addRow("%s, controls dropped", b.name)
            << b.name << int(Entry::Drop) << b.first + controls() + b.second << b.first + b.second;

        QTest::addRow("%s, invisible marks pasted", b.name)
            << b.name << int(Entry::Paste) << b.first + invisibleMarks() + b.second << b.first + b.second;
        QTest::addRow("%s, invisible marks dropped", b.name)
            << b.name << int(Entry::Drop) << b.first + invisibleMarks() + b.second << b.first + b.second;
        // A box of digits answers a key it does not take with a message.
        if (!b.digits) {
            QTest::addRow("%s, invisible marks typed", b.name)
                << b.name << int(Entry::Keys) << b.first + invisibleMarks() + b.second << b.first + b.second;
            // A no-break space shows as a blank and is kept: AltGr+Space, or
            // "10 GB" pasted from a web page.
            const QString noBreak = b.first + QChar(0xA0) + b.second;
            QTest::addRow("%s, no-break space pasted", b.name) << b.name << int(Entry::Paste) << noBreak << noBreak;
            // The sender box takes only the characters of an address from keys.
            if (QByteArray(b.name) != "feedback sender")
                QTest::addRow("%s, no-break space typed", b.name) << b.name << int(Entry::Keys) << noBreak << noBreak;
        }

        const QString full(b.bound, b.digits ? QChar('7') : QChar('x'));
        QTest::addRow("%s, pasted to the bound", b.name) << b.name << int(Entry::Paste) << full << full;
        QTest::addRow("%s, pasted one past the bound", b.name)
            << b.name << int(Entry::Paste) << full + full.left(1) << QString();
        QTest::addRow("%s, dropped one past the bound", b.name)
            << b.name << int(Entry::Drop) << full + full.left(1) << QString();
        QTest::addRow("%s, a key past the bound", b.name)
            << b.name << int(Entry::LastKey) << full + full.left(1) << full;
        // A paste far past the bound is refused whole, not cut to it.
        QTest::addRow("%s, a megabyte pasted", b.name)
            << b.name << int(Entry::Paste) << QString(1 << 20, full[0]) << QString();
    }
    // A character outside the Basic Multilingual Plane counts once.
    const QString emoji = QString::fromUtf8("\U0001F600");
    QTest::newRow("sign-up user name, twenty emoji pasted")
        << "sign-up user name" << int(Entry::Paste) << emoji.repeated(20) << emoji.repeated(20);
    QTest::newRow("F1 answer, 1,000 emoji pasted")
        << "F1 answer" << int(Entry::Paste) << emoji.repeated(1000) << emoji.repeated(1000);
    QTest::newRow("F1 answer, 1,001 emoji pasted")
        << "F1 answer" << int(Entry::Paste) << emoji.repeated(1001) << QString();
    // What is dropped counts for nothing: a control past the bound is no character.
    QTest::newRow("F1 answer, 1,000 characters and a control")
        << "F1 answer" << int(Entry::Paste) << QString(999, 'x') + QChar(0x07) + "y" << QString(999, 'x') + "y";
}

void TestSingleLineText::entry()
{
    QFETCH(QString, box);
    QFETCH(int, how);
    QFETCH(QString, entered);
    QFETCH(QString, shown);
    TestEnv env;
    env.addConfiguration();
    QLineEdit* edit = openBox(env, box);
    QVERIFY(edit && edit->hasFocus());

    enter(edit, Entry(how), entered);
    QCOMPARE(edit->text(), shown);
    QCOMPARE(edit->displayText(), shown);
    QVERIFY(env.msgs().shown.isEmpty());

    const QStringList kept = storedAndReopened(env, box, edit);
    if (!kept.isEmpty() && !shown.isEmpty()) {
        QCOMPARE(kept.value(0).toUtf8(), shown.toUtf8());
        QCOMPARE(kept.value(1).toUtf8(), shown.toUtf8());
    }
}

// The cursor stands right after what was pasted, counted in the text the box
// keeps of it: a key typed next lands there.
void TestSingleLineText::typingGoesOnWhereThePasteEnded()
{
    TestEnv env;
    env.addConfiguration();
    QLineEdit* box = openBox(env, "sign-up candidate name");
    QVERIFY(box);
    enter(box, Entry::Keys, "abcd");
    box->setCursorPosition(2);
    enter(box, Entry::Paste, QString("1\x07\r\n2") + QChar(0x9B) + "\t3");
    enter(box, Entry::Keys, "!");
    QCOMPARE(box->text(), QString("ab1 2 3!cd"));
}

// A drop from another program's editor offers a move: the editor deletes its
// text when the drop is answered as moved. A box answers a drop it refuses
// as refused, so the text stays there; one it takes is answered as a copy.
void TestSingleLineText::dropTellsItsSourceWhatWasTaken_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("dropped");
    QTest::addColumn<int>("offered");  // the actions the source allows
    QTest::addColumn<int>("action");   // the answer: Qt::IgnoreAction for a refused drop
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("ownDrag");  // dragged from another control of the program

    const int copyOrMove = Qt::CopyAction | Qt::MoveAction;
    QTest::newRow("F1 answer, 1,001 characters")
        << "F1 answer" << QString(1001, 'x') << copyOrMove << int(Qt::IgnoreAction) << QString() << false;
    QTest::newRow("F2 answer, 1,001 characters")
        << "F2 answer" << QString(1001, 'x') << copyOrMove << int(Qt::IgnoreAction) << QString() << false;
    QTest::newRow("sign-up user name, 21 letters")
        << "sign-up user name" << QString(21, 'a') << copyOrMove << int(Qt::IgnoreAction) << QString() << false;
    QTest::newRow("sign-up candidate name, 41 letters")
        << "sign-up candidate name" << QString(41, 'a') << copyOrMove << int(Qt::IgnoreAction) << QString() << false;
    QTest::newRow("learn-mode number of questions, letters")
        << "learn-mode number of questions" << "ten" << copyOrMove << int(Qt::IgnoreAction) << QString() << false;
    QTest::newRow("learn-mode first question, letters")
        << "learn-mode first question" << "one" << copyOrMove << int(Qt::IgnoreAction) << QString() << false;
    QTest::newRow("F1 answer, nothing the box keeps")
        << "F1 answer" << QString("\x07") + QChar(0x200E) << copyOrMove << int(Qt::IgnoreAction) << QString() << false;
    QTest::newRow("F1 answer, 1,000 characters")
        << "F1 answer" << QString(1000, 'x') << copyOrMove << int(Qt::CopyAction) << QString(1000, 'x') << false;
    QTest::newRow("sign-up user name, 20 letters")
        << "sign-up user name" << QString(20, 'a') << copyOrMove << int(Qt::CopyAction) << QString(20, 'a') << false;
    QTest::newRow("learn-mode number of questions, digits")
        << "learn-mode number of questions" << "10" << copyOrMove << int(Qt::CopyAction) << "10" << false;
    // A source that can only give its text away: it is in the box.
    QTest::newRow("F2 answer, a move only") << "F2 answer" << "word" << int(Qt::MoveAction) << int(Qt::MoveAction)
                                            << "word" << false;
    // Within the program a drag keeps the action it has: a move from one
    // box to another leaves the text in one place only.
    QTest::newRow("sign-up user name, a move from the program's own box")
        << "sign-up user name" << "robin" << copyOrMove << int(Qt::MoveAction) << "robin" << true;
    QTest::newRow("sign-up user name, the program's own drag refused")
        << "sign-up user name" << QString(21, 'a') << copyOrMove << int(Qt::IgnoreAction) << QString() << true;
}

void TestSingleLineText::dropTellsItsSourceWhatWasTaken()
{
    QFETCH(QString, box);
    QFETCH(QString, dropped);
    QFETCH(int, offered);
    QFETCH(int, action);
    QFETCH(QString, shown);
    QFETCH(bool, ownDrag);
    // A drag of the program's own runs only on a real window system: the
    // row runs again on an X server of its own.
    if (ownDrag && QGuiApplication::platformName() != "xcb") {
        const PrivateXServer x;
        if (!x.ok())
            QSKIP(qPrintable("no X server: " + x.whyNot()));
        const QString failed =
            x.rerunHere({"dropTellsItsSourceWhatWasTaken:" + QString::fromUtf8(QTest::currentDataTag())}, 3);
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        return;
    }
    TestEnv env;
    env.addConfiguration();
    QLineEdit* edit = openBox(env, box);
    QVERIFY(edit);

    const QPoint at = edit->rect().center();
    const auto actions = Qt::DropActions(offered);
    bool accepted = false;
    Qt::DropAction answer = Qt::CopyAction;
    Qt::DropAction proposed = Qt::IgnoreAction;
    QObject* source = nullptr;
    // An editor proposes a move (as Shift asks here), which it makes by
    // deleting its text.
    const auto dragAndDrop = [&](const QMimeData* mime) {
        QDragEnterEvent dragEnter(at, actions, mime, Qt::LeftButton, Qt::ShiftModifier);
        QApplication::sendEvent(edit, &dragEnter);
        QDragMoveEvent dragMove(at, actions, mime, Qt::LeftButton, Qt::ShiftModifier);
        QApplication::sendEvent(edit, &dragMove);
        QDropEvent drop(at, actions, mime, Qt::LeftButton, Qt::ShiftModifier);
        proposed = drop.proposedAction();
        source = drop.source();
        QApplication::sendEvent(edit, &drop);
        accepted = drop.isAccepted();
        answer = drop.dropAction();
    };
    if (ownDrag) {
        // The drop comes while the program's own drag runs, from the box beside.
        QWidget* beside = qobject_cast<frmSignUp*>(edit->window())->txtName;
        auto* drag = new QDrag(beside);
        auto* mime = new QMimeData;
        mime->setText(dropped);
        drag->setMimeData(mime);
        QTimer::singleShot(0, edit, [&] {
            dragAndDrop(mime);
            QDrag::cancel();
        });
        drag->exec(actions);
        QCOMPARE(source, beside);
    } else {
        QMimeData mime;
        mime.setText(dropped);
        dragAndDrop(&mime);
        QCOMPARE(source, nullptr);
    }

    QCOMPARE(proposed, Qt::MoveAction);
    QCOMPARE(accepted, action != Qt::IgnoreAction);
    QCOMPARE(int(answer), action);
    QCOMPARE(edit->text(), shown);
    QVERIFY(env.msgs().shown.isEmpty());
}

QTEST_MAIN(TestSingleLineText)
#include "tst_single_line_text.moc"

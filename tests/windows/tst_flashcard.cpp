// The plain and HTML flash cards, and which one the exam window opens.

#include "ExamKit.h"
#include "Forms.h"
#include "Module1.h"
#include "TestBase.h"
#include "VbLabel.h"
#include "WebEngineTestMain.h"
#include "frmExam.h"
#include "frmFlashCard.h"
#include "frmhtmlflashcard.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTextEdit>

using namespace Module1;

namespace {

// This must stay the same colour as the background in writePage; the leading ff is the alpha part,
// which showsColour does not compare.
constexpr QRgb kPageColour = 0xff20a040;

// A page below the program folder whose whole area has kPageColour.
QString writePage(const TestEnv& env)
{
    QDir(env.folder()).mkpath("cards");
    // The space in the file name is deliberate test data: the HTML card has to load a page whose
    // path contains one.
    QFile page(env.folder() + "/cards/card one.htm");
    page.open(QIODevice::WriteOnly);
    page.write("<html><body style=\"margin:0;background:#20a040\"><p>Spanning tree</p></body></html>");
    return "cards\\card one.htm";
}

void addQuestion(const TestEnv& env, int qid, const QVariant& expln)
{
    // The exhibit path NA keeps exhibits out of these tests. The explanation is a QVariant so that
    // a row can also hold Null.
    ExamKit::AddQuestion(env, qid, "S", QString(), QString("NA"), expln);
    env.exec("INSERT INTO Answers (QId, \"Index\", Answer, CorrectAns) VALUES (?, 1, 'a', 1), (?, 2, 'b', 0)",
             {qid, qid});
}

// Compares one point of what the widget really paints, so it works for the browser view, whose
// content is not available as Qt widgets.
bool showsColour(QWidget* view, QRgb colour)
{
    const QImage image = view->grab().toImage();
    if (image.isNull())
        return false;
    // The point lies in the middle, 20 pixels above the lower edge, away from the line of text at
    // the top of the page.
    const QRgb c = image.pixel(image.width() / 2, image.height() - 20);
    // Each channel may be off by up to 7, so a green of 160 passes from 153 to 167. This absorbs
    // small differences in rendering.
    return qAbs(qRed(c) - qRed(colour)) < 8 && qAbs(qGreen(c) - qGreen(colour)) < 8
           && qAbs(qBlue(c) - qBlue(colour)) < 8;
}

}  // namespace

// The first tests fetch a card directly for the question in gintCurQId, while two others let
// frmExam choose and open it through a modal show. Scripts registered for the form names run
// during that show and can read the exam's open flags or close the card. The last test renders a
// real page, so it has to wait for the browser engine.
class TestFlashCard : public QObject {
    Q_OBJECT
private slots:
    void cardText_data();
    void cardText();
    void reviewModes_data();
    void reviewModes();
    void examWindowChoosesTheCard_data();
    void examWindowChoosesTheCard();
    void closeHandlersWhileOpen();
    void htmlCardShowsItsPage();
};

void TestFlashCard::cardText_data()
{
    QTest::addColumn<QVariant>("expln");  // an invalid value: no question row
    QTest::addColumn<QString>("shown");
    // The markup must appear literally. If the card took the text for HTML, the tags would be
    // missing from toPlainText.
    QTest::newRow("text") << QVariant("A /31 has no broadcast address & <b>no</b> waste.")
                          << "A /31 has no broadcast address & <b>no</b> waste.";
    QTest::newRow("NA") << QVariant("NA") << "No Description Available";
    // A QVariant made from a type alone is valid but null. It passes the isValid check in
    // cardText, so a question row is stored with Null in it.
    QTest::newRow("Null") << QVariant(QMetaType(QMetaType::QString)) << "No Description Available";
    // Empty text is not treated like Null or NA: the card stays empty instead of showing the
    // fallback sentence.
    QTest::newRow("empty text") << QVariant("") << "";
    QTest::newRow("no question") << QVariant() << "No Description Available";
}

void TestFlashCard::cardText()
{
    QFETCH(QVariant, expln);
    QFETCH(QString, shown);
    TestEnv env;
    if (expln.isValid())
        addQuestion(env, 7, expln);
    // The id is set even when no row was added, which is how the row "no question" reaches the
    // fallback text.
    gintCurQId = 7;
    frmFlashCard& card = Forms::get<frmFlashCard>();
    Forms::show(card);
    QCOMPARE(card.txtFlash->toPlainText(), shown);
    QCOMPARE(card.Caption(), QString("Flash Card"));
    QVERIFY(card.lblTime->isVisibleTo(&card));
    QCOMPARE(card.lblTime->Caption(), QString("Time"));
    QTest::mouseClick(card.cmdClose, Qt::LeftButton);
    TestEnv::settle();
    QVERIFY(!Forms::isLoaded<frmFlashCard>());
}

void TestFlashCard::reviewModes_data()
{
    QTest::addColumn<bool>("savedResult");
    QTest::newRow("saved result") << true;
    QTest::newRow("after grading") << false;
}

void TestFlashCard::reviewModes()
{
    QFETCH(bool, savedResult);
    TestEnv env;
    addQuestion(env, 7, "Why");
    gintCurQId = 7;
    // Exactly one of the two flags is set in each row, so each must be enough by itself to switch
    // the card to its review look.
    gblnSavedResultView = savedResult;
    gblnRevAfterGrade = !savedResult;
    frmFlashCard& card = Forms::get<frmFlashCard>();
    // The card is not shown in this test. Caption and text are right straight after the fetch, so
    // the form must be filled in on loading, and the mode flags have to be set before that.
    QCOMPARE(card.Caption(), QString("Explanation"));
    QVERIFY(!card.lblTime->isVisibleTo(&card));
    QCOMPARE(card.txtFlash->toPlainText(), QString("Why"));
}

// The HTML card needs both the text NA and a page row. A real explanation wins over a page, as the
// second row shows.
void TestFlashCard::examWindowChoosesTheCard_data()
{
    QTest::addColumn<QString>("expln");
    QTest::addColumn<bool>("page");
    QTest::addColumn<QString>("opened");
    QTest::newRow("NA with a page") << "NA" << true << "frmhtmlflashcard";
    QTest::newRow("text with a page") << "The learning state" << true << "frmFlashCard";
    QTest::newRow("text without a page") << "The learning state" << false << "frmFlashCard";
}

void TestFlashCard::examWindowChoosesTheCard()
{
    QFETCH(QString, expln);
    QFETCH(bool, page);
    QFETCH(QString, opened);
    TestEnv env;
    addQuestion(env, 1, expln);
    if (page)
        env.exec("INSERT INTO tblhtmlfilepath (Qid, htmlfilepath) VALUES (1, ?)", {writePage(env)});
    frmExam& exam = ExamKit::Open(env);
    QVERIFY(exam.cmdFlash->isVisible());
    // The list stays empty if neither script runs, so the comparison with two values below also
    // fails when no card was opened.
    QList<bool> flags;  // plain, HTML while the card is open
    QString text;
    for (const QString name : {"frmFlashCard", "frmhtmlflashcard"}) {
        // Both names get a script, so a wrongly chosen card is recorded too and shows up in the
        // flags.
        env.modal().scripts[name] = [&](VbForm& f) {
            flags = {exam.mblnFlashCardOpen, exam.mblnHtmlFlashCardOpen};
            // The cast gives null for the HTML card, which leaves the text empty.
            if (auto* card = qobject_cast<frmFlashCard*>(&f))
                text = card->txtFlash->toPlainText();
        };
    }
    QTest::mouseClick(exam.cmdFlash, Qt::LeftButton);
    QCOMPARE(env.modal().shown, QStringList{opened});
    QCOMPARE(flags, (QList<bool>{opened == "frmFlashCard", opened == "frmhtmlflashcard"}));
    if (opened == "frmFlashCard")
        QCOMPARE(text, expln);
    QVERIFY(!exam.mblnFlashCardOpen && !exam.mblnHtmlFlashCardOpen);
}

void TestFlashCard::closeHandlersWhileOpen()
{
    // The exam clock at time-out: the open card is closed through its public
    // handler while the modal show still waits; nothing is used after it goes.
    TestEnv env;
    // Question 1 leads to the HTML card and question 2 to the plain one, so a single exam session
    // covers both close handlers.
    addQuestion(env, 1, "NA");
    env.exec("INSERT INTO tblhtmlfilepath (Qid, htmlfilepath) VALUES (1, ?)", {writePage(env)});
    addQuestion(env, 2, "Text");
    frmExam& exam = ExamKit::Open(env);
    env.modal().scripts["frmhtmlflashcard"] = [](VbForm& f) {
        static_cast<frmhtmlflashcard&>(f).cmdClose_Click();
        TestEnv::settle();
    };
    exam.cmdFlash_Click();
    // The script already processed events inside the show. This second round, after the click
    // handler has returned, gives a postponed deletion its chance before the next card is opened.
    TestEnv::settle();
    QVERIFY(!Forms::isLoaded<frmhtmlflashcard>());

    // Moving on also updates gintCurQId, from which the plain card takes its text.
    QTest::mouseClick(exam.cmdnext, Qt::LeftButton);
    QCOMPARE(gintCurQId, 2);
    env.modal().scripts["frmFlashCard"] = [&](VbForm& f) {
        auto& card = static_cast<frmFlashCard&>(f);
        card.lblTime->setCaption("00:00:00");
        card.cmdClose_Click();
        TestEnv::settle();
    };
    exam.cmdFlash_Click();
    TestEnv::settle();
    QVERIFY(!Forms::isLoaded<frmFlashCard>());
    QVERIFY(!exam.mblnFlashCardOpen && !exam.mblnHtmlFlashCardOpen);
    QCOMPARE(env.modal().shown, (QStringList{"frmhtmlflashcard", "frmFlashCard"}));
}

void TestFlashCard::htmlCardShowsItsPage()
{
    TestEnv env;
    addQuestion(env, 3, "NA");
    env.exec("INSERT INTO tblhtmlfilepath (Qid, htmlfilepath) VALUES (3, ?)", {writePage(env)});
    gintCurQId = 3;
    frmhtmlflashcard& card = Forms::get<frmhtmlflashcard>();
    QCOMPARE(card.Caption(), QString("Flash Card"));
    // The engine's own view, made by the browser plugin the card loaded.
    QVERIFY(card.WebBrowser1->inherits("QWebEngineView"));
    Forms::show(card);
    QVERIFY(QTest::qWaitForWindowExposed(&card));
    // The page loads and paints asynchronously, so the colour is polled for up to 30 seconds
    // instead of being read once.
    QTRY_VERIFY_WITH_TIMEOUT(showsColour(card.WebBrowser1, kPageColour), 30000);

    // Resizing moves nothing.
    const QRect browser = card.WebBrowser1->geometry();
    const QRect close = card.cmdclose->geometry();
    card.resize(card.width() + 120, card.height() + 90);
    // A short wait lets a delayed layout take effect; comparing at once could pass before anything
    // had the chance to move.
    QTest::qWait(50);
    QCOMPARE(card.WebBrowser1->geometry(), browser);
    QCOMPARE(card.cmdclose->geometry(), close);

    QTest::mouseClick(card.cmdclose, Qt::LeftButton);
    TestEnv::settle();
    QVERIFY(!Forms::isLoaded<frmhtmlflashcard>());
}

TESSARO_WEBENGINE_TEST_MAIN(TestFlashCard)
#include "tst_flashcard.moc"

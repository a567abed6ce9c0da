// Fill-in questions: F1 (boxes set into the lines of the text) and F2 (boxes on
// a picture): layout, saving and restoring, judging, Show Ans and Reset, the
// review modes, scrolling, resizing, and the bank's picture paths.

#include "ExamKit.h"
#include "FillType1Question.h"
#include "FillType2Question.h"
#include "Forms.h"
#include "GradeSheet.h"
#include "LayoutCheck.h"
#include "Module1.h"
#include "PictureBox.h"
#include "ProgramFile.h"
#include "Readability.h"
#include "ResultFile.h"
#include "TestBase.h"
#include "VbColor.h"
#include "VbLabel.h"
#include "VbScrollBar.h"
#include "frmExam.h"

#include <QClipboard>
#include <QDir>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QFrame>
#include <QImage>
#include <QLineEdit>
#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <algorithm>

using namespace Module1;
using ExamKit::Mode;

namespace {

// Colours are in Visual Basic order, blue-green-red from the high byte down: 0x00C0E0FF is red FF,
// green E0, blue C0. Cyan is the normal back colour the tests expect of F1 boxes, orange that of
// F2 boxes, and green marks a box of either type that shows the correct answer.
constexpr VbColor::Value kCyan = 0x00FFFFC0;
constexpr VbColor::Value kOrange = 0x00C0E0FF;
constexpr VbColor::Value kGreen = 0x00C0FFC0;
// Fifteen asterisks, the run that makes exactly one blank: thirty in a row make two blanks, and a
// sixteenth is left over as plain text, as the layout rows below check.
const QString kBlank = "***************";
const QString kCrLf = "\r\n";
// The spaces a line goes on with after a box's left: the smallest run of at
// least 25 that is wider than the 1695-twip box in the line's font, so the
// words after a blank start right of its box.
QString gap(const QFont& font)
{
    // The loop ends because each added space widens the run. A run exactly 1695 wide is still too
    // short, since the comparison includes equality. If a space took 60 twips, 25 would give 1500
    // and 28 would give 1680, so the result would be 29 spaces at 1740.
    const QFontMetrics fm(font);
    int n = 25;
    while (Twips::fromPixels(fm.horizontalAdvance(QString(n, ' '))) <= 1695)
        ++n;
    return QString(n, ' ');
}

// Stands for that run in the expected lines, which the font decides.
const QString kGap = "<gap>";

// The cast is not checked at run time, so the type key and the class must be kept in step here.
// The same holds for F2 below.
FillType1Question& F1(const frmExam& exam)
{
    return *static_cast<FillType1Question*>(exam.HandlerFor("F1"));
}

FillType2Question& F2(const frmExam& exam)
{
    return *static_cast<FillType2Question*>(exam.HandlerFor("F2"));
}

// Adds one visible answer row for each entry, without comparing their number with the blanks in
// the text. An empty list adds the question alone, which lets a test insert odd rows of its own
// afterwards.
void addF1(const TestEnv& env, int qid, const QString& text, const QStringList& answers)
{
    ExamKit::AddQuestion(env, qid, "F1", text);
    // AnsSrNo counts from 1 while the boxes count from 0, so the answer of box 0 is in row 1.
    for (int i = 0; i < answers.size(); ++i)
        env.exec("INSERT INTO FillNBlankType1 (QID, AnsSrNo, Answer, AnsCtlVisible) VALUES (?, ?, ?, 1)",
                 {qid, i + 1, answers[i]});
}

// An F2 question whose boxes are `n` rows of 1335 x 375, 500 apart, on a
// picture area of `pictureSize` twips.
void addF2(const TestEnv& env, int qid, const QString& picturePath, int n, QSize pictureSize = {6000, 3000},
           const QString& text = "Label the picture.")
{
    ExamKit::AddQuestion(env, qid, "F2", text);
    env.exec("INSERT INTO Type1ImagePath (QID, ImgPathType1) VALUES (?, ?)", {qid, picturePath});
    // The values go in by position: top, left, height, width. Height comes before width, the
    // reverse of QSize, so a {6000, 3000} area is stored as 3000, 6000.
    env.exec("INSERT INTO Coordinates1 VALUES (?, 'PictureBox', 0, 0, ?, ?, 1)",
             {qid, pictureSize.height(), pictureSize.width()});
    for (int i = 0; i < n; ++i) {
        // Row i = 2 gets top 1120 and left 330. The left edge moves 15 twips with each row, so a
        // box that took another row's place would be off in both directions.
        env.exec("INSERT INTO Coordinates1 VALUES (?, 'TextBox', ?, ?, 375, 1335, 1)", {qid, 120 + 500 * i, 300 + 15 * i});
        // The answers read "Answer 1", "Answer 2" and so on; the Show Ans test relies on exactly
        // these texts when it compares F2 with F1.
        env.exec("INSERT INTO FillNBlankType2 (QID, AnsSrNo, Answer, CtlVisible) VALUES (?, ?, ?, 1)",
                 {qid, i + 1, QString("Answer %1").arg(i + 1)});
    }
}

// Types into a box key by key, characters beyond ASCII included.
void typeInto(QLineEdit* box, const QString& text)
{
    // The key code is unknown on purpose: the string alone carries the character, so no keyboard
    // layout matters. The events go to the given box itself, whichever widget has the focus, and
    // are inserted at its cursor. An empty text sends nothing.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

QStringList texts(const QList<QLineEdit*>& boxes)
{
    QStringList out;
    for (const QLineEdit* b : boxes)
        out << b->text();
    return out;
}

QList<QLineEdit*> f1Boxes(const frmExam& exam)
{
    // The count comes from the question now laid out, so the list fits only that question. Tests
    // that go to another question and back take the list again instead of keeping the old
    // pointers.
    QList<QLineEdit*> out;
    for (int i = 0; i < F1(exam).mintBlankCount; ++i)
        out << F1(exam).txtfillans(i);
    return out;
}

QList<QLineEdit*> f2Boxes(const frmExam& exam, int n)
{
    // The F2 boxes are a fixed set of twelve that does not tell how many the question uses, so the
    // caller gives the number. Asking for more than twelve returns just the twelve.
    return F2(exam).txtfilltype2.mid(0, n);
}

QList<QLineEdit*> boxesOf(const frmExam& exam, const QString& type, int n)
{
    // For F1 the count n is ignored and all blanks of the question come back; for F2 it decides
    // the length of the list.
    return type == "F1" ? f1Boxes(exam) : f2Boxes(exam, n);
}

// The stored answers of the blanks shown, in blank order.
QStringList column(const QString& type, int qid)
{
    // The two tables name their visibility column differently, hence two statements. Sorting by
    // AnsSrNo makes the result independent of the order in which the rows were inserted.
    const QString sql = type == "F1"
                            ? "SELECT AnsSel FROM FillNBlankType1 WHERE QID = ? AND AnsCtlVisible = 1 ORDER BY AnsSrNo"
                            : "SELECT AnsSel FROM FillNBlankType2 WHERE QID = ? AND CtlVisible = 1 ORDER BY AnsSrNo";
    QStringList out;
    QSqlQuery q(gconDB.handle());
    q.prepare(sql);
    q.addBindValue(qid);
    q.exec();
    // Null and the empty text would both read as an empty string, so Null gets a marker. That is
    // how a test tells a blank that was never stored from one stored empty.
    while (q.next())
        out << (q.value(0).isNull() ? QString("<null>") : q.value(0).toString());
    return out;
}

// A question of `type` with two blanks answered "Port" and "Mode", then a
// plain choice question 2 to move to. The F1 rows are stored second blank
// first; the F2 question has a row between its two that no box shows.
void twoBlankQuestion(const TestEnv& env, const QString& type)
{
    if (type == "F1") {
        // With the second blank's row inserted first, code that paired rows with boxes in storage
        // order would expect "Mode" in the first box.
        ExamKit::AddQuestion(env, 1, "F1", "Use " + kBlank + " in " + kBlank + ".");
        env.exec("INSERT INTO FillNBlankType1 (QID, AnsSrNo, Answer, AnsCtlVisible) VALUES "
                 "(1, 2, 'Mode', 1), (1, 1, 'Port', 1)");
    } else {
        ExamKit::MakePicture(env, "Images/pic.png", 200, 100);
        addF2(env, 1, "Images\\pic.png", 2);
        // An UPDATE reads the old values on its right-hand sides, so the CASE still sees 1 and 2
        // while the numbers change. Row 1 stays 1 and becomes "Port"; row 2 becomes 3 and "Mode".
        // Number 2 is then free for the hidden row.
        env.exec("UPDATE FillNBlankType2 SET Answer = CASE AnsSrNo WHEN 1 THEN 'Port' ELSE 'Mode' END, "
                 "AnsSrNo = AnsSrNo * 2 - 1 WHERE QID = 1");
        // The hidden row sits between the visible ones, so the second box belongs to number 3.
        // Code that took the box index plus one as the row number would store the second text
        // here, and column() would then show the visible row unstored.
        env.exec("INSERT INTO FillNBlankType2 (QID, AnsSrNo, Answer, CtlVisible) VALUES (1, 2, 'unused', 0)");
    }
    env.addChoiceQuestions(2, 1);
}

}  // namespace

// Qt Test runs the private slots as tests. A slot with a matching name ending in _data fills a
// table first, and the test then runs once for each row, reading it with QFETCH. Each test builds
// its own TestEnv, so rows and tests do not depend on what ran before them.
class TestFill : public QObject {
    Q_OBJECT
private slots:
    void f1Layout_data();
    void f1Layout();
    void saveStoresExactlyAndRestores_data();
    void saveStoresExactlyAndRestores();
    void lineBreakIsOneSpaceFromEntryToReopen_data();
    void lineBreakIsOneSpaceFromEntryToReopen();
    void typingGoesOnAfterAPasteWithLineBreaks();
    void attemptedAndIncorrect_data();
    void attemptedAndIncorrect();
    void showAnsHideAnsAndReset_data();
    void showAnsHideAnsAndReset();
    void nextWhileShownStoresTheShownAnswer_data();
    void nextWhileShownStoresTheShownAnswer();
    void boxTakenOverWhileShownLosesTheGreen_data();
    void boxTakenOverWhileShownLosesTheGreen();
    void showAnsOffShowsALongAnswerFromItsStart_data();
    void showAnsOffShowsALongAnswerFromItsStart();
    void reviewModes();
    void longAnswerKeptWholeAndShownFromItsStart_data();
    void longAnswerKeptWholeAndShownFromItsStart();
    void f2BoxesLieOnThePicture();
    void f2PictureFaults_data();
    void f2PictureFaults();
    void f2Scrolling();
    void f1ScrollThreshold();
    void f1ScrollBackRestoresHomeTops();
    void resizeKeepsPlacesAndTexts();
    void offConventionData();
    void programFile_data();
    void programFile();
};

void TestFill::f1Layout_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    // For each box: its line and the line's text standing before it.
    QTest::addColumn<QList<int>>("boxLines");
    // These texts use the same placeholder as the lines. Their width in the line's font gives the
    // box's expected left edge, so a later box on a line must count the widened gap of the earlier
    // one.
    QTest::addColumn<QStringList>("before");

    QTest::newRow("blank mid-line, first and later line")
        << "Port " + kBlank + "." + kCrLf + "Then use " + kBlank + " again."
        << QStringList{"Port " + kGap + ".", "Then use " + kGap + " again."} << QList<int>{0, 1}
        << QStringList{"Port ", "Then use "};
    QTest::newRow("two blanks on a line")
        << "A " + kBlank + " B " + kBlank + " C" << QStringList{"A " + kGap + " B " + kGap + " C"} << QList<int>{0, 0}
        << QStringList{"A ", "A " + kGap + " B "};
    // Spaces that lead up to a blank at the start of a line are dropped: the line begins with the
    // gap itself and the box stands at the line's left edge, not three spaces in.
    QTest::newRow("spaces, then a blank") << "Title" + kCrLf + "   " + kBlank + " x"
                                          << QStringList{"Title", kGap + " x"} << QList<int>{1} << QStringList{""};
    // Adjacent blanks share no space: the second box starts where the whole gap of the first one
    // ends.
    QTest::newRow("30 asterisks") << "a " + kBlank + kBlank + "b" << QStringList{"a " + kGap + kGap + "b"}
                                  << QList<int>{0, 0} << QStringList{"a ", "a " + kGap};
    QTest::newRow("16 asterisks") << kBlank + "*" << QStringList{kGap + "*"} << QList<int>{0} << QStringList{""};
    // The ampersand has to stay in the text as a character. Taken as a shortcut mark it would
    // vanish from the line and shift the box behind it.
    QTest::newRow("ampersand") << "Cats & dogs " + kBlank + " & more" << QStringList{"Cats & dogs " + kGap + " & more"}
                               << QList<int>{0} << QStringList{"Cats & dogs "};
    // A line break at the very end still opens a line, so an empty second line is expected with
    // its own label and top.
    QTest::newRow("trailing CR LF") << "x " + kBlank + kCrLf << QStringList{"x " + kGap, ""} << QList<int>{0}
                                    << QStringList{"x "};
    QTest::newRow("no blank") << "Line one" + kCrLf + "Line two" << QStringList{"Line one", "Line two"}
                              << QList<int>{} << QStringList{};
}

void TestFill::f1Layout()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QFETCH(QList<int>, boxLines);
    QFETCH(QStringList, before);

    TestEnv env;
    // The number of answer rows follows the expected boxes. Their content does not matter here,
    // since the test looks at places and sizes only.
    addF1(env, 1, text, QStringList(boxLines.size(), "x"));
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    FillType1Question& f1 = F1(exam);
    // The font is known only once the form is open, so the placeholders are filled in now, from
    // the font of the first line. Both lists are changed in place before anything is compared with
    // them.
    const QString spaces = gap(f1.lblqusfill(0)->font());
    lines.replaceInStrings(kGap, spaces);
    before.replaceInStrings(kGap, spaces);
    QVERIFY(exam.FrafillType1->isVisibleTo(&exam));
    // Breaks are counted, not lines: two lines give 1, a single line gives 0.
    QCOMPARE(f1.mintLineBreaks, lines.size() - 1);
    QCOMPARE(f1.mintBlankCount, boxLines.size());

    const VbLabel* first = f1.lblqusfill(0);
    QCOMPARE(Twips::left(first), 1560);
    QCOMPARE(Twips::top(first), 480);
    // A line is as large as its text as drawn, in whole pixels: at least the
    // font's height and the text's advance, trailing spaces included.
    const auto drawn = [](const VbLabel* l) {
        // The bounding rectangle is asked for in an area of over a million pixels each way, so no
        // text is cut or wrapped. Taking the larger of advance and rectangle covers trailing
        // spaces as well as glyphs that reach beyond their advance.
        const QFontMetrics fm(l->font());
        const QSize box = fm.boundingRect(QRect(0, 0, 1 << 20, 1 << 20), Qt::TextExpandTabs, l->text()).size();
        return QSize(Twips::fromPixels(std::max(fm.horizontalAdvance(l->text()), box.width())),
                     Twips::fromPixels(std::max(fm.height(), box.height())));
    };
    // Every line is as high as a box, which is higher than the bare text.
    const int lineHeight = Twips::height(first);
    QVERIFY(lineHeight > drawn(first).height());
    QVERIFY(lineHeight >= Twips::fromPixels(QFontMetrics(first->font()).height()));
    for (int i = 0; i < lines.size(); ++i) {
        const VbLabel* l = f1.lblqusfill(i);
        QVERIFY(l->isVisibleTo(&exam));
        QCOMPARE(l->text(), lines[i]);
        QCOMPARE(Twips::left(l), 1560);
        QCOMPARE(Twips::top(l), 480 + i * lineHeight);
        QCOMPARE(f1.mintFillLblTop.value(i), 480 + i * lineHeight);
        QCOMPARE(Twips::width(l), drawn(l).width());
        QVERIFY(Twips::width(l) >= Twips::fromPixels(QFontMetrics(l->font()).horizontalAdvance(lines[i])));
    }
    // No label may exist past the last line, yet the list of stored tops has one entry more than
    // there are lines: two lines give three entries. Code that walks the tops must not take its
    // size for the number of lines.
    QVERIFY(!f1.lblqusfill.exists(lines.size()));
    QCOMPARE(f1.mintFillLblTop.size(), lines.size() + 1);

    for (int b = 0; b < boxLines.size(); ++b) {
        const QLineEdit* box = f1.txtfillans(b);
        const VbLabel* l = f1.lblqusfill(boxLines[b]);
        QVERIFY(box->isVisibleTo(&exam));
        // The offset is measured on the text before the box in the line's own font. For "Port "
        // that is the advance of five characters, the trailing space included; for a second box it
        // includes the first box's gap.
        QCOMPARE(Twips::left(box), Twips::left(l) + Twips::fromPixels(QFontMetrics(l->font()).horizontalAdvance(before[b])));
        QCOMPARE(Twips::top(box), Twips::top(l));
        QCOMPARE(Twips::height(box), Twips::height(l));
        // Typed text keeps its descenders: a line of the font fits inside the
        // box's frame and margins.
        QCOMPARE(LayoutCheck::TextFaults(box), QStringList());
        // 1695 wide, as designed; the line makes room for it.
        QCOMPARE(Twips::width(box), 1695);
        QCOMPARE(VbColor::backColor(box), kCyan);
        // The stored top has to equal the top of the line the box stands in, since scrolling is
        // checked against these home places.
        QCOMPARE(f1.mintFillTxtTop.value(b), Twips::top(l));
        // The line goes on after the box's left with at least 25 spaces, as
        // many as the box is wide.
        QVERIFY(l->text().mid(before[b].size()).startsWith(gap(l->font())));
        // The words after the blank start right of the box, not under it.
        const QString after = l->text().mid(before[b].size());
        // Leading spaces are counted as the difference in length once they are stripped. With two
        // adjacent blanks the run covers both gaps, so for the first box the words measured are
        // those after the second one.
        const qsizetype spaces = after.size() - QString(after).remove(QRegularExpression("^ +")).size();
        // A line that ends with the blank has nothing but spaces left, so there are no words to
        // measure.
        if (spaces < after.size()) {
            const int wordsLeft = Twips::left(l)
                + Twips::fromPixels(QFontMetrics(l->font()).horizontalAdvance(l->text().left(before[b].size() + spaces)));
            QVERIFY2(wordsLeft >= Twips::left(box) + Twips::width(box), qPrintable(l->text()));
        }
    }
    // Box 0 exists even when the text has no blank, so it has to be hidden, not merely absent.
    if (boxLines.isEmpty())
        QVERIFY(!f1.txtfillans(0)->isVisibleTo(&exam));
    QVERIFY(!exam.VScFillType1->isVisibleTo(&exam));
}

void TestFill::saveStoresExactlyAndRestores_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("typed");
    for (const char* type : {"F1", "F2"}) {
        QTest::addRow("%s empty", type) << type << "";
        // Leading, doubled and trailing spaces all have to survive storing; trimming or collapsing
        // anywhere on the way would change this text.
        QTest::addRow("%s spaces", type) << type << "  two  spaces ";
        QTest::addRow("%s case", type) << type << "MiXeD case";
        // Apostrophes end a text literal in SQL, so this row fails if the answer is ever pasted
        // into a statement unescaped.
        QTest::addRow("%s apostrophes", type) << type << "it's 'quoted'";
        QTest::addRow("%s non-ASCII", type) << type << QString::fromUtf8("Grüße, Ελλάδα");
    }
}

void TestFill::saveStoresExactlyAndRestores()
{
    QFETCH(QString, type);
    QFETCH(QString, typed);
    TestEnv env;
    twoBlankQuestion(env, type);
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    QList<QLineEdit*> boxes = boxesOf(exam, type, 2);
    QCOMPARE(texts(boxes), (QStringList{"", ""}));  // never stored: Null shows empty
    QCOMPARE(column(type, 1), (QStringList{"<null>", "<null>"}));

    // Only the first box is typed into. The second stays untouched, which shows that leaving the
    // question writes every visible blank and not just the changed ones.
    typeInto(boxes[0], typed);
    QCOMPARE(boxes[0]->text(), typed);
    // Moving on is what stores the answers, so the table is read only after this click.
    QTest::mouseClick(exam.cmdnext, Qt::LeftButton);
    QCOMPARE(gintCurQId, 2);
    // An empty box stores the empty text, never Null again.
    QCOMPARE(column(type, 1), (QStringList{typed, ""}));

    QTest::mouseClick(exam.cmdPrev, Qt::LeftButton);
    QCOMPARE(gintCurQId, 1);
    // The boxes are fetched anew, because the question has been laid out again since the first
    // list was taken.
    boxes = boxesOf(exam, type, 2);
    QCOMPARE(texts(boxes), (QStringList{typed, ""}));
    QVERIFY(!boxes[0]->isReadOnly());
}

// A box holds one line: a pasted line break is one space as it enters, so the
// text the box shows is the one stored, judged, graded, written to the result
// file and shown again when the result is reopened.
void TestFill::lineBreakIsOneSpaceFromEntryToReopen_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("right");
    // CR LF counts as one break although it is two characters. The others are single characters
    // that each end a line on their own.
    const QList<QPair<const char*, QString>> breaks = {
        {"CR LF", "\r\n"},
        {"LF", "\n"},
        {"CR", "\r"},
        {"line separator", QString(QChar(0x2028))},
        {"paragraph separator", QString(QChar(0x2029))},
        {"next line", QString(QChar(0x0085))},
        {"vertical tab", "\v"},
        {"form feed", "\f"},
    };
    for (const char* type : {"F1", "F2"}) {
        for (const auto& [name, lineBreak] : breaks)
            QTest::addRow("%s %s", type, name) << type << "one" + lineBreak + "two" << "one two" << true;
        // Each break is a space of its own: a blank line between the words is two.
        QTest::addRow("%s CR LF twice", type) << type << "one\r\n\r\ntwo" << "one  two" << false;
        // In this order the two characters are not a pair, so each becomes a space. The doubled
        // space no longer equals the correct answer "one two", hence the false verdict.
        QTest::addRow("%s LF CR", type) << type << "one\n\rtwo" << "one  two" << false;
        // The break at the end turns into a trailing space that stays in the answer. Judging does
        // not trim it, so the text counts as wrong.
        QTest::addRow("%s trailing CR LF", type) << type << "one two\r\n" << "one two " << false;
    }
}

void TestFill::lineBreakIsOneSpaceFromEntryToReopen()
{
    QFETCH(QString, type);
    QFETCH(QString, pasted);
    QFETCH(QString, shown);
    QFETCH(bool, right);
    TestEnv env;
    if (type == "F1") {
        addF1(env, 1, "Say " + kBlank + ".", {"one two"});
    } else {
        ExamKit::MakePicture(env, "Images/pic.png", 200, 100);
        addF2(env, 1, "Images\\pic.png", 1);
        env.exec("UPDATE FillNBlankType2 SET Answer = 'one two' WHERE QID = 1");
    }
    // The column holds the wrong flag, so 0 means right; the lambda turns it round to compare
    // directly with the expected value.
    const auto verdict = [&env] { return env.scalar("SELECT Incorrect FROM QuestIds WHERE QId = 1").toInt() == 0; };
    const auto categoryScore = [] {
        const TestTally tally = GradeSheet::GradeTest();
        // A tally with any other number of categories yields -1, which equals neither score
        // expected here and so fails the comparison.
        return tally.categories.size() == 1 ? tally.categories.first().right : -1.0;
    };
    const double score = right ? 1.0 : 0.0;
    {
        frmExam& exam = ExamKit::Open(env, Mode::Learn);
        exam.show();
        TestEnv::settle();
        QLineEdit* box = boxesOf(exam, type, 1)[0];
        box->setFocus();
        QGuiApplication::clipboard()->setText(pasted);
        // Pasting by key takes the path a user takes. Setting the text from the program would not
        // exercise what the box does with clipboard text.
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(box->text(), shown);
        QCOMPARE(box->displayText(), shown);

        // Stored and judged as it shows (the only question: Next shows it again).
        QTest::mouseClick(exam.cmdnext, Qt::LeftButton);
        QCOMPARE(column(type, 1), QStringList{shown});
        QCOMPARE(verdict(), right);
        QCOMPARE(boxesOf(exam, type, 1)[0]->text(), shown);
        // The form is closed before grading, so from here on the results come from the stored data
        // and not from the boxes. The block keeps the old form's reference from being used
        // afterwards.
        Forms::unload(&exam);
        TestEnv::settle();
    }
    // Graded, then written.
    QCOMPARE(categoryScore(), score);
    QCOMPARE(verdict(), right);
    const QByteArray file = ResultFile::Compose(gconDB);
    // The line end belongs to the search: "one two" followed by CR LF does not match a stored "one
    // two " with its trailing space.
    QVERIFY2(file.contains("anssel:" + shown.toUtf8() + "\r\n"), file.constData());

    // Reopened after another test reset the answers: the same text, verdict and score.
    env.exec("UPDATE FillNBlankType1 SET AnsSel = NULL");
    env.exec("UPDATE FillNBlankType2 SET AnsSel = NULL");
    // The flag is set to the opposite of what is expected: a right answer gets Incorrect = 1. The
    // last verdict check can then pass only if the steps between have written the flag again.
    env.exec("UPDATE QuestIds SET Incorrect = ?", {right ? 1 : 0});
    ResultFile::Replay(gconDB, ResultFile::Parse(file));
    QCOMPARE(column(type, 1), QStringList{shown});
    QCOMPARE(categoryScore(), score);
    QCOMPARE(verdict(), right);
    frmExam& saved = ExamKit::Open(env, Mode::SavedResult);
    QCOMPARE(boxesOf(saved, type, 1)[0]->text(), shown);
}

// The cursor stands right after what was pasted, counted in the text the box
// holds: a key typed next lands there.
void TestFill::typingGoesOnAfterAPasteWithLineBreaks()
{
    TestEnv env;
    addF1(env, 1, "Say " + kBlank + ".", {"x"});
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    exam.show();
    TestEnv::settle();
    QLineEdit* box = F1(exam).txtfillans(0);
    box->setFocus();
    typeInto(box, "abcd");
    // The cursor stands between "ab" and "cd". The paste has seven characters but enters as six,
    // "1 2  3", which puts the cursor at 8. Counted by the raw clipboard text it would stand at 9,
    // and the exclamation mark would land after the "c".
    box->setCursorPosition(2);
    QGuiApplication::clipboard()->setText("1\r\n2\n\r3");
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    typeInto(box, "!");
    QCOMPARE(box->text(), QString("ab1 2  3!cd"));
}

void TestFill::attemptedAndIncorrect_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<int>("attempted");
    QTest::addColumn<int>("incorrect");
    for (const char* type : {"F1", "F2"}) {
        QTest::addRow("%s exact", type) << type << QStringList{"Port", "Mode"} << 1 << 0;
        // Letter case is ignored in judging, but the trailing space in the next row is not.
        QTest::addRow("%s case differs", type) << type << QStringList{"pORT", "MODE"} << 1 << 0;
        QTest::addRow("%s trailing blank", type) << type << QStringList{"Port ", "Mode"} << 1 << 1;
        // One filled box is enough to count as attempted, while every blank has to match for the
        // question to be right.
        QTest::addRow("%s one of two", type) << type << QStringList{"Port", ""} << 1 << 1;
        // A question left empty is both unattempted and incorrect; the two flags are set
        // independently.
        QTest::addRow("%s nothing", type) << type << QStringList{"", ""} << 0 << 1;
    }
}

void TestFill::attemptedAndIncorrect()
{
    QFETCH(QString, type);
    QFETCH(QStringList, typed);
    QFETCH(int, attempted);
    QFETCH(int, incorrect);
    TestEnv env;
    twoBlankQuestion(env, type);
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    const QList<QLineEdit*> boxes = boxesOf(exam, type, 2);
    for (int i = 0; i < 2; ++i)
        typeInto(boxes[i], typed[i]);
    QTest::mouseClick(exam.cmdnext, Qt::LeftButton);
    QCOMPARE(env.scalar("SELECT Attempted FROM QuestIds WHERE QId = 1").toInt(), attempted);
    QCOMPARE(env.scalar("SELECT Incorrect FROM QuestIds WHERE QId = 1").toInt(), incorrect);
    // The unanswered list follows the flag.
    QCOMPARE(env.count("QuestIds", "QId = 1 AND Attempted = 0"), 1 - attempted);
}

void TestFill::showAnsHideAnsAndReset_data()
{
    QTest::addColumn<QString>("type");
    QTest::newRow("F1") << "F1";
    QTest::newRow("F2") << "F2";
}

void TestFill::showAnsHideAnsAndReset()
{
    QFETCH(QString, type);
    TestEnv env;
    const int n = 5;
    if (type == "F1") {
        // Three lines carry two adjacent blanks, two blanks with a space between and a single one,
        // so the numbering runs across lines. The answers are the same as those addF2 makes, which
        // lets both types share the expected list below.
        addF1(env, 1, kBlank + kBlank + kCrLf + kBlank + " " + kBlank + kCrLf + kBlank,
              {"Answer 1", "Answer 2", "Answer 3", "Answer 4", "Answer 5"});
    } else {
        ExamKit::MakePicture(env, "Images/pic.png", 200, 100);
        addF2(env, 1, "Images/pic.png", n);
    }
    const VbColor::Value normal = type == "F1" ? kCyan : kOrange;
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    const QList<QLineEdit*> boxes = boxesOf(exam, type, n);
    QCOMPARE(boxes.size(), n);
    // Boxes 2 and 4 stay empty, so switching the answers off has to bring back emptiness as well
    // as text.
    const QStringList typed{"one", "", "three", "", "five"};
    for (int i = 0; i < n; ++i)
        typeInto(boxes[i], typed[i]);

    const QStringList answers{"Answer 1", "Answer 2", "Answer 3", "Answer 4", "Answer 5"};
    // The button is a switch: one click shows the answers, the next puts the candidate's texts
    // back. Its white back colour marks the shown state.
    QTest::mouseClick(exam.cmdShowAns, Qt::LeftButton);
    QCOMPARE(VbColor::backColor(exam.cmdShowAns), VbColor::vbWhite);
    QCOMPARE(texts(boxes), answers);
    for (const QLineEdit* b : boxes)
        QCOMPARE(VbColor::backColor(b), kGreen);
    if (type == "F2") {
        // The boxes the question does not use, numbers 5 to 11, have to stay hidden, empty and
        // orange; Show Ans may touch only those that are in use.
        for (int i = n; i < 12; ++i) {
            const QLineEdit* hidden = F2(exam).txtfilltype2[i];
            QVERIFY(!hidden->isVisibleTo(&exam));
            QCOMPARE(hidden->text(), QString());
            QCOMPARE(VbColor::backColor(hidden), kOrange);
        }
    }

    // Off: the candidate's own texts come back in the normal colour.
    QTest::mouseClick(exam.cmdShowAns, Qt::LeftButton);
    QCOMPARE(VbColor::backColor(exam.cmdShowAns), VbColor::vbButtonFace);
    QCOMPARE(texts(boxes), typed);
    for (const QLineEdit* b : boxes)
        QCOMPARE(VbColor::backColor(b), normal);

    // Reset while shown: emptied, normal colour, nothing written.
    QTest::mouseClick(exam.cmdShowAns, Qt::LeftButton);
    // The reply is queued before the click, because the confirmation is asked while the click is
    // being handled.
    env.msgs().answers = {vbYes};
    QTest::mouseClick(exam.cmdreset, Qt::LeftButton);
    QCOMPARE(env.msgs().prompts().last(), QString("Do you want to reset the answers"));
    QCOMPARE(texts(boxes), QStringList(n, QString()));
    for (const QLineEdit* b : boxes)
        QCOMPARE(VbColor::backColor(b), normal);
    // Neither Show Ans nor Reset moves to another question, so no row may hold a stored answer
    // yet, not even an empty one.
    QCOMPARE(env.count(type == "F1" ? "FillNBlankType1" : "FillNBlankType2", "AnsSel IS NOT NULL"), 0);
}

void TestFill::nextWhileShownStoresTheShownAnswer_data()
{
    showAnsHideAnsAndReset_data();
}

void TestFill::nextWhileShownStoresTheShownAnswer()
{
    QFETCH(QString, type);
    TestEnv env;
    twoBlankQuestion(env, type);
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    // This text is replaced when the answers are shown. Moving on then stores what the boxes hold
    // at that moment, so "wrong" is gone and the question counts as right.
    typeInto(boxesOf(exam, type, 2)[0], "wrong");
    QTest::mouseClick(exam.cmdShowAns, Qt::LeftButton);
    QTest::mouseClick(exam.cmdnext, Qt::LeftButton);
    QCOMPARE(column(type, 1), (QStringList{"Port", "Mode"}));
    QCOMPARE(env.scalar("SELECT Incorrect FROM QuestIds WHERE QId = 1").toInt(), 0);
    QCOMPARE(VbColor::backColor(exam.cmdShowAns), VbColor::vbButtonFace);
    if (type == "F2") {
        // All twelve boxes are checked, because they are used again by the next F2 question and a
        // green one left over would show there.
        for (const QLineEdit* b : F2(exam).txtfilltype2)
            QCOMPARE(VbColor::backColor(b), kOrange);
    }
    // Back on the question: the stored texts, no green.
    QTest::mouseClick(exam.cmdPrev, Qt::LeftButton);
    const QList<QLineEdit*> boxes = boxesOf(exam, type, 2);
    QCOMPARE(texts(boxes), (QStringList{"Port", "Mode"}));
    QCOMPARE(VbColor::backColor(boxes[0]), type == "F1" ? kCyan : kOrange);
}

void TestFill::boxTakenOverWhileShownLosesTheGreen_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("drop");  // a text dropped into the box, else typed
    QTest::newRow("F1 typed") << "F1" << false;
    QTest::newRow("F1 dropped") << "F1" << true;
    QTest::newRow("F2 typed") << "F2" << false;
    QTest::newRow("F2 dropped") << "F2" << true;
}

void TestFill::boxTakenOverWhileShownLosesTheGreen()
{
    QFETCH(QString, type);
    QFETCH(bool, drop);
    TestEnv env;
    twoBlankQuestion(env, type);
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    exam.show();
    TestEnv::settle();
    const QList<QLineEdit*> boxes = boxesOf(exam, type, 2);
    const VbColor::Value normal = type == "F1" ? kCyan : kOrange;
    QTest::mouseClick(exam.cmdShowAns, Qt::LeftButton);
    QCOMPARE(VbColor::backColor(boxes[0]), kGreen);
    QCOMPARE(VbColor::backColor(boxes[1]), kGreen);

    // The candidate's own text in the first box: its normal look; the other
    // box still shows the correct answer.
    if (drop) {
        // The events only point to this data, so it has to outlive both of them.
        QMimeData data;
        data.setText("Slot");
        // Two pixels from the left edge and halfway down, inside the box and near the start of its
        // text.
        const QPoint at(2, boxes[0]->height() / 2);
        // The drop reaches the box that took the drag's entry.
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(boxes[0], &enter);
        QVERIFY(enter.isAccepted());
        // From here on the name stands for the event and hides the test's flag of the same name.
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(boxes[0], &drop);
    } else {
        boxes[0]->setFocus();
        typeInto(boxes[0], "Slot");
    }
    // The text goes into the shown answer "Port" at the cursor or the drop point, so the test asks
    // only that it is contained and then remembers the whole result as the candidate's own.
    QVERIFY2(boxes[0]->text().contains("Slot"), qPrintable(boxes[0]->text()));
    QCOMPARE(VbColor::backColor(boxes[0]), normal);
    QCOMPARE(VbColor::backColor(boxes[1]), kGreen);
    const QString own = boxes[0]->text();

    // Off: the taken-over box keeps the candidate's text.
    QTest::mouseClick(exam.cmdShowAns, Qt::LeftButton);
    // The second box was never taken over, so it goes back to what it held before Show Ans:
    // nothing.
    QCOMPARE(texts(boxes), (QStringList{own, QString()}));
    QCOMPARE(VbColor::backColor(boxes[0]), normal);
    QCOMPARE(VbColor::backColor(boxes[1]), normal);
}

void TestFill::showAnsOffShowsALongAnswerFromItsStart_data()
{
    QTest::addColumn<QString>("type");
    QTest::newRow("F1") << "F1";
    QTest::newRow("F2") << "F2";
}

void TestFill::showAnsOffShowsALongAnswerFromItsStart()
{
    QFETCH(QString, type);
    // "Start here " has 11 characters, and each character after it is the last digit of its own
    // index: index 11 holds 1, index 12 holds 2. A cut or shifted answer is therefore easy to
    // spot.
    QString answer = "Start here ";
    while (answer.size() < 300)
        answer += QString::number(answer.size() % 10);
    TestEnv env;
    twoBlankQuestion(env, type);
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    exam.show();
    TestEnv::settle();
    // The long answer typed into the first box, then the candidate moved on
    // to the second (the box with the keyboard goes on at the end of its text).
    const QList<QLineEdit*> boxes = boxesOf(exam, type, 2);
    QLineEdit* box = boxes[0];
    box->setFocus();
    box->insert(answer);
    // The cursor is sent to the end first, so that finding it at 0 later proves it was moved back
    // and not simply left there.
    QTest::keyClick(box, Qt::Key_End);
    QCOMPARE(box->cursorPosition(), answer.size());
    boxes[1]->setFocus();
    QTest::mouseClick(exam.cmdShowAns, Qt::LeftButton);
    QCOMPARE(box->text(), QString("Port"));
    QTest::mouseClick(exam.cmdShowAns, Qt::LeftButton);
    QCOMPARE(box->text(), answer);
    QCOMPARE(box->cursorPosition(), 0);
}

void TestFill::longAnswerKeptWholeAndShownFromItsStart_data()
{
    QTest::addColumn<QString>("type");
    QTest::newRow("F1") << "F1";
    QTest::newRow("F2") << "F2";
}

void TestFill::longAnswerKeptWholeAndShownFromItsStart()
{
    QFETCH(QString, type);
    // 1,000 characters, the most an answer holds, beginning with words the box must show.
    QString answer = "Start here ";
    while (answer.size() < 1000)
        answer += QString::number(answer.size() % 10);
    TestEnv env;
    twoBlankQuestion(env, type);
    {
        frmExam& exam = ExamKit::Open(env);
        QLineEdit* box = boxesOf(exam, type, 2)[0];
        box->insert(answer);  // as a paste: the box's own limit applies
        // A smaller length limit on the box would cut the insertion here, before anything is
        // stored.
        QCOMPARE(box->text().size(), answer.size());
        // With the cursor at 1000 when the question is left, the check for 0 after coming back
        // shows that restoring the answer sets the cursor.
        QTest::keyClick(box, Qt::Key_End);
        QTest::mouseClick(exam.cmdnext, Qt::LeftButton);
        QCOMPARE(column(type, 1).value(0), answer);
        QTest::mouseClick(exam.cmdPrev, Qt::LeftButton);
        box = boxesOf(exam, type, 2)[0];
        QCOMPARE(box->text(), answer);
        QCOMPARE(box->cursorPosition(), 0);
        Forms::unload(&exam);
        TestEnv::settle();
    }
    // In the saved-result view the box cannot be moved: it must show the start already.
    frmExam& saved = ExamKit::Open(env, Mode::SavedResult);
    QLineEdit* box = boxesOf(saved, type, 2)[0];
    QVERIFY(!box->isEnabled());
    QCOMPARE(box->text(), answer);
    QCOMPARE(box->cursorPosition(), 0);
}

void TestFill::reviewModes()
{
    for (const Mode mode : {Mode::SavedResult, Mode::AfterGrade}) {
        TestEnv env;
        twoBlankQuestion(env, "F1");
        ExamKit::MakePicture(env, "Images/pic.png", 200, 100);
        addF2(env, 3, "Images/pic.png", 2);
        env.exec("UPDATE FillNBlankType1 SET AnsSel = 'saved ' || AnsSrNo");
        env.exec("UPDATE FillNBlankType2 SET AnsSel = 'kept ' || AnsSrNo");
        // Only questions 1 and 3 are listed, both as incorrect. The choice question 2 is left out,
        // so Next leads from the F1 question straight to the F2 question.
        env.exec("INSERT INTO QuestIds (\"Index\", QId, Incorrect) VALUES (1, 1, 1), (2, 3, 1)");
        frmExam& exam = ExamKit::Open(env, mode);
        // After grading, the review has to be started by this call; the saved-result mode needs no
        // such step.
        if (mode == Mode::AfterGrade)
            exam.rev_incorrectques();
        // This one value decides the expectations below: in the saved-result view the boxes are
        // read-only and disabled, in the review after grading they can be edited.
        const bool saved = mode == Mode::SavedResult;
        QCOMPARE(exam.strQuestType, QString("F1"));
        for (const QLineEdit* b : f1Boxes(exam)) {
            QCOMPARE(b->isReadOnly(), saved);
            QCOMPARE(b->isEnabled(), !saved);
        }
        QCOMPARE(texts(f1Boxes(exam)), (QStringList{"saved 1", "saved 2"}));
        QCOMPARE(F1(exam).lblqusfill(0)->isEnabled(), !saved);
        QCOMPARE(f1Boxes(exam)[1]->cursorPosition(), 0);  // a restored answer shows from its start
        // Greyed, yet readable.
        QStringList unreadable = Readability::unreadable(exam.FrafillType1);
        QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join("; ")));
        // Moves the cursor to the end without selecting, so the typed character is added after the
        // text and does not replace it.
        f1Boxes(exam)[1]->end(false);
        typeInto(f1Boxes(exam)[1], "x");
        QCOMPARE(f1Boxes(exam)[1]->text(), saved ? QString("saved 2") : QString("saved 2x"));

        QTest::mouseClick(exam.cmdnext, Qt::LeftButton);
        QCOMPARE(exam.strQuestType, QString("F2"));
        QCOMPARE(texts(f2Boxes(exam, 2)), (QStringList{"kept 1", "kept 2"}));
        for (const QLineEdit* b : F2(exam).txtfilltype2) {
            QCOMPARE(b->isReadOnly(), saved);
            QCOMPARE(b->isEnabled(), !saved);
        }
        QCOMPARE(F2(exam).lblfilltype2qus->isEnabled(), !saved);
        unreadable = Readability::unreadable(exam.FraFillType2);
        QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join("; ")));
        // A review stores nothing.
        QCOMPARE(column("F1", 1), (QStringList{"saved 1", "saved 2"}));
    }
}

void TestFill::f2BoxesLieOnThePicture()
{
    TestEnv env;
    ExamKit::MakePicture(env, "Images/pic.png", 300, 120);
    // Twelve rows fill all the boxes. The last one starts at 120 + 500 * 11 = 5620 and ends at
    // 5995, inside the area's height of 6500.
    addF2(env, 1, "Images\\pic.png", 12, {6900, 6500}, "Cats & dogs: label the picture.");
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    FillType2Question& f2 = F2(exam);
    QVERIFY(exam.FraFillType2->isVisibleTo(&exam));
    QCOMPARE(f2.lblfilltype2qus->text(), QString("Cats & dogs: label the picture."));
    // The question text leaves 1860 twips of the panel's width free. The picture follows directly
    // under the text, so the height the text wraps to decides where the picture stands.
    QCOMPARE(Twips::width(f2.lblfilltype2qus), Twips::width(exam.FraFillType2) - 1860);
    QCOMPARE(Twips::top(f2.lblfilltype2qus), 360);
    QCOMPARE(Twips::top(f2.Picfilltype2), Twips::bottom(f2.lblfilltype2qus));
    QCOMPARE(Twips::left(f2.Picfilltype2), 480);
    QCOMPARE(Twips::width(f2.Picfilltype2), 6900);
    QCOMPARE(Twips::height(f2.Picfilltype2), 6500);
    QCOMPARE(f2.Picfilltype2->Picture().size(), QSize(300, 120));  // drawn at its own size
    for (int i = 0; i < 12; ++i) {
        const QLineEdit* b = f2.txtfilltype2[i];
        QVERIFY(b->isVisibleTo(&exam));
        QCOMPARE(b->parentWidget(), f2.Picfilltype2);
        // Places are relative to the picture, the boxes' parent. QRect takes left, top, width,
        // height, while the bank's rows store top first and height before width.
        QCOMPARE(Twips::geometry(b), QRect(300 + 15 * i, 120 + 500 * i, 1335, 375));
        QCOMPARE(VbColor::backColor(b), kOrange);
    }
    // Picture bottom below the panel: the bar ranges to it.
    QVERIFY(exam.VScFillType2->isVisibleTo(&exam));
    // The range is the picture's whole bottom edge, not just the part that reaches below the
    // panel.
    QCOMPARE(exam.VScFillType2->Max(), Twips::bottom(f2.Picfilltype2));
    QVERIFY(env.msgs().shown.isEmpty());
}

void TestFill::f2PictureFaults_data()
{
    QTest::addColumn<QString>("path");  // empty: the question names no picture
    QTest::addColumn<QString>("message");
    QTest::newRow("missing") << "Images\\gone.png"
                             << "The fill-in-the-blank data of question 2 is incomplete: the picture "
                                "\"Images\\gone.png\" is missing";
    // A path that steps out of the folder gets the same message as a file that does not exist.
    QTest::newRow("outside the program folder")
        << "..\\pic.png"
        << "The fill-in-the-blank data of question 2 is incomplete: the picture \"..\\pic.png\" is missing";
    QTest::newRow("unreadable") << "Images\\broken.png"
                                << "The fill-in-the-blank data of question 2 is incomplete: the picture "
                                   "\"Images\\broken.png\" cannot be read";
    // Without a named picture there is no path to quote, so the message ends after the general
    // part.
    QTest::newRow("no picture named") << QString() << "The fill-in-the-blank data of question 2 is incomplete";
}

// A picture that cannot be shown is told as incomplete data, and the question
// can still be answered: its boxes stand where their rows put them on an area
// of the size the bank gives.
void TestFill::f2PictureFaults()
{
    QFETCH(QString, path);
    QFETCH(QString, message);
    TestEnv env;
    ExamKit::MakePicture(env, "Images/pic.png", 200, 100);
    QFile broken(env.folder() + "/Images/broken.png");
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    // Question 1 has a good picture and is visited first, so question 2 has to clear away what it
    // left: the picture and the box colours.
    addF2(env, 1, "Images/pic.png", 3, {4000, 2000});
    addF2(env, 2, path, 3, {5000, 2500}, "Second question.");
    if (path.isEmpty())
        env.exec("DELETE FROM Type1ImagePath WHERE QID = 2");
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    FillType2Question& f2 = F2(exam);
    QVERIFY(f2.Picfilltype2->HasPicture());
    typeInto(f2.txtfilltype2[0], "typed");
    QTest::mouseClick(exam.cmdShowAns, Qt::LeftButton);  // left green on purpose
    // Only the button is put back to its normal colour; the boxes stay green. The next question
    // must then restore the box colours itself and cannot count on the answers being switched off
    // first.
    VbColor::setBackColor(exam.cmdShowAns, VbColor::vbButtonFace);

    QTest::mouseClick(exam.cmdnext, Qt::LeftButton);
    QCOMPARE(gintCurQId, 2);
    // The whole list is compared, so the message has to come exactly once and nothing else may be
    // reported.
    QCOMPARE(env.msgs().prompts(), QStringList{message});
    QCOMPARE(env.msgs().shown.last().buttons, int(vbOKOnly | vbExclamation));
    QCOMPARE(f2.lblfilltype2qus->text(), QString("Second question."));
    QVERIFY(!f2.Picfilltype2->HasPicture());
    for (int i = 0; i < 3; ++i) {
        QVERIFY(f2.txtfilltype2[i]->isVisibleTo(&exam));
        QCOMPARE(VbColor::backColor(f2.txtfilltype2[i]), kOrange);
        // The lowest of the three boxes ends at 1120 + 375 = 1495 and reaches 330 + 1335 = 1665
        // across, well inside an area of 5000 by 2500.
        QVERIFY(f2.Picfilltype2->rect().contains(f2.txtfilltype2[i]->geometry()));
    }
    QCOMPARE(Twips::width(f2.Picfilltype2), 5000);
    QCOMPARE(Twips::height(f2.Picfilltype2), 2500);

    typeInto(f2.txtfilltype2[1], "answer");
    QTest::mouseClick(exam.cmdPrev, Qt::LeftButton);
    // Without coalesce, group_concat would skip Null rows. Here the three rows join to "|answer|":
    // empty, the typed text, empty, which shows that the answer belongs to the second box.
    QCOMPARE(env.scalar("SELECT group_concat(a, '|') FROM (SELECT coalesce(AnsSel, '') AS a FROM FillNBlankType2 "
                        "WHERE QID = 2 ORDER BY AnsSrNo)").toString(),
             QString("|answer|"));
}

void TestFill::f2Scrolling()
{
    TestEnv env;
    ExamKit::MakePicture(env, "Images/pic.png", 460, 420);
    addF2(env, 1, "Images/pic.png", 2, {6900, 6300});
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    FillType2Question& f2 = F2(exam);
    const int home = Twips::top(f2.lblfilltype2qus);
    const QRect box = Twips::geometry(f2.txtfilltype2[1]);
    QCOMPARE(exam.VScFillType2->Max(), home + Twips::height(f2.lblfilltype2qus) + 6300);
    // The last value returns to the top, so the loop also proves that scrolling back leaves no
    // offset behind. Each place is computed from the home top and not from the previous step.
    for (int v : {360, 1000, exam.VScFillType2->Max(), 0}) {
        exam.VScFillType2->setValue(v);
        QCOMPARE(Twips::top(f2.lblfilltype2qus), home - v);
        QCOMPARE(Twips::top(f2.Picfilltype2), Twips::bottom(f2.lblfilltype2qus));
        // The box keeps its rectangle because that is relative to the picture, which carries it
        // along. Moving the box as well would shift it twice.
        QCOMPARE(Twips::geometry(f2.txtfilltype2[1]), box);
    }
}

void TestFill::f1ScrollThreshold()
{
    TestEnv env;
    QStringList lines;
    for (int i = 0; i < 4; ++i)
        lines << QString("Line %1 ").arg(i) + kBlank;
    addF1(env, 1, lines.join(kCrLf), {"a", "b", "c", "d"});
    env.addChoiceQuestions(2, 1);
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    // The bottom is measured from the real layout, since the line height depends on the font.
    const int bottom = Twips::bottom(F1(exam).lblqusfill(3));

    // The last line ends on the frame's bottom edge: no bar.
    Twips::setHeight(exam.FrafillType1, bottom);
    // Changing the frame's height alone is not counted on to lay the question out again; going to
    // the choice question and back does that.
    QTest::mouseClick(exam.cmdnext, Qt::LeftButton);
    QTest::mouseClick(exam.cmdPrev, Qt::LeftButton);
    QCOMPARE(Twips::bottom(F1(exam).lblqusfill(3)), bottom);
    QVERIFY(!exam.VScFillType1->isVisibleTo(&exam));

    // One twip lower: the bar ranges to that bottom.
    Twips::setHeight(exam.FrafillType1, bottom - 1);
    QTest::mouseClick(exam.cmdnext, Qt::LeftButton);
    QTest::mouseClick(exam.cmdPrev, Qt::LeftButton);
    QVERIFY(exam.VScFillType1->isVisibleTo(&exam));
    // The frame is short by a single twip, yet the maximum is the full bottom edge of the last
    // line and not the overflow of 1.
    QCOMPARE(exam.VScFillType1->Max(), bottom);
}

void TestFill::f1ScrollBackRestoresHomeTops()
{
    TestEnv env;
    QStringList lines;
    for (int i = 0; i < 40; ++i)
        lines << (i % 3 == 0 ? QString("Line %1 %2 and %2").arg(i).arg(kBlank) : QString("Line %1").arg(i));
    addF1(env, 1, lines.join(kCrLf), QStringList(28, "x"));
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    FillType1Question& f1 = F1(exam);
    QVERIFY(exam.VScFillType1->isVisibleTo(&exam));
    QCOMPARE(exam.VScFillType1->Max(), Twips::bottom(f1.lblqusfill(39)));
    QCOMPARE(exam.VScFillType1->LargeChange(), 360);

    QList<QRect> home;
    for (int i = 0; i < 40; ++i)
        home << Twips::geometry(f1.lblqusfill(i));
    QList<QRect> boxHome;
    for (const QLineEdit* b : f1Boxes(exam))
        boxHome << Twips::geometry(b);

    // 1234 is not a multiple of 15 twips, a pixel at 96 dpi, so rounding to pixels on the way
    // would show up when the exact rectangles are compared after scrolling back.
    exam.VScFillType1->setValue(1234);
    QCOMPARE(Twips::top(f1.lblqusfill(5)), home[5].top() - 1234);
    QCOMPARE(Twips::top(f1.txtfillans(3)), boxHome[3].top() - 1234);
    QCOMPARE(Twips::left(f1.txtfillans(3)), boxHome[3].left());
    exam.VScFillType1->setValue(0);
    for (int i = 0; i < 40; ++i)
        QCOMPARE(Twips::geometry(f1.lblqusfill(i)), home[i]);
    const QList<QLineEdit*> boxes = f1Boxes(exam);
    for (int i = 0; i < boxes.size(); ++i)
        QCOMPARE(Twips::geometry(boxes[i]), boxHome[i]);
}

void TestFill::resizeKeepsPlacesAndTexts()
{
    TestEnv env;
    ExamKit::MakePicture(env, "Images/pic.png", 460, 420);
    addF2(env, 1, "Images/pic.png", 3, {6900, 6300}, "A question text long enough to wrap at the design width of the "
                                                   "panel, so that a wider window makes it shorter and moves the "
                                                   "picture up under it.");
    addF1(env, 2, "First " + kBlank + kCrLf + "second " + kBlank, {"a", "b"});
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    TestEnv::settle();
    FillType2Question& f2 = F2(exam);
    typeInto(f2.txtfilltype2[1], "kept");
    // The panel is scrolled before the resize, because laying out again has to start from the top:
    // the bar must read 0 afterwards.
    exam.VScFillType2->setValue(900);

    // A wider panel gives the question text a wider label, so its height may change and the
    // picture has to follow its new bottom edge. The picture area and the boxes keep the sizes the
    // bank gives.
    exam.resize(exam.width() * 2, exam.height() * 3 / 2);
    TestEnv::settle();
    QCOMPARE(exam.VScFillType2->Value(), 0);
    QCOMPARE(Twips::width(f2.lblfilltype2qus), Twips::width(exam.FraFillType2) - 1860);
    QCOMPARE(Twips::top(f2.Picfilltype2), Twips::bottom(f2.lblfilltype2qus));
    QCOMPARE(Twips::width(f2.Picfilltype2), 6900);
    QCOMPARE(Twips::height(f2.Picfilltype2), 6300);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(Twips::geometry(f2.txtfilltype2[i]), QRect(300 + 15 * i, 120 + 500 * i, 1335, 375));
    QCOMPARE(f2.txtfilltype2[1]->text(), QString("kept"));
    // Whether the bar is still needed depends on the new panel height, so the expectation is
    // worked out from the result and not fixed.
    QCOMPARE(exam.VScFillType2->isVisibleTo(&exam), Twips::bottom(f2.Picfilltype2) > Twips::height(exam.FraFillType2));

    // F1: the lines and boxes are laid out again with their texts.
    QTest::mouseClick(exam.cmdnext, Qt::LeftButton);
    typeInto(F1(exam).txtfillans(1), "typed");
    // Shrinks the window by the inverse factors, this time with the F1 question showing and one of
    // its boxes filled.
    exam.resize(exam.width() / 2, exam.height() * 2 / 3);
    TestEnv::settle();
    FillType1Question& f1 = F1(exam);
    QCOMPARE(texts(f1Boxes(exam)), (QStringList{"", "typed"}));
    const VbLabel* second = f1.lblqusfill(1);
    QCOMPARE(Twips::top(second), Twips::bottom(f1.lblqusfill(0)));
    QCOMPARE(Twips::left(f1.txtfillans(1)),
             Twips::left(second) + Twips::fromPixels(QFontMetrics(second->font()).horizontalAdvance("second ")));
    QCOMPARE(Twips::top(f1.txtfillans(1)), Twips::top(second));
}

void TestFill::offConventionData()
{
    TestEnv env;
    // More rows than blanks, a Null answer, rows stored out of order.
    addF1(env, 1, "Only " + kBlank + " and " + kBlank, {});
    // Two blanks meet three visible rows and a hidden one. Blank 1 takes "first" and blank 2 the
    // Null answer; row 3 has no box.
    env.exec("INSERT INTO FillNBlankType1 (QID, AnsSrNo, Answer, AnsCtlVisible) VALUES "
             "(1, 3, 'surplus', 1), (1, 2, NULL, 1), (1, 1, 'first', 1), (1, 4, 'unused', 0)");
    // An F2 question with fourteen text-box rows.
    ExamKit::MakePicture(env, "Images/pic.png", 100, 100);
    // Fourteen rows meet the twelve boxes there are, so two rows are left without one.
    addF2(env, 2, "Images/pic.png", 14);
    // An F1 question without a text.
    ExamKit::AddQuestion(env, 3, "F1");
    env.exec("UPDATE Questions SET QName = NULL WHERE QId = 3");
    frmExam& exam = ExamKit::Open(env, Mode::Learn);

    QTest::mouseClick(exam.cmdShowAns, Qt::LeftButton);
    // A Null answer is shown as an empty box.
    QCOMPARE(texts(f1Boxes(exam)), (QStringList{"first", ""}));
    QTest::mouseClick(exam.cmdShowAns, Qt::LeftButton);
    typeInto(F1(exam).txtfillans(1), "second");
    QTest::mouseClick(exam.cmdnext, Qt::LeftButton);
    QCOMPARE(env.scalar("SELECT AnsSel FROM FillNBlankType1 WHERE QID = 1 AND AnsSrNo = 2").toString(),
             QString("second"));
    // The surplus row has no box to store from, so its answer stays Null and is not set to the
    // empty text.
    QVERIFY(env.scalar("SELECT AnsSel FROM FillNBlankType1 WHERE QID = 1 AND AnsSrNo = 3").isNull());

    QCOMPARE(gintCurQId, 2);
    int shown = 0;
    for (const QLineEdit* b : F2(exam).txtfilltype2)
        shown += b->isVisibleTo(&exam) ? 1 : 0;
    QCOMPARE(shown, 12);
    QTest::mouseClick(exam.cmdnext, Qt::LeftButton);
    // Nothing was typed, yet twelve rows are no longer Null: each box in use stores its empty
    // text. The two rows without a box stay untouched.
    QCOMPARE(env.count("FillNBlankType2", "QID = 2 AND AnsSel IS NOT NULL"), 12);

    QCOMPARE(gintCurQId, 3);
    QVERIFY(exam.FrafillType1->isVisibleTo(&exam));
    // Without a question text the panel is shown but its first line stays hidden, and no message
    // is given.
    QVERIFY(!F1(exam).lblqusfill(0)->isVisibleTo(&exam));
    QVERIFY(env.msgs().shown.isEmpty());
}

void TestFill::programFile_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("found");  // relative to the program folder, empty for none
    // Backslashes work as separators and letter case is ignored, but the path that comes back
    // carries the names as they are on disk.
    QTest::newRow("backslashes") << "Media\\Sub\\pic.png" << "media/sub/Pic.PNG";
    QTest::newRow("other letter case") << "MEDIA/SUB/PIC.png" << "media/sub/Pic.PNG";
    // The steps are resolved within the path itself: "x" is entered and left again, and the test
    // makes no such folder.
    QTest::newRow("dot steps inside") << "media/./x/../sub/Pic.PNG" << "media/sub/Pic.PNG";
    QTest::newRow("missing") << "media/sub/none.png" << "";
    // A folder of that name exists, but only a file counts as found.
    QTest::newRow("a folder") << "media\\sub" << "";
    QTest::newRow("leaves the folder") << "..\\outside.png" << "";
    // An absolute path finds nothing, whether or not such a file exists on the machine.
    QTest::newRow("absolute") << "/etc/hostname" << "";
    QTest::newRow("drive letter") << "C:\\media\\sub\\pic.png" << "";
    QTest::newRow("empty") << "" << "";
}

void TestFill::programFile()
{
    QFETCH(QString, stored);
    QFETCH(QString, found);
    TestEnv env;
    ExamKit::MakePicture(env, "media/sub/Pic.PNG", 2, 2);
    // The folder is not passed in, so TestEnv has to be set up before Find is called. A file that
    // is found comes back with its full path, anything else as an empty string.
    QCOMPARE(ProgramFile::Find(stored), found.isEmpty() ? QString() : env.folder() + "/" + found);
}

// The class with Q_OBJECT is defined in a source file, not a header, so its generated code has to
// be included after it, as the last line does.
QTEST_MAIN(TestFill)
#include "tst_fill.moc"

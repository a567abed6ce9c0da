// Drag-and-drop into text: the text and slot layout, the option grid, dragging
// with the mouse, the option order, saving and restoring, Show Ans, Reset and
// scrolling.

#include "AnswerJudge.h"
#include "DragController.h"
#include "DragDropTextQuestion.h"
#include "ExamKit.h"
#include "Forms.h"
#include "Module1.h"
#include "OptionShuffle.h"
#include "Readability.h"
#include "TestBase.h"
#include "VbColor.h"
#include "VbLabel.h"
#include "VbScrollBar.h"
#include "VbTag.h"
#include "frmExam.h"

#include <QApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QPushButton>
#include <QTest>

using namespace Module1;
using ExamKit::Mode;

namespace {

// Fifteen asterisks. The length matters: 30 in a row are two blanks, and 20 are one blank followed
// by five asterisks of plain text.
const QString M = "***************";  // a blank
const QString CRLF = "\r\n";

// The three colours a slot takes: kRest when it is idle or holds the candidate's option, kPink
// while a dragged option is over it, and kGreen while it shows the correct answer.
constexpr VbColor::Value kRest = 0x00FFC0C0;
constexpr VbColor::Value kPink = 0x00FFC0FF;
constexpr VbColor::Value kGreen = 0x00C0FFC0;

// One row of dragdroptype. The number in `correct` does not describe this row's own text: in row n
// it names the option that belongs in blank n. With {"alpha", 2}, {"beta", 1}, blank 1 takes beta
// and blank 2 takes alpha. A 0 means that no blank goes with the row, as for a distractor.
struct Opt {
    QString answer;
    int correct = 0;  // dispcoranssrno
};

// A DT question with offered rows 1..n.
void addDT(const TestEnv& env, int qid, const QString& text, const QList<Opt>& options)
{
    // Rows are numbered from 1 in list order, so an option's number is its place in the list plus
    // one. AnsSel and AnsRnd start at 0, meaning nothing dropped and no order drawn yet.
    ExamKit::AddQuestion(env, qid, "DT", text);
    int n = 0;
    for (const Opt& o : options) {
        env.exec("INSERT INTO dragdroptype (QID, AnsSrNo, Answer, AnsCtlVisible, dispcoranssrno, AnsSel, AnsRnd) "
                 "VALUES (?, ?, ?, 1, ?, 0, 0)",
                 {qid, ++n, o.answer, o.correct});
    }
}

// Two options that name themselves and a distractor.
QList<Opt> threeOptions()
{
    return {{"alpha", 1}, {"beta", 2}, {"gamma", 0}};
}

// Gives the tests what the window itself does not offer, such as LineTops, SlotTops and
// SetDragDropScroll. The cast result is used at once, so the exam must return a
// DragDropTextQuestion for DT.
DragDropTextQuestion& handler(const frmExam& exam)
{
    return *dynamic_cast<DragDropTextQuestion*>(exam.HandlerFor("DT"));
}

// Counts from 0 up to the first label that is missing or hidden, which relies on the shown slots
// having consecutive indexes. isHidden looks at the label's own state, so the count is right even
// when the panel around it is not on screen.
int slotCount(const frmExam& exam)
{
    int n = 0;
    while (exam.lblsetanswer.exists(n) && !exam.lblsetanswer(n)->isHidden())
        ++n;
    return n;
}

// Counts the line labels the same way. A line that wraps is still one label and counts once.
int lineCount(const frmExam& exam)
{
    int n = 0;
    while (exam.lblqusDrag.exists(n) && !exam.lblqusDrag(n)->isHidden())
        ++n;
    return n;
}

// Looks an option up by its text, because the drawn order decides which cell it stands in. The
// grid pads captions with spaces, hence the trim. If two options have the same text, the first
// shown cell is returned; if none has it, null.
VbLabel* option(const frmExam& exam, const QString& text)
{
    for (VbLabel* l : exam.lblselectans) {
        if (!l->isHidden() && l->Caption().trimmed() == text)
            return l;
    }
    return nullptr;
}

// In the order of the control array, which is the order of the cells: left to right, then down.
QStringList shownOptions(const frmExam& exam)
{
    QStringList out;
    for (VbLabel* l : exam.lblselectans) {
        if (!l->isHidden())
            out << l->Caption().trimmed();
    }
    return out;
}

// Gives a spot of `target` in the coordinates of `from`, because the label that was pressed goes
// on receiving the mouse events during a drag. A null point stands for the centre, so the corner
// (0, 0) cannot be asked for.
QPoint inside(QWidget* from, QWidget* target, QPoint at = {})
{
    if (at.isNull())
        at = target->rect().center();
    return from->mapFromGlobal(target->mapToGlobal(at));
}

// Presses the left button on `source`, moves it (the drag starts), moves over
// `target` and releases there.
void dragTo(QWidget* source, QWidget* target, QPoint at = {})
{
    // The first move, one pixel from the press, starts the drag; the second brings it over the
    // target. Without a move, a press and release drops nothing, as
    // dragStartsOnlyOnALeftButtonMove shows.
    const QPoint start = source->rect().center();
    QTest::mousePress(source, Qt::LeftButton, {}, start);
    QTest::mouseMove(source, start + QPoint(1, 1));
    QTest::mouseMove(source, inside(source, target, at));
    QTest::mouseRelease(source, Qt::LeftButton, {}, inside(source, target, at));
}

// Reads one column for AnsSrNo 1, 2, 3 and so on, and stops at the first number without a row.
// Element i of the result thus belongs to row i + 1.
QList<int> column(const TestEnv& env, const QString& col, int qid = 1)
{
    QList<int> out;
    for (int n = 1;; ++n) {
        const QVariant v = env.scalar(QString("SELECT %1 FROM dragdroptype WHERE QID = ? AND AnsSrNo = ?").arg(col),
                                      {qid, n});
        // A null can mean a missing row or a null in an existing one. Only the count tells them
        // apart; a null in an existing row is returned as 0.
        if (v.isNull() && env.count("dragdroptype", QString("QID = %1 AND AnsSrNo = %2").arg(qid).arg(n)) == 0)
            return out;
        out << v.toInt();
    }
}

// The column name is put into the statement text because a placeholder can stand for a value but
// not for a name. The question number is bound as usual.
int flag(const TestEnv& env, const char* name, int qid = 1)
{
    return env.scalar(QString("SELECT %1 FROM QuestIds WHERE QId = ?").arg(name), {qid}).toInt();
}

// The rows of a line label's text, as shown.
QStringList rowsOf(const VbLabel* l)
{
    // The caption of a wrapped line holds its line breaks, so the rows can be read off the text
    // without measuring it again.
    return l->Caption().split('\n');
}

// Every slot lies on spaces of its own line's text, inside the line label, and
// no two slotTotal overlap; the lines follow one another; the recorded tops are
// the tops.
void checkLayout(const frmExam& exam)
{
    // Compares the recorded tops with where the labels stand now, so it must be called with the
    // scroll bar at 0. Scrolled by 500, the labels would lie 500 above their recorded tops.
    const DragDropTextQuestion& h = handler(exam);
    const int lines = lineCount(exam);
    const int slotTotal = slotCount(exam);
    QCOMPARE(h.LineTops().size(), lines);
    QCOMPARE(h.SlotTops().size(), slotTotal);
    for (int i = 0; i < lines; ++i) {
        QCOMPARE(h.LineTops()[i], Twips::top(exam.lblqusDrag(i)));
        // A line starts exactly where the one above ends, so a line that grows by a row moves all
        // the lines after it.
        if (i > 0)
            QCOMPARE(Twips::top(exam.lblqusDrag(i)), Twips::bottom(exam.lblqusDrag(i - 1)));
    }
    for (int s = 0; s < slotTotal; ++s) {
        const VbLabel* slot = exam.lblsetanswer(s);
        QCOMPARE(h.SlotTops()[s], Twips::top(slot));
        QCOMPARE(slot->frameShape(), QFrame::Box);
        const QRect r = Twips::geometry(slot);
        for (int t = s + 1; t < slotTotal; ++t)
            QVERIFY2(!r.intersects(Twips::geometry(exam.lblsetanswer(t))), qPrintable(QString("slotTotal %1, %2").arg(s).arg(t)));
        // The line holding the slot, and the row within it.
        int line = -1;
        // A line covers its top but not its bottom, and the next one starts at that bottom. A slot
        // on the border therefore belongs to the lower line and to no other.
        for (int i = 0; i < lines; ++i) {
            const VbLabel* l = exam.lblqusDrag(i);
            if (r.top() >= Twips::top(l) && r.top() < Twips::bottom(l))
                line = i;
        }
        QVERIFY2(line >= 0, qPrintable(QString("slot %1 on no line").arg(s)));
        const VbLabel* l = exam.lblqusDrag(line);
        QVERIFY(r.left() >= Twips::left(l));
        QVERIFY2(r.right() <= Twips::right(l), qPrintable(QString("slot %1 past its line").arg(s)));
        const QStringList rows = rowsOf(l);
        // The rows of a label share its height equally. A label of 720 twips with three rows has
        // rows of 240, and a slot 240 below its top lies in row 1, counted from 0.
        const int rowHeight = Twips::height(l) / int(rows.size());
        const int row = (r.top() - Twips::top(l)) / rowHeight;
        // The division above rounds down, so a slot that stands a little below its row would still
        // get that row's number. This check demands that it sits exactly on the row's top.
        QCOMPARE(r.top(), Twips::top(l) + row * rowHeight);
        const QString text = rows[row];
        const QFontMetrics fm(l->font());
        const int x0 = Twips::toPixels(r.left() - Twips::left(l));
        // Uses left plus width because QRect::right() is one less than that.
        const int x1 = Twips::toPixels(r.left() + r.width() - Twips::left(l));
        // A character reaches from the advance of the text before it to the advance of the text
        // including it. It is covered if the two spans overlap; touching edges do not count. With
        // a slot from 100 to 160, a letter ending at 100 or starting at 160 is free, and one from
        // 155 to 163 is not. Spaces may be covered, since they are what holds the gap open.
        for (int c = 0; c < text.size(); ++c) {
            const int c0 = fm.horizontalAdvance(text.left(c));
            const int c1 = fm.horizontalAdvance(text.left(c + 1));
            if (!text[c].isSpace() && c1 > x0 && c0 < x1)
                QFAIL(qPrintable(QString("slot %1 covers '%2' of line %3").arg(s).arg(text[c]).arg(line)));
        }
    }
}

}  // namespace

// init and cleanup run around every test and every row of a data table: the first fixes the seed
// of the option order, the second checks that no drag has left its cursor behind. The tests open a
// real exam window over their own database and check three things against each other: what the
// labels show, the number in their Tag, and what dragdroptype stores after Next.
class TestDragDropText : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void textLayout_data();
    void textLayout();
    void optionGrid_data();
    void optionGrid();
    void shortOptionsTakeTheirCells();
    void contentErrorsShowNothingAndStoreNothing_data();
    void contentErrorsShowNothingAndStoreNothing();

    void dragAndDrop();
    void dragStartsOnlyOnALeftButtonMove();
    void noDraggingInSavedResultView();
    void dragCutByAQuestionChangeDropsNothing();
    void slotsShowTheirWholeText_data();
    void slotsShowTheirWholeText();

    void orderIsDrawnOnceAndKept();
    void newTestDrawsAgain();
    void shuffleIsUniform();

    void saveAndRestore_data();
    void saveAndRestore();
    void judge_data();
    void judge();
    void attemptedSurvivesReset();
    void restoreIgnoresNumbersNamingNothing();

    void showAnswerUsesTheNamedOption();
    void dragOverAShownAnswerLeavesItShown();
    void scrollBarAndScrolling();
    void clearPutsTheGridBack();
    void pictureDragDropLabelsStayHidden();
};

// A constant seed clock keeps the drawn orders from depending on when the test runs. Tests
// therefore still look options up by text or read AnsRnd, but a count such as the one in
// shuffleIsUniform does not vary with the time of day.
void TestDragDropText::init()
{
    OptionShuffle::SetSeedClock([] { return std::uint64_t(12345); });
}

// An override cursor belongs to the whole application, so one left by an unfinished drag would
// stay on in the tests that follow. overrideCursor gives null when none is set.
void TestDragDropText::cleanup()
{
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

// --- Layout ---------------------------------------------------------------------------------

void TestDragDropText::textLayout_data()
{
    // The columns give the text, the options, the number of line labels and of slots, and the
    // pieces of text that must survive around the blanks. Lines are counted by CR LF and not by
    // wrapping.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<Opt>>("options");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("slotTotal");
    QTest::addColumn<QStringList>("shownTexts");  // segments each line's text must hold, in line order
    QTest::addColumn<bool>("wider");              // laid out again after the window grew

    // One line without CR LF that is longer than 9000 twips and has two blanks, so that wrapping
    // and slot placement have to agree.
    const QString longLine = "When a switch receives a frame whose destination address is not yet in its table it " + M +
                             " the frame out of every port of the VLAN except the incoming port and records the " + M +
                             " address of the frame against the port so that later frames can be sent directly.";
    QTest::newRow("marker mid-line") << QString("Routers use " + M + " addresses.") << threeOptions() << 1 << 1
                                     << QStringList{"Routers use ", " addresses."} << false;
    // No text stands between the two markers, so the slots are neighbours. They still need
    // separate places, which the overlap check in checkLayout looks at.
    QTest::newRow("30 asterisks are two blanks") << QString("Pair " + M + M + " end") << threeOptions() << 1 << 2
                                                 << QStringList{"Pair ", " end"} << false;
    QTest::newRow("20 asterisks are a blank and text") << QString("Stars " + M + "***** end") << threeOptions() << 1
                                                       << 1 << QStringList{"Stars ", "***** end"} << false;
    // The CR LF at the end opens a second line with nothing in it, hence two lines and an empty
    // last segment.
    QTest::newRow("trailing CR LF") << QString("One " + M + " two" + CRLF) << threeOptions() << 2 << 1
                                    << QStringList{"One ", " two", ""} << false;
    QTest::newRow("ampersand") << QString("R1 & R2 use " + M + " & " + M + " too") << threeOptions() << 1 << 2
                               << QStringList{"R1 & R2 use ", " & ", " too"} << false;
    QTest::newRow("marker then a letter on line 2")
        << QString("First line" + CRLF + "Tag " + M + "s are here") << threeOptions() << 2 << 1
        << QStringList{"First line", "Tag ", "s are here"} << false;
    // The long line wraps but stays one label, so there are two lines; its two blanks and the one
    // in the second line make three slots.
    QTest::newRow("line past 9000 twips") << QString(longLine + CRLF + "Next " + M + " line") << threeOptions() << 2
                                          << 3 << QStringList{"When a switch", "Next "} << false;
    // Dropping the first option makes a slot far wider than the gap it started with, so the line
    // has to be laid out again around it.
    QTest::newRow("long option dropped")
        << QString("Short " + M + " and " + M + " end")
        << QList<Opt>{{"a very long option text that is wider than the usual gap of a blank", 1}, {"b", 2}} << 1 << 2
        << QStringList{"Short ", " and ", " end"} << false;
    // The same text as in the case of the long line. What differs is the last column, which has
    // the window widened once the slots are filled.
    QTest::newRow("resize") << QString(longLine + CRLF + "Next " + M + " line") << threeOptions() << 2 << 3
                            << QStringList{"When a switch", "Next "} << true;
}

void TestDragDropText::textLayout()
{
    QFETCH(QString, text);
    QFETCH(QList<Opt>, options);
    QFETCH(int, lines);
    QFETCH(int, slotTotal);
    QFETCH(QStringList, shownTexts);
    QFETCH(bool, wider);

    TestEnv env;
    addDT(env, 1, text, options);
    frmExam& exam = ExamKit::Open(env);
    TestEnv::settle();
    // A message here would mean that the question was refused as incomplete, and the counts below
    // would then fail for a misleading reason.
    QVERIFY(env.msgs().shown.isEmpty());
    QVERIFY(exam.FramDragTyp->isVisibleTo(&exam));
    QCOMPARE(lineCount(exam), lines);
    QCOMPARE(slotCount(exam), slotTotal);
    for (int s = 0; s < slotTotal; ++s) {
        QCOMPARE(exam.lblsetanswer(s)->Caption(), QString("PlaceHolder"));
        QCOMPARE(VbColor::backColor(exam.lblsetanswer(s)), kRest);
    }
    // Each expected segment appears, in order, in the lines' texts.
    QString all;
    // The bar between the lines stops a segment from matching across two of them.
    for (int i = 0; i < lines; ++i)
        all += exam.lblqusDrag(i)->Caption() + "|";
    qsizetype at = 0;
    for (const QString& segment : shownTexts) {
        // The search goes on from the end of the last match, so the segments must come in order
        // and a repeated piece cannot be matched twice. An empty segment matches at once.
        const qsizetype found = all.indexOf(segment, at);
        QVERIFY2(found >= 0, qPrintable("missing: " + segment + " in " + all));
        at = found + segment.size();
    }
    QCOMPARE(Twips::left(exam.lblqusDrag(0)), 840);
    checkLayout(exam);

    // Lines under 9000 twips stay one row; a longer one wraps at the panel's width less 1860.
    for (int i = 0; i < lines; ++i) {
        // Wrapped lines take the full width allowed by the panel, while a line of one row is as
        // wide as its text needs. So the expected width depends on the number of rows in the
        // caption.
        const VbLabel* l = exam.lblqusDrag(i);
        if (rowsOf(l).size() > 1)
            QCOMPARE(Twips::width(l), Twips::width(exam.FramDragTyp) - 1860);
        else
            QVERIFY(Twips::width(l) < 9000);
    }

    // The widest option dropped into every slot still covers no text.
    QString widest;
    // Chosen by number of characters. On a tie the earlier one stays: of alpha, beta and gamma it
    // is alpha.
    for (const Opt& o : options)
        widest = o.answer.size() > widest.size() ? o.answer : widest;
    // The option and the slot are looked up anew for each drop, because a drop can widen a slot
    // and so move the text and the slots after it. checkLayout then runs a second time on the
    // result.
    for (int s = 0; s < slotTotal; ++s)
        dragTo(option(exam, widest), exam.lblsetanswer(s));
    for (int s = 0; s < slotTotal; ++s)
        QCOMPARE(exam.lblsetanswer(s)->Caption(), widest);
    checkLayout(exam);

    if (wider) {
        const int before = Twips::width(exam.lblqusDrag(0));
        // One and a half times the width. The long first line must use the new room, and the slots
        // must move with the text and keep what was dropped into them.
        exam.resize(exam.width() * 3 / 2, exam.height());
        TestEnv::settle();
        QVERIFY(Twips::width(exam.lblqusDrag(0)) > before);
        QCOMPARE(Twips::width(exam.lblqusDrag(0)), Twips::width(exam.FramDragTyp) - 1860);
        checkLayout(exam);
        for (int s = 0; s < slotTotal; ++s)
            QCOMPARE(exam.lblsetanswer(s)->Caption(), widest);
    }
}

// Lengths in characters that bring out different widths: options that fit their columns, one too
// wide for the first column, and some wider than the whole panel. The largest number of options,
// twelve, comes up with short and with long texts.
void TestDragDropText::optionGrid_data()
{
    QTest::addColumn<QList<int>>("lengths");  // characters of each option's text
    QTest::newRow("short") << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    QTest::newRow("column 1 too narrow") << QList<int>{5, 45, 5, 5};
    QTest::newRow("3120 to 4999 twips") << QList<int>{55, 60, 58, 62, 4};
    QTest::newRow("5000 and wider") << QList<int>{90, 95, 5, 5, 5};
    QTest::newRow("wider than the panel") << QList<int>{400, 3, 300, 3};
    QTest::newRow("twelve long") << QList<int>{70, 70, 70, 70, 70, 70, 70, 70, 70, 70, 70, 70};
}

void TestDragDropText::optionGrid()
{
    QFETCH(QList<int>, lengths);
    TestEnv env;
    QList<Opt> options;
    for (int i = 0; i < lengths.size(); ++i) {
        QString text;
        // Fills the text with a short word that carries the option's index, then cuts it to
        // length. Length 5 for option 0 gives "w0 w0". A cut that ends on a space is trimmed, so
        // length 3 for option 1 gives "w1", one character short.
        while (text.size() < lengths[i])
            text += QString("w%1 ").arg(i);
        options.append({text.left(lengths[i]).trimmed(), i == 0 ? 1 : 0});
    }
    addDT(env, 1, "Pick " + M + ".", options);
    frmExam& exam = ExamKit::Open(env);
    TestEnv::settle();
    // However wide the options are, none may be left out of the grid.
    QCOMPARE(shownOptions(exam).size(), lengths.size());

    QList<QRect> rects;
    for (VbLabel* l : exam.lblselectans) {
        if (!l->isHidden())
            rects << Twips::geometry(l);
    }
    const int panel = Twips::width(exam.Fraselectans);
    for (int i = 0; i < rects.size(); ++i) {
        QVERIFY(rects[i].width() >= 900);
        // An option wider than the panel, such as the one with 400 characters, has to be fitted in
        // and may not run out at the side.
        QVERIFY2(rects[i].left() + rects[i].width() <= panel, qPrintable(QString("option %1 past the panel").arg(i)));
        for (int j = i + 1; j < rects.size(); ++j)
            QVERIFY2(!rects[i].intersects(rects[j]), qPrintable(QString("options %1 and %2 overlap").arg(i).arg(j)));
        // The notes stand below the lowest option, with note 2 above note 1. That makes the bottom
        // of lblnote1 the end of the content, which the bar's Max is checked against.
        QVERIFY(rects[i].top() + rects[i].height() < Twips::top(exam.lblnote2));
    }
    QVERIFY(Twips::top(exam.lblnote2) < Twips::top(exam.lblnote1));
    // Options and notes past the panel's foot scroll.
    const int bottom = Twips::bottom(exam.lblnote1);
    QCOMPARE(exam.VScselectans->isVisibleTo(&exam), bottom > Twips::height(exam.Fraselectans));
    if (exam.VScselectans->isVisibleTo(&exam)) {
        QCOMPARE(exam.VScselectans->Max(), bottom);
        const int top = Twips::top(exam.lblnote1);
        exam.VScselectans->setValue(400);
        // The notes belong to the scrolled content: a bar value of 400 moves them up by 400.
        QCOMPARE(Twips::top(exam.lblnote1), top - 400);
    }
}

void TestDragDropText::shortOptionsTakeTheirCells()
{
    TestEnv env;
    QList<Opt> options;
    for (int i = 1; i <= 12; ++i)
        options.append({QString("o%1").arg(i), i == 1 ? 1 : 0});
    addDT(env, 1, "Pick " + M + ".", options);
    frmExam& exam = ExamKit::Open(env);
    // The design positions of three columns and four rows. Cell i is in column i % 3 and row i /
    // 3, so cell 7 stands in column 1, row 2, at 5160 and 960.
    const int lefts[3] = {1440, 5160, 8280};
    const int tops[4] = {240, 600, 960, 1320};
    for (int i = 0; i < 12; ++i) {
        VbLabel* l = exam.lblselectans[i];
        QVERIFY(!l->isHidden());
        QCOMPARE(Twips::left(l), lefts[i % 3]);
        QCOMPARE(Twips::top(l), tops[i / 3]);
        QCOMPARE(Twips::width(l), 900);  // short texts are widened to 900
        // AnsRnd in row i + 1 holds the number of the option shown in cell i. If the first row
        // holds 5, cell 0 shows option 5: its Tag is 5 and its caption is "o5" between two spaces
        // on either side.
        QCOMPARE(VbTag::get(l).toInt(), column(env, "AnsRnd")[i]);
        QCOMPARE(l->Caption(), "  o" + VbTag::get(l) + "  ");
    }
    QCOMPARE(Twips::top(exam.lblnote2), 1800);
    QCOMPARE(Twips::top(exam.lblnote1), 2040);
    QCOMPARE(exam.lblnote1->Caption(), QString("Note1: Please Drag and Drop the above items to appropriate places "));
    QCOMPARE(exam.lblnote2->Caption(), QString("Note2 : Use Vertical Scrollbar to scroll up and down  as required "));
    QVERIFY(!exam.VScselectans->isVisibleTo(&exam));
}

// Each case breaks one condition for showing the question: at least one blank, rows numbered 1, 2,
// 3 without a gap, no fewer rows than blanks, no null answer, no null text, and at most twelve
// options. The last column changes the rows after they are in, for faults that addDT cannot
// produce.
void TestDragDropText::contentErrorsShowNothingAndStoreNothing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<Opt>>("options");
    QTest::addColumn<QString>("extra");  // a statement run after the rows are in

    QTest::newRow("no blank") << QString("No gap here") << threeOptions() << QString();
    QTest::newRow("rows not from 1") << QString("A " + M) << threeOptions()
                                     << QString("UPDATE dragdroptype SET AnsSrNo = AnsSrNo + 1");
    QTest::newRow("a gap in the rows") << QString("A " + M) << threeOptions()
                                       << QString("UPDATE dragdroptype SET AnsSrNo = 4 WHERE AnsSrNo = 2");
    // Four blanks against three options.
    QTest::newRow("fewer rows than blanks") << QString(M + M + M + M) << threeOptions() << QString();
    QTest::newRow("null answer") << QString("A " + M) << threeOptions()
                                 << QString("UPDATE dragdroptype SET Answer = NULL WHERE AnsSrNo = 3");
    QTest::newRow("null text") << QString("A " + M) << threeOptions()
                               << QString("UPDATE Questions SET QName = NULL");
    QList<Opt> thirteen;
    for (int i = 1; i <= 13; ++i)
        thirteen.append({QString("t%1").arg(i), i == 1 ? 1 : 0});
    QTest::newRow("thirteen texts") << QString("A " + M) << thirteen << QString();
}

void TestDragDropText::contentErrorsShowNothingAndStoreNothing()
{
    QFETCH(QString, text);
    QFETCH(QList<Opt>, options);
    QFETCH(QString, extra);
    TestEnv env;
    addDT(env, 1, text, options);
    // A choice question follows, so that Next has somewhere to go and leaving the refused question
    // can be tested.
    env.addChoiceQuestions(2, 1);
    if (!extra.isEmpty())
        env.exec(extra);
    frmExam& exam = ExamKit::Open(env);
    // Set after Open, so that a later write shows: 7 is a number that none of the three options or
    // thirteen texts would get by a drop here, and AnsRnd 0 would change if an order were drawn.
    env.exec("UPDATE dragdroptype SET AnsSel = 7, AnsRnd = 0");
    QCOMPARE(env.msgs().prompts(), QStringList{"The drag-and-drop data of question 1 is incomplete"});
    QVERIFY(!exam.FramDragTyp->isVisibleTo(&exam));
    QVERIFY(!exam.Fraselectans->isVisibleTo(&exam));

    // Show Ans, Reset and leaving touch nothing.
    QTest::mouseClick(exam.cmdShowAns, Qt::LeftButton);
    QTest::mouseClick(exam.cmdShowAns, Qt::LeftButton);
    QTest::mouseClick(exam.cmdnext, Qt::LeftButton);
    QCOMPARE(exam.strQuestType, QString("S"));
    // Looks for rows that no longer hold the marked values. A save on leaving would have replaced
    // the 7.
    QCOMPARE(env.count("dragdroptype", "AnsSel <> 7 OR AnsRnd <> 0"), 0);
    QCOMPARE(flag(env, "Attempted"), 0);
}

// --- Dragging --------------------------------------------------------------------------------------

void TestDragDropText::dragAndDrop()
{
    TestEnv env;
    // The first option has two stored spaces on either side. The grid adds two more, giving four,
    // and a drop trims them all away. Its number therefore cannot be found again by comparing the
    // slot's text with the stored one.
    addDT(env, 1, "One " + M + " two " + M + " three", {{"  spaced  ", 1}, {"beta", 2}, {"gamma", 0}});
    frmExam& exam = ExamKit::Open(env);
    exam.show();
    TestEnv::settle();
    VbLabel* slot0 = exam.lblsetanswer(0);
    VbLabel* slot1 = exam.lblsetanswer(1);
    VbLabel* beta = option(exam, "beta");
    VbLabel* spaced = option(exam, "spaced");
    QVERIFY(beta && spaced);
    QCOMPARE(spaced->Caption(), QString("    spaced    "));  // the stored spaces show in the grid

    // Hover: entering takes the option's colour, leaving gives the slot's back.
    const QPoint start = beta->rect().center();
    // The press, the moves and the release are made one by one here instead of through dragTo,
    // because the colours and the cursor in between are what is checked.
    QTest::mousePress(beta, Qt::LeftButton, {}, start);
    QTest::mouseMove(beta, start + QPoint(1, 0));
    QVERIFY(exam.dragController->IsDragging());
    QVERIFY(QApplication::overrideCursor());
    QTest::mouseMove(beta, inside(beta, slot0));
    QCOMPARE(VbColor::backColor(slot0), kPink);
    // A further move inside the same slot must leave the colour alone; the slot is entered once
    // and not at each move.
    QTest::mouseMove(beta, inside(beta, slot0, slot0->rect().center() + QPoint(1, 0)));
    QCOMPARE(VbColor::backColor(slot0), kPink);
    // A point in the corner of the line's text, well away from the slot, so the drag leaves the
    // slot but stays on the panel.
    QTest::mouseMove(beta, inside(beta, exam.lblqusDrag(0), QPoint(2, 2)));
    QCOMPARE(VbColor::backColor(slot0), kRest);
    // Released on the text: nothing changes.
    QTest::mouseRelease(beta, Qt::LeftButton, {}, inside(beta, exam.lblqusDrag(0), QPoint(2, 2)));
    QVERIFY(!exam.dragController->IsDragging());
    QCOMPARE(slot0->Caption(), QString("PlaceHolder"));
    // Released outside the panels: nothing either.
    dragTo(beta, exam.cmdnext);
    // Dropping an option back on its own panel is no answer either.
    dragTo(beta, exam.Fraselectans, QPoint(5, 5));
    QCOMPARE(slot0->Caption(), QString("PlaceHolder"));
    QCOMPARE(slot1->Caption(), QString("PlaceHolder"));

    // A drop: the trimmed text and the option's number.
    dragTo(spaced, slot0);
    QCOMPARE(slot0->Caption(), QString("spaced"));
    QCOMPARE(VbTag::get(slot0), QString("1"));
    QCOMPARE(VbColor::backColor(slot0), kRest);
    QVERIFY(Twips::width(slot0) >= 900);
    // One option into two slotTotal, then overwritten.
    dragTo(beta, slot1);
    // The same option goes into a second slot, and a slot that holds something takes the new
    // option in its place.
    dragTo(beta, slot0);
    QCOMPARE(slot0->Caption(), QString("beta"));
    QCOMPARE(slot1->Caption(), QString("beta"));
    QCOMPARE(VbTag::get(slot0), QString("2"));
    QVERIFY(!beta->isHidden());  // the option stays offered
    dragTo(spaced, slot1);
    QCOMPARE(slot1->Caption(), QString("spaced"));
    QCOMPARE(VbTag::get(slot1), QString("1"));

    QTest::mouseClick(exam.cmdnext, Qt::LeftButton);
    // The spaced option's text is not its stored text: its number comes from the Tag.
    QCOMPARE(column(env, "AnsSel"), (QList<int>{2, 1, 0}));
}

void TestDragDropText::dragStartsOnlyOnALeftButtonMove()
{
    TestEnv env;
    addDT(env, 1, "One " + M, threeOptions());
    frmExam& exam = ExamKit::Open(env);
    TestEnv::settle();
    VbLabel* slot = exam.lblsetanswer(0);
    VbLabel* alpha = option(exam, "alpha");

    // The right button drags nothing.
    const QPoint start = alpha->rect().center();
    QTest::mousePress(alpha, Qt::RightButton, {}, start);
    QTest::mouseMove(alpha, start + QPoint(1, 1));
    // The same path as a real drag, right over the slot, so that the button is the one difference.
    QTest::mouseMove(alpha, inside(alpha, slot));
    QVERIFY(!exam.dragController->IsDragging());
    QTest::mouseRelease(alpha, Qt::RightButton, {}, inside(alpha, slot));
    QCOMPARE(slot->Caption(), QString("PlaceHolder"));
    // A left press and release without a move drags nothing.
    QTest::mousePress(alpha, Qt::LeftButton, {}, start);
    QVERIFY(!exam.dragController->IsDragging());
    // The release lies over the slot, but no drag had begun, so there is nothing to drop.
    QTest::mouseRelease(alpha, Qt::LeftButton, {}, inside(alpha, slot));
    QCOMPARE(slot->Caption(), QString("PlaceHolder"));
    // A left-button move does.
    dragTo(alpha, slot);
    QCOMPARE(slot->Caption(), QString("alpha"));
}

void TestDragDropText::noDraggingInSavedResultView()
{
    TestEnv env;
    env.addConfiguration();
    addDT(env, 1, "One " + M + " two " + M, threeOptions());
    env.exec("INSERT INTO QuestIds (\"Index\", QId) VALUES (1, 1)");
    // Row 1 stands for blank 1, so its 2 puts beta into slot 0. Slot 1 keeps its placeholder and
    // is the one the forbidden drag below aims at.
    env.exec("UPDATE dragdroptype SET AnsSel = 2 WHERE AnsSrNo = 1");
    frmExam& exam = ExamKit::Open(env, Mode::SavedResult);
    TestEnv::settle();
    QCOMPARE(exam.lblsetanswer(0)->Caption(), QString("beta"));
    for (QWidget* w : QList<QWidget*>{exam.lblnote1, exam.lblnote2, exam.lblsetanswer(0), exam.lblsetanswer(1),
                                      exam.lblqusDrag(0), option(exam, "gamma")})
        QVERIFY(!w->isEnabled());
    // The test sends the events straight to the label, so a drag must be refused by the exam
    // itself, whatever the label looks like.
    dragTo(option(exam, "gamma"), exam.lblsetanswer(1));
    QVERIFY(!exam.dragController->IsDragging());
    QCOMPARE(exam.lblsetanswer(1)->Caption(), QString("PlaceHolder"));
    QCOMPARE(exam.lblsetanswer(0)->Caption(), QString("beta"));
    // Greyed, yet readable.
    for (QWidget* panel : {exam.FramDragTyp, exam.Fraselectans}) {
        // Collects the texts on the panel that do not stand out enough from their background, and
        // puts them in the failure message.
        const QStringList unreadable = Readability::unreadable(panel);
        QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join("; ")));
    }
}

void TestDragDropText::dragCutByAQuestionChangeDropsNothing()
{
    TestEnv env;
    addDT(env, 1, "One " + M, threeOptions());
    addDT(env, 2, "Two " + M, threeOptions());
    frmExam& exam = ExamKit::Open(env);
    TestEnv::settle();
    VbLabel* alpha = option(exam, "alpha");
    const QPoint start = alpha->rect().center();
    QTest::mousePress(alpha, Qt::LeftButton, {}, start);
    QTest::mouseMove(alpha, start + QPoint(1, 1));
    QVERIFY(exam.dragController->IsDragging());
    // click() works the button without mouse events, so the label still holds the press while the
    // question changes under it.
    exam.cmdnext->click();  // the keyboard's Next while the option is held
    QCOMPARE(gintCurQId, 2);
    QVERIFY(!exam.dragController->IsDragging());
    // The option labels are shared by the questions, so the late move and release reach a label
    // that is in use for question 2. Nothing may land in its slot, which has the same index as the
    // one the drag was meant for.
    QTest::mouseMove(alpha, inside(alpha, exam.lblsetanswer(0)));
    QTest::mouseRelease(alpha, Qt::LeftButton, {}, inside(alpha, exam.lblsetanswer(0)));
    QCOMPARE(exam.lblsetanswer(0)->Caption(), QString("PlaceHolder"));
    QCOMPARE(VbColor::backColor(exam.lblsetanswer(0)), kRest);
}

// The last option in each set is the shortest. Dropped last, it leaves both slots narrow when
// Reset puts "PlaceHolder" back. The long words use wide letters, where the number of characters
// says little about the width.
void TestDragDropText::slotsShowTheirWholeText_data()
{
    QTest::addColumn<QList<Opt>>("options");
    QTest::newRow("commands") << QList<Opt>{{"show interfaces trunk", 1}, {"show vlan brief", 2}, {"a", 0}};
    QTest::newRow("addresses") << QList<Opt>{{"destination MAC address", 1}, {"source IP", 2}, {"TTL", 0}};
    QTest::newRow("long words") << QList<Opt>{{"WWWWWWWWWWWWWWWWWW", 1}, {"mmmmmmmmmmmmmmmmmmmmm", 2}, {"i", 0}};
}

// Each option dropped into a slot shows whole, and so does "PlaceHolder"
// after Reset, also in a slot that held the shortest option.
void TestDragDropText::slotsShowTheirWholeText()
{
    QFETCH(QList<Opt>, options);
    TestEnv env;
    addDT(env, 1, "Type " + M + " and then " + M + ".", options);
    frmExam& exam = ExamKit::Open(env);
    TestEnv::settle();
    DragDropTextQuestion& h = handler(exam);
    // sizeHint is the width the label asks for with its present text. If that is no more than the
    // width it has, nothing is cut off.
    auto whole = [](const VbLabel* slot) {
        return slot->sizeHint().width() <= slot->width();
    };
    for (const Opt& o : options) {
        for (int s = 0; s < 2; ++s) {
            // Calls the drop handler directly, since the subject here is the width of the slot and
            // not the mouse.
            h.lblsetanswer_DragDrop(s, option(exam, o.answer));
            QCOMPARE(exam.lblsetanswer(s)->Caption(), o.answer);
            QVERIFY2(whole(exam.lblsetanswer(s)), qPrintable(o.answer));
        }
    }
    checkLayout(exam);
    // The placeholder is wider than an option such as "a", so Reset has to widen the slots again
    // and not just change their text.
    h.ResetDragDropAns();
    for (int s = 0; s < 2; ++s) {
        QCOMPARE(exam.lblsetanswer(s)->Caption(), QString("PlaceHolder"));
        QVERIFY(whole(exam.lblsetanswer(s)));
    }
}

// --- Option order ------------------------------------------------------------------------------------

void TestDragDropText::orderIsDrawnOnceAndKept()
{
    // Follows one drawn order through everything that might draw it again: moving between
    // questions, closing the window, and opening the result for review.
    TestEnv env;
    addDT(env, 1, "One " + M, {{"o1", 1}, {"o2", 0}, {"o3", 0}, {"o4", 0}, {"o5", 0}});
    env.addChoiceQuestions(2, 1);
    frmExam& exam = ExamKit::Open(env);
    const QList<int> drawn = column(env, "AnsRnd");
    QVERIFY(OptionShuffle::IsPermutation(drawn));
    QCOMPARE(drawn.size(), 5);
    QStringList expected;
    // AnsRnd lists option numbers in the order of the cells: 3, 1, 5 and so on shows o3, o1, o5.
    for (int n : drawn)
        expected << QString("o%1").arg(n);
    QCOMPARE(shownOptions(exam), expected);

    // Next and Previous keep it.
    QTest::mouseClick(exam.cmdnext, Qt::LeftButton);
    QTest::mouseClick(exam.cmdPrev, Qt::LeftButton);
    QCOMPARE(gintCurQId, 1);
    QCOMPARE(column(env, "AnsRnd"), drawn);
    QCOMPARE(shownOptions(exam), expected);

    // So do the review modes, which store nothing.
    Forms::unload(&exam);
    TestEnv::settle();
    // The first window is gone by now, so the order can only come from the AnsRnd values in the
    // database.
    frmExam& review = ExamKit::Open(env, Mode::SavedResult);
    QCOMPARE(shownOptions(review), expected);
    QCOMPARE(column(env, "AnsRnd"), drawn);

    // A stored order that is no order of 1..5 is drawn again.
    Forms::unload(&review);
    TestEnv::settle();
    env.exec("UPDATE dragdroptype SET AnsRnd = 1");
    frmExam& again = ExamKit::Open(env, Mode::SavedResult);
    // Here the review does write: a row of ones cannot tell which option goes where, so a proper
    // order is drawn and stored before the options are shown.
    QVERIFY(OptionShuffle::IsPermutation(column(env, "AnsRnd")));
    QCOMPARE(shownOptions(again).size(), 5);
}

// Opening the exam in its default mode starts a new test, which must not take over the order the
// last one left in AnsRnd.
void TestDragDropText::newTestDrawsAgain()
{
    TestEnv env;
    addDT(env, 1, "One " + M, {{"o1", 1}, {"o2", 0}, {"o3", 0}, {"o4", 0}, {"o5", 0}, {"o6", 0}});
    frmExam& exam = ExamKit::Open(env);
    const QList<int> first = column(env, "AnsRnd");
    // Further tests with the same generator: each starts from nothing and draws
    // again, and within a few tests another order comes up.
    bool changed = false;
    frmExam* open = &exam;
    // One new draw may happen to repeat the old order: with six options that is 1 in 720. Five
    // tries make a false failure practically impossible, and the loop ends at the first different
    // order.
    for (int test = 0; test < 5 && !changed; ++test) {
        Forms::unload(open);
        TestEnv::settle();
        open = &ExamKit::Open(env);
        const QList<int> now = column(env, "AnsRnd");
        QVERIFY(OptionShuffle::IsPermutation(now));
        changed = now != first;
    }
    QVERIFY(changed);
}

// Three options have six orders, so 6000 draws should give about 1000 of each. The standard
// deviation is close to 29, so the permitted 150 is about five of them: wide enough for chance,
// narrow enough to catch a shuffle that favours some orders.
void TestDragDropText::shuffleIsUniform()
{
    QMap<QList<int>, int> seen;
    const int draws = 6000;
    for (int i = 0; i < draws; ++i) {
        const QList<int> p = OptionShuffle::Permutation(3);
        QVERIFY(OptionShuffle::IsPermutation(p));
        ++seen[p];
    }
    // All six orders must turn up. The loop below looks only at orders that were seen and would
    // not notice a missing one.
    QCOMPARE(seen.size(), 6);
    for (auto it = seen.cbegin(); it != seen.cend(); ++it)
        QVERIFY2(qAbs(it.value() - draws / 6) < 150, qPrintable(QString::number(it.value())));
    // The edges: no options gives an empty order, and a valid order holds each of 1..n once. A
    // repeat, a count from 0 and a count from 2 are all refused.
    QVERIFY(OptionShuffle::Permutation(0).isEmpty());
    QVERIFY(!OptionShuffle::IsPermutation({1, 1, 3}));
    QVERIFY(!OptionShuffle::IsPermutation({0, 1, 2}));
    QVERIFY(!OptionShuffle::IsPermutation({2, 3, 4}));
}

// --- Saving and restoring ----------------------------------------------------------------------------

void TestDragDropText::saveAndRestore_data()
{
    QTest::addColumn<QList<Opt>>("options");
    QTest::addColumn<QList<QPair<QString, int>>>("drops");  // option text onto slot
    QTest::addColumn<QList<int>>("ansSel");
    QTest::addColumn<int>("attempted");
    QTest::addColumn<int>("incorrect");

    using Drops = QList<QPair<QString, int>>;
    // Options 1 and 2 read the same, so a candidate cannot tell which of them belongs in which
    // blank.
    const QList<Opt> repeated{{"clear text", 1}, {"clear text", 2}, {"encrypted", 0}};
    // An untouched question is stored as not attempted but still as incorrect.
    QTest::newRow("nothing dropped") << threeOptions() << Drops{} << QList<int>{0, 0, 0} << 0 << 1;
    QTest::newRow("one right") << threeOptions() << Drops{{"alpha", 0}} << QList<int>{1, 0, 0} << 1 << 1;
    QTest::newRow("both right") << threeOptions() << Drops{{"alpha", 0}, {"beta", 1}} << QList<int>{1, 2, 0} << 1
                                << 0;
    QTest::newRow("the distractor") << threeOptions() << Drops{{"gamma", 0}, {"beta", 1}} << QList<int>{3, 2, 0}
                                    << 1 << 1;
    // Blank 1 wants alpha, so beta in both blanks is half right, and the question as a whole
    // counts as incorrect.
    QTest::newRow("one option twice") << threeOptions() << Drops{{"beta", 0}, {"beta", 1}} << QList<int>{2, 2, 0}
                                      << 1 << 1;
    // The last option belongs in the last blank: no distractor after it.
    QTest::newRow("the last option is right") << QList<Opt>{{"alpha", 1}, {"beta", 2}}
                                              << Drops{{"alpha", 0}, {"beta", 1}} << QList<int>{1, 2} << 1 << 0;
    // option() finds the same cell for both drops, so both slots receive the same option. Still 1
    // and 2 are stored: a text equal to that of the blank's own option is saved under that
    // option's number, and the answer is right.
    QTest::newRow("a repeated text counts as the blank's own")
        << repeated << Drops{{"clear text", 0}, {"clear text", 1}} << QList<int>{1, 2, 0} << 1 << 0;
}

void TestDragDropText::saveAndRestore()
{
    QFETCH(QList<Opt>, options);
    using Drops = QList<QPair<QString, int>>;
    // The alias names the type without a comma. QFETCH is a macro and would take the comma in
    // QPair<QString, int> as the end of its first argument.
    QFETCH(Drops, drops);
    QFETCH(QList<int>, ansSel);
    QFETCH(int, attempted);
    QFETCH(int, incorrect);

    TestEnv env;
    // The blanks stand in different lines, so the slot numbers have to run on across the line
    // break.
    addDT(env, 1, "First " + M + CRLF + "second " + M + " end", options);
    env.addChoiceQuestions(2, 1);
    frmExam& exam = ExamKit::Open(env);
    TestEnv::settle();
    for (const auto& [text, slot] : drops)
        dragTo(option(exam, text), exam.lblsetanswer(slot));
    // Kept from before the question is left, so that the restored texts are compared with what the
    // candidate saw.
    QStringList captions;
    for (int s = 0; s < 2; ++s)
        captions << exam.lblsetanswer(s)->Caption();

    QTest::mouseClick(exam.cmdnext, Qt::LeftButton);
    QCOMPARE(column(env, "AnsSel"), ansSel);
    QCOMPARE(flag(env, "Attempted"), attempted);
    QCOMPARE(flag(env, "Incorrect"), incorrect);

    // Coming back shows the same slotTotal, each with its stored number.
    QTest::mouseClick(exam.cmdPrev, Qt::LeftButton);
    QCOMPARE(gintCurQId, 1);
    for (int s = 0; s < 2; ++s) {
        QCOMPARE(exam.lblsetanswer(s)->Caption(), captions[s]);
        QCOMPARE(VbColor::backColor(exam.lblsetanswer(s)), kRest);
        // A slot with 0 stored holds no option, so there is no number to compare its Tag with.
        if (ansSel[s] != 0) {
            QCOMPARE(VbTag::get(exam.lblsetanswer(s)).toInt(), ansSel[s]);
            QVERIFY(Twips::width(exam.lblsetanswer(s)) >= 900);
        }
    }
}

// Row n is right when AnsSel equals dispcoranssrno. Rows where the latter is 0 are passed over: 1,
// 0, 0 against 1, 3, 2 is right because only row 1 is compared.
void TestDragDropText::judge_data()
{
    QTest::addColumn<QList<int>>("correct");  // dispcoranssrno of rows 1..n
    QTest::addColumn<QList<int>>("chosen");   // AnsSel of rows 1..n
    QTest::addColumn<bool>("right");
    QTest::newRow("all right") << QList<int>{1, 2, 0} << QList<int>{1, 2, 0} << true;
    QTest::newRow("one blank empty") << QList<int>{1, 2, 0} << QList<int>{1, 0, 0} << false;
    QTest::newRow("swapped") << QList<int>{1, 2, 0} << QList<int>{2, 1, 0} << false;
    // The numbers are compared with what the rows name and not with the row numbers: blank 1 wants
    // option 2 and got it.
    QTest::newRow("crossed correct options") << QList<int>{2, 1, 0} << QList<int>{2, 1, 0} << true;
    QTest::newRow("a row without a blank is not judged") << QList<int>{1, 0, 0} << QList<int>{1, 3, 2} << true;
    // With nothing to compare, the result is right. The choice questions do the opposite, where a
    // question without a correct option cannot be answered right.
    QTest::newRow("no row to compare") << QList<int>{0, 0} << QList<int>{0, 0} << true;
}

void TestDragDropText::judge()
{
    QFETCH(QList<int>, correct);
    QFETCH(QList<int>, chosen);
    QFETCH(bool, right);
    TestEnv env;
    for (int n = 1; n <= correct.size(); ++n)
        env.exec("INSERT INTO dragdroptype (QID, AnsSrNo, Answer, AnsCtlVisible, dispcoranssrno, AnsSel) "
                 "VALUES (5, ?, 'x', 1, ?, ?)",
                 {n, correct[n - 1], chosen[n - 1]});
    // A blank left empty in another question. If the judge did not keep to question 5, this row
    // would turn the right cases wrong.
    env.exec("INSERT INTO dragdroptype (QID, AnsSrNo, Answer, AnsCtlVisible, dispcoranssrno, AnsSel) "
             "VALUES (6, 1, 'other question', 1, 1, 0)");
    QCOMPARE(AnswerJudge::IsRight(5, "DT"), right);
}

void TestDragDropText::attemptedSurvivesReset()
{
    TestEnv env;
    addDT(env, 1, "One " + M + " two " + M, threeOptions());
    env.addChoiceQuestions(2, 1);
    frmExam& exam = ExamKit::Open(env);
    TestEnv::settle();
    dragTo(option(exam, "alpha"), exam.lblsetanswer(0));
    QTest::mouseClick(exam.cmdnext, Qt::LeftButton);
    QCOMPARE(flag(env, "Attempted"), 1);
    QTest::mouseClick(exam.cmdPrev, Qt::LeftButton);
    // Prepared before the click, because Reset asks for confirmation and the test has to have the
    // answer ready.
    env.msgs().answers = {vbYes};
    QTest::mouseClick(exam.cmdreset, Qt::LeftButton);
    QCOMPARE(env.msgs().prompts().last(), QString("Do you want to reset the answers"));
    for (int s = 0; s < 2; ++s) {
        QCOMPARE(exam.lblsetanswer(s)->Caption(), QString("PlaceHolder"));
        QCOMPARE(VbColor::backColor(exam.lblsetanswer(s)), kRest);
    }
    QCOMPARE(VbTag::get(exam.lblsetanswer(0)), QString("1"));  // Reset leaves the Tags
    QTest::mouseClick(exam.cmdnext, Qt::LeftButton);
    // Slot 0 still has 1 in its Tag, yet 0 is stored. The save must look at the placeholder text
    // as well and cannot go by the Tag alone.
    QCOMPARE(column(env, "AnsSel"), (QList<int>{0, 0, 0}));
    // Once set, Attempted stays, although the question is now as empty as at the start. Incorrect
    // is worked out anew from the empty answer.
    QCOMPARE(flag(env, "Attempted"), 1);
    QCOMPARE(flag(env, "Incorrect"), 1);
}

void TestDragDropText::restoreIgnoresNumbersNamingNothing()
{
    TestEnv env;
    addDT(env, 1, "One " + M + " two " + M, threeOptions());
    frmExam& exam = ExamKit::Open(env);
    // Running and closing a test first leaves the question set up for review, in place of the
    // QuestIds row that noDraggingInSavedResultView puts in by hand.
    Forms::unload(&exam);
    TestEnv::settle();
    env.msgs().clear();  // the end of the test asked for confirmation
    // Row 1 names no option, row 2 a real one, row 3 has no slot.
    env.exec("UPDATE dragdroptype SET AnsSel = CASE AnsSrNo WHEN 1 THEN 9 WHEN 2 THEN 3 ELSE 1 END");
    frmExam& review = ExamKit::Open(env, Mode::SavedResult);
    // A stored number that fits no option is not treated as incomplete question data: the question
    // shows as usual and the slot is simply left empty.
    QVERIFY(env.msgs().shown.isEmpty());
    QCOMPARE(slotCount(review), 2);
    QCOMPARE(review.lblsetanswer(0)->Caption(), QString("PlaceHolder"));
    QCOMPARE(review.lblsetanswer(1)->Caption(), QString("gamma"));
    QCOMPARE(VbTag::get(review.lblsetanswer(1)), QString("3"));
}

// --- Show Ans, scrolling, clearing --------------------------------------------------------------------

void TestDragDropText::showAnswerUsesTheNamedOption()
{
    TestEnv env;
    // Blank 1 takes option 2 and blank 2 option 1; row 3 is a distractor.
    addDT(env, 1, "One " + M + " two " + M, {{"alpha", 2}, {"beta", 1}, {"gamma", 0}});
    env.addChoiceQuestions(2, 1);
    frmExam& exam = ExamKit::Open(env);
    TestEnv::settle();
    // A wrong option in blank 1 and nothing in blank 2, so that both a filled and an empty slot
    // have to come back later.
    dragTo(option(exam, "gamma"), exam.lblsetanswer(0));

    QTest::mouseClick(exam.cmdShowAns, Qt::LeftButton);
    QCOMPARE(VbColor::backColor(exam.cmdShowAns), VbColor::vbWhite);
    // Row 1 names option 2, so blank 1 shows beta. Taking the option of the same number as the
    // blank would show alpha here.
    QCOMPARE(exam.lblsetanswer(0)->Caption(), QString("beta"));
    QCOMPARE(exam.lblsetanswer(1)->Caption(), QString("alpha"));
    for (int s = 0; s < 2; ++s) {
        QCOMPARE(VbColor::backColor(exam.lblsetanswer(s)), kGreen);
        QVERIFY(Twips::width(exam.lblsetanswer(s)) >= 900);
    }
    // The caption now reads beta while the Tag still holds gamma's number 3, so the candidate's
    // own option is not lost while the answer shows.
    QCOMPARE(VbTag::get(exam.lblsetanswer(0)), QString("3"));  // the Tags stay

    // Off: the candidate's slotTotal come back.
    QTest::mouseClick(exam.cmdShowAns, Qt::LeftButton);
    QCOMPARE(exam.lblsetanswer(0)->Caption(), QString("gamma"));
    QCOMPARE(exam.lblsetanswer(1)->Caption(), QString("PlaceHolder"));
    for (int s = 0; s < 2; ++s)
        QCOMPARE(VbColor::backColor(exam.lblsetanswer(s)), kRest);

    // On, then Next: the shown answer is stored, and it is right.
    QTest::mouseClick(exam.cmdShowAns, Qt::LeftButton);
    QTest::mouseClick(exam.cmdnext, Qt::LeftButton);
    // What is stored follows the shown texts, beta and alpha, and not the 3 still held in the Tag
    // of slot 0.
    QCOMPARE(column(env, "AnsSel"), (QList<int>{2, 1, 0}));
    QCOMPARE(flag(env, "Incorrect"), 0);
    QCOMPARE(flag(env, "Attempted"), 1);
}

// While the answer shows, a drag that passes over a slot leaves it in the
// colour of a shown answer; a drop makes the slot the candidate's.
void TestDragDropText::dragOverAShownAnswerLeavesItShown()
{
    TestEnv env;
    addDT(env, 1, "One " + M + " two " + M, {{"alpha", 2}, {"beta", 1}, {"gamma", 0}});
    frmExam& exam = ExamKit::Open(env);
    exam.show();
    TestEnv::settle();
    VbLabel* slot0 = exam.lblsetanswer(0);
    VbLabel* slot1 = exam.lblsetanswer(1);
    dragTo(option(exam, "gamma"), slot0);
    QTest::mouseClick(exam.cmdShowAns, Qt::LeftButton);
    QCOMPARE(VbColor::backColor(slot0), kGreen);

    VbLabel* alpha = option(exam, "alpha");
    const QPoint start = alpha->rect().center();
    QTest::mousePress(alpha, Qt::LeftButton, {}, start);
    QTest::mouseMove(alpha, start + QPoint(1, 1));
    QTest::mouseMove(alpha, inside(alpha, slot0));
    QCOMPARE(VbColor::backColor(slot0), kPink);
    // Leaving the slot must give back the colour it had on entry, here green. A fixed return to
    // the resting colour would make it look like the candidate's own.
    QTest::mouseMove(alpha, inside(alpha, exam.lblqusDrag(0), QPoint(2, 2)));
    QCOMPARE(VbColor::backColor(slot0), kGreen);
    QCOMPARE(slot0->Caption(), QString("beta"));
    // Dropped on the other slot: that one is the candidate's now, this one still shows.
    QTest::mouseMove(alpha, inside(alpha, slot1));
    QTest::mouseRelease(alpha, Qt::LeftButton, {}, inside(alpha, slot1));
    QCOMPARE(slot1->Caption(), QString("alpha"));
    // A dropped option is the candidate's, so its slot goes to the resting colour even while the
    // other one still shows the answer.
    QCOMPARE(VbColor::backColor(slot1), kRest);
    QCOMPARE(VbColor::backColor(slot0), kGreen);

    QTest::mouseClick(exam.cmdShowAns, Qt::LeftButton);
    // Turning Show Ans off affects the two slots differently: slot 0 returns to the option dropped
    // before, and slot 1 keeps the one dropped meanwhile.
    QCOMPARE(slot0->Caption(), QString("gamma"));
    QCOMPARE(slot1->Caption(), QString("alpha"));
    QCOMPARE(VbColor::backColor(slot0), kRest);
    QCOMPARE(VbColor::backColor(slot1), kRest);
}

void TestDragDropText::scrollBarAndScrolling()
{
    TestEnv env;
    QString text = "Line 0 " + M;
    for (int i = 1; i < 14; ++i)
        text += CRLF + QString("Line %1 ").arg(i) + (i % 4 == 0 ? M : QString("text"));
    addDT(env, 1, text, {{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}});
    addDT(env, 2, "Short " + M, threeOptions());
    frmExam& exam = ExamKit::Open(env);
    TestEnv::settle();
    DragDropTextQuestion& h = handler(exam);
    // The bottom of the last line, measured before any scrolling. It is the Max expected of the
    // bar, and the checks below set the frame's height by it.
    const int lowest = Twips::bottom(exam.lblqusDrag(13));
    QVERIFY(lowest > Twips::height(exam.FramDragTyp));
    QVERIFY(exam.VScdragdrop->isVisibleTo(&exam));
    QCOMPARE(exam.VScdragdrop->Max(), lowest);
    QCOMPARE(Twips::geometry(exam.VScdragdrop), QRect(11040, 0, 255, 2175));

    // Bottom equal to the frame's height: no bar; one twip more: the bar.
    exam.VScdragdrop->setVisible(false);
    // The bar is hidden by hand and the height set directly, so that its state afterwards comes
    // from SetDragDropScroll alone. The limit is strict: content that ends exactly at the foot of
    // the frame needs no bar.
    Twips::setHeight(exam.FramDragTyp, lowest);
    h.SetDragDropScroll();
    QVERIFY(!exam.VScdragdrop->isVisibleTo(&exam));
    Twips::setHeight(exam.FramDragTyp, lowest - 1);
    h.SetDragDropScroll();
    QVERIFY(exam.VScdragdrop->isVisibleTo(&exam));
    QCOMPARE(exam.VScdragdrop->Max(), lowest);

    // Scrolled by 500: lines and slotTotal move up, the grid stays.
    const QRect grid = Twips::geometry(exam.lblselectans[0]);
    exam.VScdragdrop->setValue(500);
    for (int i = 0; i < 14; ++i)
        QCOMPARE(Twips::top(exam.lblqusDrag(i)), h.LineTops()[i] - 500);
    // The recorded tops stay those of the unscrolled layout; a label's position is the recorded
    // top less the bar's value, so repeated scrolling does not add up errors.
    for (int s = 0; s < 4; ++s)
        QCOMPARE(Twips::top(exam.lblsetanswer(s)), h.SlotTops()[s] - 500);
    QCOMPARE(Twips::geometry(exam.lblselectans[0]), grid);

    // A question that fits: the bar is hidden whatever the last one left.
    QTest::mouseClick(exam.cmdnext, Qt::LeftButton);
    QCOMPARE(gintCurQId, 2);
    QCOMPARE(exam.VScdragdrop->Value(), 0);
    QVERIFY(!exam.VScdragdrop->isVisibleTo(&exam));
}

void TestDragDropText::clearPutsTheGridBack()
{
    TestEnv env;
    // Ninety letters make an option too wide for its cell, which upsets the regular grid for
    // question 2 to find.
    addDT(env, 1, "One " + M, {{QString(90, 'x'), 1}, {"b", 0}, {"c", 0}, {"d", 0}});
    addDT(env, 2, "Two " + M, threeOptions());
    env.addChoiceQuestions(3, 1);
    frmExam& exam = ExamKit::Open(env);
    TestEnv::settle();
    QTest::mouseClick(exam.cmdnext, Qt::LeftButton);
    QCOMPARE(gintCurQId, 2);
    // Question 2 uses cells 0 to 2. The other nine must be hidden and back at their design places:
    // cell 4, for instance, at 5160 and 600.
    for (int i = 3; i < 12; ++i) {
        QCOMPARE(Twips::left(exam.lblselectans[i]), (QList<int>{1440, 5160, 8280})[i % 3]);
        QCOMPARE(Twips::top(exam.lblselectans[i]), (QList<int>{240, 600, 960, 1320})[i / 3]);
        QVERIFY(exam.lblselectans[i]->isHidden());
    }
    QCOMPARE(slotCount(exam), 1);
    QCOMPARE(lineCount(exam), 1);

    // Another type: the DT controls are gone, and the DT scroll handler does nothing.
    QTest::mouseClick(exam.cmdnext, Qt::LeftButton);
    QCOMPARE(exam.strQuestType, QString("S"));
    QVERIFY(exam.lblqusDrag(0)->isHidden());
    QVERIFY(exam.lblsetanswer(0)->isHidden());
    // Slot 0 remains as the hidden template, and there is no further slot label behind it.
    QVERIFY(!exam.lblsetanswer.exists(1));
    for (VbLabel* l : exam.lblselectans) {
        QVERIFY(l->isHidden());
        QCOMPARE(Twips::width(l), 570);
    }
    QVERIFY(exam.lblnote1->isHidden());
    const int top = Twips::top(exam.lblqusDrag(0));
    // Changing the value fires the scroll handler as usual. With a choice question on screen, it
    // must not move the hidden line labels.
    exam.VScdragdrop->setValue(300);
    QCOMPARE(Twips::top(exam.lblqusDrag(0)), top);
}

void TestDragDropText::pictureDragDropLabelsStayHidden()
{
    TestEnv env;
    addDT(env, 1, "One " + M, threeOptions());
    addDT(env, 2, "Two " + M, threeOptions());
    frmExam& exam = ExamKit::Open(env);
    for (const char* name : {"lblsetans", "lblansoption"}) {
        QList<int> indexes;
        // The elements of a control array share one object name, so this finds all of them, and
        // the index property tells which is which. Sorting them makes the comparison independent
        // of the order in which they are found.
        for (VbLabel* l : exam.findChildren<VbLabel*>(name)) {
            indexes << l->property("index").toInt();
            QVERIFY(l->isHidden());
        }
        std::sort(indexes.begin(), indexes.end());
        QCOMPARE(indexes, (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    }
    // Leaving with Show Ans on gives the picture slots their colour back.
    for (VbLabel* l : exam.lblsetans)
        VbColor::setBackColor(l, kGreen);
    // The picture slots were coloured by hand above, although this question type does not use
    // them. Leaving with Show Ans on must still reset them, or a later picture question would
    // start with green slots.
    QTest::mouseClick(exam.cmdShowAns, Qt::LeftButton);
    QTest::mouseClick(exam.cmdnext, Qt::LeftButton);
    for (VbLabel* l : exam.lblsetans) {
        QCOMPARE(VbColor::backColor(l), VbColor::Value(0x00C0E0FF));
        QVERIFY(l->isHidden());
    }
}

QTEST_MAIN(TestDragDropText)
#include "tst_dragdroptext.moc"

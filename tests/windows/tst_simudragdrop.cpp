// The picture drag-and-drop window: the option order, dragging, saving,
// restoring, Show Answer and the correct-answer display, layout and scrolling,
// and opening it from the exam window.

#include "AnswerJudge.h"
#include "DragController.h"
#include "DragType1Rules.h"
#include "ExamKit.h"
#include "Forms.h"
#include "Modresizeform.h"
#include "Module1.h"
#include "OptionShuffle.h"
#include "PaintedFace.h"
#include "PictureBox.h"
#include "TestBase.h"
#include "Twips.h"
#include "VbColor.h"
#include "VbLabel.h"
#include "VbScrollBar.h"
#include "VbTag.h"
#include "frmExam.h"
#include "frmFlashCard.h"
#include "frmsimudragdrop.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QHash>
#include <QImage>
#include <QMouseEvent>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTextEdit>

using namespace Module1;

namespace {

// VbColor values keep red in the lowest byte, so 0x00C0E0FF reads backwards as red FF, green E0,
// blue C0. kButtonFace has its top bit set, which marks a system colour index instead of a mix, so
// it has to go through VbColor::toQColor before it can be compared with a painted colour.
constexpr VbColor::Value kPeach = 0x00C0E0FF;        // red 255, green 224, blue 192
constexpr VbColor::Value kLightYellow = 0x00C0FFFF;  // red 255, green 255, blue 192
constexpr VbColor::Value kLightGreen = 0x00C0FFC0;   // red 192, green 255, blue 192
constexpr VbColor::Value kLightRed = 0x00C0C0FF;     // red 255, green 192, blue 192
constexpr VbColor::Value kButtonFace = 0x8000000F;
constexpr VbColor::Value kWhite = 0x00FFFFFF;

// Selects which of the three global flags setMode raises; Learn raises none. The data tables carry
// a Mode as int and the tests cast it back.
enum class Mode { Learn, Exam, SavedResult, AfterGrade };

// One row of DragDropType1. A row plays two parts: its answer is an option the candidate can drag,
// and its disp tells what belongs on the slot with the row's number. The answer is a QVariant so
// that a test can store Null.
struct Row {
    int srNo;
    QVariant answer;
    // The srNo of the option that is right for this row's slot, which need not be the row itself:
    // {3, "Routed port", 1} says slot 3 takes option 1. 0 marks a row that is merely a wrong
    // option.
    int disp;  // Dispcoranssrno
    int visible = 1;
};

// Slots of 1500 x 375 twips at these places (twips on the picture).
const QList<QPoint> kThreeSlots{{300, 300}, {300, 1200}, {3000, 300}};

// The usual question: three slots that take options 1, 2 and 3 in that order, and Telnet as a
// fourth option that belongs nowhere. A fully right save therefore reads 1, 2, 3, 0 in AnsSel.
QList<Row> ports()
{
    return {{1, "HTTPS", 1}, {2, "SSH", 2}, {3, "DNS", 3}, {4, "Telnet", 0}};
}

// Writes a plain one-colour PNG under the test folder and returns its path as the database holds
// it, relative and with a backslash. dropOnTheDrawnEdges finds a slot's edge by looking for this
// very colour, so the two must be changed together, and it must differ from the slot colours.
QString writePicture(const TestEnv& env, const QString& name, int w, int h)
{
    QDir(env.folder()).mkpath("Images");
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(230, 240, 250));
    image.save(env.folder() + "/Images/" + name);
    return "Images\\" + name;
}

// A DT1 question with its picture (w x h pixels; 0 = no file), slots and rows.
void addDT1(const TestEnv& env, int qid, const QList<Row>& rows, const QList<QPoint>& places = kThreeSlots,
            int w = 400, int h = 150, const QVariant& conf = QString("NA"))
{
    ExamKit::AddQuestion(env, qid, "DT1", QString("Question %1 & its picture").arg(qid));
    // Width 0 writes no file but still stores a path, so the window meets a picture name with
    // nothing behind it. No Images folder is made in that case either.
    const QString picture = w > 0 ? writePicture(env, QString("q%1.png").arg(qid), w, h) : QString("Images\\none.png");
    env.exec("INSERT INTO Type1ImagePath (QID, ImgPathType1, QName, conf_filepath) VALUES (?, ?, ?, ?)",
             {qid, picture, QString("Place the ports & services of question %1.").arg(qid), conf});
    // The order of the places is the order of the slots: the tests expect places[k] at
    // lblsetans[k]. y goes to CtlTop and x to CtlLeft.
    for (const QPoint& p : places)
        env.exec("INSERT INTO coordinates (Qid, Ctltype, CtlTop, CtlLeft, CtlHeight, CtlWidth, CtlVisible) "
                 "VALUES (?, 'Label', ?, ?, 375, 1500, 1)",
                 {qid, p.y(), p.x()});
    for (const Row& r : rows)
        env.exec("INSERT INTO DragDropType1 (QID, AnsSrNo, Answer, AnsCtlVisible, Dispcoranssrno, AnsSel, AnsRnd) "
                 "VALUES (?, ?, ?, ?, ?, 0, 0)",
                 {qid, r.srNo, r.answer, r.visible, r.disp});
    // Takes the next free index, so several questions can be added to one environment. Attempted
    // and Incorrect start at 0, so a 1 found later was written by the window's save.
    const int index = env.count("QuestIds") + 1;
    env.exec("INSERT INTO QuestIds (\"Index\", QId, Attempted, Incorrect) VALUES (?, ?, 0, 0)", {index, qid});
}

// Assigns all three flags on every call, so a mode chosen earlier in the same test is cleared and
// two modes cannot be on together.
void setMode(Mode mode)
{
    gblnExamMode = mode == Mode::Exam;
    gblnSavedResultView = mode == Mode::SavedResult;
    gblnRevAfterGrade = mode == Mode::AfterGrade;
}

// The window is handed no question number; it finds its question through gintCurQId, so that is
// set before the form is fetched and shown. A mode other than Learn has to be set before this call
// too. The reference goes stale once the window closes, because closing unloads the form; call
// this again for a new one.
frmsimudragdrop& openWindow(int qid)
{
    gintCurQId = qid;
    frmsimudragdrop& w = Forms::get<frmsimudragdrop>();
    Forms::show(w);
    TestEnv::settle();
    return w;
}

// Closes by way of Cancel, which stores no answers and leaves the drawn option order in AnsRnd.
// Tests that need a save click cmdsaveandclose instead.
void closeWindow(frmsimudragdrop& w)
{
    w.cmdcancel_Click();
    TestEnv::settle();
}

// Gives the captions in place order, with their blanks kept. isHidden tells whether the label
// itself was hidden, so the result does not depend on whether the window around it is on screen.
QStringList shownOptions(const frmsimudragdrop& w)
{
    QStringList out;
    for (const VbLabel* l : w.lblansoption) {
        if (!l->isHidden())
            out << l->Caption();
    }
    return out;
}

// Finds an option by its trimmed text, so "  Telnet  " answers to "Telnet". Gives nullptr when no
// shown label matches; a text held by two rows is shown once, so the first match is the one to
// drag.
VbLabel* option(const frmsimudragdrop& w, const QString& text)
{
    for (VbLabel* l : w.lblansoption) {
        if (!l->isHidden() && l->Caption().trimmed() == text)
            return l;
    }
    return nullptr;
}

// Reads the saved options in AnsSrNo order, whatever order the rows were inserted in. Null comes
// back as -1 to keep it apart from 0, the value saved for an empty slot.
QList<int> ansSel(int qid)
{
    QList<int> out;
    Recordset rs = gconDB.OpenRecordset("SELECT AnsSel FROM DragDropType1 WHERE QID = ? ORDER BY AnsSrNo", {qid});
    for (; !rs.Eof(); rs.MoveNext())
        out << (rs.Fields("AnsSel").isNull() ? -1 : rs.Fields("AnsSel").toInt());
    return out;
}

// Reads the stored order by rowid, which is the order of insertion, and leaves out rows that are
// not offered. Element i is thus the number of the option on place i, and not the place of option
// i.
QList<int> ansRnd(int qid)
{
    QList<int> out;
    Recordset rs = gconDB.OpenRecordset(
        "SELECT AnsRnd FROM DragDropType1 WHERE QID = ? AND AnsCtlVisible = 1 ORDER BY rowid", {qid});
    for (; !rs.Eof(); rs.MoveNext())
        out << rs.Fields("AnsRnd").toInt();
    return out;
}

// Converts a point of one widget into the coordinates of another by way of the screen, so the two
// need not share a parent. A null point means the target's centre; the exact top-left corner (0,
// 0) therefore cannot be asked for, and callers use (1, 1) or (2, 2).
QPoint inside(QWidget* from, QWidget* target, QPoint at = {})
{
    if (at.isNull())
        at = target->rect().center();
    return from->mapFromGlobal(target->mapToGlobal(at));
}

// Plays a whole drag with the left button. Every event goes to the source, as Qt keeps sending the
// mouse to the widget that was pressed until the release; the target is only a position in the
// source's coordinates. The small first move starts the drag before the pointer jumps to the
// target.
void dragTo(QWidget* source, QWidget* target)
{
    const QPoint start = source->rect().center();
    QTest::mousePress(source, Qt::LeftButton, {}, start);
    QTest::mouseMove(source, start + QPoint(1, 1));
    QTest::mouseMove(source, inside(source, target));
    QTest::mouseRelease(source, Qt::LeftButton, {}, inside(source, target));
}

int attempted(const TestEnv& env, int qid)
{
    return env.scalar("SELECT Attempted FROM QuestIds WHERE QId = ?", {qid}).toInt();
}

}  // namespace

// Lets QList<Row> travel through addColumn and QFETCH. The macro specialises a Qt template, so it
// stands outside the anonymous namespace and after Row is complete.
Q_DECLARE_METATYPE(Row)

class TestSimuDragDrop : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void drawIsAPermutationOfTheOfferedNumbers_data();
    void drawIsAPermutationOfTheOfferedNumbers();
    void drawReachesEveryOrder();
    void storedOrderIsReusedUntilASave();
    void duplicateTextsShowOnce();

    void save_data();
    void save();
    void misnumberedRowsAreReported_data();
    void misnumberedRowsAreReported();
    void restore_data();
    void restore();
    void slotTakingAnotherOptionAgreesEverywhere();
    void showAnswerOffAfterResetAndDrops();

    void draggingColoursAndDrops();
    void dropOnTheDrawnEdges_data();
    void dropOnTheDrawnEdges();
    void reviewRefusesDrags();

    void settingsByMode_data();
    void settingsByMode();
    void exhibitButton_data();
    void exhibitButton();
    void unloadablePictureAndHugeCoordinates();
    void unshowablePictureKeepsEverySlotReachable_data();
    void unshowablePictureKeepsEverySlotReachable();

    void resizeKeepsPictureAndSlots();
    void scrollBars_data();
    void scrollBars();
    void scrollingMovesTextPictureAndOptions();
    void optionsFitTheirPanel_data();
    void optionsFitTheirPanel();

    void examWindowOpensSavesAndGrades();
    void timeOutClosesWithoutSaving();
    void flashCardWithoutTimeLabel();
};

// QTest calls this before each test function, and before each data row of one. The seed clock
// stands still at 4242, so the time of the run has no part in the drawn orders, and the resize
// records left by an earlier window are dropped.
void TestSimuDragDrop::init()
{
    OptionShuffle::SetSeedClock([] { return std::uint64_t(4242); });
    Modresizeform::resetForTests();
}

void TestSimuDragDrop::cleanup()
{
    // An override cursor still set here means that a test path set one and did not restore it. A
    // failing compare returns at once and skips the reset below it; init makes the same reset
    // before the next test.
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    Modresizeform::resetForTests();
}

// --- The option order ----------------------------------------------------------------------------

void TestSimuDragDrop::drawIsAPermutationOfTheOfferedNumbers_data()
{
    QTest::addColumn<QList<Row>>("rows");
    QTest::addColumn<QList<int>>("offered");
    QTest::newRow("1 to 4") << ports() << QList<int>{1, 2, 3, 4};
    // The offered numbers here are 3, 5 and 9, so a draw that produced 1 to n instead of the rows'
    // own numbers would fail. In the next case row 3 has visible 0 and must be missing from the
    // order.
    QTest::newRow("not numbered 1 to n")
        << QList<Row>{{3, "HTTPS", 3}, {5, "SSH", 0}, {9, "DNS", 0}} << QList<int>{3, 5, 9};
    QTest::newRow("a row not offered") << QList<Row>{{1, "HTTPS", 1}, {2, "SSH", 2}, {3, "hidden", 0, 0},
                                                     {4, "DNS", 0}}
                                       << QList<int>{1, 2, 4};
}

void TestSimuDragDrop::drawIsAPermutationOfTheOfferedNumbers()
{
    QFETCH(QList<Row>, rows);
    QFETCH(QList<int>, offered);
    TestEnv env;
    addDT1(env, 7, rows);
    QSet<QList<int>> seen;
    for (int round = 0; round < 12; ++round) {
        // Closing the window keeps its stored order, so without this every round after the first
        // would read back the same one. 0 on the rows counts as no order and makes the window
        // draw.
        env.exec("UPDATE DragDropType1 SET AnsRnd = 0");
        frmsimudragdrop& w = openWindow(7);
        const QList<int> order = ansRnd(7);
        QVERIFY2(DragType1Rules::IsOrderOf(order, offered), qPrintable(QString("round %1").arg(round)));
        seen.insert(order);
        // Place i shows the option stored on the i-th offered row.
        QCOMPARE(w.lblansoption.size(), 12);
        // With order 3, 1, 4, 2 the first label must carry tag 3, the second 1, and so on. The tag
        // holds the option's number, which is what a drop copies to the slot. The label after the
        // last option must be hidden; the index is valid because the cases offer at most 4 of 12.
        for (int i = 0; i < order.size(); ++i)
            QCOMPARE(VbTag::get(w.lblansoption[i]), QString::number(order[i]));
        QVERIFY(w.lblansoption[order.size()]->isHidden());
        closeWindow(w);
    }
    // The seed clock gives the same value in all twelve rounds, so an order that followed from the
    // clock alone would leave one entry here. For a fair draw of three options, twelve equal
    // orders have a chance of (1/6) to the power 11.
    QVERIFY(seen.size() > 1);
    QCOMPARE(env.count("DragDropType1", "AnsCtlVisible = 0 AND AnsRnd <> 0"), 0);
}

void TestSimuDragDrop::drawReachesEveryOrder()
{
    // Three offered options have six orders; a fair draw meets each often.
    QMap<QList<int>, int> counts;
    for (int i = 0; i < 1200; ++i) {
        const QList<int> order = DragType1Rules::DrawOrder({4, 7, 9});
        QVERIFY(DragType1Rules::IsOrderOf(order, {4, 7, 9}));
        ++counts[order];
    }
    QCOMPARE(counts.size(), 6);
    // 1200 draws over six orders average 200 each, with a standard deviation of about 13. The
    // limits, 121 to 279, lie some six deviations away, so a fair draw practically cannot miss
    // them while a clearly lopsided one does.
    for (int n : counts)
        QVERIFY2(n > 120 && n < 280, qPrintable(QString::number(n)));
    QVERIFY(DragType1Rules::DrawOrder({}).isEmpty());
    // IsOrderOf has to count repeats: {1, 1, 2} has the right length and known numbers but lacks
    // 3, while {2, 2, 1} and {2, 1, 2} hold the same numbers equally often.
    QVERIFY(!DragType1Rules::IsOrderOf({1, 1, 2}, {1, 2, 3}));
    QVERIFY(DragType1Rules::IsOrderOf({2, 2, 1}, {2, 1, 2}));
}

void TestSimuDragDrop::storedOrderIsReusedUntilASave()
{
    TestEnv env;
    addDT1(env, 7, ports());
    addDT1(env, 8, ports());
    // Stores 3, 1, 4, 2 on rows 1 to 4, so the places show row 3's DNS, row 1's HTTPS, row 4's
    // Telnet and row 2's SSH. The order differs from the row order, so showing the rows unshuffled
    // would be noticed.
    env.exec("UPDATE DragDropType1 SET AnsRnd = CASE AnsSrNo WHEN 1 THEN 3 WHEN 2 THEN 1 WHEN 3 THEN 4 ELSE 2 END "
             "WHERE QID = 7");
    // Question 8 is given an order although it is not opened yet: the count after the save covers
    // both questions and shows that saving question 7 clears question 8's order as well.
    env.exec("UPDATE DragDropType1 SET AnsRnd = AnsSrNo WHERE QID = 8");
    frmsimudragdrop& w = openWindow(7);
    QCOMPARE(shownOptions(w), (QStringList{"DNS", "HTTPS", "Telnet", "SSH"}));
    closeWindow(w);
    // The first window was closed by Cancel, so the order in the table must be untouched and the
    // second opening must show the same one.
    frmsimudragdrop& again = openWindow(7);
    QCOMPARE(shownOptions(again), (QStringList{"DNS", "HTTPS", "Telnet", "SSH"}));
    QCOMPARE(ansRnd(7), (QList<int>{3, 1, 4, 2}));
    // A save forgets every picture question's order.
    QTest::mouseClick(again.cmdsaveandclose, Qt::LeftButton);
    TestEnv::settle();
    QVERIFY(!Forms::isLoaded<frmsimudragdrop>());
    QCOMPARE(env.count("DragDropType1", "AnsRnd <> 0"), 0);
    // A stored order that is no order of the offered options is drawn anew.
    env.exec("UPDATE DragDropType1 SET AnsRnd = 9 WHERE QID = 8");
    frmsimudragdrop& third = openWindow(8);
    QVERIFY(DragType1Rules::IsOrderOf(ansRnd(8), {1, 2, 3, 4}));
    QCOMPARE(shownOptions(third).size(), 4);
}

void TestSimuDragDrop::duplicateTextsShowOnce()
{
    TestEnv env;
    addDT1(env, 7, {{1, "Access port", 1}, {2, "Trunk port", 2}, {3, "Access port", 3}, {4, "Console port", 0}});
    frmsimudragdrop& w = openWindow(7);
    QStringList shown = shownOptions(w);
    QCOMPARE(shown.count("Access port"), 1);
    // Four rows with "Access port" on two of them leave three labels. The stored order still has
    // four numbers, so it stays a valid order of the offered rows and can be reused at the next
    // opening.
    QCOMPARE(shown.size(), 3);
    // Every place of the order is stored, shown or not.
    QCOMPARE(ansRnd(7).contains(0), false);
    QVERIFY(DragType1Rules::IsOrderOf(ansRnd(7), {1, 2, 3, 4}));
}

// --- Save and restore ----------------------------------------------------------------------------

void TestSimuDragDrop::save_data()
{
    QTest::addColumn<QString>("slot2");  // what slot 2 holds: empty, own, other, reset
    QTest::addColumn<QVariant>("answer2");  // row 2's Answer
    QTest::addColumn<int>("ansSel2");       // -1: left as it was (7)
    QTest::addColumn<int>("attempted");
    QTest::newRow("empty") << "empty" << QVariant("SSH") << 0 << 0;
    QTest::newRow("after Reset") << "reset" << QVariant("SSH") << 0 << 0;
    // Row 2 receives the number of the option dropped on slot 2: 2 for SSH, 4 for Telnet.
    // Attempted follows from a slot being filled, right or wrong.
    QTest::newRow("its own answer") << "own" << QVariant("SSH") << 2 << 1;
    QTest::newRow("another option") << "other" << QVariant("SSH") << 4 << 1;
    // When the row's Answer is Null, an option dropped on its slot is not stored: the old 7 stays
    // and the question does not count as attempted. The next case shows that the empty slot of
    // such a row is still written as 0.
    QTest::newRow("a Null answer holding an option") << "other" << QVariant() << -1 << 0;
    QTest::newRow("a Null answer, empty") << "empty" << QVariant() << 0 << 0;
}

void TestSimuDragDrop::save()
{
    QFETCH(QString, slot2);
    QFETCH(QVariant, answer2);
    QFETCH(int, ansSel2);
    QFETCH(int, attempted);
    TestEnv env;
    QList<Row> rows = ports();
    rows[1].answer = answer2;
    // A fifth row with no slot of its own, to show that the save also writes 0 on rows beyond the
    // last slot.
    rows << Row{5, "FTP", 0};
    addDT1(env, 7, rows);
    // Starts every row at 7, which none of the five rows is numbered. A 0 after the save was then
    // written by the save, and a remaining 7 shows a row that was passed over; starting from 0
    // would hide the difference.
    env.exec("UPDATE DragDropType1 SET AnsSel = 7");
    frmsimudragdrop& w = openWindow(7);
    QCOMPARE(w.SlotCount(), 3);
    // The drop handler is called directly with the slot's index, counted from 0, so index 1 is
    // slot 2. The mouse path to it is covered by draggingColoursAndDrops.
    if (slot2 == "own")
        w.lblsetans_DragDrop(1, option(w, "SSH"));
    else if (slot2 == "other")
        w.lblsetans_DragDrop(1, option(w, "Telnet"));
    else if (slot2 == "reset")
        w.lblsetans_DragDrop(1, option(w, "DNS")), w.cmdreset_Click();
    QTest::mouseClick(w.cmdsaveandclose, Qt::LeftButton);
    TestEnv::settle();
    // Rows 1 and 3 stay empty; rows 4 and 5 have no slot.
    QCOMPARE(ansSel(7), (QList<int>{0, ansSel2 < 0 ? 7 : ansSel2, 0, 0, 0}));
    // The fetched column is also called attempted and hides the helper, so the helper is reached
    // through the global scope.
    QCOMPARE(::attempted(env, 7), attempted);
    // Holds for all the data rows: slots 1 and 3 are left empty, so the question cannot be right
    // whatever slot 2 holds.
    QCOMPARE(env.scalar("SELECT Incorrect FROM QuestIds WHERE QId = 7").toInt(), 1);
}

void TestSimuDragDrop::misnumberedRowsAreReported_data()
{
    QTest::addColumn<QList<Row>>("rows");
    QTest::addColumn<bool>("reported");
    QTest::addColumn<QList<int>>("stored");  // AnsSel by AnsSrNo after SSH went on slot 2, DNS on slot 3
    QTest::addColumn<int>("attempted");
    QTest::newRow("1 to n") << ports() << false << QList<int>{0, 2, 3, 0} << 1;
    // The save looks for the row whose AnsSrNo equals the slot's number. With rows 11 to 14 there
    // is no row 2 or 3, so neither drop is stored and the question stays unattempted.
    QTest::newRow("numbered from 11")
        << QList<Row>{{11, "HTTPS", 11}, {12, "SSH", 12}, {13, "DNS", 13}, {14, "Telnet", 0}} << true
        << QList<int>{0, 0, 0, 0} << 0;
    // Shows that rows are matched by number and not by position. SSH on slot 2 finds row 2 and is
    // stored; DNS on slot 3 looks for row 3, which does not exist, and row 4 keeps its 0 although
    // it is the third row.
    QTest::newRow("a gap after 2")
        << QList<Row>{{1, "HTTPS", 1}, {2, "SSH", 2}, {4, "DNS", 0}, {5, "Telnet", 0}} << true
        << QList<int>{0, 2, 0, 0} << 1;
}

void TestSimuDragDrop::misnumberedRowsAreReported()
{
    QFETCH(QList<Row>, rows);
    QFETCH(bool, reported);
    QFETCH(QList<int>, stored);
    QFETCH(int, attempted);
    TestEnv env;
    addDT1(env, 7, rows);
    frmsimudragdrop& w = openWindow(7);
    QCOMPARE(env.msgs().shown.size(), reported ? 1 : 0);
    if (reported) {
        QCOMPARE(env.msgs().shown[0].prompt, QString("The picture drag-and-drop data of question 7 is incomplete"));
        // vbExclamation is 48, which is the two bits of the mask 0x30. Masking compares the icon
        // and leaves out the bits that choose the buttons.
        QCOMPARE(env.msgs().shown[0].buttons & 0x30, int(vbExclamation));
    }
    // The question stays answerable as far as its rows go.
    QVERIFY(w.isVisible());
    QCOMPARE(shownOptions(w).size(), 4);
    w.lblsetans_DragDrop(1, option(w, "SSH"));
    w.lblsetans_DragDrop(2, option(w, "DNS"));
    QTest::mouseClick(w.cmdsaveandclose, Qt::LeftButton);
    TestEnv::settle();
    QCOMPARE(ansSel(7), stored);
    QCOMPARE(::attempted(env, 7), attempted);
}

void TestSimuDragDrop::restore_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QList<int>>("saved");         // AnsSel of rows 1..4
    QTest::addColumn<QStringList>("captions");     // slots 1..3
    QTest::addColumn<QList<quint32>>("colours");   // slots 1..3
    QTest::addColumn<bool>("correctDisplay");
    // The captions for saved numbers 1, 0, 4: option 1 on slot 1, an empty slot, and the wrong
    // option Telnet on slot 3. Outside the result modes the slots stay peach, so Learn gives no
    // hint which ones are right.
    const QStringList mixed{"HTTPS", "PlaceHolder", "Telnet"};
    QTest::newRow("learn") << int(Mode::Learn) << QList<int>{1, 0, 4, 0} << mixed
                           << QList<quint32>{kPeach, kPeach, kPeach} << false;
    // Slot 2 is empty and turns red just like the wrong slot 3. A wrong answer brings up the
    // correct-answer display in the saved-result mode.
    QTest::newRow("saved result, wrong") << int(Mode::SavedResult) << QList<int>{1, 0, 4, 0} << mixed
                                         << QList<quint32>{kLightGreen, kLightRed, kLightRed} << true;
    QTest::newRow("saved result, right") << int(Mode::SavedResult) << QList<int>{1, 2, 3, 0}
                                         << QStringList{"HTTPS", "SSH", "DNS"}
                                         << QList<quint32>{kLightGreen, kLightGreen, kLightGreen} << false;
    // The same right answer as in the case above, but here the correct-answer display is expected:
    // after grading it appears for a right answer too, while the saved-result mode leaves it out.
    QTest::newRow("after grading, right") << int(Mode::AfterGrade) << QList<int>{1, 2, 3, 0}
                                          << QStringList{"HTTPS", "SSH", "DNS"}
                                          << QList<quint32>{kLightGreen, kLightGreen, kLightGreen} << true;
}

void TestSimuDragDrop::restore()
{
    QFETCH(int, mode);
    QFETCH(QList<int>, saved);
    QFETCH(QStringList, captions);
    QFETCH(QList<quint32>, colours);
    QFETCH(bool, correctDisplay);
    TestEnv env;
    addDT1(env, 7, ports());
    for (int k = 1; k <= saved.size(); ++k)
        env.exec("UPDATE DragDropType1 SET AnsSel = ? WHERE QID = 7 AND AnsSrNo = ?", {saved[k - 1], k});
    setMode(Mode(mode));
    frmsimudragdrop& w = openWindow(7);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(w.lblsetans[i]->Caption(), captions[i]);
        QCOMPARE(VbColor::backColor(w.lblsetans[i]), VbColor::Value(colours[i]));
        // An empty slot carries tag 0 and a filled one the number of its option, which is the same
        // number as in AnsSel.
        QCOMPARE(VbTag::value(w.lblsetans[i]), captions[i] == "PlaceHolder" ? 0 : saved[i]);
    }
    QCOMPARE(w.IsDragType1AnsCorrect(), saved == QList<int>({1, 2, 3, 0}));
    QCOMPARE(w.lblcorrectanswer->isVisibleTo(&w), correctDisplay);
    QCOMPARE(w.piccorans->isVisibleTo(&w), correctDisplay);
    if (correctDisplay) {
        QCOMPARE(w.lblcorrectanswer->Caption(), QString("Correct answer for this question is as follows"));
        // The display is stacked under the question picture: the caption 10 twips below it, and
        // the second picture, of equal size, 10 twips below the caption. Moving or resizing the
        // first picture thus has to move the other two.
        QCOMPARE(Twips::top(w.lblcorrectanswer), Twips::bottom(w.PicDragType1) + 10);
        QCOMPARE(Twips::left(w.lblcorrectanswer), Twips::left(w.PicDragType1));
        QCOMPARE(Twips::top(w.piccorans), Twips::bottom(w.lblcorrectanswer) + 10);
        QCOMPARE(Twips::geometry(w.piccorans).size(), Twips::geometry(w.PicDragType1).size());
        for (int k = 0; k < 3; ++k) {
            QVERIFY(w.lblrevcorans[k]->isVisibleTo(&w));
            // The labels lie on the second picture at the slots' own coordinates, so each stands
            // over the same spot of the picture as its slot. Three slots use three labels, and the
            // fourth must stay hidden.
            QCOMPARE(Twips::geometry(w.lblrevcorans[k]).topLeft(), kThreeSlots[k]);
            QCOMPARE(VbColor::backColor(w.lblrevcorans[k]), kLightGreen);
            QCOMPARE(w.lblrevcorans[k]->Caption(), (QStringList{"HTTPS", "SSH", "DNS"}[k]));
        }
        QVERIFY(w.lblrevcorans[3]->isHidden());
    }
}

void TestSimuDragDrop::slotTakingAnotherOptionAgreesEverywhere()
{
    // Slot 3 takes option 1; row 3's own text is a wrong option.
    TestEnv env;
    // Rows 1 and 3 both point at option 1, so the right save is 1, 2, 1. Code that compared slot k
    // with row k's own number or text would pass with ports(), where the two agree, but not here.
    const QList<Row> rows{{1, "Access port", 1}, {2, "Trunk port", 2}, {3, "Routed port", 1}};
    addDT1(env, 7, rows);
    frmsimudragdrop& w = openWindow(7);
    // The candidate's placement: right, empty, wrong.
    w.lblsetans_DragDrop(0, option(w, "Access port"));
    w.lblsetans_DragDrop(2, option(w, "Routed port"));

    // The button's face shows its state: button face, then white.
    QCOMPARE(PaintedFace(w.cmdShowAns), VbColor::toQColor(kButtonFace));
    QTest::mouseClick(w.cmdShowAns, Qt::LeftButton);
    // Checks the stored colour and then the painted one, because a button's style can draw its
    // face without using the colour set on it.
    QCOMPARE(VbColor::backColor(w.cmdShowAns), kWhite);
    QCOMPARE(PaintedFace(w.cmdShowAns), QColor(Qt::white));
    const QStringList correct{"Access port", "Trunk port", "Access port"};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(w.lblsetans[i]->Caption(), correct[i]);
        QCOMPARE(VbColor::backColor(w.lblsetans[i]), kLightGreen);
    }
    // Off again: the candidate's placement is back, and that is what is saved.
    QTest::mouseClick(w.cmdShowAns, Qt::LeftButton);
    QCOMPARE(VbColor::backColor(w.cmdShowAns), kButtonFace);
    QCOMPARE(w.lblsetans[0]->Caption(), QString("Access port"));
    QCOMPARE(w.lblsetans[1]->Caption(), QString("PlaceHolder"));
    QCOMPARE(w.lblsetans[2]->Caption(), QString("Routed port"));
    for (int i = 0; i < 3; ++i)
        QCOMPARE(VbColor::backColor(w.lblsetans[i]), kPeach);
    QTest::mouseClick(w.cmdsaveandclose, Qt::LeftButton);
    TestEnv::settle();
    // The displayed answer was put away before the save, so the candidate's own placement is
    // stored: option 1, nothing, option 3. Slot 3 wanted option 1, and the judge calls it wrong.
    QCOMPARE(ansSel(7), (QList<int>{1, 0, 3}));
    QVERIFY(!AnswerJudge::IsRight(7, "DT1"));

    // The shown answer saved as it stands is right by the grading's rule.
    frmsimudragdrop& again = openWindow(7);
    QTest::mouseClick(again.cmdShowAns, Qt::LeftButton);
    QTest::mouseClick(again.cmdsaveandclose, Qt::LeftButton);
    TestEnv::settle();
    // Saving while the answer is shown stores what the slots hold at that moment. Slot 3 gets 1,
    // the number of the option it takes and not its row's number 3. Incorrect returns to 0 with
    // it.
    QCOMPARE(ansSel(7), (QList<int>{1, 2, 1}));
    QVERIFY(AnswerJudge::IsRight(7, "DT1"));
    QCOMPARE(env.scalar("SELECT Incorrect FROM QuestIds WHERE QId = 7").toInt(), 0);

    // The review labels and the slot colours agree with it.
    setMode(Mode::AfterGrade);
    frmsimudragdrop& review = openWindow(7);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(review.lblsetans[i]->Caption(), correct[i]);
        QCOMPARE(VbColor::backColor(review.lblsetans[i]), kLightGreen);
        QCOMPARE(review.lblrevcorans[i]->Caption(), correct[i]);
    }
    setMode(Mode::SavedResult);
    closeWindow(review);
    frmsimudragdrop& saved = openWindow(7);
    // The saved-result mode must find 1, 2, 1 right through the window's own check, and so leave
    // the correct-answer display out. The window and the judge have to keep to the same rule.
    QVERIFY(saved.IsDragType1AnsCorrect());
    QVERIFY(!saved.lblcorrectanswer->isVisibleTo(&saved));
}

void TestSimuDragDrop::showAnswerOffAfterResetAndDrops()
{
    TestEnv env;
    addDT1(env, 7, ports());
    frmsimudragdrop& w = openWindow(7);
    w.lblsetans_DragDrop(0, option(w, "Telnet"));
    w.lblsetans_DragDrop(1, option(w, "DNS"));
    QTest::mouseClick(w.cmdShowAns, Qt::LeftButton);
    // A drop while the answer is shown is the candidate's, and stays.
    w.lblsetans_DragDrop(2, option(w, "SSH"));
    // The dropped slot goes to peach while Show Answer is still on. Turning it off then gives
    // slots 1 and 2 their earlier options back but must leave slot 3 alone, or the candidate's
    // newest drop would be lost.
    QCOMPARE(VbColor::backColor(w.lblsetans[2]), kPeach);
    QTest::mouseClick(w.cmdShowAns, Qt::LeftButton);
    QCOMPARE(w.lblsetans[0]->Caption(), QString("Telnet"));
    QCOMPARE(w.lblsetans[1]->Caption(), QString("DNS"));
    QCOMPARE(w.lblsetans[2]->Caption(), QString("SSH"));
    // Reset while shown: Show Answer goes off first, then the slots are emptied.
    QTest::mouseClick(w.cmdShowAns, Qt::LeftButton);
    // If Reset emptied the slots while leaving Show Answer on, the next click on it would bring
    // the old placement back. All twelve slot labels are checked, including those this question
    // does not use.
    QTest::mouseClick(w.cmdreset, Qt::LeftButton);
    QCOMPARE(VbColor::backColor(w.cmdShowAns), VbColor::vbButtonFace);
    for (int i = 0; i < 12; ++i) {
        QCOMPARE(w.lblsetans[i]->Caption(), QString("PlaceHolder"));
        QCOMPARE(VbTag::get(w.lblsetans[i]), QString("0"));
    }
    // Cancel after Show Answer saves nothing.
    QTest::mouseClick(w.cmdShowAns, Qt::LeftButton);
    QTest::mouseClick(w.cmdcancel, Qt::LeftButton);
    TestEnv::settle();
    QVERIFY(!Forms::isLoaded<frmsimudragdrop>());
    QCOMPARE(env.count("DragDropType1", "AnsSel <> 0"), 0);
    QCOMPARE(attempted(env, 7), 0);
    frmsimudragdrop& again = openWindow(7);
    QCOMPARE(VbColor::backColor(again.cmdShowAns), kButtonFace);
}

// --- Dragging ------------------------------------------------------------------------------------

void TestSimuDragDrop::draggingColoursAndDrops()
{
    TestEnv env;
    // Telnet is stored with blanks around it, so the later comparison shows that a drop trims the
    // caption.
    addDT1(env, 7, {{1, "HTTPS", 1}, {2, "SSH", 2}, {3, "DNS", 3}, {4, "  Telnet  ", 0}});
    frmsimudragdrop& w = openWindow(7);
    VbLabel* dns = option(w, "DNS");
    VbLabel* telnet = option(w, "Telnet");
    QVERIFY(dns && telnet);

    // Entering a slot takes the option's colour, leaving gives peach back.
    const QPoint start = dns->rect().center();
    QTest::mousePress(dns, Qt::LeftButton, {}, start);
    QTest::mouseMove(dns, start + QPoint(1, 1));
    // The first move into the slot colours it light yellow. The second, still inside the same
    // slot, must leave the colour as it is, and moving off restores peach before any release.
    QTest::mouseMove(dns, inside(dns, w.lblsetans[0]));
    QCOMPARE(VbColor::backColor(w.lblsetans[0]), kLightYellow);
    QTest::mouseMove(dns, inside(dns, w.lblsetans[0], QPoint(2, 2)));
    QCOMPARE(VbColor::backColor(w.lblsetans[0]), kLightYellow);
    // The slot starts at 300 twips, which is 20 pixels, so the point (1, 1) of the picture lies
    // well outside it.
    QTest::mouseMove(dns, inside(dns, w.PicDragType1, QPoint(1, 1)));
    QCOMPARE(VbColor::backColor(w.lblsetans[0]), kPeach);
    // Released over the picture: nothing is placed.
    QTest::mouseRelease(dns, Qt::LeftButton, {}, inside(dns, w.PicDragType1, QPoint(1, 1)));
    QCOMPARE(w.lblsetans[0]->Caption(), QString("PlaceHolder"));

    // A drop places the trimmed caption and the option's number; the option stays.
    dragTo(telnet, w.lblsetans[0]);
    QCOMPARE(w.lblsetans[0]->Caption(), QString("Telnet"));
    QCOMPARE(VbTag::get(w.lblsetans[0]), QString("4"));
    QCOMPARE(VbColor::backColor(w.lblsetans[0]), kPeach);
    QVERIFY(!telnet->isHidden());
    // The same option on a second slot; a drop on a filled slot replaces it.
    dragTo(telnet, w.lblsetans[1]);
    dragTo(dns, w.lblsetans[0]);
    QCOMPARE(w.lblsetans[0]->Caption(), QString("DNS"));
    QCOMPARE(VbTag::get(w.lblsetans[0]), QString("3"));
    QCOMPARE(w.lblsetans[1]->Caption(), QString("Telnet"));
    QTest::mouseClick(w.cmdsaveandclose, Qt::LeftButton);
    TestEnv::settle();
    // Slot 1 keeps the later DNS (3) and not the Telnet it held first; slot 2 holds Telnet (4). An
    // option can serve several slots because dragging it does not use it up.
    QCOMPARE(ansSel(7), (QList<int>{3, 4, 0, 0}));
    QCOMPARE(attempted(env, 7), 1);
}

void TestSimuDragDrop::dropOnTheDrawnEdges_data()
{
    QTest::addColumn<int>("shift");   // pixels the slot lies right of and below (300, 300) twips
    QTest::addColumn<QString>("edge");
    QTest::addColumn<int>("step");    // device pixels from the slot's outermost drawn pixel, outwards
    QTest::addColumn<bool>("dropped");
    // A logical pixel's edges fall on four places between device pixels in
    // turn (at 1.25, 1.75 and 2): the slot takes each of them.
    for (int shift = 0; shift < 4; ++shift) {
        for (const char* edge : {"left", "right", "top", "bottom"}) {
            QTest::addRow("%s edge shifted %d, its last drawn device pixel", edge, shift)
                << shift << QString(edge) << 0 << true;
            QTest::addRow("%s edge shifted %d, one device pixel outside", edge, shift)
                << shift << QString(edge) << 1 << false;
        }
    }
}

// A drop lands where the slot is drawn, to the device pixel, at the scale the
// run asks for (1, 1.25, 1.75, 2). The pointer reaches the dragged option as
// the window system hands it: its place in the window exact (a device pixel
// over the scale), its own position rounded to a whole logical pixel.
void TestSimuDragDrop::dropOnTheDrawnEdges()
{
    QFETCH(int, shift);
    QFETCH(QString, edge);
    QFETCH(int, step);
    QFETCH(bool, dropped);
    TestEnv env;
    // A pixel is 15 twips here, so shift 2 puts the slot at 330 twips, or 22 pixels. There is a
    // single slot, so a drop that misses it has no other slot to land on.
    addDT1(env, 7, ports(), {{300 + 15 * shift, 300 + 15 * shift}});
    frmsimudragdrop& w = openWindow(7);
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const double s = w.devicePixelRatioF();
    // Makes sure the run really has the scale it was started with. If the setting did not take
    // effect, all cases would run at scale 1 and say nothing about fractional edges.
    QCOMPARE(s, qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble() : 1.0);
    VbLabel* slot = w.lblsetans[0];
    VbLabel* source = option(w, "HTTPS");
    QVERIFY(source);
    // mapTo works only towards an ancestor, and the positions sent below are in this window's
    // coordinates, so the option has to belong to it.
    QCOMPARE(source->window(), static_cast<QWidget*>(&w));

    // The slot as the window draws it: everything from its middle outwards
    // up to the picture's own colour.
    const QImage drawn = w.grab().toImage();
    const QRgb picture = qRgb(230, 240, 250);
    // The grabbed image is counted in device pixels while widget positions are logical, hence the
    // multiplication by the scale.
    const QPointF middle = QPointF(slot->mapTo(&w, slot->rect().center())) * s;
    const QPoint from(int(middle.x()), int(middle.y()));
    QVERIFY(drawn.pixel(from) != picture);
    const QHash<QString, QPoint> outwards{{"left", {-1, 0}}, {"right", {1, 0}}, {"top", {0, -1}}, {"bottom", {0, 1}}};
    const QPoint out = outwards.value(edge);
    QPoint at = from;
    // Walks from the middle until the next pixel has the picture's colour, and so stops on the
    // slot's outermost drawn pixel. Taking the edge from the image keeps the expectation free of
    // the rounding that the drop code itself does.
    while (drawn.pixel(at + out) != picture)
        at += out;
    at += out * step;
    QCOMPARE(drawn.pixel(at) != picture, step == 0);

    // QTest::mouseMove takes whole logical pixels and could not express these positions, so the
    // events are built by hand. Device pixel 37 at scale 1.25 lies at 29.6: the scene position
    // keeps 29.6, while the local one is rounded to 30 before the option's offset is taken off. A
    // drop judged by the local position could land one device pixel off.
    const auto send = [&](QEvent::Type type, QPointF scene, Qt::MouseButtons buttons) {
        const QPoint offset = source->mapTo(&w, QPoint(0, 0));
        const QPointF position(qRound(scene.x()) - offset.x(), qRound(scene.y()) - offset.y());
        QMouseEvent e(type, position, scene, source->mapToGlobal(position), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(source, &e);
    };
    const QPointF start = source->mapTo(&w, QPointF(source->rect().center()));
    send(QEvent::MouseButtonPress, start, Qt::LeftButton);
    send(QEvent::MouseMove, start + QPointF(1, 1), Qt::LeftButton);
    // Confirms that the press and the one-pixel move began a drag. Without this the cases
    // expecting no drop would also pass if dragging did not work at all.
    QVERIFY(w.dragController->IsDragging());
    send(QEvent::MouseMove, QPointF(at) / s, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, QPointF(at) / s, Qt::NoButton);
    QVERIFY(!w.dragController->IsDragging());
    QCOMPARE(slot->Caption(), dropped ? QString("HTTPS") : QString("PlaceHolder"));
    closeWindow(w);
}

void TestSimuDragDrop::reviewRefusesDrags()
{
    TestEnv env;
    addDT1(env, 7, ports());
    env.exec("UPDATE DragDropType1 SET AnsSel = 1 WHERE AnsSrNo = 1");
    setMode(Mode::SavedResult);
    frmsimudragdrop& w = openWindow(7);
    // Disabling the frame disables the options inside it, so a press on one does not begin a drag.
    // Slot 2 is red because it was saved empty, not because of the attempted drag.
    QVERIFY(!w.FraDragType1Ans->isEnabled());
    VbLabel* dns = option(w, "DNS");
    dragTo(dns, w.lblsetans[1]);
    QCOMPARE(w.lblsetans[1]->Caption(), QString("PlaceHolder"));
    QCOMPARE(VbColor::backColor(w.lblsetans[1]), kLightRed);
    // Even a drag begun by hand finds no enabled slot to land on.
    w.dragController->BeginDrag(dns);
    QTest::mouseMove(dns, inside(dns, w.lblsetans[0]));
    QCOMPARE(VbColor::backColor(w.lblsetans[0]), kLightGreen);
    w.dragController->EndDrag();
    QCOMPARE(w.lblsetans[0]->Caption(), QString("HTTPS"));
    QCOMPARE(w.lblsetans[1]->Caption(), QString("PlaceHolder"));
}

// --- Settings, exhibit, faults -------------------------------------------------------------------

void TestSimuDragDrop::settingsByMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("showAns");
    QTest::addColumn<bool>("flash");
    QTest::addColumn<QString>("flashCaption");
    QTest::addColumn<bool>("resetAndSave");
    QTest::addColumn<QString>("cancelCaption");
    QTest::addColumn<bool>("time");
    QTest::addColumn<bool>("active");
    QTest::newRow("learn") << int(Mode::Learn) << true << true << "&Flash Card" << true << "&Cancel" << true << true;
    // Exam differs from Learn in two buttons: Show Answer and Flash Card are disabled, as both
    // would give help. In the two result modes, which share one set of values, the flash card
    // button opens under the name Explanation, and nothing can be changed or saved.
    QTest::newRow("exam") << int(Mode::Exam) << false << false << "&Flash Card" << true << "&Cancel" << true << true;
    QTest::newRow("saved result") << int(Mode::SavedResult) << false << true << "Explanation" << false << "&Close"
                                  << false << false;
    QTest::newRow("after grading") << int(Mode::AfterGrade) << false << true << "Explanation" << false << "&Close"
                                   << false << false;
}

void TestSimuDragDrop::settingsByMode()
{
    QFETCH(int, mode);
    QFETCH(bool, showAns);
    QFETCH(bool, flash);
    QFETCH(QString, flashCaption);
    QFETCH(bool, resetAndSave);
    QFETCH(QString, cancelCaption);
    QFETCH(bool, time);
    QFETCH(bool, active);
    TestEnv env;
    addDT1(env, 7, ports());
    setMode(Mode(mode));
    frmsimudragdrop& w = openWindow(7);
    QCOMPARE(w.Caption(), QString("Simulator"));
    QCOMPARE(w.lblsimuqid->Caption(), QString("7"));
    // The & must survive into the caption; a label that read it as an access-key mark would drop
    // it.
    QCOMPARE(w.lbldragtype1qus[0]->Caption(), QString("Place the ports & services of question 7."));
    QCOMPARE(w.cmdShowAns->isEnabled(), showAns);
    QCOMPARE(w.cmdflashcard->isEnabled(), flash);
    QCOMPARE(w.cmdflashcard->text(), flashCaption);
    QCOMPARE(w.cmdreset->isEnabled(), resetAndSave);
    QCOMPARE(w.cmdsaveandclose->isEnabled(), resetAndSave);
    QCOMPARE(w.cmdcancel->text(), cancelCaption);
    QCOMPARE(w.lbltime->isVisibleTo(&w), time);
    QCOMPARE(w.FraDragType1Ans->isEnabled(), active);
    QCOMPARE(w.lblsetans[0]->isEnabled(), active);
    // Show Answer acts only where it is enabled.
    QTest::mouseClick(w.cmdShowAns, Qt::LeftButton);
    // Nothing was saved for this question, so slot 1 can read HTTPS only if the click on Show
    // Answer worked. Clicks on the disabled button must leave it as it was.
    QCOMPARE(w.lblsetans[0]->Caption() == "HTTPS", showAns);
}

void TestSimuDragDrop::exhibitButton_data()
{
    QTest::addColumn<QVariant>("conf");
    QTest::addColumn<bool>("shown");
    // The comparison with NA minds upper and lower case: NA hides the button, while na counts as
    // an exhibit's name. Null hides it as well.
    QTest::newRow("NA") << QVariant("NA") << false;
    QTest::newRow("na") << QVariant("na") << true;
    QTest::newRow("a file") << QVariant("exhibits\\net.png") << true;
    QTest::newRow("Null") << QVariant() << false;
}

void TestSimuDragDrop::exhibitButton()
{
    QFETCH(QVariant, conf);
    QFETCH(bool, shown);
    TestEnv env;
    addDT1(env, 7, ports(), kThreeSlots, 400, 150, conf);
    frmsimudragdrop& w = openWindow(7);
    QCOMPARE(w.cmdexhibit->isVisibleTo(&w), shown);
    QCOMPARE(w.framsimulator->isVisibleTo(&w), shown);
    if (shown) {
        // The test creates no exhibit file for either name. The click must then open no modal
        // window and leave this one open.
        QTest::mouseClick(w.cmdexhibit, Qt::LeftButton);
        QVERIFY(env.modal().shown.isEmpty());
        QVERIFY(w.isVisible());
    }
}

void TestSimuDragDrop::unloadablePictureAndHugeCoordinates()
{
    TestEnv env;
    addDT1(env, 7, ports(), {{99999, 40000}, {300, -50000}}, 0);
    // A row numbered past the twelve option places, and not offered. The after-grade mode is
    // chosen because it also builds the correct-answer labels, which must cope with such a number.
    env.exec("INSERT INTO DragDropType1 (QID, AnsSrNo, Answer, AnsCtlVisible, Dispcoranssrno) "
             "VALUES (7, 13, 'X', 0, 13)");
    setMode(Mode::AfterGrade);
    frmsimudragdrop& w = openWindow(7);
    QVERIFY(!w.PicDragType1->HasPicture());
    // The box grows towards the slots as far as a 16-bit size goes.
    QCOMPARE(Twips::geometry(w.PicDragType1).size(), QSize(32767, 32767));
    // Positions are held within the signed 16-bit range, -32768 to 32767: 99999 and 40000 both
    // become 32767, and the top of -50000 becomes -32768. A left of 300 passes unchanged.
    QCOMPARE(Twips::geometry(w.lblsetans[0]).topLeft(), QPoint(32767, 32767));
    QCOMPARE(Twips::geometry(w.lblsetans[1]).topLeft(), QPoint(300, -32768));
    QVERIFY(w.piccorans->isVisibleTo(&w));
    QVERIFY(!w.piccorans->HasPicture());
    QCOMPARE(Twips::geometry(w.piccorans).size(), QSize(32767, 32767));
    // Reported once, for the question's picture; the correct-answer copy of it says nothing more.
    QCOMPARE(env.msgs().prompts(), QStringList{"The picture drag-and-drop data of question 7 is incomplete: "
                                               "the picture \"Images\\none.png\" is missing"});
    QTest::mouseClick(w.cmdcancel, Qt::LeftButton);
    TestEnv::settle();
    QVERIFY(!Forms::isLoaded<frmsimudragdrop>());
}

void TestSimuDragDrop::unshowablePictureKeepsEverySlotReachable_data()
{
    QTest::addColumn<QByteArray>("file");  // what lies where the picture should be; empty: nothing
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("prompt");
    const QString missing = "The picture drag-and-drop data of question 7 is incomplete: the picture "
                            "\"Images\\none.png\" is missing";
    const QString unreadable = "The picture drag-and-drop data of question 7 is incomplete: the picture "
                               "\"Images\\none.png\" cannot be read";
    QTest::newRow("missing") << QByteArray() << int(Mode::Learn) << missing;
    // The file exists and starts like a GIF but holds no image, so the message must say that it
    // cannot be read and not that it is missing.
    QTest::newRow("not a picture") << QByteArray("GIF89a, cut short") << int(Mode::Learn) << unreadable;
    QTest::newRow("missing, exam mode") << QByteArray() << int(Mode::Exam) << missing;
}

void TestSimuDragDrop::unshowablePictureKeepsEverySlotReachable()
{
    QFETCH(QByteArray, file);
    QFETCH(int, mode);
    QFETCH(QString, prompt);
    TestEnv env;
    // Slots beyond the design box (3615 x 2415): right of it, below it and
    // below the question panel, and far off in both directions.
    const QList<QPoint> places{{300, 300}, {5000, 600}, {600, 4000}, {10500, 5200}};
    // Each of the four rows points at itself, so dragging every option to its own slot gives a
    // fully right answer at the end.
    addDT1(env, 7, {{1, "HTTPS", 1}, {2, "SSH", 2}, {3, "DNS", 3}, {4, "Telnet", 4}}, places, 0);
    // Written after addDT1, which makes neither the file nor the folder when the width is 0.
    if (!file.isEmpty()) {
        QDir(env.folder()).mkpath("Images");
        QFile bad(env.folder() + "/Images/none.png");
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write(file);
    }
    setMode(Mode(mode));
    frmsimudragdrop& w = openWindow(7);
    QCOMPARE(env.msgs().prompts(), QStringList{prompt});
    QCOMPARE(env.msgs().shown[0].buttons, int(vbExclamation));
    QVERIFY(!w.PicDragType1->HasPicture());

    // Each slot where its coordinates put it, and a real drag reaches it once
    // the bars have brought it into view.
    for (int k = 0; k < places.size(); ++k) {
        VbLabel* slot = w.lblsetans[k];
        QCOMPARE(Twips::geometry(slot).topLeft(), places[k]);
        // Asks which control lies at the slot's centre on screen, the way a drop would. A slot
        // that is clipped by its frame or covered by another control does not count as reached,
        // although its geometry is right.
        const auto reached = [&] {
            return DragController::ControlAt(&w, slot->mapToGlobal(slot->rect().center())) == slot;
        };
        // Tries the view as it is, then scans: for every vertical position the horizontal bar runs
        // from 0 to its end, and both loops stop as soon as the slot is reached. The step of 360
        // twips is a little less than a slot's height of 375.
        for (int v = 0; !reached() && v <= w.VscDragType1->Max() && w.VscDragType1->isVisible(); v += 360) {
            w.VscDragType1->setValue(v);
            for (int h = 0; !reached() && h <= w.HScroldragtype1->Max() && w.HScroldragtype1->isVisible(); h += 360)
                w.HScroldragtype1->setValue(h);
        }
        QVERIFY2(reached(), qPrintable(QString("slot %1 cannot be brought into view").arg(k + 1)));
        const QString text = QStringList{"HTTPS", "SSH", "DNS", "Telnet"}[k];
        VbLabel* source = option(w, text);
        QVERIFY(source);
        dragTo(source, slot);
        QCOMPARE(slot->Caption(), text);
        // Puts both bars back, so the search for the next slot starts from the unscrolled view and
        // does not profit from this one's.
        w.VscDragType1->setValue(0);
        w.HScroldragtype1->setValue(0);
    }
    QTest::mouseClick(w.cmdsaveandclose, Qt::LeftButton);
    TestEnv::settle();
    QCOMPARE(ansSel(7), (QList<int>{1, 2, 3, 4}));
    QVERIFY(AnswerJudge::IsRight(7, "DT1"));
}

// --- Layout and scrolling ------------------------------------------------------------------------

void TestSimuDragDrop::resizeKeepsPictureAndSlots()
{
    TestEnv env;
    addDT1(env, 7, ports());
    frmsimudragdrop& w = openWindow(7);
    // Taken before the resize, as the measure for what must not scale: the picture keeps its pixel
    // size, so slots that scaled would slide off the places they belong to.
    const QRect picture = Twips::geometry(w.PicDragType1);
    const QRect slot = Twips::geometry(w.lblsetans[1]);
    const QRect option4 = Twips::geometry(w.lblansoption[3]);
    QCOMPARE(option4.topLeft(), QPoint(8880, 240));
    QCOMPARE(Twips::geometry(w.lblansoption[1]).topLeft(), QPoint(3480, 240));
    QCOMPARE(Twips::width(w.lbldragtype1qus[0]), 12135 - 1000);
    QCOMPARE(picture.top(), Twips::bottom(w.lbldragtype1qus[0]) + 100);

    // Twice as wide, three times as high.
    w.setClientSize(12315 * 2, 8355 * 3);
    TestEnv::settle();
    QCOMPARE(Twips::width(w.FraDragType1qus), 12135 * 2);
    QCOMPARE(Twips::geometry(w.PicDragType1).size(), picture.size());
    QCOMPARE(Twips::left(w.PicDragType1), 240 * 2);
    // The picture's left scales with the window, but its top is worked out from the text's new
    // bottom plus 100. The text may wrap differently at the new width, so a scaled top could
    // overlap it or leave a gap.
    QCOMPARE(Twips::top(w.PicDragType1), Twips::bottom(w.lbldragtype1qus[0]) + 100);
    QCOMPARE(Twips::geometry(w.lblsetans[1]), slot);
    QCOMPARE(Twips::geometry(w.lblansoption[3]).topLeft(), QPoint(8880 * 2, 240 * 3));
    QCOMPARE(Twips::width(w.lbldragtype1qus[0]), Twips::width(w.FraDragType1qus) - 1000);
    QCOMPARE(Twips::geometry(w.cmdcancel).topLeft(), QPoint(10560 * 2, 7920 * 3));

    // Minimised: nothing moves.
    const QRect before = Twips::geometry(w.lblansoption[3]);
    // A minimised window must be left out of the scaling, or its tiny size would be applied to the
    // controls.
    w.setWindowStateValue(VbForm::vbMinimized);
    TestEnv::settle();
    QCOMPARE(Twips::geometry(w.lblansoption[3]), before);
}

void TestSimuDragDrop::scrollBars_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("w");  // picture pixels
    QTest::addColumn<int>("h");
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<int>("edgeOf");  // 0: the question picture, 1: the correct-answer picture
    // 400 x 150 pixels are 6000 x 2250 twips and need no bar. The wide cases use 900 pixels, or
    // 13500 twips, which is more than the question panel's width of 12135.
    QTest::newRow("fits") << int(Mode::Learn) << 400 << 150 << false << false << 0;
    QTest::newRow("taller") << int(Mode::Learn) << 400 << 300 << true << false << 0;
    QTest::newRow("wider") << int(Mode::Learn) << 900 << 100 << false << true << 0;
    QTest::newRow("both") << int(Mode::Exam) << 900 << 300 << true << true << 0;
    QTest::newRow("saved, right answer") << int(Mode::SavedResult) << 400 << 150 << false << false << 0;
    // The 100-pixel picture alone is lower than the one that fits; it is its correct-answer copy
    // below that needs the bar. The range is therefore measured on the copy.
    QTest::newRow("after grading") << int(Mode::AfterGrade) << 400 << 100 << true << false << 1;
    // The correct-answer labels stand where the slots do, below the thin picture.
    QTest::newRow("after grading, wide") << int(Mode::AfterGrade) << 900 << 20 << true << true << 1;
    // 2500 pixels are 37500 twips, more than a 16-bit bar can hold, so both ranges end at 32767.
    QTest::newRow("beyond 16 bits") << int(Mode::Learn) << 2500 << 2500 << true << true << 0;
}

void TestSimuDragDrop::scrollBars()
{
    QFETCH(int, mode);
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(bool, vertical);
    QFETCH(bool, horizontal);
    QFETCH(int, edgeOf);
    TestEnv env;
    addDT1(env, 7, ports(), kThreeSlots, w, h);
    // Gives each slot its right option, because in the saved-result mode a wrong answer would add
    // the correct-answer picture and with it the need for a bar.
    if (Mode(mode) == Mode::SavedResult)
        env.exec("UPDATE DragDropType1 SET AnsSel = Dispcoranssrno");
    setMode(Mode(mode));
    frmsimudragdrop& win = openWindow(7);
    QWidget* measured = edgeOf ? static_cast<QWidget*>(win.piccorans) : win.PicDragType1;
    QCOMPARE(win.VscDragType1->isVisibleTo(&win), vertical);
    QCOMPARE(win.HScroldragtype1->isVisibleTo(&win), horizontal);
    if (vertical)
        QCOMPARE(win.VscDragType1->Max(), qMin(32767, Twips::bottom(measured)));
    if (horizontal)
        QCOMPARE(win.HScroldragtype1->Max(), qMin(32767, Twips::right(measured)));
    QCOMPARE(win.VscDragType1->Value() + win.HScroldragtype1->Value(), 0);
    QVERIFY(!win.vscrollans->isVisibleTo(&win));
}

void TestSimuDragDrop::scrollingMovesTextPictureAndOptions()
{
    TestEnv env;
    QList<Row> rows;
    // Options of two lines each: the third row passes the panel's foot.
    for (int k = 1; k <= 12; ++k)
        rows << Row{k, QString("option\n%1").arg(k), k <= 3 ? k : 0};
    addDT1(env, 7, rows, kThreeSlots, 900, 300);
    setMode(Mode::AfterGrade);
    frmsimudragdrop& w = openWindow(7);
    const int textTop = Twips::top(w.lbldragtype1qus[0]);
    QCOMPARE(w.mintQuesLblTops.value(0), textTop);

    // The picture bars: the text and picture go up; the picture alone goes sideways.
    w.VscDragType1->setValue(500);
    QCOMPARE(Twips::top(w.lbldragtype1qus[0]), textTop - 500);
    QCOMPARE(Twips::top(w.PicDragType1), Twips::bottom(w.lbldragtype1qus[0]) + 50);
    QCOMPARE(Twips::top(w.lblcorrectanswer), Twips::bottom(w.PicDragType1) + 10);
    QCOMPARE(Twips::top(w.piccorans), Twips::bottom(w.lblcorrectanswer) + 10);
    const int correctLeft = Twips::left(w.piccorans);
    // The left becomes minus the bar's value, -700, and not 240 - 700: the starting margin is
    // dropped once the bar moves. The text and the correct-answer picture keep their left.
    w.HScroldragtype1->setValue(700);
    QCOMPARE(Twips::left(w.PicDragType1), -700);
    QCOMPARE(Twips::left(w.lbldragtype1qus[0]), 240);
    QCOMPARE(Twips::left(w.piccorans), correctLeft);

    // The twelve options pass the panel's foot: the bar moves every one.
    QVERIFY(w.vscrollans->isVisibleTo(&w));
    QCOMPARE(w.vscrollans->Max(), Twips::bottom(w.lblansoption[11]));
    // The recorded tops are the base for scrolling: each option stands at its recorded top minus
    // the bar's value, so repeated moves do not add up. With four options in a row the twelfth is
    // in the third row, at 1200.
    const QList<int> tops = w.mintOptionTops;
    QCOMPARE(tops.value(11), 1200);
    w.vscrollans->setValue(360);
    for (int i = 0; i < 12; ++i)
        QCOMPARE(Twips::top(w.lblansoption[i]), tops[i] - 360);

    // A resize puts the bars back to 0 and the picture 100 below the text.
    w.setClientSize(12315, 8355 + 1500);
    TestEnv::settle();
    QCOMPARE(w.VscDragType1->Value() + w.HScroldragtype1->Value() + w.vscrollans->Value(), 0);
    QCOMPARE(Twips::top(w.PicDragType1), Twips::bottom(w.lbldragtype1qus[0]) + 100);
    QCOMPARE(Twips::top(w.lblcorrectanswer), Twips::bottom(w.PicDragType1) + 10);
    QCOMPARE(Twips::top(w.lblansoption[11]), w.mintOptionTops[11]);
}

void TestSimuDragDrop::optionsFitTheirPanel_data()
{
    QTest::addColumn<int>("options");
    QTest::addColumn<bool>("maximised");
    // Nine options already need the third row of four, and twelve fill it, so both counts test the
    // panel's full height.
    for (int n : {9, 12}) {
        QTest::addRow("%d options", n) << n << false;
        QTest::addRow("%d options, maximised", n) << n << true;
    }
}

// Three rows of one-line options lie whole inside the options panel, with
// no bar, and above the frame under it.
void TestSimuDragDrop::optionsFitTheirPanel()
{
    QFETCH(int, options);
    QFETCH(bool, maximised);
    TestEnv env;
    QList<Row> rows;
    for (int k = 1; k <= options; ++k)
        rows << Row{k, QString("option %1").arg(k), k <= 3 ? k : 0};
    addDT1(env, 7, rows);
    frmsimudragdrop& w = openWindow(7);
    if (maximised) {
        w.showMaximized();
        TestEnv::settle();
    }
    // contentsRect leaves out the frame's border, so an option that touched the border would fail.
    const QRect inside = w.FraDragType1Ans->contentsRect();
    for (int i = 0; i < options; ++i)
        QVERIFY2(inside.contains(w.lblansoption[i]->geometry()), qPrintable(QString("option %1").arg(i)));
    QVERIFY(!w.vscrollans->isVisibleTo(&w));
    QVERIFY(w.FraDragType1Ans->geometry().bottom() < w.framsimulator->geometry().top());
    // QRect::bottom() is top + height - 1, so a bar ending exactly at the panel's foot gives
    // height - 1 in the panel's own coordinates.
    QCOMPARE(w.vscrollans->geometry().bottom(), w.FraDragType1Ans->height() - 1);
}

// --- From the exam window ------------------------------------------------------------------------

void TestSimuDragDrop::examWindowOpensSavesAndGrades()
{
    TestEnv env;
    addDT1(env, 7, ports());
    // Removes the entry addDT1 made, so the one read at the end of the test has to come from
    // opening the exam window.
    env.exec("DELETE FROM QuestIds");
    frmExam& exam = ExamKit::Open(env);
    QCOMPARE(exam.strQuestType, QString("DT1"));
    QVERIFY(exam.cmdSimulator->isVisibleTo(&exam));
    QVERIFY(!exam.cmdShowAns->isEnabled());
    exam.showMaximized();
    TestEnv::settle();

    bool openWhileShown = false;
    // The script runs in place of the user while cmdSimulator's modal show is in progress, and
    // ends by closing the window. A failing QVERIFY inside it leaves the lambda only; the checks
    // after the click still run. The open flag is copied here because it is expected to be false
    // again afterwards.
    env.modal().scripts["frmsimudragdrop"] = [&](VbForm& f) {
        auto& w = static_cast<frmsimudragdrop&>(f);
        openWhileShown = exam.mblnSimuDragDropOpen;
        QCOMPARE(w.WindowState(), int(VbForm::vbMaximized));
        // From a maximised exam window the load already recorded the design size.
        const auto record = Modresizeform::FormRecord(Modresizeform::FindFormIndex(w));
        QVERIFY(record);
        // The record must hold the design size even though the window is about to be maximised.
        // Scaling is relative to this record, so taking it from the maximised size would leave the
        // controls at their small design places.
        QCOMPARE(record->scaleWidth, 12315);
        QCOMPARE(record->scaleHeight, 8355);
        Forms::show(w);
        TestEnv::settle();
        const QStringList texts{"HTTPS", "SSH", "DNS"};
        for (int k = 0; k < texts.size(); ++k)
            dragTo(option(w, texts[k]), w.lblsetans[k]);
        QTest::mouseClick(w.cmdsaveandclose, Qt::LeftButton);
    };
    QTest::mouseClick(exam.cmdSimulator, Qt::LeftButton);
    QCOMPARE(env.modal().shown, QStringList{"frmsimudragdrop"});
    QVERIFY(openWhileShown);
    QVERIFY(!exam.mblnSimuDragDropOpen);
    TestEnv::settle();
    QVERIFY(!Forms::isLoaded<frmsimudragdrop>());
    QCOMPARE(attempted(env, 7), 1);
    QVERIFY(AnswerJudge::IsRight(7, "DT1"));
    QCOMPARE(ansSel(7), (QList<int>{1, 2, 3, 0}));

    // The exam window's own picture labels stay hidden.
    exam.clearDragtype1();
    for (VbLabel* l : exam.lblsetans)
        QVERIFY(l->isHidden());
}

void TestSimuDragDrop::timeOutClosesWithoutSaving()
{
    // What the exam clock does at time-out: write the time, then close the
    // window through its public handler while the modal show still waits.
    TestEnv env;
    addDT1(env, 7, ports());
    env.exec("DELETE FROM QuestIds");
    frmExam& exam = ExamKit::Open(env, ExamKit::Mode::Exam);
    env.modal().scripts["frmsimudragdrop"] = [&](VbForm& f) {
        auto& w = static_cast<frmsimudragdrop&>(f);
        w.lbltime->setCaption(exam.lblTime->Caption());
        QCOMPARE(w.lbltime->Caption(), exam.lblTime->Caption());
        // Places an answer first, so that there is something a wrong path could save; the checks
        // at the end expect AnsSel and Attempted to be 0 still.
        w.lblsetans_DragDrop(0, option(w, "HTTPS"));
        w.cmdcancel_Click();
        TestEnv::settle();
        // The form is already unloaded while cmdSimulator_Click has yet to return. That handler
        // must then finish without the window and take back its open flag, which is checked next.
        QVERIFY(!Forms::isLoaded<frmsimudragdrop>());
    };
    exam.cmdSimulator_Click();
    QVERIFY(!exam.mblnSimuDragDropOpen);
    QCOMPARE(env.count("DragDropType1", "AnsSel <> 0"), 0);
    QCOMPARE(attempted(env, 7), 0);
    QVERIFY(exam.isVisible());
}

void TestSimuDragDrop::flashCardWithoutTimeLabel()
{
    TestEnv env;
    addDT1(env, 7, ports());
    frmsimudragdrop& w = openWindow(7);
    bool timeHidden = false;
    QString text;
    // The values are copied out before cmdClose_Click ends the modal window, since the card's
    // labels are not to be read after that.
    env.modal().scripts["frmFlashCard"] = [&](VbForm& f) {
        auto& card = static_cast<frmFlashCard&>(f);
        timeHidden = card.lblTime->isHidden();
        text = card.txtFlash->toPlainText();
        card.cmdClose_Click();
    };
    QTest::mouseClick(w.cmdflashcard, Qt::LeftButton);
    QCOMPARE(env.modal().shown, QStringList{"frmFlashCard"});
    QVERIFY(timeHidden);
    QCOMPARE(text, QString("Explanation"));
    QVERIFY(w.isVisible());
}

// Makes the QApplication and runs the private slots as tests. The class with Q_OBJECT is defined
// in a source file, so moc's output has to be included at the end, after the class.
QTEST_MAIN(TestSimuDragDrop)
#include "tst_simudragdrop.moc"

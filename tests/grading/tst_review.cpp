// The review grid: the answered mark per type, bookmark colours and flags, the
// verdicts it refreshes, the filter combo, the double click, End Exam, the
// clock's time and the tooltip.

#include "ExamChildWindows.h"
#include "ExamKit.h"
#include "Forms.h"
#include "Module1.h"
#include "TestBase.h"
#include "VbColor.h"
#include "VbLabel.h"
#include "VbOptionButton.h"
#include "frmExam.h"
#include "frmGrade.h"
#include "frmReview.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolTip>
#include <QHelpEvent>
#include <QScrollBar>
#include <QHeaderView>

using namespace Module1;
using ExamKit::Mode;

namespace {

// The row numbers are the model's, where row 0 is the header line, so question rows start at 1.
// The columns are 0 S.No, 1 QID, 2 Question and 3 Attempted.
QVariant cell(const frmReview& r, int row, int col, int role = Qt::DisplayRole)
{
    return r.msgReview->model()->data(r.msgReview->model()->index(row, col), role);
}

// The count takes in the header row, so a grid that lists one question answers 2.
int gridRows(const frmReview& r)
{
    return r.msgReview->model()->rowCount();
}

// The shipped mark pictures, put into the program folder before the grid is built.
void addMarkPictures(const TestEnv& env)
{
    // QFile::copy refuses to overwrite, so a second call for the same folder would fail the test.
    // A failed QVERIFY leaves this helper only, and the calling test runs on.
    for (const QString name : {"correct.gif", "incorrect.gif"})
        QVERIFY(QFile::copy(QString(TESSARO_SOURCE_DIR) + "/data/media/" + name, env.folder() + "/" + name));
}

// Which of the two pictures the Attempted cell paints, told from the picture itself.
QString attempted(const frmReview& r, int row)
{
    // A null icon gives an empty string, which the tests read as "no mark at all". That differs
    // from "another picture", which means something was painted that matches neither file.
    const QIcon painted = cell(r, row, 3, Qt::DecorationRole).value<QIcon>();
    if (painted.isNull())
        return {};
    for (const QString name : {"correct.gif", "incorrect.gif"}) {
        // Both sides are converted to one format because QImage counts images of different formats
        // as unequal. The icon is asked for at the file's own size, so that scaling does not
        // change the pixels compared.
        const QImage file = QImage(ProgramPath(name)).convertToFormat(QImage::Format_ARGB32);
        if (!file.isNull() && painted.pixmap(file.size()).toImage().convertToFormat(QImage::Format_ARGB32) == file)
            return name;
    }
    return "another picture";
}

// True only when all four cells carry the bookmark colour, so a row coloured in part counts as not
// coloured. A cell without a background gives an invalid QColor, which is unequal too.
bool coloured(const frmReview& r, int row)
{
    for (int c = 0; c < 4; ++c) {
        if (cell(r, row, c, Qt::BackgroundRole).value<QColor>() != QColor(255, 192, 192))
            return false;
    }
    return true;
}

// The view's signal is emitted directly instead of clicking with the mouse. That way the hidden
// header row 0, which has no place on screen to click, can be tested as well.
void doubleClick(frmReview& r, int row, int col)
{
    emit r.msgReview->doubleClicked(r.msgReview->model()->index(row, col));
}

// Five choice questions; the exam window open on the first.
frmExam& openFive(const TestEnv& env, Mode mode)
{
    // The questions and their count are set before the exam window opens. Of the options of these
    // questions, number 2 is the right one and the tests use 1 or 3 as wrong ones.
    env.addChoiceQuestions(1, 5);
    gintExamQuesCount = 5;
    return ExamKit::Open(env, mode);
}

// Setting the index in code does not emit textActivated, which Qt keeps for a choice made by the
// user. The signal is therefore emitted by hand after the entry is selected, so that currentText
// already holds the new choice.
void chooseFilter(frmReview& r, const QString& text)
{
    r.cmbreview->setCurrentIndex(r.cmbreview->findText(text));
    emit r.cmbreview->textActivated(r.cmbreview->currentText());
}

}  // namespace

// Tests of what the grid shows fill the bank and then build the form with Forms::get. Tests of
// what it does to the exam open the exam window, put a script under "frmReview" and press Review.
// The script plays the user while the grid is shown modally, so it must be in place before the
// press, and the checks on the exam follow once the press has returned.
class TestReview : public QObject {
    Q_OBJECT
private slots:
    void answeredRule_data();
    void answeredRule();
    void gridRowsAndHeader();
    void bookmarks_data();
    void bookmarks();
    void verdictsOfJudgedTypesOnly();
    void filterList_data();
    void filterList();
    void filterStartsTheWalk_data();
    void filterStartsTheWalk();
    void doubleClickShowsTheQuestion();
    void doubleClickFault();
    void doubleClickOnTheHeaderRowDoesNothing();
    void endExamFromTheGrid_data();
    void endExamFromTheGrid();
    void clockAndTimeOut();
    void tooltip();
    void reviewSavesThenCloseReturns();
    void menus();
    void currentRowIsFramedAndKeepsItsColour();
    void attemptedMarkIsCentred();
    void previousAfterTheGrid_data();
    void previousAfterTheGrid();
};

// The mark tells whether a question was answered, not whether the answer is right: "correct.gif"
// stands for answered and "incorrect.gif" for not answered. The rows take each type's answers from
// the table that type stores them in, and set a stored answer against an empty one for many of
// them.
void TestReview::answeredRule_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("rows");  // answer rows of question 1
    QTest::addColumn<QString>("mark");

    // The empty string is what attempted() returns for a null icon, so these rows expect a cell
    // without a picture.
    const QString none;
    QTest::newRow("S chosen") << "S" << QStringList{"INSERT INTO AnsSelected VALUES (1, 3)"} << "correct.gif";
    // The stored answer belongs to question 2, so question 1 must still count as unanswered. This
    // catches a lookup that ignores the question id.
    QTest::newRow("S nothing") << "S" << QStringList{"INSERT INTO AnsSelected VALUES (2, 3)"} << "incorrect.gif";
    QTest::newRow("M chosen") << "M" << QStringList{"INSERT INTO AnsSelected VALUES (1, 1)"} << "correct.gif";
    QTest::newRow("D placed") << "D"
                              << QStringList{"INSERT INTO DragNDrop (QId, \"Index\", AnsSel) VALUES (1, 1, 0), "
                                             "(1, 2, 2)"}
                              << "correct.gif";
    // The row exists but its AnsSel is 0, which means an empty place. Finding a row is not enough
    // for this type; one with a value other than 0 is needed, as in "D placed", where the second
    // of two rows holds 2.
    QTest::newRow("DT2 nothing placed") << "DT2"
                                        << QStringList{"INSERT INTO DragNDrop (QId, \"Index\", AnsSel) VALUES (1, 1, "
                                                       "0)"}
                                        << "incorrect.gif";
    QTest::newRow("DT placed") << "DT" << QStringList{"INSERT INTO dragdroptype (QID, AnsSrNo, AnsSel) VALUES (1, 1, 2)"}
                               << "correct.gif";
    QTest::newRow("DT1 empty") << "DT1"
                               << QStringList{"INSERT INTO DragDropType1 (QID, AnsSrNo, AnsSel) VALUES (1, 1, 0)"}
                               << "incorrect.gif";
    // The last two values of each row decide the outcome: AnsCtlVisible, then AnsSel with the text
    // typed in.
    const QString fill1 = "INSERT INTO FillNBlankType1 (QID, AnsSrNo, Answer, AnsCtlVisible, AnsSel) VALUES ";
    // The first blank is empty and the second is filled, so one filled visible blank is enough,
    // wherever it stands.
    QTest::newRow("F1 later blank filled")
        << "F1" << QStringList{fill1 + "(1, 1, 'a', 1, ''), (1, 2, 'b', 1, 'b')"} << "correct.gif";
    // An empty text and a Null both count as nothing typed.
    QTest::newRow("F1 blanks empty or Null")
        << "F1" << QStringList{fill1 + "(1, 1, 'a', 1, ''), (1, 2, 'b', 1, NULL)"} << "incorrect.gif";
    // The text 'b' sits in a blank with AnsCtlVisible 0, which the person cannot have filled, so
    // it does not count.
    QTest::newRow("F1 only a hidden blank filled")
        << "F1" << QStringList{fill1 + "(1, 1, 'a', 1, NULL), (1, 2, 'b', 0, 'b')"} << "incorrect.gif";
    QTest::newRow("F2 filled") << "F2"
                               << QStringList{"INSERT INTO FillNBlankType2 (QID, AnsSrNo, CtlVisible, AnsSel) VALUES "
                                              "(1, 1, 1, 'x')"}
                               << "correct.gif";
    // For this type the row itself is the answer: it counts although its AnsCor is 0, and the next
    // case has no row at all.
    QTest::newRow("HS marker") << "HS" << QStringList{"INSERT INTO HsIconCoord (QID, AnsCor) VALUES (1, 0)"}
                               << "correct.gif";
    QTest::newRow("HS none") << "HS" << QStringList{} << "incorrect.gif";
    QTest::newRow("TW placed") << "TW" << QStringList{"INSERT INTO TvwAnsSelected VALUES (1, 2, 3)"} << "correct.gif";
    // The first part of the question has nothing chosen and the second has. One chosen option in
    // one part makes the whole question answered.
    QTest::newRow("TL option chosen")
        << "TL" << QStringList{"INSERT INTO Testlet_ScAns (Qid, SubQid, AnsId, AnsSel) VALUES (1, 1, 1, 0), "
                               "(1, 2, 1, 1)"}
        << "correct.gif";
    QTest::newRow("SML nothing chosen")
        << "SML" << QStringList{"INSERT INTO Simlet_Ans (Qid, SubQid, AnsId, AnsSel) VALUES (1, 1, 1, 0)"}
        << "incorrect.gif";
    // The command's row is there before anything is typed, so CmdTyped decides: 1 here, 0 in the
    // next case.
    QTest::newRow("SIM command typed")
        << "SIM" << QStringList{"INSERT INTO Simulator_commands (QId, \"Index\", Command, CmdTyped) VALUES "
                                "(1, 1, 'enable', 1)"}
        << "correct.gif";
    QTest::newRow("SIM nothing typed")
        << "SIM" << QStringList{"INSERT INTO Simulator_commands (QId, \"Index\", Command, CmdTyped) VALUES "
                                "(1, 1, 'enable', 0)"}
        << "incorrect.gif";
    QTest::newRow("unknown code") << "X" << QStringList{"INSERT INTO AnsSelected VALUES (1, 3)"} << none;
    // Type codes are compared with regard to letter case. "s" is therefore as unknown as "X" and
    // gets no picture, although an answer is stored.
    QTest::newRow("code in other letter case") << "s" << QStringList{"INSERT INTO AnsSelected VALUES (1, 3)"}
                                               << none;
}

void TestReview::answeredRule()
{
    QFETCH(QString, type);
    QFETCH(QStringList, rows);
    QFETCH(QString, mark);
    TestEnv env;
    addMarkPictures(env);
    ExamKit::AddQuestion(env, 1, type);
    // The grid lists what QuestIds holds, so without this row the question would not appear in it.
    env.exec("INSERT INTO QuestIds (\"Index\", QId) VALUES (1, 1)");
    for (const QString& sql : rows)
        env.exec(sql);
    frmReview& r = Forms::get<frmReview>();
    // One header row and one question row. Checking this first makes sure that row 1 exists before
    // its mark is read.
    QCOMPARE(gridRows(r), 2);
    QCOMPARE(attempted(r, 1), mark);
}

void TestReview::gridRowsAndHeader()
{
    TestEnv env;
    env.addChoiceQuestions(1, 3);
    // Listed by Index, not by QId; a question missing from Questions is left out.
    env.exec("INSERT INTO QuestIds (\"Index\", QId) VALUES (2, 1), (1, 3), (3, 99), (4, 2)");
    // The apostrophe would end a quoted SQL text early, so the name shows that it reaches the
    // label unchanged.
    gstrCandidateName = "Ana O'Neil";
    gstrExamTitle = "G47-318 Practice Tests";
    frmReview& r = Forms::get<frmReview>();
    QCOMPARE(r.Caption(), QString("Review "));
    // Four entries are listed in QuestIds, but question 99 does not exist, which leaves three rows
    // and the header.
    QCOMPARE(gridRows(r), 4);
    const QStringList header{cell(r, 0, 0).toString(), cell(r, 0, 1).toString(), cell(r, 0, 2).toString(),
                             cell(r, 0, 3).toString()};
    QCOMPARE(header, (QStringList{"S.No", "QID", "Question", "Attempted"}));
    QStringList listed;
    for (int row = 1; row < 4; ++row)
        listed << cell(r, row, 0).toString() + "/" + cell(r, row, 1).toString() + "/" + cell(r, row, 2).toString();
    // Index 1 holds question 3, index 2 question 1 and index 4 question 2. S.No shows the stored
    // Index and is not counted anew, so the numbers jump from 2 to 4 where question 99 was
    // dropped.
    QCOMPARE(listed, (QStringList{"1/3/Question 3", "2/1/Question 1", "4/2/Question 2"}));
    QCOMPARE(r.lblCandName1->Caption(), QString("Ana O'Neil"));
    QCOMPARE(r.lblExamName1->Caption(), QString("G47-318 Practice Tests"));
    QCOMPARE(r.cmdGrade->text(), QString(" &End Exam"));
}

// Colour and stored flag follow different rules. The colour shows the bookmarks as they are now,
// while the flag in QuestIds is set for a bookmark found and not cleared for one that is gone.
// Question 4 therefore keeps its 1 without being coloured.
void TestReview::bookmarks_data()
{
    QTest::addColumn<bool>("exam");
    QTest::addColumn<QList<bool>>("colours");  // questions 1..4
    QTest::addColumn<QList<int>>("flags");
    // Question 1 in BookMarkExam, 2 in BookMark, 3 twice in BookMarkExam, 4 flagged
    // by an earlier opening and no longer bookmarked.
    QTest::newRow("exam mode") << true << QList<bool>{true, false, true, false} << QList<int>{1, 0, 1, 1};
    // In learn mode both tables colour a row, but BookMark alone sets the flag. Questions 1 and 3,
    // which are in BookMarkExam, are coloured and keep 0. In exam mode question 2, which is in
    // BookMark, gets neither.
    QTest::newRow("learn mode") << false << QList<bool>{true, true, true, false} << QList<int>{0, 1, 0, 1};
}

void TestReview::bookmarks()
{
    QFETCH(bool, exam);
    QFETCH(QList<bool>, colours);
    QFETCH(QList<int>, flags);
    TestEnv env;
    env.addChoiceQuestions(1, 4);
    env.exec("INSERT INTO QuestIds (\"Index\", QId, Bookmarked) VALUES (1, 1, 0), (2, 2, 0), (3, 3, 0), (4, 4, 1)");
    env.exec("INSERT INTO BookMarkExam (QId) VALUES (1), (3), (3)");
    env.exec("INSERT INTO BookMark (QId, Deleted) VALUES (2, 0)");
    // The mode decides which bookmarks count while the grid is built, so it is set before the form
    // is fetched.
    gblnExamMode = exam;
    frmReview& r = Forms::get<frmReview>();
    for (int q = 1; q <= 4; ++q) {
        QCOMPARE(coloured(r, q), colours[q - 1]);
        QCOMPARE(env.scalar("SELECT Bookmarked FROM QuestIds WHERE QId = ?", {q}).toInt(), flags[q - 1]);
    }
}

// Building the grid also rewrites Incorrect in QuestIds: 1 for a wrong answer, 0 for a right one.
// This holds for some types only, and the others must keep the verdict they had.
void TestReview::verdictsOfJudgedTypesOnly()
{
    TestEnv env;
    env.addChoiceQuestions(1, 1);
    int qid = 1;
    // Question 1 starts from 0 and is answered wrongly, so the grid has to turn its verdict to 1.
    env.exec("INSERT INTO QuestIds (\"Index\", QId, Incorrect) VALUES (1, 1, 0)");
    env.exec("INSERT INTO AnsSelected VALUES (1, 3)");  // wrong
    // Right answers of types the grid judges, and rows of types it does not,
    // all starting from a verdict that the grid must change or keep.
    const QStringList judged{"M", "SIM", "DT2"};
    const QStringList untouched{"DT", "D", "F1", "F2", "HS", "TW"};
    for (const QString& type : judged + untouched) {
        // The nine types get the question ids 2 to 10, one each, judged types first.
        ++qid;
        ExamKit::AddQuestion(env, qid, type);
        // The verdict 7 is neither right nor wrong. If it is still there afterwards, the grid did
        // not write it, which a starting value of 0 or 1 could not show.
        env.exec("INSERT INTO QuestIds (\"Index\", QId, Incorrect) VALUES (?, ?, 7)", {qid, qid});
        // Type M alone gets a right answer and a matching choice here. SIM and DT2 must come out
        // as 0 without any rows added by this loop.
        if (type == "M") {
            env.exec("INSERT INTO Answers (QId, \"Index\", CorrectAns) VALUES (?, 1, 1)", {qid});
            env.exec("INSERT INTO AnsSelected VALUES (?, 1)", {qid});
        }
    }
    // The form itself is not needed, since building it does the judging.
    Forms::get<frmReview>();
    QCOMPARE(env.scalar("SELECT Incorrect FROM QuestIds WHERE QId = 1").toInt(), 1);
    for (int q = 2; q <= qid; ++q) {
        const QString type = env.scalar("SELECT QType FROM Questions WHERE QId = ?", {q}).toString();
        QCOMPARE(env.scalar("SELECT Incorrect FROM QuestIds WHERE QId = ?", {q}).toInt(),
                 judged.contains(type) ? 0 : 7);
    }
}

// The filter for incorrect questions is offered in learn mode only; during an exam it would give
// away which answers are wrong.
void TestReview::filterList_data()
{
    QTest::addColumn<bool>("exam");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("exam mode") << true << QStringList{"Bookmarked Questions only", "Unanswered Questions only"};
    QTest::newRow("learn mode") << false
                                << QStringList{"Bookmarked Questions only", "Unanswered Questions only",
                                               "Incorrect Questions only"};
}

void TestReview::filterList()
{
    QFETCH(bool, exam);
    QFETCH(QStringList, entries);
    TestEnv env;
    gblnExamMode = exam;
    frmReview& r = Forms::get<frmReview>();
    QStringList listed;
    for (int i = 0; i < r.cmbreview->count(); ++i)
        listed << r.cmbreview->itemText(i);
    QCOMPARE(listed, entries);
    // No entry is chosen at first, so the combo shows its placeholder in place of a filter that is
    // not in force.
    QCOMPARE(r.cmbreview->currentIndex(), -1);
    QCOMPARE(r.cmbreview->placeholderText(), QString("[SELECT]"));
}

// The expected first questions follow from the answers the test gives: 1 right, 2 wrong, 3 to 5
// open, 4 bookmarked. So the incorrect ones start at 2, the unanswered at 3 and the bookmarked at
// 4.
void TestReview::filterStartsTheWalk_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<int>("first");  // 0: none, the message below
    QTest::addColumn<QString>("message");
    QTest::newRow("bookmarked") << "Bookmarked Questions only" << 4 << "";
    QTest::newRow("unanswered") << "Unanswered Questions only" << 3 << "";
    QTest::newRow("incorrect") << "Incorrect Questions only" << 2 << "";
    QTest::newRow("no incorrect") << "Incorrect Questions only" << 0 << "Incorrect questions are not available";
}

void TestReview::filterStartsTheWalk()
{
    QFETCH(QString, filter);
    QFETCH(int, first);
    QFETCH(QString, message);
    TestEnv env;
    frmExam& exam = openFive(env, Mode::Learn);
    // Question 1 right, 2 wrong; question 4 bookmarked.
    exam.optAnswer(2)->setValue(true);
    // Next moves on to question 2, so the option set on the following line belongs to that
    // question. The second Next leaves question 3 on screen.
    QTest::mouseClick(exam.cmdnext, Qt::LeftButton);
    // Option 1 is wrong and gives the filter something to find. For the case without incorrect
    // questions the right option 2 is chosen instead.
    exam.optAnswer(first == 0 ? 2 : 1)->setValue(true);
    QTest::mouseClick(exam.cmdnext, Qt::LeftButton);
    env.exec("INSERT INTO BookMark (QId) VALUES (4)");
    if (first == 0) {
        // Every question answered rightly: the one on screen and the two after it.
        exam.optAnswer(2)->setValue(true);
        // Questions 4 and 5 were never on screen, so their right answers go straight into the
        // bank. Question 3 is answered in the window just before.
        env.exec("INSERT INTO AnsSelected VALUES (4, 2), (5, 2)");
    }
    // This is question 3, where the exam must remain if the filter finds nothing.
    const int onScreen = gintCurQId;

    // A QPointer turns null when its form is deleted. It can therefore tell a grid that is merely
    // closed from one that is gone.
    QPointer<frmReview> grid;
    env.modal().scripts["frmReview"] = [&](VbForm& f) {
        grid = static_cast<frmReview*>(&f);
        chooseFilter(*grid, filter);
        // The form must outlive its own signal handler, so closing it from the combo may hide it
        // but not yet delete it. The deletion is checked after the events have been processed
        // below.
        QVERIFY(grid);
        QVERIFY(!grid->isVisible());  // hidden: its modal show ends
    };
    QTest::mouseClick(exam.cmdReview, Qt::LeftButton);
    QCOMPARE(env.modal().shown, QStringList{"frmReview"});
    QVERIFY(!Forms::isLoaded<frmReview>());
    // With nothing to walk through, the grid reports it, the filter flag is taken back and the
    // question on screen does not change. A flag left on would restrict the exam to an empty set.
    if (first == 0) {
        QCOMPARE(env.msgs().prompts(), QStringList{message});
        QCOMPARE(gblnRevIncorrectOnly, false);
        QCOMPARE(gintCurQId, onScreen);
        return;
    }
    QVERIFY(env.msgs().shown.isEmpty());
    QCOMPARE(gintCurQId, first);
    // The label gives the place within the filtered walk, not in the whole exam. For the
    // bookmarked filter the question is number 4, but the label starts with 1.
    QCOMPARE(exam.lblslno->Caption().section(' ', 0, 0), QString("1"));
    // The filter stays in force after the grid has closed, since Next and Previous walk on by it.
    QCOMPARE(gblnRevBookmarkOnly || gblnRevUnansOnly || gblnRevIncorrectOnly, true);
    TestEnv::settle();
    QVERIFY(!grid);
}

void TestReview::doubleClickShowsTheQuestion()
{
    TestEnv env;
    frmExam& exam = openFive(env, Mode::Learn);
    // The answer and the bookmarks are written after the exam window has opened on question 1.
    // They can only reach the screen if question 4 is read from the bank on the double click.
    env.exec("INSERT INTO AnsSelected VALUES (4, 3)");
    env.exec("INSERT INTO BookMark (QId) VALUES (4)");
    env.exec("INSERT INTO BookMarkExam (QId) VALUES (4)");
    // This watches the label of question 1, so that the test can see it deleted when question 4
    // takes its place.
    QPointer<VbLabel> oldQuestion = exam.lblQuest(1);

    QPointer<frmReview> grid;
    env.modal().scripts["frmReview"] = [&](VbForm& f) {
        grid = static_cast<frmReview*>(&f);
        // Row 4 is the fourth question because the header takes row 0.
        doubleClick(*grid, 4, 2);
        // Unloaded, but not deleted while its handler may still run.
        QVERIFY(grid);
        QVERIFY(grid->isUnloaded());
    };
    QTest::mouseClick(exam.cmdReview, Qt::LeftButton);
    QCOMPARE(gintCurQId, 4);
    QCOMPARE(exam.mintCurQuesInd, 4);
    QCOMPARE(exam.lblslno->Caption(), QString("4 of 5"));
    QCOMPARE(exam.lblQuest(1)->Caption(), QString("Question 4"));
    QCOMPARE(ExamKit::ChosenRows(exam), QList<int>{3});
    QCOMPARE(exam.chkBookMark->Value(), 1);
    QCOMPARE(exam.BookMark->Value(), 1);
    // Ticking the box while the question is loaded must not store the bookmark a second time, so
    // one row remains.
    QCOMPARE(env.count("BookMark", "QId = 4"), 1);
    TestEnv::settle();
    QVERIFY(!oldQuestion);  // the question on screen was cleared
    QVERIFY(!grid);
    // One question label is counted, so the label of the question left behind is not counted along
    // with the new one.
    QCOMPARE(exam.intQuestLbls, 1);
}

void TestReview::doubleClickFault()
{
    TestEnv env;
    frmExam& exam = openFive(env, Mode::Learn);
    env.modal().scripts["frmReview"] = [&](VbForm& f) {
        auto& grid = static_cast<frmReview&>(f);
        // The entry is removed after the grid was built, so row 3 is still listed but its question
        // can no longer be found. The double click then fails, and the grid has to report it and
        // stay open.
        env.exec("DELETE FROM QuestIds WHERE \"Index\" = 3");
        doubleClick(grid, 3, 0);
        QVERIFY(!grid.isUnloaded());
    };
    QTest::mouseClick(exam.cmdReview, Qt::LeftButton);
    QCOMPARE(env.msgs().prompts(), QStringList{"3021-No current record."});
    QCOMPARE(env.msgs().shown[0].buttons, int(vbOKOnly));
    QVERIFY(Forms::isLoaded<frmExam>());
}

void TestReview::doubleClickOnTheHeaderRowDoesNothing()
{
    TestEnv env;
    frmExam& exam = openFive(env, Mode::Learn);
    // The pointer is kept to compare identity later: a question drawn anew would show the same
    // text in another label.
    QPointer<VbLabel> question = exam.lblQuest(1);
    bool open = false;
    env.modal().scripts["frmReview"] = [&](VbForm& f) {
        auto& grid = static_cast<frmReview&>(f);
        doubleClick(grid, 0, 0);
        // The state is noted before Close is pressed, since after that the grid would be unloaded
        // in any case.
        open = !grid.isUnloaded();
        QTest::mouseClick(grid.cmdClose, Qt::LeftButton);
    };
    QTest::mouseClick(exam.cmdReview, Qt::LeftButton);
    QVERIFY(open);
    QVERIFY(env.msgs().shown.isEmpty());
    QCOMPARE(gintCurQId, 1);
    QCOMPARE(exam.mintCurQuesInd, 1);
    TestEnv::settle();
    QCOMPARE(exam.lblQuest(1), question.data());  // the question on screen was not cleared
    QCOMPARE(exam.lblQuest(1)->Caption(), QString("Question 1"));
}

void TestReview::endExamFromTheGrid_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("No") << false;
    QTest::newRow("Yes") << true;
}

void TestReview::endExamFromTheGrid()
{
    QFETCH(bool, yes);
    TestEnv env;
    frmExam& exam = openFive(env, Mode::Exam);
    env.exec("INSERT INTO BookMarkExam (QId) VALUES (2)");
    // The reply to the question box is laid down before the press, because the box is asked for
    // and answered within the click.
    env.msgs().answers = {yes ? vbYes : vbNo};
    bool openAfter = false;
    env.modal().scripts["frmReview"] = [&](VbForm& f) {
        auto& grid = static_cast<frmReview&>(f);
        QTest::mouseClick(grid.cmdGrade, Qt::LeftButton);
        // This is read inside the script, where the grid still exists even if it has just been
        // unloaded.
        openAfter = !grid.isUnloaded();
    };
    QTest::mouseClick(exam.cmdReview, Qt::LeftButton);
    QCOMPARE(env.msgs().prompts(), QStringList{"Do you want to end the exam"});
    QCOMPARE(openAfter, !yes);
    // Ending the exam empties its bookmarks; answering No leaves the one row added above.
    QCOMPARE(env.count("BookMarkExam"), yes ? 0 : 1);
    QCOMPARE(Forms::isLoaded<frmExam>(), !yes);
    QCOMPARE(Forms::isLoaded<frmGrade>(), yes);
}

void TestReview::clockAndTimeOut()
{
    TestEnv env;
    frmExam& exam = openFive(env, Mode::Exam);
    exam.optAnswer(2)->setValue(true);
    QString mirrored;
    env.modal().scripts["frmReview"] = [&](VbForm& f) {
        auto& grid = static_cast<frmReview&>(f);
        QVERIFY(ExamChildWindows::IsOpen(grid));
        // The timer's handler is called directly, so the test does not have to wait for a real
        // second to pass.
        exam.tmrExamTime_Timer();
        mirrored = grid.lblTime->Caption();
        // With no time left, the next tick runs into the time-out while the grid is still open in
        // front of the exam. The grid must then close along with the exam window.
        exam.mintExamHrs = exam.mintExamMins = exam.mintExamSecs = 0;
        exam.tmrExamTime_Timer();
        QVERIFY(grid.isUnloaded());
    };
    QTest::mouseClick(exam.cmdReview, Qt::LeftButton);
    QCOMPARE(mirrored, QString("01:29:58"));
    QCOMPARE(env.msgs().prompts(), QStringList{"Sorry! You have exceeded the given time. The exam will end now"});
    QVERIFY(!Forms::isLoaded<frmExam>());
    frmGrade* grade = Forms::loaded<frmGrade>();
    QVERIFY(grade);
    QVERIFY(!grade->cmdrevincor->isEnabled());
    // The answer to question 1 was chosen but never left with Next. It must still be in the bank
    // when time runs out.
    QCOMPARE(env.scalar("SELECT Answer FROM AnsSelected WHERE QId = 1").toInt(), 2);
    TestEnv::settle();
}

void TestReview::tooltip()
{
    TestEnv env;
    // The first pass has an empty grid with the header alone, the second has two questions.
    for (bool filled : {false, true}) {
        if (filled) {
            env.addChoiceQuestions(1, 2);
            env.exec("INSERT INTO QuestIds (\"Index\", QId) VALUES (1, 1), (2, 2)");
        }
        frmReview& r = Forms::get<frmReview>();
        Forms::show(r);
        QWidget* viewport = r.msgReview->viewport();
        // The move is sent to the viewport itself, so the result does not depend on where the real
        // pointer is. The tip is then read from the view, which sets it anew as the pointer moves.
        auto moveTo = [&](int row) {
            const QRect rect = r.msgReview->visualRect(r.msgReview->model()->index(row, 0));
            QMouseEvent move(QEvent::MouseMove, QPointF(rect.center()), viewport->mapToGlobal(QPointF(rect.center())),
                             Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(viewport, &move);
            return r.msgReview->toolTip();
        };
        if (!filled)
            QCOMPARE(moveTo(0), QString());
        if (filled) {
            // The header line is the grid's fixed header, not a row that scrolls.
            QVERIFY(r.msgReview->isRowHidden(0));
            QVERIFY(r.msgReview->horizontalHeader()->isVisibleTo(&r));
            QStringList header;
            for (int c = 0; c < 4; ++c)
                header << r.msgReview->model()->headerData(c, Qt::Horizontal).toString();
            QCOMPARE(header, (QStringList{"S.No", "QID", "Question", "Attempted"}));
            QCOMPARE(moveTo(1), QString("Please Double click to go to that question."));
            // Over the fixed header and the scroll bars no tip shows.
            for (QWidget* w : {static_cast<QWidget*>(r.msgReview->horizontalHeader()->viewport()),
                               static_cast<QWidget*>(r.msgReview->verticalScrollBar())}) {
                // A help event is what Qt sends when the pointer rests on a widget. Sending it
                // directly checks that the tip set on the grid does not show up over its header or
                // scroll bar.
                QHelpEvent tip(QEvent::ToolTip, QPoint(2, 2), w->mapToGlobal(QPoint(2, 2)));
                QCoreApplication::sendEvent(w, &tip);
                QVERIFY(!QToolTip::isVisible());
            }
            // Below the last row there is no question to go to.
            QCOMPARE(moveTo(1), QString("Please Double click to go to that question."));
            // Row 2 is the last one, and 60 pixels below its middle lies empty space. The move to
            // row 1 just before has set the tip, so an empty text now proves that it was cleared.
            const QPoint below = r.msgReview->visualRect(r.msgReview->model()->index(2, 0)).center() + QPoint(0, 60);
            QMouseEvent move(QEvent::MouseMove, QPointF(below), viewport->mapToGlobal(QPointF(below)), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(viewport, &move);
            QCOMPARE(r.msgReview->toolTip(), QString());
        }
        Forms::unload(&r);
        // The closed form is deleted here, so that the next pass builds a new grid that reads the
        // questions added in between.
        TestEnv::settle();
    }
}

void TestReview::reviewSavesThenCloseReturns()
{
    TestEnv env;
    addMarkPictures(env);
    frmExam& exam = openFive(env, Mode::Learn);
    QTest::mouseClick(exam.cmdnext, Qt::LeftButton);
    // Option 3 is a wrong answer to question 2. It is left on screen without pressing Next, so
    // that Review itself has to store it.
    exam.optAnswer(3)->setValue(true);
    exam.chkBookMark->setValue(1);
    // The flag stands for a filter left over from an earlier walk. Review must switch it off, as
    // the grid opens without a filter chosen.
    gblnRevUnansOnly = true;
    QPointer<VbLabel> question = exam.lblQuest(1);
    bool checked = false;
    env.modal().scripts["frmReview"] = [&](VbForm& f) {
        auto& grid = static_cast<frmReview&>(f);
        // The answer and bookmark on screen were stored before the grid was built.
        QCOMPARE(env.scalar("SELECT Answer FROM AnsSelected WHERE QId = 2").toInt(), 3);
        QCOMPARE(env.scalar("SELECT Bookmarked FROM QuestIds WHERE QId = 2").toInt(), 1);
        QCOMPARE(env.scalar("SELECT Incorrect FROM QuestIds WHERE QId = 2").toInt(), 1);
        QVERIFY(coloured(grid, 2));
        // Question 2 shows the "correct" picture although its stored verdict is wrong, since the
        // picture says only that an answer was given.
        QCOMPARE(attempted(grid, 2), QString("correct.gif"));
        QCOMPARE(attempted(grid, 3), QString("incorrect.gif"));
        QCOMPARE(gblnRevUnansOnly, false);
        QTest::mouseClick(grid.cmdClose, Qt::LeftButton);
        QVERIFY(grid.isUnloaded());
        checked = true;
    };
    QTest::mouseClick(exam.cmdReview, Qt::LeftButton);
    QVERIFY(checked);
    QCOMPARE(gintCurQId, 2);
    // The same label is still there, so closing the grid went back to the question without drawing
    // it again.
    QCOMPARE(exam.lblQuest(1), question.data());
    QVERIFY(!Forms::isLoaded<frmReview>());
    QVERIFY(Forms::isLoaded<frmExam>());
}

void TestReview::menus()
{
    TestEnv env;
    frmReview& r = Forms::get<frmReview>();
    // The actions are found by object name and triggered directly, so no menu has to be opened.
    // Help requests, modal forms and the end of the program are recorded by the test environment
    // and can be counted.
    r.findChild<QAction*>("mnuCont")->trigger();
    r.findChild<QAction*>("mnuDisc")->trigger();
    QCOMPARE(env.help().requests.size(), 2);
    QVERIFY(env.help().requests[0].startsWith("contents:"));
    QVERIFY(env.help().requests[1].endsWith("#software_license_agreement.htm"));
    r.findChild<QAction*>("mnuAbout")->trigger();
    QCOMPARE(env.modal().shown, QStringList{"frmAbout"});
    for (const char* disabled : {"mnuTesTr", "mnuSavRes", "mnuUser", "mnuAdminConfig", "mnuTxtSize", "mnuPrint"})
        QVERIFY2(!r.findChild<QAction*>(disabled)->isEnabled(), disabled);
    r.findChild<QAction*>("mnuExit")->trigger();
    QCOMPARE(env.processes().ends, 1);
}

// The row the arrows reach is marked by a frame in the highlight colour; the
// cells inside keep their own colour, the bookmark colour of a bookmarked row.
void TestReview::currentRowIsFramedAndKeepsItsColour()
{
    TestEnv env;
    env.addChoiceQuestions(1, 3);
    env.exec("INSERT INTO QuestIds (\"Index\", QId) VALUES (1, 1), (2, 2), (3, 3)");
    env.exec("INSERT INTO BookMark (QId) VALUES (2)");
    frmReview& r = Forms::get<frmReview>();
    Forms::show(r);
    // The highlight colour below is taken from the palette's active group, which the grid paints
    // with only while its window is active. Key presses need the active window too.
    QVERIFY(QTest::qWaitForWindowActive(&r));
    // Tabbed into, the grid makes its first question current.
    r.msgReview->setFocus(Qt::TabFocusReason);
    // Row 1 and not row 0, because the hidden header row cannot become current.
    QCOMPARE(r.msgReview->currentIndex().row(), 1);
    const QColor highlight = r.msgReview->palette().color(QPalette::Active, QPalette::Highlight);
    const QColor bookmark(255, 192, 192);
    const QColor plain(255, 255, 255);
    // Two pixels for each row are read from a fresh picture of the grid: one on the top edge for
    // the frame, one inside for the cell's own colour.
    auto look = [&] {
        const QImage image = r.msgReview->viewport()->grab().toImage();
        QStringList out;
        for (int row = 1; row <= 3; ++row) {
            // The question column's cell: its top edge and a point inside,
            // clear of the text, which starts at the cell's left.
            const QRect cell = r.msgReview->visualRect(r.msgReview->model()->index(row, 2));
            const QColor edge = image.pixelColor(cell.center().x(), cell.top());
            const QColor inside = image.pixelColor(cell.right() - 4, cell.center().y());
            // A colour that is neither of the two is put out by its name, so a failed comparison
            // shows what was painted.
            out << QString("%1%2").arg(edge == highlight ? "framed " : "").arg(inside == bookmark ? "bookmark"
                                                                                : inside == plain  ? "plain"
                                                                                                   : inside.name());
        }
        return out;
    };
    QCOMPARE(look(), (QStringList{"framed plain", "bookmark", "plain"}));
    QTest::keyClick(r.msgReview, Qt::Key_Down);
    QCOMPARE(r.msgReview->currentIndex().row(), 2);
    TestEnv::settle();
    // The frame has moved to row 2, which keeps the bookmark colour inside. A selection that fills
    // the cells would have hidden it.
    QCOMPARE(look(), (QStringList{"plain", "framed bookmark", "plain"}));
    QTest::keyClick(r.msgReview, Qt::Key_Down);
    TestEnv::settle();
    QCOMPARE(look(), (QStringList{"plain", "bookmark", "framed plain"}));
}

// The answered mark stands in the middle of its cell, across and down.
void TestReview::attemptedMarkIsCentred()
{
    TestEnv env;
    addMarkPictures(env);
    env.addChoiceQuestions(1, 2);
    env.exec("INSERT INTO QuestIds (\"Index\", QId) VALUES (1, 1), (2, 2)");
    // Question 1 is answered and question 2 is not, so both pictures are measured.
    env.exec("INSERT INTO AnsSelected VALUES (1, 3)");
    frmReview& r = Forms::get<frmReview>();
    Forms::show(r);
    // No row current: no frame round the cells.
    r.msgReview->setCurrentIndex(QModelIndex());
    TestEnv::settle();
    const QImage shown = r.msgReview->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QColor background(255, 255, 255);
    // The box round the pixels unlike the cell's colour, in a picture.
    auto inkBox = [&](const QImage& image, const QRect& area) {
        // The box starts as a null rectangle, and uniting a null rectangle with a pixel gives that
        // pixel. An area without any ink therefore returns an empty box, which the callers check
        // for.
        QRect box;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                if (image.pixelColor(x, y) != background)
                    box |= QRect(x, y, 1, 1);
            }
        }
        return box;
    };
    for (int row = 1; row <= 2; ++row) {
        const QModelIndex index = r.msgReview->model()->index(row, 3);
        const QIcon mark = index.data(Qt::DecorationRole).value<QIcon>();
        QVERIFY(!mark.isNull());
        // The picture alone on the cell's colour, as large as the grid draws it.
        const int side = r.msgReview->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, r.msgReview);
        // The icon may be smaller than the space the style allows and is not enlarged, so its
        // actual size is asked for first.
        const QPixmap alone = mark.pixmap(mark.actualSize(QSize(side, side)));
        QImage own(alone.size(), QImage::Format_RGB32);
        own.fill(background);
        // The temporary painter ends with this statement, so the image is complete before it is
        // read.
        QPainter(&own).drawPixmap(0, 0, alone);
        // The drawing need not sit in the middle of its own picture. Its margin is measured here,
        // so that the picture as a whole is checked for centring and not its ink.
        const QRect ownInk = inkBox(own, own.rect());
        QVERIFY(!ownInk.isEmpty());
        // The cell without its grid lines (the right and bottom pixel).
        const QRect cell = r.msgReview->visualRect(index).adjusted(0, 0, -1, -1);
        const QRect ink = inkBox(shown, cell);
        QVERIFY(!ink.isEmpty());
        // Where the picture's own edges fall in the cell.
        const QRect picture(ink.left() - ownInk.left(), ink.top() - ownInk.top(), own.width(), own.height());
        const int leftRoom = picture.left() - cell.left();
        const int rightRoom = cell.right() - picture.right();
        const int topRoom = picture.top() - cell.top();
        const int bottomRoom = cell.bottom() - picture.bottom();
        // One pixel of difference is allowed because the spare room can be odd. A picture 16 wide
        // in a cell of 101 leaves 85, which divides into 42 and 43.
        QVERIFY2(qAbs(leftRoom - rightRoom) <= 1 && qAbs(topRoom - bottomRoom) <= 1,
                 qPrintable(QString("row %1: %2 px left, %3 right, %4 above, %5 below")
                                .arg(row)
                                .arg(leftRoom)
                                .arg(rightRoom)
                                .arg(topRoom)
                                .arg(bottomRoom)));
    }
}

// Each case ends on a known question and says whether Previous is usable there. The cases return
// to the exam by Close, by a double click and by a filter.
void TestReview::previousAfterTheGrid_data()
{
    QTest::addColumn<int>("nexts");   // Next presses before Review
    QTest::addColumn<QString>("act"); // in the grid
    QTest::addColumn<int>("shown");   // the question then on screen
    QTest::addColumn<bool>("previous");
    QTest::newRow("Close on question 1") << 0 << "close" << 1 << false;
    QTest::newRow("Close on question 3") << 2 << "close" << 3 << true;
    // Two presses of Next lead to question 3, where Previous is on. Jumping back to question 1
    // must switch it off again.
    QTest::newRow("double click on question 1") << 2 << "row 1" << 1 << false;
    // The exam has not left question 1, so Previous was off before the grid. It must be on after
    // the jump to question 4.
    QTest::newRow("double click on question 4") << 0 << "row 4" << 4 << true;
    // Question 1 is answered: the walk of the unanswered ones starts at 2.
    QTest::newRow("first of the unanswered") << 1 << "unanswered" << 2 << false;
}

// The grid enables Previous as it opens; back in the exam window, Previous is
// off at the first question of the walk, so it never answers "You are at the
// first question" to a person who could see that already.
void TestReview::previousAfterTheGrid()
{
    QFETCH(int, nexts);
    QFETCH(QString, act);
    QFETCH(int, shown);
    QFETCH(bool, previous);
    TestEnv env;
    frmExam& exam = openFive(env, Mode::Learn);
    exam.optAnswer(2)->setValue(true);
    for (int i = 0; i < nexts; ++i)
        QTest::mouseClick(exam.cmdnext, Qt::LeftButton);
    env.modal().scripts["frmReview"] = [&](VbForm& f) {
        auto& grid = static_cast<frmReview&>(f);
        // This holds on question 1 as well, so the state found after the grid has closed was set
        // on the way back.
        QVERIFY(exam.cmdPrev->isEnabled());
        if (act == "close")
            QTest::mouseClick(grid.cmdClose, Qt::LeftButton);
        else if (act.startsWith("row "))
            doubleClick(grid, act.mid(4).toInt(), 2);
        else
            chooseFilter(grid, "Unanswered Questions only");
    };
    QTest::mouseClick(exam.cmdReview, Qt::LeftButton);
    QCOMPARE(env.modal().shown, QStringList{"frmReview"});
    QCOMPARE(gintCurQId, shown);
    QCOMPARE(exam.cmdPrev->isEnabled(), previous);
    // Where Previous is off there is nothing to press. The filtered walk ends here too, so the
    // step back below is tested among all questions, where the one before is the number less one.
    if (!previous)
        return;
    // One step back leads from 3 to 2 or from 4 to 3, without the message about the first
    // question.
    QTest::mouseClick(exam.cmdPrev, Qt::LeftButton);
    QVERIFY(env.msgs().shown.isEmpty());
    QCOMPARE(gintCurQId, shown - 1);
}

// The macro supplies main() with a QApplication, which the forms need. The moc file is included
// after it because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestReview)
#include "tst_review.moc"

// The grade form: scores by mode, the category grid, pass or fail, the ruler
// and its bars, the header, and the commands (Close, Print, Print Screen,
// Review Incorrect questions, resize and the menus).

#include "ExamKit.h"
#include "Forms.h"
#include "GradeSheet.h"
#include "Module1.h"
#include "TestBase.h"
#include "VbColor.h"
#include "VbLabel.h"
#include "VbOptionButton.h"
#include "frmExam.h"
#include "frmGrade.h"
#include "frmLogin.h"

#include <QAction>
#include <QFile>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>

#include <tuple>

using namespace Module1;

namespace {

// A question of category `cat` at place `index` of the test.
void addToTest(const TestEnv& env, int index, int qid, const QString& type, int cat)
{
    // Several questions can share a category. OR IGNORE passes over a category row that is already
    // stored, so the second question of a topic does not fail here on a duplicate key.
    env.exec("INSERT OR IGNORE INTO Categories (\"Index\", CatName) VALUES (?, ?)", {cat, QString("Topic %1").arg(cat)});
    env.exec("INSERT INTO Questions (QId, QName, QType, DiffLevel, ExhibitPath, Expln, CatInd) "
             "VALUES (?, ?, ?, 'B', 'NA', 'Why', ?)",
             {qid, QString("Question %1").arg(qid), type, cat});
    // "Index" is the place in the test and QId the question itself. They are kept apart on
    // purpose: categoryGrid puts question 31 at place 1, so code that mixes up the two fails
    // there.
    env.exec("INSERT INTO QuestIds (\"Index\", QId) VALUES (?, ?)", {index, qid});
}

// A single-choice question (option 2 correct), answered rightly or not.
void addSingle(const TestEnv& env, int index, int qid, int cat, bool right)
{
    addToTest(env, index, qid, "S", cat);
    for (int a = 1; a <= 3; ++a)
        env.exec("INSERT INTO Answers (QId, \"Index\", Answer, CorrectAns) VALUES (?, ?, ?, ?)",
                 {qid, a, QString("Option %1").arg(a), a == 2 ? 1 : 0});
    // A wrong answer is still an answer: option 1 is stored, not a missing row. Tests that need an
    // unanswered question have to build it another way, as unknownTypeCountsAsNotAnswered does
    // with a type code.
    env.exec("INSERT INTO AnsSelected (QId, Answer) VALUES (?, ?)", {qid, right ? 2 : 1});
}

// A testlet of two sub-questions with `right` of them right.
void addTestlet(const TestEnv& env, int index, int qid, int cat, int right)
{
    addToTest(env, index, qid, "TL", cat);
    env.exec("INSERT INTO Testlet_ScmQus (Qid, NoofQus) VALUES (?, 2)", {qid});
    // Sub-questions up to `right` score 1 and the rest 0. With right = 1 the scores are 1 and 0
    // against the stored count of 2, which is worth half a question. `right` should stay within 0
    // to 2.
    for (int s = 1; s <= 2; ++s)
        env.exec("INSERT INTO Testlet_ScsubQus (SubQid, Qid, score) VALUES (?, ?, ?)", {s, qid, s <= right ? 1 : 0});
}

// `n` single-choice questions of category 1, the first `right` answered rightly.
void singleTest(const TestEnv& env, int n, int right)
{
    // Ids start at 101, so that an id is not equal to its place. The percentage follows from the
    // arguments: n = 4 and right = 3 gives 75.
    for (int i = 1; i <= n; ++i)
        addSingle(env, i, 100 + i, 1, i <= right);
}

// The configuration row has to exist before the UPDATE, which has no WHERE and would change
// nothing in an empty table. Call this before loadGrade, since the form works out its scores from
// these values while it loads.
void configure(const TestEnv& env, int maxScore, int passPercentage)
{
    env.addConfiguration();
    env.exec("UPDATE AdminConfig SET MaxScore = ?, PassPercentage = ?", {maxScore, passPercentage});
}

// Grading happens while the form loads, so the answer rows, the configuration and the globals must
// be in place before this call. The reference is good until the form is unloaded; a test that
// closes the form has to call this again for a new one.
frmGrade& loadGrade()
{
    frmGrade& g = Forms::get<frmGrade>();
    Forms::show(g);
    return g;
}

// Reads the three columns of one grid row. A cell without an item gives an empty string instead of
// a null dereference, so the list keeps three entries and a missing cell shows up as a plain
// difference in QCOMPARE.
QStringList gridRow(const frmGrade& g, int row)
{
    QStringList out;
    for (int c = 0; c < 3; ++c)
        out << (g.msgReview->item(row, c) ? g.msgReview->item(row, c)->text() : QString());
    return out;
}

// Counts the page objects in the raw bytes of the PDF. The lookahead leaves out "/Type /Pages",
// the node of the page tree, which would add one to the count. A file that cannot be opened counts
// as 0 pages, which is how the print tests see that nothing was written.
int pdfPages(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    return int(QString::fromLatin1(f.readAll()).count(QRegularExpression("/Type\\s*/Page(?!s)")));
}

// Finds a menu entry by its object name. The result is null when no action has that name, and the
// callers use it unchecked, so renaming an action in the form stops the test with a crash instead
// of a failed comparison.
QAction* menuItem(const frmGrade& g, const char* name)
{
    return g.findChild<QAction*>(name);
}

}  // namespace

// scores and rulerStretch call the GradeSheet arithmetic alone. The other tests build a TestEnv,
// fill the tables, set the globals, load the form and then read its widgets. Qt Test runs the
// private slots in the order declared here and feeds a test from the slot of the same name ending
// in _data, so the two names must stay in step.
class TestGrade : public QObject {
    Q_OBJECT
private slots:
    void scores_data();
    void scores();
    void markerAndBars_data();
    void markerAndBars();
    void categoryGrid();
    void loadByMode_data();
    void loadByMode();
    void secondLoadStartsFromDesignCaptions();
    void emptyTest();
    void rulerAndHeader();
    void rulerStretch_data();
    void rulerStretch();
    void closeAfterTestShowsLogin();
    void systemUnloadShowsNothing();
    void closeWhileReviewingClosesTheExamWindow();
    void reviewIncorrectQuestions();
    void print_data();
    void print();
    void printScreenCopies();
    void resizeStoresWindowState();
    void helpMenus();
    void unknownTypeCountsAsNotAnswered();
    void headerValuesKeepToTheirRoom_data();
    void headerValuesKeepToTheirRoom();
};

// The expected examScore is compared in exam rows alone; the learn rows carry 0 there as a filler.
// In learn mode the maximum shown is 1000 whatever maxScore says, because LearnScores is not given
// it.
void TestGrade::scores_data()
{
    QTest::addColumn<bool>("exam");
    QTest::addColumn<int>("questions");
    QTest::addColumn<double>("right");
    QTest::addColumn<int>("maxScore");
    QTest::addColumn<int>("pass");
    QTest::addColumn<int>("examScore");
    QTest::addColumn<int>("scoreObt");
    QTest::addColumn<int>("passScore");
    QTest::addColumn<int>("maxShown");
    QTest::addColumn<int>("perObt");
    QTest::addColumn<bool>("passes");

    QTest::newRow("exam 45 of 60") << true << 60 << 45.0 << 1000 << 70 << 45 << 750 << 700 << 1000 << 75 << true;
    // Half points are dropped before the scores are worked out: 44.5 becomes 44, and 44 of 60 on a
    // scale of 1000 is 733. Keeping the half would give 741.
    QTest::newRow("exam 44.5 of 60") << true << 60 << 44.5 << 1000 << 70 << 44 << 733 << 700 << 1000 << 73 << true;
    // More right answers than questions are capped at the count, so 61 of 60 gives 60, the full
    // 1000 and 100 percent.
    QTest::newRow("exam right above the count") << true << 60 << 61.0 << 1000 << 70 << 60 << 1000 << 700 << 1000
                                                << 100 << true;
    // Reaching the pass mark exactly is a pass: 42 of 60 is 70 percent, and both the score and the
    // pass score come to 560 of 800.
    QTest::newRow("exam 42 of 60 at 70") << true << 60 << 42.0 << 800 << 70 << 42 << 560 << 560 << 800 << 70
                                         << true;
    QTest::newRow("exam 41 of 60 at 70") << true << 60 << 41.0 << 1000 << 70 << 41 << 683 << 700 << 1000 << 68
                                         << false;
    // This row and the next fix how halves round in learn mode: to the even neighbour. 1 of 8 is
    // 12.5 percent and becomes 12, while 3 of 8 is 37.5 and becomes 38. The score is then ten
    // times the rounded percentage, 120 and 380, not 125 and 375.
    QTest::newRow("learn 1 of 8") << false << 8 << 1.0 << 1000 << 70 << 0 << 120 << 700 << 1000 << 12 << false;
    QTest::newRow("learn 3 of 8") << false << 8 << 3.0 << 500 << 40 << 0 << 380 << 400 << 1000 << 38 << false;
    QTest::newRow("learn 7 of 10 at 70") << false << 10 << 7.0 << 1000 << 70 << 0 << 700 << 700 << 1000 << 70
                                         << true;
    QTest::newRow("learn 69 of 100 at 70") << false << 100 << 69.0 << 1000 << 70 << 0 << 690 << 700 << 1000 << 69
                                           << false;
}

void TestGrade::scores()
{
    QFETCH(bool, exam);
    QFETCH(int, questions);
    QFETCH(double, right);
    QFETCH(int, maxScore);
    QFETCH(int, pass);
    QFETCH(int, examScore);
    QFETCH(int, scoreObt);
    QFETCH(int, passScore);
    QFETCH(int, maxShown);
    QFETCH(int, perObt);
    QFETCH(bool, passes);

    // Passes takes the rounded percentage and the pass mark, not the two scores, so the verdict
    // asserted at the end depends on perObt being right first.
    const GradeScores s = exam ? GradeSheet::ExamScores(right, questions, maxScore, pass)
                               : GradeSheet::LearnScores(right, questions, pass);
    if (exam)
        QCOMPARE(s.examScore, examScore);
    QCOMPARE(s.scoreObt, scoreObt);
    QCOMPARE(s.passScore, passScore);
    QCOMPARE(s.maxScore, maxShown);
    QCOMPARE(s.perObt, perObt);
    QCOMPARE(GradeSheet::Passes(s.perObt, pass), passes);
}

// The marker moves 44 twips per percent from two starting points: 90 + 44 × pass below 50, and
// 1130 + 44 × pass from 50 on. So 49 gives 2246 and 50 gives 3330. The rows sit on both sides of
// that step and at the ends of the range.
void TestGrade::markerAndBars_data()
{
    QTest::addColumn<int>("pass");
    QTest::addColumn<int>("marker");
    QTest::addColumn<int>("perObt");
    QTest::addColumn<bool>("passVisible");
    QTest::addColumn<int>("passWidth");
    QTest::addColumn<bool>("failVisible");
    QTest::addColumn<int>("failLeft");
    QTest::addColumn<int>("failWidth");
    // The ruler as designed: left 300, width 5955.
    QTest::newRow("pass 49, obtained 75") << 49 << 2246 << 75 << true << 4425 << true << 4725 << 1530;
    // The obtained bar is 59 twips per percent and the other bar fills the remainder. For 1
    // percent the first is 59 wide, the second starts at 300 + 59 = 359 and is 5955 - 59 = 5896
    // wide.
    QTest::newRow("pass 50, obtained 1") << 50 << 3330 << 1 << true << 59 << true << 359 << 5896;
    // At 0 percent the obtained bar is hidden and the other starts at the ruler's left edge. Its
    // width is 5895, not the 5955 that the general sum would give, so this end is a case of its
    // own.
    QTest::newRow("pass 70, obtained 0") << 70 << 4210 << 0 << false << 0 << true << 300 << 5895;
    // At 100 percent the second bar is hidden and the first is 5875 wide, where 59 × 100 would be
    // 5900. The next row, 99 percent, still follows the sum: 59 × 99 = 5841.
    QTest::newRow("pass 100, obtained 100") << 100 << 5530 << 100 << true << 5875 << false << 0 << 0;
    QTest::newRow("pass 1, obtained 99") << 1 << 134 << 99 << true << 5841 << true << 6141 << 114;
}

void TestGrade::markerAndBars()
{
    QFETCH(int, pass);
    QFETCH(int, marker);
    QFETCH(int, perObt);
    QFETCH(bool, passVisible);
    QFETCH(int, passWidth);
    QFETCH(bool, failVisible);
    QFETCH(int, failLeft);
    QFETCH(int, failWidth);

    QCOMPARE(GradeSheet::PassMarkerLeft(pass), marker);
    const BarLayout b = GradeSheet::Bars(perObt, 300, 5955);
    QCOMPARE(b.passVisible, passVisible);
    QCOMPARE(b.failVisible, failVisible);
    // Position and width are checked just for a bar that is shown. The zeros in the data rows for
    // a hidden bar are fillers and promise nothing about its layout.
    if (passVisible) {
        QCOMPARE(b.passLeft, 300);
        QCOMPARE(b.passWidth, passWidth);
    }
    if (failVisible) {
        QCOMPARE(b.failLeft, failLeft);
        QCOMPARE(b.failWidth, failWidth);
    }

    // The form places them so.
    TestEnv env;
    configure(env, 1000, pass);
    {
        // A hundred questions make the number of right answers equal to the percentage wanted.
        // Each addSingle runs seven statements, so the 700 inserts go into one batch, which has to
        // be committed before the form reads the tables.
        Connection::Batch batch(gconDB);
        for (int i = 1; i <= 100; ++i)
            addSingle(env, i, i, 1, i <= perObt);
        batch.commit();
    }
    frmGrade& g = loadGrade();
    QCOMPARE(g.mintPerObt, perObt);
    QCOMPARE(Twips::left(g.RichTextBox1), marker);
    QCOMPARE(g.rtfPass->isVisible(), passVisible);
    QCOMPARE(g.rtfFail->isVisible(), failVisible);
    if (passVisible)
        QCOMPARE(Twips::width(g.rtfPass), passWidth);
    if (failVisible)
        QCOMPARE(Twips::left(g.rtfFail), failLeft);
}

void TestGrade::categoryGrid()
{
    TestEnv env;
    // The four topics cover different ways to reach a score: plain right and wrong answers,
    // partial credit from testlets, a category with nothing right, and a mix of a fill-in and a
    // hot spot.
    configure(env, 1000, 70);
    // Category 3 is listed first in the test but comes last in the grid.
    addSingle(env, 1, 31, 3, false);
    addSingle(env, 2, 11, 1, true);
    addSingle(env, 3, 12, 1, true);
    addSingle(env, 4, 13, 1, false);
    addTestlet(env, 5, 21, 2, 1);
    addTestlet(env, 6, 22, 2, 1);
    addToTest(env, 7, 41, "F1", 4);
    env.exec("INSERT INTO FillNBlankType1 (QID, AnsSrNo, Answer, AnsCtlVisible, AnsSel) VALUES (41, 1, 'ospf', 1, "
             "'OSPF')");
    // This hot spot gets no marker row at all, which counts as a wrong answer. The fill-in before
    // it is right although the letter case differs, so topic 4 comes to 1 of 2.
    addToTest(env, 8, 42, "HS", 4);

    frmGrade& g = loadGrade();
    QCOMPARE(g.msgReview->rowCount(), 5);
    QCOMPARE(gridRow(g, 0), (QStringList{"S.No", "Category", "Score obtained"}));
    // Two of three right is 66.67 percent, shown rounded as 67. Row 0 of the grid is the heading,
    // so category rows begin at 1 and the serial number equals the row.
    QCOMPARE(gridRow(g, 1), (QStringList{"1", "Topic 1", "67"}));
    // Two half-right testlets make one right answer of two.
    QCOMPARE(gridRow(g, 2), (QStringList{"2", "Topic 2", "50"}));
    QCOMPARE(gridRow(g, 3), (QStringList{"3", "Topic 3", "0"}));
    QCOMPARE(gridRow(g, 4), (QStringList{"4", "Topic 4", "50"}));
    // 2 + 0.5 + 0.5 + 1 of 8.
    QCOMPARE(g.mintPerObt, 50);

    // The verdicts of every type are recorded, fill-in and hot spot included.
    QCOMPARE(env.scalar("SELECT group_concat(QId) FROM (SELECT QId FROM QuestIds WHERE Incorrect = 1 ORDER BY QId)")
                 .toString(),
             QString("13,21,22,31,42"));
}

void TestGrade::loadByMode_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("scoreObt");
    QTest::addColumn<QString>("passScore");
    QTest::addColumn<QString>("maxScore");
    QTest::addColumn<QString>("result");
    QTest::addColumn<bool>("reviewButton");
    QTest::addColumn<QString>("saveCaption");
    // 3 of 4 right, MaxScore 800, pass 70.
    QTest::newRow("exam") << "exam" << "Score Obtained : 600" << "Pass Score : 560" << "Maximum Score : 800"
                          << "PASS" << true << "&Save Results";
    // The same answers give other figures than in the exam row, because learn mode uses a scale of
    // 1000 and not the stored MaxScore: 3 of 4 is 750 here and 600 of 800 there.
    QTest::newRow("learn") << "learn" << "Score Obtained : 750" << "Pass Score : 700" << "Maximum Score : 1000"
                           << "PASS" << true << "&Save Results";
    // The stored figures of a reopened result, graded against today's pass mark.
    QTest::newRow("saved result") << "saved" << "Score Obtained : 410" << "Pass Score : 650"
                                  << "Maximum Score : 900" << "FAIL" << false << "&Review Questions";
}

void TestGrade::loadByMode()
{
    QFETCH(QString, mode);
    QFETCH(QString, scoreObt);
    QFETCH(QString, passScore);
    QFETCH(QString, maxScore);
    QFETCH(QString, result);
    QFETCH(bool, reviewButton);
    QFETCH(QString, saveCaption);

    TestEnv env;
    configure(env, 800, 70);
    singleTest(env, 4, 3);
    gblnExamMode = mode == "exam";
    gintExamQuesCount = 4;
    gblnSavedResultView = mode == "saved";
    gstrWinState = "2";
    // Set to true beforehand so that the check after loading proves the form resets it. With the
    // flag already false the check would pass whether or not anything was done.
    gblnRevAfterGrade = true;
    // The preset must come before the form loads. Its values are the score, the percentage, the
    // maximum and the pass score, in that order. The verdict uses the 45 percent against the
    // configured 70, so it is a fail whatever the answer rows say, and those rows, with 3 of 4
    // right, would have passed.
    if (mode == "saved")
        frmGrade::PresetScores({410, 45, 900, 650});

    frmGrade& g = loadGrade();
    QCOMPARE(gblnRevAfterGrade, false);
    QCOMPARE(g.lblScoreObt->Caption(), scoreObt);
    QCOMPARE(g.lblPassScore->Caption(), passScore);
    QCOMPARE(g.lblMaxScore->Caption(), maxScore);
    QCOMPARE(g.lblResultDsip->Caption(), result);
    QCOMPARE(g.Result(), result == "PASS" ? QString("Pass") : QString("Fail"));
    QCOMPARE(g.cmdrevincor->isVisible(), reviewButton);
    QCOMPARE(g.cmdSave->text(), saveCaption);
    if (mode == "exam")
        QCOMPARE(gintExamScore, 3);
    const QColor colour = result == "PASS" ? QColor(0, 0xC0, 0) : QColor(0xFF, 0, 0);
    QCOMPARE(g.lblResultDsip->palette().color(QPalette::WindowText), colour);
    // The obtained bar turns red on a fail only.
    QCOMPARE(VbColor::backColor(g.rtfPass) == 0x000000FF, result == "FAIL");
}

void TestGrade::secondLoadStartsFromDesignCaptions()
{
    TestEnv env;
    configure(env, 1000, 70);
    singleTest(env, 8, 1);
    frmGrade& first = loadGrade();
    QCOMPARE(first.lblScoreObt->Caption(), QString("Score Obtained : 120"));
    QCOMPARE(first.lblResultDsip->Caption(), QString("FAIL"));
    // After the click has been settled the form is unloaded and `first` must not be used again.
    // The second half needs a new load, since the point is that texts and colours from a failed
    // test do not carry over.
    QTest::mouseClick(first.cmdClose, Qt::LeftButton);
    TestEnv::settle();
    QVERIFY(!Forms::isLoaded<frmGrade>());

    // With no WHERE, the update gives option 2, the correct one, to all eight questions. The score
    // rises from 120 to 1000 and the red bar colour has to be gone.
    env.exec("UPDATE AnsSelected SET Answer = 2");
    frmGrade& second = loadGrade();
    QCOMPARE(second.lblScoreObt->Caption(), QString("Score Obtained : 1000"));
    QCOMPARE(second.lblPassScore->Caption(), QString("Pass Score : 700"));
    QCOMPARE(second.lblResultDsip->Caption(), QString("PASS"));
    QVERIFY(VbColor::backColor(second.rtfPass) != 0x000000FF);
}

void TestGrade::emptyTest()
{
    TestEnv env;
    configure(env, 1000, 70);
    // With no questions the percentage would be a division by zero. Both modes have to give 0
    // instead, which is below the pass mark of 70, so the verdict is FAIL, the grid holds just its
    // heading and the obtained bar is hidden.
    for (bool exam : {false, true}) {
        gblnExamMode = exam;
        gintExamQuesCount = 0;
        frmGrade& g = loadGrade();
        QCOMPARE(g.msgReview->rowCount(), 1);
        QCOMPARE(g.mintPerObt, 0);
        QCOMPARE(g.lblScoreObt->Caption(), QString("Score Obtained : 0"));
        QCOMPARE(g.lblResultDsip->Caption(), QString("FAIL"));
        QVERIFY(!g.rtfPass->isVisible());
        Forms::unload(&g);
        TestEnv::settle();
    }
}

void TestGrade::rulerAndHeader()
{
    TestEnv env;
    configure(env, 1000, 70);
    singleTest(env, 2, 1);
    // German month names differ from English ones, so a date formatted with the default locale
    // would not read "5 Mar 2012". The default is put back directly after the load, ahead of the
    // comparisons, because a failed QCOMPARE leaves the function and would let German leak into
    // later tests.
    QLocale::setDefault(QLocale(QLocale::German));
    gstrCandidateName = "Ana O'Neil";
    gstrExamTitle = "G47-318 Practice Tests";
    // Month first: "03-05-2012" must come out as 5 March, not 3 May. The time is given as a QTime,
    // so the two globals also cover a text and a typed value as input.
    gvarExamDate = QString("03-05-2012");
    gvarExamTime = QTime(9, 7, 45);
    frmGrade& g = loadGrade();
    QLocale::setDefault(QLocale::c());

    const QStringList lines = g.rtfScale->toPlainText().split('\n');
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0], QString("|,,,,,,,,,|,,,,,,,,,|,,,,,,,,,|,,,,,,,,,|,,,,,,,,,|,,,,,,,,,|,,,,,,,,,|,,,,,,,,,|,,,,,,,,,"
                               "|,,,,,,,,,|"));
    // Ten groups of one bar and nine commas make 100 characters, and the closing bar makes 101, so
    // the character at index k stands for k percent.
    QCOMPARE(lines[0].size(), 101);
    QCOMPARE(lines[1], QString("0      10       20     30      40     50     60      70     80    90    100"));
    QCOMPARE(lines[2], QString("                        Percentage --->"));
    QTextCursor c(g.rtfScale->document());
    // charFormat describes the character before the cursor. Position 5 is inside the ruler line,
    // and the later position, three past the end of that line, is inside the line of numbers,
    // which must not be underlined.
    c.setPosition(5);
    QVERIFY(c.charFormat().fontUnderline());
    c.setPosition(lines[0].size() + 3);
    QVERIFY(!c.charFormat().fontUnderline());

    // The last mark and "100" stay inside the box, whatever the face's widths.
    QVERIFY2(g.rtfScale->document()->idealWidth() <= g.rtfScale->viewport()->width(),
             qPrintable(QString("ruler %1 px wide in a box of %2 px")
                            .arg(g.rtfScale->document()->idealWidth())
                            .arg(g.rtfScale->viewport()->width())));

    QCOMPARE(g.lblCandName1->Caption(), QString("Ana O'Neil"));
    QCOMPARE(g.lblExamName1->Caption(), QString("G47-318 Practice Tests"));
    QCOMPARE(g.lblDate1->Caption(), QString("5 Mar 2012"));
    QCOMPARE(g.lblTime1->Caption(), QString("09:07:45"));
    // Loading also writes the formatted texts back into the globals, so code that reads them
    // afterwards gets "5 Mar 2012" and not the original value.
    QCOMPARE(gvarExamDate.toString(), QString("5 Mar 2012"));
    QCOMPARE(gvarExamTime.toString(), QString("09:07:45"));
}

void TestGrade::rulerStretch_data()
{
    QTest::addColumn<double>("text");
    QTest::addColumn<double>("box");
    QTest::addColumn<int>("stretch");
    QTest::newRow("fits") << 380.0 << 397.0 << 100;
    QTest::newRow("exactly") << 397.0 << 397.0 << 100;
    // The factor is rounded down: 397 / 427 is 92.97 percent. At 93 the text would be 397.11 wide
    // and overrun the box, at 92 it is 392.84. Text that already fits stays at 100 and is not
    // widened.
    QTest::newRow("too wide") << 427.0 << 397.0 << 92;
    QTest::newRow("twice") << 794.0 << 397.0 << 50;
    // A box of width 0 gives 100, the unstretched size, instead of a factor of 0.
    QTest::newRow("no box yet") << 427.0 << 0.0 << 100;
}

void TestGrade::rulerStretch()
{
    QFETCH(double, text);
    QFETCH(double, box);
    QFETCH(int, stretch);
    QCOMPARE(GradeSheet::RulerStretch(text, box), stretch);
}

void TestGrade::closeAfterTestShowsLogin()
{
    TestEnv env;
    configure(env, 1000, 70);
    singleTest(env, 2, 1);
    gblnExamMode = true;
    gintExamQuesCount = 2;
    frmGrade& g = loadGrade();
    QTest::mouseClick(g.cmdClose, Qt::LeftButton);
    TestEnv::settle();
    QVERIFY(!Forms::isLoaded<frmGrade>());
    QVERIFY(Forms::isLoaded<frmLogin>());
    QVERIFY(Forms::loaded<frmLogin>()->isVisible());
    // Closing also ends exam mode, so the form loaded next is graded in learn mode.
    QCOMPARE(gblnExamMode, false);

    // The close box does the same.
    frmGrade& again = loadGrade();
    // The login form is still open from the first half. It has to go before the second close, or
    // the last check would find the old one and prove nothing.
    Forms::unload<frmLogin>();
    again.close();
    TestEnv::settle();
    QVERIFY(!Forms::isLoaded<frmGrade>());
    QVERIFY(Forms::isLoaded<frmLogin>());
}

void TestGrade::systemUnloadShowsNothing()
{
    TestEnv env;
    configure(env, 1000, 70);
    singleTest(env, 2, 1);
    gblnExamMode = true;
    gintExamQuesCount = 2;
    frmGrade& g = loadGrade();
    // Unloading with 2 as the second argument skips what the Close button does: no login form
    // appears and exam mode stays on.
    Forms::unload(&g, 2);
    TestEnv::settle();
    QVERIFY(!Forms::isLoaded<frmGrade>());
    QVERIFY(!Forms::isLoaded<frmLogin>());
    QCOMPARE(gblnExamMode, true);
}

void TestGrade::closeWhileReviewingClosesTheExamWindow()
{
    TestEnv env;
    env.addChoiceQuestions(1, 3);
    frmExam& exam = ExamKit::Open(env, ExamKit::Mode::Learn);
    Forms::unload(&exam, 2);  // closed without an end: the test grades what the rows below say
    TestEnv::settle();
    // Option 2 is the correct one, so question 2 is the one wrong answer. Without a wrong answer
    // the review button would show a message and open no exam window for the Close button to
    // close.
    env.exec("INSERT INTO AnsSelected (QId, Answer) VALUES (1, 2), (2, 1), (3, 2)");

    frmGrade& g = loadGrade();
    QTest::mouseClick(g.cmdrevincor, Qt::LeftButton);
    QVERIFY(Forms::isLoaded<frmExam>());
    QTest::mouseClick(g.cmdClose, Qt::LeftButton);
    TestEnv::settle();
    QVERIFY(!Forms::isLoaded<frmExam>());
    QVERIFY(!Forms::isLoaded<frmGrade>());
    // The exam window must go down with the grade form without asking whether to end the exam. The
    // filter looks for part of the text, so other messages do not matter here.
    QVERIFY(env.msgs().prompts().filter("end the exam").isEmpty());
}

void TestGrade::reviewIncorrectQuestions()
{
    TestEnv env;
    env.addChoiceQuestions(1, 4);
    // Question 4 has a fifth option, so a question drawn over it shows whether it was cleared.
    env.exec("INSERT INTO Answers (QId, \"Index\", Answer, CorrectAns) VALUES (4, 5, 'Option 4.5', 0)");
    frmExam& exam = ExamKit::Open(env, ExamKit::Mode::Learn);
    Forms::unload(&exam, 2);  // closed without an end: the test grades what the rows below say
    TestEnv::settle();

    // All right: nothing to review.
    env.exec("INSERT INTO AnsSelected (QId, Answer) VALUES (1, 2), (2, 2), (3, 2), (4, 2)");
    frmGrade& g = loadGrade();
    QTest::mouseClick(g.cmdrevincor, Qt::LeftButton);
    QCOMPARE(env.msgs().prompts(), QStringList{"Incorrect questions are not available"});
    QCOMPARE(env.msgs().shown.last().title, QString("Tessaro Trainer"));
    QCOMPARE(env.msgs().shown.last().buttons, int(vbOKOnly));
    QCOMPARE(gblnRevAfterGrade, false);
    QVERIFY(!Forms::isLoaded<frmExam>());
    Forms::unload(&g);
    TestEnv::settle();

    // Questions 2 and 4 wrong: the review opens on question 2.
    env.msgs().clear();
    // Option 3 is wrong for both questions. Places 2 and 4 are not neighbours, so the review has
    // to jump over question 3, which was answered correctly.
    env.exec("UPDATE AnsSelected SET Answer = 3 WHERE QId IN (2, 4)");
    frmGrade& h = loadGrade();
    QTest::mouseClick(h.cmdrevincor, Qt::LeftButton);
    QVERIFY(env.msgs().shown.isEmpty());
    QCOMPARE(gblnRevAfterGrade, true);
    QVERIFY(Forms::isLoaded<frmExam>());
    frmExam& review = *Forms::loaded<frmExam>();
    QVERIFY(review.isVisible());
    QCOMPARE(gintCurQId, 2);
    // mintCurQuesInd is the place in the whole test, while the label counts within the incorrect
    // questions. The first wrong question is therefore at place 2 and shown as "1 of 2".
    QCOMPARE(review.mintCurQuesInd, 2);
    QCOMPARE(review.lblslno->Caption(), QString("1 of 2"));
    QVERIFY(!review.cmdReview->isEnabled());
    QVERIFY(Forms::isLoaded<frmGrade>());
    QTest::mouseClick(review.cmdnext, Qt::LeftButton);
    QCOMPARE(gintCurQId, 4);
    QVERIFY(review.optAnswer(5));

    // The grade form stays usable beside the review: pressing again starts the
    // list afresh, and question 4's options do not stay under question 2.
    QTest::mouseClick(h.cmdrevincor, Qt::LeftButton);
    TestEnv::settle();
    QCOMPARE(gintCurQId, 2);
    QCOMPARE(review.lblslno->Caption(), QString("1 of 2"));
    QVERIFY(!review.optAnswer(5));
    QVERIFY(review.optAnswer(4));
}

void TestGrade::print_data()
{
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<bool>("printerThere");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QStringList>("messages");
    // The dialog is set to 3 copies in all the rows, yet one page is expected: the Print button
    // prints once whatever number is chosen. Print Screen, tested below, does follow the number.
    QTest::newRow("printed once") << true << true << 1 << QStringList{};
    QTest::newRow("dialog cancelled") << false << true << 0 << QStringList{};
    QTest::newRow("no printer") << true << false << 0
                                << QStringList{"482-Printer errorPlease connect the Printer"};
}

void TestGrade::print()
{
    QFETCH(bool, accepted);
    QFETCH(bool, printerThere);
    QFETCH(int, pages);
    QFETCH(QStringList, messages);
    TestEnv env;
    configure(env, 1000, 70);
    singleTest(env, 2, 1);
    const QString pdf = env.folder() + "/grade.pdf";
    // An empty path stands for a missing printer. The dialog still has to appear once in that
    // case, because the failure shows up when printing starts, after the user has accepted.
    env.printer().pdfPath = printerThere ? pdf : QString();
    env.printer().choice = {accepted, QPageLayout::Landscape, 3};
    frmGrade& g = loadGrade();
    QTest::mouseClick(g.cmdPrint, Qt::LeftButton);
    QCOMPARE(env.printer().dialogs, 1);
    QCOMPARE(pdfPages(pdf), pages);
    QCOMPARE(env.msgs().prompts(), messages);
    if (pages > 0)
        QCOMPARE(env.printer().orientations, QList<QPageLayout::Orientation>{QPageLayout::Landscape});
}

void TestGrade::printScreenCopies()
{
    TestEnv env;
    configure(env, 1000, 70);
    singleTest(env, 2, 1);
    const QString pdf = env.folder() + "/screen.pdf";
    env.printer().pdfPath = pdf;
    env.printer().choice = {true, QPageLayout::Portrait, 3};
    frmGrade& g = loadGrade();
    menuItem(g, "mnuScreen")->trigger();
    QCOMPARE(pdfPages(pdf), 3);

    // A failing printer is silent.
    env.printer().pdfPath.clear();
    // With the path empty, printing fails just as in the "no printer" row of print_data, but this
    // command must not show a message.
    menuItem(g, "mnuScreen")->trigger();
    QVERIFY(env.msgs().shown.isEmpty());
}

void TestGrade::resizeStoresWindowState()
{
    TestEnv env;
    configure(env, 1000, 70);
    singleTest(env, 2, 1);
    frmGrade& g = loadGrade();
    // The window state changes through the event loop, hence the retrying comparisons. Maximizing
    // comes first so that the later "0" must have been written by the second change and is not
    // left over from the start.
    g.setWindowStateValue(VbForm::vbMaximized);
    QTRY_COMPARE(gstrWinState, QString("2"));
    g.setWindowStateValue(VbForm::vbNormal);
    QTRY_COMPARE(gstrWinState, QString("0"));
}

void TestGrade::helpMenus()
{
    TestEnv env;
    configure(env, 1000, 70);
    singleTest(env, 2, 1);
    frmGrade& g = loadGrade();
    menuItem(g, "mnuCont")->trigger();
    menuItem(g, "mnuDisc")->trigger();
    QCOMPARE(env.help().requests.size(), 2);
    QVERIFY(env.help().requests[0].startsWith("contents:"));
    QVERIFY(env.help().requests[1].endsWith("#software_license_agreement.htm"));
    menuItem(g, "mnuAbout")->trigger();
    // The About entry opens a form next to the grade form, so at least two are loaded. The check
    // does not depend on what else may be open.
    QVERIFY(Forms::all().size() >= 2);
    // The entry's name is passed as the failure message, since the loop would otherwise not tell
    // which one was enabled. mnuUser is both disabled and checked.
    for (const char* disabled : {"mnuTesTr", "mnuSavRes", "mnuUser", "mnuAdminConfig", "mnuSize"})
        QVERIFY2(!menuItem(g, disabled)->isEnabled(), disabled);
    QVERIFY(menuItem(g, "mnuUser")->isChecked());
    QVERIFY(menuItem(g, "mnuScreen")->isEnabled());
}

// A question whose type code the program does not know cannot be answered:
// it scores nothing, is not offered as an incorrect answer, and where it is
// shown its page says what is wrong instead of staying empty.
void TestGrade::unknownTypeCountsAsNotAnswered()
{
    TestEnv env;
    configure(env, 1000, 70);
    addSingle(env, 1, 101, 1, false);
    addToTest(env, 2, 102, "XX", 1);
    addSingle(env, 3, 103, 1, true);
    // The older matching type is known: graded, though no page shows it.
    addToTest(env, 4, 104, "D", 1);

    frmGrade& g = loadGrade();
    // 101 wrong, 102 not answered, 103 and the empty matching right: 2 of 4.
    QCOMPARE(g.mintPerObt, 50);
    QCOMPARE(env.scalar("SELECT group_concat(QId) FROM (SELECT QId FROM QuestIds WHERE Incorrect = 1 ORDER BY QId)")
                 .toString(),
             QString("101"));
    QTest::mouseClick(g.cmdrevincor, Qt::LeftButton);
    frmExam* review = Forms::loaded<frmExam>();
    QVERIFY(review);
    QCOMPARE(gintCurQId, 101);
    QCOMPARE(review->lblslno->Caption(), QString("1 of 1"));
    // Question 102 is in the test but not in the review list, so question 101 is the last one
    // there. Pressing Next keeps it on screen and shows the message.
    QTest::mouseClick(review->cmdnext, Qt::LeftButton);
    QCOMPARE(gintCurQId, 101);
    QCOMPARE(env.msgs().prompts(), QStringList{"You are at the last question"});
    env.msgs().clear();
    Forms::unload(&g);
    TestEnv::settle();

    // Walking the test: the page of the unknown type says so, with the exclamation mark.
    frmExam& exam = ExamKit::Open(env, ExamKit::Mode::Learn);
    QCOMPARE(gintCurQId, 101);
    QTest::mouseClick(exam.cmdnext, Qt::LeftButton);
    QCOMPARE(gintCurQId, 102);
    QCOMPARE(env.msgs().prompts(), QStringList{"The data of question 102 is of an unknown type"});
    QCOMPARE(env.msgs().shown.last().buttons, int(vbExclamation));
    env.msgs().clear();
    // Two steps lead from 102 over 103 to 104. The messages were cleared first, so the empty list
    // at the end shows that the known type "D" does not bring up the warning.
    QTest::mouseClick(exam.cmdnext, Qt::LeftButton);
    QTest::mouseClick(exam.cmdnext, Qt::LeftButton);
    QCOMPARE(gintCurQId, 104);
    QCOMPARE(env.msgs().prompts(), QStringList());
}

void TestGrade::headerValuesKeepToTheirRoom_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("nameCut");
    QTest::addColumn<bool>("titleCut");
    QTest::newRow("short texts") << "Ana O'Neil" << "G47-318 Practice Tests" << false << false;
    // 40 characters, the sign-up's limit.
    QTest::newRow("longest name") << QString("W").repeated(40) << "G47-318 Practice Tests" << true << false;
    QTest::newRow("long title") << "Ana O'Neil"
                                << "G47-318 Implementing and Operating Enterprise Network Core Technologies Practice Tests"
                                << false << true;
}

// A value too long for the room before the next label ends there in an
// ellipsis, whole in its tooltip; on a wide screen the form's relayout gives
// it more room than its font grows, and more of it shows.
void TestGrade::headerValuesKeepToTheirRoom()
{
    QFETCH(QString, name);
    QFETCH(QString, title);
    QFETCH(bool, nameCut);
    QFETCH(bool, titleCut);
    TestEnv env;
    configure(env, 1000, 70);
    singleTest(env, 2, 1);
    gstrCandidateName = name;
    gstrExamTitle = title;
    gvarExamDate = QDate(2026, 12, 28);
    gvarExamTime = QTime(23, 59, 58);
    frmGrade& g = loadGrade();
    // Label positions and text widths are compared below, so the window has to be on screen with
    // its final layout first.
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    const QChar ellipsis(0x2026);
    QStringList shown;
    for (bool wide : {false, true}) {
        if (wide) {
            g.resize(1916, 1020);
            QTRY_COMPARE(g.size(), QSize(1916, 1020));
            TestEnv::settle();
        }
        // Each entry holds the label with the value, the label that follows it to the right, the
        // full text and whether it should be cut at the first size. At the wide size the expected
        // flag is ignored, because a text cut before may fit by then.
        for (const auto& [value, next, whole, cut] :
             {std::tuple<VbLabel*, VbLabel*, QString, bool>{g.lblCandName1, g.lblTime, name, nameCut},
              {g.lblExamName1, g.lblDate, title, titleCut}}) {
            QVERIFY2(value->geometry().right() < next->geometry().left(),
                     qPrintable(value->Caption() + " runs into " + next->Caption()));
            const bool isCut = value->Caption() != whole;
            if (!wide)
                QCOMPARE(isCut, cut);
            QCOMPARE(value->toolTip(), isCut ? whole : QString());
            if (isCut) {
                QVERIFY(value->Caption().endsWith(ellipsis));
                // Without its last character, the ellipsis, the caption must be the beginning of
                // the full text, so the cut takes nothing from the middle.
                QVERIFY(whole.startsWith(value->Caption().chopped(1)));
            }
            shown << value->Caption();
        }
    }
    // `shown` holds name and title at the first size, then name and title at the wide size, so
    // entry i + 2 is the same value after the resize. Just values that were cut at first have to
    // grow.
    for (int i = 0; i < 2; ++i) {
        if (shown[i] != QStringList{name, title}[i])
            QVERIFY2(shown[i + 2].size() > shown[i].size(), qPrintable(shown[i + 2] + " / " + shown[i]));
    }
    // The date and time stay whole before "Result :".
    QCOMPARE(g.lblDate1->Caption(), QString("28 Dec 2026"));
    QCOMPARE(g.lblTime1->Caption(), QString("23:59:58"));
}

// Q_OBJECT in a source file needs the generated .moc included at its end, or the class does not
// link. The macro supplies main, so this file becomes a program of its own.
QTEST_MAIN(TestGrade)
#include "tst_grade.moc"

// Figures for reopening a saved result of 1,000 and of 10,000 choice questions,
// next to the least the reopen must do: read the same file and insert the same
// rows with prepared statements in one transaction. Then a result of fill-in
// questions with every typed answer at the bound of 1,000 characters,
// reopened into the grade form and shown in Review Questions. Then result
// files of about 50 MB, each of one shape (a million answer lines for one
// question, millions of rows, the most questions, a file refused at its end),
// from a double click in the saved-results list to the grade form shown or
// the refusal. Prints; never fails on speed.

#include "ExamKit.h"
#include "Forms.h"
#include "GradeSheet.h"
#include "Median.h"
#include "Module1.h"
#include "ResultFile.h"
#include "SavedResults.h"
#include "SingleLineText.h"
#include "TestBase.h"
#include "frmExam.h"
#include "frmGrade.h"
#include "frmResBrief.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <cstdio>
#include <cstdlib>

using namespace Module1;

namespace {

// Runs behind each median for the choice-question results; the slower fill-in and large-file
// measurements have smaller counts of their own.
constexpr int kRuns = 9;
// Options per choice question. The row checks in measure rely on it: 1,000 questions must leave
// 4,000 AnsIds rows.
constexpr int kOptions = 4;
// Reopening may take twice as long as the plain reference. Like the other targets here, it is
// printed beside the figures and not enforced.
constexpr double kTargetRatio = 2.0;
// Tenfold questions may cost up to twelvefold time, a little above linear growth.
constexpr double kTargetGrowth = 12.0;

// Medians in milliseconds for the same saved file, rebuilt once by plain statements and once by
// the program.
struct Figures {
    double reference = 0;
    double reopen = 0;
};

// The test in the exam-state tables, saved as `name`.erf.
void saveTest(TestEnv& env, int questions, const QString& name)
{
    {
        // The batch covers the deletes as well as the inserts, and its block closes before the
        // tables are composed into a file.
        Connection::Batch batch(gconDB);
        env.exec("DELETE FROM Questions");
        env.exec("DELETE FROM Answers");
        env.exec("DELETE FROM Categories");
        env.exec("DELETE FROM QuestIds");
        env.exec("DELETE FROM AnsIds");
        env.exec("DELETE FROM AnsSelected");
        env.addChoiceQuestions(1, questions);
        for (int q = 1; q <= questions; ++q) {
            env.exec("INSERT INTO QuestIds (\"Index\", QId) VALUES (?, ?)", {q, q});
            // The index runs on through the whole test while the options are stored in reverse:
            // question 2 gets indexes 5 to 8 with AnsId 4, 3, 2, 1. The shown order thus differs
            // from the order of the ids.
            for (int a = 1; a <= kOptions; ++a)
                env.exec("INSERT INTO AnsIds VALUES (?, ?, ?)", {(q - 1) * kOptions + a, kOptions + 1 - a, q});
            // The chosen option rotates with the question number: question 1 chooses 2, question 3
            // chooses 4, question 4 chooses 1.
            env.exec("INSERT INTO AnsSelected VALUES (?, ?)", {q, 1 + q % kOptions});
        }
        batch.commit();
    }
    // Written once per size, before any timing; the reference and the reopening both read this
    // file.
    ResultFile::WriteAtomically(ResultFile::PathFor(name), ResultFile::Compose(gconDB));
}

// Takes the number after the first colon, with or without spaces around it: "ansid : 4" and
// "ansid:4" both give 4. Text that is no number gives 0, which is not reported.
int valueOf(const QByteArray& line)
{
    return line.mid(line.indexOf(':') + 1).trimmed().toInt();
}

// Read the file line by line and insert its rows through three prepared
// statements, in one transaction.
void reference(const QString& path, int questions)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        std::abort();
    // Uses the Qt database handle directly, so that the reference carries as little of the
    // program's own layers as possible.
    QSqlDatabase& db = gconDB.handle();
    db.transaction();
    // Constructing a QSqlQuery with SQL text runs it at once. Emptying the tables inside the
    // transaction lets each run insert into empty tables instead of piling its rows onto those of
    // the run before.
    for (const char* table : {"QuestIds", "AnsIds", "AnsSelected"})
        QSqlQuery(QString("DELETE FROM ") + table, db);
    // Prepared once and executed per row, so the SQL is not parsed again for each line of the
    // file.
    QSqlQuery question(db), option(db), chosen(db);
    question.prepare("INSERT INTO QuestIds (\"Index\", QId) VALUES (?, ?)");
    option.prepare("INSERT INTO AnsIds (\"Index\", AnsId, Qid) VALUES (?, ?, ?)");
    chosen.prepare("INSERT INTO AnsSelected (QId, Answer) VALUES (?, ?)");
    // The question id is carried from a qid line to the option lines after it, so a question's qid
    // must come before its answers. The position is not reset between questions, matching the
    // running index that saveTest wrote.
    int questionNo = 0, position = 0, qid = 0;
    while (!f.atEnd()) {
        const QByteArray line = f.readLine().trimmed();
        // No prefix tested here begins another, so the order of the tests does not matter:
        // "selansid" does not start with "ansid". Lines with other keys, such as the question
        // type, are passed over.
        if (line.startsWith("qid")) {
            qid = valueOf(line);
            question.addBindValue(++questionNo);
            question.addBindValue(qid);
            question.exec();
        } else if (line.startsWith("ansid")) {
            option.addBindValue(++position);
            option.addBindValue(valueOf(line));
            option.addBindValue(qid);
            option.exec();
        } else if (line.startsWith("selansid")) {
            chosen.addBindValue(qid);
            chosen.addBindValue(valueOf(line));
            chosen.exec();
        }
    }
    db.commit();
    // A count that differs means the file was not understood, and a reference that skipped rows
    // would look too fast.
    if (questionNo != questions)
        std::abort();
}

// Saves the test, then times both ways of rebuilding it from the same file. The row counts are
// checked after each, so the two medians stand for the same number of questions and options. The
// environment is shared between sizes; saveTest empties the tables first.
Figures measure(TestEnv& env, int questions)
{
    const QString name = QString("test%1").arg(questions);
    saveTest(env, questions, name);
    Figures f;
    f.reference = Median::Ms(kRuns, [&] { reference(ResultFile::PathFor(name), questions); });
    if (env.count("QuestIds") != questions || env.count("AnsIds") != questions * kOptions)
        std::abort();
    // Starts with the tables as the last reference run left them, so each reopening has a full set
    // of old rows to replace.
    f.reopen = Median::Ms(kRuns, [&] { SavedResults::Reopen(gconDB, name); });
    if (env.count("QuestIds") != questions || env.count("AnsIds") != questions * kOptions)
        std::abort();
    return f;
}

// The fill-in result: an exam's 60 questions of type F2 with their twelve
// blanks, every typed answer as long as a box takes.
constexpr int kFillQuestions = 60;
// Blanks per question; with 60 questions this makes 720 typed answers in the file.
constexpr int kBlanks = 12;
// Fewer runs than for choice questions, since each one also loads a window.
constexpr int kFillRuns = 5;

// The two times are separate medians: the review is timed on a grade form that is already loaded.
struct FillFigures {
    qint64 fileBytes = 0;
    double reopen = 0;  // file read and checked, tables rebuilt, the grade form loaded (it judges)
    double review = 0;  // Review Questions: the exam window over the grade form, its first question shown
};

// Fills the tables a picture question needs and saves the result. The picture is made first, and
// the rows refer to it by a path with a backslash.
void saveFillTest(TestEnv& env, const QString& name)
{
    ExamKit::MakePicture(env, "Images/fill.png", 400, 300);
    {
        Connection::Batch batch(gconDB);
        // The choice questions measured before share this environment, so their rows are removed
        // along with any earlier fill-in rows.
        for (const char* table : {"Questions", "Answers", "Categories", "QuestIds", "AnsIds", "AnsSelected",
                                  "FillNBlankType2", "Coordinates1", "Type1ImagePath"})
            env.exec(QString("DELETE FROM ") + table);
        for (int q = 1; q <= kFillQuestions; ++q) {
            ExamKit::AddQuestion(env, q, "F2", "Label the picture.");
            env.exec("INSERT INTO QuestIds (\"Index\", QId) VALUES (?, ?)", {q, q});
            env.exec("INSERT INTO Type1ImagePath (QID, ImgPathType1) VALUES (?, 'Images\\fill.png')", {q});
            env.exec("INSERT INTO Coordinates1 VALUES (?, 'PictureBox', 0, 0, 4500, 6000, 1)", {q});
            for (int b = 1; b <= kBlanks; ++b) {
                // The boxes step by 350 within the picture's 4500: blank 1 lies at 470, blank 12
                // at 4320.
                env.exec("INSERT INTO Coordinates1 VALUES (?, 'TextBox', ?, 300, 375, 1335, 1)", {q, 120 + 350 * b});
                // Every answer its own text, so that nothing along the way can share them.
                const QString label = QString("%1-%2 ").arg(q).arg(b);
                // The filler makes up exactly what the label leaves of the maximum. For question
                // 7, blank 3 the label "7-3 " takes 4 characters, and the rest is the letter k,
                // since (7 + 3) % 26 is 10.
                const QString typed = label + QString(SingleLineText::kMaximum - label.size(), QChar('a' + (q + b) % 26));
                // Odd blanks store the typed text as the answer and even blanks store "other", so
                // half of each question's blanks match and half do not. Judging therefore meets
                // both outcomes, and the matches compare texts of full length.
                env.exec("INSERT INTO FillNBlankType2 (QID, AnsSrNo, Answer, CtlVisible, AnsSel) VALUES (?, ?, ?, 1, ?)",
                         {q, b, b % 2 ? typed : QString("other"), typed});
            }
        }
        batch.commit();
    }
    ResultFile::WriteAtomically(ResultFile::PathFor(name), ResultFile::Compose(gconDB));
}

FillFigures measureFill(TestEnv& env)
{
    const QString name = "fill";
    env.addConfiguration();
    saveFillTest(env, name);
    FillFigures f;
    f.fileBytes = QFile(ResultFile::PathFor(name)).size();
    // Set before the grade form is first loaded, so that all runs load it as the view of a saved
    // result.
    gblnSavedResultView = true;
    gstrExamTitle = "G47-318 Practice Tests";
    frmGrade* grade = nullptr;
    f.reopen = Median::Ms(
        kFillRuns,
        [&] {
            SavedResults::Reopen(gconDB, name);
            frmGrade::PresetScores({});
            grade = &Forms::get<frmGrade>();
        },
        [&] {
            // Unloading between runs makes each timed run load the form again; a form left loaded
            // would take that work out of the figure.
            Forms::unload(grade);
            TestEnv::settle();
        });
    // The shortest typed answer in the table must have the full length, which shows that reopening
    // cut none of them short.
    if (env.count("QuestIds") != kFillQuestions
        || env.scalar("SELECT min(length(AnsSel)) FROM FillNBlankType2").toInt() != SingleLineText::kMaximum)
        std::abort();
    // The last cleanup above unloaded the form, so it is fetched again, and this time it stays
    // loaded through all the review runs.
    grade = &Forms::get<frmGrade>();
    f.review = Median::Ms(
        kFillRuns, [&] { QTest::mouseClick(grade->cmdSave, Qt::LeftButton); },
        [&] {
            // A click that opened no exam window would finish quickly and pass for a good figure,
            // so it ends the program instead.
            if (!Forms::isLoaded<frmExam>())
                std::abort();
            Forms::unload<frmExam>();
            TestEnv::settle();
        });
    Forms::unload(grade);
    TestEnv::settle();
    return f;
}

// Result files of about 50 MB, one shape each.
constexpr qint64 kLargeFileBytes = 50'000'000;
// Few runs, since each handles a file of up to about 50 MB and there are many shapes.
constexpr int kLargeRuns = 3;
// Printed in the heading as the bound; a slower shape is still reported like the others.
constexpr double kLargeBoundMs = 2000;

// The most answers (options shown and chosen, tree placements, hot-spot
// markers) a file may hold and be reopened, as the README states.
constexpr int kMostAnswers = 100000;

// Describes a file as a head, a repeated step and a tail, so that a large file can be built when
// its turn comes rather than all of them being held in memory together.
struct Shape {
    const char* name;
    QByteArray head;                      // written once
    std::function<QByteArray(int)> line;  // the lines of step i, repeated until the file is full
    QByteArray tail;                      // written once, at the end
    // The step counter starts at 0 and counts up, so -1 is never reached and size alone ends the
    // file.
    int steps = -1;                       // fewer steps than fill the file
};

// Appends whole steps until the size is reached, keeping room for the tail, so the file can exceed
// the target by part of a step. A shape with a step count may stop far below it. A step must
// return some bytes unless a count is set, or the size would never be reached.
QByteArray fill(const Shape& shape)
{
    QByteArray file = shape.head;
    // The extra 4096 bytes take the overshoot of the last step, so that appending need not move a
    // 50 MB buffer.
    file.reserve(kLargeFileBytes + 4096);
    for (int i = 0; file.size() < kLargeFileBytes - shape.tail.size() && i != shape.steps; ++i)
        file += shape.line(i);
    return file + shape.tail;
}

// A question of each type the shapes answer, in a bank of their own.
void largeFileBank(TestEnv& env)
{
    // The question ids 1 to 7 set here are written out in the heads of the shapes in
    // measureLargeFiles, so the two must be changed together.
    Connection::Batch batch(gconDB);
    for (const char* table : {"Questions", "Answers", "Categories", "QuestIds", "AnsIds", "AnsSelected",
                              "FillNBlankType1", "dragdroptype", "Testlet_ScmQus", "Testlet_ScsubQus", "Testlet_ScAns",
                              "Simulator_commands", "NodeQus", "NodeAns", "ImgCoord", "ResultsBrief", "AdminConfig",
                              "AdminDef", "user_font"})
        env.exec(QString("DELETE FROM ") + table);
    // Comes after the deletes, because measureFill may already have added a configuration to this
    // same environment.
    env.addConfiguration();
    env.addChoiceQuestions(1, 1);
    ExamKit::AddQuestion(env, 2, "F1", "A [] and a [] and a [].");
    ExamKit::AddQuestion(env, 3, "DT", "Drag [] and [].");
    ExamKit::AddQuestion(env, 4, "TL", "A scenario.");
    ExamKit::AddQuestion(env, 5, "SIM", "Configure the router.");
    ExamKit::AddQuestion(env, 6, "TW", "Place the items.");
    ExamKit::AddQuestion(env, 7, "HS", "Mark the switch.");
    // Twelve rows each, matching the shapes whose answer numbers cycle from 1 to 12.
    for (int b = 1; b <= 12; ++b) {
        env.exec("INSERT INTO FillNBlankType1 (QID, AnsSrNo, Answer, AnsCtlVisible) VALUES (2, ?, 'router', 1)", {b});
        env.exec("INSERT INTO dragdroptype (QID, AnsSrNo, Answer, AnsCtlVisible, dispcoranssrno) VALUES (3, ?, 'opt', 1, ?)",
                 {b, b});
        env.exec("INSERT INTO Simulator_commands (QId, \"Index\", Command) VALUES (5, ?, 'show run')", {b});
    }
    // Twelve sub-questions of four options, with option 2 the correct one in each. The testlet
    // shape names far more places than these.
    for (int sub = 1; sub <= 12; ++sub) {
        env.exec("INSERT INTO Testlet_ScsubQus VALUES (?, 'sub', 'S', 4, 0)", {sub});
        for (int a = 1; a <= 4; ++a)
            env.exec("INSERT INTO Testlet_ScAns VALUES (4, ?, ?, 'a', ?, 0)", {sub, a, a == 2 ? 1 : 0});
    }
    env.exec("INSERT INTO ImgCoord (QID, CtlType, CtlLeft, CtlTop, CtlWidth, CtlHeight) VALUES (7, 'Image', 100, 50, 900, 600)");
    // The line to be double-clicked. Its user is the one measureLargeFiles logs in, and its last
    // value is the file name that reopenLarge writes; changing one alone would break the link.
    env.exec("INSERT INTO ResultsBrief VALUES (1, 'Ann', 'learner1', 'G47-318 Practice Tests', '2012-03-05', '09:07:45', "
             "0, 700, 1000, 0, 'Fail', 'large')");
    batch.commit();
}

struct LargeFigures {
    double ms = 0;
    QString outcome;
};

// From the double click on the result's line to the grade form shown, or to the box that refuses it.
LargeFigures reopenLarge(TestEnv& env, const QByteArray& file)
{
    // Written once, outside the timed work; each shape replaces the file of the one before.
    ResultFile::WriteAtomically(ResultFile::PathFor("large"), file);
    LargeFigures f;
    // The timed work builds the list, selects the line and calls the double-click handler
    // directly. What came of it is read afterwards, while the windows and messages are still
    // there.
    f.ms = Median::Ms(
        kLargeRuns,
        [&] {
            auto& list = Forms::get<frmResBrief>();
            list.setCurrentLine(1);
            list.msgResults_DblClick();
        },
        [&] {
            // A message counts as a refusal even if a grade form is up as well. Otherwise the row
            // counts are taken from the rebuilt tables. Each run overwrites the outcome, so the
            // last one is printed.
            if (!env.msgs().shown.isEmpty())
                f.outcome = "refused: " + env.msgs().shown.last().prompt;
            else if (Forms::isLoaded<frmGrade>() && Forms::loaded<frmGrade>()->isVisible())
                f.outcome = QString("reopened, %1 questions, %2 option rows, %3 chosen, %4 placements, %5 markers")
                                .arg(env.count("QuestIds"))
                                .arg(env.count("AnsIds"))
                                .arg(env.count("AnsSelected"))
                                .arg(env.count("TvwAnsSelected"))
                                .arg(env.count("HsIconCoord"));
            else
                f.outcome = "neither reopened nor refused";
            // Without this, a refusal would still be listed at the next run, or the next shape,
            // and be taken for its outcome.
            env.msgs().shown.clear();
            Forms::unload<frmGrade>();
            Forms::unload<frmResBrief>();
            TestEnv::settle();
        });
    return f;
}

// Prepares the bank once, then builds, reopens and reports the shapes one at a time. The filter is
// a case-sensitive part of a shape's name: "TW" runs the two placement shapes.
void measureLargeFiles(TestEnv& env, const QString& only)
{
    largeFileBank(env);
    gstrUserName = "learner1";
    // Cycles from 1 to the modulus: with 4, the steps 0 to 4 give 1, 2, 3, 4, 1.
    auto n = [](int i, int modulo) { return QByteArray::number(1 + i % modulo); };
    const QByteArray typed = "anssel:show running-config interface\r\n";
    // One hot-spot marker. Its top and left cycle separately through 500 and 800 values, so a
    // position first repeats after 4,000 markers.
    auto marker = [&](int i) {
        return "Name:Pichsicon\r\nType:PictureBox\r\nTop:" + n(i, 500) + "\r\nLeft:" + n(i, 800) +
               "\r\nWidth:480\r\nHeight:480\r\nPath:Imageicon.jpg\r\n";
    };
    // Uses up the allowed number of answers exactly, so the shape that starts with this text tests
    // whether typed answers after it are still accepted.
    QByteArray markersAtTheBound = "qid : 7\r\nqtype : HS\r\n";
    for (int i = 0; i < kMostAnswers; ++i)
        markersAtTheBound += marker(i);
    // The first shapes run to the full size; those given kMostAnswers stop at the bound itself. In
    // the testlet shape, dividing by 30,000 gives each step its own pair: step 0 is answer 1 of
    // sub-question 1, step 30,000 is answer 1 of sub-question 2. The steps capture local variables
    // by reference, so the list must not outlive this function.
    const QList<Shape> shapes = {
        {"F1: typed answers of one question", "qid : 2\r\nqtype : F1\r\n",
         [&](int i) { return "ansid:" + n(i, 12) + "\r\n" + typed; }, {}},
        {"DT: placed options of one question", "qid : 3\r\nqtype : DT\r\n",
         [&](int i) { return "ansid : " + n(i, 12) + "\r\nansrand : " + n(i, 7) + "\r\nanssel : " + n(i, 5) + "\r\n"; },
         {}},
        {"TL: every answer a place of its own", "qid : 4\r\nqtype : TL\r\n",
         [&](int i) { return "ansid:" + n(i, 30000) + "\r\nscsubqid:" + n(i / 30000, 30000) + "\r\nanssel:1\r\n"; },
         {}},
        {"SIM: typed commands of one question", "qid : 5\r\nqtype : SIM\r\n",
         [&](int i) { return "ansid : " + n(i, 12) + "\r\n"; }, {}},
        {"S: option lines of one question", "qid : 1\r\nqtype : S\r\n",
         [&](int i) { return "ansid : " + n(i, 4) + "\r\n"; }, {}},
        {"S: chosen options of one question", "qid : 1\r\nqtype : S\r\n",
         [&](int i) { return "selansid : " + n(i, 4) + "\r\n"; }, {}},
        {"TW: placements of one question", "qid : 6\r\nqtype : TW\r\n",
         [&](int i) { return "ansid:" + n(i, 9) + "\r\nlinknodeid:" + n(i, 5) + "\r\n"; }, {}},
        {"HS: markers of one question", "qid : 7\r\nqtype : HS\r\n", marker, {}},
        {"S: 100,000 option lines", "qid : 1\r\nqtype : S\r\n", [&](int i) { return "ansid : " + n(i, 4) + "\r\n"; },
         {}, kMostAnswers},
        {"S: 100,000 chosen options", "qid : 1\r\nqtype : S\r\n",
         [&](int i) { return "selansid : " + n(i, 4) + "\r\n"; }, {}, kMostAnswers},
        {"TW: 100,000 placements", "qid : 6\r\nqtype : TW\r\n",
         [&](int i) { return "ansid:" + n(i, 9) + "\r\nlinknodeid:" + n(i, 5) + "\r\n"; }, {}, kMostAnswers},
        {"HS: 100,000 markers", "qid : 7\r\nqtype : HS\r\n", marker, {}, kMostAnswers},
        {"HS: 100,000 markers, then typed answers", markersAtTheBound + "qid : 2\r\nqtype : F1\r\n",
         [&](int i) { return "ansid:" + n(i, 12) + "\r\n" + typed; }, {}},
        {"32,767 fill-in questions", {},
         [&](int i) {
             // Steps 0 to 32,766 each open a question, alternating between ids 1 and 2. At about
             // 1,400 bytes a step they make some 46 MB, so the later steps add answers to the last
             // question until the file is full.
             QByteArray q = i < 32767 ? "qid : " + n(i, 2) + "\r\nqtype : F1\r\n" : QByteArray();
             return q + "ansid:" + n(i, 12) + "\r\n" + typed.repeated(36);
         },
         {}},
        {"refused: 32,768 questions", {},
         [&](int i) { return "qid : " + n(i, 2) + "\r\nqtype : F1\r\nansid:1\r\n" + typed.repeated(30); }, {}},
        {"refused: an answer past the bound at the end", "qid : 2\r\nqtype : F1\r\n",
         [&](int i) { return "ansid:" + n(i, 12) + "\r\n" + typed; },
         "ansid:1\r\nanssel:" + QByteArray(1001, 'x') + "\r\n"},
    };
    std::printf("result files of about %.0f MB, each of one shape: from the double click in the saved-results list to "
                "the grade form shown or the refusal, median of %d runs (bound: %.0f ms)\n",
                kLargeFileBytes / 1e6, kLargeRuns, kLargeBoundMs);
    for (const Shape& shape : shapes) {
        // An empty filter is contained in every name, so it lets all shapes through.
        if (!QString(shape.name).contains(only))
            continue;
        // Built outside the timing and released before the next shape, so one such file is held
        // here at a time.
        const QByteArray file = fill(shape);
        const LargeFigures f = reopenLarge(env, file);
        std::printf("  %-46s %6.1f MB %9.1f ms   %s\n", shape.name, file.size() / 1e6, f.ms, qPrintable(f.outcome));
    }
}

}  // namespace

// The stages share one environment, and each empties the tables it fills. The large files come
// last, as their bank replaces the questions of the stages before.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestEnv env;
    // A name given: only the large files whose shape it names.
    if (argc > 1) {
        measureLargeFiles(env, QString::fromLocal8Bit(argv[1]));
        return 0;
    }
    const Figures small = measure(env, 1000);
    const Figures large = measure(env, 10000);

    std::printf("reopening a result file of choice questions (%d options each), median of %d runs\n", kOptions,
                kRuns);
    std::printf("  questions   reference ms   reopen ms   reopen/reference (target: within %.0fx)\n", kTargetRatio);
    std::printf("  %9d   %12.2f   %9.2f   x%.2f\n", 1000, small.reference, small.reopen,
                small.reopen / small.reference);
    std::printf("  %9d   %12.2f   %9.2f   x%.2f\n", 10000, large.reference, large.reopen,
                large.reopen / large.reference);
    // Compares each way with itself across the sizes, so a reopening that grows faster than the
    // plain inserts shows up here even if both ratios above look good.
    std::printf("  10,000 against 1,000: reopen x%.2f, reference x%.2f (target: reopen within %.0fx)\n",
                large.reopen / small.reopen, large.reference / small.reference, kTargetGrowth);

    const FillFigures fill = measureFill(env);
    std::printf("a result of %d fill-in questions of %d blanks, every typed answer %d characters (%.1f MB), "
                "median of %d runs\n",
                kFillQuestions, kBlanks, SingleLineText::kMaximum, fill.fileBytes / 1e6, kFillRuns);
    std::printf("  reopen into the grade form ms   %9.2f   (target: within 1000)\n", fill.reopen);
    std::printf("  Review Questions ms             %9.2f   (target: within 1000)\n", fill.review);

    measureLargeFiles(env, QString());
    return 0;
}

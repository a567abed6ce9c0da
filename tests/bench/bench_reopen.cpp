// Figures for reopening a saved result of 1,000 and of 10,000 choice questions,
// next to the least the reopen must do: read the same file and insert the same
// rows with prepared statements in one transaction. Then a result of fill-in
// questions with every typed answer at the bound of 1,000 characters,
// reopened into the grade form and shown in Review Questions. Prints; never
// fails on speed.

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

constexpr int kRuns = 9;
constexpr int kOptions = 4;
constexpr double kTargetRatio = 2.0;
constexpr double kTargetGrowth = 12.0;

struct Figures {
    double reference = 0;
    double reopen = 0;
};

// The test in the exam-state tables, saved as `name`.erf.
void saveTest(TestEnv& env, int questions, const QString& name)
{
    {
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
            for (int a = 1; a <= kOptions; ++a)
                env.exec("INSERT INTO AnsIds VALUES (?, ?, ?)", {(q - 1) * kOptions + a, kOptions + 1 - a, q});
            env.exec("INSERT INTO AnsSelected VALUES (?, ?)", {q, 1 + q % kOptions});
        }
        batch.commit();
    }
    ResultFile::WriteAtomically(ResultFile::PathFor(name), ResultFile::Compose(gconDB));
}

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
    QSqlDatabase& db = gconDB.handle();
    db.transaction();
    for (const char* table : {"QuestIds", "AnsIds", "AnsSelected"})
        QSqlQuery(QString("DELETE FROM ") + table, db);
    QSqlQuery question(db), option(db), chosen(db);
    question.prepare("INSERT INTO QuestIds (\"Index\", QId) VALUES (?, ?)");
    option.prepare("INSERT INTO AnsIds (\"Index\", AnsId, Qid) VALUES (?, ?, ?)");
    chosen.prepare("INSERT INTO AnsSelected (QId, Answer) VALUES (?, ?)");
    int questionNo = 0, position = 0, qid = 0;
    while (!f.atEnd()) {
        const QByteArray line = f.readLine().trimmed();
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
    if (questionNo != questions)
        std::abort();
}

Figures measure(TestEnv& env, int questions)
{
    const QString name = QString("test%1").arg(questions);
    saveTest(env, questions, name);
    Figures f;
    f.reference = Median::Ms(kRuns, [&] { reference(ResultFile::PathFor(name), questions); });
    if (env.count("QuestIds") != questions || env.count("AnsIds") != questions * kOptions)
        std::abort();
    f.reopen = Median::Ms(kRuns, [&] { SavedResults::Reopen(gconDB, name); });
    if (env.count("QuestIds") != questions || env.count("AnsIds") != questions * kOptions)
        std::abort();
    return f;
}

// The fill-in result: an exam's 60 questions of type F2 with their twelve
// blanks, every typed answer as long as a box takes.
constexpr int kFillQuestions = 60;
constexpr int kBlanks = 12;
constexpr int kFillRuns = 5;

struct FillFigures {
    qint64 fileBytes = 0;
    double reopen = 0;  // file read and checked, tables rebuilt, the grade form loaded (it judges)
    double review = 0;  // Review Questions: the exam window over the grade form, its first question shown
};

void saveFillTest(TestEnv& env, const QString& name)
{
    ExamKit::MakePicture(env, "Images/fill.png", 400, 300);
    {
        Connection::Batch batch(gconDB);
        for (const char* table : {"Questions", "Answers", "Categories", "QuestIds", "AnsIds", "AnsSelected",
                                  "FillNBlankType2", "Coordinates1", "Type1ImagePath"})
            env.exec(QString("DELETE FROM ") + table);
        for (int q = 1; q <= kFillQuestions; ++q) {
            ExamKit::AddQuestion(env, q, "F2", "Label the picture.");
            env.exec("INSERT INTO QuestIds (\"Index\", QId) VALUES (?, ?)", {q, q});
            env.exec("INSERT INTO Type1ImagePath (QID, ImgPathType1) VALUES (?, 'Images\\fill.png')", {q});
            env.exec("INSERT INTO Coordinates1 VALUES (?, 'PictureBox', 0, 0, 4500, 6000, 1)", {q});
            for (int b = 1; b <= kBlanks; ++b) {
                env.exec("INSERT INTO Coordinates1 VALUES (?, 'TextBox', ?, 300, 375, 1335, 1)", {q, 120 + 350 * b});
                // Every answer its own text, so that nothing along the way can share them.
                const QString label = QString("%1-%2 ").arg(q).arg(b);
                const QString typed = label + QString(SingleLineText::kMaximum - label.size(), QChar('a' + (q + b) % 26));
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
            Forms::unload(grade);
            TestEnv::settle();
        });
    if (env.count("QuestIds") != kFillQuestions
        || env.scalar("SELECT min(length(AnsSel)) FROM FillNBlankType2").toInt() != SingleLineText::kMaximum)
        std::abort();
    grade = &Forms::get<frmGrade>();
    f.review = Median::Ms(
        kFillRuns, [&] { QTest::mouseClick(grade->cmdSave, Qt::LeftButton); },
        [&] {
            if (!Forms::isLoaded<frmExam>())
                std::abort();
            Forms::unload<frmExam>();
            TestEnv::settle();
        });
    Forms::unload(grade);
    TestEnv::settle();
    return f;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestEnv env;
    const Figures small = measure(env, 1000);
    const Figures large = measure(env, 10000);

    std::printf("reopening a result file of choice questions (%d options each), median of %d runs\n", kOptions,
                kRuns);
    std::printf("  questions   reference ms   reopen ms   reopen/reference (target: within %.0fx)\n", kTargetRatio);
    std::printf("  %9d   %12.2f   %9.2f   x%.2f\n", 1000, small.reference, small.reopen,
                small.reopen / small.reference);
    std::printf("  %9d   %12.2f   %9.2f   x%.2f\n", 10000, large.reference, large.reopen,
                large.reopen / large.reference);
    std::printf("  10,000 against 1,000: reopen x%.2f, reference x%.2f (target: reopen within %.0fx)\n",
                large.reopen / small.reopen, large.reference / small.reference, kTargetGrowth);

    const FillFigures fill = measureFill(env);
    std::printf("a result of %d fill-in questions of %d blanks, every typed answer %d characters (%.1f MB), "
                "median of %d runs\n",
                kFillQuestions, kBlanks, SingleLineText::kMaximum, fill.fileBytes / 1e6, kFillRuns);
    std::printf("  reopen into the grade form ms   %9.2f   (target: within 1000)\n", fill.reopen);
    std::printf("  Review Questions ms             %9.2f   (target: within 1000)\n", fill.review);
    return 0;
}

// Figures for the draw of a test from a large bank, next to a plain query of
// 60 random rows of the same table. Prints; never fails on speed.

#include "Median.h"
#include "Module1.h"
#include "QuestionDraw.h"
#include "TestBase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace Module1;

namespace {

constexpr int kBank = 20000;
constexpr int kRuns = 25;

// Fills the bank with single-choice questions of four options each, all in category 1, so 20000
// questions bring 80000 options. One batch holds all the inserts.
void buildBank(const TestEnv& env)
{
    Connection::Batch batch(gconDB);
    env.exec("INSERT INTO Categories (\"Index\", CatName) VALUES (1, 'General')");
    const char* levels[] = {"B", "I", "E"};
    // Each round writes 200 questions with 4 bound values each, 800 in one statement. kBank has to
    // stay a multiple of 200, or the last round goes past it.
    for (int first = 1; first <= kBank; first += 200) {
        QVariantList q, a;
        QStringList qRows, aRows;
        for (int id = first; id < first + 200; ++id) {
            // The levels take turns by id: question 1 gets "I", 2 gets "E" and 3 gets "B".
            q << id << QString("Question %1 with a text of ordinary length for a practice exam item").arg(id)
              << levels[id % 3] << QString("An explanation of a few sentences for question %1.").arg(id);
            qRows << "(?, ?, 'S', ?, 'NA', ?, 1)";
            // Option 2 is the correct one throughout.
            for (int o = 1; o <= 4; ++o) {
                a << id << o << QString("Option %1 of question %2").arg(o).arg(id) << (o == 2 ? 1 : 0);
                aRows << "(?, ?, ?, ?)";
            }
        }
        env.exec("INSERT INTO Questions (QId, QName, QType, DiffLevel, ExhibitPath, Expln, CatInd) VALUES "
                     + qRows.join(", "),
                 q);
        // 800 options need 3200 bound values: four statements keep within 999 each.
        for (int part = 0; part < 4; ++part)
            env.exec("INSERT INTO Answers (QId, \"Index\", Answer, CorrectAns) VALUES "
                         + aRows.mid(part * 200, 200).join(", "),
                     a.mid(part * 800, 800));
    }
    batch.commit();
}

double medianMs(const std::function<void()>& work)
{
    return Median::Ms(kRuns, work);
}

// Each timed run starts with this, so rows do not pile up from run to run; its cost is part of all
// three figures.
void emptyTest()
{
    gconDB.Execute("DELETE FROM QuestIds");
    gconDB.Execute("DELETE FROM AnsIds");
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestEnv env;
    buildBank(env);
    gblnExamMode = true;

    // The reference does the draw's kind of work plainly: 60 random questions,
    // their options, and the rows of the test written in one transaction.
    const double reference = medianMs([] {
        emptyTest();
        Recordset rs = gconDB.OpenRecordset("SELECT QId FROM Questions ORDER BY RANDOM() LIMIT 60");
        // Fewer rows would make the reference too cheap and the ratios wrong.
        if (rs.RecordCount() != 60)
            std::abort();
        QStringList ids;
        for (; !rs.Eof(); rs.MoveNext())
            ids << rs.Fields(0).toString();
        Recordset answers = gconDB.OpenRecordset("SELECT QId, \"Index\" FROM Answers WHERE QId IN (" + ids.join(',')
                                                 + ") ORDER BY QId, \"Index\"");
        // The batch opens after both queries, so it spans the inserts alone.
        Connection::Batch batch(gconDB);
        for (int i = 0; i < ids.size(); ++i)
            gconDB.Execute("INSERT INTO QuestIds (\"Index\", QId) VALUES (?, ?)", {i + 1, ids[i].toInt()});
        for (; !answers.Eof(); answers.MoveNext())
            gconDB.Execute("INSERT INTO AnsIds (\"Index\", AnsId, Qid) VALUES (?, ?, ?)",
                           {answers.Fields(1), answers.Fields(1), answers.Fields(0)});
        batch.commit();
    });
    const double exam = medianMs([] {
        emptyTest();
        // 99 exams of 60 questions take up 5940, so exam 100 starts at 5941.
        QuestionDraw::FetchQuest("Questions", 60, true, false, 99 * 60 + 1);
    });
    const double finalExam = medianMs([] {
        emptyTest();
        // The flag is not cleared again, so this measurement has to come after the one for exam
        // 100.
        gblnFinalExam = true;
        QuestionDraw::FetchQuest("Questions", 60, true, false, 1);
    });
    // Checks what the last final-exam run left behind: 60 questions with 4 options each make 240
    // rows. Earlier runs were emptied away and are not covered.
    if (env.count("QuestIds") != 60 || env.count("AnsIds") != 240)
        std::abort();

    std::printf("bank of %d questions, median of %d runs\n", kBank, kRuns);
    std::printf("  reference: 60 random rows, their options, rows written %7.2f ms\n", reference);
    std::printf("  exam 100 (60 questions + option order)              %7.2f ms   x%.2f\n", exam, exam / reference);
    std::printf("  final exam (60 of the whole bank + option order)    %7.2f ms   x%.2f\n", finalExam,
                finalExam / reference);
    return 0;
}

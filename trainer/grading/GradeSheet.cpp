/*
 * Turns the judged answers of a test into the figures and positions of the grade form. GradeTest
 * alone touches the database: it judges the test, sums credit by category and stores the verdicts.
 * Its total feeds the exam or learn scores, whose rounded percentage then sizes the bars and
 * decides the pass. The rest is plain arithmetic and text conversion without shared state.
 */
#include "GradeSheet.h"

#include "AnswerJudge.h"
#include "Module1.h"
#include "Twips.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <QLocale>

using namespace Module1;

namespace {

// The ruler: 59 twips per percent from its left edge.
constexpr int kTwipsPerPercent = 59;
// The remaining bar of a test without a right answer, and the obtained bar of
// a test with all right, stop short of the ruler's right edge by these.
constexpr int kFailBarShortfall = 60;
constexpr int kPassBarShortfall = 80;
// The pass marker: 44 twips per percent from one of two origins.
constexpr int kMarkerTwipsPerPercent = 44;
constexpr int kMarkerOriginFromHalf = 1130;
constexpr int kMarkerOriginBelowHalf = 90;

// An exact half goes to the even neighbour: 62.5 gives 62, 63.5 gives 64.
int Nearest(double value)
{
    return Twips::roundHalfEven(value);
}

}  // namespace

int CategoryTally::Percent() const
{
    return questions == 0 ? 0 : Nearest(right * 100.0 / questions);
}

namespace GradeSheet {

TestTally GradeTest()
{
    const QMap<int, AnswerJudge::Verdict> verdicts = AnswerJudge::JudgeTest();

    // The order by CatInd is what lets the loop build each category in one run. The LEFT JOIN
    // keeps a question whose category has no row; its name is then empty.
    Recordset rs = gconDB.OpenRecordset(
        "SELECT Questions.QType, Questions.CatInd, QuestIds.QId, Categories.CatName FROM QuestIds "
        "INNER JOIN Questions ON Questions.QId = QuestIds.QId "
        "LEFT JOIN Categories ON Categories.\"Index\" = Questions.CatInd "
        "ORDER BY Questions.CatInd, QuestIds.\"Index\"");

    TestTally tally;
    QMap<int, bool> rightByQid;
    for (; !rs.Eof(); rs.MoveNext()) {
        const int catInd = rs.Fields(1).toInt();
        const int qid = rs.Fields(2).toInt();
        if (tally.categories.isEmpty() || tally.categories.last().catInd != catInd) {
            CategoryTally next;
            next.serial = int(tally.categories.size()) + 1;
            next.catInd = catInd;
            next.name = rs.Fields(3).toString();
            tally.categories.append(next);
        }
        CategoryTally& category = tally.categories.last();
        tally.questions += 1;
        category.questions += 1;
        // A QId without a verdict yields the default one, wrong and without credit. Credit and
        // verdict can differ: a testlet with 3 of 4 sub-questions right adds 0.75 but is recorded
        // as wrong.
        const AnswerJudge::Verdict v = verdicts.value(qid);
        category.right += v.credit;
        tally.totalRight += v.credit;
        // Every judged type records its verdict, so the review of incorrect
        // answers offers every question the score counts as wrong. A question
        // of a type this program does not know cannot be answered: it scores
        // as not answered and is never offered as an incorrect answer, which
        // would open on a page with nothing to review.
        rightByQid.insert(qid, v.right || !AnswerJudge::KnowsType(rs.Fields(0).toString()));
    }
    AnswerJudge::WriteVerdicts(rightByQid);
    return tally;
}

GradeScores ExamScores(double totalRight, int examQuesCount, int maxScore, int passPercentage)
{
    GradeScores s;
    // Rounded before anything is derived from it, so score and percentage rest on whole answers:
    // 41.5 of 60 becomes 42, which gives 700 of 1000 and 70 percent.
    s.examScore = Nearest(totalRight);
    if (s.examScore > examQuesCount)
        s.examScore = examQuesCount;
    s.maxScore = maxScore;
    s.passScore = Nearest(double(passPercentage) * maxScore / 100.0);
    // An exam size of zero leaves score and percentage at 0 instead of dividing by it.
    if (examQuesCount > 0) {
        s.scoreObt = Nearest(double(maxScore) * s.examScore / examQuesCount);
        s.perObt = Nearest(s.examScore * 100.0 / examQuesCount);
    }
    return s;
}

GradeScores LearnScores(double totalRight, int questions, int passPercentage)
{
    GradeScores s;
    s.perObt = questions == 0 ? 0 : Nearest(totalRight * 100.0 / questions);
    // Taken from the rounded percentage, so it moves in steps of 10: 2 of 3 right is 67 percent
    // and 670. The factor 10 matches kLearnMaxScore; change them together.
    s.scoreObt = 10 * s.perObt;
    s.passScore = 10 * passPercentage;
    s.maxScore = kLearnMaxScore;
    return s;
}

int PassMarkerLeft(int passPercentage)
{
    // The origin changes at 50: 49 gives 2156 + 90 = 2246, 50 gives 2200 + 1130 = 3330.
    return kMarkerTwipsPerPercent * passPercentage
           + (passPercentage >= 50 ? kMarkerOriginFromHalf : kMarkerOriginBelowHalf);
}

BarLayout Bars(int perObt, int rulerLeft, int rulerWidth)
{
    BarLayout b;
    if (perObt == 0) {
        b.passVisible = false;
        b.failLeft = rulerLeft;
        b.failWidth = rulerWidth - kFailBarShortfall;
    } else if (perObt == 100) {
        b.failVisible = false;
        b.passLeft = rulerLeft;
        b.passWidth = rulerWidth - kPassBarShortfall;
    } else {
        // The two bars meet and together fill the ruler: 70 percent on a ruler 6000 wide gives
        // 4130 and 1870.
        b.passLeft = rulerLeft;
        b.passWidth = kTwipsPerPercent * perObt;
        b.failLeft = b.passLeft + b.passWidth;
        b.failWidth = rulerWidth - b.passWidth;
    }
    return b;
}

bool Passes(int perObt, int passPercentage)
{
    return perObt >= passPercentage;
}

QString RulerLine()
{
    return "|" + QString(",,,,,,,,,|").repeated(10);
}

QString NumberLine()
{
    return "0      10       20     30      40     50     60      70     80    90    100";
}

QString CaptionLine()
{
    return "                        Percentage --->";
}

int RulerStretch(double textWidth, double boxWidth)
{
    if (textWidth <= boxWidth || textWidth <= 0 || boxWidth <= 0)
        return 100;
    // Rounded down so the stretched text does not exceed the box: 700 into 600 gives 85, not 86.
    // The result is at least 1.
    return std::max(1, static_cast<int>(std::floor(100.0 * boxWidth / textWidth)));
}

QDate DateOf(const QVariant& date)
{
    if (date.typeId() == QMetaType::QDate || date.typeId() == QMetaType::QDateTime)
        return date.toDate();
    const QLocale english(QLocale::English);
    const QString text = date.toString().trimmed();
    // The first format that fits wins, and numeric dates with the year last are read month first:
    // 03-04-2024 is 4 March. The English locale keeps month names readable under any system
    // language.
    for (const char* format : {"MM-dd-yyyy", "M-d-yyyy", "M/d/yyyy", "yyyy-MM-dd", "d MMM yyyy"}) {
        const QDate d = english.toDate(text, format);
        if (d.isValid())
            return d;
    }
    return {};
}

QTime TimeOf(const QVariant& time)
{
    if (time.typeId() == QMetaType::QTime || time.typeId() == QMetaType::QDateTime)
        return time.toTime();
    const QString text = time.toString().trimmed();
    for (const char* format : {"hh:mm:ss", "h:mm:ss", "hh:mm"}) {
        const QTime t = QTime::fromString(text, format);
        if (t.isValid())
            return t;
    }
    return {};
}

QString DateText(const QVariant& date)
{
    if (date.isNull() || !date.isValid())
        return QString();
    const QDate d = DateOf(date);
    return d.isValid() ? QLocale(QLocale::English).toString(d, "d MMM yyyy") : date.toString().trimmed();
}

QString TimeText(const QVariant& time)
{
    if (time.isNull() || !time.isValid())
        return QString();
    const QTime t = TimeOf(time);
    return t.isValid() ? t.toString("hh:mm:ss") : time.toString().trimmed();
}

}  // namespace GradeSheet

#pragma once
// The figures of the grade form: the test judged question by question and
// tallied by category, the overall score by mode, pass or fail, and where the
// ruler's bars and the pass marker go.

#include <QDate>
#include <QList>
#include <QTime>
#include <QString>
#include <QVariant>

struct CategoryTally {
    int serial = 0;      // S.No, from 1
    int catInd = 0;
    QString name;
    double right = 0.0;  // testlet and simlet credit is kept as a fraction
    int questions = 0;

    // Nearest whole percentage of the questions answered right.
    int Percent() const;
};

struct TestTally {
    QList<CategoryTally> categories;  // ascending CatInd
    int questions = 0;
    double totalRight = 0.0;
};

struct GradeScores {
    int scoreObt = 0;
    int perObt = 0;
    int maxScore = 0;
    int passScore = 0;
    int examScore = 0;  // exam mode only: the right answers, at most the exam's size
};

struct BarLayout {
    bool passVisible = true;
    int passLeft = 0;
    int passWidth = 0;
    bool failVisible = true;
    int failLeft = 0;
    int failWidth = 0;
};

namespace GradeSheet {

// Judges every question of the test, writes each verdict into
// QuestIds.Incorrect (one statement) and tallies the categories.
TestTally GradeTest();

// The learn-mode scale of the score.
inline constexpr int kLearnMaxScore = 1000;

GradeScores ExamScores(double totalRight, int examQuesCount, int maxScore, int passPercentage);
GradeScores LearnScores(double totalRight, int questions, int passPercentage);

// Left of the pass marker for a pass percentage, in twips.
int PassMarkerLeft(int passPercentage);
// The obtained and the remaining bar along a ruler at rulerLeft, rulerWidth wide.
BarLayout Bars(int perObt, int rulerLeft, int rulerWidth);
// A pass when the percentage reaches the pass percentage.
bool Passes(int perObt, int passPercentage);

// The ruler: a bar every 10 percent with a comma for each percent between,
// the number line and the caption, one per line.
QString RulerLine();
QString NumberLine();
QString CaptionLine();

// The horizontal stretch (percent) that fits a ruler `textWidth` wide into a
// box `boxWidth` wide: 100 when it fits already. A face whose commas are wider
// than the designed one would otherwise push the last mark and "100" out of the
// box and leave the marks out of step with the bars.
int RulerStretch(double textWidth, double boxWidth);

}  // namespace GradeSheet

namespace GradeSheet {

// The date and the time of a test start, whichever form they are held in (a
// date or time value, or text as the windows set it); invalid when unreadable.
QDate DateOf(const QVariant& date);
QTime TimeOf(const QVariant& time);

// The exam's start as the grade form shows it: "d mmm yyyy" with English month
// names, and "hh:mm:ss". An unset value gives an empty text; a text that is no
// date (time) is kept as it is.
QString DateText(const QVariant& date);
QString TimeText(const QVariant& time);

}  // namespace GradeSheet

#pragma once
// Judges stored answers. The exam window's saves, the review grid and the grade
// form all judge through here, so a question is right or wrong the same way
// wherever it is looked at.

#include "SubQuestionTables.h"

#include <QList>
#include <QPair>
#include <QMap>
#include <QString>
#include <optional>

namespace AnswerJudge {

struct Verdict {
    bool right = false;
    // What the question adds to a score: 1 or 0, or for a testlet or simlet
    // the share of its sub-questions answered right.
    double credit = 0.0;
};

// A choice question reduced to numbers: its correct options, the options
// chosen, and how many of those are correct (each option counted once).
struct ChoiceCounts {
    int correct = 0;
    int chosen = 0;
    int hits = 0;
};
// Single choice (single = true): right when something is chosen and every
// chosen option is a correct one. Multiple choice: right when the chosen
// options are exactly the correct ones, and there is a correct one.
bool IsChoiceRight(bool single, const ChoiceCounts& counts);

// Multiple choice: right when something is chosen and the chosen options are
// exactly the correct ones. A question without a correct option cannot be
// answered right.
bool IsChoiceRight(const QList<int>& chosen, const QList<int>& correct);
// Single choice: right when an option is chosen and it is a correct one.
bool IsSingleChoiceRight(const QList<int>& chosen, const QList<int>& correct);
// Testlet and simlet: right when the main row exists, its sub-question count is
// 1 to 4 and the scores of the sub-questions sum to it.
Verdict ScenarioVerdict(bool mainRowExists, int subQuestions, int scoreSum);

// Whether `type` (compared exactly) is a type code the judge has a rule for.
bool KnowsType(const QString& type);

// The question `qid` of type `type` (compared exactly) from its answer tables.
// An unknown type code is never right.
Verdict Judge(int qid, const QString& type);
bool IsRight(int qid, const QString& type);

// Every question of the test (QuestIds joined with Questions), keyed by QId;
// the answer tables are read once per table, not once per question.
QMap<int, Verdict> JudgeTest();
// The same for the test's questions given (QId to type code).
QMap<int, Verdict> JudgeQuestions(const QMap<int, QString>& types);

// QuestIds.Incorrect of the question: 0 when right, 1 when wrong.
void WriteVerdict(int qid, bool right);
// The same for many questions (QId to right) in one statement.
void WriteVerdicts(const QMap<int, bool>& rightByQid);

// Fill-in: right when every blank's typed text equals its correct text apart
// from letter case and invisible marks; nothing is trimmed, so a stray space
// makes it wrong. A blank never stored (Null) counts as empty. Pairs are
// (typed, correct).
bool IsFillRight(const QList<QPair<QString, QString>>& blanks);

// Hot spot: the marker's top-left point (x, y) lies in the correct area, edges
// included. The bank gives the area's right and bottom edges, not its size.
struct HotSpotArea {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};
bool IsHotSpotHit(double x, double y, const HotSpotArea& area);

// Tree view: right when the placed items are exactly the correct placement,
// each pair (sub-node, item) once; an item placed anywhere else, or a missing
// one, makes it wrong. A question without a correct placement cannot be right.
bool IsTreeRight(const QList<QPair<int, int>>& placed, const QList<QPair<int, int>>& correct);

// A sub-question of a testlet or simlet: the same rule over its options, the
// chosen ones being those stored with AnsSel <> 0 and the correct ones those
// with CorrectAns <> 0.
bool IsSubQuestionRight(const SubQuestionTables& tables, int qid, int subQid);

// A testlet or simlet is right only when its question row exists, it has 1 to
// 4 sub-questions and the scores of its sub-questions add up to that number.
bool IsSubQuestionSetRight(std::optional<int> noOfSubQuestions, int scoreSum);

}  // namespace AnswerJudge

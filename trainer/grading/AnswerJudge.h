#pragma once
// Judges a choice answer. The exam window, the review grid and the grade form
// all judge through here, so a question is right or wrong the same way wherever
// it is looked at.

#include "SubQuestionTables.h"

#include <QList>
#include <QString>
#include <optional>

namespace AnswerJudge {

// Right when something is chosen and the chosen options are exactly the
// correct ones: for a single-choice question the one correct option, for a
// multiple-choice question all of them and nothing else. A question without a
// correct option cannot be answered right.
bool IsChoiceRight(const QList<int>& chosen, const QList<int>& correct);

// The same for question `qid` from the database: its AnsSelected rows against
// its Answers rows with CorrectAns = 1.
bool IsChoiceAnswerRight(int qid);

// A sub-question of a testlet or simlet: the same rule over its options, the
// chosen ones being those stored with AnsSel <> 0 and the correct ones those
// with CorrectAns <> 0.
bool IsSubQuestionRight(const SubQuestionTables& tables, int qid, int subQid);

// A testlet or simlet is right only when its question row exists, it has 1 to
// 4 sub-questions and the scores of its sub-questions add up to that number.
bool IsSubQuestionSetRight(std::optional<int> noOfSubQuestions, int scoreSum);
bool IsSubQuestionSetAnswerRight(const SubQuestionTables& tables, int qid);

}  // namespace AnswerJudge

#pragma once
// Judges a choice answer. The exam window, the review grid and the grade form
// all judge through here, so a question is right or wrong the same way wherever
// it is looked at.

#include "SubQuestionTables.h"

#include <QList>
#include <QPair>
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

// Fill-in: right when every blank's typed text equals its correct text apart
// from letter case; nothing is trimmed, so a stray space makes it wrong. A
// blank never stored (Null) counts as empty. Pairs are (typed, correct).
bool IsFillRight(const QList<QPair<QString, QString>>& blanks);

// The same for question `qid` of type "F1" (FillNBlankType1 rows with
// AnsCtlVisible = 1) or "F2" (FillNBlankType2 rows with CtlVisible = 1).
bool IsFillAnswerRight(int qid, const QString& type);

// Hot spot: the marker's top-left point (x, y) lies in the correct area, edges
// included. The bank gives the area's right and bottom edges, not its size.
struct HotSpotArea {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};
bool IsHotSpotHit(double x, double y, const HotSpotArea& area);

// Question `qid`'s stored marker (its first HsIconCoord row) was judged a hit
// (-1). No marker is wrong.
bool IsHotSpotAnswerRight(int qid);

// Tree view: right when the placed items are exactly the correct placement,
// each pair (sub-node, item) once; an item placed anywhere else, or a missing
// one, makes it wrong. A question without a correct placement cannot be right.
bool IsTreeRight(const QList<QPair<int, int>>& placed, const QList<QPair<int, int>>& correct);

// The same for question `qid`: its TvwAnsSelected rows against its NodeAns rows.
bool IsTreeAnswerRight(int qid);
// A drag-and-drop-into-text question: right when every dragdroptype row of
// question `qid` with a correct option (dispcoranssrno not 0) holds that option
// in AnsSel. A question without such rows is right.
bool IsDragDropAnswerRight(int qid);

// A matching question: right when every DragNDrop row of question `qid` with
// AnsCor = 1 holds its own item (AnsSel = AnsSrNo). A question without such
// rows is right.
bool IsDragType2AnswerRight(int qid);
// A sub-question of a testlet or simlet: the same rule over its options, the
// chosen ones being those stored with AnsSel <> 0 and the correct ones those
// with CorrectAns <> 0.
bool IsSubQuestionRight(const SubQuestionTables& tables, int qid, int subQid);

// A testlet or simlet is right only when its question row exists, it has 1 to
// 4 sub-questions and the scores of its sub-questions add up to that number.
bool IsSubQuestionSetRight(std::optional<int> noOfSubQuestions, int scoreSum);
bool IsSubQuestionSetAnswerRight(const SubQuestionTables& tables, int qid);

// A router simulation: right when every Simulator_commands row of question
// `qid` whose Command is not 'NA' is marked typed (CmdTyped = 1). A question
// without such rows is right.
bool IsSimulationAnswerRight(int qid);

}  // namespace AnswerJudge

#pragma once
// Judges a choice answer. The exam window, the review grid and the grade form
// all judge through here, so a question is right or wrong the same way wherever
// it is looked at.

#include <QList>
#include <QString>

namespace AnswerJudge {

// Right when something is chosen and the chosen options are exactly the
// correct ones: for a single-choice question the one correct option, for a
// multiple-choice question all of them and nothing else. A question without a
// correct option cannot be answered right.
bool IsChoiceRight(const QList<int>& chosen, const QList<int>& correct);

// The same for question `qid` from the database: its AnsSelected rows against
// its Answers rows with CorrectAns = 1.
bool IsChoiceAnswerRight(int qid);

// A drag-and-drop-into-text question: right when every dragdroptype row of
// question `qid` with a correct option (dispcoranssrno not 0) holds that option
// in AnsSel. A question without such rows is right.
bool IsDragDropAnswerRight(int qid);

// A matching question: right when every DragNDrop row of question `qid` with
// AnsCor = 1 holds its own item (AnsSel = AnsSrNo). A question without such
// rows is right.
bool IsDragType2AnswerRight(int qid);

}  // namespace AnswerJudge

#include "AnswerJudge.h"

#include "Module1.h"

#include <QSet>

using namespace Module1;

namespace AnswerJudge {

bool IsChoiceRight(const QList<int>& chosen, const QList<int>& correct)
{
    if (chosen.isEmpty() || correct.isEmpty())
        return false;
    return QSet<int>(chosen.begin(), chosen.end()) == QSet<int>(correct.begin(), correct.end());
}

bool IsChoiceAnswerRight(int qid)
{
    auto column = [](Recordset rs) {
        QList<int> values;
        for (; !rs.Eof(); rs.MoveNext())
            values << rs.Fields(0).toInt();
        return values;
    };
    const QList<int> correct =
        column(gconDB.OpenRecordset("SELECT \"Index\" FROM Answers WHERE QId = ? AND CorrectAns = 1", {qid}));
    const QList<int> chosen = column(gconDB.OpenRecordset("SELECT Answer FROM AnsSelected WHERE QId = ?", {qid}));
    return IsChoiceRight(chosen, correct);
}

bool IsDragDropAnswerRight(int qid)
{
    return gconDB
               .Scalar("SELECT count(*) FROM dragdroptype WHERE QID = ? AND dispcoranssrno <> 0 "
                       "AND (AnsSel IS NULL OR AnsSel <> dispcoranssrno)",
                       {qid})
               .toInt() == 0;
}

bool IsDragType2AnswerRight(int qid)
{
    return gconDB
               .Scalar("SELECT count(*) FROM DragNDrop WHERE QId = ? AND AnsCor = 1 "
                       "AND (AnsSel IS NULL OR AnsSel <> AnsSrNo)",
                       {qid})
               .toInt() == 0;
}

}  // namespace AnswerJudge

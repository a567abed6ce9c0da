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

namespace {

QList<int> column(Recordset rs)
{
    QList<int> values;
    for (; !rs.Eof(); rs.MoveNext())
        values << rs.Fields(0).toInt();
    return values;
}

constexpr int kMostSubQuestions = 4;

}  // namespace

bool IsChoiceAnswerRight(int qid)
{
    const QList<int> correct =
        column(gconDB.OpenRecordset("SELECT \"Index\" FROM Answers WHERE QId = ? AND CorrectAns = 1", {qid}));
    const QList<int> chosen = column(gconDB.OpenRecordset("SELECT Answer FROM AnsSelected WHERE QId = ?", {qid}));
    return IsChoiceRight(chosen, correct);
}

bool IsSubQuestionRight(const SubQuestionTables& tables, int qid, int subQid)
{
    const QString from = QString(" FROM ") + tables.answers + " WHERE Qid = ? AND SubQid = ? AND ";
    const QList<int> correct = column(gconDB.OpenRecordset("SELECT AnsId" + from + "CorrectAns <> 0", {qid, subQid}));
    const QList<int> chosen = column(gconDB.OpenRecordset("SELECT AnsId" + from + "AnsSel <> 0", {qid, subQid}));
    return IsChoiceRight(chosen, correct);
}

bool IsSubQuestionSetRight(std::optional<int> noOfSubQuestions, int scoreSum)
{
    if (!noOfSubQuestions || *noOfSubQuestions < 1 || *noOfSubQuestions > kMostSubQuestions)
        return false;
    return scoreSum == *noOfSubQuestions;
}

bool IsSubQuestionSetAnswerRight(const SubQuestionTables& tables, int qid)
{
    const Recordset main =
        gconDB.OpenRecordset(QString("SELECT ") + tables.count + " FROM " + tables.main + " WHERE Qid = ? ORDER BY rowid", {qid});
    std::optional<int> noOfSubQuestions;
    if (!main.Eof())
        noOfSubQuestions = main.Fields(0).toInt();
    const int sum = gconDB.Scalar(QString("SELECT coalesce(sum(") + tables.score + "), 0) FROM " + tables.subs +
                                      " WHERE Qid = ?",
                                  {qid})
                        .toInt();
    return IsSubQuestionSetRight(noOfSubQuestions, sum);
}

}  // namespace AnswerJudge

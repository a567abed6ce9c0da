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

bool IsFillRight(const QList<QPair<QString, QString>>& blanks)
{
    for (const auto& [typed, correct] : blanks) {
        if (typed.toUpper() != correct.toUpper())
            return false;
    }
    return true;
}

bool IsFillAnswerRight(int qid, const QString& type)
{
    const QString sql = type == QLatin1String("F2")
                            ? "SELECT AnsSel, Answer FROM FillNBlankType2 WHERE QID = ? AND CtlVisible = 1"
                            : "SELECT AnsSel, Answer FROM FillNBlankType1 WHERE QID = ? AND AnsCtlVisible = 1";
    QList<QPair<QString, QString>> blanks;
    for (Recordset rs = gconDB.OpenRecordset(sql, {qid}); !rs.Eof(); rs.MoveNext())
        blanks.append({rs.Fields(0).toString(), rs.Fields(1).toString()});
    return IsFillRight(blanks);
}

bool IsHotSpotHit(double x, double y, const HotSpotArea& area)
{
    return x >= area.left && x <= area.right && y >= area.top && y <= area.bottom;
}

bool IsHotSpotAnswerRight(int qid)
{
    Recordset rs = gconDB.OpenRecordset("SELECT AnsCor FROM HsIconCoord WHERE QID = ? ORDER BY rowid", {qid});
    return !rs.Eof() && rs.Fields(0).toInt() == -1;
}

bool IsTreeRight(const QList<QPair<int, int>>& placed, const QList<QPair<int, int>>& correct)
{
    if (correct.isEmpty())
        return false;
    return QSet<QPair<int, int>>(placed.begin(), placed.end()) == QSet<QPair<int, int>>(correct.begin(), correct.end());
}

bool IsTreeAnswerRight(int qid)
{
    auto pairs = [qid](const char* sql) {
        QList<QPair<int, int>> out;
        for (Recordset rs = gconDB.OpenRecordset(sql, {qid}); !rs.Eof(); rs.MoveNext())
            out.append({rs.Fields(0).toInt(), rs.Fields(1).toInt()});
        return out;
    };
    return IsTreeRight(pairs("SELECT LinkNodeid, AnsId FROM TvwAnsSelected WHERE Qid = ?"),
                       pairs("SELECT LinkNodeid, AnsId FROM NodeAns WHERE Qid = ?"));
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

bool IsSimulationAnswerRight(int qid)
{
    const int expected =
        gconDB.Scalar("SELECT count(*) FROM Simulator_commands WHERE QId = ? AND Command <> 'NA'", {qid}).toInt();
    const int typed =
        gconDB.Scalar("SELECT count(*) FROM Simulator_commands WHERE QId = ? AND CmdTyped = 1 AND Command <> 'NA'", {qid})
            .toInt();
    return expected == typed;
}

}  // namespace AnswerJudge

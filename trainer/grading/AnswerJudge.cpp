#include "AnswerJudge.h"

#include "Module1.h"

#include <QSet>
#include <functional>

using namespace Module1;

namespace AnswerJudge {

namespace {

// Sub-questions a testlet or simlet can hold.
constexpr int kMostSubQuestions = 4;

// A HsIconCoord.AnsCor of a marker in the correct area.
constexpr int kMarkerInArea = -1;

// Which questions a read covers: the whole test, or one question (bound as the
// statement's last parameter). Both are fixed texts.
struct Scope {
    QString where;  // "<column> IN (...)" or "<column> = ?", with %1 for the column
    QVariantList params;

    QString on(const QString& column) const { return where.arg(column); }
};

const Scope kWholeTest{"%1 IN (SELECT QId FROM QuestIds)", {}};

Scope OneQuestion(int qid)
{
    return {"%1 = ?", {qid}};
}

// The answer rows of the judged questions, read one table at a time and only
// for the types being judged.
struct AnswerRows {
    QMap<int, QList<int>> correctOptions;  // Answers.Index with CorrectAns = 1
    QMap<int, QList<int>> chosenOptions;   // AnsSelected.Answer
    QMap<int, int> testletCount;           // Testlet_ScmQus.NoofQus of the first main row
    QMap<int, int> testletScore;           // sum of the non-zero sub-question scores
    QMap<int, int> simletCount;
    QMap<int, int> simletScore;
    QMap<int, QPair<int, int>> commands;   // expected commands, and how many were typed
    QMap<int, int> matchingFailures;       // DT2: AnsCor = 1 rows whose AnsSel is not AnsSrNo
    QMap<int, int> legacyFailures;         // D: rows whose AnsSel is not Index
    QMap<int, int> pictureFailures;        // DT1
    QMap<int, int> textDropFailures;       // DT
    QMap<int, QList<QPair<QString, QString>>> fillType1;  // (Answer, AnsSel) of the used blanks
    QMap<int, QList<QPair<QString, QString>>> fillType2;
    QMap<int, int> marker;                 // HsIconCoord.AnsCor of the first row
    QMap<int, QSet<QPair<int, int>>> placement;  // NodeAns (LinkNodeid, AnsId)
    QMap<int, QSet<QPair<int, int>>> placed;     // TvwAnsSelected (LinkNodeid, AnsId)
};

void ForEachRow(const QString& sql, const Scope& scope, const std::function<void(const Recordset&)>& take)
{
    Recordset rs = gconDB.OpenRecordset(sql, scope.params);
    for (; !rs.Eof(); rs.MoveNext())
        take(rs);
}

// Per-question counts: the statement returns the question and one number.
void ReadCounts(QMap<int, int>& into, const QString& sql, const Scope& scope)
{
    ForEachRow(sql, scope, [&](const Recordset& rs) { into[rs.Fields(0).toInt()] = rs.Fields(1).toInt(); });
}

void ReadFirstPerQuestion(QMap<int, int>& into, const QString& sql, const Scope& scope)
{
    ForEachRow(sql, scope, [&](const Recordset& rs) {
        const int qid = rs.Fields(0).toInt();
        if (!into.contains(qid))
            into.insert(qid, rs.Fields(1).toInt());
    });
}

// A blank never saved in this test holds Null: it reads as the empty text, as
// the save stores an empty box.
void ReadBlanks(QMap<int, QList<QPair<QString, QString>>>& into, const QString& sql, const Scope& scope)
{
    ForEachRow(sql, scope, [&](const Recordset& rs) {
        into[rs.Fields(0).toInt()].append({rs.Fields(1).toString(), rs.Fields(2).toString()});
    });
}

void ReadPairs(QMap<int, QSet<QPair<int, int>>>& into, const QString& sql, const Scope& scope)
{
    ForEachRow(sql, scope, [&](const Recordset& rs) {
        into[rs.Fields(0).toInt()].insert({rs.Fields(1).toInt(), rs.Fields(2).toInt()});
    });
}

AnswerRows ReadAnswerRows(const QSet<QString>& types, const Scope& s)
{
    AnswerRows r;
    if (types.contains("S") || types.contains("M")) {
        ForEachRow("SELECT QId, \"Index\" FROM Answers WHERE CorrectAns = 1 AND " + s.on("QId")
                       + " ORDER BY QId, \"Index\"",
                   s, [&](const Recordset& rs) { r.correctOptions[rs.Fields(0).toInt()] << rs.Fields(1).toInt(); });
        ForEachRow("SELECT QId, Answer FROM AnsSelected WHERE " + s.on("QId") + " ORDER BY rowid", s,
                   [&](const Recordset& rs) { r.chosenOptions[rs.Fields(0).toInt()] << rs.Fields(1).toInt(); });
    }
    if (types.contains("TL")) {
        ReadFirstPerQuestion(r.testletCount,
                             "SELECT Qid, NoofQus FROM Testlet_ScmQus WHERE " + s.on("Qid") + " ORDER BY rowid", s);
        ReadCounts(r.testletScore,
                   "SELECT Qid, sum(score) FROM Testlet_ScsubQus WHERE score <> 0 AND " + s.on("Qid")
                       + " GROUP BY Qid",
                   s);
    }
    if (types.contains("SML")) {
        ReadFirstPerQuestion(r.simletCount,
                             "SELECT Qid, Noofqus FROM Simlet_Mqus WHERE " + s.on("Qid") + " ORDER BY rowid", s);
        ReadCounts(r.simletScore,
                   "SELECT Qid, sum(Score) FROM Simlet_SubQus WHERE Score <> 0 AND " + s.on("Qid") + " GROUP BY Qid",
                   s);
    }
    if (types.contains("SIM")) {
        ForEachRow("SELECT QId, count(*), sum(CmdTyped = 1) FROM Simulator_commands WHERE Command <> 'NA' AND "
                       + s.on("QId") + " GROUP BY QId",
                   s, [&](const Recordset& rs) {
                       r.commands[rs.Fields(0).toInt()] = {rs.Fields(1).toInt(), rs.Fields(2).toInt()};
                   });
    }
    // Row by row comparisons: a row fails when the stored answer is not the
    // expected number (an empty answer never matches).
    if (types.contains("DT2"))
        ReadCounts(r.matchingFailures,
                   "SELECT QId, sum(AnsSel IS NOT AnsSrNo) FROM DragNDrop WHERE AnsCor = 1 AND " + s.on("QId")
                       + " GROUP BY QId",
                   s);
    if (types.contains("D"))
        ReadCounts(r.legacyFailures,
                   "SELECT QId, sum(AnsSel IS NOT \"Index\") FROM DragNDrop WHERE " + s.on("QId") + " GROUP BY QId",
                   s);
    if (types.contains("DT1"))
        ReadCounts(r.pictureFailures,
                   "SELECT QID, sum(AnsSel IS NOT Dispcoranssrno) FROM DragDropType1 WHERE Dispcoranssrno <> 0 AND "
                       + s.on("QID") + " GROUP BY QID",
                   s);
    if (types.contains("DT"))
        ReadCounts(r.textDropFailures,
                   "SELECT QID, sum(AnsSel IS NOT dispcoranssrno) FROM dragdroptype WHERE dispcoranssrno <> 0 AND "
                       + s.on("QID") + " GROUP BY QID",
                   s);
    if (types.contains("F1"))
        ReadBlanks(r.fillType1,
                   "SELECT QID, Answer, AnsSel FROM FillNBlankType1 WHERE AnsCtlVisible = 1 AND " + s.on("QID"), s);
    if (types.contains("F2"))
        ReadBlanks(r.fillType2,
                   "SELECT QID, Answer, AnsSel FROM FillNBlankType2 WHERE CtlVisible = 1 AND " + s.on("QID"), s);
    if (types.contains("HS"))
        ReadFirstPerQuestion(r.marker,
                             "SELECT QID, AnsCor FROM HsIconCoord WHERE " + s.on("QID") + " ORDER BY rowid", s);
    if (types.contains("TW")) {
        ReadPairs(r.placement, "SELECT Qid, LinkNodeid, AnsId FROM NodeAns WHERE " + s.on("Qid"), s);
        ReadPairs(r.placed, "SELECT Qid, LinkNodeid, AnsId FROM TvwAnsSelected WHERE " + s.on("Qid"), s);
    }
    return r;
}

Verdict RightOrWrong(bool right)
{
    return {right, right ? 1.0 : 0.0};
}

Verdict JudgeFrom(const AnswerRows& r, int qid, const QString& type)
{
    if (type == "S")
        return RightOrWrong(IsSingleChoiceRight(r.chosenOptions.value(qid), r.correctOptions.value(qid)));
    if (type == "M")
        return RightOrWrong(IsChoiceRight(r.chosenOptions.value(qid), r.correctOptions.value(qid)));
    if (type == "TL")
        return ScenarioVerdict(r.testletCount.contains(qid), r.testletCount.value(qid), r.testletScore.value(qid));
    if (type == "SML")
        return ScenarioVerdict(r.simletCount.contains(qid), r.simletCount.value(qid), r.simletScore.value(qid));
    if (type == "SIM") {
        const auto [expected, typed] = r.commands.value(qid);
        return RightOrWrong(typed == expected);
    }
    if (type == "DT2")
        return RightOrWrong(r.matchingFailures.value(qid) == 0);
    if (type == "D")
        return RightOrWrong(r.legacyFailures.value(qid) == 0);
    if (type == "DT1")
        return RightOrWrong(r.pictureFailures.value(qid) == 0);
    if (type == "DT")
        return RightOrWrong(r.textDropFailures.value(qid) == 0);
    if (type == "F1")
        return RightOrWrong(IsFillRight(r.fillType1.value(qid)));
    if (type == "F2")
        return RightOrWrong(IsFillRight(r.fillType2.value(qid)));
    if (type == "HS")
        return RightOrWrong(r.marker.contains(qid) && r.marker.value(qid) == kMarkerInArea);
    if (type == "TW") {
        // Exactly the expected placement: a missing item and an item placed
        // where it does not belong are both wrong, and so is a question that
        // expects nothing.
        const QSet<QPair<int, int>> expected = r.placement.value(qid);
        return RightOrWrong(!expected.isEmpty() && r.placed.value(qid) == expected);
    }
    return {};
}

}  // namespace

bool IsChoiceRight(const QList<int>& chosen, const QList<int>& correct)
{
    if (chosen.isEmpty() || correct.isEmpty())
        return false;
    return QSet<int>(chosen.begin(), chosen.end()) == QSet<int>(correct.begin(), correct.end());
}

bool IsSingleChoiceRight(const QList<int>& chosen, const QList<int>& correct)
{
    if (chosen.isEmpty())
        return false;
    for (int option : chosen) {
        if (!correct.contains(option))
            return false;
    }
    return true;
}

Verdict ScenarioVerdict(bool mainRowExists, int subQuestions, int scoreSum)
{
    if (!mainRowExists || subQuestions < 1 || subQuestions > kMostSubQuestions)
        return {};
    if (scoreSum == subQuestions)
        return {true, 1.0};
    // Scores above the count cannot come from the sub-questions: no credit.
    if (scoreSum < 0 || scoreSum > subQuestions)
        return {};
    return {false, double(scoreSum) / subQuestions};
}

Verdict Judge(int qid, const QString& type)
{
    return JudgeFrom(ReadAnswerRows({type}, OneQuestion(qid)), qid, type);
}

bool IsRight(int qid, const QString& type)
{
    return Judge(qid, type).right;
}

QMap<int, Verdict> JudgeTest()
{
    QMap<int, QString> types;
    Recordset rs = gconDB.OpenRecordset(
        "SELECT QuestIds.QId, Questions.QType FROM QuestIds INNER JOIN Questions ON Questions.QId = QuestIds.QId");
    for (; !rs.Eof(); rs.MoveNext())
        types.insert(rs.Fields(0).toInt(), rs.Fields(1).toString());

    const QList<QString> present = types.values();
    const AnswerRows rows = ReadAnswerRows(QSet<QString>(present.begin(), present.end()), kWholeTest);
    QMap<int, Verdict> out;
    for (auto it = types.cbegin(); it != types.cend(); ++it)
        out.insert(it.key(), JudgeFrom(rows, it.key(), it.value()));
    return out;
}

bool IsFillRight(const QList<QPair<QString, QString>>& blanks)
{
    // Letter case does not count; blanks around the text do.
    for (const auto& [typed, correct] : blanks) {
        if (typed.toUpper() != correct.toUpper())
            return false;
    }
    return true;
}

bool IsHotSpotHit(double x, double y, const HotSpotArea& area)
{
    return x >= area.left && x <= area.right && y >= area.top && y <= area.bottom;
}

bool IsTreeRight(const QList<QPair<int, int>>& placed, const QList<QPair<int, int>>& correct)
{
    if (correct.isEmpty())
        return false;
    return QSet<QPair<int, int>>(placed.begin(), placed.end()) == QSet<QPair<int, int>>(correct.begin(), correct.end());
}

bool IsSubQuestionRight(const SubQuestionTables& tables, int qid, int subQid)
{
    const QString from = QString(" FROM ") + tables.answers + " WHERE Qid = ? AND SubQid = ? AND ";
    auto column = [&](const QString& sql) {
        QList<int> values;
        for (Recordset rs = gconDB.OpenRecordset(sql, {qid, subQid}); !rs.Eof(); rs.MoveNext())
            values << rs.Fields(0).toInt();
        return values;
    };
    return IsChoiceRight(column("SELECT AnsId" + from + "AnsSel <> 0"), column("SELECT AnsId" + from + "CorrectAns <> 0"));
}

bool IsSubQuestionSetRight(std::optional<int> noOfSubQuestions, int scoreSum)
{
    return ScenarioVerdict(noOfSubQuestions.has_value(), noOfSubQuestions.value_or(0), scoreSum).right;
}

void WriteVerdict(int qid, bool right)
{
    gconDB.Execute("UPDATE QuestIds SET Incorrect = ? WHERE QId = ?", {right ? 0 : 1, qid});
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

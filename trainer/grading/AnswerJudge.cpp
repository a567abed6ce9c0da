#include "AnswerJudge.h"

#include "Module1.h"
#include "SingleLineText.h"

#include <QJsonArray>
#include <QJsonDocument>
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

// The answer rows of the judged questions, read only for the types being
// judged.
struct AnswerRows {
    QMap<int, ChoiceCounts> choices;
    QMap<int, QPair<int, int>> testlet;    // NoofQus of the first main row, sum of the sub-question scores
    QMap<int, QPair<int, int>> simlet;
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

// A blank never saved in this test holds Null: it reads as the empty text, as
// the save stores an empty box.
void ReadBlanks(QMap<int, QList<QPair<QString, QString>>>& into, const QString& sql, const Scope& scope)
{
    ForEachRow(sql, scope, [&](const Recordset& rs) {
        into[rs.Fields(0).toInt()].append({rs.Fields(1).toString(), rs.Fields(2).toString()});
    });
}

// The whole numbers the rules compare, one statement per table part; all parts
// are read in one statement, each row tagged with its part.
enum Part {
    kCorrect, kChosen, kTestlet, kSimlet, kCommands, kMatching, kLegacy, kPicture, kTextDrop, kMarker, kPlacement,
    kPlaced,
};

// Each part yields (question, a, b); %1 stands for the scope on the part's question column.
QString PartSql(Part part)
{
    switch (part) {
    // A choice question as numbers: its correct options; the options chosen and
    // how many of those are correct.
    case kCorrect:
        return "SELECT QId, count(DISTINCT \"Index\"), 0 FROM Answers WHERE CorrectAns = 1 AND %1 GROUP BY QId";
    case kChosen:
        return "SELECT s.QId, count(DISTINCT s.Answer), count(DISTINCT c.\"Index\") FROM AnsSelected s "
               "LEFT JOIN Answers c ON c.QId = s.QId AND c.\"Index\" = s.Answer AND c.CorrectAns = 1 "
               "WHERE s.%1 GROUP BY s.QId";
    // The first main row of a testlet or simlet counts, with the sum of its scores.
    case kTestlet:
        return "SELECT Qid, NoofQus, (SELECT coalesce(sum(score), 0) FROM Testlet_ScsubQus s WHERE s.Qid = m.Qid "
               "AND score <> 0) FROM Testlet_ScmQus m WHERE %1 AND rowid = "
               "(SELECT min(rowid) FROM Testlet_ScmQus WHERE Qid = m.Qid)";
    case kSimlet:
        return "SELECT Qid, Noofqus, (SELECT coalesce(sum(Score), 0) FROM Simlet_SubQus s WHERE s.Qid = m.Qid "
               "AND Score <> 0) FROM Simlet_Mqus m WHERE %1 AND rowid = "
               "(SELECT min(rowid) FROM Simlet_Mqus WHERE Qid = m.Qid)";
    case kCommands:
        return "SELECT QId, count(*), sum(CmdTyped = 1) FROM Simulator_commands WHERE Command <> 'NA' AND %1 "
               "GROUP BY QId";
    // Row by row comparisons: the rows whose stored answer is not the expected
    // number (an empty answer never matches).
    case kMatching:
        return "SELECT QId, sum(AnsSel IS NOT AnsSrNo), 0 FROM DragNDrop WHERE AnsCor = 1 AND %1 GROUP BY QId";
    case kLegacy: return "SELECT QId, sum(AnsSel IS NOT \"Index\"), 0 FROM DragNDrop WHERE %1 GROUP BY QId";
    case kPicture:
        return "SELECT QID, sum(AnsSel IS NOT Dispcoranssrno), 0 FROM DragDropType1 WHERE Dispcoranssrno <> 0 "
               "AND %1 GROUP BY QID";
    case kTextDrop:
        return "SELECT QID, sum(AnsSel IS NOT dispcoranssrno), 0 FROM dragdroptype WHERE dispcoranssrno <> 0 "
               "AND %1 GROUP BY QID";
    case kMarker:
        return "SELECT QID, AnsCor, 0 FROM HsIconCoord h WHERE %1 AND rowid = "
               "(SELECT min(rowid) FROM HsIconCoord WHERE QID = h.QID)";
    case kPlacement: return "SELECT Qid, LinkNodeid, AnsId FROM NodeAns WHERE %1";
    case kPlaced: return "SELECT Qid, LinkNodeid, AnsId FROM TvwAnsSelected WHERE %1";
    }
    return QString();
}

// The question column of each part's table.
const char* PartColumn(Part part)
{
    switch (part) {
    case kCorrect: case kChosen: case kCommands: case kMatching: case kLegacy: return "QId";
    case kPicture: case kTextDrop: case kMarker: return "QID";
    default: return "Qid";
    }
}

QList<Part> PartsFor(const QSet<QString>& types)
{
    QList<Part> parts;
    if (types.contains("S") || types.contains("M"))
        parts << kCorrect << kChosen;
    if (types.contains("TL"))
        parts << kTestlet;
    if (types.contains("SML"))
        parts << kSimlet;
    if (types.contains("SIM"))
        parts << kCommands;
    if (types.contains("DT2"))
        parts << kMatching;
    if (types.contains("D"))
        parts << kLegacy;
    if (types.contains("DT1"))
        parts << kPicture;
    if (types.contains("DT"))
        parts << kTextDrop;
    if (types.contains("HS"))
        parts << kMarker;
    if (types.contains("TW"))
        parts << kPlacement << kPlaced;
    return parts;
}

void ReadNumbers(AnswerRows& r, const QSet<QString>& types, const Scope& s)
{
    const QList<Part> parts = PartsFor(types);
    if (parts.isEmpty())
        return;
    QStringList statements;
    QVariantList params;
    for (Part part : parts) {
        statements << QString("SELECT %1 AS Part, * FROM (%2)")
                          .arg(int(part))
                          .arg(PartSql(part).arg(s.on(PartColumn(part))));
        params << s.params;
    }
    Recordset rs = gconDB.OpenRecordset(statements.join(" UNION ALL "), params);
    for (; !rs.Eof(); rs.MoveNext()) {
        const int qid = rs.Fields(1).toInt();
        const int a = rs.Fields(2).toInt();
        const int b = rs.Fields(3).toInt();
        switch (Part(rs.Fields(0).toInt())) {
        case kCorrect: r.choices[qid].correct = a; break;
        case kChosen:
            r.choices[qid].chosen = a;
            r.choices[qid].hits = b;
            break;
        case kTestlet: r.testlet.insert(qid, {a, b}); break;
        case kSimlet: r.simlet.insert(qid, {a, b}); break;
        case kCommands: r.commands.insert(qid, {a, b}); break;
        case kMatching: r.matchingFailures.insert(qid, a); break;
        case kLegacy: r.legacyFailures.insert(qid, a); break;
        case kPicture: r.pictureFailures.insert(qid, a); break;
        case kTextDrop: r.textDropFailures.insert(qid, a); break;
        case kMarker: r.marker.insert(qid, a); break;
        case kPlacement: r.placement[qid].insert({a, b}); break;
        case kPlaced: r.placed[qid].insert({a, b}); break;
        }
    }
}

AnswerRows ReadAnswerRows(const QSet<QString>& types, const Scope& s)
{
    AnswerRows r;
    ReadNumbers(r, types, s);
    if (types.contains("F1"))
        ReadBlanks(r.fillType1,
                   "SELECT QID, Answer, AnsSel FROM FillNBlankType1 WHERE AnsCtlVisible = 1 AND " + s.on("QID"), s);
    if (types.contains("F2"))
        ReadBlanks(r.fillType2,
                   "SELECT QID, Answer, AnsSel FROM FillNBlankType2 WHERE CtlVisible = 1 AND " + s.on("QID"), s);
    return r;
}

Verdict RightOrWrong(bool right)
{
    return {right, right ? 1.0 : 0.0};
}

Verdict JudgeFrom(const AnswerRows& r, int qid, const QString& type)
{
    if (type == "S")
        return RightOrWrong(IsChoiceRight(true, r.choices.value(qid)));
    if (type == "M")
        return RightOrWrong(IsChoiceRight(false, r.choices.value(qid)));
    if (type == "TL")
        return ScenarioVerdict(r.testlet.contains(qid), r.testlet.value(qid).first, r.testlet.value(qid).second);
    if (type == "SML")
        return ScenarioVerdict(r.simlet.contains(qid), r.simlet.value(qid).first, r.simlet.value(qid).second);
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

bool IsChoiceRight(bool single, const ChoiceCounts& c)
{
    if (single)
        return c.chosen > 0 && c.hits == c.chosen;
    return c.correct > 0 && c.chosen == c.correct && c.hits == c.correct;
}

namespace {

ChoiceCounts Count(const QList<int>& chosen, const QList<int>& correct)
{
    const QSet<int> chosenSet(chosen.begin(), chosen.end());
    const QSet<int> correctSet(correct.begin(), correct.end());
    return {int(correctSet.size()), int(chosenSet.size()), int(QSet<int>(chosenSet).intersect(correctSet).size())};
}

}  // namespace

bool IsChoiceRight(const QList<int>& chosen, const QList<int>& correct)
{
    return IsChoiceRight(false, Count(chosen, correct));
}

bool IsSingleChoiceRight(const QList<int>& chosen, const QList<int>& correct)
{
    return IsChoiceRight(true, Count(chosen, correct));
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

bool KnowsType(const QString& type)
{
    static const QSet<QString> known{"S", "M", "TL", "SML", "SIM", "DT2", "D", "DT1", "DT", "F1", "F2", "HS", "TW"};
    return known.contains(type);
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
    return JudgeQuestions(types);
}

QMap<int, Verdict> JudgeQuestions(const QMap<int, QString>& types)
{
    const QList<QString> present = types.values();
    const AnswerRows rows = ReadAnswerRows(QSet<QString>(present.begin(), present.end()), kWholeTest);
    QMap<int, Verdict> out;
    for (auto it = types.cbegin(); it != types.cend(); ++it)
        out.insert(it.key(), JudgeFrom(rows, it.key(), it.value()));
    return out;
}

bool IsFillRight(const QList<QPair<QString, QString>>& blanks)
{
    // Letter case does not count, nor do invisible marks or which blank was
    // typed; blanks around the text do.
    for (const auto& [typed, correct] : blanks) {
        if (SingleLineText::AsSeen(typed).toUpper() != SingleLineText::AsSeen(correct).toUpper())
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

void WriteVerdicts(const QMap<int, bool>& rightByQid)
{
    if (rightByQid.isEmpty())
        return;
    // Both lists go in as bound JSON arrays: a test of thousands of questions
    // is one statement, not one per question.
    QJsonArray judged, wrong;
    for (auto it = rightByQid.cbegin(); it != rightByQid.cend(); ++it) {
        judged.append(it.key());
        if (!it.value())
            wrong.append(it.key());
    }
    const auto text = [](const QJsonArray& a) {
        return QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact));
    };
    gconDB.Execute("UPDATE QuestIds SET Incorrect = (QId IN (SELECT value FROM json_each(?))) "
                   "WHERE QId IN (SELECT value FROM json_each(?))",
                   {text(wrong), text(judged)});
}

}  // namespace AnswerJudge

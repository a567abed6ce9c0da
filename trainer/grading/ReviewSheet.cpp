#include "ReviewSheet.h"

#include "AnswerJudge.h"
#include "Module1.h"

#include <QMap>

using namespace Module1;

namespace {

const QSet<QString> kJudgedTypes{"S", "M", "TL", "SML", "SIM", "DT2", "DT1"};

// Each type's answered rule: the statement that lists the questions with a
// stored answer in the type's table.
const QMap<QString, QString>& AnsweredRules()
{
    static const QString choice = "SELECT QId FROM AnsSelected";
    static const QString matching = "SELECT QId FROM DragNDrop WHERE AnsSel <> 0";
    static const QMap<QString, QString> rules{
        {"S", choice},
        {"M", choice},
        {"D", matching},
        {"DT2", matching},
        {"DT", "SELECT QID FROM dragdroptype WHERE AnsSel <> 0"},
        {"DT1", "SELECT QID FROM DragDropType1 WHERE AnsSel <> 0"},
        // A fill-in question is answered when any of its blanks holds text.
        {"F1", "SELECT QID FROM FillNBlankType1 WHERE AnsCtlVisible = 1 AND AnsSel IS NOT NULL AND AnsSel <> ''"},
        {"F2", "SELECT QID FROM FillNBlankType2 WHERE CtlVisible = 1 AND AnsSel IS NOT NULL AND AnsSel <> ''"},
        {"HS", "SELECT QID FROM HsIconCoord"},
        {"TW", "SELECT Qid FROM TvwAnsSelected"},
        {"TL", "SELECT Qid FROM Testlet_ScAns WHERE AnsSel <> 0"},
        {"SML", "SELECT Qid FROM Simlet_Ans WHERE AnsSel <> 0"},
        {"SIM", "SELECT QId FROM Simulator_commands WHERE CmdTyped = 1"},
    };
    return rules;
}

// The type codes the grid knows (every code with a rule); the statement hands
// them over as their place in this list, 0 for any other code, because text
// values are what the driver reads slowest.
const QStringList kKnownTypes{"S", "M", "D", "DT2", "DT", "DT1", "F1", "F2", "HS", "TW", "TL", "SML", "SIM"};

QString TypeNumberColumn()
{
    QString sql = "CASE Questions.QType";
    for (int i = 0; i < kKnownTypes.size(); ++i)
        sql += QString(" WHEN '%1' THEN %2").arg(kKnownTypes[i]).arg(i + 1);
    return sql + " ELSE 0 END";
}

// 1 or 0 by the answered rule of the row's type, Null for a type without one.
QString AnsweredColumn()
{
    QString sql = "CASE Questions.QType";
    for (auto it = AnsweredRules().cbegin(); it != AnsweredRules().cend(); ++it)
        sql += QString(" WHEN '%1' THEN QuestIds.QId IN (%2)").arg(it.key(), it.value());
    return sql + " ELSE NULL END";
}

}  // namespace

namespace ReviewSheet {

bool JudgedByGrid(const QString& type)
{
    return kJudgedTypes.contains(type);
}

bool HasAnsweredRule(const QString& type)
{
    return AnsweredRules().contains(type);
}

QList<ReviewRow> Build(bool examMode)
{
    // One statement reads the test with each question's marks, packed into
    // one number (the driver's cost is per value read). A question without a
    // category row is listed all the same, as the exam window shows it.
    Recordset rs = gconDB.OpenRecordset(
        "SELECT QuestIds.\"Index\", QuestIds.QId, Questions.QName, " + TypeNumberColumn() + ", "
        "(QuestIds.Incorrect = 1) * 1 + (QuestIds.Bookmarked = 1) * 2 + (QuestIds.Incorrect = 0) * 64 "
        "+ (QuestIds.QId IN (SELECT QId FROM BookMarkExam)) * 4 + (QuestIds.QId IN (SELECT QId FROM BookMark)) * 8 "
        "+ coalesce((" + AnsweredColumn() + ") * 16 + 32, 0) "
        "FROM QuestIds INNER JOIN Questions ON Questions.QId = QuestIds.QId ORDER BY QuestIds.\"Index\"");
    enum Mark { kWrong = 1, kFlagged = 2, kInExam = 4, kInLearn = 8, kAnswered = 16, kHasRule = 32, kRight = 64 };

    QList<ReviewRow> rows;
    QMap<int, QString> judged;
    QMap<int, int> storedVerdict;
    QSet<int> toFlag;
    for (; !rs.Eof(); rs.MoveNext()) {
        ReviewRow row;
        row.index = rs.Fields(0).toInt();
        row.qid = rs.Fields(1).toInt();
        row.text = rs.Fields(2).toString();
        row.type = kKnownTypes.value(rs.Fields(3).toInt() - 1);
        const int marks = rs.Fields(4).toInt();
        const bool inExam = marks & kInExam;
        const bool inLearn = marks & kInLearn;
        // Exam mode counts the exam's bookmarks only; learn mode both tables.
        row.bookmarked = inExam || (!examMode && inLearn);
        if ((examMode ? inExam : inLearn) && !(marks & kFlagged))
            toFlag.insert(row.qid);
        if (marks & kHasRule)
            row.answered = (marks & kAnswered) != 0;
        if (JudgedByGrid(row.type)) {
            judged.insert(row.qid, row.type);
            storedVerdict.insert(row.qid, marks & (kWrong | kRight));
        }
        rows.append(row);
    }

    // Only what changes is written: the saves have mostly stored the same verdicts.
    const QMap<int, AnswerJudge::Verdict> verdicts = AnswerJudge::JudgeQuestions(judged);
    QMap<int, bool> changed;
    for (auto it = verdicts.cbegin(); it != verdicts.cend(); ++it) {
        if (storedVerdict.value(it.key()) != (it.value().right ? kRight : kWrong))
            changed.insert(it.key(), it.value().right);
    }
    if (!changed.isEmpty() || !toFlag.isEmpty()) {
        Connection::Batch batch(gconDB);
        AnswerJudge::WriteVerdicts(changed);
        for (int qid : toFlag)
            gconDB.Execute("UPDATE QuestIds SET Bookmarked = 1 WHERE QId = ?", {qid});
        batch.commit();
    }
    return rows;
}

}  // namespace ReviewSheet

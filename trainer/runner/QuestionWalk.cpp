/*
 * Turns each step through the questions into one query for the nearest QuestIds row, with the
 * list's filter added from Condition, and keeps no result, so flags changed between two calls
 * change what the next one finds.
 */
#include "QuestionWalk.h"

#include "Module1.h"

#include <limits>

using namespace Module1;

namespace QuestionWalk {
namespace {

std::optional<QuestionAt> Find(const QString& comparison, int index, const char* order, ReviewList list)
{
    // Index is an SQL keyword, so the column name must stay quoted.
    QString sql = "SELECT QId, \"Index\" FROM QuestIds WHERE \"Index\" " + comparison + " ?";
    const QString condition = Condition(list);
    if (!condition.isEmpty())
        sql += " AND " + condition;
    // The order must fit the comparison: with indexes 2, 5 and 9, "<" 9 needs DESC to give 5,
    // while ASC would give 2.
    sql += QString(" ORDER BY \"Index\" ") + order + " LIMIT 1";
    Recordset rs = gconDB.OpenRecordset(sql, {index});
    if (rs.Eof())
        return std::nullopt;
    return QuestionAt{rs.Fields("Index").toInt(), rs.Fields("QId").toInt()};
}

}  // namespace

QString Condition(ReviewList list)
{
    switch (list) {
    case ReviewList::Bookmarked: return "Bookmarked = 1";
    case ReviewList::Unanswered: return "Attempted = 0";
    case ReviewList::Incorrect: return "Incorrect = 1";
    case ReviewList::All: break;
    }
    return QString();
}

std::optional<QuestionAt> First(ReviewList list)
{
    // The smallest int as an inclusive bound excludes no index, so the lowest one on the list is
    // found.
    return Find(">=", std::numeric_limits<int>::min(), "ASC", list);
}

std::optional<QuestionAt> After(int index, ReviewList list)
{
    return Find(">", index, "ASC", list);
}

std::optional<QuestionAt> Before(int index, ReviewList list)
{
    return Find("<", index, "DESC", list);
}

std::optional<QuestionAt> AtOrBefore(int index, ReviewList list)
{
    return Find("<=", index, "DESC", list);
}

std::optional<QuestionAt> AtOrAfter(int index, ReviewList list)
{
    return Find(">=", index, "ASC", list);
}

int Count(ReviewList list)
{
    const QString condition = Condition(list);
    return gconDB.Scalar("SELECT count(*) FROM QuestIds" + (condition.isEmpty() ? QString() : " WHERE " + condition))
        .toInt();
}

}  // namespace QuestionWalk

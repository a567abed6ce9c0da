#pragma once
// What the review grid lists: the test's questions in order, whether an answer
// is stored for each and whether it is bookmarked. Building it records the
// bookmarked questions and refreshes the verdicts of the types the grid judges.

#include <QList>
#include <QSet>
#include <QString>
#include <optional>

struct ReviewRow {
    int index = 0;  // QuestIds.Index
    int qid = 0;
    QString text;   // Questions.QName
    QString type;   // empty for a code the grid knows no rule for
    bool bookmarked = false;
    // Whether an answer is stored; nothing for a type without an answered rule.
    std::optional<bool> answered;
};

namespace ReviewSheet {

// The types whose verdict the grid writes each time it is built.
bool JudgedByGrid(const QString& type);
// Whether the type has an answered rule.
bool HasAnsweredRule(const QString& type);

// Reads the test, writes QuestIds.Bookmarked = 1 for the questions the mode's
// bookmark table holds and QuestIds.Incorrect for the judged types (only where
// it changes, in one transaction), and returns the rows in Index order.
QList<ReviewRow> Build(bool examMode);

}  // namespace ReviewSheet

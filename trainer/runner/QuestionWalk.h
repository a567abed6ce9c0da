#pragma once
// The order of a test's questions (QuestIds by Index) and the review lists that
// narrow it: bookmarked, unanswered or incorrectly answered questions only.

#include <QString>
#include <optional>

struct QuestionAt {
    int index = 0;  // QuestIds.Index
    int qid = 0;    // QuestIds.QId
};

enum class ReviewList { All, Bookmarked, Unanswered, Incorrect };

namespace QuestionWalk {

// The condition a question of the list meets, as SQL (empty for All).
QString Condition(ReviewList list);

std::optional<QuestionAt> First(ReviewList list);
// The nearest question after (before) `index` on the list.
std::optional<QuestionAt> After(int index, ReviewList list);
std::optional<QuestionAt> Before(int index, ReviewList list);
// The nearest question at or before (at or after) `index` on the list.
std::optional<QuestionAt> AtOrBefore(int index, ReviewList list);
std::optional<QuestionAt> AtOrAfter(int index, ReviewList list);
int Count(ReviewList list);

}  // namespace QuestionWalk

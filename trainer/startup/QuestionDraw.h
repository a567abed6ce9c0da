#pragma once
// The draw of a test: its questions into QuestIds and the option order of its
// choice questions into AnsIds. The callers empty both tables first.

#include <QString>
#include <cstdint>
#include <functional>

namespace QuestionDraw {

// The tables a test can be drawn from; anything else is refused.
bool IsQuestionSource(const QString& table);

// Draws `intMaxQuests` questions of `strTblName` from position `intStartInd`
// (1-based, in ascending QId order): at random from the stretch (the whole
// source for the final exam) or in sequence. Always ends: a source with fewer
// questions gives a shorter test. Reports progress 2, 3, 4, 5 (random draw) and
// 9 (end) through `progress`.
void FetchQuest(const QString& strTblName, int intMaxQuests, bool blnRandQuest, bool blnRandAns, int intStartInd,
                const std::function<void(int)>& progress = {});

// Builds AnsIds for the questions now in QuestIds, in ascending option number
// or shuffled.
void RandAns(bool blnRandAns);

// The clock the generator is seeded from, once per draw (tests fix it).
void SetSeedClock(std::function<std::uint64_t()> clock);

}  // namespace QuestionDraw

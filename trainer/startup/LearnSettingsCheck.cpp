/*
 * Decides whether the entries of a learn-mode test can be drawn, and from which table. Check turns
 * the texts into numbers with WholePart and returns the first refusal, or nullopt when the draw
 * may go ahead. It keeps no state and touches no window, so the caller shows the message and moves
 * the focus.
 */
#include "LearnSettingsCheck.h"

#include <algorithm>

namespace LearnSettingsCheck {
namespace {

// Larger than any 16-bit figure, small enough that sums of two never overflow.
constexpr int kValueCap = 1'000'000;
constexpr int kMaxMinutes = 999;

// True for an empty text as well, so Check tests for emptiness first.
bool AllDigits(const QString& text)
{
    for (const QChar ch : text) {
        if (ch.unicode() < '0' || ch.unicode() > '9')
            return false;
    }
    return true;
}

}  // namespace

int WholePart(const QString& text)
{
    int i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    long long value = 0;
    // Capping at each digit keeps long input from overflowing: the value never exceeds 1,000,000
    // before the next step. " 12a" gives 12.
    for (; i < text.size() && text[i].unicode() >= '0' && text[i].unicode() <= '9'; ++i)
        value = std::min<long long>(value * 10 + (text[i].unicode() - '0'), kValueCap);
    return int(value);
}

std::optional<Refusal> Check(const Entries& e)
{
    const int num = WholePart(e.num);
    const int start = WholePart(e.start);
    const int avail = WholePart(e.avail);
    // Position of the last question wanted: start 5 with 10 questions ends at 14, so a bank of 14
    // passes and one of 13 is refused.
    const int last = start - 1 + num;
    const bool allZero = num == 0 && start == 0 && avail == 0;

    if (e.num.isEmpty())
        return Refusal{"Please Enter the number of Questions", "Exam Questions", Box::QuestNum};
    if (e.start.isEmpty())
        return Refusal{"Please Enter the starting Question number", "Exam Questions", Box::StartFrom};
    // With nothing available this is passed over, so that the source's own message can appear
    // below.
    if (num == 0 && avail != 0)
        return Refusal{"Number of Questions cannot be zero", "Number of Questions", Box::QuestNum};
    if (start == 0 && avail != 0)
        return Refusal{"Starting Question Number cannot be zero", "", Box::StartFrom};

    switch (e.source) {
    case Source::BookMark:
        if (avail != 0 && avail < last)
            return Refusal{"Sufficient Questions not available", "Exam Questions", Box::QuestNum};
        if (allZero)
            return Refusal{"BookMarked questions are not available", "", Box::None};
        break;
    case Source::All:
        if (e.questCount != 0 && last > e.questCount)
            return Refusal{"Sufficient Questions not avialable", "Exam Questions", Box::QuestNum};
        if (allZero)
            return Refusal{"Questions are not available", "", Box::None};
        break;
    case Source::Number:
        if (e.questCount != 0 && last > e.questCount)
            return Refusal{"Sufficient Questions not available", "Exam Questions", Box::QuestNum};
        break;
    case Source::Custom:
        if (allZero)
            return Refusal{"Number of Customize Questions cannot be zero", "", Box::None};
        break;
    }

    if (e.minutes.isEmpty())
        return Refusal{"Please Enter the Time", "Exam Time", Box::Min};
    // WholePart alone would read "12a" as 12, hence the digit test beside it.
    if (!AllDigits(e.minutes) || WholePart(e.minutes) == 0)
        return Refusal{"Please Specify the Time Properly", "Exam TIme", Box::Min};
    if (WholePart(e.minutes) > kMaxMinutes)
        return Refusal{"Please Specify the Time Less than 1000 Minutes", "Exam TIme", Box::Min};
    return std::nullopt;
}

QString SourceTable(Source source)
{
    switch (source) {
    case Source::BookMark:
        return "BookMark";
    case Source::Custom:
        return "Cust_Ques";
    case Source::All:
    // Both draw from the whole bank; they differ in the number and start passed along.
    case Source::Number:
        break;
    }
    return "Questions";
}

}  // namespace LearnSettingsCheck

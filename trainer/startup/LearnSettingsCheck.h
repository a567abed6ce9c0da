#pragma once
// The checks of a learn-mode test's entries before it is drawn: the count and
// start boxes against the chosen source, then the time, in a fixed order; the
// first failing check is the one the user is told about.

#include <QString>
#include <optional>

namespace LearnSettingsCheck {

// Where the test's questions come from.
enum class Source { All, BookMark, Number, Custom };

// The box that takes the focus after a refusal.
enum class Box { None, QuestNum, StartFrom, Min };

struct Entries {
    Source source = Source::All;
    QString num;        // number of questions
    QString start;      // 1-based position of the first question in the source
    QString avail;      // what the source offers, as shown
    QString minutes;    // duration
    int questCount = 0; // questions of the bank
};

struct Refusal {
    QString message;
    QString title;  // empty: the program's title
    Box focus = Box::None;
};

// The number a text starts with, read as the designs read a box: leading
// blanks skipped, then digits; 0 when there are none.
int WholePart(const QString& text);

std::optional<Refusal> Check(const Entries& e);

// The draw's source table for a choice.
QString SourceTable(Source source);

}  // namespace LearnSettingsCheck

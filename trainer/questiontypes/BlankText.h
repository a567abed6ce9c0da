#pragma once
// A question text with blanks: lines cut at CR LF pairs, each line a run of
// text segments and blanks. Blanks are BlankMarker's: a search goes on after
// the fifteenth asterisk, so thirty asterisks are two blanks and twenty are a
// blank followed by five asterisks of text.

#include <QList>
#include <QString>

namespace BlankText {

struct Segment {
    bool blank = false;
    QString text;  // empty for a blank
};
using Line = QList<Segment>;

// The lines of `text` as the builder shows them: the text before a blank is
// kept unless it is only spaces; after the last blank of a line the rest is
// kept as it is (spaces too), carriage returns removed.
QList<Line> Parse(const QString& text);

}  // namespace BlankText

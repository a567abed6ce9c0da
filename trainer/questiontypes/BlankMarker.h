#pragma once
// Blanks in a question text: a run of exactly fifteen asterisks marks where an
// answer control goes. The fill-in and drag-into-text builders cut their texts
// the same way, so both read blanks and lines through here.

#include <QList>
#include <QString>
#include <QStringList>

namespace BlankMarker {

inline const QString kMarker = QStringLiteral("***************");
// A line goes on this many spaces after the place where a blank's control begins.
inline constexpr int kGapSpaces = 25;

// Markers in the text, each search going on after the fifteenth asterisk of the
// last find: thirty asterisks are two blanks, sixteen are one and a "*".
int CountBlanks(const QString& text);
// CR LF pairs in the text (the text has one line more).
int CountLineBreaks(const QString& text);
// The lines between CR LF pairs; the text after the last pair is a line even
// when empty. An empty text has no line.
QStringList Lines(const QString& text);

// One line laid out: the text a line label shows and, for each blank in order,
// the text of the line standing before the blank's control.
struct LineLayout {
    QString text;
    QStringList beforeBlank;
};

// Text before a blank that is empty or only spaces is left out, so a line
// starting with a blank has its control at the line's left edge. The line
// continues `gapSpaces` spaces (at least kGapSpaces) after a control's left;
// stray CRs are dropped.
LineLayout LayOut(const QString& line, int gapSpaces = kGapSpaces);

}  // namespace BlankMarker

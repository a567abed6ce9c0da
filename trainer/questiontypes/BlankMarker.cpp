/*
 * Counts blanks and line breaks in question texts and lays out a line around its blanks, by plain
 * searches that keep no state.
 */
#include "BlankMarker.h"

#include <algorithm>

namespace BlankMarker {

int CountBlanks(const QString& text)
{
    int count = 0;
    for (qsizetype at = text.indexOf(kMarker); at >= 0; at = text.indexOf(kMarker, at + kMarker.size()))
        ++count;
    return count;
}

int CountLineBreaks(const QString& text)
{
    return int(text.count(QStringLiteral("\r\n")));
}

QStringList Lines(const QString& text)
{
    // Splitting an empty text would give one empty line.
    if (text.isEmpty())
        return {};
    return text.split(QStringLiteral("\r\n"));
}

LineLayout LayOut(const QString& line, int gapSpaces)
{
    LineLayout out;
    const QString gap(std::max(gapSpaces, kGapSpaces), QLatin1Char(' '));
    QString rest = line;
    for (qsizetype at = rest.indexOf(kMarker); at >= 0; at = rest.indexOf(kMarker)) {
        const QString lead = rest.left(at);
        if (std::any_of(lead.begin(), lead.end(), [](QChar c) { return c != QLatin1Char(' '); }))
            out.text += lead;
        // Taken before the gap is added. "A", blank, "B", blank records "A", then "A" with 25
        // spaces and "B".
        out.beforeBlank << out.text;
        out.text += gap;
        rest = rest.mid(at + kMarker.size());
    }
    rest.remove(QLatin1Char('\r'));
    out.text += rest;
    return out;
}

}  // namespace BlankMarker

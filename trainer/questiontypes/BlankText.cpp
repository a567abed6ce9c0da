/*
 * Cuts a question text into lines and each line, from left to right, into text segments and
 * blanks.
 */
#include "BlankText.h"

#include "BlankMarker.h"

namespace BlankText {

QList<Line> Parse(const QString& text)
{
    const QString& marker = BlankMarker::kMarker;
    QList<Line> lines;
    for (const QString& whole : text.split(QStringLiteral("\r\n"))) {
        Line line;
        QString rest = whole;
        // An empty line stays in the result without segments, and a line ending in a blank gets no
        // empty text after it.
        while (!rest.isEmpty()) {
            const qsizetype at = rest.indexOf(marker);
            if (at < 0) {
                QString tail = rest;
                tail.remove(QLatin1Char('\r'));
                line.append(Segment{false, tail});
                break;
            }
            const QString before = rest.left(at);
            // The trimmed copy is only for the test; the segment keeps its outer spaces.
            if (!before.trimmed().isEmpty())
                line.append(Segment{false, before});
            line.append(Segment{true, QString()});
            rest = rest.mid(at + marker.size());
        }
        lines.append(line);
    }
    return lines;
}

}  // namespace BlankText

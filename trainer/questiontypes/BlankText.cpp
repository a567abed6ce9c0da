#include "BlankText.h"

namespace BlankText {

int CountLineBreaks(const QString& text)
{
    return text.count(QStringLiteral("\r\n"));
}

int CountBlanks(const QString& text)
{
    int n = 0;
    const QString marker = QString::fromLatin1(kMarker);
    for (qsizetype at = text.indexOf(marker); at >= 0; at = text.indexOf(marker, at + marker.size()))
        ++n;
    return n;
}

QList<Line> Parse(const QString& text)
{
    const QString marker = QString::fromLatin1(kMarker);
    QList<Line> lines;
    for (const QString& whole : text.split(QStringLiteral("\r\n"))) {
        Line line;
        QString rest = whole;
        while (!rest.isEmpty()) {
            const qsizetype at = rest.indexOf(marker);
            if (at < 0) {
                QString tail = rest;
                tail.remove(QLatin1Char('\r'));
                line.append(Segment{false, tail});
                break;
            }
            const QString before = rest.left(at);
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

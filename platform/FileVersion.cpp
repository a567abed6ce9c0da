/*
 * Keeps the running program's version in one process-wide value, and finds the version embedded in
 * a program file. The search reads the file in blocks of 1 MiB and carries the tail of each into
 * the next, so that a marker cut by a block's end is still found whole.
 */
#include "FileVersion.h"

#include <QFile>
#include <QRegularExpression>

namespace {
FileVersion& current()
{
    static FileVersion v;
    return v;
}
}  // namespace

FileVersion FileVersion::ofThisProgram()
{
    return current();
}

void FileVersion::setThisProgram(const FileVersion& v)
{
    current() = v;
}

std::optional<FileVersion> FileVersion::readFromFile(const QString& path)
{
    static const QByteArray kMarker = "TESSARO-FILE-VERSION:";
    static const QRegularExpression kNumbers(QStringLiteral("^(\\d{1,5})\\.(\\d{1,5})\\.(\\d{1,5})"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    constexpr qint64 kBlock = 1 << 20;
    const qint64 overlap = kMarker.size() + 20;
    QByteArray carried;
    while (!file.atEnd()) {
        const QByteArray data = carried + file.read(kBlock);
        qsizetype at = data.indexOf(kMarker);
        while (at >= 0) {
            const QString rest = QString::fromLatin1(data.mid(at + kMarker.size(), 20));
            const QRegularExpressionMatch m = kNumbers.match(rest);
            // Before the end of the file a match needs 20 bytes after the marker, since its digits
            // may be cut there: 1.2.34 could read as 1.2.3. A match refused for this lies within
            // the carried tail and is tried again with the next block.
            if (m.hasMatch() && at + kMarker.size() + 20 <= data.size() + (file.atEnd() ? 20 : 0))
                return FileVersion{m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()};
            at = data.indexOf(kMarker, at + 1);
        }
        carried = data.right(overlap);
    }
    return std::nullopt;
}

#include "FileVersion.h"

#include <QFile>
#include <QRegularExpression>

namespace {
FileVersion& current()
{
    static FileVersion v;
    return v;
}
const QByteArray kMarker("TESSARO-FILE-VERSION:");
}  // namespace

FileVersion FileVersion::ofThisProgram()
{
    return current();
}

void FileVersion::setThisProgram(const FileVersion& v)
{
    current() = v;
}

std::optional<FileVersion> FileVersion::parse(const QString& text)
{
    static const QRegularExpression re(R"(^(\d{1,5})\.(\d{1,5})\.(\d{1,5}))");
    const auto m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    return FileVersion{m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()};
}

std::optional<FileVersion> FileVersion::read(const QString& programFile)
{
    QFile f(programFile);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Read in overlapping chunks so a marker across a boundary is still found.
    const qint64 chunk = 1 << 20;
    QByteArray carry;
    while (!f.atEnd()) {
        const QByteArray data = carry + f.read(chunk);
        const int at = data.indexOf(kMarker);
        if (at >= 0) {
            QByteArray tail = data.mid(at + kMarker.size(), 20);
            if (tail.size() < 20 && !f.atEnd())
                tail += f.read(20);
            return parse(QString::fromLatin1(tail));
        }
        carry = data.right(kMarker.size() + 20);
    }
    return std::nullopt;
}

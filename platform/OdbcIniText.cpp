#include "OdbcIniText.h"

#include <algorithm>

namespace OdbcIniText {
namespace {

const QByteArray kSourcesSection = QByteArrayLiteral("ODBC Data Sources");

// One line of the file: where it lies, and what the driver manager makes of
// it. The driver manager drops blanks around names, keys and values, skips
// lines starting with '#' or ';', and takes a line starting with '[' for a
// section whose name ends at the first ']'.
struct Line {
    enum Kind { Blank, Comment, Header, Key };
    qsizetype begin = 0;  // its first byte
    qsizetype end = 0;    // past its last byte before the '\n' (a '\r' before it included)
    qsizetype next = 0;   // past its '\n', or the end of a file whose last line has none
    Kind kind = Blank;
    QByteArrayView name;   // Header: the section; Key: the key
    QByteArrayView value;  // Key: the value
};

// Written by some editors at the start of a UTF-8 file. It belongs to no
// name: the first line starts after it, and it stays where it is.
const QByteArray kByteOrderMark = QByteArrayLiteral("\xEF\xBB\xBF");

Line lineAt(QByteArrayView file, qsizetype at)
{
    Line line;
    if (at == 0 && file.startsWith(kByteOrderMark))
        at = kByteOrderMark.size();
    line.begin = at;
    const qsizetype newline = file.indexOf('\n', at);
    line.end = newline < 0 ? file.size() : newline;
    line.next = newline < 0 ? file.size() : newline + 1;
    const QByteArrayView text = file.sliced(line.begin, line.end - line.begin).trimmed();
    if (text.isEmpty()) {
        line.kind = Line::Blank;
    } else if (text.startsWith('#') || text.startsWith(';')) {
        line.kind = Line::Comment;
    } else if (text.startsWith('[')) {
        line.kind = Line::Header;
        const qsizetype close = text.indexOf(']');
        line.name = (close < 0 ? text.sliced(1) : text.sliced(1, close - 1)).trimmed();
    } else {
        line.kind = Line::Key;
        const qsizetype eq = text.indexOf('=');
        line.name = eq < 0 ? text : text.first(eq).trimmed();
        line.value = eq < 0 ? QByteArrayView() : text.sliced(eq + 1).trimmed();
    }
    return line;
}

bool sameName(QByteArrayView a, QByteArrayView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Where a section lies in the file.
struct Section {
    qsizetype begin = 0;    // its header line's first byte
    qsizetype keysEnd = 0;  // past the line break of its last key line (of its header when it has none)
    bool keysEndUnbroken = false;  // that line is the file's last and has no line break
    qsizetype end = 0;      // where the next section's header begins, or the file's end
};

// The two sections that matter of a file, each copy of them in file order.
// Only they are kept: a file of other programs' sources may have a hundred
// thousand lines, read at every start.
struct Found {
    QList<Section> sources;
    QList<Section> listings;  // [ODBC Data Sources]
};

Found find(QByteArrayView file, QByteArrayView source)
{
    Found found;
    Section* open = nullptr;
    for (qsizetype at = 0; at < file.size();) {
        const Line line = lineAt(file, at);
        at = line.next;
        if (line.kind == Line::Header) {
            if (open)
                open->end = line.begin;
            open = nullptr;
            QList<Section>* into = sameName(line.name, source)             ? &found.sources
                                   : sameName(line.name, kSourcesSection) ? &found.listings
                                                                          : nullptr;
            if (into) {
                into->append({line.begin, line.next, line.next == line.end, file.size()});
                open = &into->last();
            }
        } else if (line.kind == Line::Key && open) {
            open->keysEnd = line.next;
            open->keysEndUnbroken = line.next == line.end;
        }
    }
    return found;
}

// Calls `use` for each key line of a section, in file order.
template <typename Use>
void forEachKey(QByteArrayView file, const Section& section, Use use)
{
    for (qsizetype at = lineAt(file, section.begin).next; at < section.end;) {
        const Line line = lineAt(file, at);
        at = line.next;
        if (line.kind == Line::Key)
            use(line);
    }
}

using Lines = QList<QPair<QByteArray, QByteArray>>;

Lines encoded(const QList<Entry>& entries)
{
    Lines lines;
    for (const Entry& e : entries)
        lines.append({e.first.toLocal8Bit(), e.second.toLocal8Bit()});
    return lines;
}

bool holds(QByteArrayView file, const Found& found, const QByteArray& name, const Lines& entries,
           const QByteArray& driver)
{
    if (found.sources.size() != 1 || found.listings.size() != 1)
        return false;
    int matched = 0;
    bool right = true;
    forEachKey(file, found.sources[0], [&](const Line& line) {
        right = right && matched < entries.size() && sameName(line.name, entries[matched].first)
                && line.value == entries[matched].second;
        ++matched;
    });
    if (!right || matched != entries.size())
        return false;
    int listed = 0;
    forEachKey(file, found.listings[0], [&](const Line& line) {
        if (!sameName(line.name, name))
            return;
        right = right && line.value == driver;
        ++listed;
    });
    return right && listed == 1;
}

// Why a name, key or value cannot stand in an ini line as it is, or an empty
// text. The reader ends a line at its line break and drops the blanks around
// what it reads, so a value with either would come back as another.
QString unfit(const QByteArray& text, bool isKey)
{
    if (text.contains('\n') || text.contains('\r'))
        return QStringLiteral("it holds a line break");
    if (text.trimmed() != text)
        return QStringLiteral("it begins or ends with a blank");
    if (isKey && (text.isEmpty() || text.contains('=') || text.contains(']') || text.startsWith('[')
                  || text.startsWith('#') || text.startsWith(';')))
        return QStringLiteral("it is no name an ini file can hold");
    return QString();
}

QString whyUnfit(const QByteArray& name, const Lines& entries, const QByteArray& driver)
{
    const QString section = unfit(name, true);
    if (!section.isEmpty())
        return QStringLiteral("The data source name %1 cannot be written: %2").arg(QString::fromLocal8Bit(name), section);
    for (const auto& e : entries) {
        QString why = unfit(e.first, true);
        if (why.isEmpty())
            why = unfit(e.second, false);
        if (!why.isEmpty())
            return QStringLiteral("The entry %1 cannot be written: %2").arg(QString::fromLocal8Bit(e.first), why);
    }
    const QString listing = unfit(driver, false);
    if (!listing.isEmpty())
        return QStringLiteral("The driver name %1 cannot be written: %2").arg(QString::fromLocal8Bit(driver), listing);
    return QString();
}

// A replacement of the bytes [from, to) of the file; an insertion when they
// are the same.
struct Splice {
    qsizetype from;
    qsizetype to;
    QByteArray with;
};

}  // namespace

Change withDataSource(QByteArray file, const QString& name, const QList<Entry>& entries, const QString& driverName)
{
    const QByteArray source = name.toLocal8Bit();
    const QByteArray driver = driverName.toLocal8Bit();
    const Lines lines = encoded(entries);
    Change change;
    change.why = whyUnfit(source, lines, driver);
    if (!change.why.isEmpty())
        return change;
    const Found found = find(file, source);
    if (holds(file, found, source, lines, driver)) {
        change.kind = Change::AlreadyRight;
        return change;
    }

    // New lines end as the file's own do.
    const qsizetype firstBreak = file.indexOf('\n');
    const QByteArray eol = firstBreak > 0 && file[firstBreak - 1] == '\r' ? "\r\n" : "\n";
    QByteArray section = '[' + source + ']' + eol;
    for (const auto& e : lines)
        section += e.first + '=' + e.second + eol;
    const QByteArray listing = source + '=' + driver + eol;

    QList<Splice> splices;

    // The source's own lines, its header to its last entry, give way to it as
    // written; what follows its last entry (blank lines, a comment that
    // heads the next section) is the file's. A second copy goes.
    for (int i = 0; i < found.sources.size(); ++i)
        splices.append({found.sources[i].begin, found.sources[i].keysEnd, i == 0 ? section : QByteArray()});

    bool listed = false;
    for (int i = 0; i < found.listings.size(); ++i) {
        forEachKey(file, found.listings[i], [&](const Line& line) {
            if (!sameName(line.name, source))
                return;
            if (i == 0 && !listed) {
                listed = true;
                if (line.value != driver)
                    splices.append({line.begin, line.next, listing});
            } else {
                splices.append({line.begin, line.next, QByteArray()});
            }
        });
    }
    if (!found.listings.isEmpty() && !listed) {
        // After its last entry, which may be the file's last line, without a line break.
        const Section& first = found.listings[0];
        splices.append({first.keysEnd, first.keysEnd, (first.keysEndUnbroken ? eol : QByteArray()) + listing});
    }

    // Spliced in place, the last first: a file of megabytes is neither copied
    // nor allocated again.
    std::stable_sort(splices.begin(), splices.end(), [](const Splice& a, const Splice& b) {
        return a.from != b.from ? a.from < b.from : a.to < b.to;
    });
    QByteArray text = std::move(file);
    for (auto s = splices.crbegin(); s != splices.crend(); ++s)
        text.replace(s->from, s->to - s->from, s->with);

    // What the file lacks goes at its end, a blank line before each section.
    auto startSection = [&] {
        if (text.isEmpty())
            return;
        if (!text.endsWith('\n'))
            text += eol;
        const qsizetype lastLine = text.lastIndexOf('\n', text.size() - 2) + 1;
        if (!text.mid(lastLine).trimmed().isEmpty())
            text += eol;
    };
    if (found.sources.isEmpty()) {
        startSection();
        text += section;
    }
    if (found.listings.isEmpty()) {
        startSection();
        text += '[' + kSourcesSection + ']' + eol + listing;
    }

    // Never a file that would not give the source back.
    if (!holds(text, find(text, source), source, lines, driver)) {
        change.why = QStringLiteral("The data source %1 could not be put into the file's text.").arg(name);
        return change;
    }
    change.kind = Change::Changed;
    change.text = std::move(text);
    return change;
}

}  // namespace OdbcIniText

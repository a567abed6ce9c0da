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
    QByteArray name;   // Header: the section; Key: the key
    QByteArray value;  // Key: the value
};

struct Section {
    QByteArray name;
    int header = 0;   // index of its header line
    int lastKey = 0;  // index of its last key line, the header's when it has none
    QList<int> keys;  // indexes of its key lines
};

struct Parsed {
    QList<Line> lines;
    QList<Section> sections;
};

Parsed parse(const QByteArray& file)
{
    Parsed p;
    qsizetype at = 0;
    while (at < file.size()) {
        Line line;
        line.begin = at;
        const qsizetype newline = file.indexOf('\n', at);
        line.end = newline < 0 ? file.size() : newline;
        line.next = newline < 0 ? file.size() : newline + 1;
        at = line.next;
        const QByteArray text = file.mid(line.begin, line.end - line.begin).trimmed();
        const int index = int(p.lines.size());
        if (text.isEmpty()) {
            line.kind = Line::Blank;
        } else if (text.startsWith('#') || text.startsWith(';')) {
            line.kind = Line::Comment;
        } else if (text.startsWith('[')) {
            line.kind = Line::Header;
            const qsizetype close = text.indexOf(']');
            line.name = (close < 0 ? text.mid(1) : text.mid(1, close - 1)).trimmed();
            p.sections.append({line.name, index, index, {}});
        } else {
            line.kind = Line::Key;
            const qsizetype eq = text.indexOf('=');
            line.name = eq < 0 ? text : text.left(eq).trimmed();
            line.value = eq < 0 ? QByteArray() : text.mid(eq + 1).trimmed();
            // Lines before the first section belong to none.
            if (!p.sections.isEmpty()) {
                p.sections.last().keys.append(index);
                p.sections.last().lastKey = index;
            }
        }
        p.lines.append(line);
    }
    return p;
}

bool sameName(const QByteArray& a, const QByteArray& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QList<const Section*> sectionsNamed(const Parsed& p, const QByteArray& name)
{
    QList<const Section*> found;
    for (const Section& s : p.sections) {
        if (sameName(s.name, name))
            found.append(&s);
    }
    return found;
}

using Lines = QList<QPair<QByteArray, QByteArray>>;

Lines encoded(const QList<Entry>& entries)
{
    Lines lines;
    for (const Entry& e : entries)
        lines.append({e.first.toLocal8Bit(), e.second.toLocal8Bit()});
    return lines;
}

bool holds(const Parsed& p, const QByteArray& name, const Lines& entries, const QByteArray& driver)
{
    const QList<const Section*> sources = sectionsNamed(p, name);
    const QList<const Section*> listings = sectionsNamed(p, kSourcesSection);
    if (sources.size() != 1 || listings.size() != 1 || sources[0]->keys.size() != entries.size())
        return false;
    for (int i = 0; i < entries.size(); ++i) {
        const Line& line = p.lines[sources[0]->keys[i]];
        if (!sameName(line.name, entries[i].first) || line.value != entries[i].second)
            return false;
    }
    int listed = 0;
    for (int k : listings[0]->keys) {
        const Line& line = p.lines[k];
        if (!sameName(line.name, name))
            continue;
        if (line.value != driver)
            return false;
        ++listed;
    }
    return listed == 1;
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

bool holdsDataSource(const QByteArray& file, const QString& name, const QList<Entry>& entries,
                     const QString& driverName)
{
    return holds(parse(file), name.toLocal8Bit(), encoded(entries), driverName.toLocal8Bit());
}

Change withDataSource(const QByteArray& file, const QString& name, const QList<Entry>& entries,
                      const QString& driverName)
{
    const QByteArray source = name.toLocal8Bit();
    const QByteArray driver = driverName.toLocal8Bit();
    const Lines lines = encoded(entries);
    Change change;
    change.why = whyUnfit(source, lines, driver);
    if (!change.why.isEmpty())
        return change;
    const Parsed p = parse(file);
    if (holds(p, source, lines, driver)) {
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
    // Ends a line that may be the file's last, without a line break.
    auto after = [&](int index) {
        const Line& line = p.lines[index];
        return Splice{line.next, line.next, line.next == line.end ? eol : QByteArray()};
    };

    // The source's own lines, its header to its last entry, give way to it as
    // written; what follows its last entry (blank lines, a comment that
    // heads the next section) is the file's. A second copy goes.
    const QList<const Section*> sources = sectionsNamed(p, source);
    for (int i = 0; i < sources.size(); ++i) {
        const Line& first = p.lines[sources[i]->header];
        const Line& last = p.lines[sources[i]->lastKey];
        splices.append({first.begin, last.next, i == 0 ? section : QByteArray()});
    }

    const QList<const Section*> listings = sectionsNamed(p, kSourcesSection);
    bool listed = false;
    for (int i = 0; i < listings.size(); ++i) {
        for (int k : listings[i]->keys) {
            const Line& line = p.lines[k];
            if (!sameName(line.name, source))
                continue;
            if (i == 0 && !listed) {
                listed = true;
                if (line.value != driver)
                    splices.append({line.begin, line.next, listing});
            } else {
                splices.append({line.begin, line.next, QByteArray()});
            }
        }
    }
    if (!listings.isEmpty() && !listed) {
        Splice at = after(listings[0]->lastKey);
        at.with += listing;
        splices.append(at);
    }

    std::stable_sort(splices.begin(), splices.end(), [](const Splice& a, const Splice& b) {
        return a.from != b.from ? a.from < b.from : a.to < b.to;
    });
    QByteArray text;
    text.reserve(file.size() + section.size() + listing.size() + 16);
    qsizetype copied = 0;
    for (const Splice& s : splices) {
        text.append(QByteArrayView(file).sliced(copied, s.from - copied));
        text.append(s.with);
        copied = std::max(copied, s.to);
    }
    text.append(QByteArrayView(file).sliced(copied));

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
    if (sources.isEmpty()) {
        startSection();
        text += section;
    }
    if (listings.isEmpty()) {
        startSection();
        text += '[' + kSourcesSection + ']' + eol + listing;
    }

    // Never a file that would not give the source back.
    if (!holds(parse(text), source, lines, driver)) {
        change.why = QStringLiteral("The data source %1 could not be put into the file's text.").arg(name);
        return change;
    }
    change.kind = Change::Changed;
    change.text = text;
    return change;
}

}  // namespace OdbcIniText

#include "ResultFile.h"

#include "AnswerJudge.h"
#include "CharacterLimit.h"
#include "Database.h"
#include "DurableFile.h"
#include "SubQuestionTables.h"
#include "Module1.h"
#include "SingleLineText.h"
#include "Twips.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <optional>

namespace ResultFile {

namespace {

constexpr int kInt16Min = -32768;
constexpr int kInt16Max = 32767;
// The most rows a file may add to the test's tables: options shown, options
// chosen, tree placements and hot-spot markers. Far more than any test holds
// (2,000 questions of ten options are 22,000), and few enough that a file
// holding them reopens within two seconds: a damaged or hand-made file can
// hold millions in 50 MB.
constexpr int kMaxAnswers = 100000;

// The keys in the order the reader tries them: the first key a line begins
// with (exact case) wins.
const QStringList& readerKeys()
{
    static const QStringList keys = {"qid",      "qtype",     "ansid",      "selansid", "ansrand", "simsubqid",
                                     "scsubqid", "anssel",    "linknodeid", "Name",     "Type",    "Top",
                                     "Left",     "Width",     "Height",     "Path"};
    return keys;
}

bool isIntegerKey(const QString& key)
{
    static const QSet<QString> keys = {"qid", "ansid", "selansid", "ansrand", "simsubqid", "scsubqid", "linknodeid"};
    return keys.contains(key);
}

bool isMeasureKey(const QString& key)
{
    return key == QLatin1String("Top") || key == QLatin1String("Left") || key == QLatin1String("Width")
           || key == QLatin1String("Height");
}

bool isFillIn(const QString& type)
{
    return type == QLatin1String("F1") || type == QLatin1String("F2");
}

// Windows-1252 for the bytes 0x80..0x9F; the rest is Latin-1.
QString decodeWindows1252(const QByteArray& bytes)
{
    static const std::array<char16_t, 32> high = {
        0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
    QString text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        text.append(b >= 0x80 && b < 0xA0 ? QChar(high[b - 0x80]) : QChar(b));
    }
    return text;
}

// One line of a file: UTF-8 when it is valid UTF-8, else Windows-1252. Line
// by line, not the file as a whole: a stray byte in one line (an old answer
// pasted in, a line the reader skips) leaves every other line as written.
// The older program wrote Windows-1252, whose text is seldom valid UTF-8.
QString decodeLine(QByteArrayView bytes)
{
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return QString::fromLatin1(bytes);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return decodeWindows1252(bytes.toByteArray());
}

// A column value as the file writes it: plain decimal, text as stored, nothing for Null.
QString cell(const QVariant& v)
{
    if (v.isNull())
        return {};
    QString text = v.toString();
    // A line break inside a value would start a line of its own.
    text.replace('\r', ' ').replace('\n', ' ');
    return text;
}

class Writer {
public:
    void line(const QString& key, const QString& separator, const QVariant& value)
    {
        m_out += (key + separator + cell(value)).toUtf8();
        m_out += "\r\n";
    }
    QByteArray bytes() const { return m_out; }

private:
    QByteArray m_out;
};

struct TypeRows {
    const char* sql;
    QList<QPair<const char*, const char*>> lines;  // (key, column)
    const char* separator;
};

// Rows and lines each type code writes, found by exact comparison.
const QHash<QString, TypeRows>& typeRows()
{
    static const char* kSpaced = " : ";
    static const char* kTight = ":";
    static const QHash<QString, TypeRows> rows = {
        {"D", {"SELECT \"Index\", AnsRand, AnsSel FROM DragNDrop WHERE QId = ? ORDER BY rowid",
               {{"ansid", "Index"}, {"ansrand", "AnsRand"}, {"anssel", "AnsSel"}}, kSpaced}},
        {"DT", {"SELECT AnsSrNo, AnsRnd, AnsSel FROM dragdroptype WHERE QID = ? AND AnsCtlVisible = 1 ORDER BY rowid",
                {{"ansid", "AnsSrNo"}, {"ansrand", "AnsRnd"}, {"anssel", "AnsSel"}}, kSpaced}},
        {"DT1", {"SELECT AnsSrNo, AnsRnd, AnsSel FROM DragDropType1 WHERE QID = ? AND AnsCtlVisible = 1 ORDER BY rowid",
                 {{"ansid", "AnsSrNo"}, {"ansrand", "AnsRnd"}, {"anssel", "AnsSel"}}, kTight}},
        {"DT2", {"SELECT AnsSrNo, AnsSel FROM DragNDrop WHERE QId = ? AND Ansctlvisible = 1 ORDER BY AnsSrNo, rowid",
                 {{"ansid", "AnsSrNo"}, {"anssel", "AnsSel"}}, kTight}},
        {"F1", {"SELECT AnsSrNo, Answer, AnsSel FROM FillNBlankType1 WHERE QID = ? AND AnsCtlVisible = 1 ORDER BY rowid",
                {{"ansid", "AnsSrNo"}, {"answer", "Answer"}, {"anssel", "AnsSel"}}, kTight}},
        {"F2", {"SELECT AnsSrNo, Answer, AnsSel FROM FillNBlankType2 WHERE QID = ? AND CtlVisible = 1 ORDER BY rowid",
                {{"ansid", "AnsSrNo"}, {"answer", "Answer"}, {"anssel", "AnsSel"}}, kTight}},
        {"HS", {"SELECT CtlName, CtlType, CtlTop, CtlLeft, CtlWidth, CtlHeight, CtlPath FROM HsIconCoord "
                "WHERE QID = ? ORDER BY rowid",
                {{"Name", "CtlName"},
                 {"Type", "CtlType"},
                 {"Top", "CtlTop"},
                 {"Left", "CtlLeft"},
                 {"Width", "CtlWidth"},
                 {"Height", "CtlHeight"},
                 {"Path", "CtlPath"}},
                kTight}},
        {"TW", {"SELECT AnsId, LinkNodeid FROM TvwAnsSelected WHERE Qid = ? ORDER BY rowid",
                {{"ansid", "AnsId"}, {"linknodeid", "LinkNodeid"}}, kTight}},
        {"TL", {"SELECT AnsId, SubQid, AnsSel FROM Testlet_ScAns WHERE Qid = ? ORDER BY rowid",
                {{"ansid", "AnsId"}, {"scsubqid", "SubQid"}, {"anssel", "AnsSel"}}, kTight}},
        {"SML", {"SELECT AnsId, SubQid, AnsSel FROM Simlet_Ans WHERE Qid = ? ORDER BY rowid",
                 {{"ansid", "AnsId"}, {"simsubqid", "SubQid"}, {"anssel", "AnsSel"}}, kTight}},
        {"SIM", {"SELECT \"Index\" FROM Simulator_commands WHERE QId = ? AND CmdTyped = 1 ORDER BY \"Index\"",
                 {{"ansid", "Index"}}, kSpaced}},
    };
    return rows;
}

void writeChoice(Connection& db, Writer& out, int qid)
{
    Recordset order = db.OpenRecordset("SELECT AnsId FROM AnsIds WHERE Qid = ? ORDER BY \"Index\"", {qid});
    for (; !order.Eof(); order.MoveNext())
        out.line("ansid", " : ", order.Fields(0));
    Recordset chosen = db.OpenRecordset("SELECT Answer FROM AnsSelected WHERE QId = ? ORDER BY rowid", {qid});
    for (; !chosen.Eof(); chosen.MoveNext())
        out.line("selansid", " : ", chosen.Fields(0));
}

void fail(int lineNo, const QString& why)
{
    throw ResultFileError(QString("Line %1 of the result file %2.").arg(lineNo).arg(why));
}

std::optional<int> int16(QStringView text)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v < kInt16Min || v > kInt16Max)
        return std::nullopt;
    return v;
}

// VB's Val: the number at the start of the text, 0 when there is none.
double leadingNumber(QStringView text)
{
    // A whole number alone, as every file written holds, is read without the
    // pattern: a long file holds millions of them.
    const QStringView digits = text.startsWith(u'-') || text.startsWith(u'+') ? text.sliced(1) : text;
    if (!digits.isEmpty() && digits.size() <= 9
        && std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return text.toInt();
    static const QRegularExpression number(R"(^\s*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?)");
    const QRegularExpressionMatch m = number.match(text.toString());
    return m.hasMatch() ? m.captured(0).trimmed().toDouble() : 0.0;
}

// A value as JSON text, as QJsonDocument writes it: the same number or
// string comes out of SQLite's reading of it.
void appendJson(QByteArray& out, const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
        out += QByteArray::number(value.toInt());
        return;
    case QMetaType::Double:
        // JSON has no infinity: QJsonDocument writes null, and so does this.
        out += qIsFinite(value.toDouble()) ? QByteArray::number(value.toDouble(), 'g', QLocale::FloatingPointShortest)
                                           : QByteArray("null");
        return;
    default:
        break;
    }
    out += '"';
    for (const char c : value.toString().toUtf8()) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (b < 0x20) {
            out += "\\u00";
            out += "0123456789abcdef"[b >> 4];
            out += "0123456789abcdef"[b & 0xF];
        } else {
            out += c;
        }
    }
    out += '"';
}

// Rows of one table gathered during a replay and inserted many to a statement:
// a long result file is thousands of rows.
class RowBuffer {
public:
    RowBuffer(QString table, QStringList columns) : m_table(std::move(table)), m_columns(std::move(columns)) {}
    void add(const QVariantList& row)
    {
        m_rows += m_rows.isEmpty() ? '[' : ',';
        m_rows += '[';
        for (qsizetype i = 0; i < row.size(); ++i) {
            if (i > 0)
                m_rows += ',';
            appendJson(m_rows, row[i]);
        }
        m_rows += ']';
    }
    void flush(Connection& db)
    {
        if (m_rows.isEmpty())
            return;
        // All rows go in as one bound JSON array of rows that SQLite takes
        // apart: one statement for thousands of rows, the values still bound,
        // not spliced. They are stored in the array's order, which json_each
        // walks (an ORDER BY would sort them all again).
        QStringList picks;
        for (int i = 0; i < m_columns.size(); ++i)
            picks << QString("value ->> %1").arg(i);
        db.Execute("INSERT INTO " + m_table + " (" + m_columns.join(", ") + ") SELECT " + picks.join(", ") +
                       " FROM json_each(?)",
                   {QString::fromUtf8(m_rows + ']')});
        m_rows.clear();
    }

private:
    QString m_table;
    QStringList m_columns;
    QByteArray m_rows;  // the rows so far, as a JSON array without its closing bracket
};

// The answer columns the lines set, each in the rows a line's numbers name.
enum class Target { SimTyped, DRand, DtRand, Dt1Rand, F1Typed, F2Typed, DSel, DtSel, Dt1Sel, Dt2Sel, SmlSel, TlSel };
constexpr int kTargets = int(Target::TlSel) + 1;

struct AnswerColumn {
    const char* table;
    const char* column;
    QList<const char*> keys;  // the question's column first
    const char* shown;        // the rows of the question's controls, where the type draws some hidden
};

const AnswerColumn& answerColumn(Target t)
{
    static const std::array<AnswerColumn, kTargets> columns = {{
        {"Simulator_commands", "CmdTyped", {"QId", "\"Index\""}, nullptr},
        {"DragNDrop", "AnsRand", {"QId", "\"Index\""}, nullptr},
        {"dragdroptype", "AnsRnd", {"QID", "AnsSrNo"}, nullptr},
        {"DragDropType1", "AnsRnd", {"QID", "AnsSrNo"}, "AnsCtlVisible = 1"},
        {"FillNBlankType1", "AnsSel", {"QID", "AnsSrNo"}, "AnsCtlVisible = 1"},
        {"FillNBlankType2", "AnsSel", {"QID", "AnsSrNo"}, "CtlVisible = 1"},
        {"DragNDrop", "AnsSel", {"QId", "\"Index\""}, nullptr},
        {"dragdroptype", "AnsSel", {"QID", "AnsSrNo"}, nullptr},
        {"DragDropType1", "AnsSel", {"QID", "AnsSrNo"}, "AnsCtlVisible = 1"},
        {"DragNDrop", "AnsSel", {"QId", "AnsSrNo"}, "Ansctlvisible = 1"},
        {"Simlet_Ans", "AnsSel", {"Qid", "SubQid", "AnsId"}, nullptr},
        {"Testlet_ScAns", "AnsSel", {"Qid", "SubQid", "AnsId"}, nullptr},
    }};
    return columns[int(t)];
}

// The answers a replay sets, written at its end. A file may set one place
// many times (a hand-made or damaged file, a million lines for one question)
// and the place keeps the last value, as if each line were a statement of its
// own. So each place keeps its last value and the number of the line that
// set it, and the values go in a few statements.
class AnswerWrites {
public:
    void set(Target t, std::initializer_list<int> keys, int value)
    {
        m_values[int(t)].insert(pack(keys), {m_next++, value});
    }

    // A typed answer: its text is kept once, however often its place is set.
    void setText(Target t, std::initializer_list<int> keys, const QString& text)
    {
        QHash<quint64, Value>& values = m_values[int(t)];
        const auto it = values.find(pack(keys));
        if (it == values.end()) {
            values.insert(pack(keys), {m_next++, int(m_texts.size())});
            m_texts.append(text);
        } else {
            it->line = m_next++;
            m_texts[it->value] = text;
        }
    }

    void flush(Connection& db)
    {
        for (int t = 0; t < kTargets; ++t) {
            if (m_values[t].isEmpty())
                continue;
            // The targets that set the same column (a D and a DT2 question
            // both set DragNDrop.AnsSel) may name the same rows: their values
            // go in file order, a run of one target's at a time.
            QList<int> sharing;
            for (int u = t; u < kTargets; ++u) {
                if (!m_values[u].isEmpty() && sameColumn(Target(t), Target(u)))
                    sharing << u;
            }
            QList<Place> places;
            for (const int u : sharing) {
                const std::optional<QSet<quint64>> existing = placesInTheBank(db, Target(u));
                for (auto it = m_values[u].cbegin(); it != m_values[u].cend(); ++it) {
                    if (!existing || existing->contains(it.key()))
                        places.append({it->line, Target(u), it.key(), it->value});
                }
            }
            if (sharing.size() > 1)
                std::sort(places.begin(), places.end(), [](const Place& a, const Place& b) { return a.line < b.line; });
            for (qsizetype start = 0; start < places.size();) {
                qsizetype end = start;
                while (end < places.size() && places[end].target == places[start].target)
                    ++end;
                write(db, places[start].target, places.mid(start, end - start));
                start = end;
            }
            for (const int u : sharing)
                m_values[u].clear();
        }
    }

private:
    // Small: a hand-made file may set millions of places.
    struct Value {
        qint64 line;
        int value;  // the number set, or for a typed answer its text's place in m_texts
    };
    struct Place {
        qint64 line;
        Target target;
        quint64 keys;
        int value;
    };

    static bool isText(Target t) { return t == Target::F1Typed || t == Target::F2Typed; }

    // Up to three 16-bit numbers, each moved to 0..65535.
    static quint64 pack(std::initializer_list<int> keys)
    {
        quint64 packed = 0;
        for (const int k : keys)
            packed = packed << 16 | quint64(k - kInt16Min);
        return packed;
    }

    // The places of `t` that name a row of the bank, of the questions the
    // file sets; none known when a key of such a row is not a whole number
    // (a hand-made bank), as only the database can then tell what matches.
    // A file can name millions of places where its questions have a few rows.
    std::optional<QSet<quint64>> placesInTheBank(Connection& db, Target t) const
    {
        const AnswerColumn& c = answerColumn(t);
        const int n = int(c.keys.size());
        QSet<int> questions;
        for (auto it = m_values[int(t)].cbegin(); it != m_values[int(t)].cend(); ++it)
            questions.insert(int(it.key() >> (16 * (n - 1)) & 0xFFFF) + kInt16Min);
        QJsonArray qids;
        for (const int q : questions)
            qids.append(QJsonArray{q});
        QStringList keys, wholeNumbers;
        for (const char* k : c.keys) {
            keys << QString("%1.%2").arg(c.table, k);
            wholeNumbers << QString("typeof(%1.%2) = 'integer'").arg(c.table, k);
        }
        // The rows are found as write() finds them, so that both match alike.
        Recordset rows = db.OpenRecordset(
            QString("SELECT %1, %2 FROM %3, (SELECT value ->> 0 AS q FROM json_each(?)) AS w WHERE %3.%4 = w.q%5")
                .arg(wholeNumbers.join(" AND "), keys.join(", "), c.table, c.keys[0],
                     c.shown ? QString(" AND ") + c.shown : QString()),
            {QString::fromUtf8(QJsonDocument(qids).toJson(QJsonDocument::Compact))});
        QSet<quint64> places;
        for (; !rows.Eof(); rows.MoveNext()) {
            if (rows.Fields(0).toInt() == 0)
                return std::nullopt;
            quint64 packed = 0;
            for (int i = 0; i < n; ++i) {
                const int k = rows.Fields(1 + i).toInt();
                if (k < kInt16Min || k > kInt16Max)
                    return std::nullopt;
                packed = packed << 16 | quint64(k - kInt16Min);
            }
            places.insert(packed);
        }
        return places;
    }

    static bool sameColumn(Target a, Target b)
    {
        const AnswerColumn& x = answerColumn(a);
        const AnswerColumn& y = answerColumn(b);
        return qstricmp(x.table, y.table) == 0 && qstricmp(x.column, y.column) == 0;
    }

    // One statement for the places of one target, none named twice: each row
    // takes the one value its keys name. The values are bound as one JSON
    // array of [keys..., value], never spliced into the statement.
    void write(Connection& db, Target t, const QList<Place>& places) const
    {
        const AnswerColumn& c = answerColumn(t);
        const int n = int(c.keys.size());
        QJsonArray rows;
        for (const Place& p : places) {
            QJsonArray row;
            for (int i = 0; i < n; ++i)
                row.append(int((p.keys >> (16 * (n - 1 - i))) & 0xFFFF) + kInt16Min);
            if (isText(t))
                row.append(m_texts[p.value]);
            else
                row.append(p.value);
            rows.append(row);
        }
        QStringList picks, matches;
        for (int i = 0; i < n; ++i) {
            picks << QString("value ->> %1 AS k%1").arg(i);
            matches << QString("%1.%2 = w.k%3").arg(c.table, c.keys[i]).arg(i);
        }
        if (c.shown)
            matches << c.shown;
        db.Execute(QString("UPDATE %1 SET %2 = w.v FROM (SELECT %3, value ->> %4 AS v FROM json_each(?)) AS w WHERE %5")
                       .arg(c.table, c.column, picks.join(", "))
                       .arg(n)
                       .arg(matches.join(" AND ")),
                   {QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Compact))});
    }

    std::array<QHash<quint64, Value>, kTargets> m_values;
    QStringList m_texts;
    qint64 m_next = 0;
};

// Reader state of one replay.
struct ReplayState {
    int questions = 0;
    int answerPosition = 0;  // one counter over the whole file
    int qid = 0;
    QString type;
    int ansId = 0;
    int testletSubQ = 0;
    int simletSubQ = 0;
    QString markerName;
    QString markerType;
    double top = 0, left = 0, width = 0, height = 0;
    // Judged once each after the answers are in, however often the file names them.
    QList<int> hotSpots, testlets, simlets;
    RowBuffer questIds{"QuestIds", {"\"Index\"", "QId"}};
    RowBuffer ansIds{"AnsIds", {"\"Index\"", "AnsId", "Qid"}};
    RowBuffer ansSelected{"AnsSelected", {"QId", "Answer"}};
    RowBuffer treePlacements{"TvwAnsSelected", {"Qid", "LinkNodeid", "AnsId"}};
    RowBuffer markers{"HsIconCoord", {"CtlName", "CtlType", "CtlTop", "CtlLeft", "CtlWidth", "CtlHeight", "QID", "CtlPath"}};
    AnswerWrites answers;

    // The exam-state tables rebuilt in one transaction: the reset of the
    // reopen, what the lines set, then what the file does not carry
    // (hot-spot verdicts, testlet and simlet sub-question scores) worked out
    // from what it does.
    void write(Connection& db);
};

void applyLine(ReplayState& s, const Line& line)
{
    const QString& key = line.key;
    const QString& t = s.type;
    if (key == QLatin1String("qid")) {
        ++s.questions;
        s.qid = line.number;
        s.questIds.add({s.questions, s.qid});
    } else if (key == QLatin1String("qtype")) {
        s.type = line.value;
        if (s.type == QLatin1String("HS"))
            s.hotSpots.append(s.qid);
        else if (s.type == QLatin1String("TL"))
            s.testlets.append(s.qid);
        else if (s.type == QLatin1String("SML"))
            s.simlets.append(s.qid);
    } else if (key == QLatin1String("ansid")) {
        ++s.answerPosition;
        s.ansId = line.number;
        if (t == QLatin1String("S") || t == QLatin1String("M"))
            s.ansIds.add({s.answerPosition, s.ansId, s.qid});
        else if (t == QLatin1String("SIM"))
            s.answers.set(Target::SimTyped, {s.qid, s.ansId}, 1);
    } else if (key == QLatin1String("selansid")) {
        if (t == QLatin1String("S") || t == QLatin1String("M"))
            s.ansSelected.add({s.qid, line.number});
    } else if (key == QLatin1String("ansrand")) {
        const int v = line.number;
        if (t == QLatin1String("D"))
            s.answers.set(Target::DRand, {s.qid, s.ansId}, v);
        else if (t == QLatin1String("DT"))
            s.answers.set(Target::DtRand, {s.qid, s.ansId}, v);
        else if (t == QLatin1String("DT1"))
            s.answers.set(Target::Dt1Rand, {s.qid, s.ansId}, v);
    } else if (key == QLatin1String("simsubqid")) {
        s.simletSubQ = line.number;
    } else if (key == QLatin1String("scsubqid")) {
        s.testletSubQ = line.number;
    } else if (key == QLatin1String("anssel")) {
        if (t == QLatin1String("F1")) {
            s.answers.setText(Target::F1Typed, {s.qid, s.ansId}, line.value);
            return;
        }
        if (t == QLatin1String("F2")) {
            s.answers.setText(Target::F2Typed, {s.qid, s.ansId}, line.value);
            return;
        }
        const int v = line.number;  // already rounded by the parser
        if (t == QLatin1String("D"))
            s.answers.set(Target::DSel, {s.qid, s.ansId}, v);
        else if (t == QLatin1String("DT"))
            s.answers.set(Target::DtSel, {s.qid, s.ansId}, v);
        else if (t == QLatin1String("DT1"))
            s.answers.set(Target::Dt1Sel, {s.qid, s.ansId}, v);
        else if (t == QLatin1String("DT2"))
            s.answers.set(Target::Dt2Sel, {s.qid, s.ansId}, v);
        else if (t == QLatin1String("SML"))
            s.answers.set(Target::SmlSel, {s.qid, s.simletSubQ, s.ansId}, v);
        else if (t == QLatin1String("TL"))
            s.answers.set(Target::TlSel, {s.qid, s.testletSubQ, s.ansId}, v);
    } else if (key == QLatin1String("linknodeid")) {
        if (t == QLatin1String("TW"))
            s.treePlacements.add({s.qid, line.number, s.ansId});
    } else if (key == QLatin1String("Name")) {
        s.markerName = line.value;
    } else if (key == QLatin1String("Type")) {
        s.markerType = line.value;
    } else if (key == QLatin1String("Top")) {
        s.top = line.value.toDouble();
    } else if (key == QLatin1String("Left")) {
        s.left = line.value.toDouble();
    } else if (key == QLatin1String("Width")) {
        s.width = line.value.toDouble();
    } else if (key == QLatin1String("Height")) {
        s.height = line.value.toDouble();
    } else if (key == QLatin1String("Path")) {
        if (t == QLatin1String("HS"))
            s.markers.add({s.markerName, s.markerType, s.top, s.left, s.width, s.height, s.qid, line.value});
    }
}

// The hot-spot verdict of a marker, as the hot-spot question judges it when it saves.
void judgeHotSpot(Connection& db, int qid)
{
    Recordset marker = db.OpenRecordset("SELECT CtlTop, CtlLeft FROM HsIconCoord WHERE QID = ? ORDER BY rowid", {qid});
    if (marker.Eof())
        return;
    Recordset area = db.OpenRecordset(
        "SELECT CtlLeft, CtlTop, CtlHeight, CtlWidth FROM ImgCoord WHERE QID = ? AND CtlType = 'Image' ORDER BY rowid",
        {qid});
    bool hit = false;
    if (!area.Eof()) {
        const AnswerJudge::HotSpotArea correct{area.Fields("CtlLeft").toDouble(), area.Fields("CtlTop").toDouble(),
                                               area.Fields("CtlWidth").toDouble(), area.Fields("CtlHeight").toDouble()};
        hit = AnswerJudge::IsHotSpotHit(marker.Fields("CtlLeft").toDouble(), marker.Fields("CtlTop").toDouble(),
                                        correct);
    }
    db.Execute("UPDATE HsIconCoord SET AnsCor = ? WHERE QID = ?", {hit ? -1 : 0, qid});
}

// Sub-question scores, as the testlet and simlet questions score them when they save.
void scoreSubQuestions(Connection& db, int qid, const SubQuestionTables& t)
{
    Recordset subs = db.OpenRecordset(QString("SELECT SubQid, ") + t.subType + " FROM " + t.subs +
                                      " WHERE Qid = ? ORDER BY SubQid", {qid});
    const QString update = QString("UPDATE ") + t.subs + " SET " + t.score + " = ? WHERE Qid = ? AND SubQid = ?";
    for (; !subs.Eof(); subs.MoveNext()) {
        const int subQid = subs.Fields(0).toInt();
        const QString type = subs.Fields(1).toString();
        if (type != QLatin1String("S") && type != QLatin1String("M"))
            continue;
        db.Execute(update, {AnswerJudge::IsSubQuestionRight(t, qid, subQid) ? 1 : 0, qid, subQid});
    }
}

void ReplayState::write(Connection& db)
{
    Connection::Batch batch(db);
    for (const char* sql :
         {"DELETE FROM QuestIds", "DELETE FROM AnsIds", "DELETE FROM AnsSelected", "UPDATE dragdroptype SET AnsRnd = 0",
          "UPDATE DragDropType1 SET AnsRnd = 0", "UPDATE FillNBlankType1 SET AnsSel = NULL",
          "UPDATE FillNBlankType2 SET AnsSel = NULL", "DELETE FROM HsIconCoord", "DELETE FROM TvwAnsSelected",
          "UPDATE Simulator_commands SET CmdTyped = 0", "UPDATE Testlet_ScAns SET AnsSel = 0",
          "UPDATE Simlet_Ans SET AnsSel = 0", "UPDATE DragNDrop SET AnsSel = 0"})
        db.Execute(sql);
    for (RowBuffer* b : {&questIds, &ansIds, &ansSelected, &treePlacements, &markers})
        b->flush(db);
    answers.flush(db);
    // A verdict reads only what the answers left, so a question named twice is judged once.
    for (const int qid : QSet<int>(hotSpots.cbegin(), hotSpots.cend()))
        judgeHotSpot(db, qid);
    for (const int qid : QSet<int>(testlets.cbegin(), testlets.cend()))
        scoreSubQuestions(db, qid, kTestletTables);
    for (const int qid : QSet<int>(simlets.cbegin(), simlets.cend()))
        scoreSubQuestions(db, qid, kSimletTables);
    batch.commit();
}

}  // namespace

QString FileNameFor(const QString& userName, const QDate& date, const QTime& time)
{
    static const QString unsafe = QStringLiteral("/\\:*?\"<>|");
    QString user = userName;
    for (QChar& c : user) {
        if (unsafe.contains(c) || c.unicode() < 0x20)
            c = '_';
    }
    // "." and ".." alone would name a folder rather than a file.
    if (user.isEmpty() || user == "." || user == "..")
        user.replace('.', '_').prepend('_');
    return user + "_" + date.toString("yyyyMMdd") + "_" + time.toString("HHmmss");
}

QString Folder()
{
    return Module1::ProgramPath("results");
}

QString PathFor(const QString& fileName)
{
    return Folder() + "/" + fileName + ".erf";
}

QByteArray Compose(Connection& db)
{
    Writer out;
    Recordset questions = db.OpenRecordset(
        "SELECT QuestIds.QId, Questions.QType FROM QuestIds INNER JOIN Questions ON QuestIds.QId = Questions.QId "
        "ORDER BY QuestIds.\"Index\", QuestIds.rowid");
    for (; !questions.Eof(); questions.MoveNext()) {
        const int qid = questions.Fields(0).toInt();
        const QString type = questions.Fields(1).toString();
        out.line("qid", " : ", qid);
        out.line("qtype", " : ", type);
        if (type == QLatin1String("S") || type == QLatin1String("M")) {
            writeChoice(db, out, qid);
            continue;
        }
        const auto it = typeRows().constFind(type);
        if (it == typeRows().constEnd())
            continue;
        Recordset rows = db.OpenRecordset(it->sql, {qid});
        for (; !rows.Eof(); rows.MoveNext()) {
            for (const auto& [key, column] : it->lines)
                out.line(key, it->separator, rows.Fields(QString(column)));
        }
    }
    return out.bytes();
}

namespace {

// Reads a whole file's text line by line, as Parse describes, handing each
// line the reader takes to `take`; throws on the first line that breaks the
// format.
template <typename Take>
void parseEach(const QByteArray& bytes, Take&& take)
{
    // Every line is written with its CR LF, the last one too: a file that ends
    // without one was cut short, and would read back as a shorter test or a
    // shortened answer.
    if (!bytes.isEmpty() && !bytes.endsWith("\r\n"))
        fail(int(bytes.count('\n')) + 1, "is cut short");
    QString type;
    bool inQuestion = false;
    int questions = 0;
    int answers = 0;
    int lineNo = 0;
    for (qsizetype start = 0; start <= bytes.size();) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        QByteArrayView rawBytes = QByteArrayView(bytes).sliced(start, end - start);
        start = end + 1;
        ++lineNo;
        if (rawBytes.endsWith('\r'))
            rawBytes.chop(1);
        const QString raw = decodeLine(rawBytes);
        const QString trimmed = raw.trimmed();
        if (trimmed.isEmpty())
            continue;
        QString key;
        for (const QString& k : readerKeys()) {
            if (trimmed.startsWith(k)) {
                key = k;
                break;
            }
        }
        if (key.isEmpty())
            continue;  // "answer" lines and anything the reader does not know

        const int colon = raw.indexOf(':');
        if (colon < 0)
            fail(lineNo, "has no value");
        if (key != QLatin1String("qid") && !inQuestion)
            fail(lineNo, "comes before the first question");

        const QStringView rest = QStringView(raw).sliced(colon + 1);
        const QStringView value = rest.trimmed();
        Line line{key, {}};
        if (key == QLatin1String("anssel") && isFillIn(type)) {
            // A typed answer keeps its blanks. It is taken as the answer box
            // takes text, which is what the reopened box shows: a file of the
            // older program may hold a control character or a line separator.
            line.value = SingleLineText::Clean(rest.toString());
            if (CharacterLimit::Count(line.value) > SingleLineText::kMaximum)
                fail(lineNo, QString("holds an answer longer than %1 characters").arg(SingleLineText::kMaximum));
        } else if (isIntegerKey(key)) {
            const std::optional<int> v = int16(value);
            if (!v)
                fail(lineNo, "holds no whole number from -32768 to 32767");
            // The text is made only where a list of lines is asked for: a long
            // file holds millions of numbers.
            line.number = *v;
        } else if (isMeasureKey(key)) {
            bool ok = false;
            static_cast<void>(value.toFloat(&ok));  // only whether it reads as one
            if (!ok)
                fail(lineNo, "holds no number");
            line.value = value.toString();
        } else if (key == QLatin1String("anssel")) {
            // Judged after the rounding: 32767.5 rounds to 32768, past 16 bits.
            const double v = leadingNumber(value);
            const double rounded = v < kInt16Min - 1 || v > kInt16Max + 1 ? v : double(Twips::roundHalfEven(v));
            if (rounded < kInt16Min || rounded > kInt16Max)
                fail(lineNo, "holds a number outside -32768 to 32767");
            line.number = int(rounded);
        } else {
            line.value = value.toString();
        }
        if (key == QLatin1String("qid")) {
            // The reader numbers the questions with a 16-bit counter, as the
            // results table numbers its rows.
            if (++questions > kInt16Max)
                throw ResultFileError(QString("The result file holds more than %1 questions and cannot be reopened.")
                                          .arg(kInt16Max));
            inQuestion = true;
            type.clear();
        } else if (key == QLatin1String("qtype")) {
            type = line.value;
        }
        const bool choice = type == QLatin1String("S") || type == QLatin1String("M");
        if ((choice && (key == QLatin1String("ansid") || key == QLatin1String("selansid")))
            || (type == QLatin1String("TW") && key == QLatin1String("linknodeid"))
            || (type == QLatin1String("HS") && key == QLatin1String("Path"))) {
            if (++answers > kMaxAnswers)
                throw ResultFileError(QString("The result file holds more than %1 answers and cannot be reopened.")
                                          .arg(kMaxAnswers));
        }
        take(std::move(line));
    }
}

}  // namespace

QList<Line> Parse(const QByteArray& bytes)
{
    QList<Line> lines;
    QString type;
    parseEach(bytes, [&](Line&& line) {
        if (line.key == QLatin1String("qid"))
            type.clear();
        else if (line.key == QLatin1String("qtype"))
            type = line.value;
        if (isIntegerKey(line.key) || (line.key == QLatin1String("anssel") && !isFillIn(type)))
            line.value = QString::number(line.number);
        lines.append(std::move(line));
    });
    return lines;
}

void Replay(Connection& db, const QList<Line>& lines)
{
    ReplayState state;
    for (const Line& line : lines)
        applyLine(state, line);
    state.write(db);
}

void ReplayFile(Connection& db, const QByteArray& bytes)
{
    // The lines go into the replay as they are read, not into a list first: a
    // long file is millions of them. Nothing is written before the last line
    // is read and found right.
    ReplayState state;
    parseEach(bytes, [&state](Line&& line) { applyLine(state, line); });
    state.write(db);
}

void WriteAtomically(const QString& path, const QByteArray& bytes)
{
    if (const std::optional<DurableFile::Failure> fault = DurableFile::Write(path, bytes))
        throw ResultFileError(fault->description, fault->number);
}

}  // namespace ResultFile

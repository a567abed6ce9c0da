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
    return key == "Top" || key == "Left" || key == "Width" || key == "Height";
}

bool isFillIn(const QString& type)
{
    return type == "F1" || type == "F2";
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

std::optional<int> int16(const QString& text)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v < kInt16Min || v > kInt16Max)
        return std::nullopt;
    return v;
}

// VB's Val: the number at the start of the text, 0 when there is none.
double leadingNumber(const QString& text)
{
    static const QRegularExpression number(R"(^\s*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?)");
    const QRegularExpressionMatch m = number.match(text);
    return m.hasMatch() ? m.captured(0).trimmed().toDouble() : 0.0;
}

// Rows of one table gathered during a replay and inserted many to a statement:
// a long result file is thousands of rows.
class RowBuffer {
public:
    RowBuffer(QString table, QStringList columns) : m_table(std::move(table)), m_columns(std::move(columns)) {}
    void add(const QVariantList& row) { m_rows.append(row); }
    void flush(Connection& db)
    {
        if (m_rows.isEmpty())
            return;
        // All rows go in as one bound JSON array of their values, row after
        // row, that SQLite takes apart and regroups: one statement for
        // thousands of rows, the values still bound, not spliced.
        QJsonArray values;
        for (const QVariantList& row : m_rows) {
            for (const QVariant& v : row)
                values.append(QJsonValue::fromVariant(v));
        }
        const int n = int(m_columns.size());
        QStringList picks;
        for (int i = 0; i < n; ++i)
            picks << QString("max(CASE key % %1 WHEN %2 THEN value END)").arg(n).arg(i);
        db.Execute("INSERT INTO " + m_table + " (" + m_columns.join(", ") + ") SELECT " + picks.join(", ") +
                       QString(" FROM json_each(?) GROUP BY key / %1 ORDER BY key / %1").arg(n),
                   {QString::fromUtf8(QJsonDocument(values).toJson(QJsonDocument::Compact))});
        m_rows.clear();
    }

private:
    QString m_table;
    QStringList m_columns;
    QList<QVariantList> m_rows;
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
    QList<int> hotSpots, testlets, simlets;
    RowBuffer questIds{"QuestIds", {"\"Index\"", "QId"}};
    RowBuffer ansIds{"AnsIds", {"\"Index\"", "AnsId", "Qid"}};
    RowBuffer ansSelected{"AnsSelected", {"QId", "Answer"}};
    RowBuffer treePlacements{"TvwAnsSelected", {"Qid", "LinkNodeid", "AnsId"}};
    RowBuffer markers{"HsIconCoord", {"CtlName", "CtlType", "CtlTop", "CtlLeft", "CtlWidth", "CtlHeight", "QID", "CtlPath"}};

    void flush(Connection& db)
    {
        for (RowBuffer* b : {&questIds, &ansIds, &ansSelected, &treePlacements, &markers})
            b->flush(db);
    }
};

void applyLine(Connection& db, ReplayState& s, const Line& line)
{
    const QString& key = line.key;
    const QString& t = s.type;
    if (key == "qid") {
        ++s.questions;
        s.qid = line.value.toInt();
        s.questIds.add({s.questions, s.qid});
    } else if (key == "qtype") {
        s.type = line.value;
        if (s.type == "HS")
            s.hotSpots.append(s.qid);
        else if (s.type == "TL")
            s.testlets.append(s.qid);
        else if (s.type == "SML")
            s.simlets.append(s.qid);
    } else if (key == "ansid") {
        ++s.answerPosition;
        s.ansId = line.value.toInt();
        if (t == "S" || t == "M")
            s.ansIds.add({s.answerPosition, s.ansId, s.qid});
        else if (t == "SIM")
            db.Execute("UPDATE Simulator_commands SET CmdTyped = 1 WHERE QId = ? AND \"Index\" = ?", {s.qid, s.ansId});
    } else if (key == "selansid") {
        if (t == "S" || t == "M")
            s.ansSelected.add({s.qid, line.value.toInt()});
    } else if (key == "ansrand") {
        const int v = line.value.toInt();
        if (t == "D")
            db.Execute("UPDATE DragNDrop SET AnsRand = ? WHERE QId = ? AND \"Index\" = ?", {v, s.qid, s.ansId});
        else if (t == "DT")
            db.Execute("UPDATE dragdroptype SET AnsRnd = ? WHERE QID = ? AND AnsSrNo = ?", {v, s.qid, s.ansId});
        else if (t == "DT1")
            db.Execute("UPDATE DragDropType1 SET AnsRnd = ? WHERE QID = ? AND AnsSrNo = ? AND AnsCtlVisible = 1",
                       {v, s.qid, s.ansId});
    } else if (key == "simsubqid") {
        s.simletSubQ = line.value.toInt();
    } else if (key == "scsubqid") {
        s.testletSubQ = line.value.toInt();
    } else if (key == "anssel") {
        if (t == "F1") {
            db.Execute("UPDATE FillNBlankType1 SET AnsSel = ? WHERE QID = ? AND AnsSrNo = ? AND AnsCtlVisible = 1",
                       {line.value, s.qid, s.ansId});
            return;
        }
        if (t == "F2") {
            db.Execute("UPDATE FillNBlankType2 SET AnsSel = ? WHERE QID = ? AND AnsSrNo = ? AND CtlVisible = 1",
                       {line.value, s.qid, s.ansId});
            return;
        }
        const int v = line.value.toInt();  // already rounded by the parser
        if (t == "D")
            db.Execute("UPDATE DragNDrop SET AnsSel = ? WHERE QId = ? AND \"Index\" = ?", {v, s.qid, s.ansId});
        else if (t == "DT")
            db.Execute("UPDATE dragdroptype SET AnsSel = ? WHERE QID = ? AND AnsSrNo = ?", {v, s.qid, s.ansId});
        else if (t == "DT1")
            db.Execute("UPDATE DragDropType1 SET AnsSel = ? WHERE QID = ? AND AnsSrNo = ? AND AnsCtlVisible = 1",
                       {v, s.qid, s.ansId});
        else if (t == "DT2")
            db.Execute("UPDATE DragNDrop SET AnsSel = ? WHERE QId = ? AND AnsSrNo = ? AND Ansctlvisible = 1",
                       {v, s.qid, s.ansId});
        else if (t == "SML")
            db.Execute("UPDATE Simlet_Ans SET AnsSel = ? WHERE Qid = ? AND SubQid = ? AND AnsId = ?",
                       {v, s.qid, s.simletSubQ, s.ansId});
        else if (t == "TL")
            db.Execute("UPDATE Testlet_ScAns SET AnsSel = ? WHERE Qid = ? AND SubQid = ? AND AnsId = ?",
                       {v, s.qid, s.testletSubQ, s.ansId});
    } else if (key == "linknodeid") {
        if (t == "TW")
            s.treePlacements.add({s.qid, line.value.toInt(), s.ansId});
    } else if (key == "Name") {
        s.markerName = line.value;
    } else if (key == "Type") {
        s.markerType = line.value;
    } else if (key == "Top") {
        s.top = line.value.toDouble();
    } else if (key == "Left") {
        s.left = line.value.toDouble();
    } else if (key == "Width") {
        s.width = line.value.toDouble();
    } else if (key == "Height") {
        s.height = line.value.toDouble();
    } else if (key == "Path") {
        if (t == "HS")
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
        if (type != "S" && type != "M")
            continue;
        db.Execute(update, {AnswerJudge::IsSubQuestionRight(t, qid, subQid) ? 1 : 0, qid, subQid});
    }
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
        if (type == "S" || type == "M") {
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

QList<Line> Parse(const QByteArray& bytes)
{
    // Every line is written with its CR LF, the last one too: a file that ends
    // without one was cut short, and would read back as a shorter test or a
    // shortened answer.
    if (!bytes.isEmpty() && !bytes.endsWith("\r\n"))
        fail(int(bytes.count('\n')) + 1, "is cut short");
    QList<Line> lines;
    QString type;
    bool inQuestion = false;
    int questions = 0;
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
        if (key != "qid" && !inQuestion)
            fail(lineNo, "comes before the first question");

        const QString rest = raw.mid(colon + 1);
        Line line{key, rest.trimmed()};
        if (key == "anssel" && isFillIn(type)) {
            // A typed answer keeps its blanks. It is taken as the answer box
            // takes text, which is what the reopened box shows: a file of the
            // older program may hold a control character or a line separator.
            line.value = SingleLineText::Clean(rest);
            if (CharacterLimit::Count(line.value) > SingleLineText::kMaximum)
                fail(lineNo, QString("holds an answer longer than %1 characters").arg(SingleLineText::kMaximum));
        } else if (isIntegerKey(key)) {
            const std::optional<int> v = int16(line.value);
            if (!v)
                fail(lineNo, "holds no whole number from -32768 to 32767");
            line.value = QString::number(*v);
        } else if (isMeasureKey(key)) {
            bool ok = false;
            line.value.toFloat(&ok);
            if (!ok)
                fail(lineNo, "holds no number");
        } else if (key == "anssel") {
            // Judged after the rounding: 32767.5 rounds to 32768, past 16 bits.
            const double v = leadingNumber(line.value);
            const double rounded = v < kInt16Min - 1 || v > kInt16Max + 1 ? v : double(Twips::roundHalfEven(v));
            if (rounded < kInt16Min || rounded > kInt16Max)
                fail(lineNo, "holds a number outside -32768 to 32767");
            line.value = QString::number(qint64(rounded));
        }
        if (key == "qid") {
            // The reader numbers the questions with a 16-bit counter, as the
            // results table numbers its rows.
            if (++questions > kInt16Max)
                throw ResultFileError(QString("The result file holds more than %1 questions and cannot be reopened.")
                                          .arg(kInt16Max));
            inQuestion = true;
            type.clear();
        } else if (key == "qtype") {
            type = line.value;
        }
        lines.append(line);
    }
    return lines;
}

void Replay(Connection& db, const QList<Line>& lines)
{
    Connection::Batch batch(db);
    for (const char* sql : {"DELETE FROM QuestIds", "DELETE FROM AnsIds", "DELETE FROM AnsSelected",
                            "UPDATE dragdroptype SET AnsRnd = 0", "UPDATE DragDropType1 SET AnsRnd = 0",
                            "UPDATE FillNBlankType1 SET AnsSel = NULL", "UPDATE FillNBlankType2 SET AnsSel = NULL",
                            "DELETE FROM HsIconCoord", "DELETE FROM TvwAnsSelected",
                            "UPDATE Simulator_commands SET CmdTyped = 0", "UPDATE Testlet_ScAns SET AnsSel = 0",
                            "UPDATE Simlet_Ans SET AnsSel = 0", "UPDATE DragNDrop SET AnsSel = 0"})
        db.Execute(sql);

    ReplayState state;
    for (const Line& line : lines)
        applyLine(db, state, line);
    state.flush(db);

    for (const int qid : state.hotSpots)
        judgeHotSpot(db, qid);
    for (const int qid : state.testlets)
        scoreSubQuestions(db, qid, kTestletTables);
    for (const int qid : state.simlets)
        scoreSubQuestions(db, qid, kSimletTables);
    batch.commit();
}

void WriteAtomically(const QString& path, const QByteArray& bytes)
{
    if (const std::optional<DurableFile::Failure> fault = DurableFile::Write(path, bytes))
        throw ResultFileError(fault->description, fault->number);
}

}  // namespace ResultFile

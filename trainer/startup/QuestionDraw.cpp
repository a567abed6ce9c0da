#include "QuestionDraw.h"

#include "Database.h"
#include "Module1.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <QVector>
#include <algorithm>
#include <chrono>
#include <optional>
#include <random>
#include <stdexcept>
#include <unordered_map>

using namespace Module1;

namespace QuestionDraw {
namespace {

// SQLite accepts at most 999 bound values in one statement.
constexpr int kMaxBoundValues = 999;

std::function<std::uint64_t()>& seedClock()
{
    static std::function<std::uint64_t()> clock = [] {
        return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count())
               ^ static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    };
    return clock;
}

std::mt19937_64 SeededGenerator()
{
    std::seed_seq seq{seedClock()()};
    return std::mt19937_64(seq);
}

void Report(const std::function<void(int)>& progress, int value)
{
    if (progress)
        progress(value);
}

// Inserts rows of `columns` values each, as few statements as the bound-value
// limit allows.
void InsertRows(const QString& head, int columns, const QVariantList& values)
{
    const int rowsPerStatement = kMaxBoundValues / columns;
    const QString row = "(" + QStringList(columns, "?").join(", ") + ")";
    for (int start = 0; start < values.size(); start += rowsPerStatement * columns) {
        const QVariantList chunk = values.mid(start, rowsPerStatement * columns);
        const QStringList rows(chunk.size() / columns, row);
        gconDB.Execute(head + " VALUES " + rows.join(", "), chunk);
    }
}

// The source's QId values from position `from` (1-based) in ascending order;
// at most `limit`. A question stored twice (a doubled bookmark) holds one
// position, so a test never shows it twice.
QVector<int> SourceIds(const QString& table, int from, int limit)
{
    Recordset rs = gconDB.OpenRecordset("SELECT DISTINCT QId FROM " + table + " ORDER BY QId LIMIT ? OFFSET ?",
                                        {limit, std::max(from - 1, 0)});
    QVector<int> ids;
    ids.reserve(rs.RecordCount());
    for (; !rs.Eof(); rs.MoveNext())
        ids.append(rs.Fields(0).toInt());
    return ids;
}

// The QId at a position (1-based, a question stored twice counted once), or
// nothing past the end.
std::optional<int> SourceIdAt(const QString& table, int position)
{
    const QVariant id = gconDB.Scalar("SELECT DISTINCT QId FROM " + table + " ORDER BY QId LIMIT 1 OFFSET ?",
                                      {std::max(position - 1, 0)});
    if (id.isNull())
        return std::nullopt;
    return id.toInt();
}

// Draws without replacement from the whole numbers low..high, each remaining
// one equally likely, without building the range (a shuffle kept sparse).
class RangeShuffle {
public:
    RangeShuffle(int low, int high, std::mt19937_64& gen) : m_low(low), m_left(std::int64_t(high) - low + 1), m_gen(gen)
    {
    }
    bool exhausted() const { return m_left <= 0; }
    int next()
    {
        std::uniform_int_distribution<std::int64_t> pick(0, m_left - 1);
        const std::int64_t i = pick(m_gen);
        const std::int64_t last = m_left - 1;
        const std::int64_t chosen = at(i);
        m_moved[i] = at(last);
        m_moved.erase(last);
        --m_left;
        return int(m_low + chosen);
    }

private:
    std::int64_t at(std::int64_t i) const
    {
        const auto it = m_moved.find(i);
        return it == m_moved.end() ? i : it->second;
    }
    int m_low;
    std::int64_t m_left;
    std::mt19937_64& m_gen;
    std::unordered_map<std::int64_t, std::int64_t> m_moved;
};

// The ids of `candidates` that the source holds.
QSet<int> Existing(const QString& table, const QVector<int>& candidates)
{
    QSet<int> found;
    for (int start = 0; start < candidates.size(); start += kMaxBoundValues) {
        const QVector<int> chunk = candidates.mid(start, kMaxBoundValues);
        QVariantList params;
        for (int id : chunk)
            params << id;
        Recordset rs = gconDB.OpenRecordset("SELECT DISTINCT QId FROM " + table + " WHERE QId IN ("
                                                + QStringList(chunk.size(), "?").join(", ") + ")",
                                            params);
        for (; !rs.Eof(); rs.MoveNext())
            found.insert(rs.Fields(0).toInt());
    }
    return found;
}

// Up to `wanted` different source questions with a QId from low to high, in
// random order: what repeated picks from the range make when a pick that the
// source lacks or that was drawn already is thrown away. Stops when the range
// has no more questions.
QVector<int> RandomFromRange(const QString& table, int low, int high, int wanted, std::mt19937_64& gen)
{
    const int available = gconDB.Scalar("SELECT count(DISTINCT QId) FROM " + table + " WHERE QId BETWEEN ? AND ?",
                                        {low, high})
                              .toInt();
    const int target = std::min(wanted, available);
    QVector<int> chosen;
    if (target <= 0)
        return chosen;

    const std::int64_t span = std::int64_t(high) - low + 1;
    if (available <= 4 * target || 2 * std::int64_t(available) < span) {
        // Few or scattered questions: take them all and shuffle.
        Recordset rs = gconDB.OpenRecordset(
            "SELECT DISTINCT QId FROM " + table + " WHERE QId BETWEEN ? AND ? ORDER BY QId", {low, high});
        for (; !rs.Eof(); rs.MoveNext())
            chosen.append(rs.Fields(0).toInt());
        for (int i = 0; i < target; ++i) {
            std::uniform_int_distribution<int> pick(i, chosen.size() - 1);
            std::swap(chosen[i], chosen[pick(gen)]);
        }
        chosen.resize(target);
        return chosen;
    }

    // A dense range: pick numbers and keep those the source holds, a batch at a time.
    RangeShuffle picks(low, high, gen);
    while (chosen.size() < target && !picks.exhausted()) {
        const std::int64_t missing = target - chosen.size();
        const std::int64_t batchSize = std::min<std::int64_t>(missing * span / available + 8, kMaxBoundValues);
        QVector<int> batch;
        while (batch.size() < batchSize && !picks.exhausted())
            batch.append(picks.next());
        const QSet<int> existing = Existing(table, batch);
        for (int id : batch) {
            if (existing.contains(id) && chosen.size() < target)
                chosen.append(id);
        }
    }
    return chosen;
}

QVariantList DifficultyOf(const QVector<int>& ids)
{
    QHash<int, QVariant> levels;
    for (int start = 0; start < ids.size(); start += kMaxBoundValues) {
        const QVector<int> chunk = ids.mid(start, kMaxBoundValues);
        QVariantList params;
        for (int id : chunk)
            params << id;
        Recordset rs = gconDB.OpenRecordset("SELECT QId, DiffLevel FROM Questions WHERE QId IN ("
                                                + QStringList(chunk.size(), "?").join(", ") + ")",
                                            params);
        for (; !rs.Eof(); rs.MoveNext())
            levels.insert(rs.Fields("QId").toInt(), rs.Fields("DiffLevel"));
    }
    QVariantList out;
    for (int id : ids)
        out << levels.value(id, QVariant(QMetaType(QMetaType::QString)));
    return out;
}

void StoreQuestions(const QVector<int>& ids, bool withDifficulty)
{
    const int first = gconDB.Scalar("SELECT max(\"Index\") FROM QuestIds").toInt() + 1;
    QVariantList values;
    if (withDifficulty) {
        const QVariantList levels = DifficultyOf(ids);
        for (int i = 0; i < ids.size(); ++i)
            values << first + i << ids[i] << levels[i];
        InsertRows("INSERT INTO QuestIds (\"Index\", QId, DiffLvl)", 3, values);
    } else {
        for (int i = 0; i < ids.size(); ++i)
            values << first + i << ids[i];
        InsertRows("INSERT INTO QuestIds (\"Index\", QId)", 2, values);
    }
}

}  // namespace

bool IsQuestionSource(const QString& table)
{
    return table == "Questions" || table == "Cust_Ques" || table == "BookMark";
}

void SetSeedClock(std::function<std::uint64_t()> clock)
{
    seedClock() = std::move(clock);
}

void FetchQuest(const QString& strTblName, int intMaxQuests, bool blnRandQuest, bool blnRandAns, int intStartInd,
                const std::function<void(int)>& progress)
{
    if (!IsQuestionSource(strTblName))
        throw std::invalid_argument("not a question source: " + strTblName.toStdString());

    Connection::Batch batch(gconDB);
    if (blnRandQuest) {
        Report(progress, 2);
        // The range runs from the question at the start position to the one
        // intMaxQuests - 1 rows further on, or to the last for the final exam;
        // a stretch that runs past the end stops at the last question.
        const bool wholeSource = gblnFinalExam;
        gblnFinalExam = false;
        const std::optional<int> low = SourceIdAt(strTblName, intStartInd);
        std::optional<int> high;
        if (low && !wholeSource)
            high = SourceIdAt(strTblName, intStartInd + std::max(intMaxQuests, 1) - 1);
        if (low && !high)
            high = gconDB.Scalar("SELECT max(QId) FROM " + strTblName).toInt();
        Report(progress, 3);
        Report(progress, 4);
        Report(progress, 5);
        if (low) {
            std::mt19937_64 gen = SeededGenerator();
            StoreQuestions(RandomFromRange(strTblName, *low, *high, intMaxQuests, gen), gblnExamMode);
        }
    } else {
        StoreQuestions(SourceIds(strTblName, intStartInd, std::max(intMaxQuests, 0)), false);
    }
    RandAns(blnRandAns);
    batch.commit();
    Report(progress, 9);
}

void RandAns(bool blnRandAns)
{
    // Options of every drawn question, in test order then option order; a
    // question that stands in QuestIds twice gets its option order once.
    Recordset rs = gconDB.OpenRecordset(
        "SELECT q.QId AS QId, a.\"Index\" AS AnsIndex "
        "FROM (SELECT QId, min(\"Index\") AS First FROM QuestIds GROUP BY QId) q "
        "JOIN Answers a ON a.QId = q.QId ORDER BY q.First, a.\"Index\"");
    std::mt19937_64 gen = SeededGenerator();
    int next = gconDB.Scalar("SELECT max(\"Index\") FROM AnsIds").toInt() + 1;
    QVariantList values;
    while (!rs.Eof()) {
        const int qid = rs.Fields("QId").toInt();
        QVector<int> options;
        for (; !rs.Eof() && rs.Fields("QId").toInt() == qid; rs.MoveNext())
            options.append(rs.Fields("AnsIndex").toInt());
        if (blnRandAns) {
            // Each option number is placed once, in random order.
            options.erase(std::unique(options.begin(), options.end()), options.end());
            std::shuffle(options.begin(), options.end(), gen);
        }
        for (int option : options)
            values << next++ << option << qid;
    }
    InsertRows("INSERT INTO AnsIds (\"Index\", AnsId, Qid)", 3, values);
}

}  // namespace QuestionDraw

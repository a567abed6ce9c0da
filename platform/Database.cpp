#include "Database.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <utility>

namespace {

// Statements whose reading plan is kept; past it the plans are made afresh.
constexpr qsizetype kReadPlansKept = 512;

// A column of a prepared statement as the driver describes it.
struct Column {
    QString label;
    QString table;  // the table it is read from; empty for a computed value
    bool text = false;
};

// A name the driver wrote into `buffer`, `length` characters long (as much as the buffer holds).
template <std::size_t N>
QString nameIn(const SQLWCHAR (&buffer)[N], qsizetype length)
{
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(buffer), std::clamp<qsizetype>(length, 0, N - 1));
}

// The result columns of a prepared statement; none when the driver cannot
// tell them before it runs.
std::optional<QList<Column>> describe(const QSqlQuery& q)
{
    const QVariant handle = q.result()->handle();
    if (handle.metaType() != QMetaType::fromType<SQLHANDLE>())
        return std::nullopt;
    SQLHANDLE statement = *static_cast<const SQLHANDLE*>(handle.constData());
    SQLSMALLINT count = 0;
    if (!SQL_SUCCEEDED(SQLNumResultCols(statement, &count)))
        return std::nullopt;
    QList<Column> columns;
    for (SQLUSMALLINT i = 1; i <= count; ++i) {
        SQLWCHAR name[256] = {};
        SQLSMALLINT nameLength = 0, type = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        if (!SQL_SUCCEEDED(SQLDescribeColW(statement, i, name, SQLSMALLINT(std::size(name)), &nameLength, &type, &size,
                                           &digits, &nullable))
            || nameLength >= SQLSMALLINT(std::size(name)))
            return std::nullopt;
        SQLWCHAR table[256] = {};
        SQLSMALLINT tableBytes = 0;
        if (!SQL_SUCCEEDED(SQLColAttributeW(statement, i, SQL_DESC_BASE_TABLE_NAME, table, SQLSMALLINT(sizeof(table)),
                                            &tableBytes, nullptr)))
            tableBytes = 0;
        Column c;
        // The one gives its length in characters, the other in bytes.
        c.label = nameIn(name, nameLength);
        c.table = nameIn(table, tableBytes / qsizetype(sizeof(SQLWCHAR)));
        c.text = type == SQL_CHAR || type == SQL_VARCHAR || type == SQL_LONGVARCHAR || type == SQL_WCHAR
                 || type == SQL_WVARCHAR || type == SQL_WLONGVARCHAR;
        columns.append(c);
    }
    return columns;
}

QString quotedName(QString name)
{
    return '"' + name.replace('"', "\"\"") + '"';
}

DbError toDbError(const QSqlError& e)
{
    bool ok = false;
    int number = e.nativeErrorCode().toInt(&ok);
    if (!ok)
        number = int(e.type());
    QString text = e.databaseText();
    if (text.isEmpty())
        text = e.driverText();
    return DbError(number, text);
}

std::function<void(const QString&, bool)>& statementHook()
{
    static std::function<void(const QString&, bool)> hook;
    return hook;
}

// The connections with a batch open, innermost last.
QList<Connection*>& openBatches()
{
    static QList<Connection*> open;
    return open;
}

// The statements that end a unit, run whether or not it failed.
bool tryExec(QSqlDatabase& db, const QString& sql)
{
    if (statementHook())
        statementHook()(sql, true);
    QSqlQuery q(db);
    return q.exec(sql);
}

}  // namespace

DbError::DbError(int n, const QString& d)
    : std::runtime_error(d.toStdString()), number(n), description(d)
{
}

Recordset::Recordset(QStringList names, QVector<QVector<QVariant>> rows)
    : m_names(std::move(names)), m_rows(std::move(rows))
{
}

const QVariant& Recordset::at(int column) const
{
    if (Eof() || m_pos < 0)
        throw DbError(3021, "No current record.");
    if (column < 0 || column >= m_names.size())
        throw DbError(3265, "Item not found in this collection.");
    return m_rows[m_pos][column];
}

QVariant Recordset::Fields(const QString& name) const
{
    const int column = m_names.indexOf(name, 0);
    if (column >= 0)
        return at(column);
    for (int i = 0; i < m_names.size(); ++i) {
        if (m_names[i].compare(name, Qt::CaseInsensitive) == 0)
            return at(i);
    }
    return at(-1);
}

QVariant Recordset::Fields(int column) const
{
    return at(column);
}

Connection::~Connection()
{
    Close();
}

void Connection::Open(const QString& connectionName, const QString& dataSource, const QString& password)
{
    Close();
    m_name = connectionName;
    m_db = QSqlDatabase::addDatabase("QODBC", connectionName);
    m_db.setDatabaseName(dataSource);
    m_db.setPassword(password);
    if (!m_db.open()) {
        const DbError err = toDbError(m_db.lastError());
        Close();
        throw err;
    }
    // The password has served its purpose; the driver keeps its own copy.
    m_db.setPassword(QString());
}

void Connection::Close()
{
    m_readPlans.clear();
    if (m_name.isEmpty())
        return;
    if (m_db.isOpen())
        m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
    m_name.clear();
}

bool Connection::isOpen() const
{
    return m_db.isValid() && m_db.isOpen();
}

QSqlQuery Connection::run(const QString& sql, const QVariantList& params)
{
    refuseInFailedBatch();
    if (statementHook())
        statementHook()(sql, m_batchDepth > 0 || m_beginning);
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    bool ok = q.prepare(sql);
    if (ok) {
        for (const QVariant& p : params)
            q.addBindValue(p);
        ok = q.exec();
    }
    if (!ok) {
        const DbError failure = toDbError(q.lastError());
        failBatch(failure);
        throw failure;
    }
    return q;
}

void Connection::refuseInFailedBatch() const
{
    // After a failure the database may have ended the transaction by itself;
    // a further statement would then land on its own.
    if (m_batchDepth > 0 && m_batchFailure)
        throw *m_batchFailure;
}

void Connection::failBatch(const DbError& failure)
{
    if (m_batchDepth > 0 && !m_batchFailure)
        m_batchFailure = failure;
}

bool Connection::TakeIntoOpenBatch(const DbError& failure)
{
    if (openBatches().isEmpty())
        return false;
    openBatches().last()->failBatch(failure);
    return true;
}

void Connection::AfterCommit(std::function<void()> action)
{
    if (m_batchDepth == 0)
        action();
    else
        m_afterCommit.append(std::move(action));
}

void Connection::setStatementHookForTests(std::function<void(const QString& sql, bool inUnit)> hook)
{
    statementHook() = std::move(hook);
}

int Connection::Execute(const QString& sql, const QVariantList& params)
{
    QSqlQuery q = run(sql, params);
    return q.numRowsAffected();
}

QString Connection::boundedRead(const QString& sql)
{
    if (m_bounds.isEmpty())
        return sql;
    if (const auto known = m_readPlans.constFind(sql); known != m_readPlans.cend())
        return *known;
    static const QRegularExpression query(QStringLiteral(R"(^\s*(SELECT|WITH)\b)"),
                                          QRegularExpression::CaseInsensitiveOption);
    if (!query.match(sql).hasMatch())
        return sql;
    QSqlQuery probe(m_db);
    // A statement the driver cannot prepare now runs as it is, and fails there
    // in its own words; it is described again next time.
    if (!probe.prepare(sql))
        return sql;
    const std::optional<QList<Column>> columns = describe(probe);
    if (!columns)
        return sql;
    // The driver fetches a text in pieces as long as its column's declared
    // size and converts the whole text again for each piece: a megabyte where
    // 20 characters are declared takes a minute. So the database cuts each
    // text to its bound before the driver sees it: the statement is read
    // through a wrapper that takes its columns by position and keeps their
    // names; a column passed through as it is keeps its declared type.
    QStringList names, picks;
    bool cut = false;
    for (int i = 0; i < columns->size(); ++i) {
        const Column& c = columns->at(i);
        const QString name = QString("c%1").arg(i);
        names << name;
        const int bound = c.text ? m_bounds.Of(c.table, c.label) : 0;
        if (bound > 0) {
            cut = true;
            picks << QString("CASE WHEN typeof(%1) = 'text' THEN substr(%1, 1, %2) ELSE %1 END AS %3")
                         .arg(name)
                         .arg(bound)
                         .arg(quotedName(c.label));
        } else {
            picks << name + " AS " + quotedName(c.label);
        }
    }
    const QString plan = cut ? QString("WITH bounded_read(%1) AS (%2) SELECT %3 FROM bounded_read")
                                   .arg(names.join(", "), sql, picks.join(", "))
                             : sql;
    if (m_readPlans.size() >= kReadPlansKept)
        m_readPlans.clear();
    m_readPlans.insert(sql, plan);
    return plan;
}

Recordset Connection::OpenRecordset(const QString& sql, const QVariantList& params)
{
    QSqlQuery q = run(boundedRead(sql), params);
    const QSqlRecord rec = q.record();
    QStringList names;
    for (int i = 0; i < rec.count(); ++i)
        names << rec.fieldName(i);
    QVector<QVector<QVariant>> rows;
    while (q.next()) {
        QVector<QVariant> row(rec.count());
        for (int i = 0; i < rec.count(); ++i)
            row[i] = q.value(i);
        rows.append(std::move(row));
    }
    if (q.lastError().isValid()) {
        const DbError failure = toDbError(q.lastError());
        failBatch(failure);
        throw failure;
    }
    return Recordset(std::move(names), std::move(rows));
}

QVariant Connection::Scalar(const QString& sql, const QVariantList& params)
{
    QSqlQuery q = run(boundedRead(sql), params);
    if (q.next())
        return q.value(0);
    return QVariant();
}

// The driver is left in autocommit for good and the transaction is the
// database's own (BEGIN, COMMIT, ROLLBACK as statements). The driver's own
// transaction keeps a flag of its own that a rollback made by the database
// itself never clears; from then on every "transaction" of the driver would
// be no transaction at all.
void Connection::beginUnit()
{
    // IMMEDIATE takes the write lock now: a bank locked by another program
    // is waited for once, here, and not again at the first write or at the
    // commit of a unit that already read.
    m_beginning = true;
    try {
        run("BEGIN IMMEDIATE", {});
    } catch (...) {
        m_beginning = false;
        throw;
    }
    m_beginning = false;
}

void Connection::commitUnit()
{
    QSqlQuery q(m_db);
    if (statementHook())
        statementHook()("COMMIT", true);
    if (q.exec("COMMIT"))
        return;
    const DbError failure = toDbError(q.lastError());
    rollbackUnit();
    throw failure;
}

void Connection::rollbackUnit()
{
    // A database that ended the transaction itself (a full disk, an I/O
    // error) answers that none is active, which is the state wanted.
    if (tryExec(m_db, "ROLLBACK"))
        return;
    // Only BEGIN tells whether one is still open: it fails inside one.
    if (tryExec(m_db, "BEGIN")) {
        if (tryExec(m_db, "ROLLBACK"))
            return;
    }
    // A transaction that can be neither ended nor told apart: a new
    // connection starts without one, and the database undoes the old one.
    if (m_db.isOpen()) {
        m_db.close();
        m_db.open();
    }
}

Connection::Batch::Batch(Connection& c) : m_c(c)
{
    if (m_c.m_batchDepth == 0) {
        m_c.m_batchFailure.reset();
        m_c.m_afterCommit.clear();
        m_c.beginUnit();
        m_outer = true;
        openBatches().append(&m_c);
    }
    ++m_c.m_batchDepth;
}

Connection::Batch::~Batch()
{
    if (m_done)
        return;
    --m_c.m_batchDepth;
    if (m_outer) {
        openBatches().removeOne(&m_c);
        m_c.rollbackUnit();
        m_c.m_batchFailure.reset();
        m_c.m_afterCommit.clear();
    } else if (!m_c.m_batchFailure) {
        m_c.m_batchFailure = DbError(3034, "A part of the batch failed; nothing was written.");
    }
}

void Connection::Batch::commit()
{
    if (m_done)
        return;
    // Finished here, not when the object goes: a batch opened after this one
    // in the same scope is a unit of its own.
    m_done = true;
    --m_c.m_batchDepth;
    if (!m_outer)
        return;
    openBatches().removeOne(&m_c);
    const QList<std::function<void()>> after = std::exchange(m_c.m_afterCommit, {});
    if (const std::optional<DbError> failure = std::exchange(m_c.m_batchFailure, std::nullopt)) {
        m_c.rollbackUnit();
        throw *failure;
    }
    m_c.commitUnit();
    for (const std::function<void()>& action : after)
        action();
}

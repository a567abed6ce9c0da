#include "Database.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <utility>

namespace {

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

Recordset Connection::OpenRecordset(const QString& sql, const QVariantList& params)
{
    QSqlQuery q = run(sql, params);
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
    QSqlQuery q = run(sql, params);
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

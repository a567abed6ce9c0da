#include "Database.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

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

QSqlQuery run(QSqlDatabase& db, const QString& sql, const QVariantList& params)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw toDbError(q.lastError());
    for (const QVariant& p : params)
        q.addBindValue(p);
    if (!q.exec())
        throw toDbError(q.lastError());
    return q;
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

int Connection::Execute(const QString& sql, const QVariantList& params)
{
    QSqlQuery q = run(m_db, sql, params);
    return q.numRowsAffected();
}

Recordset Connection::OpenRecordset(const QString& sql, const QVariantList& params)
{
    QSqlQuery q = run(m_db, sql, params);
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
    if (q.lastError().isValid())
        throw toDbError(q.lastError());
    return Recordset(std::move(names), std::move(rows));
}

QVariant Connection::Scalar(const QString& sql, const QVariantList& params)
{
    QSqlQuery q = run(m_db, sql, params);
    if (q.next())
        return q.value(0);
    return QVariant();
}

Connection::Batch::Batch(Connection& c) : m_c(c)
{
    if (m_c.m_batchDepth == 0) {
        // Without a transaction the writes would land one by one and a
        // failure half-way would leave them behind: refuse instead.
        if (!m_c.m_db.transaction())
            throw toDbError(m_c.m_db.lastError());
        m_outer = true;
        m_c.m_batchFailed = false;
    }
    ++m_c.m_batchDepth;
}

Connection::Batch::~Batch()
{
    if (m_done)
        return;
    --m_c.m_batchDepth;
    if (m_outer)
        m_c.m_db.rollback();
    else
        m_c.m_batchFailed = true;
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
    if (m_c.m_batchFailed) {
        m_c.m_db.rollback();
        throw DbError(3034, "A part of the batch failed; nothing was written.");
    }
    if (!m_c.m_db.commit()) {
        const DbError err = toDbError(m_c.m_db.lastError());
        m_c.m_db.rollback();
        throw err;
    }
}

#pragma once
// The database layer every window talks to: one ODBC connection, statements with
// bound parameters, and recordsets read by column name or by position, their
// texts held to the sizes the program's schema declares.

#include "TextBounds.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <optional>
#include <stdexcept>

// A failing statement: the driver's error number and its description.
class DbError : public std::runtime_error {
public:
    DbError(int number, const QString& description);
    int number;
    QString description;
};

// A read statement's rows, fetched whole. Columns are found by name without
// regard to letter case, as the stored names are matched.
class Recordset {
public:
    Recordset() = default;
    Recordset(QStringList names, QVector<QVector<QVariant>> rows);

    bool Eof() const { return m_pos >= m_rows.size(); }
    void MoveFirst() { m_pos = 0; }
    void MoveLast() { m_pos = m_rows.isEmpty() ? 0 : m_rows.size() - 1; }
    void MoveNext() { if (m_pos < m_rows.size()) ++m_pos; }

    // Field of the current row; throws DbError past the end or for an unknown column.
    QVariant Fields(const QString& name) const;
    QVariant Fields(int column) const;

    int RecordCount() const { return m_rows.size(); }
    int FieldCount() const { return m_names.size(); }
    QStringList fieldNames() const { return m_names; }
    void Close() { m_rows.clear(); m_pos = 0; }

private:
    const QVariant& at(int column) const;
    QStringList m_names;
    QVector<QVector<QVariant>> m_rows;
    int m_pos = 0;
};

class Connection {
public:
    Connection() = default;
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens the named ODBC data source, or the database a connection string
    // ("DRIVER=...;...") names. The password is handed to the driver in the
    // connect string and kept nowhere else.
    void Open(const QString& connectionName, const QString& dataSource, const QString& password);
    void Close();
    bool isOpen() const;

    // Every text the statements read from now on is held to `bounds`.
    void BoundTexts(TextBounds bounds)
    {
        m_bounds = std::move(bounds);
        m_readPlans.clear();
    }

    // A write statement; returns the number of rows it touched.
    int Execute(const QString& sql, const QVariantList& params = {});
    // A read statement's rows, every text held to its bound.
    Recordset OpenRecordset(const QString& sql, const QVariantList& params = {});

    // First column of the first row, or a null value when there is no row; a
    // text held to its bound.
    QVariant Scalar(const QString& sql, const QVariantList& params = {});

    // Several writes as one unit: all of them or none. The statements of a
    // draw or a reset are committed together; a batch left without commit()
    // (an error thrown half-way) rolls back. A batch opened inside another
    // joins it: only the outermost one commits, and an inner one left without
    // commit() makes the whole unit roll back. Once a statement of the unit
    // has failed, no further statement of it runs: each throws that first
    // failure, and so does commit(). Afterwards the connection is back in
    // autocommit with no transaction open, whatever the database did by
    // itself, so the next batch works as soon as the cause is gone.
    class Batch {
    public:
        explicit Batch(Connection& c);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        void commit();
    private:
        Connection& m_c;
        bool m_outer = false;
        bool m_done = false;
    };

    // Runs `action` once the open unit is committed (at once when none is
    // open); a unit that rolls back drops it. For what cannot be undone, such
    // as removing a file the unit stops naming.
    void AfterCommit(std::function<void()> action);

    // A failure that a guarded handler caught while a batch of some
    // connection was open (a box's click handler run by a statement of the
    // batch): it becomes the batch's failure, to be reported once by the
    // batch's owner. False when no batch is open.
    static bool TakeIntoOpenBatch(const DbError& failure);

    // Called before every statement with its text and whether it belongs to
    // a unit (its BEGIN, its statements, its end); a test makes the disk fill
    // at a chosen statement with it.
    static void setStatementHookForTests(std::function<void(const QString& sql, bool inUnit)> hook);

    QSqlDatabase& handle() { return m_db; }

private:
    QSqlQuery run(const QString& sql, const QVariantList& params);
    // `sql` as it is read: its texts cut to their bounds by the database.
    QString boundedRead(const QString& sql);
    // Throws the unit's first failure once a statement of an open batch failed.
    void refuseInFailedBatch() const;
    void failBatch(const DbError& failure);
    void beginUnit();
    void commitUnit();
    // Ends whatever transaction the database may still hold, and makes sure
    // none is left; reopens the connection as the last resort.
    void rollbackUnit();

    QSqlDatabase m_db;
    QString m_name;
    TextBounds m_bounds;
    QHash<QString, QString> m_readPlans;  // a read statement and the statement that reads it bounded
    int m_batchDepth = 0;
    bool m_beginning = false;
    std::optional<DbError> m_batchFailure;
    QList<std::function<void()>> m_afterCommit;
};

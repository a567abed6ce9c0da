#pragma once
// The database layer every window talks to: one ODBC connection, statements with
// bound parameters, and recordsets read by column name or by position.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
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

    // A write statement; returns the number of rows it touched.
    int Execute(const QString& sql, const QVariantList& params = {});
    Recordset OpenRecordset(const QString& sql, const QVariantList& params = {});

    // First column of the first row, or a null value when there is no row.
    QVariant Scalar(const QString& sql, const QVariantList& params = {});

    // Several writes as one unit: all of them or none. The statements of a
    // draw or a reset are committed together; a batch left without commit()
    // (an error thrown half-way) rolls back. A batch opened inside another
    // joins it: only the outermost one commits, and an inner one left without
    // commit() makes the whole unit roll back.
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

    QSqlDatabase& handle() { return m_db; }

private:
    QSqlDatabase m_db;
    QString m_name;
    int m_batchDepth = 0;
    bool m_batchFailed = false;
};

#pragma once
// The most characters a text read from a database may hold: the size its
// column declares in the program's own schema (VARCHAR(100), TEXT(255)), or
// one bound for every text column that declares none and for computed values.
// A damaged or hand-made database can hold a megabyte where a name of 20
// characters is declared.

#include <QHash>
#include <QString>

class TextBounds {
public:
    // No bound at all.
    TextBounds() = default;

    // The sizes the CREATE TABLE statements of `schema` declare for their text
    // columns (a type name holding CHAR, TEXT or CLOB, as the database tells
    // text from numbers); every other text holds at most `otherwise`
    // characters.
    static TextBounds FromSchema(const QString& schema, int otherwise);

    // The bound of a column, its names matched without regard to letter case;
    // `otherwise` where the table or the column is not declared (no table: a
    // value the statement computed). 0 for no bound.
    int Of(const QString& table, const QString& column) const;

    bool isEmpty() const { return m_sizes.isEmpty() && m_otherwise <= 0; }

private:
    QHash<QString, int> m_sizes;  // "table.column", case folded
    int m_otherwise = 0;
};

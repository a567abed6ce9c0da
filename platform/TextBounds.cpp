/*
 * Reads CREATE TABLE statements with regular expressions and keeps the declared lengths of text
 * columns in a hash. FromSchema strips line comments, takes one table at a time, splits its body
 * into definitions and stores the number in brackets after a text type. Of looks the pair up under
 * the same folded key.
 */
#include "TextBounds.h"

#include <QRegularExpression>

namespace {

QString keyOf(const QString& table, const QString& column)
{
    return (table + QLatin1Char('.') + column).toCaseFolded();
}

QString withoutComments(const QString& schema)
{
    // A comma or bracket inside a comment would otherwise split a definition or upset the depth
    // count.
    static const QRegularExpression comment(QStringLiteral("--[^\n]*"));
    return QString(schema).remove(comment);
}

// The column definitions of a table's body, split at the commas outside
// parentheses (a DECIMAL(10, 2) is one definition).
QStringList definitions(const QString& body)
{
    QStringList parts;
    int depth = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < body.size(); ++i) {
        if (body[i] == QLatin1Char('('))
            ++depth;
        else if (body[i] == QLatin1Char(')'))
            --depth;
        else if (body[i] == QLatin1Char(',') && depth == 0) {
            // Only a comma at depth 0 ends a definition: "a VARCHAR(20), b DECIMAL(10, 2)" gives
            // two parts, not three.
            parts << body.mid(start, i - start);
            start = i + 1;
        }
    }
    parts << body.mid(start);
    return parts;
}

}  // namespace

TextBounds TextBounds::FromSchema(const QString& schema, int otherwise)
{
    // The body ends at the first closing bracket followed by a semicolon, so the brackets of
    // column types do not cut it short.
    static const QRegularExpression table(
        QStringLiteral(R"(CREATE\s+TABLE\s+(?:IF\s+NOT\s+EXISTS\s+)?["`\[]?(\w+)["`\]]?\s*\((.*?)\)\s*;)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression column(QStringLiteral(R"(^\s*["`\[]?(\w+)["`\]]?\s+(\w+(?:\s+\w+)*?)\s*\(\s*(\d+)\s*\))"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression textType(QStringLiteral("CHAR|TEXT|CLOB"), QRegularExpression::CaseInsensitiveOption);
    TextBounds bounds;
    bounds.m_otherwise = otherwise;
    for (auto it = table.globalMatch(withoutComments(schema)); it.hasNext();) {
        const QRegularExpressionMatch t = it.next();
        for (const QString& definition : definitions(t.captured(2))) {
            const QRegularExpressionMatch c = column.match(definition);
            // VARCHAR(100) stores 100; a plain TEXT or a DECIMAL(10, 2) adds no entry.
            if (c.hasMatch() && textType.match(c.captured(2)).hasMatch())
                bounds.m_sizes.insert(keyOf(t.captured(1), c.captured(1)), c.captured(3).toInt());
        }
    }
    return bounds;
}

int TextBounds::Of(const QString& table, const QString& column) const
{
    return m_sizes.value(keyOf(table, column), m_otherwise);
}

#pragma once

#include "core/data/mapper/row_view.h"
#include "core/data/sql/sql_types.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>
#include <string>
#include <string_view>

// The columns of one statement's rows as a row record asks for them. The names are read at the
// first row and each key is looked up once per statement (of a repeated name the last column
// counts, as in a row map). A record asks the same keys in the same order on every row, so the
// n-th question of a row is first tried against the n-th of the first, known by the key's address
// (RowKey). Lives for one statement, on the SQL thread.
class StatementColumns
{
public:
    // Starts the questions of a new row.
    void startRow(const SqlRow &row)
    {
        m_next = 0;
        if (!m_named)
            name(row);
    }

    // The column of `key`, or -1 when the statement has none.
    int columnOf(RowKey key)
    {
        const qsizetype at = m_next++;
        if (at < m_order.size() && m_order[at].key == key.text())
            return m_order[at].column;
        return remembered(at, key);
    }

    // The text of UTF-8 `bytes` that runs of rows give alike (the parent's uuid of the tasks of
    // one project): the rows of a run share one text.
    QString shared(QByteArrayView bytes);

private:
    void name(const SqlRow &row);
    int remembered(qsizetype at, RowKey key);

    struct Asked
    {
        const char *key;
        int column;
    };
    bool m_named = false;
    QStringList m_names;
    QHash<const char *, int> m_found;
    QList<Asked> m_order;
    qsizetype m_next = 0;
    std::string m_lastShared; // the bytes of the text last asked for
    QString m_lastSharedText;
};

// The value of a statement row's column as a cell (NULL is missing, a blob is of no kind read).
RowCell cellOf(const SqlRow &row, int column);

// One row of a statement as a row record reads it, straight from the statement. Its values read
// as those of a RowView of the same row (see row_values): a missing column and NULL alike are
// missing, a real number is truncated toward zero, a value of the wrong kind fails with
// RowTypeException.
class StatementRow
{
public:
    StatementRow(const SqlRow &row, StatementColumns &columns)
        : m_row(row)
        , m_columns(columns)
    {
        columns.startRow(row);
    }

    std::optional<qint64> optionalInteger(RowKey key) const;
    std::optional<QString> optionalText(RowKey key) const;
    // Missing -> empty text.
    QString text(RowKey key) const;
    // As optionalText, for a column whose values come in runs (see StatementColumns::shared).
    std::optional<QString> optionalSharedText(RowKey key) const;

private:
    const SqlRow &m_row;
    StatementColumns &m_columns;
};

// The readers of row_values for a statement row.
namespace row_values {

inline std::optional<qint64> optionalInteger(const StatementRow &row, RowKey key)
{
    return row.optionalInteger(key);
}
inline qint64 integer(const StatementRow &row, RowKey key)
{
    return row.optionalInteger(key).value_or(0);
}
inline std::optional<QString> optionalText(const StatementRow &row, RowKey key)
{
    return row.optionalText(key);
}
inline QString text(const StatementRow &row, RowKey key)
{
    return row.text(key);
}
inline std::optional<QString> readParentUuid(const StatementRow &row)
{
    return row.optionalSharedText("parent");
}

} // namespace row_values

#pragma once

#include "core/data/mapper/row_values.h"
#include "core/data/mapper/row_view.h"
#include "core/data/sql/copied_rows.h"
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
// (RowKey). Lives for one statement's rows (or one part of them), on one thread.
class StatementColumns
{
public:
    // Starts the questions of a new row (a SqlRow or a CopiedRow).
    template<typename Source> void startRow(const Source &row)
    {
        m_next = 0;
        if (!m_named) {
            m_named = true;
            for (int c = 0; c < row.columnCount(); ++c)
                m_names.append(row.columnName(c));
        }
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
template<typename Source> RowCell cellOf(const Source &row, int column)
{
    RowCell cell;
    switch (row.kind(column)) {
    case SqlRow::Kind::null:
        break;
    case SqlRow::Kind::integer:
        cell.kind = RowCell::Kind::integer;
        cell.integer = row.int64(column);
        break;
    case SqlRow::Kind::real:
        cell.kind = RowCell::Kind::real;
        cell.real = row.real(column);
        break;
    case SqlRow::Kind::text:
        cell.kind = RowCell::Kind::text;
        cell.text = row.text(column);
        break;
    case SqlRow::Kind::blob:
        cell.kind = RowCell::Kind::other;
        break;
    }
    return cell;
}

// One row of a statement as a row record reads it, straight from the statement (SqlRow) or from
// its copy (CopiedRow). Its values read as those of a RowView of the same row (see row_values): a
// missing column and NULL alike are missing, a real number is truncated toward zero, a value of
// the wrong kind fails with RowTypeException. The kinds a column mostly holds are taken straight
// from the row; the others go through the cell rules, which convert or fail.
template<typename Source> class BasicStatementRow
{
public:
    BasicStatementRow(const Source &row, StatementColumns &columns)
        : m_row(row)
        , m_columns(columns)
    {
        columns.startRow(row);
    }

    std::optional<qint64> optionalInteger(RowKey key) const
    {
        const int column = m_columns.columnOf(key);
        if (column < 0)
            return std::nullopt;
        switch (m_row.kind(column)) {
        case SqlRow::Kind::null:
            return std::nullopt;
        case SqlRow::Kind::integer:
            return m_row.int64(column);
        default:
            return row_values::integerOf(cellOf(m_row, column), key);
        }
    }

    std::optional<QString> optionalText(RowKey key) const
    {
        const int column = m_columns.columnOf(key);
        if (column < 0)
            return std::nullopt;
        switch (m_row.kind(column)) {
        case SqlRow::Kind::null:
            return std::nullopt;
        case SqlRow::Kind::text:
            return m_row.text(column);
        default:
            return row_values::textOf(cellOf(m_row, column), key);
        }
    }

    // Missing -> empty text.
    QString text(RowKey key) const
    {
        const int column = m_columns.columnOf(key);
        if (column < 0)
            return QString();
        switch (m_row.kind(column)) {
        case SqlRow::Kind::null:
            return QString();
        case SqlRow::Kind::text:
            return m_row.text(column);
        default:
            return *row_values::textOf(cellOf(m_row, column), key);
        }
    }

    // As optionalText, for a column whose values come in runs (see StatementColumns::shared).
    std::optional<QString> optionalSharedText(RowKey key) const
    {
        const int column = m_columns.columnOf(key);
        if (column < 0)
            return std::nullopt;
        switch (m_row.kind(column)) {
        case SqlRow::Kind::null:
            return std::nullopt;
        case SqlRow::Kind::text:
            return m_columns.shared(m_row.utf8(column));
        default:
            return row_values::textOf(cellOf(m_row, column), key);
        }
    }

private:
    const Source &m_row;
    StatementColumns &m_columns;
};

using StatementRow = BasicStatementRow<SqlRow>;
using CopiedStatementRow = BasicStatementRow<CopiedRow>;

// The readers of row_values for a statement row.
namespace row_values {

template<typename Source>
std::optional<qint64> optionalInteger(const BasicStatementRow<Source> &row, RowKey key)
{
    return row.optionalInteger(key);
}
template<typename Source> qint64 integer(const BasicStatementRow<Source> &row, RowKey key)
{
    return row.optionalInteger(key).value_or(0);
}
template<typename Source>
std::optional<QString> optionalText(const BasicStatementRow<Source> &row, RowKey key)
{
    return row.optionalText(key);
}
template<typename Source> QString text(const BasicStatementRow<Source> &row, RowKey key)
{
    return row.text(key);
}
template<typename Source> std::optional<QString> readParentUuid(const BasicStatementRow<Source> &row)
{
    return row.optionalSharedText("parent");
}

} // namespace row_values

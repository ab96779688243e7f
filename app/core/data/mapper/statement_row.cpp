#include "core/data/mapper/statement_row.h"

#include "core/data/mapper/row_values.h"

void StatementColumns::name(const SqlRow &row)
{
    m_named = true;
    for (int c = 0; c < row.columnCount(); ++c)
        m_names.append(row.columnName(c));
}

int StatementColumns::remembered(qsizetype at, RowKey key)
{
    int column = -1;
    if (const auto found = m_found.constFind(key.text()); found != m_found.cend()) {
        column = *found;
    } else {
        const QLatin1String name(key.text());
        for (int c = int(m_names.size()) - 1; c >= 0; --c) {
            if (m_names.at(c) == name) {
                column = c;
                break;
            }
        }
        m_found.insert(key.text(), column);
    }
    if (at == m_order.size())
        m_order.append({ key.text(), column });
    return column;
}

QString StatementColumns::shared(QByteArrayView bytes)
{
    const std::string_view view(bytes.data(), size_t(bytes.size()));
    if (view != m_lastShared || m_lastSharedText.isNull()) {
        m_lastShared.assign(view);
        m_lastSharedText = QString::fromUtf8(bytes);
    }
    return m_lastSharedText;
}

RowCell cellOf(const SqlRow &row, int column)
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

// The kinds a column mostly holds are taken straight from the statement; the others (a real
// number, a value of the wrong kind) go through the cell rules, which convert or fail.
std::optional<qint64> StatementRow::optionalInteger(RowKey key) const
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

std::optional<QString> StatementRow::optionalText(RowKey key) const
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

QString StatementRow::text(RowKey key) const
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

std::optional<QString> StatementRow::optionalSharedText(RowKey key) const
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

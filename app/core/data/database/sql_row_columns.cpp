#include "core/data/database/sql_row_columns.h"

void SqlRowColumns::setRow(const SqlRow &row)
{
    m_row = &row;
    m_next = 0;
    if (m_named)
        return;
    m_named = true;
    for (int c = 0; c < row.columnCount(); ++c)
        m_names.append(row.columnName(c));
}

int SqlRowColumns::columnOf(RowKey key) const
{
    const qsizetype at = m_next++;
    if (at < m_order.size() && m_order.at(at).key == key.text())
        return m_order.at(at).column;
    const int column = lookUp(key);
    if (at == m_order.size())
        m_order.append({ key.text(), column });
    return column;
}

int SqlRowColumns::lookUp(RowKey key) const
{
    const auto found = m_found.constFind(key.text());
    if (found != m_found.cend())
        return *found;
    int column = -1;
    const QLatin1String name(key.text());
    for (int c = int(m_names.size()) - 1; c >= 0; --c) {
        if (m_names.at(c) == name) {
            column = c;
            break;
        }
    }
    m_found.insert(key.text(), column);
    return column;
}

QVariant SqlRowColumns::value(RowKey key) const
{
    const int column = columnOf(key);
    return column < 0 ? QVariant() : m_row->value(column);
}

RowCell SqlRowColumns::cell(RowKey key) const
{
    const int column = columnOf(key);
    RowCell cell;
    if (column < 0)
        return cell;
    switch (m_row->kind(column)) {
    case SqlRow::Kind::null:
        break;
    case SqlRow::Kind::integer:
        cell.kind = RowCell::Kind::integer;
        cell.integer = m_row->int64(column);
        break;
    case SqlRow::Kind::real:
        cell.kind = RowCell::Kind::real;
        cell.real = m_row->real(column);
        break;
    case SqlRow::Kind::text:
        cell.kind = RowCell::Kind::text;
        cell.text = m_row->text(column);
        break;
    case SqlRow::Kind::blob:
        cell.kind = RowCell::Kind::other;
        break;
    }
    return cell;
}

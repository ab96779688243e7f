#include "core/data/mapper/statement_row.h"

#include "core/data/mapper/row_errors.h"

#include <cmath>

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
    case SqlRow::Kind::real:
        return qint64(std::trunc(m_row.real(column)));
    case SqlRow::Kind::text:
    case SqlRow::Kind::blob:
        break;
    }
    throw RowTypeException(QStringLiteral("\"%1\" is not a number").arg(QLatin1String(key.text())));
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
    case SqlRow::Kind::integer:
    case SqlRow::Kind::real:
    case SqlRow::Kind::blob:
        break;
    }
    throw RowTypeException(QStringLiteral("\"%1\" is not a text").arg(QLatin1String(key.text())));
}

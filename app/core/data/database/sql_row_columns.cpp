#include "core/data/database/sql_row_columns.h"

#include <cstring>

void SqlRowColumns::setRow(const SqlRow &row)
{
    m_row = &row;
    if (m_named)
        return;
    m_named = true;
    for (int c = 0; c < row.columnCount(); ++c)
        m_names.append(row.columnName(c));
}

int SqlRowColumns::columnOf(const char *key) const
{
    auto found = m_found.find(key);
    if (found != m_found.end() && std::strcmp(found->key.constData(), key) == 0)
        return found->column;
    Found entry { QByteArray(key), -1 };
    const QLatin1String name(key);
    for (int c = int(m_names.size()) - 1; c >= 0; --c) {
        if (m_names.at(c) == name) {
            entry.column = c;
            break;
        }
    }
    m_found.insert(key, entry);
    return entry.column;
}

QVariant SqlRowColumns::value(const char *key) const
{
    const int column = columnOf(key);
    return column < 0 ? QVariant() : m_row->value(column);
}

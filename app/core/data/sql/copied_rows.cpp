/*
 * Turns SQLite's current row into fixed-size cells plus one shared byte buffer. Numbers sit in the
 * cell itself, while a text or blob becomes an offset and a size that CopiedRow resolves when
 * read. A row must be appended while its statement still stands on it.
 */
#include "core/data/sql/copied_rows.h"

#include <sqlite3.h>

#include <bit>
#include <cstring>

CopiedRows::CopiedRows(std::shared_ptr<const QStringList> names, qsizetype expectedRows)
    : m_names(std::move(names))
    , m_columns(int(m_names->size()))
    , m_expectedRows(expectedRows)
{ }

void CopiedRows::append(const SqlRow &row)
{
    sqlite3_stmt *statement = row.m_statement;
    if (m_rows == 0 && m_expectedRows > 0)
        m_cells.reserve(size_t(m_expectedRows) * size_t(m_columns));
    for (int column = 0; column < m_columns; ++column) {
        Cell cell { 0, 0, SqlRow::Kind::null };
        switch (sqlite3_column_type(statement, column)) {
        case SQLITE_INTEGER:
            cell.kind = SqlRow::Kind::integer;
            cell.value = sqlite3_column_int64(statement, column);
            break;
        case SQLITE_FLOAT:
            cell.kind = SqlRow::Kind::real;
            // The bits travel unchanged in the integer field and CopiedRow::real casts them back.
            cell.value = std::bit_cast<qint64>(sqlite3_column_double(statement, column));
            break;
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            const bool text = sqlite3_column_type(statement, column) == SQLITE_TEXT;
            cell.kind = text ? SqlRow::Kind::text : SqlRow::Kind::blob;
            const void *bytes = text ? static_cast<const void *>(sqlite3_column_text(statement, column))
                                     : sqlite3_column_blob(statement, column);
            // Asked after the text call, because a conversion to UTF-8 there can change the
            // length.
            cell.size = sqlite3_column_bytes(statement, column);
            // An offset stays right when the buffer grows and moves: texts "ab" and "cde" in a
            // first row get 0 and 2.
            cell.value = m_bytes.size();
            if (cell.size > 0)
                m_bytes.append(static_cast<const char *>(bytes), cell.size);
            break;
        }
        default:
            break;
        }
        m_cells.push_back(cell);
    }
    // Texts of one statement's rows are mostly of like lengths (uuids, dates as text, titles).
    if (m_rows == 0 && m_expectedRows > 1)
        m_bytes.reserve(m_bytes.size() * (m_expectedRows + m_expectedRows / 4) + 256);
    // Counted last, because both reservations test for the first row; 40 bytes in it and 100
    // expected rows reserve 40 * 125 + 256 = 5256.
    ++m_rows;
}

void CopiedRows::clear()
{
    m_rows = 0;
    m_cells = {};
    m_bytes = {};
}

double CopiedRow::real(int column) const
{
    return std::bit_cast<double>(cell(column).value);
}

QByteArrayView CopiedRow::utf8(int column) const
{
    const CopiedRows::Cell &at = cell(column);
    return QByteArrayView(m_rows.m_bytes.constData() + at.value, at.size);
}

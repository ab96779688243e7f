#pragma once

#include "core/data/sql/sql_types.h"

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>
#include <vector>

class CopiedRow;

// Result rows of one statement copied out of SQLite as it stores them (each value's kind, numbers,
// the bytes of texts and blobs), so that they can be read after the statement has moved on, on
// another thread. Filled on the worker thread; once filled, read only, from any thread.
class CopiedRows
{
public:
    // `names`: the statement's column names, shared by every part of one statement's rows;
    // `expectedRows`: room is made for as many rows, like the first, from the first on.
    explicit CopiedRows(std::shared_ptr<const QStringList> names, qsizetype expectedRows = 0);

    // Copies the current row of `row`'s statement.
    void append(const SqlRow &row);
    // Lets go of the copies.
    void clear();

    qsizetype size() const { return m_rows; }
    CopiedRow at(qsizetype row) const;
    int columnCount() const { return m_columns; }
    const QString &columnName(int column) const { return m_names->at(column); }

private:
    friend class CopiedRow;

    struct Cell
    {
        qint64 value; // the integer, the real's bits, or the offset of the bytes
        qint64 size; // the number of bytes of a text or blob
        SqlRow::Kind kind;
    };

    std::shared_ptr<const QStringList> m_names;
    int m_columns;
    qsizetype m_expectedRows;
    qsizetype m_rows = 0;
    std::vector<Cell> m_cells; // row by row
    QByteArray m_bytes;
};

// One copied row, read as a SqlRow reads the row it was copied from.
class CopiedRow
{
public:
    CopiedRow(const CopiedRows &rows, qsizetype row)
        : m_rows(rows)
        , m_first(row * rows.m_columns)
    { }

    SqlRow::Kind kind(int column) const { return cell(column).kind; }
    bool isNull(int column) const { return kind(column) == SqlRow::Kind::null; }
    // Of a column that holds an integer.
    qint64 int64(int column) const { return cell(column).value; }
    // Of a column that holds a real number.
    double real(int column) const;
    // Of a column that holds a text.
    QString text(int column) const { return QString::fromUtf8(utf8(column)); }
    QByteArrayView utf8(int column) const;
    int columnCount() const { return m_rows.m_columns; }
    const QString &columnName(int column) const { return m_rows.columnName(column); }

private:
    const CopiedRows::Cell &cell(int column) const { return m_rows.m_cells[size_t(m_first + column)]; }

    const CopiedRows &m_rows;
    qsizetype m_first;
};

inline CopiedRow CopiedRows::at(qsizetype row) const
{
    return CopiedRow(*this, row);
}

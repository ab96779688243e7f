#pragma once

#include "core/domain/repository/database_exception.h"

#include <QtCore/QByteArrayView>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

// An error of the database engine: SQLite's result code and message. The message never includes
// bound values.
class SqlException : public DatabaseException
{
public:
    SqlException(int code, QString message)
        : DatabaseException(std::move(message))
        , m_code(code)
    { }

    // The primary result code (SQLITE_CONSTRAINT, SQLITE_BUSY, ...).
    int code() const noexcept { return m_code & 0xff; }
    // The extended result code (SQLITE_CONSTRAINT_UNIQUE, ...).
    int extendedCode() const noexcept { return m_code; }
    Failure failure() const noexcept override;

private:
    int m_code;
};

struct sqlite3_stmt;

// The current result row of a statement while a typed read steps through it (see
// SqlWorker::readRows). Valid only inside the row callback, on the worker thread.
class SqlRow
{
public:
    explicit SqlRow(sqlite3_stmt *statement)
        : m_statement(statement)
    { }

    enum class Kind { null, integer, real, text, blob };

    Kind kind(int column) const;
    bool isNull(int column) const;
    qint64 int64(int column) const;
    double real(int column) const;
    QString text(int column) const;
    // The text's UTF-8 bytes as the statement holds them, valid until the row moves on.
    QByteArrayView utf8(int column) const;
    int columnCount() const;
    QString columnName(int column) const;
    // The value as stored: null, qint64, double, QString or QByteArray.
    QVariant value(int column) const;

private:
    friend class CopiedRows;

    sqlite3_stmt *m_statement;
};

// One SQL statement with its bound values. `sql` is program-built text with `?` placeholders; every
// value that came from data travels in `values`, never inside `sql`.
struct SqlStatement
{
    QString sql;
    QVariantList values;
};

// What one statement produced: the result rows (values are null, qint64, double, QString or
// QByteArray), the number of rows changed and the row id of the last insert.
struct SqlResult
{
    QStringList columns;
    QList<QVariantList> rows;
    int changes = 0;
    qint64 lastInsertId = 0;

    // The rows as column-name keyed maps, for readers that address columns by name.
    QList<QVariantMap> maps() const;
};

/*
 * Maps SQLite's result codes to the failure kinds the application tells apart, and reads the
 * columns of a statement's current row into Qt types. The SqlRow readers go straight to the
 * statement and hold no copy, so they answer for whatever row it stands on. The kind has to be
 * asked before a typed read, because SQLite converts a value that is read as another type.
 */
#include "core/data/sql/sql_types.h"

#include <sqlite3.h>

DatabaseException::Failure SqlException::failure() const noexcept
{
    // code() drops the extended part, so SQLITE_READONLY_DBMOVED (1032) is matched as
    // SQLITE_READONLY: 1032 & 0xff = 8.
    switch (code()) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return Failure::damaged;
    case SQLITE_CANTOPEN:
        return Failure::cannotOpen;
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return Failure::readOnly;
    case SQLITE_FULL:
        return Failure::full;
    default:
        return Failure::other;
    }
}

QList<QVariantMap> SqlResult::maps() const
{
    QList<QVariantMap> result;
    result.reserve(rows.size());
    for (const QVariantList &row : rows) {
        QVariantMap map;
        // Stops at the shorter of names and values; of two columns with the same name, the later
        // one wins.
        for (qsizetype i = 0; i < columns.size() && i < row.size(); ++i)
            map.insert(columns.at(i), row.at(i));
        result.append(std::move(map));
    }
    return result;
}

SqlRow::Kind SqlRow::kind(int column) const
{
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_INTEGER:
        return Kind::integer;
    case SQLITE_FLOAT:
        return Kind::real;
    case SQLITE_TEXT:
        return Kind::text;
    case SQLITE_BLOB:
        return Kind::blob;
    default:
        return Kind::null;
    }
}

double SqlRow::real(int column) const
{
    return sqlite3_column_double(m_statement, column);
}

bool SqlRow::isNull(int column) const
{
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

qint64 SqlRow::int64(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

QString SqlRow::text(int column) const
{
    // The text is fetched before its byte count, as SQLite may convert it to UTF-8 here; a null
    // column gives a null pointer and zero bytes, hence an empty string.
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    return QString::fromUtf8(text, sqlite3_column_bytes(m_statement, column));
}

QByteArrayView SqlRow::utf8(int column) const
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    return QByteArrayView(text, sqlite3_column_bytes(m_statement, column));
}

int SqlRow::columnCount() const
{
    return sqlite3_column_count(m_statement);
}

QString SqlRow::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(m_statement, column));
}

QVariant SqlRow::value(int column) const
{
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(m_statement, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_statement, column));
    case SQLITE_TEXT:
        return QVariant(text(column));
    case SQLITE_BLOB: {
        const auto *data = static_cast<const char *>(sqlite3_column_blob(m_statement, column));
        // The bytes are copied, because SQLite's pointer does not outlive the next step.
        return QVariant(QByteArray(data, sqlite3_column_bytes(m_statement, column)));
    }
    default:
        return QVariant();
    }
}

#pragma once

#include "core/data/database/object_table.h"
#include "core/data/database/sql_generator.h"
#include "core/domain/model/qv_enum_traits.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtCore/QVariantMap>

#include <charconv>
#include <iterator>
#include <span>
#include <type_traits>

// Small pieces that the query classes share.
namespace query_support {

// `"table"."column"`.
inline QString column(const QString &table, const char *name)
{
    return SqlGenerator::quoted(table) + QLatin1Char('.') + SqlGenerator::quoted(QLatin1String(name));
}
inline QString column(const QString &table, const QString &name)
{
    return SqlGenerator::quoted(table) + QLatin1Char('.') + SqlGenerator::quoted(name);
}

// The stored codes of enumeration values.
template<typename E> QList<int> enumCodes(const QList<E> &values)
{
    QList<int> codes;
    codes.reserve(values.size());
    for (E value : values)
        codes.append(enumCode(value));
    return codes;
}

// A list argument of the SQL text generator (one placeholder per element).
template<typename T> QVariant listArgument(const QList<T> &values)
{
    QVariantList result;
    result.reserve(values.size());
    for (const T &value : values)
        result.append(QVariant::fromValue(value));
    return result;
}

// Texts and whole numbers as a JSON array, written straight: a list of tens of thousands of uuids
// is written on the thread that builds the statement, often the UI thread.
QString jsonArrayOf(const QStringList &texts);
template<typename T> QString jsonArrayOf(std::span<const T> numbers)
{
    QByteArray text;
    text.reserve(qsizetype(numbers.size()) * 8 + 2);
    text.append('[');
    for (size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0)
            text.append(',');
        char digits[24];
        const auto written = std::to_chars(std::begin(digits), std::end(digits), numbers[i]);
        text.append(digits, written.ptr - digits);
    }
    text.append(']');
    return QString::fromLatin1(text);
}

// A set of values of any size as one argument: write `x IN ?` and pass this; it reads
// `x IN (SELECT value FROM json_each(?))` with the values bound as one JSON array. The SQL text does
// not depend on the number of values (the statement is prepared once and cached), and a long list
// never meets the limit on the number of bound variables.
template<typename T> QVariant valueSet(const QList<T> &values)
{
    QString array;
    if constexpr (std::is_same_v<T, QString>) {
        array = jsonArrayOf(values);
    } else if constexpr (std::is_integral_v<T>) {
        array = jsonArrayOf(std::span<const T>(values.constData(), size_t(values.size())));
    } else {
        QJsonArray json;
        for (const T &value : values)
            json.append(QJsonValue::fromVariant(QVariant::fromValue(value)));
        array = QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact));
    }
    return QVariant::fromValue(SqlFragment { QStringLiteral("SELECT value FROM json_each(?)"), { array } });
}

// `SELECT "internal_id" FROM "table" WHERE "table"."uuid" = ?` as a fragment argument: the row id
// of the object with that uuid, or NULL.
inline QVariant internalIdOf(const QString &table, const QString &uuid)
{
    return QVariant::fromValue(SqlFragment::of(SqlGenerator::instance().select(
        table, { QStringLiteral("internal_id") },
        { .where = column(table, "uuid") + QStringLiteral(" = ?"), .whereArgs = { uuid } })));
}

// Whether the recurrence rule in `column` has no count of occurrences (none, null or below one),
// so that its series never ends. A rule that is not JSON or whose count is not a number is not
// taken for endless: reading it whole reports it. CASE keeps the JSON functions off text that is
// not JSON, which they would fail on (AND evaluates both sides).
inline QString endlessRule(const QString &column)
{
    const QString count = QStringLiteral("json_type(%1, '$.repetitions')").arg(column);
    return QStringLiteral("(CASE WHEN json_valid(%1) THEN %2 IS NULL OR %2 = 'null' OR (%2 IN ('integer', "
                          "'real') AND json_extract(%1, '$.repetitions') < 1) ELSE 0 END)")
        .arg(column, count);
}

// Appends `piece` (text and values) to `statement`.
inline void append(SqlStatement &statement, const SqlStatement &piece)
{
    statement.sql += piece.sql;
    statement.values += piece.values;
}

// `(?, ?, ...)` with one bound value per element; `()` for none.
template<typename T> SqlStatement inList(const QList<T> &values)
{
    SqlStatement list { QStringLiteral("("), {} };
    for (qsizetype i = 0; i < values.size(); ++i) {
        list.sql += i == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
        list.values.append(QVariant::fromValue(values.at(i)));
    }
    list.sql += QLatin1Char(')');
    return list;
}

// The object table with the name `tableName`, or nullptr.
inline const ObjectTable *tableNamed(const QString &tableName)
{
    for (int code = 0; const ObjectTable *table = ObjectTable::forCode(code); ++code) {
        if (table->tableName == tableName)
            return table;
    }
    return nullptr;
}

// The integer in the first (only) column of the first row; 0 without rows.
inline qint64 firstValue(const QList<QVariantMap> &rows)
{
    if (rows.isEmpty() || rows.first().isEmpty())
        return 0;
    return rows.first().first().toLongLong();
}

} // namespace query_support

/*
 * Reads single values out of a result row under one set of rules for missing and mistyped ones.
 * The readers all end in integerOf or textOf on a RowCell: the optional ones return that result as
 * it is, the plain ones put a default in place of nothing, and the required ones throw. The
 * remaining functions build the parent reference of a written row and find the kind behind a table
 * name.
 */
#include "core/data/mapper/row_values.h"

#include "core/data/database/database_errors.h"
#include "core/data/database/sql_generator.h"
#include "core/data/mapper/row_errors.h"

#include <cmath>

namespace row_values {

namespace {

// Returned rather than thrown, so that each caller writes the throw itself and the compiler sees
// that the path ends there.
RowTypeException missing(RowKey key)
{
    return RowTypeException(QStringLiteral("\"%1\" is missing").arg(QLatin1String(key.text())));
}

} // namespace

void failMissing(RowKey key)
{
    throw missing(key);
}

qint64 integer(const RowView &row, RowKey key)
{
    // A stored 0 and a missing value look the same to the caller; optionalInteger tells them
    // apart.
    return optionalInteger(row, key).value_or(0);
}

std::optional<qint64> integerOf(const RowCell &cell, RowKey key)
{
    switch (cell.kind) {
    case RowCell::Kind::missing:
        return std::nullopt;
    case RowCell::Kind::integer:
        return cell.integer;
    case RowCell::Kind::real:
        // For example, 2.9 becomes 2 and -2.9 becomes -2.
        return qint64(std::trunc(cell.real));
    default:
        throw RowTypeException(QStringLiteral("\"%1\" is not a number").arg(QLatin1String(key.text())));
    }
}

std::optional<QString> textOf(RowCell cell, RowKey key)
{
    if (cell.kind == RowCell::Kind::missing)
        return std::nullopt;
    if (cell.kind != RowCell::Kind::text)
        throw RowTypeException(QStringLiteral("\"%1\" is not a text").arg(QLatin1String(key.text())));
    // The cell is this function's own copy, so its text can be moved out without changing the cell
    // of the caller.
    return std::move(cell.text);
}

std::optional<qint64> optionalInteger(const RowView &row, RowKey key)
{
    return integerOf(row.cell(key), key);
}

qint64 requiredInteger(const RowView &row, RowKey key)
{
    const std::optional<qint64> value = optionalInteger(row, key);
    if (!value)
        throw missing(key);
    return *value;
}

QString text(const RowView &row, RowKey key)
{
    return optionalText(row, key).value_or(QString());
}

std::optional<QString> optionalText(const RowView &row, RowKey key)
{
    return textOf(row.cell(key), key);
}

QString requiredText(const RowView &row, RowKey key)
{
    const std::optional<QString> value = optionalText(row, key);
    if (!value)
        throw missing(key);
    return *value;
}

std::optional<QString> readParentUuid(const RowView &row)
{
    return optionalText(row, "parent");
}

QVariant parentIdSelector(const QString &table, const std::optional<QString> &parentUuid)
{
    if (!parentUuid)
        return {};
    SelectOptions options;
    options.where = QStringLiteral("\"uuid\" = ?");
    options.whereArgs = { *parentUuid };
    // The fragment is wrapped in a QVariant so that it can stand among plain column values. The
    // uuid travels as a bound argument and not as part of the SQL text, so quotes in it need no
    // escaping.
    return QVariant::fromValue(
        SqlFragment::of(SqlGenerator::instance().select(table, { QStringLiteral("internal_id") }, options)));
}

QVObjectType typeFromTable(const QString &name)
{
    if (name.isEmpty())
        throw RowRangeException(QStringLiteral("An empty table name"));
    // "tASK" becomes "Task" and matches. "FileFolder" becomes "Filefolder" and, like "Checklist",
    // ends in UnimplementedError because the list below does not hold it.
    const QString normalised = name.left(1).toUpper() + name.mid(1).toLower();
    static const std::pair<const char *, QVObjectType> kinds[] = {
        { "Folder", QVObjectType::folder },   { "Project", QVObjectType::project },
        { "Context", QVObjectType::context }, { "Task", QVObjectType::task },
        { "Event", QVObjectType::event },     { "Reminder", QVObjectType::reminder },
        { "Sorting", QVObjectType::sorting }, { "Timing", QVObjectType::timing },
    };
    for (const auto &[table, type] : kinds) {
        if (normalised == QLatin1String(table))
            return type;
    }
    throw UnimplementedError(QStringLiteral("No kind for the table %1").arg(name));
}

} // namespace row_values

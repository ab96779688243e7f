#include "core/data/mapper/row_values.h"

#include "core/data/database/database_errors.h"
#include "core/data/database/sql_generator.h"
#include "core/data/mapper/row_errors.h"

#include <cmath>

namespace row_values {

namespace {

QVariant present(const RowView &row, const char *key)
{
    const QVariant value = row.value(key);
    return value.isNull() ? QVariant() : value;
}

bool isNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

qint64 toInteger(const QVariant &value, const char *key)
{
    if (!isNumber(value))
        throw RowTypeException(QStringLiteral("\"%1\" is not a number").arg(QLatin1String(key)));
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return qint64(std::trunc(value.toDouble()));
    return value.toLongLong();
}

QString toText(const QVariant &value, const char *key)
{
    if (value.typeId() != QMetaType::QString)
        throw RowTypeException(QStringLiteral("\"%1\" is not a text").arg(QLatin1String(key)));
    return value.toString();
}

RowTypeException missing(const char *key)
{
    return RowTypeException(QStringLiteral("\"%1\" is missing").arg(QLatin1String(key)));
}

} // namespace

qint64 integer(const RowView &row, const char *key)
{
    return optionalInteger(row, key).value_or(0);
}

std::optional<qint64> optionalInteger(const RowView &row, const char *key)
{
    const QVariant value = present(row, key);
    if (!value.isValid())
        return std::nullopt;
    return toInteger(value, key);
}

qint64 requiredInteger(const RowView &row, const char *key)
{
    const std::optional<qint64> value = optionalInteger(row, key);
    if (!value)
        throw missing(key);
    return *value;
}

QString text(const RowView &row, const char *key)
{
    return optionalText(row, key).value_or(QString());
}

std::optional<QString> optionalText(const RowView &row, const char *key)
{
    const QVariant value = present(row, key);
    if (!value.isValid())
        return std::nullopt;
    return toText(value, key);
}

QString requiredText(const RowView &row, const char *key)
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
    return QVariant::fromValue(
        SqlFragment::of(SqlGenerator::instance().select(table, { QStringLiteral("internal_id") }, options)));
}

QVObjectType typeFromTable(const QString &name)
{
    if (name.isEmpty())
        throw RowRangeException(QStringLiteral("An empty table name"));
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

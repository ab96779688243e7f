#pragma once

#include "core/data/mapper/row_view.h"
#include "core/domain/model/qv_enums.h"

#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtCore/QVariantMap>

#include <optional>

// Reading one value of a result row and the parts shared by the row records. A key missing from
// the row and a NULL value count alike as missing; a number is taken as an integer (a real number
// truncated toward zero); a value of the wrong kind fails with RowTypeException.
namespace row_values {

// The value of one cell by the rules above; `key` names it in errors.
std::optional<qint64> integerOf(const RowCell &cell, RowKey key);
std::optional<QString> textOf(RowCell cell, RowKey key);

// Missing -> 0.
qint64 integer(const RowView &row, RowKey key);
// Missing -> absent.
std::optional<qint64> optionalInteger(const RowView &row, RowKey key);
// Missing -> RowTypeException.
qint64 requiredInteger(const RowView &row, RowKey key);
// The failure of a required value that is missing.
[[noreturn]] void failMissing(RowKey key);
// Missing -> empty text.
QString text(const RowView &row, RowKey key);
std::optional<QString> optionalText(const RowView &row, RowKey key);
QString requiredText(const RowView &row, RowKey key);

// An optional value as a column value (absent -> NULL).
template<typename T> QVariant orNull(const std::optional<T> &value)
{
    return value ? QVariant::fromValue(*value) : QVariant();
}

// The parent's uuid, which the object queries return under "parent".
std::optional<QString> readParentUuid(const RowView &row);
// The column value that stores the row id of the parent with the uuid: a sub-select of
// "internal_id" from `table`, the uuid bound as its argument. NULL for an absent uuid.
QVariant parentIdSelector(const QString &table, const std::optional<QString> &parentUuid);
// The kind of a table name ("task", "TASK" and "Task" alike); only the kinds that can own timings
// and the other top-level kinds named there. Fails with RowRangeException for an empty name and
// UnimplementedError for any other.
QVObjectType typeFromTable(const QString &name);

} // namespace row_values

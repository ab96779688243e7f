#pragma once

#include "core/data/api/ordered_json.h"
#include "core/data/api/wire_reader.h"
#include "core/data/api/wire_values.h"
#include "core/data/mapper/row_codes.h"
#include "core/data/mapper/row_values.h"
#include "core/data/mapper/statement_row.h"

#include <QtCore/QJsonObject>
#include <QtCore/QVariant>

#include <optional>
#include <type_traits>

// How one field's value is stored in its column and written in its wire record. A codec reads a
// result row (a RowView or a StatementRow) and a received record into the member it is given, and
// writes the member as a column value and as a wire value. Reading follows the rules of row_values
// and wire_reader: a missing or null value takes the member's default (an optional member stays
// absent), a value of the wrong kind fails.
namespace field_codecs {

// Text: plain or optional.
struct Text
{
    template<typename Row> static void fromRow(const Row &row, RowKey key, QString &out)
    {
        out = row_values::text(row, key);
    }
    template<typename Row> static void fromRow(const Row &row, RowKey key, std::optional<QString> &out)
    {
        out = row_values::optionalText(row, key);
    }
    static QVariant toRow(const QString &value) { return value; }
    static QVariant toRow(const std::optional<QString> &value) { return row_values::orNull(value); }
    static void fromWire(const QJsonObject &json, const QString &key, QString &out)
    {
        out = wire_reader::text(json, key);
    }
    static void fromWire(const QJsonObject &json, const QString &key, std::optional<QString> &out)
    {
        out = wire_reader::optionalText(json, key);
    }
    static OrderedJsonValue toWire(const QString &value) { return value; }
    static OrderedJsonValue toWire(const std::optional<QString> &value) { return value; }
};

// An object's identity: stored as text, required and non-empty in a received record.
struct Identity : Text
{
    using Text::fromWire;
    static void fromWire(const QJsonObject &json, const QString &key, QString &out)
    {
        out = wire_reader::identifier(json, key);
    }
};

// A whole number.
struct Integer
{
    template<typename Row> static void fromRow(const Row &row, RowKey key, qint64 &out)
    {
        out = row_values::integer(row, key);
    }
    template<typename Row> static void fromRow(const Row &row, RowKey key, std::optional<qint64> &out)
    {
        out = row_values::optionalInteger(row, key);
    }
    static QVariant toRow(qint64 value) { return value; }
    static QVariant toRow(const std::optional<qint64> &value) { return row_values::orNull(value); }
    static void fromWire(const QJsonObject &json, const QString &key, qint64 &out)
    {
        out = wire_reader::integer(json, key);
    }
    static OrderedJsonValue toWire(qint64 value) { return value; }
};

// An enumeration by its code; an unknown code fails with UnknownEnumCodeException.
struct Code
{
    template<typename Row, typename E> static void fromRow(const Row &row, RowKey key, E &out)
    {
        out = row_codes::decode<E>(row_values::integer(row, key));
    }
    template<typename E> static QVariant toRow(E value) { return row_codes::encode(value); }
    template<typename E> static void fromWire(const QJsonObject &json, const QString &key, E &out)
    {
        out = enumFromCode<E>(wire_reader::integer(json, key));
    }
    template<typename E> static OrderedJsonValue toWire(E value) { return qint64(enumCode(value)); }

    template<typename Row, typename E> static void fromRow(const Row &row, RowKey key, std::optional<E> &out)
    {
        out = row_codes::decode<E>(row_values::optionalInteger(row, key));
    }
    template<typename E> static QVariant toRow(const std::optional<E> &value)
    {
        return row_values::orNull(row_codes::encode(value));
    }
};

// A value without which a record cannot be read: missing (or null) fails with WireFormatException.
template<typename Codec> struct RequiredOnWire : Codec
{
    template<typename Value> static void fromWire(const QJsonObject &json, const QString &key, Value &out)
    {
        const QJsonValue value = json.value(key);
        if (value.isUndefined() || value.isNull())
            throw WireFormatException(QStringLiteral("\"%1\" is missing").arg(key));
        Codec::fromWire(json, key, out);
    }
};

// A value without which neither a row nor a record can be read: missing in a row fails with
// RowTypeException.
template<typename Codec> struct Required : RequiredOnWire<Codec>
{
    template<typename Row, typename Value> static void fromRow(const Row &row, RowKey key, Value &out)
    {
        const auto cell = [&] {
            if constexpr (std::is_same_v<Value, QString>)
                return row_values::optionalText(row, key);
            else
                return row_values::optionalInteger(row, key);
        }();
        if (!cell)
            row_values::failMissing(key);
        Codec::fromRow(row, key, out);
    }
};

// A flag: 0 or 1 in its column, a boolean on the wire.
struct Flag
{
    template<typename Row> static void fromRow(const Row &row, RowKey key, bool &out)
    {
        out = row_codes::flag(row_values::integer(row, key));
    }
    static QVariant toRow(bool value) { return row_codes::flag(value); }
    static void fromWire(const QJsonObject &json, const QString &key, bool &out)
    {
        out = wire_reader::boolean(json, key);
    }
    static OrderedJsonValue toWire(bool value) { return value; }

    template<typename Row> static void fromRow(const Row &row, RowKey key, std::optional<bool> &out)
    {
        const std::optional<qint64> stored = row_values::optionalInteger(row, key);
        out = stored ? std::optional<bool>(row_codes::flag(*stored)) : std::nullopt;
    }
    static QVariant toRow(const std::optional<bool> &value)
    {
        return value ? QVariant(row_codes::flag(*value)) : QVariant();
    }
};

// A moment: Unix seconds in its column, UTC text on the wire.
struct Instant
{
    template<typename Row> static void fromRow(const Row &row, RowKey key, QDateTime &out)
    {
        out = row_codes::instant(row_values::integer(row, key));
    }
    static QVariant toRow(const QDateTime &value) { return row_codes::instantSeconds(value); }
    static void fromWire(const QJsonObject &json, const QString &key, QDateTime &out)
    {
        out = wire_values::instantFrom(wire_reader::text(json, key), key);
    }
    static OrderedJsonValue toWire(const QDateTime &value) { return wire_values::instantText(value); }

    template<typename Row> static void fromRow(const Row &row, RowKey key, std::optional<QDateTime> &out)
    {
        out = row_codes::instant(row_values::optionalInteger(row, key));
    }
    static QVariant toRow(const std::optional<QDateTime> &value)
    {
        return row_values::orNull(row_codes::instantSeconds(value));
    }
    static void fromWire(const QJsonObject &json, const QString &key, std::optional<QDateTime> &out)
    {
        out = wire_values::optionalInstantFrom(wire_reader::optionalText(json, key), key);
    }
    static OrderedJsonValue toWire(const std::optional<QDateTime> &value)
    {
        return value ? OrderedJsonValue(wire_values::instantText(*value)) : OrderedJsonValue();
    }
};

// A wall-clock value: its local fields as if they were UTC, in seconds and on the wire.
struct WallClock
{
    template<typename Row> static void fromRow(const Row &row, RowKey key, std::optional<QDateTime> &out)
    {
        out = row_codes::wallClock(row_values::optionalInteger(row, key));
    }
    static QVariant toRow(const std::optional<QDateTime> &value)
    {
        return row_values::orNull(row_codes::wallClockSeconds(value));
    }
    static void fromWire(const QJsonObject &json, const QString &key, std::optional<QDateTime> &out)
    {
        out = wire_values::fromUtcDateString(wire_reader::optionalText(json, key));
    }
    static OrderedJsonValue toWire(const std::optional<QDateTime> &value)
    {
        return wire_values::wallClockText(value);
    }

    template<typename Row> static void fromRow(const Row &row, RowKey key, QDateTime &out)
    {
        out = row_codes::wallClock(row_values::integer(row, key));
    }
    static QVariant toRow(const QDateTime &value) { return *row_codes::wallClockSeconds(value); }
    static OrderedJsonValue toWire(const QDateTime &value) { return *wire_values::wallClockText(value); }
};

// The uuids of a list in its order, comma-joined.
struct ListItems
{
    template<typename Row> static void fromRow(const Row &row, RowKey key, std::optional<QStringList> &out)
    {
        const std::optional<QString> stored = row_values::optionalText(row, key);
        out = stored ? std::optional<QStringList>(stored->split(QLatin1Char(','))) : std::nullopt;
    }
    static QVariant toRow(const std::optional<QStringList> &value)
    {
        return value ? QVariant(value->join(QLatin1Char(','))) : QVariant();
    }
};

// Linked context uuids: comma-joined in the row (NULL for none), [{"uuid": …}, …] on the wire.
struct Contexts
{
    template<typename Row> static void fromRow(const Row &row, RowKey key, QStringList &out)
    {
        out = row_codes::splitContexts(row_values::optionalText(row, key));
    }
    static QVariant toRow(const QStringList &value)
    {
        return row_values::orNull(row_codes::joinContexts(value));
    }
    static void fromWire(const QJsonObject &json, const QString &key, QStringList &out)
    {
        out = wire_values::fromJsonContextList(wire_reader::array(json, key));
    }
    static OrderedJsonValue toWire(const QStringList &value) { return wire_values::toJsonContextList(value); }
};

// A task's rule: its JSON text in the row, an object with its keys in order on the wire.
struct Rule
{
    template<typename Row> static void fromRow(const Row &row, RowKey key, std::optional<Repetition> &out)
    {
        out = row_codes::repetition(row_values::optionalText(row, key));
    }
    static QVariant toRow(const std::optional<Repetition> &value)
    {
        return row_values::orNull(repetitionToString(value));
    }
    static void fromWire(const QJsonObject &json, const QString &key, std::optional<Repetition> &out)
    {
        out = wire_values::optionalRepetition(json, key);
    }
    static OrderedJsonValue toWire(const std::optional<Repetition> &value)
    {
        return wire_values::repetitionValue(value);
    }
};

// The changed-field names, comma-joined (NULL for none). Never sent.
struct ChangedFields
{
    template<typename Row> static void fromRow(const Row &row, RowKey key, SyncFields &out)
    {
        out = row_codes::splitSyncFields(row_values::optionalText(row, key));
    }
    static QVariant toRow(const SyncFields &value)
    {
        return row_values::orNull(row_codes::joinSyncFields(value));
    }
};

// The parent's uuid. The object queries give it under "parent"; the row stores the parent's row id
// in "parent_id", written as a sub-select of `table` by the uuid.
struct Parent
{
    const char *table;

    static constexpr RowKey writtenColumn = "parent_id";

    template<typename Row> static void fromRow(const Row &row, RowKey, std::optional<QString> &out)
    {
        out = row_values::readParentUuid(row);
    }
    QVariant toRow(const std::optional<QString> &value) const
    {
        return row_values::parentIdSelector(QLatin1String(table), value);
    }
    static void fromWire(const QJsonObject &json, const QString &key, std::optional<QString> &out)
    {
        out = wire_reader::optionalText(json, key);
    }
    static OrderedJsonValue toWire(const std::optional<QString> &value) { return value; }
};

// The parent of an object that always has one (a checklist item's task): required in rows and
// records, written as "" (and a reference to no row) when absent.
struct OwnerParent
{
    const char *table;

    static constexpr RowKey writtenColumn = "parent_id";

    template<typename Row> static void fromRow(const Row &row, RowKey, std::optional<QString> &out)
    {
        Required<Text>::fromRow(row, "parent", out.emplace());
    }
    QVariant toRow(const std::optional<QString> &value) const
    {
        return row_values::parentIdSelector(QLatin1String(table), value.value_or(QString()));
    }
    static void fromWire(const QJsonObject &json, const QString &key, std::optional<QString> &out)
    {
        out = wire_reader::requiredText(json, key);
    }
    static OrderedJsonValue toWire(const std::optional<QString> &value) { return value.value_or(QString()); }
};

// A value that rows give but that is written by another field of the table.
template<typename Codec> struct ReadOnly : Codec
{
    static constexpr bool writes = false;
};

// The kind of a timing's parent: its code in the row, its table name in lower case on the wire.
struct ParentKind : Required<Code>
{
    static void fromWire(const QJsonObject &json, const QString &key, QVObjectType &out)
    {
        out = wire_values::kindOfTableName(wire_reader::requiredText(json, key));
    }
    static OrderedJsonValue toWire(QVObjectType value) { return enumName(value).toLower(); }
};

} // namespace field_codecs

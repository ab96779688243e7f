#pragma once

#include "core/data/api/ordered_json.h"
#include "core/data/database/sql_generator.h"
#include "core/data/mapper/row_view.h"

#include <QtCore/QJsonObject>
#include <QtCore/QString>

#include <tuple>
#include <type_traits>

// Each stored kind is described once, by a table of its fields: the member, its column, its wire
// name (which is also its name in the changed-field set) and the codec that stores and sends it.
// The row of an object, the object of a row, the wire record and the object of a received record
// are all derived from that table, in its order.
//
// A kind's table is a specialisation of FieldTable<T> with `static constexpr auto fields`, a tuple
// made by `field`, `rowField`, `wireField` and `computedColumn`. It may also have
//  - `static void afterRowRead(T &)`, `static void afterWireRead(T &)`: what a read adds to the
//    fields read (values that depend on several fields);
//  - `static constexpr bool sendsChangedFieldsOnly`: a record of an object with changed-field
//    names carries only the keys they name.
template<typename T> struct FieldTable;

namespace field_table {

// One field. `column` is read from result rows and written to the table (a codec may write it
// under another name), `wire` is the key of the wire record; a field kept only locally has no wire
// key, a field only sent has no column.
template<typename Member, typename Codec, bool isStored, bool isSent> struct Field
{
    static constexpr bool stored = isStored;
    static constexpr bool sent = isSent;

    Member member;
    RowKey column;
    const char16_t *wire;
    Codec codec;
};

// A column whose value is worked out from the whole object when it is written, never read.
template<typename T> struct ComputedColumn
{
    RowKey column;
    QVariant (*value)(const T &);
};

template<typename Codec, typename Member>
constexpr Field<Member, Codec, true, true> field(Member member, RowKey column, const char16_t *wire,
                                                 Codec codec = {})
{
    return { member, column, wire, codec };
}

template<typename Codec, typename Member>
constexpr Field<Member, Codec, true, false> rowField(Member member, RowKey column, Codec codec = {})
{
    return { member, column, u"", codec };
}

template<typename Codec, typename Member>
constexpr Field<Member, Codec, false, true> wireField(Member member, const char16_t *wire, Codec codec = {})
{
    return { member, "", wire, codec };
}

template<typename T> constexpr ComputedColumn<T> computedColumn(RowKey column, QVariant (*value)(const T &))
{
    return { column, value };
}

// The wire key as text without a copy of the characters (they live as long as the program).
inline QString wireKey(const char16_t *wire)
{
    return QString::fromRawData(reinterpret_cast<const QChar *>(wire),
                                qsizetype(std::char_traits<char16_t>::length(wire)));
}

template<typename Codec>
concept WritesUnderOwnColumn = requires
{
    Codec::writtenColumn;
};

template<typename T>
concept HasAfterRowRead = requires(T &object)
{
    FieldTable<T>::afterRowRead(object);
};
template<typename T>
concept HasAfterWireRead = requires(T &object)
{
    FieldTable<T>::afterWireRead(object);
};
template<typename T>
concept SendsChangedFieldsOnly = FieldTable<T>::sendsChangedFieldsOnly;

template<typename F, typename Each> constexpr void forEachField(Each &&each)
{
    std::apply([&each](const auto &...fields) { (each(fields), ...); }, F::fields);
}

} // namespace field_table

// An object of kind T from a result row of its object SELECT, and back to its column values in
// table order.
template<typename T> struct RowMapper
{
    template<typename Row> static T fromRow(const Row &row)
    {
        T object;
        field_table::forEachField<FieldTable<T>>([&](const auto &field) {
            using F = std::remove_cvref_t<decltype(field)>;
            if constexpr (requires { field.member; }) {
                if constexpr (F::stored)
                    field.codec.fromRow(row, field.column, object.*field.member);
            }
        });
        if constexpr (field_table::HasAfterRowRead<T>)
            FieldTable<T>::afterRowRead(object);
        return object;
    }

    static ColumnMap toRow(const T &object)
    {
        ColumnMap columns;
        field_table::forEachField<FieldTable<T>>([&](const auto &field) {
            using F = std::remove_cvref_t<decltype(field)>;
            if constexpr (requires { field.member; }) {
                using Codec = std::remove_cvref_t<decltype(field.codec)>;
                if constexpr (F::stored) {
                    const RowKey column = [&] {
                        if constexpr (field_table::WritesUnderOwnColumn<Codec>)
                            return Codec::writtenColumn;
                        else
                            return field.column;
                    }();
                    columns.insert(QLatin1String(column.text()), field.codec.toRow(object.*field.member));
                }
            } else {
                columns.insert(QLatin1String(field.column.text()), field.value(object));
            }
        });
        return columns;
    }
};

// An object of kind T as its wire record, keys in table order, and back.
template<typename T> struct WireMapper
{
    static OrderedJsonObject toJson(const T &object)
    {
        OrderedJsonObject json;
        field_table::forEachField<FieldTable<T>>([&](const auto &field) {
            using F = std::remove_cvref_t<decltype(field)>;
            if constexpr (requires { field.member; }) {
                if constexpr (F::sent)
                    json.insert(field_table::wireKey(field.wire), field.codec.toWire(object.*field.member));
            }
        });
        if constexpr (field_table::SendsChangedFieldsOnly<T>) {
            if (!object.syncFields.isEmpty()) {
                for (const QString &key : json.keys()) {
                    if (!object.syncFields.contains(key))
                        json.remove(key);
                }
            }
        }
        return json;
    }

    // The row id stays absent, `isSynced` false and the changed-field set empty.
    static T fromJson(const QJsonObject &json)
    {
        T object;
        field_table::forEachField<FieldTable<T>>([&](const auto &field) {
            using F = std::remove_cvref_t<decltype(field)>;
            if constexpr (requires { field.member; }) {
                if constexpr (F::sent)
                    field.codec.fromWire(json, field_table::wireKey(field.wire), object.*field.member);
            }
        });
        if constexpr (field_table::HasAfterWireRead<T>)
            FieldTable<T>::afterWireRead(object);
        return object;
    }
};

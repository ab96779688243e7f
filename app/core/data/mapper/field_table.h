#pragma once

#include "core/data/api/ordered_json.h"
#include "core/data/database/sql_generator.h"
#include "core/data/mapper/row_view.h"
#include "core/domain/model/field_names.h"

#include <QtCore/QJsonObject>
#include <QtCore/QString>

#include <array>
#include <cstddef>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>

// Each stored kind is described once, by a table of its fields: the member, its column, its wire
// name (which is also its name in the changed-field set) and the codec that stores and sends it.
// The row of an object, the object of a row, the wire record and the object of a received record
// are all derived from that table: columns in table order, wire keys in table order too unless the
// sent fields give their places with `at` (the keys of a field sent under several keys always give
// theirs). The names of the fields whose changes are recorded come from field_names.
//
// A kind's table is a specialisation of FieldTable<T> with `static constexpr auto fields`, a tuple
// made by `field`, `rowField`, `wireField`, `splitField`, `computedColumn` and `wireConstant`. It may
// also have
//  - `static T blank()`: the object that reading starts from, for a kind without a default;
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
    FieldName wire;
    Codec codec;
    // The key's place in the wire record; -1: in table order.
    int wirePosition = -1;

    constexpr Field at(int position) const
    {
        Field placed = *this;
        placed.wirePosition = position;
        return placed;
    }
};

// One key of a field sent under several keys, and its place in the wire record.
struct WireKey
{
    FieldName name;
    int position;
};

// A field stored in one column and sent under several keys, each at a place of its own: the codec
// owns the keys (`std::array<WireKey, n> keys`), writes the member as their values in that order
// (`toWire` gives a `std::array<OrderedJsonValue, n>`) and reads the member from all of them
// (`fromWire(json, member)`).
template<typename Member, typename Codec> struct SplitField
{
    static constexpr bool stored = true;
    static constexpr bool sent = true;

    Member member;
    RowKey column;
    Codec codec;
};

// A column whose value is worked out from the whole object when it is written, never read.
template<typename T> struct ComputedColumn
{
    RowKey column;
    QVariant (*value)(const T &);
};

// A wire key whose value is always the same text; ignored when read.
struct WireConstant
{
    FieldName wire;
    const char16_t *value;
    int wirePosition = -1;

    constexpr WireConstant at(int position) const
    {
        WireConstant placed = *this;
        placed.wirePosition = position;
        return placed;
    }
};

template<typename Codec, typename Member>
constexpr Field<Member, Codec, true, true> field(Member member, RowKey column, FieldName wire,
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
constexpr Field<Member, Codec, false, true> wireField(Member member, FieldName wire, Codec codec = {})
{
    return { member, "", wire, codec };
}

template<typename Codec, typename Member>
constexpr SplitField<Member, Codec> splitField(Member member, RowKey column, Codec codec)
{
    return { member, column, codec };
}

template<typename T> constexpr ComputedColumn<T> computedColumn(RowKey column, QVariant (*value)(const T &))
{
    return { column, value };
}

constexpr WireConstant wireConstant(FieldName wire, const char16_t *value)
{
    return { wire, value };
}

// Text that lives as long as the program, without a copy of its characters.
inline QString staticText(const char16_t *text)
{
    return QString::fromRawData(reinterpret_cast<const QChar *>(text),
                                qsizetype(std::char_traits<char16_t>::length(text)));
}

template<typename F>
concept MemberField = requires(F field)
{
    field.member;
    field.codec;
};
template<typename F>
concept SentField = (MemberField<F> && F::sent) || std::is_same_v<F, WireConstant>;

template<typename Codec>
concept WritesUnderOwnColumn = requires
{
    Codec::writtenColumn;
};
template<typename Codec> constexpr bool writesColumn()
{
    if constexpr (requires { Codec::writes; })
        return Codec::writes;
    else
        return true;
}

template<typename T>
concept HasBlank = requires
{
    FieldTable<T>::blank();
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

template<typename T> T blank()
{
    if constexpr (HasBlank<T>)
        return FieldTable<T>::blank();
    else
        return T();
}

template<typename T, typename Each> constexpr void forEachField(Each &&each)
{
    std::apply([&each](const auto &...fields) { (each(fields), ...); }, FieldTable<T>::fields);
}

template<typename F> constexpr bool isSplitField = false;
template<typename Member, typename Codec> constexpr bool isSplitField<SplitField<Member, Codec>> = true;

// The wire keys of a sent field, with their places (-1: in table order).
template<typename F> constexpr auto wireKeysOf(const F &field)
{
    if constexpr (isSplitField<F>)
        return field.codec.keys;
    else
        return std::array<WireKey, 1> { WireKey { field.wire, field.wirePosition } };
}

template<typename F> constexpr std::size_t wireKeyCount()
{
    if constexpr (SentField<F>)
        return std::tuple_size_v<decltype(wireKeysOf(std::declval<F>()))>;
    else
        return 0;
}

template<typename T> constexpr std::size_t sentKeyCount()
{
    return std::apply(
        [](const auto &...fields) {
            return (std::size_t(0) + ... + wireKeyCount<std::remove_cvref_t<decltype(fields)>>());
        },
        FieldTable<T>::fields);
}

// Which key stands at a place of the wire record: the field's index in the table and the key's
// index among the field's keys.
struct WireSlot
{
    std::size_t field = 0;
    std::size_t key = 0;
};

// The keys of T's wire record in their order. A table places all its sent keys or none; two keys
// at one place, or a place left empty, stop the build.
template<typename T> constexpr auto wireSlots()
{
    constexpr std::size_t count = sentKeyCount<T>();
    std::array<WireSlot, count> slots {};
    std::array<bool, count> filled {};
    std::size_t next = 0;
    std::size_t index = 0;
    bool placed = false;
    bool unplaced = false;
    const auto visit = [&](const auto &field) {
        if constexpr (SentField<std::remove_cvref_t<decltype(field)>>) {
            const auto keys = wireKeysOf(field);
            for (std::size_t key = 0; key < keys.size(); ++key) {
                const int position = keys[key].position;
                (position >= 0 ? placed : unplaced) = true;
                const std::size_t at = position >= 0 ? std::size_t(position) : next++;
                if (at >= count || filled[at])
                    throw "two wire keys at one place, or a place past the record's end";
                filled[at] = true;
                slots[at] = { index, key };
            }
        }
        ++index;
    };
    std::apply([&](const auto &...fields) { (visit(fields), ...); }, FieldTable<T>::fields);
    if (placed && unplaced)
        throw "a wire record places all its keys or none";
    return slots;
}

// The values of a field sent under several keys, worked out once for all of them; nothing for the
// other fields.
template<typename T, typename F> auto splitValues(const F &field, const T &object)
{
    if constexpr (isSplitField<F>)
        return field.codec.toWire(object.*field.member);
    else
        return std::monostate();
}

template<typename T, std::size_t fieldIndex, std::size_t key, typename Split>
void writeKey(OrderedJsonObject &json, const T &object, Split &split)
{
    const auto &field = std::get<fieldIndex>(FieldTable<T>::fields);
    using F = std::remove_cvref_t<decltype(field)>;
    if constexpr (isSplitField<F>)
        json.insert(field.codec.keys[key].name, std::move(std::get<fieldIndex>(split)[key]));
    else if constexpr (MemberField<F>)
        json.insert(field.wire, field.codec.toWire(object.*field.member));
    else
        json.insert(field.wire, staticText(field.value));
}

// The wire name of the field of T that keeps `member`.
template<typename T, typename Member> constexpr FieldName wireNameOf(Member member)
{
    FieldName name = u"";
    forEachField<T>([&](const auto &field) {
        using F = std::remove_cvref_t<decltype(field)>;
        if constexpr (MemberField<F>) {
            if constexpr (F::sent && !isSplitField<F> && std::is_same_v<decltype(field.member), Member>) {
                if (field.member == member)
                    name = field.wire;
            }
        }
    });
    if (name.size() == 0)
        throw "no field of this kind sends the member under a name of its own";
    return name;
}

// The column of the field of T that keeps `member`.
template<typename T, typename Member> constexpr RowKey columnOf(Member member)
{
    RowKey column = "";
    bool found = false;
    forEachField<T>([&](const auto &field) {
        using F = std::remove_cvref_t<decltype(field)>;
        if constexpr (MemberField<F>) {
            if constexpr (F::stored && std::is_same_v<decltype(field.member), Member>) {
                if (field.member == member) {
                    column = field.column;
                    found = true;
                }
            }
        }
    });
    if (!found)
        throw "no field of this kind stores the member";
    return column;
}

// A field is read at its first key; a field sent under several keys reads all of them then.
template<typename T, std::size_t fieldIndex, std::size_t key> void readKey(const QJsonObject &json, T &object)
{
    const auto &field = std::get<fieldIndex>(FieldTable<T>::fields);
    using F = std::remove_cvref_t<decltype(field)>;
    if constexpr (key == 0 && isSplitField<F>)
        field.codec.fromWire(json, object.*field.member);
    else if constexpr (key == 0 && MemberField<F>)
        field.codec.fromWire(json, field.wire, object.*field.member);
}

} // namespace field_table

// An object of kind T from a result row of its object SELECT, and back to its column values in
// table order.
template<typename T> struct RowMapper
{
    template<typename Row> static T fromRow(const Row &row)
    {
        T object = field_table::blank<T>();
        readInto(row, object);
        return object;
    }

    // The object of the row appended to `objects`, read where it stands.
    template<typename Row, typename List> static void appendFromRow(const Row &row, List &objects)
    {
        if constexpr (field_table::HasBlank<T>)
            readInto(row, objects.emplace_back(FieldTable<T>::blank()));
        else
            readInto(row, objects.emplace_back());
    }

    static ColumnMap toRow(const T &object)
    {
        ColumnMap columns;
        field_table::forEachField<T>([&](const auto &field) {
            using F = std::remove_cvref_t<decltype(field)>;
            if constexpr (field_table::MemberField<F>) {
                using Codec = std::remove_cvref_t<decltype(field.codec)>;
                if constexpr (F::stored && field_table::writesColumn<Codec>()) {
                    const RowKey column = [&] {
                        if constexpr (field_table::WritesUnderOwnColumn<Codec>)
                            return Codec::writtenColumn;
                        else
                            return field.column;
                    }();
                    columns.insert(QLatin1String(column.text()), field.codec.toRow(object.*field.member));
                }
            } else if constexpr (std::is_same_v<F, field_table::ComputedColumn<T>>) {
                columns.insert(QLatin1String(field.column.text()), field.value(object));
            }
        });
        return columns;
    }

private:
    // `object` starts as the kind's blank object.
    template<typename Row> static void readInto(const Row &row, T &object)
    {
        field_table::forEachField<T>([&](const auto &field) {
            using F = std::remove_cvref_t<decltype(field)>;
            if constexpr (field_table::MemberField<F>) {
                if constexpr (F::stored)
                    field.codec.fromRow(row, field.column, object.*field.member);
            }
        });
        if constexpr (field_table::HasAfterRowRead<T>)
            FieldTable<T>::afterRowRead(object);
    }
};

// An object of kind T as its wire record, and back.
template<typename T> struct WireMapper
{
    static OrderedJsonObject toJson(const T &object)
    {
        static constexpr auto slots = field_table::wireSlots<T>();
        auto split = std::apply(
            [&object](const auto &...fields) {
                return std::tuple(field_table::splitValues(fields, object)...);
            },
            FieldTable<T>::fields);
        OrderedJsonObject json;
        [&]<std::size_t... at>(std::index_sequence<at...>)
        {
            (field_table::writeKey<T, slots[at].field, slots[at].key>(json, object, split), ...);
        }
        (std::make_index_sequence<slots.size()>());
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
        static constexpr auto slots = field_table::wireSlots<T>();
        T object = field_table::blank<T>();
        [&]<std::size_t... at>(std::index_sequence<at...>)
        {
            (field_table::readKey<T, slots[at].field, slots[at].key>(json, object), ...);
        }
        (std::make_index_sequence<slots.size()>());
        if constexpr (field_table::HasAfterWireRead<T>)
            FieldTable<T>::afterWireRead(object);
        return object;
    }
};

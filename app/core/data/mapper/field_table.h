#pragma once

#include "core/data/api/ordered_json.h"
#include "core/data/database/sql_generator.h"
#include "core/data/mapper/row_view.h"

#include <QtCore/QJsonObject>
#include <QtCore/QString>

#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

// Each stored kind is described once, by a table of its fields: the member, its column, its wire
// name (which is also its name in the changed-field set) and the codec that stores and sends it.
// The row of an object, the object of a row, the wire record and the object of a received record
// are all derived from that table: columns in table order, wire keys in table order too unless the
// sent fields give their places with `at`.
//
// A kind's table is a specialisation of FieldTable<T> with `static constexpr auto fields`, a tuple
// made by `field`, `rowField`, `wireField`, `computedColumn` and `wireConstant`. It may also have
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
    const char16_t *wire;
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

// A column whose value is worked out from the whole object when it is written, never read.
template<typename T> struct ComputedColumn
{
    RowKey column;
    QVariant (*value)(const T &);
};

// A wire key whose value is always the same text; ignored when read.
struct WireConstant
{
    const char16_t *wire;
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

constexpr WireConstant wireConstant(const char16_t *wire, const char16_t *value)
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

template<typename T> constexpr int wirePositionOf(const T &field)
{
    if constexpr (SentField<T>)
        return field.wirePosition;
    else
        return -1;
}

// The index in the table of the sent field at wire position `position`.
template<typename T, int position, std::size_t index = 0> constexpr std::size_t sentAt()
{
    constexpr std::size_t count = std::tuple_size_v<std::remove_cvref_t<decltype(FieldTable<T>::fields)>>;
    static_assert(index < count, "no field is sent at this place");
    if constexpr (wirePositionOf(std::get<index>(FieldTable<T>::fields)) == position)
        return index;
    else
        return sentAt<T, position, index + 1>();
}

template<typename T> constexpr bool placesWireKeys()
{
    return std::apply([](const auto &...fields) { return ((wirePositionOf(fields) >= 0) || ...); },
                      FieldTable<T>::fields);
}

template<typename T> constexpr int sentCount()
{
    return std::apply(
        [](const auto &...fields) { return (int(SentField<std::remove_cvref_t<decltype(fields)>>) + ...); },
        FieldTable<T>::fields);
}

template<typename T, typename Each, int... positions>
void forEachPlacedField(Each &each, std::integer_sequence<int, positions...>)
{
    (each(std::get<sentAt<T, positions>()>(FieldTable<T>::fields)), ...);
}

// The sent fields in wire order.
template<typename T, typename Each> void forEachSentField(Each &&each)
{
    if constexpr (placesWireKeys<T>()) {
        forEachPlacedField<T>(each, std::make_integer_sequence<int, sentCount<T>()>());
    } else {
        forEachField<T>([&each](const auto &field) {
            if constexpr (SentField<std::remove_cvref_t<decltype(field)>>)
                each(field);
        });
    }
}

} // namespace field_table

// An object of kind T from a result row of its object SELECT, and back to its column values in
// table order.
template<typename T> struct RowMapper
{
    template<typename Row> static T fromRow(const Row &row)
    {
        T object = field_table::blank<T>();
        field_table::forEachField<T>([&](const auto &field) {
            using F = std::remove_cvref_t<decltype(field)>;
            if constexpr (field_table::MemberField<F>) {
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
};

// An object of kind T as its wire record, and back.
template<typename T> struct WireMapper
{
    static OrderedJsonObject toJson(const T &object)
    {
        OrderedJsonObject json;
        field_table::forEachSentField<T>([&](const auto &field) {
            using F = std::remove_cvref_t<decltype(field)>;
            if constexpr (field_table::MemberField<F>)
                json.insert(field_table::staticText(field.wire), field.codec.toWire(object.*field.member));
            else
                json.insert(field_table::staticText(field.wire), field_table::staticText(field.value));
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
        T object = field_table::blank<T>();
        field_table::forEachSentField<T>([&](const auto &field) {
            using F = std::remove_cvref_t<decltype(field)>;
            if constexpr (field_table::MemberField<F>)
                field.codec.fromWire(json, field_table::staticText(field.wire), object.*field.member);
        });
        if constexpr (field_table::HasAfterWireRead<T>)
            FieldTable<T>::afterWireRead(object);
        return object;
    }
};

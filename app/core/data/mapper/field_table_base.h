/*
 * Gathers what a kind's table needs to describe its fields at compile time: a maker ties a member
 * pointer to a row column, a wire name or both, together with the codec for the value. The makers
 * only forward to field_table, so a table deriving from this struct can use them and the codecs
 * without qualification. noteHead and noteBody return tuples, which a table joins with its own
 * fields through std::tuple_cat; a kind with a different layout, such as QVFileFolder, lists its
 * fields one by one instead.
 */
#pragma once

#include "core/data/mapper/field_codecs.h"
#include "core/data/mapper/field_table.h"

#include <tuple>

// What a kind's FieldTable derives from: the makers of its fields and the codecs, by their short
// names, so that a table lists only its fields.
struct FieldTableBase
{
    using Identity = field_codecs::Identity;
    using Text = field_codecs::Text;
    using Integer = field_codecs::Integer;
    using Code = field_codecs::Code;
    using Flag = field_codecs::Flag;
    using Instant = field_codecs::Instant;
    using WallClock = field_codecs::WallClock;
    using Contexts = field_codecs::Contexts;
    using Rule = field_codecs::Rule;
    using ChangedFields = field_codecs::ChangedFields;
    using ListItems = field_codecs::ListItems;
    using Parent = field_codecs::Parent;
    using OwnerParent = field_codecs::OwnerParent;
    using ParentKind = field_codecs::ParentKind;
    template<typename Codec> using Required = field_codecs::Required<Codec>;
    template<typename Codec> using RequiredOnWire = field_codecs::RequiredOnWire<Codec>;
    template<typename Codec> using ReadOnly = field_codecs::ReadOnly<Codec>;

    // Codec is named by the caller when a default-made one will do, and deduced when an object is
    // passed, as with Parent { parentTable }, which carries data.
    template<typename Codec, typename Member>
    static constexpr auto field(Member member, RowKey column, FieldName wire, Codec codec = {})
    {
        return field_table::field<Codec>(member, column, wire, codec);
    }
    template<typename Codec, typename Member>
    static constexpr auto rowField(Member member, RowKey column, Codec codec = {})
    {
        return field_table::rowField<Codec>(member, column, codec);
    }
    template<typename Codec, typename Member>
    static constexpr auto wireField(Member member, FieldName wire, Codec codec = {})
    {
        return field_table::wireField<Codec>(member, wire, codec);
    }
    // Takes no wire name because the codec holds the wire keys itself: FileMetaData spreads one
    // metadata column over three of them.
    template<typename Codec, typename Member>
    static constexpr auto splitField(Member member, RowKey column, Codec codec = {})
    {
        return field_table::splitField<Codec>(member, column, codec);
    }
    // The value is a plain function pointer, so a lambda given here can't capture anything, and T
    // must then be named because it can't be deduced from a lambda.
    template<typename T> static constexpr auto computedColumn(RowKey column, QVariant (*value)(const T &))
    {
        return field_table::computedColumn<T>(column, value);
    }
    static constexpr auto wireConstant(FieldName wire, const char16_t *value)
    {
        return field_table::wireConstant(wire, value);
    }

    // The fields that tasks, projects, folders and contexts keep alike: the first ones of their
    // rows and records...
    template<typename T> static constexpr auto noteHead()
    {
        return std::tuple(field<Identity>(&T::uuid, "uuid", field_names::uuid),
                          field<Text>(&T::title, "title", field_names::title),
                          field<Text>(&T::memo, "memo", field_names::memo),
                          field<Code>(&T::state, "state", field_names::state));
    }
    // ...and those after their own, the parent in `parentTable`.
    template<typename T> static constexpr auto noteBody(const char *parentTable)
    {
        // The row id, the sync flag and the changed-field names are row fields, without a wire
        // name.
        return std::tuple(rowField<Integer>(&T::internalId, "internal_id"),
                          field(&T::parentUuid, "parent", field_names::parent, Parent { parentTable }),
                          field<Instant>(&T::creationDate, "creation_date", field_names::creationDate),
                          field<Instant>(&T::changedDate, "changed_date", field_names::changedDate),
                          field<Flag>(&T::isFavorite, "favorite", field_names::favorite),
                          rowField<Flag>(&T::isSynced, "is_synced"),
                          rowField<ChangedFields>(&T::syncFields, "sync_fields"));
    }
};

/*
 * Maps a QVTiming to and from its "Timing" row and its wire form. The parent takes two shapes in
 * the row: reading takes its uuid from "parent", while writing stores a row id in "parent_id",
 * which parentReference computes. The numbers given to at() place the wire fields at 0 to 6, so a
 * new field needs a position of its own.
 */
#pragma once

#include "core/data/database/object_table.h"
#include "core/data/mapper/field_table_base.h"
#include "core/domain/model/qv_timing.h"

// "Timing". The parent lives in the table of the kind in `parentType`.
template<> struct FieldTable<QVTiming> : FieldTableBase
{
    // The object that reading starts from: the empty uuid and the null start date only satisfy the
    // constructor, and both fields are marked as required in the list below.
    static QVTiming blank() { return QVTiming(QString(), QVObjectType::task, QDateTime()); }

    static QVariant parentReference(const QVTiming &timing)
    {
        // The table follows parentType, so the uuid of a project is looked up among the projects.
        // The result of forCode is dereferenced at once, so parentType must be a kind that
        // ObjectTable knows.
        return row_values::parentIdSelector(ObjectTable::forCode(enumCode(timing.parentType))->tableName,
                                            timing.parentUuid);
    }

    // clang-format off
    static constexpr auto fields = std::tuple(
        field<Required<Identity>>(&QVTiming::uuid, "uuid", u"uuid").at(0),
        rowField<Integer>(&QVTiming::internalId, "internal_id"),
        rowField<ReadOnly<Required<Text>>>(&QVTiming::parentUuid, "parent"),
        computedColumn<QVTiming>("parent_id", &parentReference),
        wireField<RequiredOnWire<Text>>(&QVTiming::parentUuid, u"parent").at(1),
        field<ParentKind>(&QVTiming::parentType, "parent_type", u"parent_type").at(2),
        rowField<Flag>(&QVTiming::isSynced, "is_synced"),
        field<Required<Instant>>(&QVTiming::startDate, "start_date", u"start_date").at(3),
        field<Instant>(&QVTiming::stopDate, "stop_date", u"stop_date").at(4),
        field<Code>(&QVTiming::state, "state", u"state").at(5),
        field<Required<Instant>>(&QVTiming::changedDate, "changed_date", u"changed_date").at(6));
    // clang-format on
};

#pragma once

#include "core/data/mapper/field_table_base.h"
#include "core/domain/model/qv_reminder.h"

// "Reminder"; read only.
template<> struct FieldTable<QVReminder> : FieldTableBase
{
    // clang-format off
    static constexpr auto fields = std::tuple(
        rowField<Integer>(&QVReminder::internalId, "internal_id"),
        rowField<Required<Integer>>(&QVReminder::objectId, "object_id"),
        rowField<Required<Code>>(&QVReminder::ownerObjectType, "object_type"),
        rowField<Required<Code>>(&QVReminder::type, "type"),
        rowField<Code>(&QVReminder::dateType, "date_type"),
        rowField<Integer>(&QVReminder::offset, "offset"),
        rowField<WallClock>(&QVReminder::dateTime, "date_time"));
    // clang-format on
};

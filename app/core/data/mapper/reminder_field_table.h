#pragma once

#include "core/data/mapper/field_codecs.h"
#include "core/data/mapper/field_table.h"
#include "core/domain/model/qv_reminder.h"

// "Reminder"; read only.
template<> struct FieldTable<QVReminder>
{
    static constexpr auto fields = [] {
        using namespace field_codecs;
        using namespace field_table;
        return std::tuple(rowField<Integer>(&QVReminder::internalId, "internal_id"),
                          rowField<Required<Integer>>(&QVReminder::objectId, "object_id"),
                          rowField<Required<Code>>(&QVReminder::ownerObjectType, "object_type"),
                          rowField<Required<Code>>(&QVReminder::type, "type"),
                          rowField<Code>(&QVReminder::dateType, "date_type"),
                          rowField<Integer>(&QVReminder::offset, "offset"),
                          rowField<WallClock>(&QVReminder::dateTime, "date_time"));
    }();
};

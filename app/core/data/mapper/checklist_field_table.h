#pragma once

#include "core/data/mapper/field_table_base.h"
#include "core/domain/model/qv_checklist.h"

// "Checklist". An item without a task is written with an empty parent, which the database rejects.
template<> struct FieldTable<QVChecklist> : FieldTableBase
{
    // clang-format off
    static constexpr auto fields = std::tuple(
        field<Required<Identity>>(&QVChecklist::uuid, "uuid", u"uuid").at(0),
        field<Required<Text>>(&QVChecklist::title, "title", u"title").at(1),
        field<Code>(&QVChecklist::state, "state", u"state").at(4),
        rowField<Integer>(&QVChecklist::internalId, "internal_id"),
        field(&QVChecklist::parentUuid, "parent", u"parent", OwnerParent { "Task" }).at(2),
        field<RequiredOnWire<Instant>>(&QVChecklist::changedDate, "changed_date", u"changed_date").at(5),
        rowField<Flag>(&QVChecklist::isSynced, "is_synced"),
        field<Instant>(&QVChecklist::taskDate, "task_date", u"task_date").at(3));
    // clang-format on
};

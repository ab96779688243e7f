#pragma once

#include "core/data/mapper/field_table_base.h"
#include "core/domain/model/qv_sorting.h"

// "Sorting". A missing state, sync flag or change date stays absent and is written as NULL.
template<> struct FieldTable<QVSorting> : FieldTableBase
{
    // clang-format off
    static constexpr auto fields = std::tuple(
        rowField<Code>(&QVSorting::state, "state"),
        rowField<Required<Code>>(&QVSorting::type, "type"),
        rowField<Integer>(&QVSorting::internalId, "internal_id"),
        rowField<Required<Code>>(&QVSorting::listType, "list_type"),
        rowField<Required<Text>>(&QVSorting::listId, "list_id"),
        rowField<ListItems>(&QVSorting::listItems, "list_items"),
        rowField<Flag>(&QVSorting::isSynced, "is_synced"),
        rowField<Instant>(&QVSorting::changedDate, "changed_date"));
    // clang-format on
};

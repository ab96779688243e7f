#pragma once

#include "core/data/mapper/field_codecs.h"
#include "core/data/mapper/field_table.h"
#include "core/domain/model/qv_sorting.h"

// "Sorting". A missing state, sync flag or change date stays absent and is written as NULL.
template<> struct FieldTable<QVSorting>
{
    static constexpr auto fields = [] {
        using namespace field_codecs;
        using namespace field_table;
        return std::tuple(rowField<Code>(&QVSorting::state, "state"),
                          rowField<Required<Code>>(&QVSorting::type, "type"),
                          rowField<Integer>(&QVSorting::internalId, "internal_id"),
                          rowField<Required<Code>>(&QVSorting::listType, "list_type"),
                          rowField<Required<Text>>(&QVSorting::listId, "list_id"),
                          rowField<ListItems>(&QVSorting::listItems, "list_items"),
                          rowField<Flag>(&QVSorting::isSynced, "is_synced"),
                          rowField<Instant>(&QVSorting::changedDate, "changed_date"));
    }();
};

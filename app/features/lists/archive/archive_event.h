/*
 * Defines what can be asked of the archive's state holder, passed as one variant: a re-read, the
 * delete of one item or a switch of the filter.
 */
#pragma once

#include "core/presentation/widgets/lists/list_item_info.h"
#include "features/lists/archive/archive_list_type.h"

#include <variant>

// The events of the archive's state holder, one class per case.
struct ArchiveRequestDataEvent
{
    bool operator==(const ArchiveRequestDataEvent &) const = default;
};
struct ArchiveDeleteEvent
{
    ListItemRef item;
    // Compares the shared pointers, so two reads of the same object count as different items.
    bool operator==(const ArchiveDeleteEvent &) const = default;
};
struct ArchiveChangeListTypeEvent
{
    ArchiveListType type = ArchiveListType::all;
    bool operator==(const ArchiveChangeListTypeEvent &) const = default;
};

using ArchiveEvent = std::variant<ArchiveRequestDataEvent, ArchiveDeleteEvent, ArchiveChangeListTypeEvent>;

// "ArchiveEvent.<case>(<field>: <value>)".
QString toString(const ArchiveEvent &event);

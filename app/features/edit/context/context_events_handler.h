#pragma once

#include "features/shared/popup/selection_list_item.h"

#include <QtCore/QList>
#include <QtCore/QStringList>

// The rules by which the task and project editors change their one ordered list of assigned
// contexts (plain, priority and colour entries together). Entries are told apart by uuid. Every
// operation returns a new list and leaves the given one alone; choosing a priority or a colour
// replaces the one held, so a list holds at most one of each.
class ContextEventsHandler
{
public:
    using Items = QList<SelectionListItem>;

    // The new plain entries in their order, then the priority entry, then the colour entry. A
    // priority or colour entry among the new ones (picked through the picker's search) replaces
    // the one held; otherwise the held ones stay.
    Items onContextsChanged(const Items &current, const Items &newPlainItems) const;
    // Without the first entry of the item's uuid.
    Items onContextRemoved(const Items &current, const SelectionListItem &item) const;
    // Without any priority entry, then the item at the end.
    Items onPriorityContextAdded(const Items &current, const SelectionListItem &item) const;
    Items onPriorityContextRemoved(const Items &current) const;
    // Without any colour entry, then the item at the end.
    Items onColorContextAdded(const Items &current, const SelectionListItem &item) const;
    Items onColorContextRemoved(const Items &current) const;
    // The entries whose uuid is not among `uuids`, in order.
    Items filterUsing(const QStringList &uuids, const Items &current) const;

    // What the editors' three controls show of the one list.
    static Items plainItems(const Items &items);
    static std::optional<SelectionListItem> selectedPriority(const Items &items);
    static std::optional<SelectionListItem> selectedColor(const Items &items);
};

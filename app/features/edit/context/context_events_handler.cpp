/*
 * Holds the list rules for assigned contexts as functions without state: each takes the current
 * entries and returns the changed ones. Whether an entry is plain, a priority or a colour is
 * decided from its uuid alone, through ContextFamilies. Additions of a priority or colour filter
 * out that family first and then append, while a change of the plain entries merges the new list
 * with the held priority and colour. The static functions split the one list again for display.
 */
#include "features/edit/context/context_events_handler.h"

#include "features/shared/edit/context_families.h"

#include <QtCore/QSet>

#include <algorithm>

namespace {

using Items = ContextEventsHandler::Items;

Items where(const Items &items, bool (*test)(const QString &))
{
    Items found;
    for (const SelectionListItem &item : items)
        if (test(item.uuid))
            found.append(item);
    return found;
}

std::optional<SelectionListItem> firstWhere(const Items &items, bool (*test)(const QString &))
{
    const auto found = std::find_if(items.cbegin(), items.cend(),
                                    [test](const SelectionListItem &item) { return test(item.uuid); });
    if (found == items.cend())
        return std::nullopt;
    return *found;
}

// Searches from the back, so that of several matching entries the one added latest wins.
std::optional<SelectionListItem> lastWhere(const Items &items, bool (*test)(const QString &))
{
    for (auto it = items.crbegin(); it != items.crend(); ++it)
        if (test(it->uuid))
            return *it;
    return std::nullopt;
}

// The first entry of each uuid: a context is linked once however often it was handed in.
Items withoutRepeats(const Items &items)
{
    Items once;
    QSet<QString> seen;
    for (const SelectionListItem &item : items) {
        if (!seen.contains(item.uuid)) {
            seen.insert(item.uuid);
            once.append(item);
        }
    }
    return once;
}

} // namespace

// Plain entries come from the new list alone, so a plain entry absent there is dropped, while an
// absent priority or colour is taken over from the current list. With a, P1, C1 held and a, b, P2
// handed in, the result is a, b, P2, C1.
Items ContextEventsHandler::onContextsChanged(const Items &current, const Items &newPlainItems) const
{
    Items result = where(newPlainItems, &ContextFamilies::isPlain);
    const auto pickedPriority = lastWhere(newPlainItems, &ContextFamilies::isPriority);
    const auto pickedColor = lastWhere(newPlainItems, &ContextFamilies::isColor);
    if (pickedPriority)
        result.append(*pickedPriority);
    else
        result += where(current, &ContextFamilies::isPriority);
    if (pickedColor)
        result.append(*pickedColor);
    else
        result += where(current, &ContextFamilies::isColor);
    return withoutRepeats(result);
}

// An entry whose uuid is not in the list leaves the copy as it was.
Items ContextEventsHandler::onContextRemoved(const Items &current, const SelectionListItem &item) const
{
    Items result = current;
    const auto found = std::find_if(result.begin(), result.end(), [&item](const SelectionListItem &entry) {
        return entry.uuid == item.uuid;
    });
    if (found != result.end())
        result.erase(found);
    return result;
}

// The added item goes last, even behind a colour: a, P1, C1 with P2 added becomes a, C1, P2. The
// item's own family is not checked, so the caller must pass a priority.
Items ContextEventsHandler::onPriorityContextAdded(const Items &current, const SelectionListItem &item) const
{
    Items result = filterUsing(ContextFamilies::priorityUuids(), current);
    result.append(item);
    return result;
}

Items ContextEventsHandler::onPriorityContextRemoved(const Items &current) const
{
    return filterUsing(ContextFamilies::priorityUuids(), current);
}

// Mirrors the priority case for colours; a held priority stays where it is, because only colour
// uuids are filtered out.
Items ContextEventsHandler::onColorContextAdded(const Items &current, const SelectionListItem &item) const
{
    Items result = filterUsing(ContextFamilies::colorUuids(), current);
    result.append(item);
    return result;
}

Items ContextEventsHandler::onColorContextRemoved(const Items &current) const
{
    return filterUsing(ContextFamilies::colorUuids(), current);
}

// Both families' add and remove operations rest on this filter. It drops all matching entries, not
// just the first, so a list that came in with two priorities has none left afterwards.
Items ContextEventsHandler::filterUsing(const QStringList &uuids, const Items &current) const
{
    Items result;
    for (const SelectionListItem &item : current)
        if (!uuids.contains(item.uuid))
            result.append(item);
    return result;
}

Items ContextEventsHandler::plainItems(const Items &items)
{
    return where(items, &ContextFamilies::isPlain);
}

// Should a list hold several priorities, the first one is shown; an empty result means that none
// is chosen.
std::optional<SelectionListItem> ContextEventsHandler::selectedPriority(const Items &items)
{
    return firstWhere(items, &ContextFamilies::isPriority);
}

std::optional<SelectionListItem> ContextEventsHandler::selectedColor(const Items &items)
{
    return firstWhere(items, &ContextFamilies::isColor);
}

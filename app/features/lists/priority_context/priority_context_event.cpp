/*
 * Writes the text forms of the matrix's own two events, prefixed with the family name; a drop
 * without an item shows "null" for it.
 */
#include "features/lists/priority_context/priority_context_event.h"

QString toString(const PriorityContextAddPriorityEvent &event)
{
    // One `arg` call fills the places in a single pass, so a "%1" inside an id stays as it is.
    return QStringLiteral("%1.addPriority(item: %2, contextUuid: %3)")
        .arg(QLatin1String(PriorityContextEventFamily::name),
             event.item ? event.item->uuid : QStringLiteral("null"), event.contextUuid);
}

QString toString(const PriorityContextHideHintEvent &)
{
    return QLatin1String(PriorityContextEventFamily::name) + QStringLiteral(".hideHint()");
}

/*
 * Writes a state as one line of text, giving the opened context by its uuid and the sections and
 * rows as counts.
 */
#include "features/lists/contexts/contexts_state.h"

QString ContextsState::toString() const
{
    return QStringLiteral("ContextsState(isLoading: %1, parentContextInfo: %2, sections: %3, items: %4)")
        .arg(isLoading ? QStringLiteral("true") : QStringLiteral("false"),
             parentContextInfo ? parentContextInfo->uuid : QStringLiteral("null"),
             QString::number(sections.size()), QString::number(items.size()));
}

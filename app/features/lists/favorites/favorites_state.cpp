/*
 * Turns the favourites' state and events into short text. The state prints its filter and the
 * sizes of its lists instead of the rows themselves, while an event prints through the shared
 * helpers with the family name as prefix.
 */
#include "features/lists/favorites/favorites_state.h"

#include "features/lists/favorites/favorites_event.h"

QString FavoritesState::toString() const
{
    // The four values go into one arg() call, which fills all markers in a single pass, so a
    // percent sign inside a value is not taken for a marker. The global toString must be
    // qualified, since the member of that name hides it.
    return QStringLiteral("FavoritesState(isLoading: %1, listType: %2, sections: %3, items: %4)")
        .arg(isLoading ? QStringLiteral("true") : QStringLiteral("false"), ::toString(listType),
             QString::number(sections.size()), QString::number(items.size()));
}

QString toString(const FavoritesEvent &event)
{
    namespace T = ListHolderEventText;
    const char *family = FavoritesEventFamily::name;
    if (std::holds_alternative<FavoritesRequestDataEvent>(event))
        return T::requestData(family);
    if (auto *e = std::get_if<FavoritesDeleteEvent>(&event))
        return T::remove(family, e->item);
    if (auto *e = std::get_if<FavoritesToggleCompletionEvent>(&event))
        return T::toggleCompletion(family, e->item, e->completionDate);
    if (auto *e = std::get_if<FavoritesToggleFavoriteEvent>(&event))
        return T::toggleFavorite(family, e->item);
    if (auto *e = std::get_if<FavoritesToggleRepetitionSkippedEvent>(&event))
        return T::toggleRepetitionSkipped(family, e->taskUuid, e->isSkipped, e->eventDate);
    // Only the filter change is left here, so std::get cannot fail as long as each other
    // alternative returned above.
    return QStringLiteral("FavoritesEvent.changeListType(type: %1)")
        .arg(::toString(std::get<FavoritesChangeListTypeEvent>(event).type));
}

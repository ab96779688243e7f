/*
 * Gathers every command the favourites' state holder accepts into one variant. The shared list
 * events are instantiated with this family's tag, which makes them types distinct from the same
 * events of another list, and the filter change is defined here.
 */
#pragma once

#include "features/lists/common/favorite_list_type.h"
#include "features/lists/common/list_holder_events.h"

#include <variant>

// The events of the favourites' state holder; text forms begin "FavoritesEvent.". A completion
// carries no date: the command picks the occurrence.
struct FavoritesEventFamily
{
    static constexpr const char *name = "FavoritesEvent";
};

using FavoritesRequestDataEvent = ListRequestDataEvent<FavoritesEventFamily>;
using FavoritesDeleteEvent = ListDeleteEvent<FavoritesEventFamily>;
using FavoritesToggleCompletionEvent = ListToggleCompletionEvent<FavoritesEventFamily>;
using FavoritesToggleFavoriteEvent = ListToggleFavoriteEvent<FavoritesEventFamily>;
using FavoritesToggleRepetitionSkippedEvent = ListToggleRepetitionSkippedEvent<FavoritesEventFamily>;

struct FavoritesChangeListTypeEvent
{
    FavoriteListType type = FavoriteListType::all;
    bool operator==(const FavoritesChangeListTypeEvent &) const = default;
};

using FavoritesEvent = std::variant<FavoritesRequestDataEvent, FavoritesDeleteEvent,
                                    FavoritesToggleCompletionEvent, FavoritesToggleFavoriteEvent,
                                    FavoritesToggleRepetitionSkippedEvent, FavoritesChangeListTypeEvent>;

// The last branch of the definition uses std::get, so an alternative added to the variant needs
// its own branch there; without one, std::bad_variant_access is thrown.
QString toString(const FavoritesEvent &event);

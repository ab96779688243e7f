/*
 * Describes everything that can be asked of the app-wide search as small value types, gathered in
 * one variant whose alternative tells a handler what happened. The events carry their data by
 * value, so they stay usable after the widget that sent them is gone.
 */
#pragma once

#include "core/presentation/widgets/lists/list_item_info.h"
#include "features/search/search_filter.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <optional>
#include <variant>

struct SearchRequestDataEvent
{ };
struct SearchLoadMoreDataEvent
{ };
struct SearchTextChangedEvent
{
    QString text;
};
struct SearchFilterChangedEvent
{
    /* A default-made event asks for all kinds, which matches the filter a fresh state starts with. */
    SearchFilter filterValue = SearchFilter::all;
};
struct SearchDeleteEvent
{
    ListItemRef item;
};
struct SearchToggleCompletionEvent
{
    ListItemRef item;
    std::optional<QDateTime> completionDate;
};
struct SearchToggleFavoriteEvent
{
    ListItemRef item;
};
struct SearchToggleRepetitionSkippedEvent
{
    /* Names the task by its uuid and not by a list item, unlike the other row events, and brings
       the date along. */
    QString taskUuid;
    bool isSkipped = false;
    QDateTime eventDate;
};

using SearchEvent = std::variant<SearchRequestDataEvent, SearchLoadMoreDataEvent, SearchTextChangedEvent,
                                 SearchFilterChangedEvent, SearchDeleteEvent, SearchToggleCompletionEvent,
                                 SearchToggleFavoriteEvent, SearchToggleRepetitionSkippedEvent>;

/*
 * Defines the requests that the side-bar tree's holder handles: plain value structs joined in one
 * std::variant. The holder's onEvent tests which alternative is held and runs the matching
 * handler, and toString names it for logs. The defaulted comparisons work by value, field by
 * field.
 */
#pragma once

#include "core/domain/model/qv_enums.h"

#include <QtCore/QString>

#include <optional>
#include <variant>

struct NTVRequestDataEvent
{
    friend bool operator==(const NTVRequestDataEvent &, const NTVRequestDataEvent &) = default;
};

struct NTVSelectionChangedEvent
{
    // None leaves the tree with no selected row.
    std::optional<QString> objectUuid;
    friend bool operator==(const NTVSelectionChangedEvent &, const NTVSelectionChangedEvent &) = default;
};

struct NTVToggleCompletionEvent
{
    QString objectUuid;
    QVObjectType objectType = QVObjectType::project;
    friend bool operator==(const NTVToggleCompletionEvent &, const NTVToggleCompletionEvent &) = default;
};

struct NTVToggleFavoriteEvent
{
    QString objectUuid;
    QVObjectType objectType = QVObjectType::project;
    friend bool operator==(const NTVToggleFavoriteEvent &, const NTVToggleFavoriteEvent &) = default;
};

struct NTVDeleteObjectEvent
{
    QString objectUuid;
    // Decides how the holder deletes: a fileFolder goes through a use case of its own, the other
    // kinds through the common one.
    QVObjectType objectType = QVObjectType::project;
    friend bool operator==(const NTVDeleteObjectEvent &, const NTVDeleteObjectEvent &) = default;
};

// None as new parent: the top level.
struct NTVChangeParentEvent
{
    // The object that moves; the target is newParentUuid.
    QString objectUuid;
    QVObjectType objectType = QVObjectType::project;
    std::optional<QString> newParentUuid;
    friend bool operator==(const NTVChangeParentEvent &, const NTVChangeParentEvent &) = default;
};

using NavigationTreeViewEvent =
    std::variant<NTVRequestDataEvent, NTVSelectionChangedEvent, NTVToggleCompletionEvent,
                 NTVToggleFavoriteEvent, NTVDeleteObjectEvent, NTVChangeParentEvent>;

// "NavigationTreeViewEvent.requestData()" and the like, for logs.
QString toString(const NavigationTreeViewEvent &event);

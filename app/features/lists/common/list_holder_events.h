#pragma once

#include "core/domain/model/qv_enums.h"
#include "core/presentation/widgets/lists/list_item_info.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <optional>
#include <type_traits>
#include <variant>

// The events every list holder shares, one class per case. `Family` names the list's event
// family (a type with `static constexpr const char *name`), so the cases of two lists are
// distinct types with their own text forms. Rows compare by identity.
template<typename Family> struct ListRequestDataEvent
{
    bool afterChange = false; // asked for by a data change, which the holder keeps
    bool operator==(const ListRequestDataEvent &) const = default;
};
template<typename Family> struct ListDeleteEvent
{
    ListItemRef item;
    bool operator==(const ListDeleteEvent &) const = default;
};
template<typename Family> struct ListToggleCompletionEvent
{
    ListItemRef item;
    std::optional<QDateTime> completionDate;
    bool operator==(const ListToggleCompletionEvent &) const = default;
};
template<typename Family> struct ListToggleFavoriteEvent
{
    ListItemRef item;
    bool operator==(const ListToggleFavoriteEvent &) const = default;
};
template<typename Family> struct ListToggleRepetitionSkippedEvent
{
    QString taskUuid;
    bool isSkipped = false;
    QDateTime eventDate;
    bool operator==(const ListToggleRepetitionSkippedEvent &) const = default;
};
// Cancel, archive or re-activate (defaultStatus) the row's object: handed to the application's
// status-change holder.
template<typename Family> struct ListChangeStatusEvent
{
    ListItemRef item;
    QVObjectStatus status = QVObjectStatus::defaultStatus;
    bool operator==(const ListChangeStatusEvent &) const = default;
};

// The whole content of a long list is read (see ListHolderBloc::completeLater); `shown` counts the
// publications of the holder when its first screen was published.
template<typename Family> struct ListContentCompletedEvent
{
    quint64 shown = 0;
    bool operator==(const ListContentCompletedEvent &) const = default;
};

// A list with events of its own (its own requests, actions only it has) appends them as `Extra`;
// each has a `toString` of its own.
template<typename Family, typename... Extra>
using ListHolderEvent =
    std::variant<ListRequestDataEvent<Family>, ListDeleteEvent<Family>, ListToggleCompletionEvent<Family>,
                 ListToggleFavoriteEvent<Family>, ListToggleRepetitionSkippedEvent<Family>,
                 ListChangeStatusEvent<Family>, ListContentCompletedEvent<Family>, Extra...>;

namespace ListHolderEventText {
// "<family>.<case>(<field>: <value>, ...)"; rows by uuid, dates in ISO form.
QString requestData(const char *family);
QString remove(const char *family, const ListItemRef &item);
QString toggleCompletion(const char *family, const ListItemRef &item, const std::optional<QDateTime> &date);
QString toggleFavorite(const char *family, const ListItemRef &item);
QString toggleRepetitionSkipped(const char *family, const QString &taskUuid, bool isSkipped,
                                const QDateTime &eventDate);
QString changeStatus(const char *family, const ListItemRef &item, QVObjectStatus status);
QString contentCompleted(const char *family, quint64 shown);
} // namespace ListHolderEventText

template<typename Family, typename... Extra> QString toString(const ListHolderEvent<Family, Extra...> &event)
{
    return std::visit(
        [](const auto &e) -> QString {
            namespace T = ListHolderEventText;
            using E = std::decay_t<decltype(e)>;
            const char *family = Family::name;
            if constexpr (std::is_same_v<E, ListRequestDataEvent<Family>>)
                return T::requestData(family);
            else if constexpr (std::is_same_v<E, ListDeleteEvent<Family>>)
                return T::remove(family, e.item);
            else if constexpr (std::is_same_v<E, ListToggleCompletionEvent<Family>>)
                return T::toggleCompletion(family, e.item, e.completionDate);
            else if constexpr (std::is_same_v<E, ListToggleFavoriteEvent<Family>>)
                return T::toggleFavorite(family, e.item);
            else if constexpr (std::is_same_v<E, ListToggleRepetitionSkippedEvent<Family>>)
                return T::toggleRepetitionSkipped(family, e.taskUuid, e.isSkipped, e.eventDate);
            else if constexpr (std::is_same_v<E, ListChangeStatusEvent<Family>>)
                return T::changeStatus(family, e.item, e.status);
            else if constexpr (std::is_same_v<E, ListContentCompletedEvent<Family>>)
                return T::contentCompleted(family, e.shown);
            else
                return toString(e);
        },
        event);
}

#pragma once

#include "core/domain/model/qv_enums.h"
#include "core/presentation/widgets/lists/list_item_info.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <optional>
#include <variant>

// The events every list holder shares, one class per case. `Family` names the list's event
// family (a type with `static constexpr const char *name`), so the cases of two lists are
// distinct types with their own text forms. Rows compare by identity.
template<typename Family> struct ListRequestDataEvent
{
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

template<typename Family>
using ListHolderEvent = std::variant<ListRequestDataEvent<Family>, ListDeleteEvent<Family>,
                                     ListToggleCompletionEvent<Family>, ListToggleFavoriteEvent<Family>,
                                     ListToggleRepetitionSkippedEvent<Family>, ListChangeStatusEvent<Family>>;

namespace ListHolderEventText {
// "<family>.<case>(<field>: <value>, ...)"; rows by uuid, dates in ISO form.
QString requestData(const char *family);
QString remove(const char *family, const ListItemRef &item);
QString toggleCompletion(const char *family, const ListItemRef &item, const std::optional<QDateTime> &date);
QString toggleFavorite(const char *family, const ListItemRef &item);
QString toggleRepetitionSkipped(const char *family, const QString &taskUuid, bool isSkipped,
                                const QDateTime &eventDate);
QString changeStatus(const char *family, const ListItemRef &item, QVObjectStatus status);
} // namespace ListHolderEventText

template<typename Family> QString toString(const ListHolderEvent<Family> &event)
{
    namespace T = ListHolderEventText;
    const char *family = Family::name;
    if (std::holds_alternative<ListRequestDataEvent<Family>>(event))
        return T::requestData(family);
    if (auto *e = std::get_if<ListDeleteEvent<Family>>(&event))
        return T::remove(family, e->item);
    if (auto *e = std::get_if<ListToggleCompletionEvent<Family>>(&event))
        return T::toggleCompletion(family, e->item, e->completionDate);
    if (auto *e = std::get_if<ListToggleFavoriteEvent<Family>>(&event))
        return T::toggleFavorite(family, e->item);
    if (auto *e = std::get_if<ListToggleRepetitionSkippedEvent<Family>>(&event))
        return T::toggleRepetitionSkipped(family, e->taskUuid, e->isSkipped, e->eventDate);
    const auto &status = std::get<ListChangeStatusEvent<Family>>(event);
    return T::changeStatus(family, status.item, status.status);
}

#pragma once

#include "core/domain/model/qv_enums.h"
#include "core/presentation/widgets/lists/list_item_info.h"

#include <QtCore/QDateTime>
#include <qcoro/qcorotask.h>

#include <optional>

// What the rows of a list can do to their objects. Each operation stores the change and announces
// it through DataChangeNotifier, so the lists re-read.
class ListObjectActions
{
public:
    virtual ~ListObjectActions() = default;

    virtual QCoro::Task<> deleteObject(ListItemRef item) = 0;
    // Completes or reopens the row's object; for an occurrence of a recurring task, the occurrence
    // of the completion date's day.
    virtual QCoro::Task<> toggleCompletion(ListItemRef item, std::optional<QDateTime> completionDate) = 0;
    virtual QCoro::Task<> toggleFavorite(ListItemRef item) = 0;
    // Skips the occurrence on the event date's day, or undoes the skip when `isSkipped`.
    virtual QCoro::Task<> toggleRepetitionSkipped(QString taskUuid, bool isSkipped, QDateTime eventDate) = 0;
    // Moves the row's end date onto the day of `newDate`, keeping the old end's time of day.
    virtual QCoro::Task<> changeEndDate(ListItemRef item, QDateTime newDate) = 0;
    // Cancels, archives or re-activates (defaultStatus) the row's task or project. A re-activation
    // under a cancelled container is refused and explained by the application.
    virtual QCoro::Task<> changeStatus(ListItemRef item, QVObjectStatus status) = 0;
};

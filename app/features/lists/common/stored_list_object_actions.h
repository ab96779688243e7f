#pragma once

#include "features/lists/common/list_object_actions.h"

// The row actions on tasks and projects stored in the local database (DataSource and
// EventRepository of the service locator); completion goes through ToggleObjectCompletionUsecase.
// Rows of other kinds are left alone.
class StoredListObjectActions : public ListObjectActions
{
public:
    QCoro::Task<> deleteObject(ListItemRef item) override;
    QCoro::Task<> toggleCompletion(ListItemRef item, std::optional<QDateTime> completionDate) override;
    QCoro::Task<> toggleFavorite(ListItemRef item) override;
    QCoro::Task<> toggleRepetitionSkipped(QString taskUuid, bool isSkipped, QDateTime eventDate) override;
    // An object without an end date gets the time of day of the "DefaultEndTime" setting.
    QCoro::Task<> changeEndDate(ListItemRef item, QDateTime newDate) override;

    // The end date moved onto the day of `newDate`: at the old end's time of day, or at that of
    // `defaultEndTime` for an object that had no end.
    static QDateTime movedEndDate(const std::optional<QDateTime> &oldEnd, const QDateTime &newDate,
                                  const QDateTime &defaultEndTime);
};

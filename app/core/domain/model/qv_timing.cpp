/*
 * Builds a timing from its parent and start date, and derives changed copies.
 */
#include "core/domain/model/qv_timing.h"

QVTiming::QVTiming(QString parentUuid_, QVObjectType parentType_, QDateTime startDate_)
    : parentUuid(std::move(parentUuid_))
    , parentType(parentType_)
    , startDate(std::move(startDate_))
{ }

QVTiming QVTiming::copyWith(const Changes &changes) const
{
    QVTiming copy = *this;
    copy.changedDate = changes.changedDate.value_or(changedDate);
    if (changes.internalId)
        copy.internalId = changes.internalId;
    copy.isSynced = changes.isSynced.value_or(isSynced);
    // Copying an empty optional here would turn a stopped timing back into a running one.
    if (changes.stopDate)
        copy.stopDate = changes.stopDate;
    copy.syncFields.clear();
    return copy;
}

/*
 * Compares two inspector records value by value and hands out the ids that tell refusal records
 * apart.
 */
#include "features/inspector_view/domain/model/inspector_item_data.h"

#include <atomic>

namespace {

bool sameDates(const std::optional<DatesInfo> &a, const std::optional<DatesInfo> &b)
{
    // Past this check both are set or both are empty, so testing `a` alone is enough below.
    if (a.has_value() != b.has_value())
        return false;
    if (!a)
        return true;
    return *a == *b && a->startDateTitle == b->startDateTitle && a->endDateTitle == b->endDateTitle &&
        a->startDate == b->startDate && a->endDate == b->endDate;
}

} // namespace

bool InspectorItemData::sameContent(const InspectorItemData &other) const
{
    return uuid == other.uuid && title == other.title && memo == other.memo &&
        objectType == other.objectType && completionDate == other.completionDate &&
        parentUuid == other.parentUuid && isFavorite == other.isFavorite &&
        isCompleted == other.isCompleted && parentTitle == other.parentTitle &&
        sameDates(datesInfo, other.datesInfo) && contextInfoList == other.contextInfoList &&
        cancelled == other.cancelled && archived == other.archived;
}

quint64 CancelledObjectInfo::nextId()
{
    // One counter for the whole process, atomic so that concurrent calls never get the same id;
    // the first id is 1.
    static std::atomic<quint64> counter { 0 };
    return ++counter;
}

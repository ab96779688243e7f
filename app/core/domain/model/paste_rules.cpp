#include "core/domain/model/paste_rules.h"

#include "core/domain/util/date_time_ext.h"

namespace PasteRules {

std::optional<QDateTime> movedEndDate(const std::optional<QDateTime> &endDate,
                                      const std::optional<QDateTime> &newEndDay)
{
    if (!newEndDay)
        return endDate;
    if (!endDate)
        return newEndDay;
    // A clock time that a daylight-saving change skips on the new day moves forward by the gap,
    // as everywhere else, rather than giving an invalid date.
    return DateTimeExt::cloneWithTime(*newEndDay, endDate->time().hour(), endDate->time().minute());
}

QVObjectStatus pastedStatus(QVObjectStatus status, bool resetStatus)
{
    if (resetStatus && (status == QVObjectStatus::archived || status == QVObjectStatus::cancelled))
        return QVObjectStatus::defaultStatus;
    return status;
}

} // namespace PasteRules

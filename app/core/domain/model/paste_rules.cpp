#include "core/domain/model/paste_rules.h"

namespace PasteRules {

std::optional<QDateTime> movedEndDate(const std::optional<QDateTime> &endDate,
                                      const std::optional<QDateTime> &newEndDay)
{
    if (!newEndDay)
        return endDate;
    if (!endDate)
        return newEndDay;
    return QDateTime(newEndDay->date(), QTime(endDate->time().hour(), endDate->time().minute()),
                     Qt::LocalTime);
}

QVObjectStatus pastedStatus(QVObjectStatus status, bool resetStatus)
{
    if (resetStatus && (status == QVObjectStatus::archived || status == QVObjectStatus::cancelled))
        return QVObjectStatus::defaultStatus;
    return status;
}

} // namespace PasteRules

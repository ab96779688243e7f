/*
 * Turns the optional time of the last synchronisation into one of three translated texts: none so
 * far, today with only the time, or another day with date and time.
 */
#include "core/presentation/app_bloc/last_synced_title.h"

#include "core/common/localization/localization.h"
#include "core/domain/util/date_time_ext.h"
#include "core/domain/util/date_time_formatter.h"

QString lastSyncedTitle(const std::optional<QDateTime> &lastSyncDate, const DeviceSettings &settings)
{
    if (!lastSyncDate)
        return translate(QStringLiteral("sync_hasnt_performed"));
    const DateTimeFormatter formatter(settings);
    const QString time = formatter.formatTime(*lastSyncDate);
    if (DateTimeExt::isToday(*lastSyncDate))
        return translate(QStringLiteral("last_synced_today"), { { QStringLiteral("time"), time } });
    // Date and time go in as separate named arguments, so a translation can place them
    // independently.
    return translate(QStringLiteral("last_synced"),
                     { { QStringLiteral("date"), formatter.formatDate(*lastSyncDate) },
                       { QStringLiteral("time"), time } });
}

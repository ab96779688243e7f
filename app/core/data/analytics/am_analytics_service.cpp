/*
 * Completes at once and ignores its arguments, so AnalyticsManager can treat it like its other
 * sender.
 */
#include "core/data/analytics/am_analytics_service.h"

QCoro::Task<> AMAnalyticsService::sendEvent(QString, AnalyticsEventCategory, std::optional<QJsonObject>,
                                            AnalyticsEventType, QString, QString, std::optional<QString>)
{
    co_return;
}

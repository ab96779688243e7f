#pragma once

#include "core/domain/analytics/analytics_service.h"

// Posts usage events to the events service ("/api/events/" on the origin of the setting
// EventsOrigin). With no usable origin configured, sending is off and completes at once. The reply
// is ignored whatever its status; a failed request is dropped without a trace.
class QVAnalyticsService : public AnalyticsService
{
public:
    QCoro::Task<> sendEvent(QString appVersion, AnalyticsEventCategory category,
                            std::optional<QJsonObject> details, AnalyticsEventType type, QString installId,
                            QString platform, std::optional<QString> login) override;

    // The event body, keys in the order the events service documents.
    static QByteArray eventBody(const QString &appVersion, AnalyticsEventCategory category,
                                const std::optional<QJsonObject> &details, AnalyticsEventType type,
                                const QString &installId, const QString &platform,
                                const std::optional<QString> &login);
};

#pragma once

#include "core/domain/analytics/analytics_service.h"

// The second sender of usage events; it delivers nothing on the desktop.
class AMAnalyticsService : public AnalyticsService
{
public:
    QCoro::Task<> sendEvent(QString appVersion, AnalyticsEventCategory category,
                            std::optional<QJsonObject> details, AnalyticsEventType type, QString installId,
                            QString platform, std::optional<QString> login) override;
};

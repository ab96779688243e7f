#pragma once

#include "core/domain/analytics/analytics_event.h"

#include <QtCore/QJsonObject>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <optional>

// One sender of usage events.
class AnalyticsService
{
public:
    virtual ~AnalyticsService() = default;

    virtual QCoro::Task<> init() { co_return; }

    // Starts sending one event. The returned task may be dropped: the sending goes on by itself,
    // and it never fails (a lost event is not reported).
    virtual QCoro::Task<> sendEvent(QString appVersion, AnalyticsEventCategory category,
                                    std::optional<QJsonObject> details, AnalyticsEventType type,
                                    QString installId, QString platform, std::optional<QString> login) = 0;
};

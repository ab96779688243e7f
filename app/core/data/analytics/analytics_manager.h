#pragma once

#include "core/domain/analytics/analytics_event.h"

#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

class AnalyticsService;
class AppSettings;
class SyncConfig;

// The one entry point of anonymous usage events: one operation per event. Each operation hands the
// event to every sender without waiting for the sending, and completes normally whatever happens;
// a lost event is never reported or retried. Every event carries `appVersion`.
class AnalyticsManager
{
public:
    AnalyticsManager(std::shared_ptr<AppSettings> settings, std::shared_ptr<SyncConfig> syncConfig,
                     QString appVersion);
    ~AnalyticsManager();

    // Takes the stored installation id (a new one for this run when none is stored, not saved)
    // and adds the senders.
    QCoro::Task<> init();
    // For tests: the senders to use instead of the standard ones (after `init`, or without it).
    void setServices(std::vector<std::shared_ptr<AnalyticsService>> services);

    QString installationId() const { return m_installationId; }

    QCoro::Task<> sendAccountCreationEvent();
    QCoro::Task<> sendTaskCreationEvent();
    QCoro::Task<> sendProjectCreationEvent();
    QCoro::Task<> sendCategoryCreationEvent();
    QCoro::Task<> sendContextCreationEvent();
    QCoro::Task<> sendTaskCompletionEvent();
    QCoro::Task<> sendProjectCompletionEvent();
    QCoro::Task<> sendFirstAppLaunchEvent();
    QCoro::Task<> sendAppLaunchEvent();
    QCoro::Task<> sendOnboardingCompletionEvent(std::optional<QList<int>> chosenOptions);
    QCoro::Task<> sendTaskDeletionEvent();
    QCoro::Task<> sendTaskCancellationEvent();
    QCoro::Task<> sendTaskReactivationEvent();
    QCoro::Task<> sendProjectDeletionEvent();
    QCoro::Task<> sendProjectCancellationEvent();
    QCoro::Task<> sendProjectReactivationEvent();
    QCoro::Task<> sendCategoryDeletionEvent();
    QCoro::Task<> sendCategoryCancellationEvent();
    QCoro::Task<> sendCategoryReactivationEvent();
    QCoro::Task<> sendContextDeletionEvent();
    QCoro::Task<> sendTimeTrackerStartedEvent();
    QCoro::Task<> sendTimeTrackerStoppedEvent();
    QCoro::Task<> sendInternalAppErrorEvent(QString error, QString stackTrace);

private:
    QCoro::Task<> sendEvent(AnalyticsEventType type,
                            AnalyticsEventCategory category = AnalyticsEventCategory::defaultCategory,
                            std::optional<QJsonObject> details = std::nullopt);

    std::shared_ptr<AppSettings> m_settings;
    std::shared_ptr<SyncConfig> m_syncConfig;
    QString m_appVersion;
    std::vector<std::shared_ptr<AnalyticsService>> m_services;
    QString m_installationId;
};

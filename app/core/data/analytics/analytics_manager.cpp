/*
 * Fans each usage event out to a list of senders. The public operations choose a type, and for
 * some a category and details, then go through the private `sendEvent`, which adds the version,
 * installation id, platform and login and starts each sender in turn. `init` fills the id and the
 * list, so before it, or before `setServices`, an event reaches nobody. Failures inside
 * `sendEvent` are swallowed there, so usage reporting does not disturb the action that caused it.
 */
#include "core/data/analytics/analytics_manager.h"

#include "core/data/analytics/am_analytics_service.h"
#include "core/data/analytics/qv_analytics_service.h"
#include "core/domain/analytics/analytics_service.h"
#include "core/domain/settings/app_settings.h"
#include "core/domain/sync/sync_config.h"
#include "core/domain/util/uuid_generator.h"

#include <QtCore/QJsonArray>

namespace {

const QString kPlatform = QStringLiteral("windows");

} // namespace

AnalyticsManager::AnalyticsManager(std::shared_ptr<AppSettings> settings,
                                   std::shared_ptr<SyncConfig> syncConfig, QString appVersion)
    : m_settings(std::move(settings))
    , m_syncConfig(std::move(syncConfig))
    , m_appVersion(std::move(appVersion))
{ }

AnalyticsManager::~AnalyticsManager() = default;

// Call it once: the senders are appended to the list, so a second call would deliver each event
// twice. The id is set before any sender is added.
QCoro::Task<> AnalyticsManager::init()
{
    const std::optional<QString> stored = co_await m_settings->value(AppSettingKeys::installationId);
    // An empty stored id counts as none, so events do not go out with a blank one after this.
    m_installationId = stored && !stored->isEmpty() ? *stored : newUuidV4();
    auto am = std::make_shared<AMAnalyticsService>();
    co_await am->init();
    m_services.push_back(std::move(am));
    m_services.push_back(std::make_shared<QVAnalyticsService>());
}

// Replaces the whole list, including what `init` added. It leaves the installation id alone, which
// stays empty when `init` has not run.
void AnalyticsManager::setServices(std::vector<std::shared_ptr<AnalyticsService>> services)
{
    m_services = std::move(services);
}

QCoro::Task<> AnalyticsManager::sendEvent(AnalyticsEventType type, AnalyticsEventCategory category,
                                          std::optional<QJsonObject> details)
{
    try {
        // A copy: the list may change while a login is read.
        const std::vector<std::shared_ptr<AnalyticsService>> services = m_services;
        // Senders are started in list order. When a login read throws, the senders after that
        // point, and the one it was for, do not get the event.
        for (const std::shared_ptr<AnalyticsService> &service : services) {
            // Read again for each sender, so a sign-in or sign-out between two of them shows in
            // the later one. Without a login the event goes out with none.
            const std::optional<QString> login = co_await m_syncConfig->userLogin();
            // Not awaited: a slow events service never delays the caller.
            service->sendEvent(m_appVersion, category, details, type, m_installationId, kPlatform, login);
        }
    } catch (...) {
        // An error while starting a sender ends the loop silently.
    }
}

// Sends the language in use at the time of the call, as {"lang": code}.
QCoro::Task<> AnalyticsManager::sendAccountCreationEvent()
{
    co_await sendEvent(AnalyticsEventType::accountCreation, AnalyticsEventCategory::defaultCategory,
                       QJsonObject { { QStringLiteral("lang"), m_settings->currentAppLanguageCode() } });
}

// Like the other operations that name only a type, it uses the default category and no details.
// Awaiting it waits for the login reads, not for the delivery.
QCoro::Task<> AnalyticsManager::sendTaskCreationEvent()
{
    co_await sendEvent(AnalyticsEventType::taskCreation);
}

QCoro::Task<> AnalyticsManager::sendProjectCreationEvent()
{
    co_await sendEvent(AnalyticsEventType::projectCreation);
}

QCoro::Task<> AnalyticsManager::sendCategoryCreationEvent()
{
    co_await sendEvent(AnalyticsEventType::categoryCreation);
}

QCoro::Task<> AnalyticsManager::sendContextCreationEvent()
{
    co_await sendEvent(AnalyticsEventType::contextCreation);
}

QCoro::Task<> AnalyticsManager::sendTaskCompletionEvent()
{
    co_await sendEvent(AnalyticsEventType::taskCompletion);
}

QCoro::Task<> AnalyticsManager::sendProjectCompletionEvent()
{
    co_await sendEvent(AnalyticsEventType::projectCompletion);
}

QCoro::Task<> AnalyticsManager::sendFirstAppLaunchEvent()
{
    co_await sendEvent(AnalyticsEventType::firstAppLaunch);
}

QCoro::Task<> AnalyticsManager::sendAppLaunchEvent()
{
    co_await sendEvent(AnalyticsEventType::appLaunch);
}

// Keeps "no choice given" apart from "nothing chosen": without a value the event has no details,
// while an empty list sends {"chosen_options": []}. Options 2 and 5 give {"chosen_options": [2,
// 5]}, in the order passed.
QCoro::Task<> AnalyticsManager::sendOnboardingCompletionEvent(std::optional<QList<int>> chosenOptions)
{
    std::optional<QJsonObject> details;
    if (chosenOptions) {
        QJsonArray options;
        for (const int option : *chosenOptions)
            options.append(option);
        details = QJsonObject { { QStringLiteral("chosen_options"), options } };
    }
    co_await sendEvent(AnalyticsEventType::onboardingCompletion, AnalyticsEventCategory::defaultCategory,
                       std::move(details));
}

QCoro::Task<> AnalyticsManager::sendTaskDeletionEvent()
{
    co_await sendEvent(AnalyticsEventType::taskDeletion);
}

QCoro::Task<> AnalyticsManager::sendTaskCancellationEvent()
{
    co_await sendEvent(AnalyticsEventType::taskCancellation);
}

QCoro::Task<> AnalyticsManager::sendTaskReactivationEvent()
{
    co_await sendEvent(AnalyticsEventType::taskReactivation);
}

QCoro::Task<> AnalyticsManager::sendProjectDeletionEvent()
{
    co_await sendEvent(AnalyticsEventType::projectDeletion);
}

QCoro::Task<> AnalyticsManager::sendProjectCancellationEvent()
{
    co_await sendEvent(AnalyticsEventType::projectCancellation);
}

QCoro::Task<> AnalyticsManager::sendProjectReactivationEvent()
{
    co_await sendEvent(AnalyticsEventType::projectReactivation);
}

QCoro::Task<> AnalyticsManager::sendCategoryDeletionEvent()
{
    co_await sendEvent(AnalyticsEventType::categoryDeletion);
}

QCoro::Task<> AnalyticsManager::sendCategoryCancellationEvent()
{
    co_await sendEvent(AnalyticsEventType::categoryCancellation);
}

QCoro::Task<> AnalyticsManager::sendCategoryReactivationEvent()
{
    co_await sendEvent(AnalyticsEventType::categoryReactivation);
}

QCoro::Task<> AnalyticsManager::sendContextDeletionEvent()
{
    co_await sendEvent(AnalyticsEventType::contextDeletion);
}

QCoro::Task<> AnalyticsManager::sendTimeTrackerStartedEvent()
{
    co_await sendEvent(AnalyticsEventType::timeTrackerStarted);
}

QCoro::Task<> AnalyticsManager::sendTimeTrackerStoppedEvent()
{
    co_await sendEvent(AnalyticsEventType::timeTrackerStopped);
}

// The texts are nested under one "error" key, as {"error": {"exception": ..., "stack": ...}}, and
// passed on whole, without shortening.
QCoro::Task<> AnalyticsManager::sendInternalAppErrorEvent(QString error, QString stackTrace)
{
    const QJsonObject details { { QStringLiteral("error"),
                                  QJsonObject { { QStringLiteral("exception"), error },
                                                { QStringLiteral("stack"), stackTrace } } } };
    // The one operation here that leaves the default category.
    co_await sendEvent(AnalyticsEventType::internalAppError, AnalyticsEventCategory::error, details);
}

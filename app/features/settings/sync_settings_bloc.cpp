#include "features/settings/sync_settings_bloc.h"

#include "core/domain/sync/sync_config.h"
#include "core/domain/sync/sync_runner.h"
#include "core/presentation/app/app_error_zone.h"

SyncSettingsBloc::SyncSettingsBloc(std::shared_ptr<SyncRunner> sync,
                                   std::function<std::shared_ptr<SyncConfig>()> config, QObject *parent)
    : Bloc(SyncSettingsState {}, parent)
    , m_sync(std::move(sync))
    , m_config(std::move(config))
{ }

QCoro::Task<> SyncSettingsBloc::onEvent(SyncSettingsEvent event)
{
    if (std::holds_alternative<SyncSettingsRequestDataEvent>(event)) {
        SyncSettingsState next = state();
        // Without the sync services (a test, a start-up that failed) the switch shows signed out.
        const std::shared_ptr<SyncConfig> config = m_config ? m_config() : nullptr;
        next.isAuthorized = m_sync && co_await m_sync->isAuthorized();
        next.isEnabled = config && co_await config->isSyncEnabled();
        emit(std::move(next));
        co_return;
    }
    const bool enabled = std::get<SyncSettingsToggleEvent>(event).isEnabled;
    // The store is not awaited: the switch follows the hand at once.
    AppErrorZone::runDetached([](std::shared_ptr<SyncConfig> config, bool value) -> QCoro::Task<> {
        if (config)
            co_await config->setSyncEnabled(value);
    }(m_config ? m_config() : nullptr, enabled));
    SyncSettingsState next = state();
    next.isEnabled = enabled;
    emit(std::move(next));
}

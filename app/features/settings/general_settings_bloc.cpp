/*
 * Loads and saves the default start and end times and the action sounds switch. Events are
 * dispatched by type; the request reads the three settings and emits once, while a change is
 * written to the settings first and then emitted as a copy of the state with one field replaced.
 */
#include "features/settings/general_settings_bloc.h"

#include "core/domain/settings/app_settings.h"

GeneralSettingsBloc::GeneralSettingsBloc(std::shared_ptr<AppSettings> settings, QObject *parent)
    : Bloc(GeneralSettingsState {}, parent)
    , m_settings(std::move(settings))
{ }

QCoro::Task<> GeneralSettingsBloc::onEvent(GeneralSettingsEvent event)
{
    co_await std::visit([this](auto &&value) { return handle(value); }, event);
}

QCoro::Task<> GeneralSettingsBloc::handle(GSRequestDataEvent)
{
    // The three fields are all overwritten below, so nothing of the previous state remains after a
    // load.
    GeneralSettingsState next = state();
    next.defaultStartTime = co_await m_settings->value(AppSettingKeys::defaultStartTime);
    next.defaultEndTime = co_await m_settings->value(AppSettingKeys::defaultEndTime);
    next.actionSounds = co_await m_settings->value(AppSettingKeys::actionSoundsEnabled);
    emit(std::move(next));
}

QCoro::Task<> GeneralSettingsBloc::handle(GSToggleActionSoundsEvent event)
{
    co_await m_settings->setValue(AppSettingKeys::actionSoundsEnabled, event.isEnabled);
    // Fetched after the write, so a time changed while it was pending is not lost.
    GeneralSettingsState next = state();
    next.actionSounds = event.isEnabled;
    emit(std::move(next));
}

QCoro::Task<> GeneralSettingsBloc::handle(GSDefaultStartTimeChangedEvent event)
{
    co_await m_settings->setValue(AppSettingKeys::defaultStartTime, event.startTime);
    GeneralSettingsState next = state();
    next.defaultStartTime = event.startTime;
    emit(std::move(next));
}

QCoro::Task<> GeneralSettingsBloc::handle(GSDefaultEndTimeChangedEvent event)
{
    co_await m_settings->setValue(AppSettingKeys::defaultEndTime, event.endTime);
    GeneralSettingsState next = state();
    next.defaultEndTime = event.endTime;
    emit(std::move(next));
}

/*
 * Defines the state, events and bloc behind the general settings. The times are empty until the
 * request event has been answered, which lets a screen tell "not loaded yet" from a real time.
 */
#pragma once

#include "core/presentation/bloc/bloc.h"

#include <QtCore/QDateTime>

#include <memory>
#include <optional>
#include <variant>

class AppSettings;

struct GeneralSettingsState
{
    // Empty means not loaded; the general settings screen does not open its time picker then.
    std::optional<QDateTime> defaultStartTime;
    std::optional<QDateTime> defaultEndTime;
    bool actionSounds = true;

    // Memberwise, so a new field takes part by itself. QDateTime compares moments, so equal
    // instants in different time zones count as equal.
    bool operator==(const GeneralSettingsState &other) const = default;
};

struct GSRequestDataEvent
{ };
struct GSToggleActionSoundsEvent
{
    bool isEnabled = true;
};
struct GSDefaultStartTimeChangedEvent
{
    QDateTime startTime;
};
struct GSDefaultEndTimeChangedEvent
{
    QDateTime endTime;
};
using GeneralSettingsEvent = std::variant<GSRequestDataEvent, GSToggleActionSoundsEvent,
                                          GSDefaultStartTimeChangedEvent, GSDefaultEndTimeChangedEvent>;

// The general settings: the default start and end times of new dates and the action sounds.
class GeneralSettingsBloc : public Bloc<GeneralSettingsEvent, GeneralSettingsState>
{
public:
    explicit GeneralSettingsBloc(std::shared_ptr<AppSettings> settings, QObject *parent = nullptr);

protected:
    QCoro::Task<> onEvent(GeneralSettingsEvent event) override;

private:
    QCoro::Task<> handle(GSRequestDataEvent event);
    QCoro::Task<> handle(GSToggleActionSoundsEvent event);
    QCoro::Task<> handle(GSDefaultStartTimeChangedEvent event);
    QCoro::Task<> handle(GSDefaultEndTimeChangedEvent event);

    std::shared_ptr<AppSettings> m_settings;
};

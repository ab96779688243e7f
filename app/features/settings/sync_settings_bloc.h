/*
 * Holds the state behind a sync switch and the two events that change it: a request reads the
 * sign-in and the stored flag, a toggle shows the new value and writes it in the background.
 */
#pragma once

#include "core/presentation/bloc/bloc.h"

#include <functional>
#include <memory>
#include <variant>

class SyncConfig;
class SyncRunner;

struct SyncSettingsState
{
    bool isAuthorized = false;
    bool isEnabled = false;

    bool operator==(const SyncSettingsState &other) const = default;
};

struct SyncSettingsRequestDataEvent
{ };
struct SyncSettingsToggleEvent
{
    bool isEnabled;
};
using SyncSettingsEvent = std::variant<SyncSettingsRequestDataEvent, SyncSettingsToggleEvent>;

// The synchronisation switch and whether an account is signed in.
class SyncSettingsBloc : public Bloc<SyncSettingsEvent, SyncSettingsState>
{
public:
    SyncSettingsBloc(std::shared_ptr<SyncRunner> sync, std::function<std::shared_ptr<SyncConfig>()> config,
                     QObject *parent = nullptr);

protected:
    QCoro::Task<> onEvent(SyncSettingsEvent event) override;

private:
    std::shared_ptr<SyncRunner> m_sync;
    // Called anew for each event instead of keeping one config; it may be empty or return null.
    std::function<std::shared_ptr<SyncConfig>()> m_config;
};

#pragma once

#include "core/domain/settings/app_setting_keys.h"

#include <QtCore/QDateTime>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class AppSettings;

// When an announcement that appears at most once in 24 hours after a start is due: the part the
// announcements share. Its state is two settings of its own (last-shown time, show-flag) and
// the onboarding flag.
class AnnouncementTiming
{
public:
    static constexpr qint64 intervalMs = 86'400'000;

    struct Settings
    {
        AppSettingKeys::Moment lastShown;
        AppSettingKeys::Flag needsShow;
    };
    // Beyond the interval, whether the announcement may still appear at `now` after one shown at
    // `last`; none: always.
    using Window = std::function<bool(const QDateTime &last, const QDateTime &now)>;

    // `appSettings` is asked at first use: the settings may be registered after the announcement.
    AnnouncementTiming(std::function<std::shared_ptr<AppSettings>()> appSettings, Settings settings,
                       Window window = {});

    // The decision of a start: while the onboarding is pending only the time is stored; a declined
    // announcement is never due; a due one has its time stored before the answer.
    QCoro::Task<bool> dueAtStart();
    // Stores the current time as the last-shown time when none is stored.
    QCoro::Task<> recordTimeIfEmpty();

    // What the announcement's buttons store; they take a copy, as the dialog outlives a start.
    static QCoro::Task<> showLater(AnnouncementTiming timing);
    static QCoro::Task<> setDoNotShow(AnnouncementTiming timing);

private:
    QCoro::Task<> recordTime();
    QCoro::Task<bool> timePassed();
    std::shared_ptr<AppSettings> settings();

    std::function<std::shared_ptr<AppSettings>()> m_appSettings;
    Settings m_keys;
    Window m_window;
    std::shared_ptr<AppSettings> m_settings;
};

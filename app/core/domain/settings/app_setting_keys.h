#pragma once

#include "core/domain/settings/setting_key.h"
#include "core/domain/settings/theme_mode_store.h"

// Every key of the preferences store: its text in the file, the type of its value and its default.
// Read and write one with `AppSettings::value` and `AppSettings::setValue`.
namespace AppSettingKeys {

using Flag = SettingKey<SettingCodec::Flag>;
using DayTime = SettingKey<SettingCodec::DayTime>;
using Moment = SettingKey<SettingCodec::Moment>;
using Number = SettingKey<SettingCodec::Number>;
using Text = SettingKey<SettingCodec::Text>;
using OptionalText = SettingKey<SettingCodec::OptionalText>;

// List rows and lists.
inline constexpr Flag showTaskStartTimes { "TaskStartTimes", { true } };
inline constexpr Flag showTaskEndTimes { "TaskEndTimes", { true } };
inline constexpr Flag showProjectInDailyPlan { "ProjectInDailyPlan", { true } };
inline constexpr Flag showCompletedTasks { "CompletedTasks", { true } };
inline constexpr Flag showCompletedProjects { "CompletedProjects", { true } };
inline constexpr Flag showProjectNames { "ProjectNames", { true } };
inline constexpr Flag showAlsoAvailableInDailyPlan { "AlsoAvailableInDailyPlan", { true } };
// The first day of the week as its stored text (see `FirstDayOfWeek`).
inline constexpr Text firstDayOfWeek { "FirstDayOfWeek", { "mon" } };

// Behaviour switches.
inline constexpr Flag actionSoundsEnabled { "ActionSoundsEnabled", { true } };
inline constexpr Flag liveTimeTrackerEnabled { "LiveTimeTrackerEnabled", { false } };
inline constexpr Flag appIconBadgeEnabled { "AppIconBadgeEnabled", { false } };
inline constexpr Flag needsSyncAppLangCode { "NeedsSyncAppLangCode", { true } };

// One-off hints and announcements: a write stores the dismissed value whatever it is given.
inline constexpr Flag priorityHintHidden { "PriorityHintHidden", { true, true } };
inline constexpr Flag needsShowOnboarding { "NeedsShowOnboarding", { true, false } };
inline constexpr Flag needsShowDoubleClickHint { "NeedsShowDoubleClickHint", { true, false } };
inline constexpr Flag needsShowFastActions { "NeedsShowFastActions", { false, false, false } };
inline constexpr Flag needsShowTelegramBot { "NeedsShowTelegramBot", { true, false } };
inline constexpr Flag needsShowTeamWorkBanner { "NeedsShowTeamWorkBanner", { true, false } };
// When the announcements were last shown.
inline constexpr Moment lastTelegramBotTime { "LastTelegramBotTime", {} };
inline constexpr Moment lastTeamWorkBannerTime { "LastTeamWorkBannerTime", {} };

// Defaults of new dates; callers use the hour and minute only.
inline constexpr DayTime defaultStartTime { "DefaultStartTime", { 8 } };
inline constexpr DayTime defaultEndTime { "DefaultEndTime", { 23 } };

inline constexpr Number aiPersonalityIndex { "AiPersonalityIndex", { 0 } };
inline constexpr OptionalText ignoredUpdateVersion { "IgnoredUpdateVersion", { true } };
// Written by earlier versions only.
inline constexpr SettingKey<SettingCodec::OptionalText, false> installationId { "InstallationId", { true } };

// The interface locale the localisation layer keeps: a language code, optionally followed by "_" and
// a country code.
inline constexpr OptionalText locale { "locale", { false } };
inline constexpr SettingKey<SettingCodec::Code<ThemeMode, 3>> themeMode {
    "ThemeMode",
    { { { { ThemeMode::light, "light" }, { ThemeMode::dark, "dark" }, { ThemeMode::system, "system" } } } }
};

} // namespace AppSettingKeys

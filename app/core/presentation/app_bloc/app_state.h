#pragma once

#include "core/presentation/app_bloc/sync_error_info.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <memory>
#include <optional>

// The application-wide state: the synchronisation and how it last ended, the signed-in account,
// the interface language, the first day of the week and a few hints of the list screens.
// Immutable; a change is a copy with fields replaced.
struct AppState
{
    bool isSyncActive = false;
    // The onboarding has not been completed yet.
    bool needsShowOnboarding = false;
    bool needsShowDoubleClickHint = false;
    // The in-app clipboard holds an object.
    bool needsShowPasteButton = false;
    // The interface locale in its text form ("de", "pt_BR"); at first the platform's locale name.
    QString currentLocale;
    // None after a successful run or a run whose errors are ignored.
    std::shared_ptr<const SyncErrorInfo> lastSyncError;
    std::optional<QDateTime> lastSyncDate;
    // None when signed out.
    std::optional<QString> email;
    // 0 when the week starts on Monday, 6 when it starts on Sunday.
    int firstDayOfWeek = 0;

    // `lastSyncError` compares by identity.
    bool operator==(const AppState &other) const = default;
};

#pragma once

#include "core/domain/app_auto_update/app_update_data.h"

#include <optional>
#include <variant>

// The app-wide update state: the version offered, and how its download went.
struct AppAutoUpdateState
{
    std::optional<AppUpdateData> newVersionData;
    bool isDownloading = false;
    bool hasNetworkError = false;
    bool needsManualDownloading = false;

    friend bool operator==(const AppAutoUpdateState &, const AppAutoUpdateState &) = default;
};

struct AAUBInitEvent
{ };
struct AAUBIgnoreUpdateEvent
{ };
struct AAUBDownloadUpdateEvent
{ };
using AppAutoUpdateEvent = std::variant<AAUBInitEvent, AAUBIgnoreUpdateEvent, AAUBDownloadUpdateEvent>;

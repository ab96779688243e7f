#pragma once

#include "core/common/required.h"
#include "core/data/api/api_app_info.h"

#include <QtCore/QString>

#include <functional>
#include <memory>
#include <optional>

class AppSettings;
class DataChangeNotifier;
class DataSource;
class FileStorage;
class SyncConfig;

// What the synchronisation engine works with. `reportInternalError` (error text, stack) may be
// empty. `appInfo` goes with every request. `changes` hears what each run wrote locally.
struct SyncDependencies
{
    Required<DataChangeNotifier> changes;
    Required<DataSource> dataSource;
    Required<SyncConfig> syncConfig;
    Required<FileStorage> fileStorage;
    // None for an engine run on its own (the kill harness, two-device tests): the app language is
    // then never sent.
    std::optional<Required<AppSettings>> appSettings;
    std::function<void(QString, QString)> reportInternalError;
    ApiAppInfo appInfo;
};

#pragma once

#include "core/data/api/api_app_info.h"

#include <QtCore/QString>

#include <functional>
#include <memory>

class AppSettings;
class DataChangeNotifier;
class DataSource;
class FileStorage;
class SyncConfig;

// What the synchronisation engine works with. `appSettings` may be empty (the app language is then
// never sent); `reportInternalError` (error text, stack) may be empty too. `appInfo` goes with every
// request. `changes` (never null) hears what each run wrote locally.
struct SyncDependencies
{
    std::shared_ptr<DataChangeNotifier> changes;
    std::shared_ptr<DataSource> dataSource;
    std::shared_ptr<SyncConfig> syncConfig;
    std::shared_ptr<FileStorage> fileStorage;
    std::shared_ptr<AppSettings> appSettings;
    std::function<void(QString, QString)> reportInternalError;
    ApiAppInfo appInfo;
};

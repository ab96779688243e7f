// A fresh database file with the services the task card reads and writes through, as the
// program registers them, for the benchmarks of the card.
#pragma once

#include "bench_await.h"
#include "core/common/clock.h"
#include "core/common/device_settings.h"
#include "core/common/localization/localization.h"
#include "core/common/server_time_diff_source.h"
#include "core/data/datasource/config_server_time_diff_source.h"
#include "core/data/datasource/database_data_source.h"
#include "core/data/file_storage/local_file_storage.h"
#include "core/data/repository/checklist_data_repository.h"
#include "core/data/repository/context_data_repository.h"
#include "core/data/repository/data_transaction_runner.h"
#include "core/data/repository/event_data_repository.h"
#include "core/data/repository/folder_data_repository.h"
#include "core/data/repository/project_data_repository.h"
#include "core/data/repository/reminder_data_repository.h"
#include "core/data/repository/resource_data_repository.h"
#include "core/data/repository/sorting_data_repository.h"
#include "core/data/repository/task_data_repository.h"
#include "core/data/settings/test_app_settings.h"
#include "core/data/sync/qv_unsecure_sync_config.h"
#include "core/domain/util/data_change_notifier.h"
#include "features/shared/file_drop/file_import_queue.h"
#include "features/task_view/domain/system_calendar.h"
#include "features/task_view/presentation/task_view_screen.h"
#include "internal/service_locator.h"

#include <QtCore/QTemporaryDir>

#include <memory>

namespace bench {

// Gives a task card benchmark a database in a temporary folder, a clock held at this moment, and
// the services that are looked up through the shared locator. The constructor opens the database
// before it registers the repositories over it. A benchmark then stores its own task through
// `source` and builds the card with what dataServices() returns. Both routes lead to the same data
// source, so the card reads what the benchmark has saved. The struct has to stay alive while a
// card is open over it, because its destructor closes that source.
inline const QDateTime kCardToday(QDate(2024, 3, 5), QTime(12, 0));

struct CardDevice : DeviceSettings
{
    int firstWeekday() const override { return 1; }
    QString shortDateFormat() const override { return QStringLiteral("dd.MM.yyyy"); }
    QString longDateFormat() const override { return QStringLiteral("d MMMM yyyy"); }
    QString timeFormat() const override { return QStringLiteral("HH:mm"); }
};

// A fresh file with the card's task (or the bare one) and its attachments in the store.
struct TaskCardDatabase
{
    // Stores no task itself: a benchmark saves one through `source` afterwards, as a derived
    // struct can do in a method of its own.
    TaskCardDatabase()
    {
        source = std::make_shared<DatabaseDataSource>(folder.filePath(QStringLiteral("card.db")));
        // Set before the database opens, so code that asks Clock during init() already gets the
        // fixed time. A task dated three days back is then created on 2 March 2024 in every run.
        Clock::setFixed(kCardToday);
        Localization::setLocale(QStringLiteral("en"));
        // Waits until the data source is ready, since the repositories registered below all work
        // through it.
        bench::await(source->init());
        ServiceLocator &locator = ServiceLocator::instance();
        locator.registerSingleton<DataSource>(source);
        locator.registerSingleton<ServerTimeDiffSource>(std::make_shared<ConfigServerTimeDiffSource>(source));
        locator.registerSingleton<DeviceSettings>(std::make_shared<CardDevice>());
        locator.registerSingleton<AppSettings>(std::make_shared<TestAppSettings>());
        locator.registerSingleton<SyncConfig>(std::make_shared<QVUnsecureSyncConfig>(source));
        locator.registerSingleton<TaskRepository>(std::make_shared<TaskDataRepository>(source));
        locator.registerSingleton<DataChangeNotifier>(std::make_shared<DataChangeNotifier>());
        locator.registerSingleton<ProjectRepository>(std::make_shared<ProjectDataRepository>(source));
        locator.registerSingleton<FolderRepository>(std::make_shared<FolderDataRepository>(source));
        locator.registerSingleton<ContextRepository>(std::make_shared<ContextDataRepository>(source));
        locator.registerSingleton<EventRepository>(std::make_shared<EventDataRepository>(source));
        locator.registerSingleton<ChecklistRepository>(std::make_shared<ChecklistDataRepository>(source));
        locator.registerSingleton<SortingRepository>(std::make_shared<SortingDataRepository>(source));
        locator.registerSingleton<ReminderRepository>(std::make_shared<ReminderDataRepository>(source));
        locator.registerSingleton<ResourceRepository>(std::make_shared<ResourceDataRepository>(source));
        // Kept as a member and not registered: the card receives it through dataServices(), once
        // for itself and once for its imports.
        storage = std::make_shared<LocalFileStorage>(folder.filePath(QStringLiteral("store")));
    }
    ~TaskCardDatabase()
    {
        // Has to finish before the members are destroyed, because the database file lies in the
        // folder that goes with them.
        bench::await(source->close());
        Clock::reset();
    }

    // The card's services over this file, without the dialogs it offers.
    std::shared_ptr<TaskViewScreenDependencies> dataServices() const
    {
        const auto transactions = std::make_shared<DataTransactionRunner>(source);
        const auto settings = std::make_shared<TestAppSettings>();
        // Made anew on each call and shared by the card's commands and imports. It is a different
        // object from the notifier in the locator, so a listener on that one is not attached to
        // this one.
        const auto changes = std::make_shared<DataChangeNotifier>();
        return std::make_shared<TaskViewScreenDependencies>(TaskViewScreenDependencies {
            .data = { .transactions = transactions,
                      .reminders = std::make_shared<ReminderDataRepository>(source),
                      .storage = storage,
                      .settings = settings,
                      .deviceSettings = ServiceLocator::instance().get<DeviceSettings>(),
                      .commands = { .transactions = transactions, .changes = changes },
                      .imports = { .storage = storage,
                                   .transactions = transactions,
                                   .changes = changes,
                                   .queue = std::make_shared<FileImportQueue>(),
                                   .settings = settings },
                      .calendar = std::make_shared<SystemCalendar>() },
            .pickers = std::make_shared<DateTimePickers>(),
        });
    }

    // Declared first because members are destroyed in reverse order: QTemporaryDir deletes its
    // directory with all its content, which must come after the two members whose paths lie inside
    // it.
    QTemporaryDir folder;
    std::shared_ptr<DatabaseDataSource> source;
    std::shared_ptr<LocalFileStorage> storage;
};

} // namespace bench

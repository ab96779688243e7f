/*
 * Fills the global service locator with what the daily plan looks up there and empties it again
 * after the test. SetUp lets the base class go first, because the registrations are built over its
 * `source` and `folder`. Tests then store tasks and events with the builders in the middle, get
 * the plan's inputs from `dependencies()`, and compare results through `rowText` and `sectionsOf`,
 * which turn rows and sections into plain text and lists.
 */
#pragma once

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
#include "core/data/settings/sp_app_settings.h"
#include "core/data/settings/test_device_settings.h"
#include "core/data/sync/qv_unsecure_sync_config.h"
#include "core/domain/model/qv_event.h"
#include "core/domain/model/repetition.h"
#include "core/presentation/navigation/route_visibility_service.h"
#include "core/presentation/widgets/lists/lazy_list_row.h"
#include "core/presentation/widgets/lists/list_info.h"
#include "features/lists/daily_plan/kept_day_occurrences.h"
#include "features/shared/file_drop/file_import_queue.h"
#include "internal/daily_plan_wiring.h"
#include "internal/file_import_progress_relay.h"
#include "reads_fixture.h"

// A database on the fixed clock (12:00, Tuesday 5 March 2024) with the services the daily plan
// reads: the data source, the object repositories and real settings.
class DailyPlanTest : public ReadsTest
{
protected:
    void SetUp() override
    {
        ReadsTest::SetUp();
        auto &locator = ServiceLocator::instance();
        locator.registerSingleton<DataSource>(source);
        locator.registerSingleton<TransactionRunner>(std::make_shared<DataTransactionRunner>(source));
        locator.registerSingleton<SyncConfig>(std::make_shared<QVUnsecureSyncConfig>(source));
        repository<TaskRepository, TaskDataRepository>();
        repository<ProjectRepository, ProjectDataRepository>();
        repository<FolderRepository, FolderDataRepository>();
        repository<ContextRepository, ContextDataRepository>();
        repository<EventRepository, EventDataRepository>();
        repository<SortingRepository, SortingDataRepository>();
        repository<ChecklistRepository, ChecklistDataRepository>();
        repository<ReminderRepository, ReminderDataRepository>();
        repository<ResourceRepository, ResourceDataRepository>();
        // The settings and the file storage below share one folder. init() is awaited before the
        // registration, so whoever resolves AppSettings finds it finished.
        settings = std::make_shared<SpAppSettings>(folder.path());
        testing_support::await(settings->init());
        locator.registerSingleton<AppSettings>(settings);
        locator.registerSingleton<DeviceSettings>(deviceSettings);
        locator.registerSingleton<RouteVisibilityService>(visibility);
        locator.registerSingleton<FileStorage>(std::make_shared<LocalFileStorage>(folder.path()));
        locator.registerSingleton<FileImportQueue>(std::make_shared<FileImportQueue>());
        locator.registerSingleton<FileImportProgressRelay>(std::make_shared<FileImportProgressRelay>());
        // Made anew for each test, so occurrences kept by one test do not show up in the next.
        keptOccurrences = std::make_shared<KeptDayOccurrences>();
    }
    void TearDown() override
    {
        // The locator outlives the test, so each type registered in SetUp needs its line here. A
        // forgotten repository would leave behind a factory that points to a destroyed fixture.
        auto &locator = ServiceLocator::instance();
        locator.unregister<TransactionRunner>();
        locator.unregister<DataSource>();
        locator.unregister<SyncConfig>();
        locator.unregister<TaskRepository>();
        locator.unregister<ProjectRepository>();
        locator.unregister<FolderRepository>();
        locator.unregister<ContextRepository>();
        locator.unregister<EventRepository>();
        locator.unregister<SortingRepository>();
        locator.unregister<ChecklistRepository>();
        locator.unregister<ReminderRepository>();
        locator.unregister<ResourceRepository>();
        locator.unregister<AppSettings>();
        locator.unregister<DeviceSettings>();
        locator.unregister<RouteVisibilityService>();
        locator.unregister<FileStorage>();
        locator.unregister<FileImportQueue>();
        locator.unregister<FileImportProgressRelay>();
        keptOccurrences.reset();
        // The base class goes last, as the registrations dropped above were built on what it set
        // up.
        ReadsTest::TearDown();
    }

    // Which list page is shown, as the shell hands it to the lists.
    std::shared_ptr<RouteVisibilityService> visibility = std::make_shared<RouteVisibilityService>();
    // The settings registered above, for what the test builds with its own hands.
    std::shared_ptr<DeviceSettings> deviceSettings = std::make_shared<TestDeviceSettings>();

    // What the shell hands the daily plan, from the registrations above, with what the test's
    // program keeps of its days' series.
    static DailyPlanDependencies dependencies() { return DailyPlanWiring::dependencies(keptOccurrences); }
    // Static because dependencies() is static and reads it. It is null before SetUp and after
    // TearDown, so dependencies() belongs between the two.
    static inline std::shared_ptr<KeptDayOccurrences> keptOccurrences;

    template<typename Interface, typename Implementation> void repository()
    {
        // A factory, not an instance: `source` is read when the factory runs, not when it is
        // registered. The lambda holds `this`, which is why TearDown has to unregister the
        // interface.
        ServiceLocator::instance().registerFactory<Interface>(
            [this] { return std::make_shared<Implementation>(source); });
    }

    struct Dates
    {
        std::optional<QDateTime> start;
        std::optional<QDateTime> end;
    };

    // A task with dates (wall-clock) and further columns.
    qint64 dated(const QString &uuid, Dates dates, ColumnMap extra = {})
    {
        // A missing date leaves its column out of the map instead of writing a null. `extra` is a
        // copy, so the caller's map is not changed.
        if (dates.start)
            extra.insert(QStringLiteral("start_date"), wallClock(*dates.start));
        if (dates.end)
            extra.insert(QStringLiteral("end_date"), wallClock(*dates.end));
        return task(uuid, extra);
    }
    void recurring(const QString &uuid, Dates dates, const Repetition &rule, ColumnMap extra = {})
    {
        // The result is dereferenced unchecked, so the rule must be one that can be written as
        // text.
        extra.insert(QStringLiteral("repetition"), *repetitionToString(rule));
        dated(uuid, dates, extra);
    }
    void event(const QString &uuid, QVEventType type, const QDateTime &day)
    {
        // Fields not set here keep the defaults of QVEvent. The record is written through a
        // repository of its own over `source`, and the await makes sure it is stored before the
        // test goes on.
        QVEvent record;
        record.objectUuid = uuid;
        record.type = type;
        record.date = day;
        testing_support::await(EventDataRepository(source).saveEvent(record));
    }

    static ColumnMap completedAt(const QDateTime &when)
    {
        // Meant as `extra` for dated() or recurring(): state and completion date are set together
        // so that the stored task agrees with itself.
        return { { QStringLiteral("state"), 2 }, { QStringLiteral("completion_date"), wallClock(when) } };
    }
    static ColumnMap withStatus(QVObjectStatus status)
    {
        return { { QStringLiteral("status"), enumCode(status) } };
    }

    // What a task row shows of its task (uuid, title, state, end, dates text), and with `whole` what
    // only a whole task gives it (project chip, context chips, memo flag): the rows of a first
    // screen and of the whole list compare by it.
    static QString rowText(const ListItemRef &row, bool whole)
    {
        // A row that is not a task has nothing more to compare than its uuid.
        const auto *task = dynamic_cast<const TaskItemInfo *>(shownRow(row).get());
        if (!task)
            return row->uuid;
        // The arguments are filled in one pass, so a "%1" inside a title stays as it is. Empty
        // parts keep their separating space: an open task "a" titled "Milk" without dates gives "a
        // Milk open" and three spaces.
        QString text = QStringLiteral("%1 %2 %3 %4 %5 %6")
                           .arg(task->uuid, task->title, task->completed ? "done" : "open",
                                task->cancelled ? "cancelled" : "",
                                task->endDate ? task->endDate->toString(Qt::ISODate) : QString(),
                                task->datesInfo ? task->datesInfo->datesTitle : QString());
        if (whole) {
            // Contexts are compared by their number only, so exchanging one context for another
            // does not change the text.
            text += QStringLiteral(" %1 %2 %3")
                        .arg(task->projectInfo ? task->projectInfo->title : QString(),
                             QString::number(task->contextInfoList.size()), task->hasMemo ? "memo" : "");
        }
        return text;
    }

    // Section id -> uuids of its rows, in order.
    static QMap<QString, QStringList> sectionsOf(const ListInfo &info)
    {
        QMap<QString, QStringList> result;
        for (int i = 0; i < info.sections.size(); ++i) {
            // A section ends where the next one starts, and the last one ends with the items. With
            // five items and starts 0 and 3, the sections hold rows 0 to 2 and 3 to 4. This needs
            // sections in ascending order of startIndex.
            const int end =
                i + 1 < info.sections.size() ? info.sections[i + 1].startIndex : int(info.items.size());
            QStringList uuids;
            for (int row = info.sections[i].startIndex; row < end; ++row)
                uuids.append(info.items[row]->uuid);
            // A section without rows is still listed, with an empty list. If two sections share an
            // id, the later one replaces the earlier.
            result.insert(info.sections[i].id, uuids);
        }
        return result;
    }

    // The same object that is registered as AppSettings, kept by its concrete type for the tests.
    std::shared_ptr<SpAppSettings> settings;
};

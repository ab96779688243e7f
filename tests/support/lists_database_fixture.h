/*
 * Runs tests against a real database file in a temporary folder, with the services that the code
 * under test looks up swapped for ones the test can inspect. SetUp opens the database first, then
 * registers data source, repositories and helpers in the process-wide locator, and last hooks up
 * the recorders for data changes and sounds. A test stores objects through the small save helpers,
 * runs the code under test, and reads back either the stored rows or the recorded lists. TearDown
 * goes the other way: it waits for running statements to finish while the services are still
 * registered, then removes them.
 */
#pragma once

#include "core/common/server_time_diff_source.h"
#include "core/data/analytics/analytics_manager.h"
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
#include "core/data/repository/timing_data_repository.h"
#include "core/data/settings/test_app_settings.h"
#include "core/data/sync/qv_unsecure_sync_config.h"
#include "core/domain/analytics/analytics_service.h"
#include "core/domain/file_storage/file_storage.h"
#include "core/domain/model/qv_checklist.h"
#include "core/domain/model/qv_event.h"
#include "core/domain/model/qv_timing.h"
#include "core/domain/util/data_change_notifier.h"
#include "core/presentation/navigation/route_visibility_service.h"
#include "core/presentation/sound/sound_effect.h"
#include "features/shared/file_drop/file_import_queue.h"
#include "internal/file_import_progress_relay.h"
#include "internal/object_list_wiring.h"
#include "objects_fixture.h"
#include "test_support.h"

#include <QtCore/QCoreApplication>

// The display settings of the lists and the action sounds, in memory.
class ListSettings : public TestAppSettings
{
public:
    // Values live in this object, so a test can change its own copy without touching stored
    // settings; a fresh instance is made per fixture.
    ListSettings()
    {
        // These flags all start as true, so a test of a hidden element or a silent action has to
        // switch its flag off itself.
        for (const AppSettingKeys::Flag &key :
             { AppSettingKeys::showCompletedTasks, AppSettingKeys::showCompletedProjects,
               AppSettingKeys::showTaskStartTimes, AppSettingKeys::showTaskEndTimes,
               AppSettingKeys::actionSoundsEnabled })
            provide(key, true);
        provide(AppSettingKeys::installationId, QStringLiteral("install"));
    }
};

// Records the usage events instead of sending them.
class RecordingAnalytics : public AnalyticsService
{
public:
    // The parameters left unnamed are dropped, so a test can check which types were sent and in
    // what order, but not their payload. QCoro tasks start running when called, so the type is in
    // the list even if the caller never awaits the task.
    QCoro::Task<> sendEvent(QString, AnalyticsEventCategory, std::optional<QJsonObject>,
                            AnalyticsEventType type, QString, QString, std::optional<QString>) override
    {
        events.append(type);
        co_return;
    }

    QList<AnalyticsEventType> events;
};

// A fresh database with its system objects behind the repositories of the service locator, the
// clock fixed at 12:00 on Tuesday 5 March 2024, and the data-change broadcasts recorded.
class ListsDatabaseTest : public ObjectsTest
{
protected:
    // The base part comes first because it fixes the clock and registers the device settings,
    // which puts both in place before the database is initialised and the services are built.
    void SetUp() override
    {
        ObjectsTest::SetUp();
        // Blocks until the database is ready; the repositories below share this one source and
        // would otherwise be handed a database that is not yet set up.
        testing_support::await(source->init());
        ServiceLocator &locator = ServiceLocator::instance();
        locator.registerSingleton<DataSource>(source);
        locator.registerSingleton<TransactionRunner>(std::make_shared<DataTransactionRunner>(source));
        locator.registerSingleton<ServerTimeDiffSource>(std::make_shared<ConfigServerTimeDiffSource>(source));
        locator.registerSingleton<AppSettings>(settings);
        locator.registerSingleton<SyncConfig>(std::make_shared<QVUnsecureSyncConfig>(source));
        locator.registerSingleton<TaskRepository>(std::make_shared<TaskDataRepository>(source));
        locator.registerSingleton<ProjectRepository>(std::make_shared<ProjectDataRepository>(source));
        locator.registerSingleton<FolderRepository>(std::make_shared<FolderDataRepository>(source));
        locator.registerSingleton<ContextRepository>(std::make_shared<ContextDataRepository>(source));
        locator.registerSingleton<EventRepository>(std::make_shared<EventDataRepository>(source));
        locator.registerSingleton<ChecklistRepository>(std::make_shared<ChecklistDataRepository>(source));
        locator.registerSingleton<SortingRepository>(std::make_shared<SortingDataRepository>(source));
        locator.registerSingleton<ReminderRepository>(std::make_shared<ReminderDataRepository>(source));
        locator.registerSingleton<ResourceRepository>(std::make_shared<ResourceDataRepository>(source));
        locator.registerSingleton<TimingRepository>(std::make_shared<TimingDataRepository>(source));
        locator.registerSingleton<FileStorage>(std::make_shared<LocalFileStorage>(folder.path()));
        locator.registerSingleton<FileImportQueue>(std::make_shared<FileImportQueue>());
        locator.registerSingleton<FileImportProgressRelay>(std::make_shared<FileImportProgressRelay>());
        locator.registerSingleton<RouteVisibilityService>(std::make_shared<RouteVisibilityService>());
        // The manager gets a sync configuration object of its own, but over the same source as the
        // registered one. Setting the service list to the recorder alone is what makes usage
        // events end up in `usage.events`.
        auto analytics = std::make_shared<AnalyticsManager>(
            settings, std::make_shared<QVUnsecureSyncConfig>(source), QString());
        analytics->setServices({ usage });
        locator.registerSingleton<AnalyticsManager>(analytics);
        locator.registerSingleton<DataChangeNotifier>(changes);
        // One change adds a single entry to `changeSets` but one entry per kind to `broadcasts`: a
        // change covering tasks and projects gives 1 and 2 entries. The connection is kept because
        // its context is the hub, not this fixture, so it would not end with the test by itself.
        m_recording = changes->listen(changes.get(), [this](const DataChange &change) {
            changeSets.append(change);
            for (const QVObjectType kind : change.kinds())
                broadcasts.append({ kind, change.event() });
        });
        // Action sounds are recorded, not played: the machine's audio service is no test's own,
        // and a sound still loading when the test program ends would outlive its application.
        SoundEffect::setPlayer([this](const QString &sound) { playedSounds.append(sound); });
    }
    void TearDown() override
    {
        // The player captures this fixture, so it has to be cleared before the fixture is
        // destroyed; a later sound would otherwise write into a dead list.
        SoundEffect::setPlayer({});
        // Draining comes before the locator is emptied, since callers that resume here may still
        // look up services, and before the disconnect, so that their broadcasts are still
        // recorded.
        drainDatabase();
        // Whatever still holds the hub (a timer, a service) outlives the test's records.
        QObject::disconnect(m_recording);
        // The locator is shared by the whole process, so each registration in SetUp needs its
        // counterpart here; a service added there but forgotten here would stay alive into the
        // next test together with its database.
        ServiceLocator &locator = ServiceLocator::instance();
        locator.unregister<DataChangeNotifier>();
        locator.unregister<AnalyticsManager>();
        locator.unregister<RouteVisibilityService>();
        locator.unregister<FileImportQueue>();
        locator.unregister<FileImportProgressRelay>();
        locator.unregister<FileStorage>();
        locator.unregister<TimingRepository>();
        locator.unregister<ResourceRepository>();
        locator.unregister<ReminderRepository>();
        locator.unregister<SortingRepository>();
        locator.unregister<ChecklistRepository>();
        locator.unregister<EventRepository>();
        locator.unregister<ContextRepository>();
        locator.unregister<FolderRepository>();
        locator.unregister<ProjectRepository>();
        locator.unregister<TaskRepository>();
        locator.unregister<SyncConfig>();
        locator.unregister<AppSettings>();
        locator.unregister<ServerTimeDiffSource>();
        locator.unregister<TransactionRunner>();
        locator.unregister<DataSource>();
        // The base goes last, so the fixed clock and the device settings stay valid while the
        // services above are being released.
        ObjectsTest::TearDown();
    }

    // Lets the statements that the test's last actions set going come back before the database
    // goes: a caller resumes on this thread, and one still waiting when the process ends leaks its
    // coroutine frames. Quiet means three rounds in which only the probe itself ran.
    void drainDatabase()
    {
        // The loop gives up after 200 rounds without failing the test, so work that never settles,
        // such as a repeating read, cannot hang TearDown.
        const DbExecutor executor = source->executor();
        int quietRounds = 0;
        for (int round = 0; round < 200 && quietRounds < 3; ++round) {
            // The count is taken before the probe so that the difference covers the probe and
            // whatever other statements were started during the round.
            const quint64 before = executor.statementCount();
            try {
                testing_support::await(executor.rawQuery({ QStringLiteral("SELECT 1"), {} }));
            } catch (const std::exception &) {
                return; // the test closed the database itself
            }
            // Delivers pending events, which lets waiting callers resume and start follow-up
            // statements; those must be counted in this round to break the quiet run.
            QCoreApplication::processEvents();
            // With 40 statements before and 41 after, the difference is 1, the probe alone, and
            // the run grows. With 43 after, two others ran and the run falls back to 0, so the
            // three quiet rounds must be consecutive.
            quietRounds = executor.statementCount() - before == 1 ? quietRounds + 1 : 0;
        }
    }

    // What the row builder reads: the repositories and settings registered above.
    static ListRowDependencies rowDependencies() { return ObjectListWiring::rows(); }

    // Works on a copy and puts the id returned by the database into it. The caller's own object
    // keeps its old `internalId`, so a test that goes on to change or save the object should use
    // the returned one.
    template<typename T> T save(T object)
    {
        object.internalId = testing_support::await(source->saveObject(object));
        return object;
    }
    // Reads afresh from the data source, so a test compares what was really written and not the
    // object it still holds in memory.
    template<typename T> std::optional<T> stored(const QString &uuid)
    {
        return testing_support::await(source->getObject<T>(uuid));
    }
    // Without a folder the parent is left empty, which puts the project at the top level.
    QVProject project(const QString &uuid, std::optional<QString> folderUuid = std::nullopt)
    {
        QVProject value = object<QVProject>(uuid);
        value.parentUuid = folderUuid;
        return save(value);
    }
    // The parent is overwritten in every case: a `parentUuid` already set on `value` is lost, and
    // without a second argument the task lands in "vorn_box".
    QVTask storedTask(QVTask value, const QString &projectUuid = QStringLiteral("vorn_box"))
    {
        value.parentUuid = projectUuid;
        return save(value);
    }
    QVContext context(const QString &uuid, std::optional<QString> parent = std::nullopt)
    {
        QVContext value = object<QVContext>(uuid);
        value.parentUuid = parent;
        return save(value);
    }
    // Writes the event straight through the data source, bypassing the event repository, to set up
    // history such as an occurrence already completed on `day`.
    void saveEvent(const QString &taskUuid, const QDateTime &day, QVEventType type = QVEventType::completed)
    {
        QVEvent event;
        event.objectUuid = taskUuid;
        event.date = day;
        event.type = type;
        testing_support::await(source->saveObject(event));
    }
    // Asks for these three types alone, so an event stored with another type does not appear in
    // the result.
    QList<QVEvent> events(const QString &taskUuid)
    {
        return testing_support::await(source->getEventsByObject(
            taskUuid, { QVEventType::completed, QVEventType::skipped, QVEventType::cancelled }));
    }

    // Must stay declared above `source`: members are built in this order, so the path exists when
    // the source is made, and they are destroyed in reverse, so the source is released before the
    // folder.
    testing_support::TempFolder folder;
    std::shared_ptr<DatabaseDataSource> source =
        std::make_shared<DatabaseDataSource>(folder.filePath(QStringLiteral("quorvel_2.db")));
    std::shared_ptr<ListSettings> settings = std::make_shared<ListSettings>();
    std::shared_ptr<RecordingAnalytics> usage = std::make_shared<RecordingAnalytics>();
    // The test's hub of data changes, also the locator's; what it heard, whole and by kind.
    std::shared_ptr<DataChangeNotifier> changes = std::make_shared<DataChangeNotifier>();
    // Both lists start empty and also collect what the test's own preparation announces, so a test
    // interested in one action may have to clear them just before it.
    QList<DataChange> changeSets;
    QList<std::pair<QVObjectType, EventType>> broadcasts;
    QStringList playedSounds;

private:
    // Set at the end of SetUp and cut in TearDown; it is what ties the hub, which may live longer,
    // to this fixture's lists.
    QMetaObject::Connection m_recording;
};

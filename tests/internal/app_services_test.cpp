/*
 * Checks the start-up's service graph and the structs the shell builds from it, then runs two
 * programs side by side in one process. The first three tests take a service out, or put a null
 * in, and expect an exception that names it at the point of building. The rest use Program, which
 * pairs a locator with services over a temporary folder, so that queues, change listeners,
 * settings, routes and clipboards can be compared between two instances. Folders are declared
 * before the programs that use them, because each program closes its database in its destructor
 * and the folder must still be there. Much of the work is asynchronous: await runs a task to its
 * end, and waitUntil polls for a state where no task is at hand.
 */
#include "core/common/localization/localization.h"
#include "core/data/datasource/data_source.h"
#include "core/data/datasource/database_data_source.h"
#include "core/data/file_storage/local_file_storage.h"
#include "core/data/settings/sp_app_settings.h"
#include "core/domain/model/qv_folder.h"
#include "core/domain/model/qv_project.h"
#include "core/domain/model/qv_resource.h"
#include "core/domain/model/qv_task.h"
#include "core/domain/model/task_info.h"
#include "core/domain/repository/resource_repository.h"
#include "core/domain/repository/sorting_repository.h"
#include "core/domain/repository/task_repository.h"
#include "core/domain/repository/timing_repository.h"
#include "core/domain/repository/transaction_runner.h"
#include "core/domain/usecases/objects/list_order_saver.h"
#include "core/domain/usecases/objects/toggle_favorite_usecase.h"
#include "core/domain/util/data_change_notifier.h"
#include "core/presentation/desktop/d_inspector_bar.h"
#include "core/presentation/menus/menu_popup.h"
#include "core/presentation/navigation/feature_context.h"
#include "core/presentation/navigation/route_paths.h"
#include "core/presentation/widgets/context_menu.h"
#include "core/presentation/widgets/lists/list_item_info.h"
#include "core/presentation/widgets/overlay_route.h"
#include "features/clipboard/clipboard_manager.h"
#include "features/inspector_view/domain/inspector_dependencies.h"
#include "features/inspector_view/presentation/bloc/inspector_view_bloc.h"
#include "features/inspector_view/presentation/inspector_view.h"
#include "features/inspector_view/presentation/inspector_view_dependencies.h"
#include "features/lists/vorn_box/vorn_box_bloc.h"
#include "features/lists/vorn_box/vorn_box_screen.h"
#include "features/navigation_tree_view/navigation_tree_dependencies.h"
#include "features/shared/file_drop/file_import_queue.h"
#include "features/shared/file_drop/save_files_usecase.h"
#include "features/shared/timer/timer_dependencies.h"
#include "features/task_view/presentation/bloc/task_view_bloc.h"
#include "features/task_view/presentation/task_view_screen.h"
#include "internal/app_routes.h"
#include "internal/app_services.h"
#include "internal/clipboard_wiring.h"
#include "internal/daily_plan_wiring.h"
#include "internal/file_drop_wiring.h"
#include "internal/file_import_progress_relay.h"
#include "internal/inspector_wiring.h"
#include "internal/menus/popup_menu_helper.h"
#include "internal/navigation_tree_wiring.h"
#include "internal/object_list_wiring.h"
#include "internal/object_status_wiring.h"
#include "internal/pdf_wiring.h"
#include "internal/task_editor_wiring.h"
#include "internal/timer_wiring.h"
#include "support/program_services.h"
#include "support/test_support.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QFile>
#include <QtTest/QTest>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <optional>

namespace {

using testing_support::await;

// An empty type that serves only as a key in the locator. The row added for it below registers
// without trouble and throws when the service is made.
struct NeverMade
{ };

// Every environment builds its whole service graph, and a service left out of the registrations,
// or one that cannot be made, stops the start-up with its name before any screen uses it.
TEST(AppServicesTest, EveryEnvironmentBuildsAndAServiceLeftOutFailsWithItsName)
{
    for (const char *environment : { "dev", "prod", "prodWeb", "test" }) {
        SCOPED_TRACE(environment);
        // A new locator for each environment, so that what one environment registered cannot stand
        // in for something the next one lacks.
        ServiceLocator locator;
        EXPECT_NO_THROW(AppServices(locator, QString::fromLatin1(environment)));
    }

    QStringList names;
    for (const ServiceRegistration &row : serviceRegistrations()) {
        // Several rows may carry the same interface name. Each name is kept once here, and the
        // loop below then drops all of its rows together; with a single row dropped, another of
        // the same name could still supply the service.
        if (!names.contains(QString::fromLatin1(row.interfaceName)))
            names.append(QString::fromLatin1(row.interfaceName));
    }
    for (const QString &leftOut : names) {
        SCOPED_TRACE(leftOut.toStdString());
        std::vector<ServiceRegistration> rows;
        for (const ServiceRegistration &row : serviceRegistrations()) {
            if (QString::fromLatin1(row.interfaceName) != leftOut)
                rows.push_back(row);
        }
        ServiceLocator locator;
        try {
            // Reaching the line after this one means that nothing was thrown. An exception of
            // another type is not caught below and fails the test through the framework.
            AppServices services(locator, QStringLiteral("test"), rows);
            ADD_FAILURE() << "the start-up went on without the service";
        } catch (const MissingServiceException &error) {
            // The spaces around the name make it match as a whole word: for a name such as
            // DataSource the text searched is " DataSource ", which is not found in
            // "DatabaseDataSource".
            EXPECT_TRUE(error.message().contains(QStringLiteral(" %1 ").arg(leftOut))) << error.what();
        }
    }

    // A full set of rows again, so the row added next is the only one that can fail.
    std::vector<ServiceRegistration> rows = serviceRegistrations();
    rows.push_back(
        { "NeverMade",
          ServiceRegistration::Kind::factory,
          {},
          [](ServiceLocator &locator) {
              // Registering the factory does not run it. The exception comes when the row's last
              // function asks the locator for the service, so the start-up has to resolve the row,
              // not just register it, for the test to pass.
              locator.registerFactory<NeverMade>(
                  []() -> std::shared_ptr<NeverMade> { throw QVException(QStringLiteral("no disk")); });
          },
          [](ServiceLocator &locator) -> std::shared_ptr<void> { return locator.get<NeverMade>(); } });
    ServiceLocator locator;
    try {
        AppServices services(locator, QStringLiteral("test"), rows);
        ADD_FAILURE() << "the start-up went on with a service that cannot be made";
    } catch (const MissingServiceException &error) {
        // The message joins the name from the row and the text of the exception thrown inside the
        // factory, so the cause "no disk" is not lost.
        EXPECT_EQ(error.message(), QStringLiteral("The service NeverMade could not be made: no disk"));
    }

    ServiceLocator staging;
    // An environment name outside the four above is refused as a whole, rather than started with
    // whatever rows happen to apply.
    EXPECT_THROW(AppServices(staging, QStringLiteral("staging")), QVException);
}

// The dependency structs the shell hands the features are complete over a program's services; a
// service left out stops the struct that needs it where it is built, with the service's name, and a
// null is refused there too, instead of reaching a screen that fails when it first reads through it.
TEST(AppServicesTest, AFeaturesDependencyLeftOutFailsWhereItsStructIsBuilt)
{
    // The builders called without a locator read ServiceLocator::instance(), which this object
    // fills. It is a named local because the services are needed until the end of the test.
    const testing_support::ProgramServices program;
    EXPECT_NO_THROW(ObjectListWiring::dependencies());
    EXPECT_NO_THROW(DailyPlanWiring::dependencies());
    EXPECT_NO_THROW(PdfWiring::sources());
    EXPECT_NO_THROW(TaskEditorWiring::services(std::make_shared<DateTimePickers>(), {}));
    // Taken while the program is still complete: the null case at the end needs valid values for
    // the other fields, and after the next step the sorting repository can no longer be looked up.
    const ListRowDependencies rows = ObjectListWiring::rows();

    ServiceLocator::instance().unregister<SortingRepository>();
    // The list type is written out because the lambdas have different types, from which the loop
    // could not deduce a common one.
    for (const auto &build : std::initializer_list<std::function<void()>> {
             [] { ObjectListWiring::dependencies(); }, [] { DailyPlanWiring::dependencies(); },
             [] { TaskEditorWiring::services(std::make_shared<DateTimePickers>(), {}); } }) {
        try {
            build();
            ADD_FAILURE() << "a struct was built without the sorting repository";
        } catch (const ServiceNotRegisteredException &error) {
            // A lookup after the start-up fails with ServiceNotRegisteredException, a different
            // type from the MissingServiceException that the start-up itself throws.
            EXPECT_TRUE(error.message().contains(QStringLiteral("SortingRepository"))) << error.what();
        }
    }

    // The fields are given by position, so their order must follow the declaration of
    // ListRowDependencies. Only the ninth, the sortings, is an empty pointer; the others come from
    // the complete struct, so the refusal can only be about that one. Being a lambda, it builds
    // the struct when called, inside the EXPECT_THROW.
    const auto withoutSortings = [&rows] {
        return ListRowDependencies { rows.tasks,     rows.projects,   rows.contexts,
                                     rows.folders,   rows.events,     rows.resources,
                                     rows.reminders, rows.checklists, std::shared_ptr<SortingRepository>(),
                                     rows.files,     rows.settings,   rows.deviceSettings };
    };
    EXPECT_THROW(withoutSortings(), NullServiceException);
}

// The inspector, the time tracking, the file import and the side-bar trees are handed complete
// structs too: a service left out of the program stops the struct where the shell builds it, and
// a null one is refused there, each with the service's name.
TEST(AppServicesTest, AServiceLeftOutOrNullStopsTheScreensStructsWhereTheyAreBuilt)
{
    // One case: the service's name, which is also the text expected in the error, the step that
    // removes the service from a locator, and the builder that needs it.
    struct LeftOut
    {
        const char *service;
        std::function<void(ServiceLocator &)> leaveOut;
        std::function<void()> build;
    };
    const LeftOut leftOut[] = {
        { "TimingRepository", [](ServiceLocator &l) { l.unregister<TimingRepository>(); },
          [] { InspectorWiring::services(); } },
        { "DeviceSettings", [](ServiceLocator &l) { l.unregister<DeviceSettings>(); },
          [] { TimerWiring::servicesFromLocator(); } },
        { "FileImportQueue", [](ServiceLocator &l) { l.unregister<FileImportQueue>(); },
          [] { FileDropWiring::importServices(); } },
        { "SortingRepository", [](ServiceLocator &l) { l.unregister<SortingRepository>(); },
          [] { NavigationTreeWiring::services(); } },
        { "TransactionRunner", [](ServiceLocator &l) { l.unregister<TransactionRunner>(); },
          [] { ObjectStatusWiring::commandServices(); } },
    };
    for (const LeftOut &row : leftOut) {
        SCOPED_TRACE(row.service);
        // A new program for each row brings back the service the row before removed. The first
        // build must succeed, which shows that the failure after leaveOut comes from the missing
        // service alone.
        const testing_support::ProgramServices program;
        EXPECT_NO_THROW(row.build());
        row.leaveOut(ServiceLocator::instance());
        try {
            row.build();
            ADD_FAILURE() << "the struct was built without the service";
        } catch (const ServiceNotRegisteredException &error) {
            EXPECT_TRUE(error.message().contains(QLatin1String(row.service))) << error.what();
        }
    }

    // The programs of the loop above are gone, each with one service removed, so the null cases
    // start from a complete one.
    const testing_support::ProgramServices program;
    InspectorDependencies inspector = InspectorWiring::services();
    TimerDependencies timer = TimerWiring::servicesFromLocator();
    FileImportDependencies imports = FileDropWiring::importServices();
    NavigationTreeDependencies tree = NavigationTreeWiring::services();
    ObjectCommandDependencies commands = ObjectStatusWiring::commandServices();
    // One case: the name expected in the error and the step that hands over the null.
    struct Null
    {
        const char *service;
        std::function<void()> hand;
    };
    // The structs above are already complete, and the assignment to a single member has to throw.
    // The check therefore belongs to the members and also holds after construction, not only while
    // the struct is built. The last row differs: it passes the null as an argument to a wiring
    // function.
    const Null nulls[] = {
        { "TimingRepository", [&] { inspector.timings = std::shared_ptr<TimingRepository>(); } },
        { "DeviceSettings", [&] { timer.deviceSettings = std::shared_ptr<DeviceSettings>(); } },
        { "FileImportQueue", [&] { imports.queue = std::shared_ptr<FileImportQueue>(); } },
        { "ListOrderSaver", [&] { tree.orderSaver = std::shared_ptr<ListOrderSaver>(); } },
        { "DataChangeNotifier", [&] { commands.changes = std::shared_ptr<DataChangeNotifier>(); } },
        { "DatesRowContext", [] { InspectorWiring::viewServices(nullptr); } },
    };
    for (const Null &row : nulls) {
        SCOPED_TRACE(row.service);
        try {
            row.hand();
            ADD_FAILURE() << "a null service was taken";
        } catch (const NullServiceException &error) {
            EXPECT_TRUE(error.message().contains(QLatin1String(row.service))) << error.what();
        }
    }
}

// One program of two that run in one process, over a data folder of its own.
struct Program
{
    // The services are set up first, and only then are the data source and the file storage
    // registered anew over the folder. The data source is looked up after that, so init opens the
    // database in the folder and not the one the "test" environment came with.
    explicit Program(const testing_support::TempFolder &folder)
        : services(locator, QStringLiteral("test"))
    {
        locator.registerSingleton<DataSource>(std::make_shared<DatabaseDataSource>(folder.databasePath()));
        locator.registerSingleton<FileStorage>(std::make_shared<LocalFileStorage>(folder.path()));
        await(services.get<DataSource>()->init());
    }
    // The body of a destructor runs before the members go, so the locator can still hand out the
    // data source to be closed.
    ~Program() { await(services.get<DataSource>()->close()); }

    // Prepares an import of one file over this program's services without starting it. The caller
    // runs exec and must keep the returned object alive until the task has ended.
    SaveFilesUsecase import(const PlatformFileData &file) const
    {
        SaveFilesUsecase usecase(FileImportDependencies { .storage = services.get<FileStorage>(),
                                                          .transactions = services.get<TransactionRunner>(),
                                                          .changes = services.get<DataChangeNotifier>(),
                                                          .queue = services.get<FileImportQueue>(),
                                                          .settings = services.get<AppSettings>() });
        usecase.files = { file };
        return usecase;
    }
    // Looks the resource up by the SHA-256 of its content in hexadecimal, so a file is found by
    // what it contains and its name plays no part. The contents "first" and "second" give two
    // different keys.
    bool holds(const QByteArray &content) const
    {
        const QString digest =
            QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex());
        return await(services.get<ResourceRepository>()->getResource(digest)).has_value();
    }

    // Declared before services, which is built over it: members are made in the order of their
    // declaration and destroyed in reverse, so the locator outlives the services.
    ServiceLocator locator;
    AppServices services;
};

// Writes the content to a file and describes it the way an import expects. The QFile closes when
// the function returns, so the bytes are on disk before the caller can import them. For the
// content "first" the size is 5. A failed open is reported with EXPECT, since ASSERT cannot be
// used in a function that returns a value.
PlatformFileData sourceFile(const testing_support::TempFolder &folder, const QString &name,
                            const QByteArray &content)
{
    QFile file(folder.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    PlatformFileData data;
    data.fileName = name;
    data.path = file.fileName();
    data.fileSize = content.size();
    return data;
}

// Wraps the wait for a turn in a task that await can run. The queue is passed by value so that the
// coroutine's own frame keeps it alive while it is suspended.
QCoro::Task<FileImportQueue::Turn> takeTurn(std::shared_ptr<FileImportQueue> queue)
{
    co_return co_await queue->turn();
}

// The order of steps matters: the turn of the first queue is held by hand, an import is started
// behind it, and the second program's import must run to its end in the meantime.
TEST(AppServicesTest, TwoProgramsInOneProcessKeepTheirImportsApart)
{
    testing_support::TempFolder firstFolder;
    testing_support::TempFolder secondFolder;
    testing_support::TempFolder sources;
    Program first(firstFolder);
    Program second(secondFolder);
    ASSERT_NE(first.services.get<FileImportQueue>(), second.services.get<FileImportQueue>());

    // The first program runs an import; its next import waits for it, the second program's does not.
    std::optional<FileImportQueue::Turn> running = await(takeTurn(first.services.get<FileImportQueue>()));
    SaveFilesUsecase waiting = first.import(sourceFile(sources, QStringLiteral("a.txt"), "first"));
    // A QCoro task starts at once and runs up to its first suspension, here the wait for the turn
    // held above. The task is kept and awaited later, and the use case stays in a named variable
    // because the coroutine still uses it.
    QCoro::Task<> waitingImport = waiting.exec();
    SaveFilesUsecase other = second.import(sourceFile(sources, QStringLiteral("b.txt"), "second"));
    // With a queue shared by both programs this await could not finish, as the held turn is
    // released only further down.
    await(other.exec());
    EXPECT_TRUE(second.holds("second"));
    EXPECT_FALSE(first.holds("first"));
    EXPECT_FALSE(second.services.get<FileImportQueue>()->isBusy());

    // Emptying the optional destroys the turn and lets the next import in the queue go on. That is
    // why the turn is held in an optional and not in a plain local.
    running.reset();
    await(std::move(waitingImport));
    EXPECT_TRUE(first.holds("first"));
    EXPECT_FALSE(first.holds("second"));
    EXPECT_FALSE(second.holds("first"));
    EXPECT_FALSE(first.services.get<FileImportQueue>()->isBusy());
}

// A change written in one program is announced to that program's listeners only, even when the
// other program holds an object with the same uuid.
TEST(AppServicesTest, TwoProgramsInOneProcessHearOnlyTheirOwnChanges)
{
    testing_support::TempFolder firstFolder;
    testing_support::TempFolder secondFolder;
    Program first(firstFolder);
    Program second(secondFolder);
    ASSERT_NE(first.services.get<DataChangeNotifier>(), second.services.get<DataChangeNotifier>());
    QList<DataChange> firstHeard;
    QList<DataChange> secondHeard;
    // Declared after the two lists the listeners write to, so it is destroyed before them.
    QObject context;
    first.services.get<DataChangeNotifier>()->listen(
        &context, [&](const DataChange &change) { firstHeard.append(change); });
    second.services.get<DataChangeNotifier>()->listen(
        &context, [&](const DataChange &change) { secondHeard.append(change); });

    QVTask task;
    task.uuid = QStringLiteral("task-in-both");
    task.title = QStringLiteral("Call the plumber");
    task.parentUuid = QStringLiteral("vorn_box");
    task.creationDate = task.changedDate = QDateTime(QDate(2024, 3, 5), QTime(9, 0));
    // The task is written straight to the data source, which announces nothing: the count of
    // exactly one change below would be off otherwise.
    for (const Program *program : { &first, &second })
        await(program->services.get<DataSource>()->saveObject(task));

    const ObjectCommandDependencies commands { .transactions = first.services.get<TransactionRunner>(),
                                               .changes = first.services.get<DataChangeNotifier>() };
    // The object exists in both programs under this uuid, so only the services in commands decide
    // which program is changed and which one announces it.
    await(ToggleFavoriteUsecase(commands, task.uuid, QVObjectType::task).exec());
    ASSERT_EQ(firstHeard.size(), 1);
    EXPECT_EQ(firstHeard[0].uuids(QVObjectType::task), QSet<QString> { task.uuid });
    EXPECT_TRUE(secondHeard.isEmpty());
}

// A program's file imports report their progress to the view of that program's window only.
TEST(AppServicesTest, TwoProgramsInOneProcessShowTheirOwnImportProgress)
{
    testing_support::TempFolder firstFolder;
    testing_support::TempFolder secondFolder;
    testing_support::TempFolder sources;
    Program first(firstFolder);
    Program second(secondFolder);
    QWidget firstWindow;
    QWidget secondWindow;
    auto *firstView = new FileImportProgressView(&firstWindow);
    auto *secondView = new FileImportProgressView(&secondWindow);
    first.services.get<FileImportProgressRelay>()->showIn(firstView);
    second.services.get<FileImportProgressRelay>()->showIn(secondView);

    // The services come from the shell's own wiring over the first locator, not from
    // Program::import, which puts the struct together by hand.
    SaveFilesUsecase usecase(FileDropWiring::importServices(first.locator));
    usecase.files = { sourceFile(sources, QStringLiteral("minutes.txt"), "first") };
    await(usecase.exec());
    EXPECT_TRUE(first.holds("first"));
    // Only the beginning of the text, the file's name, is compared; what follows it is left open.
    EXPECT_TRUE(firstView->text().startsWith(QStringLiteral("minutes.txt")))
        << firstView->text().toStdString();
    EXPECT_TRUE(secondView->text().isEmpty()) << secondView->text().toStdString();
}

// Each program installs its features over its own services and builds its own route table from
// them: the inbox route of each shows that program's task, not the other's.
TEST(AppServicesTest, TwoProgramsInOneProcessShowTheirOwnTasksOnTheirOwnRoutes)
{
    testing_support::TempFolder firstFolder;
    testing_support::TempFolder secondFolder;
    Program first(firstFolder);
    Program second(secondFolder);
    const auto save = [](const Program &program, const QString &uuid, const QString &title) {
        QVTask task;
        task.uuid = uuid;
        task.title = title;
        task.parentUuid = QStringLiteral("vorn_box");
        task.creationDate = task.changedDate = QDateTime(QDate(2024, 3, 5), QTime(9, 0));
        await(program.services.get<DataSource>()->saveObject(task));
    };
    save(first, QStringLiteral("first-task"), QStringLiteral("Call the plumber"));
    save(second, QStringLiteral("second-task"), QStringLiteral("Water the plants"));
    // The lists read the settings a user can change, kept in each program's folder.
    for (auto [program, folder] : { std::pair(&first, &firstFolder), std::pair(&second, &secondFolder) }) {
        // The settings are loaded before they are registered, and registered before inboxOf builds
        // the features that read them.
        auto settings = std::make_shared<SpAppSettings>(folder->path());
        await(settings->init());
        program->locator.registerSingleton<AppSettings>(settings);
    }

    // Follows the path from a program's services to a visible list: features, route table,
    // matching route, screen, loaded rows. Returns the uuids of the rows, or an empty list if the
    // route does not lead to the inbox screen.
    const auto inboxOf = [](Program &program) {
        const std::shared_ptr<FeatureContext> features = testing_support::programFeatures(program.locator);
        const QList<RouteBranch> routes = AppRoutes::branches(*features);
        // The match points to a route inside the table, so the table is a local declared before
        // it. The first route that matches is kept and the later ones are passed over.
        std::optional<RouteMatch> match;
        for (const QVRoute &route : routes[AppRoutes::mainBranch].routes)
            if (!match)
                match = route.match(RoutePaths::vornBox.locationWith(), { RoutePaths::vornBox.name() });
        EXPECT_TRUE(match);
        // The screen is built without a parent, so it is owned here and destroyed before the
        // features it was built from. Without a match it stays null, and the cast below then gives
        // null too.
        auto screen = std::unique_ptr<QWidget>(match ? match->route->build(*match) : nullptr);
        auto *inbox = dynamic_cast<VornBoxScreen *>(screen.get());
        EXPECT_NE(inbox, nullptr);
        QStringList uuids;
        if (!inbox)
            return uuids;
        inbox->show();
        // Both conditions are needed: the state holder must have no event in work and its state
        // must no longer be loading, otherwise the items could be read too early.
        EXPECT_TRUE(testing_support::waitUntil(
            [&] { return !inbox->bloc()->isBusy() && !inbox->bloc()->state().isLoading; }));
        for (const ListItemRef &item : inbox->bloc()->state().items)
            uuids.append(item->uuid);
        return uuids;
    };
    EXPECT_EQ(inboxOf(first), QStringList { QStringLiteral("first-task") });
    EXPECT_EQ(inboxOf(second), QStringList { QStringLiteral("second-task") });

    // The inspector panel of each program reads the folder of that program's data under a uuid
    // that both hold.
    for (auto [program, title] :
         { std::pair(&first, QStringLiteral("Home")), std::pair(&second, QStringLiteral("Work")) }) {
        QVFolder folder;
        folder.uuid = QStringLiteral("folder-in-both");
        folder.title = title;
        folder.creationDate = folder.changedDate = QDateTime(QDate(2024, 3, 5), QTime(9, 0));
        await(program->services.get<DataSource>()->saveObject(folder));
    }
    // Builds the folder inspector inside a bar widget, selects the shared uuid and returns the
    // title that was loaded. An empty text means the pane or its data never came, and the
    // comparison below then fails.
    const auto inspectedTitle = [](Program &program) {
        const std::shared_ptr<FeatureContext> features = testing_support::programFeatures(program.locator);
        QWidget bar;
        auto *pane =
            dynamic_cast<InspectorView *>(features->inspectorContent()(DInspectorBarType::folder, &bar));
        EXPECT_NE(pane, nullptr);
        if (!pane)
            return QString();
        pane->bloc()->add(IVSelectionChangedEvent { QStringLiteral("folder-in-both") });
        // Idle alone is not enough, since the data pointer is empty until the folder has been
        // read.
        EXPECT_TRUE(testing_support::waitUntil(
            [&] { return !pane->bloc()->isBusy() && pane->bloc()->state().inspectorData; }));
        const auto data = pane->bloc()->state().inspectorData;
        return data ? data->itemData.title : QString();
    };
    EXPECT_EQ(inspectedTitle(first), QStringLiteral("Home"));
    EXPECT_EQ(inspectedTitle(second), QStringLiteral("Work"));

    // The task card each program opens from a row reads that program's task.
    const auto cardTitle = [](Program &program, const QString &uuid) {
        // Opens the card and reads the title from its state. The title is stored by the polling
        // function itself, so once the wait ends it is already there; after a timeout it is empty.
        const std::shared_ptr<FeatureContext> features = testing_support::programFeatures(program.locator);
        QWidget window;
        window.show();
        features->rowActions().taskCard(&window, std::nullopt, uuid);
        QString title;
        EXPECT_TRUE(testing_support::waitUntil([&] {
            // The call that opens the card hands nothing back, so the card is searched for among
            // the widgets of the application. The uuid is compared because a card from another
            // call may still exist, and the task info is null until it has loaded.
            for (QWidget *widget : QApplication::allWidgets())
                if (auto *card = qobject_cast<DContentView *>(widget)) {
                    const std::shared_ptr<const TaskInfo> info = card->bloc()->state().taskInfo;
                    if (info && info->uuid == uuid)
                        title = info->title;
                }
            return !title.isEmpty();
        }));
        return title;
    };
    EXPECT_EQ(cardTitle(first, QStringLiteral("first-task")), QStringLiteral("Call the plumber"));
    EXPECT_EQ(cardTitle(second, QStringLiteral("second-task")), QStringLiteral("Water the plants"));
}

// Each program keeps its own clipboard, and its menus act on its own data: a task copied from a row
// of the first program is pasted through the first program's menu into its project; the second
// program, which stores a cancelled project under the same uuid, offers no paste and the activation.
TEST(AppServicesTest, TwoProgramsInOneProcessCopyPasteAndActOnTheirOwnObjects)
{
    testing_support::TempFolder firstFolder;
    testing_support::TempFolder secondFolder;
    Program first(firstFolder);
    Program second(secondFolder);
    const QString taskUuid = QStringLiteral("task-in-both");
    const QString projectUuid = QStringLiteral("project-in-both");
    for (auto [program, status] : { std::pair(&first, QVObjectStatus::defaultStatus),
                                    std::pair(&second, QVObjectStatus::cancelled) }) {
        QVProject project;
        project.uuid = projectUuid;
        project.title = QStringLiteral("Garden");
        // The status is the only difference between the two stored projects. It decides the entry
        // expected later: cancelling for the first program, activating for the second.
        project.objectStatus = status;
        project.creationDate = project.changedDate = QDateTime(QDate(2024, 3, 5), QTime(9, 0));
        await(program->services.get<DataSource>()->saveObject(project));
        QVTask task;
        task.uuid = taskUuid;
        task.title = QStringLiteral("Prune the roses");
        task.parentUuid = QStringLiteral("vorn_box");
        task.creationDate = task.changedDate = project.creationDate;
        await(program->services.get<DataSource>()->saveObject(task));
        // The clipboard is set up for each locator before the features are built over it.
        ClipboardWiring::init(program->locator);
    }
    const std::shared_ptr<FeatureContext> firstFeatures = testing_support::programFeatures(first.locator);
    const std::shared_ptr<FeatureContext> secondFeatures = testing_support::programFeatures(second.locator);

    // The copy entry of a row of the first program.
    auto row = std::make_shared<TaskItemInfo>();
    // Only the uuid is filled in. The title expected after the paste is not in the row, so it has
    // to come from the stored task.
    row->uuid = taskUuid;
    firstFeatures->rowActions().copy(row, std::nullopt);
    // The copy reads its object asynchronously and gives no task to await, so the clipboard is
    // polled. ASSERT is used because the menu steps below depend on the copied object.
    ASSERT_TRUE(
        testing_support::waitUntil([&] { return first.services.get<ClipboardManager>()->hasObject(); }));
    EXPECT_FALSE(second.services.get<ClipboardManager>()->hasObject());

    QWidget window;
    window.resize(800, 600);
    auto *anchor = new QPushButton(QStringLiteral("More"), &window);
    window.show();
    // The menu is placed at a widget of this window, so the window has to be on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QStringList shown;
    MenuPopup::setObserver([&](QWidget *, const QList<QVMenuItem> &items) {
        for (const QVMenuItem &item : items)
            shown.append(item.title);
    });
    // Finds the menu that is open now. One that is closing may still be visible and still a child
    // of the window, and is skipped so that it is not taken for the next one.
    const auto openMenu = [&] {
        for (ContextMenuView *view : window.findChildren<ContextMenuView *>())
            if (view->isVisible() && !OverlayRoute::of(view)->isClosing())
                return view;
        // The cast gives this return the same type as the one above; a bare nullptr would make the
        // lambda's return type ambiguous.
        return static_cast<ContextMenuView *>(nullptr);
    };
    // Opens the project's menu for one program and returns the titles the observer collected. The
    // list is cleared first and returned as a copy, so the result for the second program survives
    // the opening of the first program's menu.
    const auto projectMenu = [&](const FeatureContext &features) {
        shown.clear();
        auto *menus = dynamic_cast<PopupMenuHelper *>(features.routeMenu().get());
        EXPECT_NE(menus, nullptr);
        if (menus)
            menus->showFor(anchor, RoutePaths::project.locationWith({ projectUuid }));
        EXPECT_TRUE(testing_support::waitUntil([&] { return openMenu() != nullptr; }));
        return shown;
    };
    // The entries are compared by their translated titles, so the checks do not depend on the
    // language in use.
    const QString paste = translate(QStringLiteral("action_paste"));

    const QStringList secondMenu = projectMenu(*secondFeatures);
    EXPECT_FALSE(secondMenu.contains(paste)) << secondMenu.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(secondMenu.contains(translate(QStringLiteral("activate_project"))));
    // The menu must be gone before the other one opens: while it is there, openMenu would return
    // it, and projectMenu would stop waiting before the new menu has appeared.
    QTest::keyClick(openMenu(), Qt::Key_Escape);
    ASSERT_TRUE(testing_support::waitUntil([&] { return openMenu() == nullptr; }));

    // The first program's menu offers the paste first, and its project can be cancelled.
    const QStringList firstMenu = projectMenu(*firstFeatures);
    // Stops here on an empty menu, because first() must not be called on an empty list.
    ASSERT_FALSE(firstMenu.isEmpty());
    EXPECT_EQ(firstMenu.first(), paste);
    EXPECT_TRUE(firstMenu.contains(translate(QStringLiteral("cancel_project"))));
    // The Down key moves to the first entry, which was just checked to be the paste, and Return
    // activates it.
    QTest::keyClick(openMenu(), Qt::Key_Down);
    QTest::keyClick(openMenu(), Qt::Key_Return);
    // Reads the titles of the tasks under the project from a program's repository. The copied task
    // itself lies under another parent, so the list is empty until a paste has been stored.
    const auto tasksIn = [&](const Program &program) {
        QStringList titles;
        for (const QVTask &task :
             await(program.services.get<TaskRepository>()->getTasksByParent(projectUuid)))
            titles.append(task.title);
        return titles;
    };
    // The key press returns before the paste is written, so the repository is asked again until a
    // task turns up.
    EXPECT_TRUE(testing_support::waitUntil([&] { return !tasksIn(first).isEmpty(); }));
    EXPECT_EQ(tasksIn(first), QStringList { QStringLiteral("Prune the roses") });
    EXPECT_TRUE(tasksIn(second).isEmpty());
    // The observer is shared by the whole process and writes to a local list, so it is taken off
    // while that list still exists.
    MenuPopup::setObserver({});
}

} // namespace

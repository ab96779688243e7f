/*
 * Assembles the callbacks and services behind the task card and installs the function that opens
 * it. Services are taken from the locator while the bundle is built, whereas the router, the blocs
 * and the transfer source are asked for when a callback runs, since they may not exist earlier.
 * Dialogs and navigation run as detached coroutines, so the callbacks return before these finish.
 * Opening a card copies the prepared bundle and adds the current transfer source to that copy.
 */
#include "internal/task_view_wiring.h"

#include "core/common/device_settings.h"
#include "core/domain/file_storage/file_storage.h"
#include "core/domain/repository/reminder_repository.h"
#include "core/domain/repository/transaction_runner.h"
#include "core/domain/settings/app_settings.h"
#include "core/presentation/app/app_error_zone.h"
#include "core/presentation/app/app_providers.h"
#include "core/presentation/app_bloc/app_bloc.h"
#include "core/presentation/cloud_actions/cloud_actions_bloc.h"
#include "core/presentation/navigation/app_router.h"
#include "core/presentation/navigation/build_context_ext.h"
#include "core/presentation/navigation/feature_context.h"
#include "core/presentation/navigation/navigation_bloc.h"
#include "core/presentation/navigation/route_paths.h"
#include "core/presentation/navigation/router_screen_navigation.h"
#include "core/presentation/widgets/app_screen_navigation.h"
#include "core/presentation/widgets/cloud_transfer_source.h"
#include "core/presentation/widgets/file_dialogs.h"
#include "features/edit/checklist/checklist_bloc.h"
#include "features/edit/checklist/checklist_screen.h"
#include "features/edit/task/task_resources_tab_view.h"
#include "features/lists/common/list_row_actions.h"
#include "features/lists/common/object_status_change_bloc.h"
#include "features/resources/resource_view_screen.h"
#include "features/shared/timer/timer_navigation.h"
#include "features/task_view/domain/system_calendar.h"
#include "features/task_view/presentation/task_view_screen.h"
#include "features/timer/time_tracker_section.h"
#include "internal/app/program_application.h"
#include "internal/file_drop_wiring.h"
#include "internal/object_status_wiring.h"
#include "internal/program_clipboard.h"
#include "internal/service_locator.h"
#include "internal/task_editor_wiring.h"
#include "internal/timer_wiring.h"

#include <QtCore/QFileInfo>
#include <QtCore/QTimer>

namespace {

// Maps the card's filter word to a Qt name filter for pickFiles. The comparison is case-sensitive,
// so "Image" matches neither case and gives an empty string, as other words do.
QString nameFilterOf(const QString &filter)
{
    if (filter == QLatin1String("image"))
        return QStringLiteral("Images (*.jpg *.jpeg *.png *.gif *.bmp *.tiff *.svg *.webp *.heif *.heic)");
    if (filter == QLatin1String("video"))
        return QStringLiteral("Videos (*.mp4 *.mov)");
    return {};
}

// Chooses the list that the stored-file picker shows. A kind that matches none of the three words,
// such as "document", falls back to the plain file list instead of failing.
ResourceListType listTypeOfKind(const QString &kind)
{
    if (kind == QLatin1String("audio"))
        return ResourceListType::audio;
    if (kind == QLatin1String("image"))
        return ResourceListType::image;
    if (kind == QLatin1String("video"))
        return ResourceListType::video;
    return ResourceListType::file;
}

} // namespace

namespace TaskViewWiring {

// Runs the locator lookups once and stores the results in the returned bundle. The locator must
// outlive that bundle, because the transfers callback keeps a reference to it.
Dependencies dependencies(std::shared_ptr<DateTimePickers> pickers, ServiceLocator &locator)
{
    Dependencies made { .card = TaskViewScreenDependencies {
                            .data = { .transactions = locator.get<TransactionRunner>(),
                                      .reminders = locator.get<ReminderRepository>(),
                                      .storage = locator.get<FileStorage>(),
                                      .settings = locator.get<AppSettings>(),
                                      .deviceSettings = locator.get<DeviceSettings>(),
                                      .commands = ObjectStatusWiring::commandServices(locator),
                                      .imports = FileDropWiring::importServices(locator),
                                      // The desktop has no system calendar: the export reports failure
                                      // and opens nothing.
                                      .calendar = std::make_shared<SystemCalendar>() },
                            .pickers = pickers,
                        } };
    // The running application registers its transfers after the features are installed.
    made.transfers = [&locator]() -> CloudTransferSource * {
        // Checked on every call, so a source registered after this function ran is still found.
        // The caller gets a plain pointer without ownership, or null while nothing is registered.
        return locator.isRegistered<CloudTransferSource>() ? locator.get<CloudTransferSource>().get()
                                                           : nullptr;
    };
    // Points into the local made, so it is valid only while this function runs. The callbacks
    // below capture the values they need and not this pointer, which would dangle once made is
    // gone.
    TaskViewScreenDependencies *services = &made.card;
    // Shared by several callbacks, which ask it for the router or a bloc at the moment they run.
    const std::shared_ptr<const ProgramApplication> shown = ProgramApplication::of(locator);
    const TimerDependencies timer = TimerWiring::servicesFromLocator(locator);
    TimerNavigation timerNavigation = TimerWiring::navigation(shown);
    // The timer's navigation uses the same pickers as the card itself.
    timerNavigation.pickers = pickers;
    services->timeCard = [timer, timerNavigation](ObjectInfo info, QWidget *parent) -> QWidget * {
        // info is a by-value copy, so forcing the type to task does not change the caller's
        // object.
        info.objectType = QVObjectType::task;
        return TimeTrackerSection::forObject(timer, timerNavigation, info, parent);
    };
    services->editTask = [](QWidget *context, QString uuid, std::optional<QDateTime> date) {
        EditorRequest request;
        request.objectType = QVObjectType::task;
        request.uuid = std::move(uuid);
        // One date fills both fields; without a date both stay empty.
        request.endDate = date;
        request.selectedDate = date;
        ListRowActions::showEditor(context, request);
    };
    services->openLocation = [shown](QString route, QString uuid, QString taskUuid,
                                     std::optional<QDateTime> date) {
        // Only the exact word "context" selects the context page; any other route opens the
        // project page.
        const RoutePath &path = route == QLatin1String("context") ? RoutePaths::context : RoutePaths::project;
        AppRouter *router = shown->router();
        NavigationBloc *navigation = shown->navigation();
        if (router && navigation) {
            // The base screen reopens the card when the user goes back from the opened page.
            const int depth = RouterScreenNavigation(router, navigation).pageStackDepth();
            navigation->add(
                NBBackNavigationDataChangedEvent { BackNavigationData { taskUuid, date, true, depth } });
        }
        // The values go in as parameters, not captures: a coroutine copies its parameters into its
        // frame, while the captures would die with the temporary lambda at the first suspension.
        // The QPointer turns null if the bloc is destroyed meanwhile.
        AppErrorZone::runDetached(
            [](QPointer<NavigationBloc> shownNavigation, QString location) -> QCoro::Task<> {
                co_await BuildContextExt::goBranchAndPushUnique(shownNavigation.data(), std::move(location));
            }(navigation, path.locationWith({ uuid })));
    };
    // The attachment viewer, the recorder and the stored-attachment picker as the task editor has them.
    services->showResource = [](QWidget *context, ResourceFileContainer container,
                                QList<ResourceFileContainer> attached, std::optional<QVResourceType> type) {
        showResourceViewDialog(context, std::move(container), std::move(attached), std::nullopt, type);
    };
    // Built just to borrow its recorder and stored-file picker. The date pickers and the object
    // dialog can stay empty because neither of those two functions uses them.
    const TaskDialogDependencies editor = TaskEditorWiring::services(nullptr, {}, locator);
    services->recordAudio = editor.resources.recordAudio;
    services->pickStoredFiles =
        [pickStored = editor.pickStored](
            QWidget *context, QString kind, std::optional<qint64> taskId,
            QList<ResourceFileContainer> current,
            std::function<void(QList<ResourceFileContainer>, QList<ResourceFileContainer>)> onSave) {
            // An empty function would throw std::bad_function_call when invoked inside the
            // coroutine.
            if (!pickStored)
                return;
            // Parameters again keep the data alive across the dialog, here including the picker
            // function itself. The widget is held by a QPointer because the card may be closed
            // while the coroutine is pending.
            AppErrorZone::runDetached(
                [](QPointer<QWidget> over, auto pick, ResourceListType type, std::optional<qint64> id,
                   QList<ResourceFileContainer> rows,
                   std::function<void(QList<ResourceFileContainer>, QList<ResourceFileContainer>)> done)
                    -> QCoro::Task<> {
                    if (!over)
                        co_return;
                    const std::optional<StoredAttachmentsChange> change =
                        co_await pick(over, type, id, std::move(rows));
                    // Without a selection onSave is not called, so the card's attachments stay as
                    // they are. A selection hands over the attached files first and the detached
                    // ones second.
                    if (change && done)
                        done(change->attachedFiles, change->detachedFiles);
                }(context, pickStored, listTypeOfKind(kind), taskId, std::move(current), std::move(onSave)));
        };
    // Copied to locals so that the checklist callback shares ownership of both objects.
    const std::shared_ptr<TransactionRunner> transactions = services->data.transactions;
    const std::shared_ptr<DataChangeNotifier> changes = services->data.commands.changes;
    services->openChecklist = [transactions, changes](QWidget *context, std::function<void()> onClosed,
                                                      std::optional<QDateTime> day, TaskInfo taskInfo) {
        // Without a transaction runner the call does nothing, and onClosed is not called either.
        if (transactions)
            AppErrorZone::runDetached(navigateToChecklist(context, std::move(onClosed), std::move(day),
                                                          std::move(taskInfo), transactions, changes));
    };
    services->pickFiles = [](QWidget *context, QString filter) -> QCoro::Task<QList<PlatformFileData>> {
        // If no path comes back, the loop does not run and the card receives an empty list.
        const QStringList paths =
            co_await FileDialogs::pickFiles(context, QString(), nameFilterOf(filter), true);
        QList<PlatformFileData> files;
        for (const QString &path : paths) {
            PlatformFileData file;
            file.path = path;
            // For "/home/a/plan.pdf" the name is "plan.pdf" while path keeps the full string.
            // QFileInfo reports a size of 0 for a file that does not exist.
            file.fileName = QFileInfo(path).fileName();
            file.fileSize = QFileInfo(path).size();
            files.append(file);
        }
        co_return files;
    };
    services->saveAsDialog = [](QWidget *context, QString suggested) -> QCoro::Task<std::optional<QString>> {
        const QString path = co_await FileDialogs::saveFile(context, QString(), suggested, QString());
        // An empty path becomes nullopt, so the card can tell "no target" from a real one by the
        // optional alone.
        co_return path.isEmpty() ? std::nullopt : std::optional<QString>(path);
    };
    services->changeStatus = [shown](ObjectStatusChangeEvent event) {
        // The bloc is looked up per event; if there is none, the event is dropped.
        if (ObjectStatusChangeBloc *status = shown->made<ObjectStatusChangeBloc>())
            status->add(std::move(event));
    };
    // Unlike the blocs, the clipboard is fetched now and kept alive by the callback.
    services->copyTask = [clipboard = locator.get<ProgramClipboard>()](QString uuid) {
        clipboard->copy(std::move(uuid), QVObjectType::task);
    };
    services->requestPublicFileUrl = [shown](QString storedName) {
        if (CloudActionsBloc *cloud = shown->made<CloudActionsBloc>())
            cloud->add(CloudActionsRequestPublicFileUrl { std::move(storedName) });
    };
    services->downloadFile = [shown](QString storedName, std::function<void()> onDone) {
        // onDone travels inside the event, so without a bloc it is not called.
        if (CloudActionsBloc *cloud = shown->made<CloudActionsBloc>())
            cloud->add(CloudActionsDownloadFile { std::move(storedName), std::move(onDone) });
    };
    services->attachListeners = [shown](QWidget *card, std::function<void()> reread) {
        // Looked up once, when the card attaches: a bloc that appears later is not connected to
        // this card.
        if (CloudActionsBloc *cloud = shown->made<CloudActionsBloc>()) {
            // Transfer steps come in bursts: one read after a quiet moment serves them all.
            auto *settle = new QTimer(card);
            settle->setSingleShot(true);
            // A new state restarts the countdown. Changes at 0, 100 and 200 ms therefore cause a
            // single reread, at about 450 ms.
            settle->setInterval(250);
            QObject::connect(settle, &QTimer::timeout, card, reread);
            // The timer is a child of the card and the receiver here, so closing the card removes
            // the timer and its connections, and later transfer steps no longer reach reread.
            QObject::connect(cloud, &CloudActionsBloc::stateChanged, settle, qOverload<>(&QTimer::start));
        }
    };
    return made;
}

void install(FeatureContext &context, const Dependencies &dependencies)
{
    // Captures its own copy of dependencies, so the caller's object may go away after install.
    context.rowActions().taskCard = [dependencies](QWidget *context, std::optional<QDateTime> date,
                                                   QString uuid) {
        // A fresh copy per opening, because the transfer source is filled in below and may differ
        // from one opening to the next.
        auto card = std::make_shared<TaskViewScreenDependencies>(dependencies.card);
        // Null when no lookup function was supplied or when the lookup finds no registered source.
        card->transfers = dependencies.transfers ? dependencies.transfers() : nullptr;
        showTaskViewDialog(context, std::move(card), std::move(date), std::move(uuid));
    };
}

} // namespace TaskViewWiring

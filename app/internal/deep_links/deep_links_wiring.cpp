/*
 * Ties the link manager to the running application. The manager gets its abilities as callbacks,
 * which reach the user interface through the shared application object and the repositories
 * through the service locator at the time of the call. Links enter through start(), from the local
 * socket or the command line, and both ways end in the manager's handleDetached(). The helpers
 * above the wiring look up stored objects, toggle a task, store files and ask the user what to do
 * with them.
 */
#include "internal/deep_links/deep_links_wiring.h"

#include "core/common/localization/localization.h"
#include "core/common/platform/app_minimizer.h"
#include "core/common/platform/widget_manager.h"
#include "core/domain/model/qv_context.h"
#include "core/domain/model/qv_folder.h"
#include "core/domain/model/qv_project.h"
#include "core/domain/model/qv_task.h"
#include "core/domain/repository/context_repository.h"
#include "core/domain/repository/folder_repository.h"
#include "core/domain/repository/project_repository.h"
#include "core/domain/repository/task_repository.h"
#include "core/domain/settings/app_settings.h"
#include "core/domain/usecases/objects/toggle_object_completion_use_case.h"
#include "core/domain/util/data_change_notifier.h"
#include "core/presentation/app/app_error_zone.h"
#include "core/presentation/deep_links/page_title_fetcher.h"
#include "core/presentation/navigation/app_router.h"
#include "core/presentation/widgets/message_dialogs.h"
#include "features/lists/common/list_row_actions.h"
#include "features/shared/edit/memo_text_editor.h"
#include "features/shared/edit/rounded_text_field.h"
#include "features/shared/file_drop/save_files_usecase.h"
#include "internal/app/program_application.h"
#include "internal/deep_links/deep_link_server.h"
#include "internal/file_drop_wiring.h"
#include "internal/object_status_wiring.h"
#include "internal/service_locator.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtCore/QLoggingCategory>
#include <QtCore/QPointer>
#include <qcoro/qcorotimer.h>

namespace {

Q_LOGGING_CATEGORY(lcLinkServer, "qv.links")

// The visible memo field of an open editor whose text is `memo`.
MemoTextEditor *shownMemoEditor(const ProgramApplication &shown, const QString &memo)
{
    QWidget *context = shown.navigatorContext();
    if (!context)
        return nullptr;
    // The editor is recognised by its text alone, among the visible memo editors in the
    // navigator's window. With two equal memos open the first one found is taken.
    for (MemoTextEditor *editor : context->window()->findChildren<MemoTextEditor *>()) {
        if (editor->isVisible() && editor->text() == memo)
            return editor;
    }
    return nullptr;
}

// Polls up to 60 times with 50 ms between looks, so it gives up after about 3 seconds. The
// arguments are values because the coroutine outlives the call that started it.
QCoro::Task<bool> memoEditorShown(std::shared_ptr<const ProgramApplication> shown, QString memo)
{
    // The editor is built and shown over a few turns of the event loop.
    for (int step = 0; step < 60; ++step) {
        if (shownMemoEditor(*shown, memo))
            co_return true;
        co_await QCoro::sleepFor(std::chrono::milliseconds(50));
    }
    co_return false;
}

// Picks the repository by the link's command and reports whether it holds the uuid.
QCoro::Task<bool> objectExists(QString command, QString uuid)
{
    if (command == QLatin1String("open_task"))
        co_return (co_await locate<TaskRepository>()->getTask(uuid)).has_value();
    if (command == QLatin1String("open_project"))
        co_return (co_await locate<ProjectRepository>()->getProject(uuid)).has_value();
    if (command == QLatin1String("open_context"))
        co_return (co_await locate<ContextRepository>()->getContext(uuid)).has_value();
    if (command == QLatin1String("open_folder"))
        co_return (co_await locate<FolderRepository>()->getFolder(uuid)).has_value();
    // A command without a repository here counts as existing, so a new kind of object link would
    // skip the check until it gets its own branch.
    co_return true;
}

void tellNotFound(const ProgramApplication &shown)
{
    QWidget *context = shown.navigatorContext();
    // Without a navigator context there is nothing to show the dialog over, and the message is
    // dropped.
    if (!context)
        return;
    // The function is no coroutine and cannot await the dialog, so the dialog's task is handed to
    // the error zone to run by itself.
    AppErrorZone::runDetached(
        showErrorDialog(context, translate(QStringLiteral("link_not_found_description")),
                        translate(QStringLiteral("link_not_found_title")),
                        { MDButtonInfo { translate(QStringLiteral("close")), true, {} } }));
}

// Flips the completion of a stored task and then minimizes the application, also when nothing was
// changed.
QCoro::Task<> toggleTaskCompletion(QString uuid)
{
    const std::optional<QVTask> task = co_await locate<TaskRepository>()->getTask(uuid);
    // Any local program can send this link: it may complete or reopen a task of the lists, never
    // bring one back from the trash or the archive.
    if (!task) {
        qCInfo(lcLinkServer, "complete_task changed nothing: there is no such task");
    } else if (task->state != QVObjectState::active && task->state != QVObjectState::completed) {
        qCInfo(lcLinkServer, "complete_task changed nothing: the task is %s",
               qPrintable(enumName(task->state)));
    } else {
        // The link names no wanted state; the stored one decides. An active task gives false here
        // and a completed one true, so the same link sent again starts from the opposite state.
        const bool completed = task->state == QVObjectState::completed;
        const bool recurring = task->repetition.has_value();
        co_await ToggleObjectCompletionUseCase::usingUuid(completed, recurring, QVObjectType::task, uuid)
            .call(ObjectStatusWiring::commandServices());
    }
    AppMinimizer::minimize();
}

// Files a link hands over, stored as attachments of no task, one import per kind.
QCoro::Task<> storeFiles(QList<SharedAttachment> files)
{
    // Maps the link's kinds to those of the import. A kind missing from this table would be
    // skipped without a message, since the loop below picks files by comparing with its rows.
    static constexpr std::pair<SharedAttachmentType, AttachedFileType> kinds[] = {
        { SharedAttachmentType::file, AttachedFileType::file },
        { SharedAttachmentType::image, AttachedFileType::image },
        { SharedAttachmentType::video, AttachedFileType::video },
        { SharedAttachmentType::audio, AttachedFileType::audio },
    };
    bool stored = false;
    for (const auto &[shared, attached] : kinds) {
        // A use case carries a single file type, so a new one is made for each kind. Two images
        // and one audio file lead to two imports: images first, then audio, following the table.
        SaveFilesUsecase usecase(FileDropWiring::importServices());
        usecase.fileType = attached;
        for (const SharedAttachment &file : std::as_const(files)) {
            if (file.type != shared)
                continue;
            PlatformFileData data;
            data.fileName = QFileInfo(file.path).fileName();
            data.path = file.path;
            usecase.files.append(data);
        }
        // Kinds without files start no import and do not count as stored.
        if (usecase.files.isEmpty())
            continue;
        co_await usecase.exec();
        stored = true;
    }
    // One notification covers all the imports and comes after the last, so listeners that reload
    // find the files of every kind. An empty list of files notifies nobody.
    if (stored)
        locate<DataChangeNotifier>()->notify(DataChange(QVObjectType::resource));
}

// Asks what to do with the files of a link. The storing button appears when canStore is set;
// creating a task and cancelling are offered in either case.
QCoro::Task<XCallbackUrlManager::FilesChoice> askForFiles(std::shared_ptr<const ProgramApplication> shown,
                                                          QStringList fileNames, bool canStore)
{
    using Choice = XCallbackUrlManager::FilesChoice;
    // Shared between this coroutine and the button callbacks. It starts as cancel, so a dialog
    // that ends without a button's callback running counts as cancelled.
    auto choice = std::make_shared<Choice>(Choice::cancel);
    QList<MDButtonInfo> buttons;
    if (canStore)
        buttons.append({ translate(QStringLiteral("add_file_to_storage_title")), true,
                         [choice] { *choice = Choice::storeOnly; } });
    buttons.append({ translate(QStringLiteral("add_file_and_create_task_title")), true,
                     [choice] { *choice = Choice::createTask; } });
    buttons.append({ translate(QStringLiteral("cancel_title")), false, [] {} });
    QWidget *context = shown->navigatorContext();
    // With nothing to show the dialog over, the user cannot agree, so the files are neither stored
    // nor attached.
    if (!context)
        co_return Choice::cancel;
    // The files are named, so the user sees what another program hands over.
    co_await showMessageDialog(context, buttons,
                               translate(QStringLiteral("add_file_description")) + QStringLiteral("\n\n") +
                                   fileNames.join(QLatin1Char('\n')),
                               translate(QStringLiteral("quorvel")));
    co_return *choice;
}

} // namespace

std::shared_ptr<XCallbackUrlManager>
DeepLinksWiring::createManager(std::shared_ptr<const ProgramApplication> shown)
{
    // The callbacks hold their own share of the application object, so it lives at least as long
    // as the manager. Router and navigator context are asked for again at each use, as either can
    // be missing or replaced between two links.
    XCallbackUrlManager::Dependencies services;
    // During the onboarding there is no main screen yet: a link that opened a page there would
    // leave the user on that page without the frame around it, so its action is dropped.
    services.navigatorReady = [shown] {
        AppRouter *router = shown->router();
        return router && router->navigatorContext() &&
            !router->location().startsWith(QLatin1String("/onboarding"));
    };
    // Without a router the call does nothing; the manager waits for navigatorReady before it comes
    // here.
    services.go = [shown](QString location) {
        if (AppRouter *router = shown->router())
            router->go(location);
    };
    services.openObject = [shown](QString location) {
        ListRowActions::openLocation(shown->navigatorContext(), location);
    };
    // The card is opened for the current day, given as today at 00:00 and worked out when the link
    // is handled, so a program left running past midnight uses the new day.
    services.showTaskCard = [shown](QString uuid) {
        ListRowActions::showTaskCard(shown->navigatorContext(), QDateTime(QDate::currentDate(), QTime(0, 0)),
                                     uuid);
    };
    services.objectExists = &objectExists;
    services.tellNotFound = [shown] { tellNotFound(*shown); };
    services.toggleTaskCompletion = &toggleTaskCompletion;
    services.openTaskEditor = [shown](EditorRequest request) {
        ListRowActions::showEditor(shown->navigatorContext(), request);
    };
    // The application pointer and the names become parameters of the coroutine and so live in its
    // frame, independent of this lambda.
    services.askForFiles = [shown](QStringList fileNames, bool canStore) {
        return askForFiles(shown, std::move(fileNames), canStore);
    };
    services.storeFiles = &storeFiles;
    services.defaultEndTime = []() -> QCoro::Task<QDateTime> {
        co_return co_await locate<AppSettings>()->value(AppSettingKeys::defaultEndTime);
    };
    services.now = [] { return QDateTime::currentDateTime(); };
    services.pageTitle = [](QUrl url) { return PageTitleFetcher::fetch(url); };
    services.memoEditorShown = [shown](QString memo) { return memoEditorShown(shown, std::move(memo)); };
    // The editor is searched again by the text it had before the title was fetched. If the user
    // has typed in the meantime or closed the editor, nothing matches and the user's text stays as
    // it is.
    services.replaceMemo = [shown](QString previous, QString memo) {
        if (MemoTextEditor *editor = shownMemoEditor(*shown, previous))
            editor->field()->setPlainText(memo);
    };
    services.updateWidgets = []() -> QCoro::Task<> { co_await locate<WidgetManager>()->updateWidgets(); };
    return std::make_shared<XCallbackUrlManager>(std::move(services));
}

// Has to run after the manager is registered and the QCoreApplication exists. It returns without
// waiting for the links to be carried out.
void DeepLinksWiring::start(const QStringList &arguments)
{
    // Without a registered manager no socket is opened, and the links in the arguments are ignored
    // too.
    if (!ServiceLocator::instance().isRegistered<XCallbackUrlManager>())
        return;
    const std::shared_ptr<XCallbackUrlManager> manager = locate<XCallbackUrlManager>();
    // Owned by the application object, so the server keeps listening after this function returns
    // and goes away with the application.
    auto *server = new DeepLinkServer(QCoreApplication::instance());
    QPointer<XCallbackUrlManager> target(manager.get());
    // The manager is the context object, so Qt drops this connection when the manager is destroyed
    // and later links are no longer delivered to it.
    QObject::connect(server, &DeepLinkServer::linkReceived, manager.get(), [target](const QString &link) {
        if (target)
            target->handleDetached(link);
    });
    // Failing to listen is not fatal: the program goes on, and the links of its own command line
    // are still handled below.
    if (!server->listen())
        qCWarning(lcLinkServer, "Links of later starts cannot be received: %s",
                  qPrintable(server->errorString()));
    for (const QString &argument : arguments) {
        if (argument.startsWith(QLatin1String("quorvel:")))
            manager->handleDetached(argument);
    }
}

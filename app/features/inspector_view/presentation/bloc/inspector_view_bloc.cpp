/*
 * Works through the inspector's events and publishes what they lead to as new states. Broadcasts
 * and selection changes don't read by themselves: they add a request event, which requestData()
 * drops if a newer one is queued. A read runs getInspectorData(), then activeTimingChild(), and
 * publishes both results in one state. Archiving, cancelling and activating work on the record the
 * last read left in the state, so they do nothing while there is none; toggling completion takes
 * its uuid from the event instead. Code that touches the holder after a read first checks that it
 * still exists.
 */
#include "features/inspector_view/presentation/bloc/inspector_view_bloc.h"

#include "core/common/localization/localization.h"
#include "core/common/qv_exception.h"
#include "core/domain/model/qv_context.h"
#include "core/domain/model/qv_folder.h"
#include "core/domain/model/qv_project.h"
#include "core/domain/model/qv_task.h"
#include "core/domain/model/qv_timing.h"
#include "core/domain/repository/context_repository.h"
#include "core/domain/repository/folder_repository.h"
#include "core/domain/repository/project_repository.h"
#include "core/domain/repository/task_repository.h"
#include "core/domain/repository/timing_repository.h"
#include "core/domain/usecases/objects/set_object_status_use_case.h"
#include "core/domain/usecases/objects/toggle_object_completion_use_case.h"
#include "core/domain/util/data_change_notifier.h"
#include "core/presentation/widgets/delayed_call.h"
#include "features/inspector_view/domain/usecases/get_context_info_use_case.h"
#include "features/inspector_view/domain/usecases/get_folder_info_use_case.h"
#include "features/inspector_view/domain/usecases/get_project_info_use_case.h"
#include "features/lists/common/completion_sound_usecase.h"

#include <QtCore/QSet>
#include <QtCore/QTimer>

namespace {

// Moves a loaded object to the heap behind its base type, so that loadObject() can return every
// kind the same way; none becomes null.
template<typename T> std::shared_ptr<const QVObject> shared(std::optional<T> object)
{
    if (!object)
        return nullptr;
    return std::make_shared<const T>(std::move(*object));
}

} // namespace

// The state copies `uuid` before the member takes it by move: the base class is initialised first,
// so this order holds.
InspectorViewBloc::InspectorViewBloc(InspectorDependencies services, std::optional<QString> uuid,
                                     InspectorType type, QObject *parent)
    : Bloc(InspectorViewState { .selectedUuid = uuid }, parent)
    , m_services(std::move(services))
    , m_uuid(std::move(uuid))
    , m_type(type)
{
    // The connection is kept so that close() can cut it.
    m_listening = m_services.commands.changes->listen(this, [this](const DataChange &) { onDataChange(); });
}

InspectorViewBloc::~InspectorViewBloc()
{
    close();
}

// The connection goes first, so that no further broadcast reaches a holder that is being closed.
void InspectorViewBloc::close()
{
    QObject::disconnect(m_listening);
    Bloc::close();
}

void InspectorViewBloc::onDataChange()
{
    // The broadcasts of one turn of the event loop lead to one read.
    if (m_reloadPending)
        return;
    // Three broadcasts in one turn give one request: the first sets the flag, the other two return
    // above.
    m_reloadPending = true;
    // A delayed call, so that whoever waits for the application to settle also waits for this read.
    delayed_call::start(0, this, [this] {
        // Cleared before the event is added, so a broadcast that arrives from now on schedules a
        // read of its own.
        m_reloadPending = false;
        add(IVRequestDataEvent {});
    });
}

QCoro::Task<> InspectorViewBloc::onEvent(InspectorViewEvent event)
{
    if (std::holds_alternative<IVRequestDataEvent>(event)) {
        co_await requestData();
    } else if (const auto *selection = std::get_if<IVSelectionChangedEvent>(&event)) {
        InspectorViewState next = state();
        next.selectedUuid = selection->objectUuid;
        emit(std::move(next));
        // Queued instead of read at once, so that quick changes collapse. If selections a and b
        // are both waiting, each adds a request behind them; the first request finds the second in
        // the queue and is dropped, and only b is read.
        add(IVRequestDataEvent {});
    } else if (std::holds_alternative<IVArchiveObjectEvent>(event)) {
        co_await updateObjectStatus(QVObjectStatus::archived);
    } else if (std::holds_alternative<IVCancelObjectEvent>(event)) {
        co_await updateObjectStatus(QVObjectStatus::cancelled);
    } else if (std::holds_alternative<IVActivateObjectEvent>(event)) {
        co_await activateObject();
    } else if (const auto *toggle = std::get_if<IVToggleCompletionEvent>(&event)) {
        co_await toggleCompletion(*toggle);
    }
}

QCoro::Task<> InspectorViewBloc::requestData()
{
    // A newer request waits behind this one: it reads the same data later, so this read is dropped.
    for (const InspectorViewEvent &queued : queuedEvents())
        if (std::holds_alternative<IVRequestDataEvent>(queued))
            co_return;
    // The selection wins over the uuid given at construction. With p1 given and p2 selected, p2 is
    // read; once the selection is none, p1 is read again.
    const std::optional<QString> uuid = state().selectedUuid ? state().selectedUuid : m_uuid;
    if (!uuid) {
        InspectorViewState next = state();
        next.inspectorData = nullptr;
        emit(std::move(next));
        co_return;
    }
    // Counted before the read, so one that finds nothing counts as well; dropped requests do not.
    ++m_loadCount;
    // The holder can be deleted while a read is suspended. After each await `self` is checked
    // before any member is touched.
    QPointer<InspectorViewBloc> self(this);
    std::optional<InspectorItemData> item = co_await getInspectorData(*uuid);
    if (!self)
        co_return;
    if (!item) {
        InspectorViewState next = state();
        next.inspectorData = nullptr;
        emit(std::move(next));
        co_return;
    }
    std::shared_ptr<const QVObject> child = co_await activeTimingChild(item->uuid);
    if (!self)
        co_return;
    // The state is taken after the awaits, not before, so that this update starts from the current
    // one and replaces just these two fields.
    InspectorViewState next = state();
    next.inspectorData = std::make_shared<const InspectorData>(InspectorData { std::move(*item) });
    next.activeTimingChildObject = std::move(child);
    emit(std::move(next));
}

// Reads the object of the holder's type, then its parent for the title. The result is none only
// when the object itself is missing; a missing parent merely gives the "no parent" text.
QCoro::Task<std::optional<InspectorItemData>> InspectorViewBloc::getInspectorData(QString uuid)
{
    const QString noFolder = translate(QStringLiteral("no_folder_title"));
    switch (m_type) {
    case InspectorType::project: {
        const inspector::GetProjectInfoUseCase projectInfo(uuid, m_services.projects, m_services.contexts,
                                                           m_services.settings, m_services.deviceSettings);
        const std::optional<inspector::ProjectInfo> project = co_await projectInfo.call();
        if (!project)
            co_return std::nullopt;
        std::optional<inspector::FolderInfo> parent;
        if (project->parentUuid)
            parent =
                co_await inspector::GetFolderInfoUseCase { *project->parentUuid, m_services.folders }.call();
        // The parent's uuid is passed on only if that folder was found. Otherwise the item counts
        // as having no parent, and activateObject() has no folder to check.
        InspectorItemData item(project->uuid, project->title, project->memo, QVObjectType::project,
                               project->completionDate,
                               parent ? std::optional<QString>(parent->uuid) : std::nullopt,
                               project->isFavorite, project->isCompleted);
        item.parentTitle = parent ? parent->title : noFolder;
        item.datesInfo = project->datesInfo;
        item.contextInfoList = project->contextInfoList;
        item.cancelled = project->cancelled;
        item.archived = project->archived;
        co_return item;
    }
    case InspectorType::folder: {
        const std::optional<inspector::FolderInfo> folder =
            co_await inspector::GetFolderInfoUseCase { uuid, m_services.folders }.call();
        if (!folder)
            co_return std::nullopt;
        std::optional<inspector::FolderInfo> parent;
        if (folder->parentUuid)
            parent =
                co_await inspector::GetFolderInfoUseCase { *folder->parentUuid, m_services.folders }.call();
        InspectorItemData item(folder->uuid, folder->title, folder->memo, QVObjectType::folder, std::nullopt,
                               parent ? std::optional<QString>(parent->uuid) : std::nullopt,
                               folder->isFavorite, false);
        item.parentTitle = parent ? parent->title : noFolder;
        item.cancelled = folder->cancelled;
        item.archived = folder->archived;
        co_return item;
    }
    case InspectorType::context: {
        const std::optional<inspector::ContextInfo> context =
            co_await inspector::GetContextInfoUseCase { uuid, m_services.contexts }.call();
        if (!context)
            co_return std::nullopt;
        std::optional<inspector::ContextInfo> parent;
        if (context->parentUuid)
            parent = co_await inspector::GetContextInfoUseCase { *context->parentUuid, m_services.contexts }
                         .call();
        // The parent uuid stays none even when a parent exists; only its title is handed on.
        InspectorItemData item(context->uuid, context->title, context->memo, QVObjectType::context,
                               std::nullopt, std::nullopt, context->isFavorite, false);
        item.parentTitle = parent ? parent->title : translate(QStringLiteral("no_context_title"));
        co_return item;
    }
    }
    co_return std::nullopt;
}

// Finds the object whose timing runs and returns it if the inspected uuid is among its ancestors.
// No running timing, an object that can't be loaded or one that lies elsewhere all give null.
QCoro::Task<std::shared_ptr<const QVObject>> InspectorViewBloc::activeTimingChild(QString inspectedUuid)
{
    const std::optional<QVTiming> timing = co_await m_services.timings->getGlobalActiveTiming();
    // A timing on the inspected object itself does not count as one below it.
    if (!timing || timing->parentUuid == inspectedUuid)
        co_return std::shared_ptr<const QVObject>();
    std::shared_ptr<const QVObject> timed = co_await loadObject(timing->parentType, timing->parentUuid);
    if (!timed)
        co_return std::shared_ptr<const QVObject>();
    QStringList ancestors;
    // Tasks and projects reach a context through their context lists and not through their
    // parents, so they need another path than the remaining pairs of types.
    const bool byContexts = m_type == InspectorType::context &&
        (timing->parentType == QVObjectType::task || timing->parentType == QVObjectType::project);
    if (byContexts) {
        // A task or project lies inside a context through the contexts it carries, and through
        // their ancestors: all of them in one read.
        const QStringList contextUuids = timing->parentType == QVObjectType::task
            ? static_cast<const QVTask &>(*timed).contextUuids
            : static_cast<const QVProject &>(*timed).contextUuids;
        // Each path ends with the context's own uuid, so a context carried directly is found too.
        // With c1 inspected and a timed task that carries c2, a child of c1, the path is c1, c2
        // and the task is returned.
        const QHash<QString, QStringList> paths = co_await breadcrumbs(QVObjectType::context, contextUuids);
        // A uuid without a path adds an empty list, that is, nothing.
        for (const QString &uuid : contextUuids)
            ancestors += paths.value(uuid);
    } else {
        ancestors = co_await ancestorUuids(*timed);
    }
    co_return ancestors.contains(inspectedUuid) ? timed : nullptr;
}

// Callers cast the result by `type`, so each case must return the class that belongs to its type.
// Other types give null, which activeTimingChild() treats as no child.
QCoro::Task<std::shared_ptr<const QVObject>> InspectorViewBloc::loadObject(QVObjectType type, QString uuid)
{
    using Result = std::shared_ptr<const QVObject>;
    switch (type) {
    case QVObjectType::task:
        co_return shared(co_await m_services.tasks->getObject(uuid));
    case QVObjectType::project:
        co_return shared(co_await m_services.projects->getProject(uuid));
    case QVObjectType::folder:
        co_return shared(co_await m_services.folders->getFolder(uuid));
    case QVObjectType::context:
        co_return shared(co_await m_services.contexts->getContext(uuid));
    default:
        co_return Result();
    }
}

// Asks the repository that matches the object's type. Other types give an empty list and so never
// count as lying below the inspected object.
QCoro::Task<QStringList> InspectorViewBloc::ancestorUuids(const QVObject &object)
{
    // Breadcrumb reads stop at a uuid they have passed, so a parent loop in synced data ends.
    switch (object.objectType()) {
    case QVObjectType::task:
        co_return co_await m_services.tasks->getParentUuidBreadcrumb(object.uuid);
    case QVObjectType::project:
        co_return co_await m_services.projects->getParentUuidBreadcrumb(object.uuid);
    case QVObjectType::folder:
        co_return co_await m_services.folders->getParentUuidBreadcrumb(object.uuid);
    case QVObjectType::context:
        co_return co_await m_services.contexts->getParentUuidBreadcrumb(object.uuid);
    default:
        co_return QStringList();
    }
}

// `type` reaches only the injected function. The fallback always reads from the context
// repository, so callers must pass contexts.
QCoro::Task<QHash<QString, QStringList>> InspectorViewBloc::breadcrumbs(QVObjectType type, QStringList uuids)
{
    if (uuids.isEmpty())
        co_return QHash<QString, QStringList>();
    if (m_services.uuidBreadcrumbs)
        co_return co_await m_services.uuidBreadcrumbs(type, std::move(uuids));
    QHash<QString, QStringList> paths;
    for (const QString &uuid : uuids)
        paths.insert(uuid, co_await m_services.contexts->getParentUuidBreadcrumb(uuid));
    co_return paths;
}

// Throws for a context, so a status event on a context with loaded data ends in an exception
// instead of a command.
QVObjectType InspectorViewBloc::statusObjectType() const
{
    switch (m_type) {
    case InspectorType::folder:
        return QVObjectType::folder;
    case InspectorType::project:
        return QVObjectType::project;
    case InspectorType::context:
        break;
    }
    throw QVException(QStringLiteral("Contexts have no status to change"));
}

QCoro::Task<> InspectorViewBloc::updateObjectStatus(QVObjectStatus status)
{
    // This copy of the pointer keeps the record alive through the await, even if a new state
    // replaces it meanwhile. It also means the change applies to the object that was loaded, not
    // to a selection still waiting to be read.
    const std::shared_ptr<const InspectorData> data = state().inspectorData;
    if (!data)
        co_return;
    const SetObjectStatusUseCase command(m_services.commands, data->itemData.uuid, statusObjectType(),
                                         status);
    co_await command.exec();
}

// Resets the object to the default status unless the folder directly above it is cancelled; then
// it reports a folder and changes nothing.
QCoro::Task<> InspectorViewBloc::activateObject()
{
    const std::shared_ptr<const InspectorData> data = state().inspectorData;
    if (!data)
        co_return;
    // Determined before the walk, so that a context throws before any folder is read.
    const QVObjectType type = statusObjectType();
    // Walks up the unbroken run of cancelled folders above the object. Synced data can hold a
    // parent loop: a folder seen before ends the walk.
    QPointer<InspectorViewBloc> self(this);
    std::optional<QVFolder> highest;
    // Starts with the object's own uuid, so a folder that is its own ancestor ends the walk as
    // well.
    QSet<QString> seen { data->itemData.uuid };
    std::optional<QString> parentUuid = data->itemData.parentUuid;
    while (parentUuid && !seen.contains(*parentUuid)) {
        seen.insert(*parentUuid);
        std::optional<QVFolder> folder = co_await m_services.folders->getFolder(*parentUuid);
        if (!self)
            co_return;
        // A missing folder or one that isn't cancelled ends the run; cancelled folders further up
        // no longer matter.
        if (!folder || folder->objectStatus != QVObjectStatus::cancelled)
            break;
        // Must come before the move below, which empties the folder it reads from.
        parentUuid = folder->parentUuid;
        highest = std::move(folder);
    }
    // Holds the outermost folder of the run. For a project in cancelled folder B inside cancelled
    // folder A, A is reported. If B is not cancelled, the walk stops there and the project is
    // activated although A is cancelled.
    if (highest) {
        InspectorViewState next = state();
        // The id is left out here, so its default initialiser draws a new one from nextId().
        next.cancelledObjectInfo = std::make_shared<const CancelledObjectInfo>(
            CancelledObjectInfo { highest->uuid, highest->title });
        emit(std::move(next));
        co_return;
    }
    const SetObjectStatusUseCase command(m_services.commands, data->itemData.uuid, type,
                                         QVObjectStatus::defaultStatus);
    co_await command.exec();
}

// Toggles the project named by the event, whatever the pane has loaded.
QCoro::Task<> InspectorViewBloc::toggleCompletion(IVToggleCompletionEvent event)
{
    const ToggleObjectCompletionUseCase command =
        ToggleObjectCompletionUseCase::usingUuid(event.isComplete, false, QVObjectType::project, event.uuid);
    co_await command.call(m_services.commands);
    // Reached only once the command has finished; if it throws, no sound is requested.
    CompletionSoundUsecase sound;
    // The sound gets the flag from before the toggle, the same value as the command.
    sound.isCompleted = event.isComplete;
    co_await sound.exec(m_services.settings);
}

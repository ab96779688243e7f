/*
 * Holds one object and at most one day in memory, and turns a paste into a run of
 * CopyObjectUsecase. Both copy methods set or clear the day and then go through hold, which reads
 * the object from its repository and announces the change. init must come first, because hold and
 * pasteToParent reach the stores through services, which throws until then. canPaste is the gate
 * for pastes, and pasteToParent asks it again itself.
 */
#include "features/clipboard/clipboard_manager.h"

#include "core/common/qv_exception.h"
#include "core/domain/model/qv_folder.h"
#include "core/domain/model/qv_project.h"
#include "core/domain/model/qv_task.h"
#include "core/domain/repository/transaction_runner.h"
#include "core/domain/usecases/objects/repository_getter_mixin.h"
#include "core/domain/util/data_change_notifier.h"
#include "core/presentation/widgets/lists/list_item_info.h"
#include "features/clipboard/copy_object_usecase.h"

namespace {

// The row's class decides, tested in this order; a row that matches none of the listed classes
// counts as a context.
QVObjectType typeOfRow(const ListItemInfo &row)
{
    if (dynamic_cast<const ImageItemInfo *>(&row) || dynamic_cast<const AudioItemInfo *>(&row) ||
        dynamic_cast<const FileItemInfo *>(&row))
        return QVObjectType::resource;
    if (dynamic_cast<const TaskItemInfo *>(&row))
        return QVObjectType::task;
    if (dynamic_cast<const ProjectItemInfo *>(&row))
        return QVObjectType::project;
    if (dynamic_cast<const FolderItemInfo *>(&row))
        return QVObjectType::folder;
    if (dynamic_cast<const FileFolderItemInfo *>(&row))
        return QVObjectType::fileFolder;
    return QVObjectType::context;
}

bool isHeldKind(QVObjectType type)
{
    return type == QVObjectType::folder || type == QVObjectType::project || type == QVObjectType::context ||
        type == QVObjectType::task;
}

// An object of another class, such as a context, gives none, which compares unequal to every
// status.
std::optional<QVObjectStatus> statusOf(const QVObject &object)
{
    if (const auto *task = dynamic_cast<const QVTask *>(&object))
        return task->objectStatus;
    if (const auto *project = dynamic_cast<const QVProject *>(&object))
        return project->objectStatus;
    if (const auto *folder = dynamic_cast<const QVFolder *>(&object))
        return folder->objectStatus;
    return std::nullopt;
}

} // namespace

void ClipboardManager::init(ObjectCommandDependencies services)
{
    m_services = std::move(services);
}

const ObjectCommandDependencies &ClipboardManager::services() const
{
    if (!m_services)
        throw QVException(QStringLiteral("The clipboard was used before it was set up"));
    return *m_services;
}

QCoro::Task<> ClipboardManager::copyToClipboard(std::shared_ptr<const ListItemInfo> row,
                                                std::optional<QDateTime> selectedDate)
{
    m_heldDate = std::move(selectedDate);
    co_await hold(row->uuid, typeOfRow(*row));
}

QCoro::Task<> ClipboardManager::copyToClipboardByUuid(QString uuid, QVObjectType type)
{
    // A day left by an earlier row copy belongs to that row's object, not to this one.
    m_heldDate.reset();
    co_await hold(std::move(uuid), type);
}

QCoro::Task<> ClipboardManager::hold(QString uuid, QVObjectType type)
{
    if (isHeldKind(type)) {
        // The read completes before m_heldObject is assigned, so a missing object or a failing
        // read keeps the object held before. The id is not moved into the call because the error
        // text and the notification still need it.
        std::shared_ptr<QVObject> object =
            co_await repositoryByType(services().transactions->repositories(), type)->getObject(uuid);
        if (!object)
            throw QVException(QStringLiteral("Object not found: ") + uuid);
        m_heldObject = std::move(object);
    }
    services().changes->notify(DataChange(type, uuid, EventType::clipboardChanged));
}

void ClipboardManager::clearClipboard()
{
    m_heldObject.reset();
    m_heldDate.reset();
}

bool ClipboardManager::canPaste(QVObjectType parentType) const
{
    if (!m_heldObject)
        return false;
    // Each kind that can be held fits exactly one parent type. The top level is asked for by type
    // too: a project pasted there passes folder.
    switch (m_heldObject->objectType()) {
    case QVObjectType::folder:
    case QVObjectType::project:
        return parentType == QVObjectType::folder;
    case QVObjectType::context:
        return parentType == QVObjectType::context;
    case QVObjectType::task:
        return parentType == QVObjectType::project;
    default:
        return false;
    }
}

bool ClipboardManager::canPasteToDailyPlan() const
{
    return m_heldObject &&
        (m_heldObject->objectType() == QVObjectType::task ||
         m_heldObject->objectType() == QVObjectType::project);
}

QCoro::Task<> ClipboardManager::pasteToParent(std::optional<QString> parentUuid, QVObjectType parentType,
                                              std::optional<QDateTime> endDate)
{
    // This also covers an empty clipboard, so `held` below is not null.
    if (!canPaste(parentType))
        co_return;
    // A day given by the caller replaces the one remembered from the row.
    if (endDate)
        m_heldDate = endDate;
    const std::shared_ptr<const QVObject> held = m_heldObject;
    const std::optional<QVObjectStatus> status = statusOf(*held);
    // Only an archived or cancelled source asks for a status reset.
    const bool resetStatus = status == QVObjectStatus::archived || status == QVObjectStatus::cancelled;
    // Taken and cleared before the await, so a second paste begun while the copy runs does not use
    // the day again. After a row copied on 5 March, the first paste gets 5 March and the next gets
    // none unless its caller passes a day.
    const std::optional<QDateTime> date = m_heldDate;
    // The day is used once; the object stays held.
    m_heldDate.reset();
    // Only the id and type are handed over: the usecase reads the stored object again, so the copy
    // has the content at the time of the paste.
    co_await CopyObjectUsecase(services(), held->uuid, held->objectType(), std::move(parentUuid), date,
                               resetStatus)
        .exec();
}

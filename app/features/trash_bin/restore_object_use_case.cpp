/*
 * Restores one deleted object and what belongs with it. call() loads the object, then runs
 * restoreIn() in a transaction, where a Rules instance walks up to the parents, saves the object
 * and walks down to its deleted content. The walks share a set of visited objects, a set of
 * contexts that need no restoring and a single time stamp, so a Rules instance belongs to one
 * restore. The kinds it touched travel back through a shared set, from which call() builds the
 * notification after the transaction has ended.
 */
#include "features/trash_bin/restore_object_use_case.h"

#include "core/domain/model/qv_checklist.h"
#include "core/domain/model/qv_context.h"
#include "core/domain/model/qv_folder.h"
#include "core/domain/model/qv_project.h"
#include "core/domain/model/qv_task.h"
#include "core/domain/repository/checklist_repository.h"
#include "core/domain/repository/context_repository.h"
#include "core/domain/repository/folder_repository.h"
#include "core/domain/repository/project_repository.h"
#include "core/domain/repository/task_repository.h"
#include "core/domain/repository/transaction_runner.h"
#include "core/domain/usecases/objects/repository_getter_mixin.h"
#include "core/domain/util/data_change_notifier.h"
#include "core/domain/util/date_time_ext.h"
#include "core/domain/util/repetition_helper.h"

namespace {

// The statuses that deleted subfolders, projects and tasks must have to come back with their
// container. Child contexts are read without this filter, and the object the restore starts from
// is not checked against it.
const QList<QVObjectStatus> restoredStatuses = { QVObjectStatus::defaultStatus, QVObjectStatus::cancelled };

// The exception leaves the transaction's coroutine, so a missing parent stops the whole restore
// instead of leaving an object under nothing.
template<typename T> T required(std::optional<T> object, const QString &uuid)
{
    if (!object)
        throw RestoreObjectNotFoundException(QStringLiteral("Object not found: %1").arg(uuid));
    return std::move(*object);
}

} // namespace

// The rules of one restore, inside its transaction. Each object is restored at most once: synced
// data can hold a parent loop, and a walk stops at an object it has seen.
class RestoreObjectUseCase::Rules
{
public:
    explicit Rules(Repositories &tx)
        : m_tx(tx)
    { }

    QSet<int> restoredTypes; // codes of QVObjectType

    // The context is marked as visited before its parent is read, which is what ends a loop: with
    // A under B and B under A, A asks for B, B finds A seen, then B is saved and after it A. The
    // parent is restored with restoreChildren false, so the siblings of this context stay deleted.
    // The calls need `this->` because the parameter hides the method's name.
    QCoro::Task<> context(QVContext context, bool restoreChildren = true)
    {
        if (!visit(QVObjectType::context, context.uuid))
            co_return;
        if (context.parentUuid && !context.parentUuid->isEmpty() &&
            !seen(QVObjectType::context, *context.parentUuid))
            co_await this->context(
                required(co_await m_tx.contexts().getContext(*context.parentUuid), *context.parentUuid),
                false);
        co_await reactivate(context);
        co_await m_tx.contexts().saveContext(context);
        if (!restoreChildren)
            co_return;
        for (QVContext child :
             co_await m_tx.contexts().getContextsByParent(context.uuid, { QVObjectState::deleted }))
            co_await this->context(std::move(child), true);
    }

    QCoro::Task<> folder(QVFolder folder, bool restoreChildren = true)
    {
        if (!visit(QVObjectType::folder, folder.uuid))
            co_return;
        // The parent is taken whatever its state: a folder that is not deleted is also saved again
        // with the new change time, and so are the folders above it.
        if (folder.parentUuid && !folder.parentUuid->isEmpty() &&
            !seen(QVObjectType::folder, *folder.parentUuid))
            co_await this->folder(
                required(co_await m_tx.folders().getFolder(*folder.parentUuid), *folder.parentUuid), false);
        co_await reactivate(folder);
        co_await m_tx.folders().saveFolder(folder);
        if (!restoreChildren)
            co_return;
        for (QVFolder child : co_await m_tx.folders().getFoldersByParent(
                 folder.uuid, { QVObjectState::deleted }, restoredStatuses))
            co_await this->folder(std::move(child), true);
        // By now this folder is in the visited set, so its projects do not read it again as their
        // parent.
        for (QVProject child : co_await m_tx.projects().getProjectsByParent(
                 folder.uuid, { QVObjectState::deleted }, restoredStatuses))
            co_await project(std::move(child), true);
    }

    QCoro::Task<> project(QVProject project, bool restoreChildren = true)
    {
        if (!visit(QVObjectType::project, project.uuid))
            co_return;
        if (project.parentUuid && !project.parentUuid->isEmpty() &&
            !seen(QVObjectType::folder, *project.parentUuid))
            co_await folder(
                required(co_await m_tx.folders().getFolder(*project.parentUuid), *project.parentUuid), false);
        co_await contextsIfNeeded(project.contextUuids);
        co_await reactivate(project);
        co_await m_tx.projects().saveProject(project);
        if (!restoreChildren)
            co_return;
        // A project reached as the parent of a task has returned above. This also keeps tasks()
        // from entering itself again through project().
        co_await tasks(co_await m_tx.tasks().getTasksByParent(project.uuid, { QVObjectState::deleted },
                                                              restoredStatuses));
    }

    QCoro::Task<> task(QVTask task) { co_await tasks({ std::move(task) }); }

    // Many tasks at once: their checklist items are read in one go, and items and tasks are written
    // in one batch each (thousands of tasks in a restored folder).
    QCoro::Task<> tasks(QList<QVTask> tasks)
    {
        QList<QVTask> restored;
        restored.reserve(tasks.size());
        for (QVTask &task : tasks) {
            // A task that is listed twice, or was restored earlier in this run, is dropped here
            // and so written once.
            if (!visit(QVObjectType::task, task.uuid))
                continue;
            // The project comes back without its other tasks, so restoring one task leaves its
            // deleted siblings in the trash.
            const QString projectUuid = task.parentUuid.value_or(QString());
            // The tasks of a restored project find it restored already; no need to read it again.
            if (!seen(QVObjectType::project, projectUuid))
                co_await project(required(co_await m_tx.projects().getProject(projectUuid), projectUuid),
                                 false);
            co_await contextsIfNeeded(task.contextUuids);
            restored.append(std::move(task));
        }
        if (restored.isEmpty())
            co_return;
        // The items must be looked up while `restored` still holds the tasks, since saveTasks()
        // below takes the list over.
        QList<QVChecklist> items = co_await deletedChecklists(restored);
        if (!items.isEmpty()) {
            const QDateTime now = co_await this->now();
            for (QVChecklist &item : items)
                reactivate(item, now);
            co_await m_tx.checklists().saveChecklists(std::move(items));
            restoredTypes.insert(int(QVObjectType::checklist));
        }
        const QDateTime now = co_await this->now();
        for (QVTask &task : restored)
            reactivate(task, now);
        co_await m_tx.tasks().saveTasks(std::move(restored));
    }

private:
    static QString keyOf(QVObjectType type, const QString &uuid)
    {
        // The kind is part of the key, so objects of two kinds with the same uuid count as two.
        return QString::number(int(type)) + QLatin1Char(':') + uuid;
    }
    bool seen(QVObjectType type, const QString &uuid) const { return m_visited.contains(keyOf(type, uuid)); }
    bool visit(QVObjectType type, const QString &uuid)
    {
        const QString key = keyOf(type, uuid);
        if (m_visited.contains(key))
            return false;
        m_visited.insert(key);
        // The kind is noted on entering an object, before it is saved, so the set is meaningful
        // once the whole run has succeeded.
        restoredTypes.insert(int(type));
        return true;
    }

    QCoro::Task<> reactivate(QVObject &object) { reactivate(object, co_await now()); }
    // These fields change together: the record is active again, counts as not yet synced and
    // carries the time of the restore.
    static void reactivate(QVObject &object, const QDateTime &now)
    {
        object.state = QVObjectState::active;
        object.isSynced = false;
        object.changedDate = now;
    }
    // One instant for the whole restore: the clock reads the stored time difference at each call.
    QCoro::Task<QDateTime> now()
    {
        if (!m_now)
            m_now = co_await m_tx.clock().now();
        co_return *m_now;
    }

    QCoro::Task<> contextsIfNeeded(QStringList uuids)
    {
        for (const QString &uuid : uuids) {
            // A context found not deleted stays so during the restore: it is read once.
            if (seen(QVObjectType::context, uuid) || m_liveContexts.contains(uuid))
                continue;
            // A deleted context returns with its parents but without its child contexts. One that
            // is not found is kept with the live ones, so unlike a missing folder or project it
            // does not stop the restore.
            std::optional<QVContext> found = co_await m_tx.contexts().getContext(uuid);
            if (found && found->state == QVObjectState::deleted)
                co_await context(std::move(*found), false);
            else
                m_liveContexts.insert(uuid);
        }
    }

    // The deleted checklist items the tasks bring back: those of a one-off task, those of a recurring
    // task's current occurrence day or, when that day has none, of the day an item changed last.
    QCoro::Task<QList<QVChecklist>> deletedChecklists(const QList<QVTask> &tasks)
    {
        // Checklist items are looked up by the task's internalId, so a task without one brings
        // back none.
        QList<ChecklistCountRequest> requests;
        requests.reserve(tasks.size());
        for (const QVTask &task : tasks)
            if (task.internalId)
                requests.append({ *task.internalId, occurrenceDay(task) });
        if (requests.isEmpty())
            co_return {};
        const QHash<qint64, QList<QVChecklist>> found =
            co_await m_tx.checklists().getChecklistsByTasks(requests, { QVObjectState::deleted });
        QList<QVChecklist> items;
        for (const QVTask &task : tasks) {
            if (!task.internalId)
                continue;
            const qint64 taskId = *task.internalId;
            if (auto it = found.constFind(taskId); it != found.constEnd() && !it->isEmpty()) {
                items.append(*it);
                continue;
            }
            if (!occurrenceDay(task))
                continue;
            // Example: a recurring task ends on 10 May at 15:00, so the first read asked for the
            // day that starts on 10 May at 00:00. If that day has no deleted items and the latest
            // date found is 3 May at 09:00, the items of 3 May come back. A one-off task has no
            // day and was skipped above.
            const std::optional<QDateTime> latest =
                co_await m_tx.checklists().getLatestTaskDate(taskId, { QVObjectState::deleted });
            // Reading endDate is valid here because occurrenceDay() has returned a day, which it
            // does when both a repetition and an end date are set.
            const QDateTime day =
                latest ? DateTimeExt::startOfDay(*latest) : DateTimeExt::startOfDay(*task.endDate);
            items.append(
                co_await m_tx.checklists().getChecklistsByParent(taskId, day, { QVObjectState::deleted }));
        }
        co_return items;
    }
    static std::optional<QDateTime> occurrenceDay(const QVTask &task)
    {
        // A repeating task without an end date has no occurrence day and is handled like a one-off
        // task.
        if (task.repetition && task.endDate)
            return DateTimeExt::startOfDay(*task.endDate);
        return std::nullopt;
    }

    Repositories &m_tx;
    QSet<QString> m_visited;
    // Contexts of restored objects that were found not deleted.
    QSet<QString> m_liveContexts;
    std::optional<QDateTime> m_now;
};

namespace {

// The object and the result set are taken by value, so this coroutine owns them and does not
// depend on the lambda in call() that started it. The kinds are copied out after the last write; a
// run that throws leaves `restored` untouched.
QCoro::Task<> restoreIn(Repositories &tx, std::shared_ptr<QVObject> object, QVObjectType type,
                        std::shared_ptr<QSet<int>> restored)
{
    RestoreObjectUseCase::Rules run(tx);
    switch (type) {
    case QVObjectType::context:
        co_await run.context(*std::dynamic_pointer_cast<QVContext>(object));
        break;
    case QVObjectType::folder:
        co_await run.folder(*std::dynamic_pointer_cast<QVFolder>(object));
        break;
    case QVObjectType::project:
        co_await run.project(*std::dynamic_pointer_cast<QVProject>(object));
        break;
    case QVObjectType::task:
        co_await run.task(*std::dynamic_pointer_cast<QVTask>(object));
        break;
    default:
        throw UnsupportedOperationException(
            QStringLiteral("Restoring this kind of object: %1").arg(enumText(type)));
    }
    *restored = run.restoredTypes;
}

} // namespace

RestoreObjectUseCase::RestoreObjectUseCase(std::shared_ptr<TransactionRunner> transactions,
                                           std::shared_ptr<DataChangeNotifier> changes,
                                           QVObjectType objectType, QString uuid)
    : m_transactions(std::move(transactions))
    , m_changes(std::move(changes))
    , m_objectType(objectType)
    , m_uuid(std::move(uuid))
{ }

QCoro::Task<> RestoreObjectUseCase::call()
{
    const std::shared_ptr<QVObject> object =
        co_await repositoryByType(m_transactions->repositories(), m_objectType)->getObject(m_uuid);
    // A missing object ends the call before a transaction is opened.
    if (!object)
        throw RestoreObjectNotFoundException(QStringLiteral("Object not found: %1").arg(m_uuid));
    auto restored = std::make_shared<QSet<int>>();
    const QVObjectType type = m_objectType;
    co_await m_transactions->transaction(
        [object, type, restored](Repositories &tx) { return restoreIn(tx, object, type, restored); });
    // After the commit, so lists, the tree and the sync trigger read what was written. A restore
    // brings back a whole subtree, whose uuids are not collected.
    DataChange change;
    // Restoring one task without checklist items, in a project that lies in a folder, marks
    // folder, project and task, since the parents were written as well.
    for (const QVObjectType restoredType :
         { QVObjectType::folder, QVObjectType::context, QVObjectType::project, QVObjectType::task,
           QVObjectType::checklist })
        if (restored->contains(int(restoredType)))
            change.markMany(restoredType);
    m_changes->notify(change);
}

/*
 * Deep-copies a folder, project, context or task with what belongs to it. copyObject first reads
 * the whole source subtree into a Snapshot of nodes, then builds the copies on a worker thread,
 * then saves them in one transaction, and finally sends a single change notice. The phases must
 * keep this order: reading ends before the first write, so a copy placed inside its own source is
 * not picked up and copied again. The nodes stay owned by the snapshot, and later phases refer to
 * them by plain pointers.
 */
#include "features/clipboard/copy_object_usecase.h"

#include "core/domain/model/field_names.h"
#include "core/domain/model/qv_checklist.h"
#include "core/domain/model/qv_context.h"
#include "core/domain/model/qv_event.h"
#include "core/domain/model/qv_folder.h"
#include "core/domain/model/qv_project.h"
#include "core/domain/model/qv_resource.h"
#include "core/domain/model/qv_task.h"
#include "core/domain/repository/checklist_repository.h"
#include "core/domain/repository/context_repository.h"
#include "core/domain/repository/event_repository.h"
#include "core/domain/repository/folder_repository.h"
#include "core/domain/repository/project_repository.h"
#include "core/domain/repository/resource_repository.h"
#include "core/domain/repository/task_repository.h"
#include "core/domain/repository/transaction_runner.h"
#include "core/domain/usecases/objects/checklist_helper.h"
#include "core/domain/usecases/objects/has_object_child_usecase.h"
#include "core/domain/usecases/objects/repository_getter_mixin.h"
#include "core/domain/util/data_change_notifier.h"
#include "core/domain/util/date_time_ext.h"
#include "core/domain/util/repetition_helper.h"
#include "core/domain/util/resource_helper.h"

#include <QtConcurrent/QtConcurrentRun>
#include <QtCore/QHash>
#include <QtCore/QSet>
#include <qcoro/qcorofuture.h>

#include <vector>

namespace {

// One object of the source subtree as it was read before the first write.
struct Node
{
    std::shared_ptr<QVObject> source;
    QVObjectType type = QVObjectType::task;
    // The date and the reset flag are set on the root only; addChild leaves them at their
    // defaults, so children keep no pasted day and no status reset.
    std::optional<QDateTime> date;
    bool resetStatus = false;
    // Each child is allocated on its own, so pointers to nodes stay valid when this vector grows.
    std::vector<std::unique_ptr<Node>> children;
    // Tasks: the occurrence whose checklist is copied (none for a one-off task), whether that
    // occurrence is seeded from the latest one first, its items and the attachments to link.
    std::optional<QDateTime> occurrence;
    bool seedChecklist = false;
    QList<QVChecklist> items;
    QList<QVResource> resources;
};

struct Snapshot
{
    std::unique_ptr<Node> root;
    // Both lists point into the tree owned by `root` and are valid only as long as the snapshot
    // lives.
    QList<Node *> projects;
    QList<Node *> tasks;
    // Every folder and context taken so far: synced data may hold parent loops, and the walk
    // stops where it has been.
    QSet<QString> seen;
};

Node *addChild(Node *parent, std::shared_ptr<QVObject> source, QVObjectType type)
{
    auto child = std::make_unique<Node>();
    child->source = std::move(source);
    child->type = type;
    parent->children.push_back(std::move(child));
    return parent->children.back().get();
}

// Records the id and returns true the first time; a repeated id returns false and the caller
// leaves that branch out.
bool firstVisit(Snapshot *snapshot, const QString &uuid)
{
    if (snapshot->seen.contains(uuid))
        return false;
    snapshot->seen.insert(uuid);
    return true;
}

bool isCopyable(QVObjectType type)
{
    return type == QVObjectType::folder || type == QVObjectType::project || type == QVObjectType::context ||
        type == QVObjectType::task;
}

// Folders and contexts bring their sub-trees; projects and tasks are listed for the batched reads.
QCoro::Task<> collectTree(ObjectCommandDependencies services, Node *node, Snapshot *snapshot)
{
    Repositories &repositories = services.transactions->repositories();
    const QString uuid = node->source->uuid;
    switch (node->type) {
    case QVObjectType::folder: {
        // An object reported as having no children is copied alone, which saves the reads below.
        if (!co_await HasObjectChildUsecase(services, uuid, QVObjectType::folder).exec())
            co_return;
        const QList<QVFolder> folders = co_await repositories.folders().getFoldersByParent(uuid);
        for (const QVFolder &folder : folders)
            if (firstVisit(snapshot, folder.uuid))
                co_await collectTree(services,
                                     addChild(node, std::make_shared<QVFolder>(folder), QVObjectType::folder),
                                     snapshot);
        // Archived projects stay behind; the repository's defaults are the states and statuses taken.
        const QList<QVProject> projects = co_await repositories.projects().getProjectsByParent(uuid);
        // Projects are not recursed into here, so they need no loop check; their tasks are fetched
        // together in collectProjectTasks.
        for (const QVProject &project : projects)
            snapshot->projects.append(
                addChild(node, std::make_shared<QVProject>(project), QVObjectType::project));
        break;
    }
    // A context brings only its active sub-contexts; the tasks linked to it are not collected.
    case QVObjectType::context: {
        if (!co_await HasObjectChildUsecase(services, uuid, QVObjectType::context).exec())
            co_return;
        const QList<QVContext> contexts =
            co_await repositories.contexts().getContextsByParent(uuid, { QVObjectState::active });
        for (const QVContext &context : contexts)
            if (firstVisit(snapshot, context.uuid))
                co_await collectTree(
                    services, addChild(node, std::make_shared<QVContext>(context), QVObjectType::context),
                    snapshot);
        break;
    }
    // Reached when the root itself is a project or a task. It joins the same lists, so the later
    // batched reads treat it like one found inside a folder.
    case QVObjectType::project:
        snapshot->projects.append(node);
        break;
    case QVObjectType::task:
        snapshot->tasks.append(node);
        break;
    default:
        break;
    }
}

// The open tasks of default status of every listed project, in one read.
QCoro::Task<> collectProjectTasks(ObjectCommandDependencies services, Snapshot *snapshot)
{
    QList<qint64> ids;
    // The batched read works by internal id, so a project without one is left out and is copied
    // without tasks.
    for (const Node *project : std::as_const(snapshot->projects))
        if (project->source->internalId)
            ids.append(*project->source->internalId);
    if (ids.isEmpty())
        co_return;
    QHash<qint64, QList<QVTask>> tasks =
        co_await services.transactions->repositories().tasks().getTasksByParents(ids);
    for (Node *project : std::as_const(snapshot->projects)) {
        if (!project->source->internalId)
            continue;
        const auto children = tasks.find(*project->source->internalId);
        if (children == tasks.end())
            continue;
        // The result is a local value, so the tasks are moved out of it and not copied.
        for (QVTask &task : *children)
            snapshot->tasks.append(
                addChild(project, std::make_shared<QVTask>(std::move(task)), QVObjectType::task));
    }
}

// False for an empty list.
bool anyActive(const auto &objects)
{
    return std::any_of(objects.begin(), objects.end(),
                       [](const auto &object) { return object.state == QVObjectState::active; });
}

// The checklist of one occurrence and the attachments of every listed task. A task whose active
// items and attachments are none copies neither (a fully ticked checklist stays behind).
QCoro::Task<> collectTaskContent(ObjectCommandDependencies services, Snapshot *snapshot)
{
    Repositories &repositories = services.transactions->repositories();
    const RepetitionHelper repetitions;
    QList<ChecklistCountRequest> requests;
    QList<qint64> ids;
    for (Node *node : std::as_const(snapshot->tasks)) {
        // The cast holds because only nodes of type task are put into this list.
        const auto &task = static_cast<const QVTask &>(*node->source);
        if (!task.internalId)
            continue;
        // A recurring task has a checklist per occurrence, so one day must be chosen: the pasted
        // day if there is one, otherwise the first repetition date worked out from the task's
        // events. Both are cut to the start of the day. A one-off task keeps none.
        if (task.repetition) {
            if (node->date) {
                node->occurrence = DateTimeExt::startOfDay(*node->date);
            } else {
                const QList<QVEvent> events = co_await repositories.events().getEventsByObject(task.uuid);
                node->occurrence = DateTimeExt::startOfDay(repetitions.getFirstRepetitionDate(events, task));
            }
        }
        ids.append(*task.internalId);
        requests.append({ *task.internalId, node->occurrence });
    }
    if (ids.isEmpty())
        co_return;
    const QHash<qint64, QList<QVChecklist>> items =
        co_await repositories.checklists().getChecklistsByTasks(requests);
    // Asks once which tasks have attachments at all, so the read per task below runs only for
    // those.
    const QSet<qint64> withFiles = co_await repositories.resources().getTaskIdsWithResources(ids);
    for (Node *node : std::as_const(snapshot->tasks)) {
        const auto &task = static_cast<const QVTask &>(*node->source);
        if (!task.internalId)
            continue;
        const qint64 id = *task.internalId;
        QList<QVResource> files;
        if (withFiles.contains(id)) {
            const QList<QVResource> linked =
                co_await repositories.resources().getResourcesByParent(id, QVObjectType::task);
            for (const QVResource &file : linked)
                if (file.state != QVObjectState::deleted)
                    files.append(file);
        }
        const QList<QVChecklist> occurrenceItems = items.value(id);
        // A recurring task's test looks at all its occurrences; a one-off task has only the one read.
        const bool hasContent = task.repetition
            ? co_await HasObjectChildUsecase(services, task.uuid, QVObjectType::task).exec()
            : anyActive(occurrenceItems) || anyActive(files);
        if (!hasContent)
            continue;
        node->items = occurrenceItems;
        node->resources = files;
        // True only for a recurring root pasted with a day whose occurrence has no items yet. It
        // implies that the node has both an occurrence and an internal id, which write
        // dereferences without a test.
        node->seedChecklist = task.repetition && node->date && occurrenceItems.isEmpty();
    }
}

// Finishes a fresh copy. copyTo takes the parent as a plain string, so a missing parent arrives as
// an empty one and is put back to none here for the top level. The copy is marked as not synced
// and starts with no changed fields. Taking T by its concrete type keeps the whole object when it
// is moved to the heap.
template<typename T> std::unique_ptr<QVObject> pasted(T copy, const std::optional<QString> &parentUuid)
{
    if (!parentUuid)
        copy.parentUuid.reset();
    copy.isSynced = false;
    copy.syncFields = {};
    return std::make_unique<T>(std::move(copy));
}

std::unique_ptr<QVObject> copyOf(const Node &node, const std::optional<QString> &parentUuid)
{
    const QString parent = parentUuid.value_or(QString());
    switch (node.type) {
    case QVObjectType::task:
        return pasted(static_cast<const QVTask &>(*node.source).copyTo(parent, node.date, node.resetStatus),
                      parentUuid);
    case QVObjectType::project:
        return pasted(
            static_cast<const QVProject &>(*node.source).copyTo(parent, node.date, node.resetStatus),
            parentUuid);
    case QVObjectType::folder:
        return pasted(static_cast<const QVFolder &>(*node.source).copyTo(parent, node.resetStatus),
                      parentUuid);
    // Contexts come here, since isCopyable and collectTree let no type in but the four.
    default:
        return pasted(static_cast<const QVContext &>(*node.source).copyTo(parent), parentUuid);
    }
}

// The copies of a snapshot, made before the transaction and off the interface thread. Folders,
// contexts and projects are saved one by one, parents first; the tasks, their checklist items and
// their attachment links follow in batches.
struct Copies
{
    // Filled parents first, because collectCopies adds an object before it goes into its children.
    std::vector<std::pair<const Node *, std::shared_ptr<QVObject>>> singles;
    QList<QVTask> tasks;
    std::vector<const Node *> taskNodes;
    QList<QVChecklist> items;
    // (index into `tasks`, attachment id)
    std::vector<std::pair<qsizetype, qint64>> links;
    // (index into `tasks`, its node): occurrences whose checklist is seeded in the transaction.
    std::vector<std::pair<qsizetype, const Node *>> seeded;
};

// Walks the tree from the top, giving each child the new id of its parent's copy, so the copied
// subtree links to itself and not to the source.
void collectCopies(const Node &node, const std::optional<QString> &parentUuid, Copies &copies)
{
    std::unique_ptr<QVObject> copy = copyOf(node, parentUuid);
    // Kept apart because the copy is moved away before the children or checklist items need its
    // id.
    const QString uuid = copy->uuid;
    if (node.type != QVObjectType::task) {
        copies.singles.emplace_back(&node, std::shared_ptr<QVObject>(std::move(copy)));
        for (const std::unique_ptr<Node> &child : node.children)
            collectCopies(*child, uuid, copies);
        return;
    }
    QVTask &task = static_cast<QVTask &>(*copy);
    // The position this task will have once it is appended at the end of the function. With two
    // tasks already in the list the index is 2, and the links and seeding entries recorded now
    // refer to the third task.
    const qsizetype index = copies.tasks.size();
    if (!node.resources.isEmpty()) {
        // As attaching marks its owner: changed, with the attachments among the changed fields.
        task.syncFields = { field_names::uuid, field_names::changedDate, field_names::resources };
        for (const QVResource &file : node.resources)
            if (file.internalId)
                copies.links.emplace_back(index, *file.internalId);
    }
    // The items do not exist yet, so only the pair is noted; node.items is empty in this case and
    // the loop below adds nothing.
    if (node.seedChecklist)
        copies.seeded.emplace_back(index, &node);
    for (const QVChecklist &item : node.items) {
        QVChecklist itemCopy = item.copyTo(uuid, true);
        itemCopy.isSynced = false;
        itemCopy.syncFields = {};
        copies.items.append(std::move(itemCopy));
    }
    copies.tasks.append(std::move(task));
    copies.taskNodes.push_back(&node);
}

QCoro::Task<> write(Repositories &tx, std::shared_ptr<const Copies> copies, DataChange *written)
{
    // Runs in list order, so a parent is stored before the objects that point to it.
    for (const auto &[node, copy] : copies->singles) {
        co_await repositoryByType(tx, node->type)->saveObject(*copy);
        written->add(node->type, copy->uuid);
    }
    // Checklist items, seeding entries and links come only from tasks, so without tasks there is
    // nothing left to write.
    if (copies->tasks.isEmpty())
        co_return;
    // The links at the end look up ids[index], so the ids must come back in the order of the tasks
    // passed in.
    const QList<qint64> ids = co_await tx.tasks().saveTasks(copies->tasks);
    for (const QVTask &task : copies->tasks)
        written->add(QVObjectType::task, task.uuid);
    if (!copies->items.isEmpty()) {
        co_await tx.checklists().saveChecklists(copies->items);
        for (const QVChecklist &item : copies->items)
            written->add(QVObjectType::checklist, item.uuid);
    }
    for (const auto &[index, node] : copies->seeded) {
        // The day's occurrence never had a checklist: it gets one from the latest, on the source.
        co_await ChecklistHelper::copyChecklistToIn(tx, node->source->uuid, *node->occurrence);
        // These items were created a moment ago inside the transaction and were not in the
        // snapshot, so they are read back through `tx` and copied here.
        QList<QVChecklist> items;
        for (const QVChecklist &item :
             co_await tx.checklists().getChecklistsByParent(*node->source->internalId, node->occurrence)) {
            QVChecklist itemCopy = item.copyTo(copies->tasks[index].uuid, true);
            itemCopy.isSynced = false;
            itemCopy.syncFields = {};
            written->add(QVObjectType::checklist, itemCopy.uuid);
            items.append(std::move(itemCopy));
        }
        // The seeding can still leave the day without items, and then there is nothing to save.
        if (!items.isEmpty())
            co_await tx.checklists().saveChecklists(std::move(items));
    }
    // One after the other, inside the transaction.
    for (const auto &[index, fileId] : copies->links)
        co_await tx.resources().saveResourceRelation(ids[index], QVObjectType::task, fileId);
}

QCoro::Task<> copyObject(ObjectCommandDependencies services, QString uuid, QVObjectType type,
                         std::optional<QString> parentUuid, std::optional<QDateTime> date, bool resetStatus)
{
    // Other types end here without a write or a change notice.
    if (!isCopyable(type))
        co_return;
    // Read again by id, because the object may have changed or been deleted since it was put on
    // the clipboard.
    std::shared_ptr<QVObject> source =
        co_await repositoryByType(services.transactions->repositories(), type)->getObject(uuid);
    if (!source || source->state == QVObjectState::deleted)
        co_return;

    // Shared, because the worker and the transaction callback each hold it while they use pointers
    // into the tree.
    const auto snapshot = std::make_shared<Snapshot>();
    snapshot->root = std::make_unique<Node>();
    snapshot->root->source = std::move(source);
    snapshot->root->type = type;
    snapshot->root->date = date;
    snapshot->root->resetStatus = resetStatus;
    // The root counts as visited from the start. If folder A holds B and B holds A, the walk takes
    // A and B and stops when it meets A again.
    snapshot->seen.insert(snapshot->root->source->uuid);
    // Each step feeds the next: the tree walk lists the projects, their tasks extend the task
    // list, and the content read goes over the completed list.
    co_await collectTree(services, snapshot->root.get(), snapshot.get());
    co_await collectProjectTasks(services, snapshot.get());
    co_await collectTaskContent(services, snapshot.get());

    // Nothing changes the snapshot after this point, so the worker reads it without a lock.
    const std::shared_ptr<const Copies> copies = co_await QtConcurrent::run([snapshot, parentUuid] {
        auto made = std::make_shared<Copies>();
        collectCopies(*snapshot->root, parentUuid, *made);
        return std::shared_ptr<const Copies>(std::move(made));
    });
    const auto written = std::make_shared<DataChange>();
    // The callback holds the snapshot because the copies point to its nodes. It starts from an
    // empty change record, so if it ran more than once the entries of an earlier run would not
    // remain.
    co_await services.transactions->transaction([snapshot, copies, written](Repositories &tx) {
        *written = {};
        return write(tx, copies, written.get());
    });
    // Sent once for the whole subtree and only after the transaction has finished; if it throws,
    // this line is not reached and listeners hear nothing.
    services.changes->notify(*written);
}

} // namespace

CopyObjectUsecase::CopyObjectUsecase(ObjectCommandDependencies services, QString uuid_, QVObjectType type_,
                                     std::optional<QString> parentUuid_, std::optional<QDateTime> date_,
                                     bool resetStatus_)
    : uuid(std::move(uuid_))
    , type(type_)
    , parentUuid(std::move(parentUuid_))
    , date(std::move(date_))
    , resetStatus(resetStatus_)
    , m_services(std::move(services))
{ }

// The fields are passed by value into the coroutine, so the task it returns does not depend on
// this object staying alive.
QCoro::Task<> CopyObjectUsecase::exec() const
{
    return copyObject(m_services, uuid, type, parentUuid, date, resetStatus);
}

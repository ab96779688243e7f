/*
 * Turns saves into text lines and back, replays them in memory, and checks a database against the
 * result. The killed child sends each save as a line; replaying the committed ones through
 * apply(), in commit order, gives the state the file must hold. The save stream also keeps such a
 * model while it runs and picks the targets of its next saves from the active objects and unlinked
 * attachments it lists. compare() then reads the objects back one at a time and stops at the first
 * difference, so a later mismatch stays unreported until the earlier one is gone.
 */
#include "crash_model.h"

#include "core/data/datasource/data_source.h"
#include "core/domain/model/qv_checklist.h"
#include "core/domain/model/qv_context.h"
#include "core/domain/model/qv_project.h"
#include "core/domain/model/qv_resource.h"
#include "core/domain/model/qv_sorting.h"
#include "core/domain/model/qv_task.h"
#include "support/test_support.h"

#include <algorithm>

namespace crash {

namespace {

// Indexed by CrashOp::Kind: toLine() looks a name up by the enum value and fromLine() takes the
// position found as the enum value. A kind added or moved in the enum must therefore be added or
// moved here too, or lines would be read back as another kind.
const char *const kindNames[] = { "context",          "project",        "task",   "checklist",
                                  "resource",         "attach",         "synced", "complete",
                                  "complete_project", "delete_project", "order" };

constexpr int activeState = int(QVObjectState::active);
constexpr int completedState = int(QVObjectState::completed);
constexpr int deletedState = int(QVObjectState::deleted);

// Takes the list by value, so sorting leaves the caller's list as it was. Duplicates are kept, so
// an entry stored twice still differs from one stored once.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

template<typename T> std::optional<T> stored(const std::shared_ptr<DataSource> &source, const QString &uuid)
{
    return testing_support::await(source->getObject<T>(uuid));
}

} // namespace

QString CrashOp::toLine() const
{
    // An empty field becomes "-", so a line has four parts whatever the kind: a context r7-0 gives
    // "context r7-0 - -". The uuids must hold no space or comma, as those separate the fields and
    // the list entries.
    return QStringList { QString::fromLatin1(kindNames[kind]), a.isEmpty() ? QStringLiteral("-") : a,
                         b.isEmpty() ? QStringLiteral("-") : b,
                         list.isEmpty() ? QStringLiteral("-") : list.join(QLatin1Char(',')) }
        .join(QLatin1Char(' '));
}

std::optional<CrashOp> CrashOp::fromLine(const QString &line)
{
    const QStringList parts = line.split(QLatin1Char(' '));
    if (parts.size() != 4)
        return std::nullopt;
    // QByteArray compares with a C string by content, so this finds the name by its text and not
    // by its pointer.
    const auto found = std::find(std::begin(kindNames), std::end(kindNames), parts[0].toLatin1());
    if (found == std::end(kindNames))
        return std::nullopt;
    const auto field = [](const QString &text) { return text == QStringLiteral("-") ? QString() : text; };
    CrashOp op;
    // The distance from the start of the table is the enum value: "attach" stands at index 5,
    // which is CrashOp::attach.
    op.kind = Kind(found - std::begin(kindNames));
    op.a = field(parts[1]);
    op.b = field(parts[2]);
    // Splitting an empty string would give a list with one empty entry, so for "-" the list is
    // left as it is, empty.
    if (parts[3] != QStringLiteral("-"))
        op.list = parts[3].split(QLatin1Char(','));
    return op;
}

// The saves must come in the order in which they were committed. The operator[] on m_tasks would
// add a blank task for an unknown uuid, so a save that changes a task relies on the earlier save
// that created it.
void CrashModel::apply(const CrashOp &op)
{
    switch (op.kind) {
    case CrashOp::context:
        m_contexts.append(op.a);
        break;
    case CrashOp::project:
        m_projects.insert(op.a, activeState);
        break;
    case CrashOp::task:
        m_tasks.insert(op.a, Task { op.b, activeState, op.list, false, {}, false });
        break;
    case CrashOp::checklist:
        m_checklists.insert(op.a, op.b);
        break;
    case CrashOp::resource:
        m_resources.insert(op.a, QString());
        break;
    case CrashOp::attach:
        // Replacing the empty parent takes the attachment out of loneAttachments(), so it is not
        // offered for linking again.
        m_resources.insert(op.a, op.b);
        m_tasks[op.b].attachments.append(op.a);
        m_tasks[op.b].synced = false;
        m_tasks[op.b].linksUnsent = true;
        break;
    case CrashOp::synced:
        m_tasks[op.a].synced = true;
        m_tasks[op.a].linksUnsent = false;
        break;
    case CrashOp::complete:
        // linksUnsent is left alone here: links that were waiting for an upload still wait after
        // the task is completed.
        m_tasks[op.a].state = completedState;
        m_tasks[op.a].synced = false;
        break;
    case CrashOp::completeProject:
    case CrashOp::deleteProject: {
        const int state = op.kind == CrashOp::completeProject ? completedState : deletedState;
        m_projects.insert(op.a, state);
        for (Task &task : m_tasks) {
            // Completed tasks follow too: deleting a project with one active and one completed
            // task makes both deleted. Completing the project leaves the completed one's state as
            // it was but still clears its sync flag.
            if (task.project == op.a && (task.state == activeState || task.state == completedState)) {
                task.state = state;
                task.synced = false;
            }
        }
        break;
    }
    case CrashOp::order:
        m_orders.insert(op.a, op.list);
        break;
    }
}

QStringList CrashModel::activeProjects() const
{
    QStringList result;
    // QMap iterates in key order, so the same saves give the same list, and an index drawn from a
    // seeded generator picks the same uuid. The order is that of text: r7-10 comes before r7-9.
    for (auto it = m_projects.begin(); it != m_projects.end(); ++it)
        if (it.value() == activeState)
            result.append(it.key());
    return result;
}

QStringList CrashModel::activeTasks() const
{
    QStringList result;
    for (auto it = m_tasks.begin(); it != m_tasks.end(); ++it)
        if (it->state == activeState)
            result.append(it.key());
    return result;
}

QStringList CrashModel::loneAttachments() const
{
    QStringList result;
    for (auto it = m_resources.begin(); it != m_resources.end(); ++it)
        if (it->isEmpty())
            result.append(it.key());
    return result;
}

// Tasks of any state are listed, so a manual order can also name completed ones.
QStringList CrashModel::tasksOf(const QString &project) const
{
    QStringList result;
    for (auto it = m_tasks.begin(); it != m_tasks.end(); ++it)
        if (it->project == project)
            result.append(it.key());
    return result;
}

// Passing a universe that includes the save in flight shows whether it landed. If that save
// created task r7-9, the model without it reports "unexpected task r7-9" when the file has the
// task, and the model with it reports "lost task r7-9" when the file has not.
QString CrashModel::compare(std::shared_ptr<DataSource> source, const CrashModel &universe,
                            bool syncFlags) const
{
    const auto mismatch = [](const QString &what, const QString &uuid) {
        return QStringLiteral("%1 %2").arg(what, uuid);
    };
    for (const QString &uuid : universe.m_contexts) {
        const bool expected = m_contexts.contains(uuid);
        const std::optional<QVContext> context = stored<QVContext>(source, uuid);
        if (context.has_value() != expected)
            return mismatch(QStringLiteral("context presence"), uuid);
    }
    for (auto it = universe.m_projects.begin(); it != universe.m_projects.end(); ++it) {
        const std::optional<QVProject> project = stored<QVProject>(source, it.key());
        if (!m_projects.contains(it.key())) {
            if (project)
                return mismatch(QStringLiteral("unexpected project"), it.key());
            continue;
        }
        if (!project || int(project->state) != m_projects.value(it.key()))
            return mismatch(QStringLiteral("project state"), it.key());
    }
    for (auto it = universe.m_tasks.begin(); it != universe.m_tasks.end(); ++it) {
        const std::optional<QVTask> task = stored<QVTask>(source, it.key());
        if (!m_tasks.contains(it.key())) {
            if (task)
                return mismatch(QStringLiteral("unexpected task"), it.key());
            continue;
        }
        // On a const map operator[] returns a copy and adds no entry; the reference keeps that
        // copy alive for the rest of the loop body.
        const Task &expected = m_tasks[it.key()];
        if (!task)
            return mismatch(QStringLiteral("lost task"), it.key());
        // A task without a parent reads as an empty project. The contexts are sorted on both sides
        // because their stored order does not matter.
        if (task->parentUuid.value_or(QString()) != expected.project || int(task->state) != expected.state ||
            sorted(task->contextUuids) != sorted(expected.contexts))
            return mismatch(QStringLiteral("task fields"), it.key());
        if (syncFlags && task->isSynced != expected.synced)
            return mismatch(QStringLiteral("task sync flag"), it.key());
        // The marking is demanded only when the task lists particular fields to upload; a task
        // with an empty syncFields passes.
        if (syncFlags && !expected.synced && expected.linksUnsent && !task->syncFields.isEmpty() &&
            !task->syncFields.contains(QStringLiteral("resources")))
            return mismatch(QStringLiteral("attachment link not marked for upload"), it.key());
        // Links are read from the attachments' side, through the task's internal id, so an
        // attachment linked to the wrong task shows up here as a missing or an extra one.
        QStringList linked;
        for (const QVResource &resource : testing_support::await(
                 source->getResourcesByParent(task->internalId.value_or(-1), QVObjectType::task)))
            linked.append(resource.uuid);
        if (sorted(linked) != sorted(expected.attachments))
            return mismatch(QStringLiteral("attachment links"), it.key());
    }
    for (auto it = universe.m_checklists.begin(); it != universe.m_checklists.end(); ++it) {
        const std::optional<QVChecklist> item = stored<QVChecklist>(source, it.key());
        if (item.has_value() != m_checklists.contains(it.key()))
            return mismatch(QStringLiteral("checklist item presence"), it.key());
        // The parent comes from the universe. No save moves an item to another task, so the model
        // would give the same one.
        if (item && item->parentUuid.value_or(QString()) != it.value())
            return mismatch(QStringLiteral("checklist item parent"), it.key());
    }
    // Presence is enough here, as the loop over the tasks has already compared the links.
    for (auto it = universe.m_resources.begin(); it != universe.m_resources.end(); ++it) {
        const std::optional<QVResource> resource = stored<QVResource>(source, it.key());
        if (resource.has_value() != m_resources.contains(it.key()))
            return mismatch(QStringLiteral("attachment presence"), it.key());
    }
    for (auto it = universe.m_orders.begin(); it != universe.m_orders.end(); ++it) {
        const std::optional<QVSorting> sorting =
            testing_support::await(source->getSorting(it.key(), QVSortingListType::project));
        if (!m_orders.contains(it.key())) {
            if (sorting)
                return mismatch(QStringLiteral("unexpected list order"), it.key());
            continue;
        }
        // Compared without sorting, since the sequence itself is what was saved.
        if (!sorting || sorting->listItems.value_or(QStringList()) != m_orders.value(it.key()))
            return mismatch(QStringLiteral("list order"), it.key());
    }
    return {};
}

} // namespace crash

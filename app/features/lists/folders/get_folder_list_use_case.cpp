/*
 * Builds one folder level as rows and sections, and brings a held one up to date with less work
 * than a full read. Full reads and patches after folder or project writes share read(): it loads
 * the stored order and the level's objects, sorts them, makes rows for those not in `kept`,
 * recounts kept ones and joins both by uuid into two sections. The ids returned with the rows have
 * to be handed back to patch(), which needs them for counting. A write of tasks alone bypasses
 * read() and recounts just the project rows.
 */
#include "features/lists/folders/get_folder_list_use_case.h"

#include "core/domain/model/qv_folder.h"
#include "core/domain/model/qv_project.h"
#include "core/domain/repository/folder_repository.h"
#include "core/domain/repository/project_repository.h"
#include "core/domain/repository/sorting_repository.h"
#include "core/domain/util/data_change.h"
#include "core/domain/util/list_sorter.h"
#include "core/domain/util/localization_helper.h"
#include "core/presentation/widgets/lists/list_info.h"
#include "features/lists/common/section_title_helper.h"

#include <QtCore/QHash>

namespace {

const QString oneStepActions = QStringLiteral("1_step_actions");

// Decides a pair before the stored order is considered: with "1_step_actions" as `a` the answer is
// greater, with it as `b` it is less, so it sorts behind its partner either way. Other pairs are
// left to the sorter.
PreConditionResult oneStepActionsLast(const QVObject *a, const QVObject *b)
{
    if (a->uuid == oneStepActions)
        return PreConditionResult::greater;
    if (b->uuid == oneStepActions)
        return PreConditionResult::less;
    return PreConditionResult::ignore;
}

} // namespace

// The base is initialised first, so `dependencies.rows` is read before the whole struct is moved
// into m_deps.
GetFolderListUseCase::GetFolderListUseCase(std::optional<QString> folderUuid,
                                           ObjectListDependencies dependencies)
    : ListItemsHelperMixin(dependencies.rows)
    , folderUuid(std::move(folderUuid))
    , m_deps(std::move(dependencies))
{ }

QString GetFolderListUseCase::listIdOf(const std::optional<QString> &folderUuid)
{
    return folderUuid ? *folderUuid : QStringLiteral("root_folders");
}

QCoro::Task<std::shared_ptr<const ListInfo>> GetFolderListUseCase::call()
{
    co_return (co_await read({}, false)).info;
}

QCoro::Task<GetFolderListUseCase::Rows> GetFolderListUseCase::getRows()
{
    return read({}, false);
}

// False at the root and for a folder that is not stored; archived children are then neither asked
// for nor counted.
QCoro::Task<bool> GetFolderListUseCase::isArchivedParent()
{
    if (!folderUuid)
        co_return false;
    const std::optional<QVFolder> folder = co_await m_deps.folders->getFolder(*folderUuid);
    co_return folder && folder->objectStatus == QVObjectStatus::archived;
}

QCoro::Task<GetFolderListUseCase::Rows> GetFolderListUseCase::read(QHash<QString, ListItemRef> kept,
                                                                   bool tasksWritten)
{
    const auto &folders = m_deps.folders;
    const auto &projects = m_deps.projects;
    const auto &sortings = m_deps.sortings;

    const std::optional<QVSorting> sorting =
        co_await sortings->getSorting(listIdOf(folderUuid), QVSortingListType::folder);
    const bool archivedParent = co_await isArchivedParent();
    QList<QVObjectStatus> statuses { QVObjectStatus::defaultStatus, QVObjectStatus::cancelled };
    if (archivedParent)
        statuses.append(QVObjectStatus::archived);
    const QList<QVObjectState> states { QVObjectState::active, QVObjectState::completed };

    // The root queries take no filters; the states and statuses built above apply only inside a
    // folder.
    const QList<QVFolder> subfolders = folderUuid
        ? co_await folders->getFoldersByParent(*folderUuid, states, statuses)
        : co_await folders->getRootFolders();
    const QList<QVProject> levelProjects = folderUuid
        ? co_await projects->getProjectsByParent(*folderUuid, states, statuses)
        : co_await projects->getRootProjects();
    ObjectsResult<QVProject> split = splitObjectsByState(levelProjects);

    Rows result;
    // The rows kept are counted again, the cancelled folders' without their archived children as
    // when they are made; the other rows are made anew.
    QHash<QString, qint64> keptIds;
    QHash<QString, qint64> keptDoneFolders;
    QList<QVFolder> openFolders;
    QList<QVFolder> doneFolders;
    for (const QVFolder &folder : subfolders) {
        // Only the cancelled status puts a folder in the completed section. An archived subfolder,
        // asked for inside an archived parent, stays among the open ones.
        const bool done = folder.objectStatus == QVObjectStatus::cancelled;
        (done ? doneFolders : openFolders).append(folder);
        // The id of a folder whose row is made anew goes straight to the result. The id of a kept
        // one waits in the map that decides how it is recounted.
        if (folder.internalId)
            (!kept.contains(folder.uuid) ? result.ids
                 : done                  ? keptDoneFolders
                                         : keptIds)
                .insert(folder.uuid, *folder.internalId);
    }
    // The task counts of the projects kept change only with their tasks.
    for (const QVProject &project : levelProjects)
        if (project.internalId)
            (kept.contains(project.uuid) && tasksWritten ? keptIds : result.ids)
                .insert(project.uuid, *project.internalId);
    // Takes the list by value, so filtering leaves the original whole: the full lists are still
    // needed below to place kept and new rows alike.
    const auto notKept = [&kept](auto objects) {
        objects.removeIf([&kept](const auto &object) { return kept.contains(object.uuid); });
        return objects;
    };

    // Folders and projects are sorted together through pointers to their common base. The pointers
    // lead into openFolders and split.active, so neither list may change until the open rows are
    // placed.
    QList<const QVObject *> openOrder;
    openOrder.reserve(openFolders.size() + split.active.size());
    for (const QVFolder &folder : openFolders)
        openOrder.append(&folder);
    for (const QVProject &project : split.active)
        openOrder.append(&project);
    ListSorter::sort<const QVObject *>(openOrder, oneStepActionsLast, sorting);

    const ProjectListItemsOptions projectOptions { .allowArchivedChildrenCount = archivedParent,
                                                   .includeContextsInfo = true };
    ListSorter::sort<QVProject>(split.completed);
    // Starts with the kept rows and gains the new ones, so the loops below can look up a row
    // without knowing where it came from.
    QHash<QString, ListItemRef> byUuid = kept;
    const auto add = [&byUuid](const QList<ListItemRef> &rows) {
        for (const ListItemRef &row : rows)
            byUuid.insert(row->uuid, row);
    };
    add(co_await mapToFolderListItems(notKept(openFolders), archivedParent));
    add(co_await mapToProjectListItems(notKept(split.active + split.completed), projectOptions));
    add(co_await mapToFolderListItems(notKept(doneFolders)));

    QList<ListItemRef> openRows;
    qsizetype openFolderRows = 0;
    for (const QVObject *object : openOrder) {
        // An object that gave no row is skipped, here and in the loops for done rows, so the
        // section titles count only rows that are listed.
        if (const ListItemRef row = byUuid.value(object->uuid)) {
            openRows.append(row);
            openFolderRows += dynamic_cast<const FolderItemInfo *>(row.get()) ? 1 : 0;
        }
    }
    QList<ListItemRef> doneRows;
    for (const QVFolder &folder : std::as_const(doneFolders))
        if (const ListItemRef row = byUuid.value(folder.uuid))
            doneRows.append(row);
    for (const QVProject &project : std::as_const(split.completed))
        if (const ListItemRef row = byUuid.value(project.uuid))
            doneRows.append(row);
    // keptIds can hold projects of either section, so both lists are passed. Its ids then join the
    // result, which lets a later patch recount the same rows.
    if (!keptIds.isEmpty()) {
        openRows = co_await withCountsNow(std::move(openRows), keptIds, archivedParent);
        doneRows = co_await withCountsNow(std::move(doneRows), keptIds, archivedParent);
        result.ids.insert(keptIds);
    }
    if (!keptDoneFolders.isEmpty()) {
        doneRows = co_await withCountsNow(std::move(doneRows), keptDoneFolders);
        result.ids.insert(keptDoneFolders);
    }

    auto info = std::make_shared<ListInfo>();
    if (!openRows.isEmpty()) {
        // With 5 open rows of which 2 are folders, the title counts 2 folders and 3 projects; a
        // kind without rows is left out.
        QStringList counts;
        if (openFolderRows > 0)
            counts.append(LocalizationHelper::folders(openFolderRows));
        if (openRows.size() > openFolderRows)
            counts.append(LocalizationHelper::projects(openRows.size() - openFolderRows));
        info->sections.append({ QStringLiteral("active"), counts.join(QStringLiteral(", ")), 0 });
        info->items = std::move(openRows);
    }
    if (!doneRows.isEmpty()) {
        // The last value is the index of the section's first row, so it is taken before the done
        // rows are appended: 5 after five open rows, 0 when there are none.
        info->sections.append({ QStringLiteral("completed"),
                                SectionTitleHelper::generateCompletedSectionTitle(doneRows),
                                int(info->items.size()) });
        info->items.append(doneRows);
    }
    result.info = std::move(info);
    co_return result;
}

QCoro::Task<std::optional<GetFolderListUseCase::Rows>>
GetFolderListUseCase::patch(ListInfo held, QHash<QString, qint64> ids, DataChange change)
{
    for (const QVObjectType kind : change.kinds())
        if (kind != QVObjectType::task && kind != QVObjectType::project && kind != QVObjectType::folder)
            co_return std::nullopt;
    const QSet<QString> folders = change.uuids(QVObjectType::folder).value_or(QSet<QString>());
    // The opened folder's own status decides which of its children are listed.
    if (folderUuid && folders.contains(*folderUuid))
        co_return std::nullopt;
    const QSet<QString> projects = change.uuids(QVObjectType::project).value_or(QSet<QString>());
    if (!folders.isEmpty() || !projects.isEmpty()) {
        // Which objects the level holds and their order come from the level's objects, read
        // again; only the rows of the objects written are made anew.
        QHash<QString, ListItemRef> kept;
        // A row without an id could not be recounted, so it is not kept. With rows f1, p1 and p2
        // and a write of p1, the rows f1 and p2 are kept and p1 is made anew.
        for (const ListItemRef &row : std::as_const(held.items))
            if (!folders.contains(row->uuid) && !projects.contains(row->uuid) && ids.contains(row->uuid))
                kept.insert(row->uuid, row);
        // One change can cover tasks as well as folders or projects; the flag then has the kept
        // project rows recounted too.
        co_return co_await read(std::move(kept), change.touches(QVObjectType::task));
    }
    // Tasks change only the task counts of the project rows.
    QHash<QString, qint64> projectIds;
    // The ids are gathered here because `held` is moved from further down. Folder rows are passed
    // over and keep their counts.
    for (const ListItemRef &row : std::as_const(held.items))
        if (dynamic_cast<const ProjectItemInfo *>(row.get()) && ids.contains(row->uuid))
            projectIds.insert(row->uuid, ids.value(row->uuid));
    Rows result;
    auto info = std::make_shared<ListInfo>(std::move(held));
    // Without project rows nothing is read, not even the parent's status, and the held list goes
    // back with its rows as they were.
    if (!projectIds.isEmpty())
        info->items = co_await withCountsNow(std::move(info->items), std::move(projectIds),
                                             co_await isArchivedParent());
    result.info = std::move(info);
    result.ids = std::move(ids);
    co_return result;
}

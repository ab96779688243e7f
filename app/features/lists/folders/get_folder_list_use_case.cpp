#include "features/lists/folders/get_folder_list_use_case.h"

#include "core/domain/model/qv_folder.h"
#include "core/domain/model/qv_project.h"
#include "core/domain/repository/folder_repository.h"
#include "core/domain/repository/project_repository.h"
#include "core/domain/repository/sorting_repository.h"
#include "core/domain/util/list_sorter.h"
#include "core/domain/util/localization_helper.h"
#include "core/presentation/widgets/lists/list_info.h"
#include "features/lists/common/section_title_helper.h"

#include <QtCore/QHash>

namespace {

const QString oneStepActions = QStringLiteral("1_step_actions");

PreConditionResult oneStepActionsLast(const QVObject *a, const QVObject *b)
{
    if (a->uuid == oneStepActions)
        return PreConditionResult::greater;
    if (b->uuid == oneStepActions)
        return PreConditionResult::less;
    return PreConditionResult::ignore;
}

} // namespace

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
    const auto &folders = m_deps.folders;
    const auto &projects = m_deps.projects;
    const auto &sortings = m_deps.sortings;

    const std::optional<QVSorting> sorting =
        co_await sortings->getSorting(listIdOf(folderUuid), QVSortingListType::folder);
    bool archivedParent = false;
    if (folderUuid) {
        const std::optional<QVFolder> folder = co_await folders->getFolder(*folderUuid);
        archivedParent = folder && folder->objectStatus == QVObjectStatus::archived;
    }
    QList<QVObjectStatus> statuses { QVObjectStatus::defaultStatus, QVObjectStatus::cancelled };
    if (archivedParent)
        statuses.append(QVObjectStatus::archived);
    const QList<QVObjectState> states { QVObjectState::active, QVObjectState::completed };

    const QList<QVFolder> subfolders = folderUuid
        ? co_await folders->getFoldersByParent(*folderUuid, states, statuses)
        : co_await folders->getRootFolders();
    const QList<QVProject> levelProjects = folderUuid
        ? co_await projects->getProjectsByParent(*folderUuid, states, statuses)
        : co_await projects->getRootProjects();
    ObjectsResult<QVProject> split = splitObjectsByState(levelProjects);

    QList<QVFolder> openFolders;
    QList<QVFolder> doneFolders;
    for (const QVFolder &folder : subfolders)
        (folder.objectStatus == QVObjectStatus::cancelled ? doneFolders : openFolders).append(folder);

    QList<const QVObject *> openOrder;
    openOrder.reserve(openFolders.size() + split.active.size());
    for (const QVFolder &folder : openFolders)
        openOrder.append(&folder);
    for (const QVProject &project : split.active)
        openOrder.append(&project);
    ListSorter::sort<const QVObject *>(openOrder, oneStepActionsLast, sorting);

    const ProjectListItemsOptions projectOptions { .allowArchivedChildrenCount = archivedParent,
                                                   .includeContextsInfo = true };
    const QList<ListItemRef> folderRows = co_await mapToFolderListItems(openFolders, archivedParent);
    const QList<ListItemRef> projectRows = co_await mapToProjectListItems(split.active, projectOptions);
    ListSorter::sort<QVProject>(split.completed);
    const QList<ListItemRef> doneProjectRows =
        co_await mapToProjectListItems(split.completed, projectOptions);

    auto info = std::make_shared<ListInfo>();
    if (!folderRows.isEmpty() || !projectRows.isEmpty()) {
        QStringList counts;
        if (!folderRows.isEmpty())
            counts.append(LocalizationHelper::folders(folderRows.size()));
        if (!projectRows.isEmpty())
            counts.append(LocalizationHelper::projects(projectRows.size()));
        info->sections.append({ QStringLiteral("active"), counts.join(QStringLiteral(", ")), 0 });
        QHash<QString, ListItemRef> byUuid;
        for (const ListItemRef &row : folderRows + projectRows)
            byUuid.insert(row->uuid, row);
        for (const QVObject *object : openOrder)
            if (const ListItemRef row = byUuid.value(object->uuid))
                info->items.append(row);
    }
    const QList<ListItemRef> doneRows = co_await mapToFolderListItems(doneFolders) + doneProjectRows;
    if (!doneRows.isEmpty()) {
        info->sections.append({ QStringLiteral("completed"),
                                SectionTitleHelper::generateCompletedSectionTitle(doneRows),
                                int(info->items.size()) });
        info->items.append(doneRows);
    }
    co_return info;
}

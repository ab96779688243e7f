/*
 * Collects the archived folders, projects and tasks the filter asks for into one flat list of
 * rows, with sections that mark where each kind begins. The kinds are loaded one after another,
 * containers first, because the uuids found in one step decide which objects the next step leaves
 * out. Each step loads, drops what lies in a listed container, maps the rest to rows and appends a
 * section.
 */
#include "features/lists/archive/get_archive_list_usecase.h"

#include "core/domain/model/qv_folder.h"
#include "core/domain/model/qv_project.h"
#include "core/domain/repository/folder_repository.h"
#include "core/domain/repository/project_repository.h"
#include "core/domain/repository/task_repository.h"
#include "core/domain/settings/app_settings.h"
#include "core/domain/util/localization_helper.h"
#include "core/presentation/widgets/lists/list_info.h"

#include <QtCore/QSet>

namespace {

// A section stores the index of its first row, so it must be added before its rows are. With 2
// folders and 3 projects the sections start at 0 and 2, and a tasks section would start at 5. An
// empty kind adds nothing, not even a title.
void addSection(ListInfo &info, const QString &id, const QString &title, const QList<ListItemRef> &rows)
{
    if (rows.isEmpty())
        return;
    info.sections.append({ id, title, int(info.items.size()) });
    info.items.append(rows);
}

// Keeps the objects whose direct parent is not in `containers`, in their old order. An object
// without a parent is kept, and an empty set keeps everything.
template<typename T> QList<T> outside(const QList<T> &objects, const QSet<QString> &containers)
{
    QList<T> kept;
    for (const T &object : objects)
        if (!object.parentUuid || !containers.contains(*object.parentUuid))
            kept.append(object);
    return kept;
}

template<typename T> QSet<QString> uuidsOf(const QList<T> &objects)
{
    QSet<QString> uuids;
    for (const T &object : objects)
        uuids.insert(object.uuid);
    return uuids;
}

} // namespace

// The base class is initialised before the members, so `rows` is read while `dependencies` is
// still whole; the move comes after it.
GetArchiveListUsecase::GetArchiveListUsecase(ObjectListDependencies dependencies)
    : ListItemsHelperMixin(dependencies.rows)
    , m_deps(std::move(dependencies))
{ }

QCoro::Task<std::shared_ptr<const ListInfo>> GetArchiveListUsecase::call(ArchiveListType listType)
{
    const QList<QVObjectStatus> archived { QVObjectStatus::archived };
    const QList<QVObjectState> activeAndCompleted { QVObjectState::active, QVObjectState::completed };
    auto info = std::make_shared<ListInfo>();
    // Both sets stay empty when their step is skipped. With the project filter no folder is
    // listed, so a project in an archived folder gets a row of its own.
    QSet<QString> archivedFolders;
    QSet<QString> archivedProjects;

    if (listType == ArchiveListType::all || listType == ArchiveListType::category) {
        const auto &folders = m_deps.folders;
        const QList<QVFolder> all = co_await folders->getAllFolders({ QVObjectState::active }, archived);
        // Taken from all archived folders, not just from the ones that get a row. A project in a
        // nested archived folder is therefore left out too, although only the outer folder is
        // listed.
        archivedFolders = uuidsOf(all);
        const QList<ListItemRef> rows = co_await mapToFolderListItems(outside(all, archivedFolders), true);
        addSection(*info, QStringLiteral("folders"), LocalizationHelper::folders(rows.size()), rows);
    }
    if (listType == ArchiveListType::all || listType == ArchiveListType::project) {
        const auto &projects = m_deps.projects;
        const QList<QVProject> all = co_await projects->getAllProjects(activeAndCompleted, archived);
        archivedProjects = uuidsOf(all);
        const QList<ListItemRef> rows = co_await mapToProjectListItems(
            outside(all, archivedFolders),
            { .allowArchivedChildrenCount = true, .includeContextsInfo = true });
        addSection(*info, QStringLiteral("projects"), LocalizationHelper::projects(rows.size()), rows);
    }
    if (listType == ArchiveListType::all || listType == ArchiveListType::task) {
        // These references point into `m_deps` and are used across suspensions, which is why the
        // use case has to outlive the call.
        const auto &tasks = m_deps.tasks;
        const auto &settings = m_deps.settings;
        const QList<QVTask> all = co_await tasks->getAllTasks(activeAndCompleted, archived);
        const bool showProjectNames = co_await settings->value(AppSettingKeys::showProjectNames);
        const ListItemsResult result = co_await prepareTaskListItems(
            outside(all, archivedProjects),
            { .fetchRepetitionEvents = false, .includeParentInfo = showProjectNames });
        // Done rows follow the open ones in the same section.
        const QList<ListItemRef> rows = result.activeItems + result.completedItems;
        addSection(*info, QStringLiteral("tasks"), LocalizationHelper::tasks(rows.size()), rows);
    }
    co_return info;
}

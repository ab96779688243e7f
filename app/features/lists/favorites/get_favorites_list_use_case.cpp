/*
 * Reads the favourites kind by kind and lays them out as one flat row list, with sections that
 * record where each kind begins. The whole list and the first screen share read(), which spends
 * one row budget across folders, contexts, projects and tasks in that fixed order. For a change to
 * a few tasks, readRowsOf() fetches their present rows and the order, and patch() works them into
 * a list already held, or declines so that the caller needs a whole read.
 */
#include "features/lists/favorites/get_favorites_list_use_case.h"

#include "core/domain/repository/task_repository.h"
#include "core/domain/settings/app_settings.h"
#include "core/domain/util/localization_helper.h"
#include "core/presentation/widgets/lists/list_info.h"
#include "features/lists/common/list_row_patch.h"

#include <limits>

namespace {

void addSection(ListInfo &info, const QString &id, const QString &title, const QList<ListItemRef> &rows)
{
    if (rows.isEmpty())
        return;
    // The start index must be taken before the rows are appended. With 3 folders and 2 contexts,
    // "folders" starts at 0 and "contexts" at 3, and the next section would start at 5.
    info.sections.append({ id, title, int(info.items.size()) });
    info.items.append(rows);
}

// Archiving clears the favourite flag, so an archived favourite only arrives from elsewhere; it
// belongs to the archive, not here.
template<typename T> QList<T> withoutArchived(QList<T> objects)
{
    // The list was taken by value, so the removal works on this function's own copy, and the order
    // of the remaining objects is kept.
    objects.removeIf([](const T &object) { return object.objectStatus == QVObjectStatus::archived; });
    return objects;
}

bool shows(FavoriteListType filter, FavoriteListType kind)
{
    return filter == FavoriteListType::all || filter == kind;
}

} // namespace

// The first base receives the complete dependencies before the second moves `rows` out of them.
// Bases are initialised in the order the class declares them, so swapping them there would hand
// over an emptied `rows`.
GetFavoritesListUseCase::GetFavoritesListUseCase(ObjectListDependencies dependencies)
    : FavoritesListMixin(dependencies)
    , ListItemsHelperMixin(std::move(dependencies.rows))
{ }

QCoro::Task<std::shared_ptr<const ListInfo>> GetFavoritesListUseCase::call(FavoriteListType listType)
{
    co_return (co_await read(listType, std::nullopt)).info;
}

QCoro::Task<GetFavoritesListUseCase::FirstScreen>
GetFavoritesListUseCase::getFirstScreen(FavoriteListType listType)
{
    return read(listType, kFirstScreenRows);
}

QCoro::Task<GetFavoritesListUseCase::FirstScreen>
GetFavoritesListUseCase::read(FavoriteListType listType, std::optional<qsizetype> screen)
{
    auto info = std::make_shared<ListInfo>();
    // One order sorts all four kinds; it is read once for the call.
    const std::optional<QVSorting> sorting = co_await getFavoritesSorting();
    // Counts the rows that may still be made. Without a screen limit it starts at the largest
    // qsizetype, so no list is cut and the early returns below are not reached.
    qsizetype room = screen.value_or(std::numeric_limits<qsizetype>::max());
    // Whether a section shown by the filter comes after a full screen: its rows wait for the whole read.
    const auto past = [&](FavoriteListType kind) { return shows(listType, kind) && room == 0; };
    // Only the objects on the screen become rows; the title counts them all.
    const auto onScreen = [&room]<typename T>(QList<T> objects) {
        // The budget carries over from kind to kind: with 80 rows, 50 folders leave 30, so 40
        // contexts are cut to 30 and nothing is left for projects.
        if (objects.size() > room)
            objects.resize(room);
        room -= objects.size();
        return objects;
    };
    const auto &settings = favoritesDependencies().settings;

    if (shows(listType, FavoriteListType::category)) {
        QList<QVFolder> folders = withoutArchived(co_await getFavoriteFolders(sorting));
        // Taken before the list is moved and cut, so 100 folders give a title for 100 above 80
        // rows.
        const qsizetype count = folders.size();
        const QList<ListItemRef> rows = co_await mapToFolderListItems(onScreen(std::move(folders)));
        addSection(*info, QStringLiteral("folders"), LocalizationHelper::folders(count), rows);
    }
    // Under the filter for all kinds, 80 folders use up the budget and the read ends here without
    // querying contexts. The result is then reported as not whole, even if no other favourites
    // exist.
    if (past(FavoriteListType::context))
        co_return FirstScreen { std::move(info), false };
    if (shows(listType, FavoriteListType::context)) {
        QList<QVContext> contexts = co_await getFavoriteContexts(sorting);
        const qsizetype count = contexts.size();
        const QList<ListItemRef> rows = co_await mapToContextListItems(onScreen(std::move(contexts)));
        addSection(*info, QStringLiteral("contexts"), LocalizationHelper::contexts(count), rows);
    }
    if (past(FavoriteListType::project))
        co_return FirstScreen { std::move(info), false };
    if (shows(listType, FavoriteListType::project)) {
        // Favourites are active objects only, so each project on the screen makes a row and the
        // title counts the same projects as the whole list's.
        QList<QVProject> projects = withoutArchived(co_await getFavoriteProjects(sorting));
        const qsizetype count = projects.size();
        const QList<ListItemRef> rows =
            co_await mapToProjectListItems(onScreen(std::move(projects)), { .includeContextsInfo = true });
        // The section ids are fixed keys, not shown text; the title is localised separately.
        addSection(*info, QStringLiteral("projects"), LocalizationHelper::projects(count), rows);
    }
    if (past(FavoriteListType::task))
        co_return FirstScreen { std::move(info), false };
    if (shows(listType, FavoriteListType::task)) {
        // Tasks are fetched without the order, unlike the other kinds; it is handed to
        // prepareTaskListItems below, which places the rows.
        QList<QVTask> tasks = withoutArchived(co_await getFavoriteTasks());
        const bool showProjectNames = co_await settings->value(AppSettingKeys::showProjectNames);
        // Only the rows on the screen read their details.
        const ListItemsResult rows =
            co_await prepareTaskListItems(std::move(tasks),
                                          { .fetchRepetitionEvents = false,
                                            .includeParentInfo = showProjectNames,
                                            .prepareCompletedTasks = false,
                                            .sorting = sorting,
                                            .wholeRows = screen ? std::optional(room) : std::nullopt });
        // All active rows are counted before the cut. With room for 30 and 45 active tasks, the
        // title says 45, the first 30 rows are added and the list is reported as not whole.
        const qsizetype count = rows.activeItems.size();
        addSection(*info, QStringLiteral("tasks"), LocalizationHelper::tasks(count),
                   count > room ? rows.activeItems.first(room) : rows.activeItems);
        if (count > room)
            co_return FirstScreen { std::move(info), false };
    }
    co_return FirstScreen { std::move(info), true };
}

// Has three outcomes: nullopt asks for a whole read, an empty row list means that none of the
// tasks belongs here now, and otherwise the rows are ready for patch(). The set is taken by value
// because the coroutine may suspend while its caller's set goes away.
QCoro::Task<std::optional<GetFavoritesListUseCase::ChangedRows>>
GetFavoritesListUseCase::readRowsOf(QSet<QString> uuids)
{
    QList<QVTask> read = co_await favoritesDependencies().tasks->getTasksByUuids(
        QStringList(uuids.cbegin(), uuids.cend()), { QVObjectState::active });
    // The rules of the whole read: active favourites, never archived.
    QList<QVTask> favorites;
    for (QVTask &task : read) {
        // Tested before the repetition, so a recurring task that has left the favourites is just
        // dropped and does not force a whole read.
        if (!task.isFavorite || task.objectStatus == QVObjectStatus::archived)
            continue;
        if (task.repetition)
            co_return std::nullopt;
        favorites.append(std::move(task));
    }
    ChangedRows changed;
    // Read even when no favourites remain, because patch() hands the order to the tasks section in
    // that case too.
    changed.sorting = co_await getFavoritesSorting();
    if (favorites.isEmpty())
        co_return changed;
    const bool showProjectNames =
        co_await favoritesDependencies().settings->value(AppSettingKeys::showProjectNames);
    // These options have to match those of read(), or a patched row would look different from the
    // same row after a whole read. No row limit is given, as only the changed tasks are prepared.
    const ListItemsResult rows = co_await prepareTaskListItems(std::move(favorites),
                                                               { .fetchRepetitionEvents = false,
                                                                 .includeParentInfo = showProjectNames,
                                                                 .prepareCompletedTasks = false,
                                                                 .sorting = changed.sorting });
    changed.rows = rows.activeItems;
    co_return changed;
}

std::optional<ListInfo> GetFavoritesListUseCase::patch(const ListInfo &held, FavoriteListType listType,
                                                       const QSet<QString> &uuids, const ChangedRows &changed)
{
    if (!shows(listType, FavoriteListType::task))
        return std::nullopt;
    if (!ListRowPatch::holdsOnlyPlaceableTasks(held, uuids))
        return std::nullopt;
    // Uses the order read together with the changed rows, not one remembered from the time the
    // held list was made.
    const ListRowPatch rows({ ListRowPatch::tasksSection(changed.sorting) });
    QHash<QString, QList<ListItemRef>> added;
    // The key must equal the section id that read() gives to tasks. When no changed rows exist the
    // map stays empty, so nothing is put in.
    if (!changed.rows.isEmpty())
        added.insert(QStringLiteral("tasks"), changed.rows);
    return rows.apply(held, uuids, added);
}

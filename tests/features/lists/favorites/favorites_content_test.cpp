/*
 * Checks which sections, order and row details the favourites query gives for seeded objects. Each
 * test writes its rows, then content() runs the query and keeps the result in a shared field, from
 * which section starts, titles and rows are read afterwards. Stored orders and settings are
 * changed between two loads, so that the second load shows their effect.
 */
#include "core/domain/repository/sorting_repository.h"
#include "core/domain/util/localization_helper.h"
#include "features/lists/favorites/get_favorites_list_use_case.h"
#include "support/project_lists_fixture.h"

using testing_support::await;

namespace {

class FavoritesContentTest : public ProjectListsTest
{
protected:
    // Builds a new use case for each load, so nothing held by an earlier one can hide a change in
    // rows, order or settings. It also replaces `last`, so pointers into the previous list must
    // not be used afterwards.
    QMap<QString, QStringList> content(FavoriteListType type)
    {
        GetFavoritesListUseCase useCase(listDependencies());
        last = await(useCase.call(type));
        return sectionsOf(*last);
    }
    // Reads `last`, so content() must have run before.
    QList<int> starts() const
    {
        QList<int> result;
        for (const ListSection &section : last->sections)
            result.append(section.startIndex);
        return result;
    }
    void storeOrder(const QStringList &uuids, QVObjectState state = QVObjectState::active)
    {
        QVSorting sorting;
        sorting.listType = QVSortingListType::favorites;
        sorting.listId = QStringLiteral("root_favorites");
        sorting.type = QVSortingType::manually;
        sorting.listItems = uuids;
        sorting.state = state;
        sorting.changedDate = now();
        // Awaited so that the order is stored before the next load.
        await(listDependencies().sortings->saveSorting(sorting));
    }
    qint64 context(const QString &uuid, ColumnMap extra = {})
    {
        return object(QStringLiteral("Context"), uuid, extra);
    }
    static ColumnMap favorite() { return { { QStringLiteral("favorite"), 1 } }; }
    static ColumnMap deleted() { return { { QStringLiteral("state"), 1 } }; }

    std::shared_ptr<const ListInfo> last;
};

TEST_F(FavoritesContentTest, TheFilterChoosesTheSectionsAndDoneObjectsAreNeverListed)
{
    folderRow("folder_a", favorite());
    folderRow("folder_b", favorite());
    task("task_a", favorite());
    task("task_b", favorite());
    task("task_c", favorite());
    // The control row: open like the tasks above, but without the favourite flag.
    task("not_a_favorite");
    // Completed, archived, cancelled and deleted favourites stay out.
    task("done", with(favorite(), completed()));
    task("archived_task", with(favorite(), withStatus(QVObjectStatus::archived)));
    task("cancelled_task", with(favorite(), withStatus(QVObjectStatus::cancelled)));
    task("deleted_task", with(favorite(), deleted()));
    folderRow("deleted_folder", with(favorite(), deleted()));
    folderRow("archived_folder", with(favorite(), withStatus(QVObjectStatus::archived)));
    project("archived_project", with(favorite(), withStatus(QVObjectStatus::archived)));
    project("done_project", with(favorite(), completed()));
    context("deleted_context", with(favorite(), deleted()));

    const QStringList folders { "folder_a", "folder_b" };
    const QStringList tasks { "task_a", "task_b", "task_c" };
    // Starts are positions in the flat item list: with every kind shown, two folders take 0 and 1,
    // so tasks start at 2, while a section shown alone starts at 0. For projects and contexts only
    // excluded favourites exist, and the expected result is no section at all, not an empty one.
    const struct
    {
        FavoriteListType type;
        QMap<QString, QStringList> sections;
        QList<int> starts;
    } cases[] = {
        { FavoriteListType::all, { { "folders", folders }, { "tasks", tasks } }, { 0, 2 } },
        { FavoriteListType::category, { { "folders", folders } }, { 0 } },
        { FavoriteListType::task, { { "tasks", tasks } }, { 0 } },
        { FavoriteListType::project, {}, {} },
        { FavoriteListType::context, {}, {} },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(toString(c.type).toStdString());
        QMap<QString, QStringList> shown = content(c.type);
        // Only membership matters here, so both sides are compared in sorted order.
        for (QStringList &uuids : shown)
            uuids = sorted(uuids);
        EXPECT_EQ(shown, c.sections);
        EXPECT_EQ(starts(), c.starts);
    }
    // The loop ends on the context filter, which leaves `last` without sections; the titles need
    // the full list again.
    content(FavoriteListType::all);
    // The titles carry the number of rows shown: the deleted and archived folders do not raise the
    // count above 2, nor do the four excluded tasks raise theirs above 3.
    EXPECT_EQ(last->sections.at(0).title, LocalizationHelper::folders(2));
    EXPECT_EQ(last->sections.at(1).title, LocalizationHelper::tasks(3));
}

TEST_F(FavoritesContentTest, OneManualOrderSortsEveryKindAndAResetOrderIsIgnored)
{
    folderRow("folder_a", favorite());
    folderRow("folder_b", favorite());
    context("context_a", favorite());
    context("context_b", favorite());
    project("project_a", favorite());
    project("project_b", favorite());
    task("task_a", favorite());
    task("task_b", favorite());
    const QMap<QString, QStringList> byDefault {
        { "folders", { "folder_a", "folder_b" } },
        { "contexts", { "context_a", "context_b" } },
        { "projects", { "project_a", "project_b" } },
        { "tasks", { "task_a", "task_b" } },
    };
    EXPECT_EQ(content(FavoriteListType::all), byDefault);
    // A QMap compares by key and says nothing about the order of sections, so the third place of
    // projects, after folders and contexts, is checked on the list itself.
    EXPECT_EQ(last->sections.at(2).id, "projects");

    // One list mixes all the kinds, and each section takes from it the relative order of its own
    // rows: task_b stands before task_a, so the tasks section shows them that way round.
    const QStringList reversed { "task_b", "project_b", "context_b", "folder_b",
                                 "task_a", "project_a", "context_a", "folder_a" };
    storeOrder(reversed);
    EXPECT_EQ(content(FavoriteListType::all),
              (QMap<QString, QStringList> {
                  { "folders", { "folder_b", "folder_a" } },
                  { "contexts", { "context_b", "context_a" } },
                  { "projects", { "project_b", "project_a" } },
                  { "tasks", { "task_b", "task_a" } },
              }));

    // A reset leaves the record, marked deleted: the default order again.
    QVSorting stored =
        *await(listDependencies().sortings->getSorting("root_favorites", QVSortingListType::favorites));
    // The record keeps its reversed uuids, so the default order can return only if the query heeds
    // the state.
    stored.state = QVObjectState::deleted;
    await(listDependencies().sortings->saveSorting(stored));
    EXPECT_EQ(content(FavoriteListType::all), byDefault);
}

TEST_F(FavoritesContentTest, ProjectNamesSettingDecidesTheTaskBreadcrumb)
{
    project("garden");
    taskIn("garden", "dig", favorite());
    content(FavoriteListType::task);
    ASSERT_EQ(last->items.size(), 1);
    // The cast gives null for a row of another kind, which the next assertion catches before the
    // row is read.
    const auto *row = dynamic_cast<const TaskItemInfo *>(last->items.at(0).get());
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(row->projectInfo.has_value());
    EXPECT_EQ(row->projectInfo->title, "garden");

    await(settings->setValue(AppSettingKeys::showProjectNames, false));
    content(FavoriteListType::task);
    // Fetched anew because the reload replaced the list that the earlier pointer led into.
    row = dynamic_cast<const TaskItemInfo *>(last->items.at(0).get());
    EXPECT_FALSE(row->projectInfo.has_value());
}

} // namespace

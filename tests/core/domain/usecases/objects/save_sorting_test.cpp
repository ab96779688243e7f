/*
 * Takes a list's sort mode through saving, replacing and resetting, and checks the stored row
 * after each step. One test runs four list types through the same three choices: newest first,
 * then a manual order, then oldest first, which acts as the reset. Each choice goes in through
 * choose() and is read back through stored(), so the later checks in a round depend on the row
 * left by the earlier ones.
 */
#include "core/common/server_time_diff_source.h"
#include "core/domain/model/qv_sorting.h"
#include "core/domain/repository/sorting_repository.h"
#include "core/domain/usecases/objects/save_sorting_use_case.h"
#include "support/lists_database_fixture.h"

using testing_support::await;

namespace {

class SaveSortingTest : public ListsDatabaseTest
{
protected:
    void choose(QVSortingListType listType, const QString &listId, QVSortingType type,
                std::optional<QStringList> order = std::nullopt)
    {
        ServiceLocator &locator = ServiceLocator::instance();
        // Waits for the save to finish, so a stored() call right after it sees the result.
        await(SaveSortingUseCase(locator.get<SortingRepository>(),
                                 ServerClock(locator.get<ServerTimeDiffSource>()), changes, listType, listId,
                                 type, std::move(order))
                  .call());
    }
    std::optional<QVSorting> stored(QVSortingListType listType, const QString &listId)
    {
        return await(ServiceLocator::instance().get<SortingRepository>()->getSorting(listId, listType));
    }
};

TEST_F(SaveSortingTest, ModesAddReplaceAndResetTheStoredOrderPerListType)
{
    const struct
    {
        QVSortingListType listType;
        QString listId;
        bool synchronised; // carries the flags, and a reset only marks the row deleted
    } cases[] = {
        { QVSortingListType::dailyPlan, QStringLiteral("05032024"), true },
        { QVSortingListType::favorites, QStringLiteral("root_favorites"), true },
        { QVSortingListType::project, QStringLiteral("vorn_box"), false },
        { QVSortingListType::folder, QStringLiteral("root_folders"), false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.listId.toStdString());
        // The count at the end of the loop is for one list type, so the broadcasts of the previous
        // round are dropped first.
        broadcasts.clear();
        choose(c.listType, c.listId, QVSortingType::creationDateDesc);
        const std::optional<QVSorting> newest = stored(c.listType, c.listId);
        ASSERT_TRUE(newest);
        EXPECT_EQ(newest->type, QVSortingType::creationDateDesc);
        EXPECT_FALSE(newest->listItems);
        EXPECT_EQ(newest->changedDate, now());
        // For project and folder both flags stay empty, which is not the same as false or active.
        EXPECT_EQ(newest->isSynced, c.synchronised ? std::optional(false) : std::nullopt);
        EXPECT_EQ(newest->state, c.synchronised ? std::optional(QVObjectState::active) : std::nullopt);

        // A manual order replaces the row, keeping its internal id.
        const QStringList order = { QStringLiteral("b"), QStringLiteral("a") };
        choose(c.listType, c.listId, QVSortingType::manually, order);
        const std::optional<QVSorting> manual = stored(c.listType, c.listId);
        ASSERT_TRUE(manual);
        EXPECT_EQ(manual->internalId, newest->internalId);
        EXPECT_EQ(manual->type, QVSortingType::manually);
        EXPECT_EQ(manual->listItems, std::optional(order));

        choose(c.listType, c.listId, QVSortingType::creationDateAsc);
        const std::optional<QVSorting> reset = stored(c.listType, c.listId);
        // After creationDateAsc a project or folder has no row left, so the read gives nullopt.
        EXPECT_EQ(reset.has_value(), c.synchronised);
        if (reset && c.synchronised) {
            EXPECT_EQ(reset->state, std::optional(QVObjectState::deleted));
            EXPECT_EQ(reset->isSynced, std::optional(false));
        }
        // One broadcast for each of the three choices, even where the reset leaves no row behind.
        EXPECT_EQ(broadcasts.size(), 3);
        for (const auto &broadcast : broadcasts)
            EXPECT_EQ(broadcast.first, QVObjectType::sorting);
    }
}

} // namespace

/*
 * Checks how the checklist of a recurring task is kept per occurrence: read, seeded from the
 * occurrence last worked on, edited and shown in list rows. The fixture stores a series with three
 * items dated to the 4th, and the tests add sorting records whose list id ties an order to one
 * occurrence. ChecklistHelper reads items and order together, and the first open of a new day may
 * copy both. The final test compares the rows built by ListItemsHelperMixin with what the helper
 * returns.
 */
#include "core/domain/model/qv_sorting.h"
#include "core/domain/repository/sorting_repository.h"
#include "core/domain/usecases/objects/checklist_helper.h"
#include "features/lists/common/list_items_helper_mixin.h"
#include "support/commands_fixture.h"

using testing_support::await;

namespace {

// A daily task from the 1st whose checklist of the 4th was worked on last: "b", "a" (ticked), "c".
class ChecklistHelperTest : public CommandsTest
{
protected:
    void SetUp() override
    {
        // The base has to be set up first, because the saves below need its database.
        CommandsTest::SetUp();
        series = storedTask(
            recurring(QStringLiteral("t"), at(1, 9), at(1, 10), Repetition(RepetitionType::daily)));
        for (const char *title : { "b", "a", "c" }) {
            QVChecklist item = object<QVChecklist>(QLatin1String(title));
            item.parentUuid = series.uuid;
            // The date ties an item to one occurrence. Items of a one-off task have none, as with
            // "x", "y" and "z" further down.
            item.taskDate = at(4);
            item.state =
                QLatin1String(title) == QLatin1String("a") ? QVObjectState::completed : QVObjectState::active;
            item.changedDate = at(4, 20);
            save(item);
        }
    }
    void storeOrder(const QString &listId, QVSortingType type, QStringList items = {})
    {
        QVSorting sorting;
        sorting.listType = QVSortingListType::checklist;
        sorting.listId = listId;
        sorting.type = type;
        sorting.changedDate = at(4, 20);
        // An empty list leaves listItems unset, which is what an order by title needs: it carries
        // no manual sequence.
        if (!items.isEmpty())
            sorting.listItems = items;
        await(services.transactions->repositories().sortings().saveSorting(sorting));
    }
    std::optional<QVSorting> orderOf(const QString &listId)
    {
        return await(services.transactions->repositories().sortings().getSorting(
            listId, QVSortingListType::checklist));
    }
    static QStringList uuids(const QList<ChecklistItemData> &rows)
    {
        QStringList result;
        for (const ChecklistItemData &row : rows)
            result.append(row.uuid);
        return result;
    }
    // A trailing "+" marks a completed item, so one list comparison checks order and ticks
    // together.
    static QStringList titles(const QList<ChecklistItemData> &rows)
    {
        QStringList result;
        for (const ChecklistItemData &row : rows)
            result.append(row.title + (row.completed ? QStringLiteral("+") : QString()));
        return result;
    }

    QVTask series;
    // Built without transactions, as the fixture's services are not ready yet. Tests that read or
    // write replace it first; the static sortingListId needs no instance.
    ChecklistHelper helper { nullptr };
};

TEST_F(ChecklistHelperTest, OccurrenceOrdersHaveTheirOwnListId)
{
    // Without a day the list id is the task's uuid. With one, day, month and year are appended and
    // the time is dropped, so 5 March 14:30 gives "t_05032024" and each time on that day finds the
    // same order.
    EXPECT_EQ(ChecklistHelper::sortingListId(QStringLiteral("t"), std::nullopt), QStringLiteral("t"));
    EXPECT_EQ(ChecklistHelper::sortingListId(QStringLiteral("t"), at(5, 14, 30)),
              QStringLiteral("t_05032024"));
}

TEST_F(ChecklistHelperTest, ANewOccurrenceIsSeededInTheOrderOfTheLastWorkedOne)
{
    // The items are stored as "b", "a", "c", so neither expected order can come from the order of
    // saving. Just the manual order has to be stored again for the new day, since its list names
    // uuids and the copies get new ones; an order by title can be worked out from the items.
    const struct
    {
        QVSortingType type;
        QStringList manual;
        QStringList expected;
        bool storesOrder;
    } cases[] = {
        { QVSortingType::manually,
          { QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("b") },
          { QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("b") },
          true },
        { QVSortingType::alphabetically,
          {},
          { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") },
          false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(enumName(c.type).toStdString());
        // Removes the copies that the previous case made for the 5th. If they stayed, the day
        // would count as seeded and this case would copy nothing.
        exec(QStringLiteral("DELETE FROM \"Checklist\" WHERE \"task_date\" IS NOT NULL AND \"uuid\" NOT IN "
                            "('a', 'b', 'c')"));
        exec(QStringLiteral("DELETE FROM \"Sorting\""));
        storeOrder(QStringLiteral("t_04032024"), c.type, c.manual);
        helper = ChecklistHelper(services.transactions);

        const QList<ChecklistItemData> rows = await(helper.getChecklistsInfo(series, at(5), true));
        EXPECT_EQ(titles(rows), c.expected); // completed items arrive unticked
        QStringList newUuids;
        for (const ChecklistItemData &row : rows) {
            // A copy must have its own uuid, otherwise saving it would overwrite the item of the
            // 4th.
            EXPECT_FALSE(QStringList({ "a", "b", "c" }).contains(row.uuid));
            newUuids.append(row.uuid);
        }
        const std::optional<QVSorting> stored = orderOf(QStringLiteral("t_05032024"));
        EXPECT_EQ(stored.has_value(), c.storesOrder);
        // The stored order must name the copies in the order shown, not the items they were copied
        // from.
        if (stored && c.storesOrder)
            EXPECT_EQ(stored->listItems.value_or(QStringList()), newUuids);

        // A second open finds the seeded items: nothing is copied twice.
        EXPECT_EQ(uuids(await(helper.getChecklistsInfo(series, at(5), true))), newUuids);
        // Asking for the copy directly is harmless too: it returns the items already there.
        EXPECT_EQ(uuids(await(helper.copyChecklistTo(series, at(5)))), newUuids);
    }
}

TEST_F(ChecklistHelperTest, WhatIsNeverSeeded)
{
    helper = ChecklistHelper(services.transactions);
    // Without copying allowed the day stays empty.
    EXPECT_TRUE(await(helper.getChecklistsInfo(series, at(6), false)).isEmpty());
    // A day whose items the user deleted.
    QVChecklist gone = object<QVChecklist>(QStringLiteral("gone"));
    gone.parentUuid = series.uuid;
    gone.taskDate = at(7);
    gone.state = QVObjectState::deleted;
    save(gone);
    EXPECT_TRUE(await(helper.getChecklistsInfo(series, at(7), true)).isEmpty());
    // A one-off task, and a completed one.
    const QVTask once = task(QStringLiteral("once"));
    EXPECT_TRUE(await(helper.getChecklistsInfo(once, std::nullopt, true)).isEmpty());
    // Changed in memory only; the stored series stays active.
    QVTask done = series;
    done.state = QVObjectState::completed;
    EXPECT_TRUE(await(helper.getChecklistsInfo(done, at(4), true)).isEmpty());
    // The count includes deleted rows: "a", "b", "c" and "gone". A fifth would mean that one of
    // the calls above had copied something.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM \"Checklist\"")).toInt(), 4);
}

TEST_F(ChecklistHelperTest, SavingAnEditedChecklistDeletesWhatWasLeftOut)
{
    helper = ChecklistHelper(services.transactions);
    // Kept to show later that the same row was marked deleted, not removed and written anew. The
    // fallback of -1 makes the comparison fail if the row had no id.
    const qint64 storedId = stored<QVChecklist>(QStringLiteral("b"))->internalId.value_or(-1);
    QList<ChecklistItemData> rows = await(helper.getChecklistsInfo(series, at(4)));
    ASSERT_EQ(rows.size(), 3);
    // Leaving a row out is the whole request to delete it; the save compares the given items with
    // the stored ones of that day.
    rows.removeIf([](const ChecklistItemData &row) { return row.uuid == QLatin1String("b"); });
    const QList<QVChecklist> items = await(helper.mapToChecklists(rows, series, at(4)));
    // The uuid list sets the new order, "c" before "a". The tick on "a" survives, because this is
    // the same occurrence and not a seeded copy.
    await(helper.saveChecklists(items, { QStringLiteral("c"), QStringLiteral("a") }, series, at(4),
                                *series.internalId, std::nullopt, std::nullopt));
    const QVChecklist removed = *stored<QVChecklist>(QStringLiteral("b"));
    EXPECT_EQ(removed.state, QVObjectState::deleted);
    EXPECT_EQ(removed.internalId, storedId);
    EXPECT_EQ(titles(await(helper.getChecklistsInfo(series, at(4)))),
              (QStringList { QStringLiteral("c"), QStringLiteral("a+") }));
}

} // namespace

TEST_F(ChecklistHelperTest, ListRowsShowTheItemsInTheOrderOfTheirOccurrence)
{
    // The occurrence has its own manual order; the task's plain list id holds another one.
    storeOrder(QStringLiteral("t_04032024"), QVSortingType::manually,
               { QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("a") });
    // A row that looked up the order by the plain task id would show "a", "b", "c" and so give
    // itself away.
    storeOrder(QStringLiteral("t"), QVSortingType::manually,
               { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") });
    const QVTask single = storedTask(ObjectsTest::task(QStringLiteral("single"), std::nullopt, at(4, 15)));
    for (const char *title : { "x", "y", "z" }) {
        QVChecklist item = object<QVChecklist>(QLatin1String(title));
        item.parentUuid = single.uuid;
        save(item);
    }
    storeOrder(QStringLiteral("single"), QVSortingType::manually,
               { QStringLiteral("z"), QStringLiteral("x"), QStringLiteral("y") });
    helper = ChecklistHelper(services.transactions);

    ListItemsHelperMixin rows(rowDependencies());
    // The day picks the occurrence for the series, whose own date is still the 1st. The one-off
    // task is built with the same day but uses its plain list id.
    const QList<ListItemRef> built =
        await(rows.mapToTaskListItems({ series, single }, { .dayDate = at(4), .includeChecklists = true }));
    ASSERT_EQ(built.size(), 2);
    for (const ListItemRef &row : built) {
        const auto &task = static_cast<const TaskItemInfo &>(*row);
        QStringList shown;
        for (const auto &item : task.checklistInfoList)
            shown.append(item->uuid);
        // Each row is matched by uuid, so the test does not depend on the order in which the rows
        // are returned.
        const QVTask &source = task.uuid == series.uuid ? series : single;
        EXPECT_EQ(shown, uuids(await(helper.getChecklistsInfo(source, at(4))))) << task.uuid.toStdString();
        EXPECT_EQ(shown,
                  task.uuid == series.uuid ? QStringList({ "c", "b", "a" }) : QStringList({ "z", "x", "y" }));
    }
}

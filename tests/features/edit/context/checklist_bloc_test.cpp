/*
 * Drives ChecklistBloc against a stored plain task and a stored daily task, and checks both the
 * rows it shows and what its save leaves in the database. A test opens a bloc, adds events, waits
 * until it is no longer busy, then compares compact strings built from the state or from SQL.
 * Events alter only the bloc's state; requestSave() is what brings the changes to storage,
 * together with the broadcast that the fixture records. The last test checks the sorting function
 * alone, without a database.
 */
#include "core/domain/model/qv_checklist.h"
#include "core/domain/model/qv_sorting.h"
#include "core/domain/repetition/repetition_info.h"
#include "core/domain/repository/sorting_repository.h"
#include "features/edit/checklist/checklist_bloc.h"
#include "support/small_editors_fixture.h"

#include <gtest/gtest.h>

using testing_support::await;
using testing_support::waitUntil;

namespace {

// A one-off task "plain" with "p1", "p2" and a daily task "daily" with "d4" on the 4th and "a5",
// "b5" (ticked), "c5" on the 5th.
class ChecklistBlocTest : public SmallEditorsTest
{
protected:
    void SetUp() override
    {
        SmallEditorsTest::SetUp();
        plain = task(QStringLiteral("plain"));
        daily = storedTask(
            recurring(QStringLiteral("daily"), at(1, 9), at(1, 10), Repetition(RepetitionType::daily)));
        item(QStringLiteral("p1"), plain.uuid, std::nullopt);
        item(QStringLiteral("p2"), plain.uuid, std::nullopt);
        item(QStringLiteral("d4"), daily.uuid, at(4));
        item(QStringLiteral("a5"), daily.uuid, at(5));
        item(QStringLiteral("b5"), daily.uuid, at(5), true);
        item(QStringLiteral("c5"), daily.uuid, at(5));
        // Storing the tasks and items above must not count, as the tests compare the exact
        // broadcasts of a save.
        broadcasts.clear();
    }
    // Only uuid is passed to object(), and the tests rely on the title being the same text. A day
    // of nullopt stores an item without a date, as the plain task's items need.
    void item(const QString &uuid, const QString &task, std::optional<QDateTime> day, bool ticked = false)
    {
        QVChecklist value = object<QVChecklist>(uuid);
        value.parentUuid = task;
        value.taskDate = day;
        value.state = ticked ? QVObjectState::completed : QVObjectState::active;
        value.changedDate = at(1);
        save(value);
    }
    static TaskInfo infoOf(const QVTask &task)
    {
        TaskInfo info(task.uuid, task.title);
        // The empty RepetitionInfo serves as a mark: the pointer is set for a recurring task and
        // stays null for a plain one.
        if (task.repetition)
            info.repetitionInfo = std::make_shared<RepetitionInfo>();
        return info;
    }
    std::unique_ptr<ChecklistBloc> open(const QVTask &task, std::optional<QDateTime> day)
    {
        auto bloc = std::make_unique<ChecklistBloc>(services.transactions, changes, infoOf(task), day);
        bloc->add(ChecklistInit {});
        // EXPECT and not ASSERT, because a fatal gtest assertion returns without a value and
        // cannot be used in a function that returns the bloc.
        EXPECT_TRUE(waitUntil([&] { return !bloc->isBusy(); }));
        return bloc;
    }
    void settle(ChecklistBloc &bloc)
    {
        // On a timeout ASSERT leaves only this helper; the calling test records the failure and
        // goes on.
        ASSERT_TRUE(waitUntil([&] { return !bloc.isBusy(); }));
    }
    static QString shown(const QList<ChecklistItemData> &rows)
    {
        QStringList result;
        for (const ChecklistItemData &row : rows)
            result.append(row.title + (row.completed ? QStringLiteral("+") : QString()));
        return result.join(QLatin1Char(' '));
    }
    // The stored items of the task (of the day), "title[+|-]" for ticked and deleted ones, by title.
    QString storedItems(const QString &taskUuid, const QString &dayFilter = QStringLiteral("1"))
    {
        QStringList result;
        // The day filter is pasted in as raw SQL and may use the alias c; the default "1" is true
        // for all rows. The join is needed because parent_id holds the task's internal id, not its
        // uuid.
        for (const QVariantMap &row :
             rows(QStringLiteral("SELECT c.title, c.state FROM Checklist c JOIN Task t ON "
                                 "t.internal_id = c.parent_id WHERE t.uuid = '%1' AND %2 "
                                 "ORDER BY c.title")
                      .arg(taskUuid, dayFilter))) {
            const int state = row.value(QStringLiteral("state")).toInt();
            result.append(row.value(QStringLiteral("title")).toString() +
                          (state == enumCode(QVObjectState::completed)     ? QStringLiteral("+")
                               : state == enumCode(QVObjectState::deleted) ? QStringLiteral("-")
                                                                           : QString()));
        }
        return result.join(QLatin1Char(' '));
    }
    std::optional<QVSorting> orderOf(const QString &listId)
    {
        return await(services.transactions->repositories().sortings().getSorting(
            listId, QVSortingListType::checklist));
    }
    ChecklistItemData rowOf(const ChecklistBloc &bloc, const QString &title)
    {
        for (const ChecklistItemData &row : bloc.state().checklists())
            if (row.title == title)
                return row;
        // The failure is not fatal, so the caller carries on with an empty row and the event it
        // adds then concerns no real item.
        ADD_FAILURE() << "no row " << title.toStdString();
        return {};
    }

    QVTask plain;
    QVTask daily;
};

} // namespace

TEST_F(ChecklistBlocTest, ARecurringTaskEditsOnlyTheItemsOfItsDay)
{
    // Opened at 14 o'clock, while the items were stored with at(5): the items are matched by day,
    // not by the exact time. "d4" belongs to the 4th and stays out.
    auto bloc = open(daily, at(5, 14));
    EXPECT_EQ(shown(bloc->state().checklists()), "a5 b5+ c5");
    EXPECT_EQ(bloc->state().checklists().first().parentUuid, "daily");
    bloc->add(ChecklistDelete { rowOf(*bloc, "a5") });
    bloc->add(ChecklistToggle { rowOf(*bloc, "b5"), false });
    bloc->requestSave();
    settle(*bloc);
    // A deleted item keeps its row and only changes state, hence "a5-". "d4" is listed because no
    // day filter is given, and it is untouched.
    EXPECT_EQ(storedItems("daily"), "a5- b5 c5 d4");
    EXPECT_FALSE(orderOf(QStringLiteral("daily_05032024"))); // no drag, no order
    // Two items changed, yet the save announces itself once.
    EXPECT_EQ(broadcasts,
              (QList<std::pair<QVObjectType, EventType>> { { QVObjectType::checklist, EventType::none } }));
}

TEST_F(ChecklistBlocTest, APlainTaskIgnoresTheDayItWasOpenedWith)
{
    auto bloc = open(plain, at(5));
    // The task has no repetition, so the bloc drops the day it was given.
    EXPECT_FALSE(bloc->taskDate());
    EXPECT_EQ(shown(bloc->state().checklists()), "p1 p2");
    bloc->add(ChecklistTitleChanged { QStringLiteral("p3") });
    bloc->requestSave();
    settle(*bloc);
    // The filter shows that the new item, too, was stored without a date; with one, "p3" would be
    // absent here.
    EXPECT_EQ(storedItems("plain", "c.task_date IS NULL"), "p1 p2 p3");
}

TEST_F(ChecklistBlocTest, TheTypedItemIsSavedLastAndBlankItemsNever)
{
    auto bloc = open(plain, std::nullopt);
    bloc->add(ChecklistTitleChanged { QStringLiteral("   ") });
    bloc->add(ChecklistAdd {}); // a blank item is not added
    settle(*bloc);
    EXPECT_EQ(shown(bloc->state().checklists()), "p1 p2");
    EXPECT_FALSE(bloc->state().editChecklist());

    // Taking p1 into the field, then p2: p1 goes back into the list with its new title.
    bloc->add(ChecklistEdit { rowOf(*bloc, "p1") });
    bloc->add(ChecklistTitleChanged { QStringLiteral("p1 edited") });
    bloc->add(ChecklistEdit { rowOf(*bloc, "p2") });
    settle(*bloc);
    // "p2" is now in the field, so it is not among the rows until it is put back or saved.
    EXPECT_EQ(shown(bloc->state().checklists()), "p1 edited");
    EXPECT_EQ(bloc->state().editChecklist()->title, "p2");
    bloc->add(ChecklistTitleChanged { QStringLiteral("p2 edited") });
    bloc->requestSave();
    bloc->requestSave(); // one save per page
    settle(*bloc);
    EXPECT_EQ(storedItems("plain"), "p1 edited p2 edited");
    EXPECT_EQ(broadcasts.size(), 1);
}

TEST_F(ChecklistBlocTest, ADraggedOrderSortsNewItemsAndIsStoredUnderTheDaysListId)
{
    auto bloc = open(daily, at(5));
    // The order is made of uuids, so they are read before the rows move.
    const QString a = rowOf(*bloc, "a5").uuid;
    const QString c = rowOf(*bloc, "c5").uuid;
    bloc->add(ChecklistSortOrderChanged { { c, a } }); // b5 is not in the order: it goes last
    settle(*bloc);
    EXPECT_EQ(shown(bloc->state().checklists()), "c5 a5 b5+");
    bloc->add(ChecklistTitleChanged { QStringLiteral("new") });
    bloc->add(ChecklistAdd {});
    bloc->add(ChecklistToggle { rowOf(*bloc, "a5"), true });
    settle(*bloc);
    // Ticking "a5" does not move it. "new" is not in the dragged order either, so it follows "b5",
    // which was already there.
    EXPECT_EQ(shown(bloc->state().checklists()), "c5 a5+ b5+ new");
    bloc->requestSave();
    settle(*bloc);
    // The order is stored as it was dragged: "b5" and "new" are not added to it, though both were
    // on screen. The list id joins the task's uuid and the day, 5 March 2024 giving
    // "daily_05032024".
    EXPECT_EQ(orderOf(QStringLiteral("daily_05032024"))->listItems, (QStringList { c, a }));
}

TEST_F(ChecklistBlocTest, ASaveThatFailsHalfWayChangesNothing)
{
    auto bloc = open(plain, std::nullopt);
    bloc->add(ChecklistTitleChanged { QStringLiteral("p3") });
    bloc->add(ChecklistDelete { rowOf(*bloc, "p1") });
    // The deleted item is written last: the ticked one and the new one are written before it fails.
    failWrites(QStringLiteral("Checklist"), QStringLiteral("NEW.title = 'p1'"));
    bloc->add(ChecklistToggle { rowOf(*bloc, "p2"), true });
    bloc->requestSave();
    settle(*bloc);
    // Neither the tick on "p2" nor the new "p3" remains, so the writes made before the failure
    // were rolled back with it.
    EXPECT_EQ(storedItems("plain"), "p1 p2");
    EXPECT_TRUE(broadcasts.isEmpty());
}

TEST_F(ChecklistBlocTest, AMissingTaskShowsNothingAndSavesNothing)
{
    // This task is built but not stored, so its uuid matches no row.
    QVTask gone = object<QVTask>(QStringLiteral("gone"));
    auto bloc = open(gone, std::nullopt);
    EXPECT_TRUE(bloc->state().checklists().isEmpty());
    bloc->add(ChecklistTitleChanged { QStringLiteral("x") });
    bloc->requestSave();
    settle(*bloc);
    // Six is what SetUp stored: two items of the plain task and four of the daily one.
    EXPECT_EQ(count(QStringLiteral("Checklist")), 6);
}

TEST(ChecklistSortTest, TheDraggedOrderIsARankWithUnknownItemsLastInTheirOrder)
{
    QList<ChecklistItemData> items;
    for (const char *uuid : { "x", "b", "y", "a" })
        items.append(
            ChecklistItemData(QString(), QLatin1String(uuid), false, std::nullopt, QLatin1String(uuid)));
    QStringList result;
    // The order gives a rank 0, b rank 1 and z rank 2; z matches no item and adds nothing. x and y
    // have no rank, so they come after b and keep the order they had in the input.
    for (const ChecklistItemData &item : ChecklistBloc::sortedBy(items, { "a", "b", "z" }))
        result.append(item.uuid);
    EXPECT_EQ(result, (QStringList { "a", "b", "x", "y" }));
}

/*
 * Checks how checklist edits made in the task editor reach the database. Each test opens the
 * editor's bloc on a stored task, optionally for one day, sends it the events the user interface
 * would send, ends with the save event, and then reads items and sort orders back. A one-off task
 * has a single checklist without dates, while a recurring one has items per day, so the tests also
 * watch the items that were not on display.
 */
#include "core/domain/model/qv_checklist.h"
#include "core/domain/model/qv_sorting.h"
#include "core/domain/repository/sorting_repository.h"
#include "support/task_editor_fixture.h"

#include <gtest/gtest.h>

using testing_support::await;

namespace {

// A one-off task "plain" with "p1", "p2" and a daily task "daily" with "d4" on the 4th and "a5",
// "b5" on the 5th, edited through the holder and saved.
class TaskChecklistSaveTest : public TaskEditorTest
{
protected:
    void SetUp() override
    {
        TaskEditorTest::SetUp();
        storedTask(task(QStringLiteral("plain"), std::nullopt, at(4, 18)));
        storedTask(
            recurring(QStringLiteral("daily"), at(1, 9), at(1, 10), Repetition(RepetitionType::daily)));
        item(QStringLiteral("p1"), QStringLiteral("plain"), std::nullopt);
        item(QStringLiteral("p2"), QStringLiteral("plain"), std::nullopt);
        item(QStringLiteral("d4"), QStringLiteral("daily"), at(4));
        item(QStringLiteral("a5"), QStringLiteral("daily"), at(5));
        item(QStringLiteral("b5"), QStringLiteral("daily"), at(5));
    }
    void item(const QString &uuid, const QString &task, std::optional<QDateTime> day)
    {
        QVChecklist value = object<QVChecklist>(uuid);
        value.parentUuid = task;
        // No day for items of a one-off task; items of a recurring task carry the day of their
        // occurrence.
        value.taskDate = day;
        value.changedDate = at(1);
        save(value);
    }
    std::unique_ptr<EditTaskBloc> edit(const QString &uuid, std::optional<QDateTime> day = std::nullopt)
    {
        EditTaskInputs inputs;
        inputs.task = *stored<QVTask>(uuid);
        // For a recurring task the day picks the occurrence, and with it the items the editor
        // shows.
        inputs.openedDayDate = day;
        return open(std::move(inputs));
    }
    static void typeItem(EditTaskBloc &bloc, const QString &title)
    {
        // The title has to be sent first, because the add event carries no text of its own.
        send(bloc, ETChecklistTitleChangedEvent { title });
        send(bloc, ETAddChecklistEvent {});
    }
    static ChecklistItemData row(const EditTaskBloc &bloc, const QString &uuid)
    {
        for (const ChecklistItemData &item : bloc.state().checklists()) {
            if (item.uuid == uuid)
                return item;
        }
        // Marks the test as failed but does not stop it, so the caller goes on with an empty item.
        ADD_FAILURE() << "no row " << uuid.toStdString();
        return {};
    }
    QVObjectState stateOf(const QString &uuid) { return stored<QVChecklist>(uuid)->state; }
    // Titles of the task's items that are not deleted, with their days (day of month, 0 for none).
    QStringList itemsOf(const QString &taskUuid)
    {
        // An entry is the title, followed by "@day" if the row has a date, as in "b5@day" against
        // "p2". The date itself is not part of it, so tests that need the exact day read the item.
        QStringList result;
        for (const QVariantMap &item : rows(
                 QStringLiteral("SELECT c.title, c.task_date FROM Checklist c WHERE c.parent_id = (SELECT "
                                "internal_id FROM Task WHERE uuid = '%1') AND c.state <> %2 ORDER BY c.title")
                     .arg(taskUuid)
                     .arg(enumCode(QVObjectState::deleted))))
            result.append(
                item.value(QStringLiteral("title")).toString() +
                (item.value(QStringLiteral("task_date")).isNull() ? QString() : QStringLiteral("@day")));
        return result;
    }
    std::optional<QVSorting> orderOf(const QString &listId)
    {
        // The list id is the task's uuid for a one-off checklist. For an occurrence the day
        // follows as ddMMyyyy, so "daily" on 5 March 2024 gives "daily_05032024". Empty if no
        // order was stored.
        return await(
            transactions->repositories().sortings().getSorting(listId, QVSortingListType::checklist));
    }
};

} // namespace

TEST_F(TaskChecklistSaveTest, AOneOffChecklistIsSavedWhole)
{
    const auto bloc = edit(QStringLiteral("plain"));
    ASSERT_EQ(bloc->state().checklists().size(), 2);
    send(*bloc, ETDeleteChecklistEvent { row(*bloc, QStringLiteral("p1")) });
    send(*bloc, ETToggleChecklistEvent { row(*bloc, QStringLiteral("p2")), true });
    typeItem(*bloc, QStringLiteral("p3"));
    send(*bloc, ETSaveEvent {});
    EXPECT_EQ(stateOf(QStringLiteral("p1")), QVObjectState::deleted);
    EXPECT_EQ(stateOf(QStringLiteral("p2")), QVObjectState::completed);
    EXPECT_EQ(itemsOf(QStringLiteral("plain")), (QStringList { "p2", "p3" }));
    EXPECT_FALSE(orderOf(QStringLiteral("plain"))); // no drag, no order
}

TEST_F(TaskChecklistSaveTest, AnOccurrenceIsSavedForItsDayOnlyAndItsOrderAfterADrag)
{
    const auto bloc = edit(QStringLiteral("daily"), at(5));
    // Only a5 and b5 belong to the 5th; d4 is not shown, and the save must not take its absence
    // for a deletion.
    ASSERT_EQ(bloc->state().checklists().size(), 2);
    send(*bloc, ETDeleteChecklistEvent { row(*bloc, QStringLiteral("a5")) });
    typeItem(*bloc, QStringLiteral("c5"));
    // The typed item gets its uuid from the editor and is appended at the end, so it is read from
    // the last row for the drag below.
    const QString c5 = bloc->state().checklists().last().uuid;
    send(*bloc, ETChecklistSortOrderChangedEvent { { c5, QStringLiteral("b5") } });
    // A new period keeps the other days' items.
    send(*bloc, ETRepetitionPeriodIncrementedEvent {});
    send(*bloc, ETSaveEvent {});
    EXPECT_EQ(stateOf(QStringLiteral("a5")), QVObjectState::deleted);
    EXPECT_EQ(stateOf(QStringLiteral("d4")), QVObjectState::active);
    EXPECT_EQ(itemsOf(QStringLiteral("daily")), (QStringList { "b5@day", "c5@day", "d4@day" }));
    const std::optional<QVSorting> order = orderOf(QStringLiteral("daily_05032024"));
    ASSERT_TRUE(order);
    EXPECT_EQ(order->listItems, (QStringList { c5, QStringLiteral("b5") }));
    EXPECT_EQ(stored<QVTask>(QStringLiteral("daily"))->repetition->period(), 2);
}

TEST_F(TaskChecklistSaveTest, AChecklistNeverShownIsKept)
{
    // Completing the task after its items were stored makes the editor open without showing them.
    // The empty list then means "not loaded", so saving may add p3 but must keep p1 and p2.
    QVTask done = *stored<QVTask>(QStringLiteral("plain"));
    done.state = QVObjectState::completed;
    done.completionDate = at(4, 18);
    save(done);
    const auto bloc = edit(QStringLiteral("plain"));
    EXPECT_TRUE(bloc->state().checklists().isEmpty());
    typeItem(*bloc, QStringLiteral("p3"));
    send(*bloc, ETSaveEvent {});
    EXPECT_EQ(itemsOf(QStringLiteral("plain")), (QStringList { "p1", "p2", "p3" }));
}

TEST_F(TaskChecklistSaveTest, BecomingRecurringMovesTheChecklistOntoTheOpenedDay)
{
    // The items have no date yet. The day given here is the one they receive once the task
    // repeats.
    const auto bloc = edit(QStringLiteral("plain"), at(4));
    send(*bloc, ETRepetitionTypeChangedEvent { RepetitionType::daily });
    send(*bloc, ETSaveEvent {});
    EXPECT_EQ(itemsOf(QStringLiteral("plain")), (QStringList { "p1@day", "p2@day" }));
    // The list above only shows that a day was set; this checks that it is the opened one.
    EXPECT_EQ(stored<QVChecklist>(QStringLiteral("p1"))->taskDate, at(4));
}

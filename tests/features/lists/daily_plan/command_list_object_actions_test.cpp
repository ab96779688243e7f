/*
 * Checks the stored completion command and the date calculation behind dropping a row on a day.
 * The fixture reads the day list, toggles a row through CommandListObjectActions, then reads the
 * list again to see which section the row moved to. The test also looks at the task's stored
 * state, since a recurring task changes section without changing state. The date calculation is a
 * static function and is tested without the fixture.
 */
#include "core/data/analytics/analytics_manager.h"
#include "features/lists/common/command_list_object_actions.h"
#include "features/lists/daily_plan/get_day_list_use_case.h"
#include "support/daily_plan_fixture.h"

#include <gtest/gtest.h>

using testing_support::await;

namespace {

// Completion stores through the shared completion command, which also sends a usage event.
class DayCompletionTest : public DailyPlanTest
{
protected:
    void SetUp() override
    {
        DailyPlanTest::SetUp();
        // Built after the base SetUp, which provides the settings and the registered SyncConfig.
        // With an empty service list there is nothing to deliver the usage event to.
        auto analytics = std::make_shared<AnalyticsManager>(
            settings, ServiceLocator::instance().get<SyncConfig>(), QString());
        analytics->setServices({});
        ServiceLocator::instance().registerSingleton<AnalyticsManager>(analytics);
        dated("due_today", { {}, at(5, 15) });
        recurring("daily", { at(1, 9), at(1, 10) }, Repetition(RepetitionType::daily));
    }
    void TearDown() override
    {
        // Undone in reverse order, before the base fixture takes down what the manager was built
        // from.
        ServiceLocator::instance().unregister<AnalyticsManager>();
        DailyPlanTest::TearDown();
    }

    CommandListObjectActions actions() const
    {
        return CommandListObjectActions(ListObjectActionDependencies {
            .commands = { .transactions = ServiceLocator::instance().get<TransactionRunner>(),
                          .changes = changes },
            .settings = settings });
    }

    // Toggles the row of `uuid` on the 5th and answers the section it is in afterwards.
    QString toggle(const QString &uuid)
    {
        // The row is taken from a fresh read, so each toggle starts from the stored state. If no
        // row matches, nothing is toggled and the second read shows the unchanged list.
        const std::shared_ptr<const ListInfo> before = await(GetDayListUseCase(at(5), dependencies()).get());
        for (const ListItemRef &row : before->items) {
            if (row->uuid == uuid)
                await(actions().toggleCompletion(row, at(5)));
        }
        const QMap<QString, QStringList> after =
            sectionsOf(*await(GetDayListUseCase(at(5), dependencies()).get()));
        // Returns the first section that holds the uuid, or an empty string when the row has left
        // the day.
        for (auto it = after.cbegin(); it != after.cend(); ++it) {
            if (it.value().contains(uuid))
                return it.key();
        }
        return {};
    }
};

TEST_F(DayCompletionTest, CompletingAndReopeningMovesRowsBetweenTheDaysSections)
{
    // A recurring task completes only its occurrence of the day: the series stays open.
    const struct
    {
        QString uuid;
        int storedStateWhenDone;
    } cases[] = { { QStringLiteral("due_today"), 2 }, { QStringLiteral("daily"), 0 } };
    const QString stateOf = QStringLiteral("SELECT \"state\" FROM \"Task\" WHERE \"uuid\" = ?");
    for (const auto &c : cases) {
        // "due_today" goes from state 0 to 2 and back to 0. "daily" moves between the same
        // sections while its state stays 0.
        EXPECT_EQ(toggle(c.uuid), QStringLiteral("completed")) << c.uuid.toStdString();
        EXPECT_EQ(scalar(stateOf, { c.uuid }).toInt(), c.storedStateWhenDone) << c.uuid.toStdString();
        EXPECT_EQ(toggle(c.uuid), QStringLiteral("tasks")) << c.uuid.toStdString();
        EXPECT_EQ(scalar(stateOf, { c.uuid }).toInt(), 0) << c.uuid.toStdString();
    }
}

TEST(CommandListObjectActionsTest, ARowDroppedOnADayKeepsItsTimeOrTakesTheDefaultEndTime)
{
    const auto at = [](int day, int hour, int minute = 0) {
        return QDateTime(QDate(2024, 3, day), QTime(hour, minute));
    };
    // Just the time of this default is used: without an old end, a drop on the 7th gives the 7th
    // at 18:00, although the default lies on the 1st. An old end of 14:30 on the 5th gives 14:30
    // on the 7th.
    const QDateTime defaultEnd = at(1, 18);
    const struct
    {
        std::optional<QDateTime> oldEnd;
        QDateTime newDay;
        QDateTime expected;
    } cases[] = {
        { at(5, 14, 30), at(7, 0), at(7, 14, 30) },
        { at(5, 23, 59), at(2, 0), at(2, 23, 59) },
        { std::nullopt, at(7, 0), at(7, 18) },
    };
    for (const auto &c : cases)
        EXPECT_EQ(CommandListObjectActions::movedEndDate(c.oldEnd, c.newDay, defaultEnd), c.expected);
}

} // namespace

/*
 * Checks the end date that movedEndDate gives a row dropped on another day.
 */
#include "features/lists/common/stored_list_object_actions.h"

#include <gtest/gtest.h>

namespace {

TEST(StoredListObjectActionsTest, ARowDroppedOnADayKeepsItsTimeOrTakesTheDefaultEndTime)
{
    const auto at = [](int day, int hour, int minute = 0) {
        return QDateTime(QDate(2024, 3, day), QTime(hour, minute));
    };
    // Only its time counts: a row without an end date dropped on day 7 ends on day 7 at 18:00, not
    // on day 1.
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
        EXPECT_EQ(StoredListObjectActions::movedEndDate(c.oldEnd, c.newDay, defaultEnd), c.expected);
}

} // namespace

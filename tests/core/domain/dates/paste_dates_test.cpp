#include "core/domain/model/paste_rules.h"
#include "core/domain/util/date_time_ext.h"
#include "date_test_support.h"

namespace {

// 02:30 is skipped on the spring-forward days of Berlin (31 March 2024) and Auckland
// (29 September 2024): a pasted end keeps a valid date, moved forward by the gap like every other
// date built from fields.
TEST(PasteDatesTest, AnEndTimeSkippedOnTheNewDayStaysAValidDate)
{
    const QDateTime end = local(2024, 3, 1, 2, 30);
    for (const QDate &day : { QDate(2024, 3, 31), QDate(2024, 9, 29), QDate(2024, 5, 2) }) {
        SCOPED_TRACE(day.toString(Qt::ISODate).toStdString());
        const std::optional<QDateTime> moved = PasteRules::movedEndDate(end, QDateTime(day, QTime(12, 0)));
        ASSERT_TRUE(moved && moved->isValid());
        EXPECT_EQ(*moved, DateTimeExt::localDateTime(day, QTime(2, 30)));
    }
}

} // namespace

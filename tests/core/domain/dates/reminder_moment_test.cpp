#include "core/domain/model/qv_reminder.h"
#include "core/domain/util/active_reminders.h"
#include "core/domain/util/date_time_ext.h"
#include "date_test_support.h"

namespace {

// An offset counts in calendar fields: a day before 09:00 is 09:00 the day before, also on the
// spring-forward days of Berlin (31 March 2024) and Auckland (29 September 2024), where it is not
// 24 hours earlier. In zones without the change both readings agree.
TEST(ReminderMomentTest, OffsetsCountInCalendarFieldsAcrossADaylightSavingChange)
{
    for (const QDate &day :
         { QDate(2024, 3, 31), QDate(2024, 9, 29), QDate(2024, 10, 27), QDate(2024, 4, 7) }) {
        SCOPED_TRACE(day.toString(Qt::ISODate).toStdString());
        QVDatesContainer dates;
        dates.startDate = DateTimeExt::localDateTime(day, QTime(9, 0));
        QVReminder dayBefore;
        dayBefore.type = QVReminderType::offset;
        dayBefore.dateType = QVDateType::start;
        dayBefore.offset = 24 * 60;
        EXPECT_EQ(ActiveReminders::momentOf(dayBefore, dates),
                  DateTimeExt::localDateTime(day.addDays(-1), QTime(9, 0)));
    }
}

} // namespace

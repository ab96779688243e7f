/*
 * Checks the texts that TaskTimeFormatter and TaskDatesFormatter make from a task's optional
 * dates, using tables of dates and expected strings. The tables rest on the fixture's current day
 * being 5 March 2024, which is why at(5, ...) reads as today. The last test overrides the device
 * locale name, which is static state shared by the formatters, and has to clear it again.
 */
#include "features/task_view/domain/task_dates_formatter.h"
#include "features/task_view/domain/task_time_formatter.h"
#include "support/objects_fixture.h"

namespace {

using OptDate = std::optional<QDateTime>;

class TaskFormattersTest : public ObjectsTest
{ };

TEST_F(TaskFormattersTest, TimeRange)
{
    struct Case
    {
        // Filled by position in the order of formatTimeRange()'s arguments, end first.
        OptDate end, occurrence, start;
        QString expected;
    };
    // An occurrence replaces the day and keeps the time: an end on 9 March at 18:00 with the
    // occurrence 12 March gives "12.03.2024, 18:00". Without an end the text is empty.
    const QList<Case> cases {
        { {}, {}, {}, QString() },
        { {}, at(6), at(5, 9), QString() },
        { at(9, 18), {}, {}, QStringLiteral("9.03.2024, 18:00") },
        { at(9, 18), at(12), {}, QStringLiteral("12.03.2024, 18:00") },
        { at(5, 18), {}, at(5, 9), QStringLiteral("Today, 9:00 – 18:00") },
        { at(9, 18), at(16), at(9, 9), QStringLiteral("16.03.2024, 9:00 – 18:00") },
        { at(9, 18), {}, at(7, 9), QStringLiteral("9.03.2024, before 18:00") },
    };
    const TaskTimeFormatter formatter(*deviceSettings);
    for (const Case &c : cases)
        EXPECT_EQ(formatter.formatTimeRange(c.end, c.occurrence, c.start), c.expected);
}

TEST_F(TaskFormattersTest, StartAndFinishTexts)
{
    struct Case
    {
        // Start comes first here, unlike in the table above; a swap would still compile.
        OptDate start, end;
        QString expected;
    };
    // Two dates on the same day share one line, while dates on different days get a line each.
    const QList<Case> cases {
        { {}, {}, QString() },
        { {}, at(5, 18), QStringLiteral("Do today before 18:00") },
        { {}, at(6, 18), QStringLiteral("Do tomorrow before 18:00") },
        { {}, at(9, 18), QStringLiteral("Finish before 9 March 2024, 18:00") },
        { at(5, 9), {}, QStringLiteral("Start today at 9:00") },
        { at(6, 9), {}, QStringLiteral("Start tomorrow at 9:00") },
        { at(9, 9), {}, QStringLiteral("Start 9 March 2024 at 9:00") },
        // Due today: the today text even with the start in the past.
        { at(5, 9), at(5, 18), QStringLiteral("Today from 9:00 to 18:00") },
        { at(6, 9), at(6, 18), QStringLiteral("Tomorrow from 9:00 to 18:00") },
        { at(9, 9), at(9, 18), QStringLiteral("9.03.2024 from 9:00 to 18:00") },
        { at(5, 9), at(6, 18), QStringLiteral("Start today at 9:00\nFinish tomorrow before 18:00") },
        { at(4, 9), at(5, 18), QStringLiteral("Start Yesterday at 9:00\nFinish today before 18:00") },
        { at(7, 9), at(9, 18),
          QStringLiteral("Start 7 March 2024 at 9:00\nFinish before 9 March 2024, 18:00") },
    };
    const TaskDatesFormatter formatter(*deviceSettings);
    for (const Case &c : cases)
        EXPECT_EQ(formatter.formatDateTimeRange(c.start, c.end), c.expected);
}

TEST_F(TaskFormattersTest, RussianDeviceLowerCasesOnlyTheOneLineStartText)
{
    TaskDatesFormatter::setDeviceLocaleName(QStringLiteral("ru_RU"));
    const TaskDatesFormatter formatter(*deviceSettings);
    EXPECT_EQ(formatter.formatDateTimeRange(at(9, 9), std::nullopt),
              QStringLiteral("Start 9 march 2024 at 9:00"));
    EXPECT_EQ(formatter.formatDateTimeRange(at(7, 9), at(9, 18)),
              QStringLiteral("Start 7 March 2024 at 9:00\nFinish before 9 March 2024, 18:00"));
    EXPECT_EQ(formatter.formatDateTimeRange(std::nullopt, at(9, 18)),
              QStringLiteral("Finish before 9 March 2024, 18:00"));
    // Without this reset, tests that run later in the same process would still see the Russian
    // locale.
    TaskDatesFormatter::setDeviceLocaleName(std::nullopt);
}

} // namespace

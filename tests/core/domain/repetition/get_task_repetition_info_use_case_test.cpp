/*
 * Checks the strip of day marks that a recurring task's row shows: the days it holds, their marks
 * and titles, and the span of dates around them. One test gives a series and its events to the use
 * case and compares the indicators from call() with the static shownDays. The other walks series
 * of many rules forward and requires shownSpan to enclose shownDays at each stop.
 */
#include "core/domain/model/qv_event.h"
#include "core/domain/repetition/get_task_repetition_info_use_case.h"
#include "core/domain/util/repetition_helper.h"
#include "support/objects_fixture.h"

namespace {

class GetTaskRepetitionInfoTest : public ObjectsTest
{
protected:
    // The uuid has to match the one the tests give their series, "t".
    static QVEvent event(const QDateTime &day, QVEventType type = QVEventType::completed)
    {
        QVEvent value;
        value.objectUuid = QStringLiteral("t");
        value.date = day;
        value.type = type;
        return value;
    }
    static QList<IndicatorType> types(const RepetitionInfo &info)
    {
        QList<IndicatorType> result;
        for (const IndicatorData &data : info.indicators)
            result.append(data.type);
        return result;
    }

    using T = IndicatorType;
};

// A row's strip over a daylight-saving change (the tests run once more in Berlin): every date is its
// day's start, events are matched by day, and the titles follow the calendar.
TEST_F(GetTaskRepetitionInfoTest, RowStripOverADaylightSavingChange)
{
    // Both standing days are Saturdays, so the cases share one list of weekdays. The March strip
    // runs from the 28th to 2 April, hence four times Mar and twice Apr.
    struct Case
    {
        int month;
        int day; // the day the task stands on; the change comes the night after
        QStringList months;
    };
    const QString mar = QStringLiteral("Mar"), apr = QStringLiteral("Apr"), oct = QStringLiteral("Oct");
    for (const Case &c : { Case { 3, 30, { mar, mar, mar, mar, apr, apr } },
                           Case { 10, 26, { oct, oct, oct, oct, oct, oct } } }) {
        const QDate standing(2024, c.month, c.day);
        // The series starts two days before the standing day and is then moved on. Of the two
        // occurrences left behind, the first has no event and shows as overdue, the second is
        // completed.
        QVTask series = recurring("t", at(c.day - 2, 9, 0, c.month), at(c.day - 2, 10, 0, c.month),
                                  Repetition(RepetitionType::daily));
        series.startDate = at(c.day, 9, 0, c.month);
        series.endDate = at(c.day, 10, 0, c.month);
        const QList<QVEvent> events = { event(standing.addDays(-1).startOfDay()),
                                        event(standing.addDays(1).startOfDay(), QVEventType::skipped),
                                        event(standing.addDays(2).startOfDay()) };
        const RepetitionInfo strip = GetTaskRepetitionInfoUseCase(series, events).call();
        EXPECT_EQ(
            types(strip),
            (QList<T> { T::overdue, T::completed, T::actualRepetition, T::skipped, T::completed, T::other }))
            << c.month;
        QList<QDateTime> starts;
        QStringList weekdays;
        QStringList months;
        for (const IndicatorData &data : strip.indicators) {
            starts.append(data.date);
            weekdays.append(data.upperTitle.value_or(QString()));
            months.append(data.lowerTitle.value_or(QString()));
        }
        QList<QDateTime> expected;
        // Days are added to the QDate before the day's start is taken. Adding 24 hours to a time
        // would miss midnight after the change, as that day has 23 or 25 hours.
        for (int d = -2; d <= 3; ++d)
            expected.append(standing.addDays(d).startOfDay());
        EXPECT_EQ(starts, expected) << c.month;
        EXPECT_EQ(GetTaskRepetitionInfoUseCase::shownDays(series), expected) << c.month;
        EXPECT_EQ(weekdays, (QStringList { "Thu", "Fri", "Sat", "Sun", "Mon", "Tue" })) << c.month;
        EXPECT_EQ(months, c.months) << c.month;
    }
}

// Rows built when shown read the events of this span only: a shown day outside it would lose its mark.
TEST_F(GetTaskRepetitionInfoTest, TheShownSpanHoldsEveryShownDay)
{
    // After the type come the interval, the number of occurrences and the weekdays. A rule with a
    // number, such as the weekly one with 4, runs out before the 40 steps are done.
    const QList<Repetition> rules = {
        Repetition(RepetitionType::daily),
        Repetition(RepetitionType::daily, 3),
        Repetition(RepetitionType::weekly),
        Repetition(RepetitionType::weekly, 2, 4),
        Repetition(RepetitionType::byDaysOfWeek, 1, 0, { 1, 5 }),
        Repetition(RepetitionType::byDaysOfWeek, 3, 0, { 7 }),
        Repetition(RepetitionType::monthly),
        Repetition(RepetitionType::monthly, 2),
        Repetition(RepetitionType::lastDayOfMonth),
        Repetition(RepetitionType::yearly),
        Repetition(RepetitionType::yearly, 2, 3),
    };
    const RepetitionHelper helper;
    for (const Repetition &rule : rules) {
        // The 31st and the leap day do not exist in every month or year, which is where monthly
        // and yearly rules must adjust; the 15th is the plain case.
        for (const QDate &anchor : { QDate(2024, 1, 31), QDate(2024, 2, 29), QDate(2024, 3, 15) }) {
            QVTask series =
                recurring("t", QDateTime(anchor, QTime(9, 0)), QDateTime(anchor, QTime(10, 0)), rule);
            for (int step = 0; step <= 40; ++step) {
                const QList<QDateTime> days = GetTaskRepetitionInfoUseCase::shownDays(series);
                const std::optional<std::pair<QDate, QDate>> span =
                    GetTaskRepetitionInfoUseCase::shownSpan(series);
                ASSERT_TRUE(span);
                for (const QDateTime &day : days)
                    EXPECT_TRUE(day.date() >= span->first && day.date() <= span->second)
                        << qPrintable(repetitionToString(rule).value_or(QString())) << " anchor "
                        << qPrintable(anchor.toString(Qt::ISODate)) << " step " << step << " day "
                        << qPrintable(day.date().toString(Qt::ISODate));
                // Puts the series on its next occurrence, so the span is also checked far from the
                // start. An invalid date means the rule has no further occurrence.
                const QDate next = helper.getNextRepetitionDay(series.endDate->date(), series);
                if (!next.isValid())
                    break;
                series.startDate = QDateTime(next, QTime(9, 0));
                series.endDate = QDateTime(next, QTime(10, 0));
            }
        }
    }
    // The span narrows to the strip's weeks, not the series' whole past.
    QVTask daily = recurring("t", QDateTime(QDate(2024, 1, 1), QTime(9, 0)),
                             QDateTime(QDate(2024, 1, 1), QTime(10, 0)), Repetition(RepetitionType::daily));
    daily.endDate = QDateTime(QDate(2024, 6, 1), QTime(10, 0));
    // Standing on 1 June, the span reaches three days to each side, though the series began on 1
    // January.
    EXPECT_EQ(GetTaskRepetitionInfoUseCase::shownSpan(daily),
              (std::pair { QDate(2024, 5, 29), QDate(2024, 6, 4) }));
    EXPECT_FALSE(GetTaskRepetitionInfoUseCase::shownSpan(task("t", at(5, 9), at(5, 18))));
}

} // namespace

/*
 * Checks the strip of days that sums up a recurring task, built straight from a task and a list of
 * events with no card or stored data involved. The clock stands at noon on 5 March 2024, which
 * decides what is overdue and which occurrence is the reference, the next one still open. In these
 * cases the strip holds up to six occurrences before the reference and fills up with later ones to
 * seven, or fewer if the rule runs out. Helpers flatten the result into lists of days and types,
 * so one comparison covers the whole strip.
 */
#include "core/domain/model/qv_event.h"
#include "core/domain/util/repetition_format_helper.h"
#include "features/task_view/domain/repetition_info_getter_mixin.h"
#include "support/objects_fixture.h"

namespace {

class RepetitionStripTest : public ObjectsTest
{
protected:
    // Events carry the start of the day they stand for, not the hour of the occurrence. The uuid
    // "t" is the one the tasks in these tests use.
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
    // Holds the day of the month only, so a strip that crosses into March reads 28, 29, 1, 2.
    static QList<int> days(const RepetitionInfo &info)
    {
        QList<int> result;
        for (const IndicatorData &data : info.indicators)
            result.append(data.day);
        return result;
    }
    // A missing summary is reported as a failure and replaced by a default-built one, so the empty
    // optional is not dereferenced.
    RepetitionInfo info(const QVTask &task, const QList<QVEvent> &events = {})
    {
        const std::optional<RepetitionInfo> result =
            RepetitionInfoGetterMixin().getRepetitionInfo(task, events);
        EXPECT_TRUE(result);
        return result.value_or(RepetitionInfo {});
    }

    using T = IndicatorType;
};

TEST_F(RepetitionStripTest, NoRuleGivesNoSummary)
{
    EXPECT_FALSE(RepetitionInfoGetterMixin().getRepetitionInfo(task("t", at(5, 9), at(5, 18)), {}));
}

TEST_F(RepetitionStripTest, AnchoredTodayShowsTheNextOccurrenceAndSixLaterDays)
{
    // The occurrence of the 5th ends at 18:00, six hours after now, so it is still the reference.
    // Nothing comes before it, and six later days fill the strip up to the 11th.
    const RepetitionInfo strip = info(recurring("t", at(5, 9), at(5, 18), Repetition(RepetitionType::daily)));
    EXPECT_EQ(days(strip), (QList<int> { 5, 6, 7, 8, 9, 10, 11 }));
    EXPECT_EQ(types(strip),
              (QList<T> { T::actualRepetition, T::other, T::other, T::other, T::other, T::other, T::other }));
    // The reference keeps its time of day, the others are day starts.
    EXPECT_EQ(strip.indicators.first().date, at(5, 18));
    EXPECT_EQ(strip.indicators[1].date, at(6));
    EXPECT_EQ(strip.indicators[0].upperTitle, QStringLiteral("Tue"));
    EXPECT_EQ(strip.indicators[0].lowerTitle, QStringLiteral("Mar"));
    EXPECT_EQ(strip.indicators[1].lowerTitle, std::nullopt);
    // A rule without an end has no deadline, and counts of zero give no title at all instead of a
    // zero.
    EXPECT_FALSE(strip.deadlineTitle);
    EXPECT_FALSE(strip.completedCountTitle);
    EXPECT_FALSE(strip.overdueCountTitle);
}

TEST_F(RepetitionStripTest, MissedCompletedAndSkippedDaysBeforeTheNextOne)
{
    const QVTask series =
        recurring("t", at(24, 9, 0, 2), at(24, 18, 0, 2), Repetition(RepetitionType::daily));
    // Eleven occurrences from 24 February to 5 March: five completed in February, the 29th
    // skipped, 1 March completed, the 2nd to the 4th left open, and the 5th still to come. 2024 is
    // a leap year, so the 29th is a real day.
    QList<QVEvent> events;
    for (int day = 24; day <= 28; ++day)
        events.append(event(at(day, 0, 0, 2)));
    events.append(event(at(29, 0, 0, 2), QVEventType::skipped));
    events.append(event(at(1)));
    const RepetitionInfo strip = info(series, events);
    EXPECT_EQ(days(strip), (QList<int> { 28, 29, 1, 2, 3, 4, 5 }));
    EXPECT_EQ(types(strip),
              (QList<T> { T::completed, T::skipped, T::completed, T::overdue, T::overdue, T::overdue,
                          T::actualRepetition }));
    const RepetitionFormatHelper formatter;
    // The counts cover the whole series, not just the strip: six are completed although only the
    // 28th and the 1st are visible as such.
    EXPECT_EQ(strip.overdueCountTitle, formatter.formatRepetitionCount(3));
    EXPECT_EQ(strip.completedCountTitle, formatter.formatRepetitionCount(6));
    EXPECT_EQ(strip.skippedCountTitle, formatter.formatRepetitionCount(1));
    // Month titles where the month changes only.
    QList<std::optional<QString>> lower;
    for (const IndicatorData &data : strip.indicators)
        lower.append(data.lowerTitle);
    EXPECT_EQ(lower,
              (QList<std::optional<QString>> { QStringLiteral("Feb"), std::nullopt, QStringLiteral("Mar"),
                                               std::nullopt, std::nullopt, std::nullopt, std::nullopt }));
}

TEST_F(RepetitionStripTest, EndedCountedRuleHasNoReferenceInTheStrip)
{
    // Five daily occurrences from 20 February end on the 24th, long before now. None is left to be
    // the reference, so the strip stops at five overdue days and there is no deadline title.
    const QVTask series =
        recurring("t", at(20, 9, 0, 2), at(20, 18, 0, 2), Repetition(RepetitionType::daily, 1, 5));
    const RepetitionInfo strip = info(series);
    EXPECT_EQ(days(strip), (QList<int> { 20, 21, 22, 23, 24 }));
    EXPECT_EQ(types(strip), QList<T>(5, T::overdue));
    EXPECT_FALSE(strip.deadlineTitle);
}

TEST_F(RepetitionStripTest, CountedRuleTellsWhatIsLeft)
{
    const QVTask series = recurring("t", at(5, 9), at(5, 18), Repetition(RepetitionType::daily, 1, 5));
    // The rule runs from the 5th to the 9th. With the 5th and 6th completed three are left and the
    // 9th is the last, while the reference moves on to the 7th even though that is after today.
    const RepetitionInfo strip = info(series, { event(at(5)), event(at(6)) });
    EXPECT_EQ(strip.deadlineTitle, RepetitionFormatHelper().formatDeadlineTitle(3, at(9)));
    EXPECT_EQ(days(strip), (QList<int> { 5, 6, 7, 8, 9 }));
    EXPECT_EQ(types(strip),
              (QList<T> { T::completed, T::completed, T::actualRepetition, T::other, T::other }));
}

TEST_F(RepetitionStripTest, TitlesByRuleKind)
{
    const RepetitionInfo yearly =
        info(recurring("t", at(5, 9), at(5, 18), Repetition(RepetitionType::yearly)));
    // Stops the test on a wrong size, as the loop below would pass a shorter strip with fewer
    // turns.
    ASSERT_EQ(yearly.indicators.size(), 7);
    for (qsizetype i = 0; i < yearly.indicators.size(); ++i) {
        EXPECT_EQ(yearly.indicators[i].upperTitle, QStringLiteral("Mar"));
        EXPECT_EQ(yearly.indicators[i].lowerTitle, QString::number(2024 + i));
    }
    // Weekly: the month where it changes above, the year where it changes below; the strip crosses
    // the daylight-saving change at the end of March in zones that have one.
    const RepetitionInfo weekly =
        info(recurring("t", at(12, 9), at(12, 18), Repetition(RepetitionType::weekly)));
    QList<std::optional<QString>> upper;
    for (const IndicatorData &data : weekly.indicators)
        upper.append(data.upperTitle);
    // Steps of seven days from Tuesday the 12th; 26 March leads to 2 April, which is why the
    // fourth entry names its month again.
    EXPECT_EQ(days(weekly), (QList<int> { 12, 19, 26, 2, 9, 16, 23 }));
    EXPECT_EQ(
        upper,
        (QList<std::optional<QString>> { QStringLiteral("Mar"), std::nullopt, std::nullopt,
                                         QStringLiteral("Apr"), std::nullopt, std::nullopt, std::nullopt }));
    EXPECT_EQ(weekly.indicators.first().lowerTitle, QStringLiteral("2024"));
    EXPECT_EQ(weekly.indicators[1].lowerTitle, std::nullopt);
}

TEST_F(RepetitionStripTest, TodaysPassedOccurrenceIsOverdue)
{
    // Same clock, but the occurrences end at 10:00. Today's was over by noon, so it counts as
    // overdue and the reference becomes the 6th. The five days before it and one after it make
    // seven.
    const QVTask series = recurring("t", at(1, 9), at(1, 10), Repetition(RepetitionType::daily));
    const RepetitionInfo strip = info(series);
    EXPECT_EQ(days(strip), (QList<int> { 1, 2, 3, 4, 5, 6, 7 }));
    EXPECT_EQ(types(strip),
              (QList<T> { T::overdue, T::overdue, T::overdue, T::overdue, T::overdue, T::actualRepetition,
                          T::other }));
    EXPECT_EQ(strip.indicators[5].date, at(6, 10));
}

TEST_F(RepetitionStripTest, OfTwoEventsOnOneDayTheLastCounts)
{
    const QVTask series = recurring("t", at(3, 9), at(3, 18), Repetition(RepetitionType::daily));
    // Both events fall on 3 March, and their order in the list decides: the skip comes second and
    // replaces the completion.
    const RepetitionInfo strip =
        info(series, { event(at(3), QVEventType::completed), event(at(3), QVEventType::skipped) });
    EXPECT_EQ(strip.indicators.first().type, T::skipped);
}

} // namespace

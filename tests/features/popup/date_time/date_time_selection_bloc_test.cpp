/*
 * Feeds events to the bloc behind the date picker, without any widget, and checks the choice, the
 * focused date and the marked days in its state. State changes are expected as soon as an event
 * has been added, while marked days come from a fake reader that may answer late. A fixed clock
 * supplies "today" and "now", and must be set before a bloc is built.
 */
#include "core/common/clock.h"
#include "core/domain/util/date_time_ext.h"
#include "features/popup/date_time/date_time_selection_bloc.h"
#include "support/test_support.h"

#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <qcoro/qcorotimer.h>

#include <chrono>
#include <ctime>
#include <memory>

using testing_support::waitUntil;

namespace {

QDateTime localAt(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return DateTimeExt::fromLocalFields(year, month, day, hour, minute, second);
}

// Marks the first day of the month it is asked for, after a delay chosen per month.
struct FakeMarkers
{
    // Keyed by month number, 1 to 12. A month that is not listed has delay 0 and is answered
    // without suspending.
    QHash<int, int> delayMsByMonth;
    // Filled when the read starts, before any delay, so it lists reads whose answer is dropped
    // later as well.
    QList<QDateTime> asked;

    // The reader points back to this object, which must outlive any bloc that can still call it.
    DateTimeMarkersReader reader()
    {
        return [this](QDateTime monthStart) {
            asked.append(monthStart);
            return read(monthStart, delayMsByMonth.value(monthStart.date().month()));
        };
    }
    // Static, with its parameters by value: after the delay it touches neither the fake nor the
    // lambda that started it.
    static QCoro::Task<QSet<QDateTime>> read(QDateTime monthStart, int delayMs)
    {
        if (delayMs > 0)
            co_await QCoro::sleepFor(std::chrono::milliseconds(delayMs));
        co_return QSet<QDateTime> { monthStart };
    }
};

class DateTimeSelectionBlocTest : public ::testing::Test
{
protected:
    void SetUp() override { Clock::setFixed(localAt(2026, 3, 10, 9, 47, 12)); }
    void TearDown() override { Clock::reset(); }

    std::unique_ptr<DateTimeSelectionBloc> make(std::optional<QDateTime> date,
                                                DateTimeSelectionType type = DateTimeSelectionType::day,
                                                std::function<bool(const QDateTime &)> predicate = {})
    {
        return std::make_unique<DateTimeSelectionBloc>(date, type, std::move(predicate), markers.reader());
    }

    // A member, so it outlives the blocs, which are local to the tests. Delays must be set before
    // make(), as each is looked up when its month is asked for.
    FakeMarkers markers;
};

// A focus event changes the focused date alone and keeps its seconds. A choice event sets both
// values, without seconds: 14:37:40 on the 20th becomes 14:37 in each. All dates lie in March, so
// the reader is asked once.
TEST_F(DateTimeSelectionBlocTest, TheChoiceDropsItsSecondsTheFocusedDateKeepsThem)
{
    auto bloc = make(localAt(2026, 3, 5, 14, 37, 25));
    EXPECT_EQ(bloc->state().dateTime, localAt(2026, 3, 5, 14, 37));
    EXPECT_EQ(bloc->state().focusedDate, localAt(2026, 3, 5, 14, 37, 25));

    bloc->add(FocusedDateChanged { localAt(2026, 3, 5, 14, 37, 52) });
    EXPECT_EQ(bloc->state().focusedDate, localAt(2026, 3, 5, 14, 37, 52));
    EXPECT_EQ(bloc->state().dateTime, localAt(2026, 3, 5, 14, 37));

    // A tap in the same month: both follow, seconds 0, no second read.
    ASSERT_TRUE(waitUntil([&] { return bloc->state().indicatorSet->size() == 1; }));
    bloc->add(DateTimeChanged { localAt(2026, 3, 20, 14, 37, 40) });
    EXPECT_EQ(bloc->state().dateTime, localAt(2026, 3, 20, 14, 37));
    EXPECT_EQ(bloc->state().focusedDate, localAt(2026, 3, 20, 14, 37));
    EXPECT_EQ(*bloc->state().indicatorSet, QSet<QDateTime> { localAt(2026, 3, 1) });
    EXPECT_EQ(markers.asked, QList<QDateTime> { localAt(2026, 3, 1) });
}

// The focus starts at midnight of the fixed today. Moving it to the current time leaves the choice
// empty in a day picker.
TEST_F(DateTimeSelectionBlocTest, OpenedWithoutADateFocusesTodayAndChoosesNothing)
{
    auto bloc = make(std::nullopt);
    EXPECT_FALSE(bloc->state().dateTime);
    EXPECT_EQ(bloc->state().focusedDate, localAt(2026, 3, 10));
    bloc->add(FocusedDateChanged { Clock::now() });
    EXPECT_FALSE(bloc->state().dateTime);
    EXPECT_EQ(bloc->state().focusedDate, Clock::now());
}

// In a month picker the first focus becomes the choice, unless the day may not be chosen.
TEST_F(DateTimeSelectionBlocTest, AMonthPickerTakesTheFocusOnlyWhenTheDayIsAccepted)
{
    struct Case
    {
        DateTimeSelectionType type;
        std::function<bool(const QDateTime &)> predicate;
        bool chosen;
    };
    // Rejects 10 March, the day that is focused below, so the month picker must leave the choice
    // empty.
    const auto notAfterFirst = [](const QDateTime &day) { return day.date() <= QDate(2026, 3, 1); };
    const QList<Case> cases = { { DateTimeSelectionType::month, {}, true },
                                { DateTimeSelectionType::month, notAfterFirst, false },
                                { DateTimeSelectionType::week, {}, false },
                                { DateTimeSelectionType::day, {}, false } };
    for (const Case &c : cases) {
        auto bloc = make(std::nullopt, c.type, c.predicate);
        bloc->add(FocusedDateChanged { Clock::now() });
        EXPECT_EQ(bloc->state().dateTime.has_value(), c.chosen) << static_cast<int>(c.type);
        if (c.chosen)
            EXPECT_EQ(*bloc->state().dateTime, localAt(2026, 3, 10, 9, 47));
    }
}

// March answers after 300 ms and April after 10, so the older answer arrives last and would
// overwrite the newer one if it were not dropped. Focusing April again after choosing it starts no
// further read.
TEST_F(DateTimeSelectionBlocTest, OnlyTheMarkersOfTheMonthShownLastAreApplied)
{
    markers.delayMsByMonth = { { 3, 300 }, { 4, 10 } };
    auto bloc = make(localAt(2026, 3, 5, 14, 37));
    bloc->add(FocusedDateChanged { localAt(2026, 3, 5, 14, 37) });
    // Paging on does not wait for March's read.
    bloc->add(DateTimeChanged { localAt(2026, 4, 5, 14, 37) });
    bloc->add(FocusedDateChanged { localAt(2026, 4, 5, 14, 37) });
    EXPECT_EQ(bloc->state().dateTime, localAt(2026, 4, 5, 14, 37));
    ASSERT_TRUE(waitUntil([&] { return !bloc->state().indicatorSet->isEmpty(); }));
    EXPECT_EQ(*bloc->state().indicatorSet, QSet<QDateTime> { localAt(2026, 4, 1) });
    // Longer than March's 300 ms, so its answer has arrived before the set is checked again.
    QTest::qWait(400); // March's answer arrives now and is dropped
    EXPECT_EQ(*bloc->state().indicatorSet, QSet<QDateTime> { localAt(2026, 4, 1) });
    EXPECT_EQ(markers.asked, (QList<QDateTime> { localAt(2026, 3, 1), localAt(2026, 4, 1) }));
}

// An empty reader is allowed: changing from March to May must not call it, and the state still
// holds a set, an empty one.
TEST_F(DateTimeSelectionBlocTest, WithoutAReaderNothingIsRead)
{
    DateTimeSelectionBloc bloc(localAt(2026, 3, 5), DateTimeSelectionType::day, {}, {});
    bloc.add(FocusedDateChanged { localAt(2026, 3, 5) });
    bloc.add(FocusedDateChanged { localAt(2026, 5, 5) });
    EXPECT_TRUE(bloc.state().indicatorSet->isEmpty());
}

// On the night the clocks go forward a value keeps its wall-clock minute; its seconds go.
TEST_F(DateTimeSelectionBlocTest, SecondsAreTrimmedOnTheDayOfAClockChange)
{
    const QByteArray saved = qgetenv("TZ");
    qputenv("TZ", "Europe/Berlin");
    // Makes the C library take up the changed variable; it has to come before the first local time
    // is built.
    tzset();
    {
        // In Berlin the clocks go from 2:00 to 3:00 on this day, so 3:30 is only two and a half
        // hours after midnight. Trimming by elapsed time since midnight would shift it by an hour.
        // 1:59:59 is the last second before the gap.
        auto bloc = make(localAt(2026, 3, 29, 3, 30, 45));
        EXPECT_EQ(bloc->state().dateTime->time(), QTime(3, 30));
        EXPECT_EQ(bloc->state().dateTime->date(), QDate(2026, 3, 29));
        bloc->add(DateTimeChanged { localAt(2026, 3, 29, 1, 59, 59) });
        EXPECT_EQ(bloc->state().dateTime->time(), QTime(1, 59));
        EXPECT_EQ(bloc->state().focusedDate, *bloc->state().dateTime);
    }
    // qgetenv gives an empty array for a variable that is not set, so in that case it is removed
    // again.
    if (saved.isEmpty())
        qunsetenv("TZ");
    else
        qputenv("TZ", saved);
    // The zone belongs to the whole process; tests that run later would otherwise compute in
    // Berlin time.
    tzset();
}

} // namespace

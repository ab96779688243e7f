/*
 * Checks which days of a month's calendar get a marker for open work. One test compares the window
 * of days around a month with known first and last dates; the other writes one-off tasks and
 * series near the month's edges and compares the marked days with an exact set.
 */
#include "features/lists/daily_plan/get_indicators_use_case.h"
#include "support/daily_plan_fixture.h"

using testing_support::await;

namespace {

using IndicatorsTest = DailyPlanTest;

// In these cases the window starts ten days before the 1st, while its end varies from 7 to 11 days
// after the month's last day. Both ends are included: 19 February to 7 April 2023 are 47 days
// apart, so 48 days are expected.
TEST_F(IndicatorsTest, TheWindowCoversTheMonthAndItsNeighbouringWeeks)
{
    const struct
    {
        QDate month;
        QDate first;
        QDate last;
    } cases[] = {
        { QDate(2023, 3, 1), QDate(2023, 2, 19), QDate(2023, 4, 7) },
        { QDate(2024, 3, 1), QDate(2024, 2, 20), QDate(2024, 4, 8) },
        { QDate(2024, 8, 1), QDate(2024, 7, 22), QDate(2024, 9, 10) },
        { QDate(2024, 6, 1), QDate(2024, 5, 22), QDate(2024, 7, 11) },
    };
    for (const auto &c : cases) {
        const QList<QDateTime> days = GetIndicatorsUseCase(c.month.startOfDay(), nullptr).windowDays();
        EXPECT_EQ(days.first(), c.first.startOfDay());
        EXPECT_EQ(days.last(), c.last.startOfDay());
        EXPECT_EQ(days.size(), c.first.daysTo(c.last) + 1);
    }
}

// For March 2024 the window runs from 20 February to 8 April. A multi-day occurrence marks its
// last day: 12 March for `monthly`, 22 February for `monthly_done`, whose March occurrence is
// done. Of `weekly` only 3 April fits, as the 10th is outside. No row ends on 5 March, but the
// open tasks of 27 February and 2 March are overdue then.
TEST_F(IndicatorsTest, MarksOpenWorkOfEveryDayAcrossTheMonthEdges)
{
    dated("plain", { {}, at(2, 10) });
    dated("plain_done", { {}, at(3, 10) }, completedAt(at(3, 11)));
    dated("overdue", { {}, at(27, 10, 0, 0, 2) });
    // Three occurrences: 28 and 29 February and 1 March; the one of 29 February is done.
    recurring("counted", { at(28, 9, 0, 0, 2), at(28, 10, 0, 0, 2) },
              Repetition(RepetitionType::daily, 1, 3));
    event(QStringLiteral("counted"), QVEventType::completed, at(29, 0, 0, 0, 2));
    // The 10th to the 12th and the 20th to the 22nd of every month; the second one was done on 20 March.
    recurring("monthly", { at(10, 9, 0, 0, 1), at(12, 18, 0, 0, 1) }, Repetition(RepetitionType::monthly));
    recurring("monthly_done", { at(20, 9, 0, 0, 1), at(22, 18, 0, 0, 1) },
              Repetition(RepetitionType::monthly));
    event(QStringLiteral("monthly_done"), QVEventType::completed, at(20));
    // Starts within the window's last week.
    recurring("weekly", { at(3, 9, 0, 0, 4), at(3, 10, 0, 0, 4) }, Repetition(RepetitionType::weekly));
    recurring("cancelled", { at(1, 9, 0, 0, 1), at(1, 10, 0, 0, 1) }, Repetition(RepetitionType::daily),
              withStatus(QVObjectStatus::cancelled));
    recurring("archived", { at(1, 9, 0, 0, 1), at(1, 10, 0, 0, 1) }, Repetition(RepetitionType::daily),
              withStatus(QVObjectStatus::archived));

    const QSet<QDateTime> marked = await(GetIndicatorsUseCase(at(1), dependencies().markers).get());
    const QSet<QDateTime> expected = {
        at(22, 0, 0, 0, 2), at(27, 0, 0, 0, 2), at(28, 0, 0, 0, 2), at(1), at(2), at(5), at(12),
        at(3, 0, 0, 0, 4)
    };
    // Differences are gathered both ways, so that a failure names the days instead of printing two
    // unordered sets.
    QStringList missing;
    QStringList extra;
    for (const QDateTime &day : expected - marked)
        missing.append(day.toString(Qt::ISODate));
    for (const QDateTime &day : marked - expected)
        extra.append(day.toString(Qt::ISODate));
    EXPECT_TRUE(missing.isEmpty() && extra.isEmpty())
        << "missing " << missing.join(' ').toStdString() << "; extra " << extra.join(' ').toStdString();
}

} // namespace

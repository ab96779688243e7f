/*
 * Loads the day list and the calendar markers from the same rows under three settings of TZ and
 * demands equal results. A scope object switches the zone of the whole process, so the clock, the
 * rows and both queries of a pass are made while that object lives. Results are kept as uuids and
 * plain dates, which compare across zones. The first pass is checked against literals, the others
 * against the first.
 */
#include "core/presentation/widgets/lists/list_info.h"
#include "features/lists/daily_plan/get_day_list_use_case.h"
#include "features/lists/daily_plan/get_indicators_use_case.h"
#include "support/daily_plan_fixture.h"

#include <ctime>

using testing_support::await;

namespace {

// Sets the process time zone for the scope (unset with an empty name) and restores it after.
class ZoneScope
{
public:
    explicit ZoneScope(const QByteArray &zone)
        : m_saved(qgetenv("TZ"))
        , m_wasSet(qEnvironmentVariableIsSet("TZ"))
    {
        if (zone.isEmpty())
            qunsetenv("TZ");
        else
            qputenv("TZ", zone);
        // The C library keeps the zone it has already read, so a changed TZ needs tzset() to take
        // effect.
        tzset();
    }
    ~ZoneScope()
    {
        if (m_wasSet)
            qputenv("TZ", m_saved);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray m_saved;
    // Needed beside the saved value: qgetenv() gives an empty array both for an unset variable and
    // for one set to nothing.
    bool m_wasSet;
};

using TimeZonesTest = DailyPlanTest;

// Dates are wall-clock values: the same stored rows give the same day and the same markers in
// every zone the device may be in, close to midnight included.
TEST_F(TimeZonesTest, TheSameDayAndMarkersInEveryZone)
{
    QList<std::pair<QMap<QString, QStringList>, QList<QDate>>> results;
    for (const QByteArray &zone :
         { QByteArray(), QByteArray("Europe/Berlin"), QByteArray("Pacific/Auckland") }) {
        SCOPED_TRACE(zone.constData());
        const ZoneScope scope(zone);
        Clock::setFixed(now());
        // Without this the rows written under the previous zone would be counted again.
        exec(QStringLiteral("DELETE FROM Task"));
        dated(QStringLiteral("overdue_late"), { {}, at(4, 23, 59, 58) });
        dated(QStringLiteral("due_early"), { {}, at(5, 0, 0, 1) });
        dated(QStringLiteral("due_late"), { {}, at(5, 23, 30) });
        dated(QStringLiteral("tomorrow_early"), { {}, at(6, 0, 30) });
        dated(QStringLiteral("later"), { {}, at(20, 12) });
        dated(QStringLiteral("done"), { {}, at(5, 8) }, completedAt(at(5, 23, 59)));
        // Weekly from 7 March gives the markers 7, 14, 21 and 28 March and 4 April.
        recurring(QStringLiteral("weekly"), { at(7, 22), at(7, 23) }, Repetition(RepetitionType::weekly));

        QMap<QString, QStringList> sections =
            sectionsOf(*await(GetDayListUseCase(now(), dependencies()).get()));
        for (QStringList &uuids : sections)
            uuids.sort();
        QList<QDate> marked;
        for (const QDateTime &day : await(GetIndicatorsUseCase(at(1), dependencies().markers).get()))
            marked.append(day.date());
        std::sort(marked.begin(), marked.end());
        results.append({ sections, marked });
    }
    EXPECT_EQ(results[0].first.value(QStringLiteral("tasks")),
              (QStringList { "due_early", "due_late", "overdue_late" }));
    EXPECT_EQ(results[0].second,
              (QList<QDate> { QDate(2024, 3, 4), QDate(2024, 3, 5), QDate(2024, 3, 6), QDate(2024, 3, 7),
                              QDate(2024, 3, 14), QDate(2024, 3, 20), QDate(2024, 3, 21), QDate(2024, 3, 28),
                              QDate(2024, 4, 4) }));
    for (qsizetype i = 1; i < results.size(); ++i) {
        EXPECT_EQ(results[i].first, results[0].first) << i;
        EXPECT_EQ(results[i].second, results[0].second) << i;
    }
}

} // namespace

#include "core/presentation/widgets/lists/list_info.h"
#include "features/lists/daily_plan/get_day_list_use_case.h"
#include "features/lists/daily_plan/get_indicators_use_case.h"
#include "support/daily_plan_fixture.h"
#include "support/forget_kept_reads.h"

using testing_support::await;

namespace {

// The number of statements today's content and the month's markers take does not depend on how
// many objects they show.
class StatementCountTest : public DailyPlanTest
{
protected:
    // `count` more of every kind of row the day and the markers read.
    void addRows(int count)
    {
        for (int i = 0; i < count; ++i, ++m_added) {
            const QString n = QString::number(m_added);
            const qint64 id = dated(QStringLiteral("due_") + n, { {}, at(5, 15) });
            link(QStringLiteral("Task"), id, { QStringLiteral("priority1") });
            dated(QStringLiteral("overdue_") + n, { {}, at(1 + i % 4, 10) });
            dated(QStringLiteral("later_") + n, { {}, at(10 + i % 15, 10) });
            dated(QStringLiteral("running_") + n, { at(1, 9), at(20, 9) });
            dated(QStringLiteral("done_") + n, { {}, at(5, 8) }, completedAt(at(5, 9)));
            recurring(QStringLiteral("daily_") + n, { at(1, 9), at(1, 10) },
                      Repetition(RepetitionType::daily));
            recurring(QStringLiteral("monthly_") + n, { at(10, 9, 0, 0, 1), at(12, 18, 0, 0, 1) },
                      Repetition(RepetitionType::monthly));
            event(QStringLiteral("daily_") + n, QVEventType::completed, at(5));
            event(QStringLiteral("daily_") + n, QVEventType::skipped, at(4));
            // Done on the 4th as an occurrence of a series that has since lost its rule.
            dated(QStringLiteral("ended_") + n, { {}, at(20, 10) });
            event(QStringLiteral("ended_") + n, QVEventType::completed, at(4));
            const qint64 project = object(QStringLiteral("Project"), QStringLiteral("project_") + n,
                                          { { QStringLiteral("end_date"), wallClock(at(5, 10)) } });
            link(QStringLiteral("Project"), project, { QStringLiteral("priority1") });
            insert(QStringLiteral("Checklist"),
                   { { QStringLiteral("uuid"), QString(QStringLiteral("item_") + n) },
                     { QStringLiteral("parent_id"), id },
                     { QStringLiteral("title"), n },
                     { QStringLiteral("state"), 0 },
                     { QStringLiteral("changed_date"), 100 } });
        }
    }

    // Rows written that nobody names: nothing read before is reused, not even what is kept across
    // writes of other tables.
    static constexpr const char *kAnyChange = "";

    // With a `change`, that row is written first.
    template<typename F> quint64 statementsOf(F &&work, const char *change = kAnyChange)
    {
        if (change == kAnyChange)
            testing_support::forgetKeptReads(source->executor());
        else if (change)
            exec(QString::fromLatin1(change));
        const quint64 before = source->executor().statementCount();
        work();
        return source->executor().statementCount() - before;
    }

    int m_added = 0;
};

TEST_F(StatementCountTest, EveryDayAndTheMarkersTakeAFixedNumberOfStatements)
{
    await(settings->setValue(AppSettingKeys::showProjectInDailyPlan, true));
    const struct
    {
        const char *name;
        std::function<void()> work;
    } paths[] = {
        { "today", [] { await(GetDayListUseCase(now(), dependencies()).get()); } },
        // Rows of done occurrences whose series no longer shows the day.
        { "a past day", [] { await(GetDayListUseCase(at(4), dependencies()).get()); } },
        // Multi-day occurrences, checked for an event on any of their days.
        { "a future day", [] { await(GetDayListUseCase(at(12), dependencies()).get()); } },
        { "markers", [] { await(GetIndicatorsUseCase(at(1), dependencies().markers).get()); } },
    };
    addRows(15);
    // The days above do show the rows whose extra reads are counted.
    const auto sections = [](const QDateTime &day) {
        return sectionsOf(*await(GetDayListUseCase(day, dependencies()).get()));
    };
    EXPECT_TRUE(sections(at(4)).value(QStringLiteral("completed")).contains(QStringLiteral("ended_1")));
    EXPECT_TRUE(sections(at(12)).value(QStringLiteral("tasks")).contains(QStringLiteral("monthly_1")));
    std::vector<quint64> few;
    for (const auto &path : paths)
        few.push_back(statementsOf(path.work));
    addRows(15);
    for (size_t i = 0; i < std::size(paths); ++i)
        EXPECT_EQ(statementsOf(paths[i].work), few[i]) << paths[i].name;
}

// The sections of a day read their rows' extra data together: a day with rows in every section
// takes no more statements than one with rows in one section.
TEST_F(StatementCountTest, TheSectionsOfADayShareTheirReads)
{
    await(settings->setValue(AppSettingKeys::showProjectInDailyPlan, true));
    await(settings->setValue(AppSettingKeys::showAlsoAvailableInDailyPlan, true));
    await(settings->setValue(AppSettingKeys::showProjectNames, true));
    const auto today = [] { await(GetDayListUseCase(now(), dependencies()).get()); };
    const auto project = [this](const QString &uuid, const QDateTime &start, const QDateTime &end,
                                ColumnMap extra) {
        extra.insert(QStringLiteral("start_date"), wallClock(start));
        extra.insert(QStringLiteral("end_date"), wallClock(end));
        link(QStringLiteral("Project"), object(QStringLiteral("Project"), uuid, extra),
             { QStringLiteral("priority1") });
    };
    link(QStringLiteral("Task"), dated(QStringLiteral("due"), { {}, at(5, 15) }),
         { QStringLiteral("priority1") });
    project(QStringLiteral("project_due"), at(1, 9), at(5, 10), {});
    const quint64 oneSection = statementsOf(today);

    link(QStringLiteral("Task"), dated(QStringLiteral("running"), { at(1, 9), at(20, 9) }),
         { QStringLiteral("priority2") });
    link(QStringLiteral("Task"), dated(QStringLiteral("done"), { {}, at(5, 8) }, completedAt(at(5, 9))),
         { QStringLiteral("priority3") });
    project(QStringLiteral("project_running"), at(1, 9), at(20, 9), {});
    project(QStringLiteral("project_done"), at(1, 9), at(5, 8), completedAt(at(5, 9)));
    const QMap<QString, QStringList> sections =
        sectionsOf(*await(GetDayListUseCase(now(), dependencies()).get()));
    EXPECT_EQ(sections.value(QStringLiteral("also_available_tasks")),
              QStringList { QStringLiteral("running") });
    EXPECT_EQ(sections.value(QStringLiteral("also_available_projects")),
              QStringList { QStringLiteral("project_running") });
    EXPECT_EQ(sections.value(QStringLiteral("completed")),
              (QStringList { QStringLiteral("done"), QStringLiteral("project_done") }));
    EXPECT_EQ(statementsOf(today), oneSection);
}

// The series of the markers are read once while no series changes, and again as soon as one
// does; the day sees a change at once too.
TEST_F(StatementCountTest, SeriesAreReadAgainOnlyAfterAChange)
{
    exec(QStringLiteral("DELETE FROM Task"));
    const auto markers = [] {
        QList<QDate> marked;
        for (const QDateTime &day : await(GetIndicatorsUseCase(at(1), dependencies().markers).get()))
            marked.append(day.date());
        std::sort(marked.begin(), marked.end());
        return marked;
    };
    const auto today = [] { return sectionsOf(*await(GetDayListUseCase(now(), dependencies()).get())); };
    EXPECT_TRUE(markers().isEmpty());
    EXPECT_TRUE(today().value(QStringLiteral("tasks")).isEmpty());
    EXPECT_LT(statementsOf(markers, nullptr), statementsOf(markers));
    // Writes of other rows leave them kept.
    EXPECT_LT(statementsOf(markers, "UPDATE Project SET title = title WHERE uuid = 'vorn_box'"),
              statementsOf(markers));

    recurring(QStringLiteral("weekly"), { at(5, 22), at(5, 23) }, Repetition(RepetitionType::weekly));
    EXPECT_EQ(markers(),
              (QList<QDate> { QDate(2024, 3, 5), QDate(2024, 3, 12), QDate(2024, 3, 19), QDate(2024, 3, 26),
                              QDate(2024, 4, 2) }));
    EXPECT_EQ(today().value(QStringLiteral("tasks")), QStringList { QStringLiteral("weekly") });
    exec(QStringLiteral("DELETE FROM Task"));
    EXPECT_TRUE(markers().isEmpty());
    EXPECT_TRUE(today().value(QStringLiteral("tasks")).isEmpty());
}

// What the day made of its series and events is used again only while both are unchanged: a write
// that makes a series, changes one or adds or removes an event on the day shows in the next read.
TEST_F(StatementCountTest, TheDaysOccurrencesFollowEveryChangeOfTheirSeriesAndEvents)
{
    const auto update = [this](const char *sql, QVariantList values) {
        await(source->executor().execute({ QString::fromLatin1(sql), std::move(values) }));
    };
    const QString daily = *repetitionToString(Repetition(RepetitionType::daily));
    const QString weekly = *repetitionToString(Repetition(RepetitionType::weekly));
    const auto series = [this](Repetition rule) {
        recurring(QStringLiteral("series"), { at(4, 9), at(4, 10) }, rule);
    };
    const struct
    {
        const char *name;
        std::function<void()> make;
        std::function<void()> change;
        QStringList before;
        QStringList after;
    } cases[] = {
        { "a task becomes a series",
          [this] {
              dated(QStringLiteral("series"), { {}, at(20, 10) });
          },
          [&] {
              update("UPDATE Task SET repetition = ?, start_date = ?, end_date = ? WHERE uuid = 'series'",
                     { daily, wallClock(at(4, 9)), wallClock(at(4, 10)) });
          },
          {},
          { QStringLiteral("series") } },
        { "a series' rule changes",
          [&] { series(Repetition(RepetitionType::daily)); },
          [&] { update("UPDATE Task SET repetition = ? WHERE uuid = 'series'", { weekly }); },
          { QStringLiteral("series") },
          {} },
        { "a series' end moves",
          [&] { series(Repetition(RepetitionType::weekly)); },
          [&] {
              update("UPDATE Task SET start_date = ?, end_date = ? WHERE uuid = 'series'",
                     { wallClock(at(5, 9)), wallClock(at(5, 10)) });
          },
          {},
          { QStringLiteral("series") } },
        { "an occurrence is done on the day",
          [&] { series(Repetition(RepetitionType::daily)); },
          [this] { event(QStringLiteral("series"), QVEventType::completed, at(5)); },
          { QStringLiteral("series") },
          {} },
        { "an occurrence is skipped on the day",
          [&] { series(Repetition(RepetitionType::daily)); },
          [this] { event(QStringLiteral("series"), QVEventType::skipped, at(5)); },
          { QStringLiteral("series") },
          {} },
        { "the day's event is removed",
          [&] {
              series(Repetition(RepetitionType::daily));
              event(QStringLiteral("series"), QVEventType::skipped, at(5));
          },
          [this] { exec(QStringLiteral("DELETE FROM Event")); },
          {},
          { QStringLiteral("series") } },
    };
    const auto open = [] {
        return sectionsOf(*await(GetDayListUseCase(now(), dependencies()).get()))
            .value(QStringLiteral("tasks"));
    };
    for (const auto &c : cases) {
        exec(QStringLiteral("DELETE FROM Task"));
        exec(QStringLiteral("DELETE FROM Event"));
        c.make();
        EXPECT_EQ(open(), c.before) << c.name;
        // A read of unchanged data in between, as the first screen and the whole day make.
        EXPECT_EQ(open(), c.before) << c.name;
        c.change();
        EXPECT_EQ(open(), c.after) << c.name;
    }
}

// A day whose open tasks fill more than its first screen titles them with their number, which a
// later read moves on by the rows written since instead of counting every open task again: after
// any write the first screen's title is the whole day's.
TEST_F(StatementCountTest, TheFirstScreensCountFollowsEveryWrite)
{
    constexpr int kOpen = 800;
    for (int i = 0; i < kOpen; ++i)
        dated(QStringLiteral("open_%1").arg(i), { {}, at(1 + i % 4, 10 + i % 2) });
    const auto titles = [] {
        const GetDayListUseCase::FirstScreen first =
            await(GetDayListUseCase(now(), dependencies()).getFirstScreen());
        EXPECT_FALSE(first.whole);
        const std::shared_ptr<const ListInfo> whole = await(GetDayListUseCase(now(), dependencies()).get());
        return std::pair { first.info->sections.value(0).title.toStdString(),
                           whole->sections.value(0).title.toStdString() };
    };
    const auto rowsOfFirstScreen = [this] {
        const quint64 before = source->executor().rowCount();
        await(GetDayListUseCase(now(), dependencies()).getFirstScreen());
        return source->executor().rowCount() - before;
    };
    const auto sql = [this](const char *statement) {
        return [this, statement] { exec(QString::fromLatin1(statement)); };
    };
    const struct
    {
        const char *name;
        std::function<void()> write;
    } writes[] = {
        { "one is completed", sql("UPDATE Task SET state = 2 WHERE uuid = 'open_7'") },
        { "one is added",
          [this] {
              dated(QStringLiteral("added"), { {}, at(2, 10) });
          } },
        { "one moves to tomorrow",
          sql("UPDATE Task SET end_date = end_date + 86400 * 10 WHERE uuid = 'open_9'") },
        { "one is cancelled", sql("UPDATE Task SET status = 2 WHERE uuid = 'open_10'") },
        { "one is removed", sql("DELETE FROM Task WHERE uuid = 'open_11'") },
        { "the completed one opens again", sql("UPDATE Task SET state = 0 WHERE uuid = 'open_7'") },
        { "no task is written", sql("UPDATE Folder SET title = title") },
        { "more tasks are written than are tested again",
          sql("UPDATE Task SET state = 2 WHERE uuid LIKE 'open_%' AND internal_id % 4 != 0") },
    };
    EXPECT_EQ(titles().first, titles().second);
    for (const auto &[name, write] : writes) {
        write();
        const auto [first, whole] = titles();
        EXPECT_EQ(first, whole) << name;
        // A read after one more write of a task tests that task only, not every open one.
        exec(QStringLiteral("UPDATE Task SET title = title || ' ' WHERE uuid = 'open_799'"));
        EXPECT_LT(rowsOfFirstScreen(), quint64(kOpen)) << name;
        EXPECT_EQ(titles().first, whole) << name;
    }
}

} // namespace

#include "core/data/datasource/database_data_source.h"
#include "features/lists/daily_plan/day_list_mixin.h"
#include "support/daily_plan_fixture.h"

#include <random>
#include <stdexcept>

using testing_support::await;

namespace {

class KeptDayOccurrencesTest : public DailyPlanTest
{
protected:
    // What a day's recurring tasks show of each occurrence or done copy, in order.
    static QStringList textOf(const QList<QVTask> &tasks)
    {
        const auto date = [](const std::optional<QDateTime> &value) {
            return value ? value->toString(Qt::ISODate) : QStringLiteral("-");
        };
        QStringList texts;
        for (const QVTask &task : tasks)
            texts.append(QStringList { task.uuid, task.title, QString::number(int(task.state)),
                                       date(task.startDate), date(task.endDate), date(task.originalStartDate),
                                       date(task.originalEndDate), date(task.completionDate),
                                       task.contextUuids.join(QLatin1Char('+')),
                                       repetitionToString(task.repetition).value_or(QString()) }
                             .join(QLatin1Char(' ')));
        return texts;
    }
    static std::string textOf(const RecurringTasksResult &result)
    {
        QStringList events = result.events.keys();
        events.sort();
        return (textOf(result.active) + QStringList { QStringLiteral("done:") } + textOf(result.completed) +
                QStringList { QStringLiteral("events:") } + events)
            .join(QLatin1Char('\n'))
            .toStdString();
    }

    static QCoro::Task<> readIn(std::shared_ptr<DataSource> tx, QDateTime day,
                                std::shared_ptr<RecurringTasksResult> into)
    {
        DailyPlanDependencies deps = dependencies();
        deps.tasks = std::make_shared<TaskDataRepository>(tx);
        deps.events = std::make_shared<EventDataRepository>(tx);
        deps.occurrences = std::make_shared<KeptDayOccurrences>();
        *into = co_await DayListMixin(day, deps).getRecurringTasks(day);
    }

    // The day's recurring tasks read inside a transaction, which keeps nothing and finds nothing
    // kept, and walked by an engine that kept nothing either.
    RecurringTasksResult fresh(const QDateTime &day)
    {
        auto into = std::make_shared<RecurringTasksResult>();
        await(source->transaction(
            [day, into](std::shared_ptr<DataSource> tx) { return readIn(std::move(tx), day, into); }));
        return *into;
    }

    static RecurringTasksResult kept(const QDateTime &day)
    {
        return await(DayListMixin(day, dependencies()).getRecurringTasks(day));
    }

    // Renames `uuid` inside a transaction, reads the day as the program does while it is open, and
    // fails, so that the transaction is rolled back.
    static QCoro::Task<> renameWhileReading(std::shared_ptr<DataSource> tx, QString uuid, QDateTime day,
                                            std::shared_ptr<QStringList> shown)
    {
        co_await tx->executor().execute(
            { QStringLiteral("UPDATE Task SET title = 'Renamed' WHERE uuid = ?"), { uuid } });
        const RecurringTasksResult read = co_await DayListMixin(day, dependencies()).getRecurringTasks(day);
        for (const QVTask &task : read.active)
            shown->append(task.title);
        throw std::runtime_error("rolled back");
    }
};

// Seeded random writes of series, their links and events, and of one-off tasks: after each, the
// day as the program reads it (its series kept across writes, only the written ones walked again)
// equals the day read and walked afresh.
TEST_F(KeptDayOccurrencesTest, ADayWalkedAgainOnlyForItsWrittenSeriesEqualsAFreshWalk)
{
    object(QStringLiteral("Context"), QStringLiteral("errands"));
    object(QStringLiteral("Context"), QStringLiteral("calls"));
    const Repetition rules[] = { Repetition(RepetitionType::daily), Repetition(RepetitionType::weekly),
                                 Repetition(RepetitionType::monthly), Repetition(RepetitionType::yearly) };
    std::mt19937 random(87);
    const auto pick = [&random](int count) { return int(random() % unsigned(count)); };
    QStringList series;
    QStringList oneOffs;
    int added = 0;
    const auto addSeries = [&] {
        const QString uuid = QStringLiteral("series_%1").arg(added++);
        // Started some days before the 5th, lasting an hour or several days.
        const QDateTime start = at(1 + pick(5), 8 + pick(4), 0, 0, 3 - pick(2));
        recurring(uuid, { start, start.addSecs(3600 * (1 + pick(2) * 50)) }, rules[pick(4)],
                  { { QStringLiteral("title"), QStringLiteral("Series %1").arg(pick(9)) } });
        series.append(uuid);
    };
    for (int i = 0; i < 24; ++i)
        addSeries();
    for (int i = 0; i < 6; ++i) {
        const QString uuid = QStringLiteral("one_off_%1").arg(i);
        dated(uuid, { {}, at(4 + pick(3), 10) });
        oneOffs.append(uuid);
    }
    const QList<QDateTime> days = { now(), at(8, 12) };
    const auto idOf = [this](const QString &uuid) {
        return rows(QStringLiteral("SELECT internal_id FROM Task WHERE uuid = ?"), { uuid })
            .value(0)
            .value(QStringLiteral("internal_id"))
            .toLongLong();
    };
    const auto update = [this](const QString &set, const QString &uuid, const QVariant &value) {
        exec(QStringLiteral("UPDATE Task SET %1 = ? WHERE uuid = ?").arg(set), { value, uuid });
    };

    int reused = 0;
    QList<RecurringTasksResult> before;
    for (const QDateTime &day : days)
        before.append(kept(day));
    for (int step = 0; step < 240; ++step) {
        if (series.isEmpty())
            addSeries();
        const QString one = series[pick(int(series.size()))];
        QString what;
        const int write = pick(12);
        switch (write) {
        case 0:
            what = QStringLiteral("rule of ") + one;
            update(QStringLiteral("repetition"), one, *repetitionToString(rules[pick(4)]));
            break;
        case 1: {
            what = QStringLiteral("dates of ") + one;
            const QDateTime start = at(1 + pick(9), 6 + pick(10));
            update(QStringLiteral("start_date"), one, wallClock(start));
            update(QStringLiteral("end_date"), one, wallClock(start.addSecs(3600 * (1 + pick(3) * 30))));
            break;
        }
        case 2:
            what = QStringLiteral("occurrence done of ") + one;
            exec(QStringLiteral("DELETE FROM Event WHERE object_uuid = ?"), { one });
            event(one, pick(2) ? QVEventType::completed : QVEventType::skipped, pick(2) ? at(5) : at(8));
            break;
        case 3:
            what = QStringLiteral("events gone of ") + one;
            exec(QStringLiteral("DELETE FROM Event WHERE object_uuid = ?"), { one });
            break;
        case 4:
            what = QStringLiteral("deleted ") + one;
            exec(QStringLiteral("DELETE FROM Contexts_Tasks WHERE task_id = ?"), { idOf(one) });
            exec(QStringLiteral("DELETE FROM Task WHERE uuid = ?"), { one });
            series.removeOne(one);
            break;
        case 5:
            what = QStringLiteral("added");
            addSeries();
            break;
        case 6:
            what = QStringLiteral("renamed ") + one;
            update(QStringLiteral("title"), one, QStringLiteral("Series %1").arg(step));
            break;
        case 7:
            what = QStringLiteral("linked ") + one;
            link(QStringLiteral("Task"), idOf(one),
                 { pick(2) ? QStringLiteral("errands") : QStringLiteral("calls") });
            break;
        case 8:
            what = QStringLiteral("unlinked ") + one;
            exec(QStringLiteral("DELETE FROM Contexts_Tasks WHERE task_id = ?"), { idOf(one) });
            break;
        case 9: {
            const QString task = oneOffs[pick(int(oneOffs.size()))];
            what = QStringLiteral("renamed one-off ") + task;
            update(QStringLiteral("title"), task, QStringLiteral("One-off %1").arg(step));
            break;
        }
        case 10:
            what = QStringLiteral("completed or reopened ") + one;
            update(QStringLiteral("state"), one, pick(3) ? 0 : 2);
            break;
        case 11: {
            // A one-off task becomes a series, or a series a one-off task.
            const QString task = oneOffs.takeAt(pick(int(oneOffs.size())));
            what = QStringLiteral("swapped ") + task + QLatin1Char('/') + one;
            update(QStringLiteral("start_date"), task, wallClock(at(2, 9)));
            update(QStringLiteral("repetition"), task, *repetitionToString(rules[pick(4)]));
            update(QStringLiteral("repetition"), one, QVariant());
            series.removeOne(one);
            series.append(task);
            oneOffs.append(one);
            break;
        }
        }
        for (qsizetype d = 0; d < days.size(); ++d) {
            const RecurringTasksResult after = kept(days[d]);
            ASSERT_EQ(textOf(after), textOf(fresh(days[d])))
                << "step " << step << ", " << what.toStdString() << ", day " << d;
            // An occurrence made again copies its series from the new read; a kept one shares the
            // title of the one shown before. A write of a one-off task leaves the whole walk kept.
            for (const QVTask &task : write == 9 ? QList<QVTask>() : after.active) {
                for (const QVTask &earlier : std::as_const(before[d].active)) {
                    if (earlier.uuid == task.uuid && earlier.title.constData() == task.title.constData())
                        ++reused;
                }
            }
            before[d] = after;
        }
    }
    // Most series are not written at each step: their occurrences were kept (about 2,800 here; a
    // walk of every series again after each write of one keeps about 850).
    EXPECT_GT(reused, 1500) << reused;
}

// A day read while a transaction that writes a series is open is not kept past it: after a rollback
// the series shows as it was.
TEST_F(KeptDayOccurrencesTest, SeriesReadWhileATransactionIsOpenAreNotKeptPastIt)
{
    recurring(QStringLiteral("daily"), { at(1, 9), at(1, 10) }, Repetition(RepetitionType::daily),
              { { QStringLiteral("title"), QStringLiteral("Daily") } });
    const auto titles = [](const RecurringTasksResult &read) {
        QStringList shown;
        for (const QVTask &task : read.active)
            shown.append(task.title);
        return shown;
    };
    EXPECT_EQ(titles(kept(now())), QStringList { QStringLiteral("Daily") });
    auto during = std::make_shared<QStringList>();
    EXPECT_ANY_THROW(await(source->transaction([day = now(), during](std::shared_ptr<DataSource> tx) {
        return renameWhileReading(std::move(tx), QStringLiteral("daily"), day, during);
    })));
    EXPECT_EQ(*during, QStringList { QStringLiteral("Renamed") });
    EXPECT_EQ(titles(kept(now())), QStringList { QStringLiteral("Daily") });
}

} // namespace

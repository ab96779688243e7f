/*
 * Turns stored timings into the rows and totals of one day, week or month and keeps them advancing
 * while a timing runs. Data changes and the ticker queue events through add, and onEvent either
 * advances the counters by a second or calls load, which reads, rolls up, sorts and emits a whole
 * new state. load leaves behind the counters and flags that timerTick needs, so ticks do no
 * reading. Because load suspends at its reads, it checks after each one that the object still
 * exists.
 */
#include "features/timer/time_tracker/time_tracker_bloc.h"

#include "core/common/clock.h"
#include "core/common/device_settings.h"
#include "core/domain/model/qv_context.h"
#include "core/domain/model/qv_event.h"
#include "core/domain/model/qv_folder.h"
#include "core/domain/model/qv_project.h"
#include "core/domain/model/qv_task.h"
#include "core/domain/model/timing_span.h"
#include "core/domain/repository/timing_repository.h"
#include "core/domain/util/data_change_notifier.h"
#include "features/shared/timer/timer_ticker.h"
#include "features/shared/timer/timing_formatter.h"
#include "features/shared/timer/timings_duration_calculator.h"
#include "features/timer/time_tracker/time_tracker_rollup.h"

#include <QtCore/QHash>
#include <QtCore/QSet>

#include <algorithm>
#include <climits>

TimeTrackerBloc::TimeTrackerBloc(TimerDependencies services, QObject *parent)
    : VisibilityAwareBloc(TimeTrackerState { .selectedDate = Clock::today().startOfDay() },
                          QString::fromLatin1(routePath), std::nullopt, services.routeVisibility, parent)
    , m_services(std::move(services))
{
    // The connection is kept so that close can end it before the object is destroyed.
    m_listening = m_services.changes->listen(this, [this](const DataChange &change) {
        if (change.touches(QVObjectType::timing) || change.touches(QVObjectType::task))
            reloadShown();
    });
    if (m_services.ticker) {
        QPointer<TimeTrackerBloc> self(this);
        // The first two callbacks reload from storage, the third only queues a tick. They hold a
        // QPointer because the ticker keeps them apart from this object's lifetime.
        m_tickerListenerId = m_services.ticker->subscribe(
            [self] {
                if (self)
                    self->reloadShown();
            },
            [self] {
                if (self)
                    self->reloadShown();
            },
            [self] {
                if (self)
                    self->add(TrackerTimerTickEvent {});
            });
    }
}

TimeTrackerBloc::~TimeTrackerBloc()
{
    close();
}

void TimeTrackerBloc::close()
{
    // The ticker may be gone before this object, and without a ticker no id was ever stored.
    if (m_services.ticker && !m_tickerListenerId.isEmpty())
        m_services.ticker->unsubscribe(m_tickerListenerId);
    // An empty id makes a second call skip the unsubscribe; the destructor calls close again after
    // an explicit close.
    m_tickerListenerId.clear();
    QObject::disconnect(m_listening);
    VisibilityAwareBloc::close();
}

void TimeTrackerBloc::add(TimeTrackerEvent event)
{
    if (!isClosed()) {
        // Ticks go into neither count, so a tick waiting in the queue cannot cause a load to be
        // skipped.
        if (std::holds_alternative<TrackerViewTypeChangedEvent>(event))
            ++m_queuedViewChanges;
        else if (!std::holds_alternative<TrackerTimerTickEvent>(event))
            ++m_queuedLoads;
    }
    VisibilityAwareBloc::add(std::move(event));
}

int TimeTrackerBloc::firstWeekday() const
{
    return m_services.deviceSettings->firstWeekday();
}

void TimeTrackerBloc::reloadShown()
{
    // After midnight the current page shows the new today.
    const QDate today = Clock::today();
    // A today page loaded on the 5th and still shown on the 6th asks for the 6th. Other pages keep
    // the date they were opened with.
    if (state().currentPage == TimeTrackerPeriod::todayPage && m_loadedOn.isValid() && m_loadedOn != today) {
        add(TrackerDateChangedEvent { today.startOfDay(), TimeTrackerPeriod::todayPage });
        return;
    }
    // The event carries no view type; onEvent takes the one in the state, so a reload keeps it.
    add(TrackerDateChangedEvent { state().selectedDate, state().currentPage });
}

QCoro::Task<> TimeTrackerBloc::onEvent(TimeTrackerEvent event)
{
    // Handled before the visibility check, so the totals also advance while the screen is hidden.
    if (std::holds_alternative<TrackerTimerTickEvent>(event)) {
        timerTick();
        co_return;
    }
    // A load of a date with a newer one waiting behind it would be overwritten at once (a view
    // change waiting keeps it: the change starts from its page).
    if (std::holds_alternative<TrackerViewTypeChangedEvent>(event)) {
        // The floor at zero keeps an event that was not counted by add from driving the count
        // negative.
        m_queuedViewChanges = qMax(0, m_queuedViewChanges - 1);
    } else {
        m_queuedLoads = qMax(0, m_queuedLoads - 1);
        // With three loads queued before the first is handled, the count falls to 2, then 1, then
        // 0, so only the third reads anything.
        if (m_queuedLoads > 0 && m_queuedViewChanges == 0)
            co_return;
    }
    // Comes after the counting, so that a deferred event no longer counts as waiting and cannot
    // make a later load skip itself.
    if (deferEventIfNotVisible(event))
        co_return;
    const QDate today = Clock::today();
    if (std::holds_alternative<TrackerInitEvent>(event)) {
        co_await load(today.startOfDay(), TimeTrackerPeriod::todayPage, state().viewType);
    } else if (auto *changed = std::get_if<TrackerDateChangedEvent>(&event)) {
        co_await load(changed->newDate, changed->page, state().viewType);
    } else if (auto *switched = std::get_if<TrackerViewTypeChangedEvent>(&event)) {
        // The page number is kept and its date worked out again for the new kind of period. The
        // body then moves to the current period with a date event of its own if another page was
        // shown.
        const int page = state().currentPage;
        co_await load(TimeTrackerPeriod::dateOfPage(page, switched->type, today), page, switched->type);
    }
}

void TimeTrackerBloc::timerTick()
{
    // Both flags are false when nothing runs in the period and while a load is under way; no state
    // is emitted then.
    if (!m_totalTicks && !m_rowTicks)
        return;
    const TimingFormatter formatter;
    TimeTrackerState next = state();
    if (m_totalTicks) {
        // Adds one second per tick instead of measuring the clock; the next load replaces the
        // counters with sums from storage.
        ++m_totalSeconds;
        next.totalDurationTitle = formatter.format(m_totalSeconds);
    }
    if (m_rowTicks) {
        ++m_runningSeconds;
        // The running object's own row in listItems keeps its loaded text; the body shows this
        // title in its place.
        next.activeDurationTitle = formatter.format(m_runningSeconds);
        for (TTListObjectData &row : next.listItems) {
            // Advances the stored total and formats the result, so a parent at 59 seconds shows 60
            // after this tick. Rows that do not receive the running time are not in the hash and
            // stay as they are.
            const auto rolledUp = m_rolledUpSeconds.find(row.uuid);
            if (rolledUp != m_rolledUpSeconds.end())
                row.durationTitle = formatter.format(++*rolledUp);
        }
    }
    emit(std::move(next));
}

QCoro::Task<> TimeTrackerBloc::load(QDateTime date, int page, TimeTrackerViewType type)
{
    // The object can be destroyed while a read is pending; after each await this pointer is tested
    // before a member is touched.
    QPointer<TimeTrackerBloc> self(this);
    // A copy in the coroutine's frame, so the services outlive this object for as long as the
    // reads use them.
    const TimerDependencies services = m_services;
    const QDate day = date.date();
    const QDate today = Clock::today();
    const TimeTrackerPeriod::Period period = TimeTrackerPeriod::of(day, type, firstWeekday());
    // Stops the ticking until the new totals are in place. A tick arriving during the reads would
    // otherwise advance counters that are about to be replaced.
    m_totalTicks = m_rowTicks = false;
    m_runningSeconds = m_totalSeconds = 0;
    m_rolledUpSeconds.clear();

    // Only what the totals and the roll-up need, typed on the SQL thread.
    const QList<TimingSpan> timings = co_await services.timings->getTimingSpansForPeriod(
        TimeTrackerPeriod::startOfDay(period.first), TimeTrackerPeriod::endOfDay(period.last));
    if (!self)
        co_return;

    // Plain sums per object; the running timing's object when it started today.
    QHash<QString, qint64> totals;
    std::optional<QString> runningToday;
    bool runningInPeriod = false;
    const qint64 todayStart = today.startOfDay().toSecsSinceEpoch();
    const qint64 tomorrowStart = today.addDays(1).startOfDay().toSecsSinceEpoch();
    const TimingsDurationResult result = TimingsDurationCalculator().calc(
        date, timings, [&](int, const TimingSpan &timing, qint64 plain, qint64) {
            // The plain length is used, so two tasks timed over the same 60 seconds get 60 each,
            // although the period's total comes from the calculator's result.
            totals[timing.parentUuid] += plain;
            if (!timing.stop) {
                // A timing running since yesterday makes the total tick, but sets no running row,
                // because the row ticks only for one that started today.
                runningInPeriod = true;
                if (timing.start >= todayStart && timing.start < tomorrowStart)
                    runningToday = timing.parentUuid;
            }
        });

    TimeTrackerRollup::Reads reads = co_await TimeTrackerRollup::read(services, timings, day, day);
    if (!self)
        co_return;
    // Has to run before the next read: it adds the receiving objects to totals, and those keys
    // tell which objects are still to be fetched.
    TimeTrackerRollup::rollUp(timings, reads, totals);
    // The ancestors and contexts that only receive rolled-up time, in one more read.
    co_await TimeTrackerRollup::readReceivers(services, totals, reads.objects);
    if (!self)
        co_return;

    QSet<QString> completedOnDay;
    QSet<QString> skippedOnDay;
    // Events count for the selected day alone, also in the week and month views. A skipped
    // occurrence goes into both sets, so its row is completed as well as skipped.
    for (const QVEvent &event : reads.events) {
        if (event.date.date() != day)
            continue;
        completedOnDay.insert(event.objectUuid);
        if (event.type == QVEventType::skipped)
            skippedOnDay.insert(event.objectUuid);
    }

    const TimingFormatter formatter;
    QList<TTListObjectData> rows;
    QHash<QString, qint64> rowSeconds;
    // Stores the seconds beside the row, since the row holds only formatted text and both the
    // sorting and the ticking need the number.
    const auto addRow = [&](const TimedObject &object, QVObjectType kind, bool completed, bool skipped,
                            std::optional<qint64> iconId) {
        const qint64 seconds = totals.value(object.uuid);
        rowSeconds.insert(object.uuid, seconds);
        rows.append({ .uuid = object.uuid,
                      .title = object.title,
                      .durationTitle = formatter.format(seconds),
                      .completed = completed,
                      .skipped = skipped,
                      .iconId = iconId,
                      .objectType = kind });
    };
    // Completed tasks and projects stay listed, folders and contexts must be active. An object
    // left out here has no row, but its time remains in the period's total.
    const auto listed = [](QVObjectState state, bool completedToo) {
        return state == QVObjectState::active || (completedToo && state == QVObjectState::completed);
    };
    for (const TimedObject &task : reads.objects.tasks)
        if (totals.contains(task.uuid) && listed(task.state, true))
            addRow(task, QVObjectType::task,
                   task.state == QVObjectState::completed || completedOnDay.contains(task.uuid),
                   skippedOnDay.contains(task.uuid), std::nullopt);
    for (const TimedObject &project : reads.objects.projects)
        if (totals.contains(project.uuid) && listed(project.state, true))
            addRow(project, QVObjectType::project, project.state == QVObjectState::completed, false,
                   project.iconId);
    for (const TimedObject &folder : reads.objects.folders)
        if (totals.contains(folder.uuid) && listed(folder.state, false))
            addRow(folder, QVObjectType::folder, false, false, std::nullopt);
    for (const TimedObject &context : reads.objects.contexts)
        if (totals.contains(context.uuid) && listed(context.state, false))
            addRow(context, QVObjectType::context, false, false, std::nullopt);

    if (type == TimeTrackerViewType::day) {
        // The objects timed most recently first; rows that only receive rolled-up time follow in
        // the order they were built (tasks, projects, folders, contexts).
        QList<const TimingSpan *> order;
        order.reserve(timings.size());
        for (const TimingSpan &timing : timings)
            order.append(&timing);
        // Running timings come first, then the latest stop, then the earlier start, then the lower
        // id. Two running ones compare as equal, which keeps their read order and avoids reading
        // an absent stop.
        std::stable_sort(order.begin(), order.end(), [](const TimingSpan *a, const TimingSpan *b) {
            if (!a->stop || !b->stop)
                return !a->stop && b->stop;
            if (*a->stop != *b->stop)
                return *a->stop > *b->stop;
            if (a->start != b->start)
                return a->start < b->start;
            return a->internalId < b->internalId;
        });
        // Keeps the best place of an object with several timings: one found at places 0 and 3
        // stays at 0. Objects without a timing of their own get INT_MAX and so go last.
        QHash<QString, int> positions;
        for (int i = 0; i < order.size(); ++i)
            positions.insert(order.at(i)->parentUuid,
                             qMin(positions.value(order.at(i)->parentUuid, INT_MAX), i));
        std::stable_sort(rows.begin(), rows.end(), [&](const TTListObjectData &a, const TTListObjectData &b) {
            return positions.value(a.uuid, INT_MAX) < positions.value(b.uuid, INT_MAX);
        });
    } else {
        // Weeks and months list the largest total first; equal totals keep the order in which the
        // rows were built.
        std::stable_sort(rows.begin(), rows.end(), [&](const TTListObjectData &a, const TTListObjectData &b) {
            return rowSeconds.value(a.uuid) > rowSeconds.value(b.uuid);
        });
    }

    // The seed of 1 only makes the object present. Just the keys of the result are used, not the
    // amounts.
    if (runningToday) {
        // Where the running object's time rolls up to: a roll-up of its running timing alone.
        QHash<QString, qint64> receivers { { *runningToday, 1 } };
        for (const TimingSpan &timing : timings)
            if (!timing.stop && timing.parentUuid == *runningToday)
                TimeTrackerRollup::rollUp({ timing }, reads, receivers);
        // The running object ticks through m_runningSeconds, so it must not be among the rolled-up
        // rows too.
        receivers.remove(*runningToday);
        for (auto it = receivers.constBegin(); it != receivers.constEnd(); ++it)
            if (rowSeconds.contains(it.key()))
                m_rolledUpSeconds.insert(it.key(), rowSeconds.value(it.key()));
    }
    // Set after the last await and directly before the state is emitted, so a tick cannot see new
    // counters with old rows.
    m_totalSeconds = result.totalDuration;
    m_runningSeconds = runningToday ? totals.value(*runningToday) : 0;
    m_totalTicks = runningInPeriod;
    m_rowTicks = runningToday.has_value();
    // The day read at the start of the load. If midnight passes during the reads, reloadShown
    // still notices the change of day.
    m_loadedOn = today;

    const TimeTrackerState &current = state();
    // The state being replaced supplies the previous fields, from which the body fills a page
    // whose own data have not arrived. A timing with zero seconds so far gets no active title; its
    // first tick sets one.
    emit(TimeTrackerState {
        .selectedDate = date,
        .activeDurationTitle =
            m_runningSeconds > 0 ? std::optional<QString>(formatter.format(m_runningSeconds)) : std::nullopt,
        .activeTimingTaskUuid = runningToday,
        .totalDurationTitle = formatter.format(m_totalSeconds),
        .currentPage = page,
        .listItems = std::move(rows),
        .previousTotalDurationTitle = current.totalDurationTitle,
        .previousPage = current.currentPage,
        .previousListItems = current.listItems,
        .viewType = type,
    });
}

/*
 * Keeps the figures of one object's time card. Data changes and ticker callbacks become events; a
 * data request reads the object's timings and computes a base of seconds, and ticks only add the
 * time since that base, without touching the storage. Start and stop write through
 * SaveTimingUseCase and leave the new figures to a following data request. Each coroutine may
 * outlive the card, so after an await it checks a guarded pointer before it uses members.
 */
#include "features/shared/timer/time_tracker_section_bloc.h"

#include "core/common/clock.h"
#include "core/common/qv_exception.h"
#include "core/domain/model/qv_object.h"
#include "core/domain/model/qv_timing.h"
#include "core/domain/repository/timing_repository.h"
#include "core/domain/util/data_change_notifier.h"
#include "features/shared/timer/save_timing_use_case.h"
#include "features/shared/timer/timer_ticker.h"
#include "features/shared/timer/timing_formatter.h"
#include "features/shared/timer/timings_duration_calculator.h"
#include "features/shared/timer/timings_helper.h"

#include <QtCore/QStringList>
#include <QtCore/QTimer>

TimeTrackerSectionBloc::TimeTrackerSectionBloc(TimerDependencies services, QVObjectType objectType,
                                               QString objectUuid, QObject *parent)
    : Bloc(TimeTrackerSectionState {}, parent)
    , m_services(std::move(services))
    , m_objectType(objectType)
    , m_objectUuid(std::move(objectUuid))
{
    // What changed is not looked at: any broadcast may concern something below the object, so each
    // one asks for a recomputation.
    m_listening = m_services.changes->listen(this, [this](const DataChange &) { onDataChange(); });
    if (m_services.ticker) {
        // The first two callbacks recompute from storage, the third only moves the counters.
        m_tickerListenerId = m_services.ticker->subscribe([this] { add(TTRequestDataEvent {}); },
                                                          [this] { add(TTRequestDataEvent {}); },
                                                          [this] { add(TTTimerTickEvent {}); });
    }
}

TimeTrackerSectionBloc::~TimeTrackerSectionBloc()
{
    close();
}

void TimeTrackerSectionBloc::close()
{
    // The id is cleared after unsubscribing, so the destructor can call close() again after an
    // explicit close().
    if (m_services.ticker && !m_tickerListenerId.isEmpty())
        m_services.ticker->unsubscribe(m_tickerListenerId);
    m_tickerListenerId.clear();
    QObject::disconnect(m_listening);
    Bloc::close();
}

void TimeTrackerSectionBloc::onDataChange()
{
    // Several broadcasts of one turn of the event loop lead to one computation.
    if (m_reloadPending)
        return;
    m_reloadPending = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the event is added, so a broadcast arriving during the computation
        // schedules another one instead of being lost.
        m_reloadPending = false;
        add(TTRequestDataEvent {});
    });
}

QCoro::Task<> TimeTrackerSectionBloc::onEvent(TimeTrackerSectionEvent event)
{
    if (std::holds_alternative<TTRequestDataEvent>(event))
        co_await requestData();
    else if (std::holds_alternative<TTStartedEvent>(event))
        co_await started();
    else if (std::holds_alternative<TTStoppedEvent>(event))
        co_await stopped();
    else
        timerTick();
}

QCoro::Task<> TimeTrackerSectionBloc::requestData()
{
    QPointer<TimeTrackerSectionBloc> self(this);
    // The copy keeps the services usable during the awaits, even when the card is destroyed
    // meanwhile.
    const TimerDependencies services = m_services;
    // Cleared before the reads: with nothing marked as running, timerTick() returns early and
    // cannot publish the zeroed figures.
    m_activeTiming.reset();
    m_isChildTimingActive = false;
    m_activeSeconds = m_todaySeconds = m_allTimeSeconds = 0;
    // The object is loaded once and kept; later computations read only its timings anew.
    if (!m_object) {
        std::shared_ptr<QVObject> object = co_await services.objectByType(m_objectType, m_objectUuid);
        if (!self)
            co_return;
        if (!object)
            throw QVException(QStringLiteral("The object of the time card is not stored"));
        m_object = std::move(object);
    }
    const QList<TimingSpan> timings =
        co_await TimingsHelper(services.timings).getTimingsRecursiveFor(*m_object);
    if (!self)
        co_return;

    const QDateTime now = Clock::now();
    // The day is the half-open range from today's first second up to tomorrow's. Asking for
    // tomorrow's start, instead of adding 24 hours, stays right on days when the clocks change.
    const qint64 todayStart = now.date().startOfDay().toSecsSinceEpoch();
    const qint64 tomorrowStart = now.date().addDays(1).startOfDay().toSecsSinceEpoch();
    const TimingsDurationResult result = TimingsDurationCalculator().calc(
        now, timings,
        [&](int, const TimingSpan &timing, qint64, qint64) {
            // Only a running timing of today makes the card active or tick.
            if (timing.stop || timing.start < todayStart || timing.start >= tomorrowStart)
                return;
            if (timing.parentUuid == m_objectUuid && timing.parentType == m_objectType) {
                // With several running timings on the object itself, the latest start wins: of 100
                // and 200, 200 is kept whatever the order.
                if (!m_activeTiming || m_activeTiming->start < timing.start)
                    m_activeTiming = timing;
            } else {
                // Every timing read lies below the object.
                m_isChildTimingActive = true;
            }
        },
        m_objectUuid);
    m_todaySeconds = result.todayDuration;
    m_allTimeSeconds = result.totalDuration;
    m_activeSeconds = result.activeDuration.value_or(0);
    // The same instant the calculation used; a later one would make the ticks lose the seconds
    // between.
    m_computedAt = now;

    const TimingFormatter formatter;
    // The last session's title depends on today's total, so the header has no last session to show
    // when nothing was tracked today.
    const bool hasTimingsToday = m_todaySeconds > 0;
    emit({ .isActive = m_activeTiming.has_value(),
           .activeTimingTitle = formatter.format(m_activeSeconds),
           .todayTimingTitle = formatter.format(m_todaySeconds),
           .allTimeTimingTitle = formatter.format(m_allTimeSeconds),
           .hasTimingsToday = hasTimingsToday,
           .lastSessionTitle = hasTimingsToday ? std::optional(formatter.format(result.lastSessionDuration))
                                               : std::nullopt });
}

void TimeTrackerSectionBloc::timerTick()
{
    // A running timing below the object moves the totals too, although the card itself is not
    // active.
    if (!m_activeTiming && !m_isChildTimingActive)
        return;
    // The figures of the last computation plus the seconds since, by the clock.
    const qint64 elapsed = qMax<qint64>(0, m_computedAt.secsTo(Clock::now()));
    const TimingFormatter formatter;
    TimeTrackerSectionState next = state();
    // Also counts up while only a child runs; the header shows this title only with isActive.
    next.activeTimingTitle = formatter.format(m_activeSeconds + elapsed);
    next.todayTimingTitle = formatter.format(m_todaySeconds + elapsed);
    next.allTimeTimingTitle = formatter.format(m_allTimeSeconds + elapsed);
    // A tick that falls in the same second as the one before gives equal titles and publishes
    // nothing.
    if (!(next == state()))
        emit(std::move(next));
}

QCoro::Task<> TimeTrackerSectionBloc::started()
{
    QPointer<TimeTrackerSectionBloc> self(this);
    const TimerDependencies services = m_services;
    QVTiming timing =
        co_await SaveTimingUseCase::start(services.timings, services.changes, m_objectType, m_objectUuid);
    // Reported before the check of `self`, because the timing was started even if the card is gone
    // by now.
    if (services.sendUsageEvent)
        services.sendUsageEvent(true);
    if (!self)
        co_return;
    // Set without waiting for the recomputation that the broadcast of start() brings, so a stop
    // right after the start already knows the uuid.
    m_activeTiming = TimingSpan { .internalId = timing.internalId.value_or(0),
                                  .parentType = timing.parentType,
                                  .parentUuid = timing.parentUuid,
                                  .start = timing.startDate.toSecsSinceEpoch(),
                                  .uuid = timing.uuid };
    TimeTrackerSectionState next = state();
    // Switches the button at once; the titles follow with the next tick or recomputation.
    next.isActive = true;
    emit(std::move(next));
}

QCoro::Task<> TimeTrackerSectionBloc::stopped()
{
    QPointer<TimeTrackerSectionBloc> self(this);
    const TimerDependencies services = m_services;
    // The object's stored running timings, besides the one the card knows of.
    QStringList uuids;
    // Taken before the await, so the timing the card knows of is included even if the stored list
    // no longer has it.
    if (m_activeTiming)
        uuids.append(m_activeTiming->uuid);
    const QList<QVTiming> running = co_await services.timings->getRunningTimings();
    for (const QVTiming &timing : running) {
        // Uuid and type must both match, so timings of child objects keep running.
        if (timing.parentUuid == m_objectUuid && timing.parentType == m_objectType &&
            !uuids.contains(timing.uuid))
            uuids.append(timing.uuid);
    }
    // A second stop (or one after a stop elsewhere) finds nothing to end and only reloads.
    if (!uuids.isEmpty())
        co_await SaveTimingUseCase::stop(services.timings, services.changes, uuids);
    if (!uuids.isEmpty() && services.sendUsageEvent)
        services.sendUsageEvent(false);
    if (!self)
        co_return;
    m_activeTiming.reset();
    // Needed even after a stop: if no timing was actually ended, stop() broadcasts nothing and the
    // card would keep its old figures.
    add(TTRequestDataEvent {});
}

/*
 * Keeps the state of the running timing current by feeding data changes, ticker callbacks and user
 * requests through one event handler. A reload reads the running timings, remembers the latest one
 * with its object, and publishes the result; a tick only recomputes the clock face from that
 * remembered timing. Stopping and completing act on what the last reload left behind. The handlers
 * are coroutines, so they copy what they need before waiting and check that the bloc still exists
 * before touching members again.
 */
#include "features/shared/timer/active_timing_bloc.h"

#include "core/common/clock.h"
#include "core/common/qv_exception.h"
#include "core/domain/model/qv_object.h"
#include "core/domain/model/qv_task.h"
#include "core/domain/repository/timing_repository.h"
#include "core/domain/util/data_change_notifier.h"
#include "features/shared/timer/live_activity_manager.h"
#include "features/shared/timer/save_timing_use_case.h"
#include "features/shared/timer/timer_ticker.h"
#include "features/shared/timer/timing_formatter.h"

#include <algorithm>

ActiveTimingBloc::ActiveTimingBloc(TimerDependencies services, QObject *parent)
    : Bloc(ActiveTimingState {}, parent)
    , m_services(std::move(services))
{
    m_listening =
        m_services.changes->listen(this, [this](const DataChange &change) { onDataChange(change); });
    // The first two callbacks reload from the repository; the third only refreshes the clock face.
    // The ticker is optional.
    if (m_services.ticker) {
        m_tickerListenerId = m_services.ticker->subscribe([this] { add(ATBRequestDataEvent {}); },
                                                          [this] { add(ATBRequestDataEvent {}); },
                                                          [this] { add(ATBTimerTickEvent {}); });
    }
    add(ATBRequestDataEvent {});
    // A timing still running from an earlier run starts the ticker.
    if (m_services.ticker) {
        auto pending = m_services.ticker->update();
        Q_UNUSED(pending);
    }
}

ActiveTimingBloc::~ActiveTimingBloc()
{
    close();
}

void ActiveTimingBloc::close()
{
    QObject::disconnect(m_listening);
    if (m_services.ticker && !m_tickerListenerId.isEmpty())
        m_services.ticker->unsubscribe(m_tickerListenerId);
    // Clearing the id keeps a second call, such as the destructor's after an explicit close, from
    // unsubscribing again.
    m_tickerListenerId.clear();
    Bloc::close();
}

void ActiveTimingBloc::onDataChange(const DataChange &change)
{
    // Completions reload whatever object they concern. Other changes matter only if they touch
    // timings or the kind of the object last loaded, so before the first load only timing changes
    // count.
    const ::EventType event = change.event();
    if (event == ::EventType::completedTask || event == ::EventType::completedProject ||
        change.touches(QVObjectType::timing) || (m_object && change.touches(m_object->objectType())))
        add(ATBRequestDataEvent {});
}

QCoro::Task<> ActiveTimingBloc::onEvent(ActiveTimingEvent event)
{
    if (std::holds_alternative<ATBRequestDataEvent>(event))
        co_await requestData();
    else if (std::holds_alternative<ATBTimerTickEvent>(event))
        timerTick();
    else if (std::holds_alternative<ATBStoppedEvent>(event))
        co_await stopped();
    else
        co_await completionRequested();
}

qint64 ActiveTimingBloc::elapsedSeconds() const
{
    if (!m_timing)
        return 0;
    // A start at 10:00:00 and a clock at 10:01:05 give 65 seconds. A start date ahead of the clock
    // gives 0 instead of a negative time.
    const QDateTime end = m_timing->stopDate.value_or(Clock::now());
    return qMax<qint64>(0, end.toSecsSinceEpoch() - m_timing->startDate.toSecsSinceEpoch());
}

void ActiveTimingBloc::publish(ActiveTimingState newState)
{
    // Reloads and ticks that change nothing visible emit nothing.
    if (!(newState == state()))
        emit(std::move(newState));
}

QCoro::Task<> ActiveTimingBloc::requestData()
{
    // The bloc may be destroyed during any wait below, so self is tested after each one before
    // members are used. The copied services live in the coroutine and stay usable regardless.
    QPointer<ActiveTimingBloc> self(this);
    const TimerDependencies services = m_services;
    QList<QVTiming> running = co_await services.timings->getRunningTimings();
    if (!self)
        co_return;
    if (running.isEmpty()) {
        m_runningUuids.clear();
        // Only the active flag changes; the title and clock face keep their last values.
        ActiveTimingState next = state();
        next.isTimingActive = false;
        publish(std::move(next));
        co_return;
    }
    // With timings started at 9:00 and 9:30, the one from 9:30 is shown, but both uuids are kept
    // so that a stop can end both.
    const auto latest =
        std::max_element(running.cbegin(), running.cend(),
                         [](const QVTiming &a, const QVTiming &b) { return a.startDate < b.startDate; });
    m_timing = *latest;
    m_runningUuids.clear();
    for (const QVTiming &timing : running)
        m_runningUuids.append(timing.uuid);
    std::shared_ptr<QVObject> object =
        co_await services.objectByType(m_timing->parentType, m_timing->parentUuid);
    if (!self)
        co_return;
    if (!object)
        throw QVException(QStringLiteral("The object of the running timing is not stored"));
    m_object = object;
    if (services.isLiveActivityEnabled && services.liveActivity) {
        // Copied before the wait, so the activity gets the timing read here even if m_timing has
        // changed since.
        const QVTiming timing = *m_timing;
        const bool enabled = co_await services.isLiveActivityEnabled();
        if (!self)
            co_return;
        if (enabled) {
            // The task is not awaited, so the state below is published without waiting for the
            // activity to appear.
            auto shown = (*services.liveActivity)->showActivity(object, timing);
            Q_UNUSED(shown);
        }
    }
    publish({ .objectType = m_object->objectType(),
              .title = m_object->title,
              .clockfaceTitle = TimingFormatter().format(elapsedSeconds()),
              .isTimingActive = true });
}

void ActiveTimingBloc::timerTick()
{
    // The clock face follows the clock: ticks that were late or missed never skew it.
    if (!state().isTimingActive)
        return;
    ActiveTimingState next = state();
    next.clockfaceTitle = TimingFormatter().format(elapsedSeconds());
    publish(std::move(next));
}

QCoro::Task<> ActiveTimingBloc::stopped()
{
    if (!m_timing)
        throw QVException(QStringLiteral("No running timing to stop"));
    const TimerDependencies services = m_services;
    QStringList uuids = m_runningUuids;
    // Makes sure the remembered timing is among those stopped, even when the list of running ones
    // does not hold it.
    if (!uuids.contains(m_timing->uuid))
        uuids.append(m_timing->uuid);
    // Nothing after this wait touches a member, so no check that the bloc still exists is needed.
    // No state is published here either.
    co_await SaveTimingUseCase::stop(services.timings, services.changes, uuids);
    if (services.sendUsageEvent)
        services.sendUsageEvent(false);
}

QCoro::Task<> ActiveTimingBloc::completionRequested()
{
    if (!m_timing || !m_object)
        throw QVException(QStringLiteral("No running timing to complete"));
    QPointer<ActiveTimingBloc> self(this);
    const TimerDependencies services = m_services;
    // The timing and the uuids are fixed before the wait, so the request applies to what was
    // running when it was handled.
    const QVTiming timing = *m_timing;
    const QStringList running = m_runningUuids;
    // What is stored now decides, not what the last load saw.
    const std::shared_ptr<QVObject> object =
        co_await services.objectByType(timing.parentType, timing.parentUuid);
    if (!object)
        throw QVException(QStringLiteral("The timed object is not stored"));
    // The cast gives null for anything but a task, so a project never counts as recurring.
    const auto *task = dynamic_cast<const QVTask *>(object.get());
    const bool recurring = task && task->repetition.has_value();
    const bool completable =
        timing.parentType == QVObjectType::task || timing.parentType == QVObjectType::project;
    // Tested first, so a recurring task is completed whatever its stored state; the check for an
    // already completed object applies only to the branch after it.
    if (recurring) {
        co_await services.completeObject(timing.parentUuid, std::nullopt);
    } else if (completable && object->state != QVObjectState::completed) {
        co_await services.completeObject(timing.parentUuid, timing.parentType);
    } else {
        // Completed elsewhere meanwhile (or not completable): only the timing ends.
        co_await SaveTimingUseCase::stop(services.timings, services.changes,
                                         running.isEmpty() ? QStringList { timing.uuid } : running);
    }
    if (services.sendUsageEvent)
        services.sendUsageEvent(false);
    Q_UNUSED(self);
}

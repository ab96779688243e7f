/*
 * Drives one shared timer from two inputs: whether the repository reports a running timing, and
 * whether the application is hidden. Broadcasts and resumes lead to update(), which reads the
 * running timing and calls start() or stop(); the timer then feeds tick(), and notify() passes the
 * outcome to the subscribers. init() has to be called once before broadcasts or lifecycle changes
 * have an effect.
 */
#include "features/shared/timer/timer_ticker.h"

#include "core/common/clock.h"
#include "core/domain/model/qv_timing.h"
#include "core/domain/repository/timing_repository.h"
#include "core/domain/util/data_change_notifier.h"
#include "core/domain/util/uuid_generator.h"

#include <QtCore/QStringList>
#include <QtCore/QTimer>

#include <algorithm>

TimerTicker::TimerTicker(std::shared_ptr<TimingRepository> timings,
                         std::shared_ptr<DataChangeNotifier> changes, AppLifecycle *lifecycle,
                         QObject *parent)
    : QObject(parent)
    , m_timings(std::move(timings))
    , m_changes(std::move(changes))
    , m_lifecycle(lifecycle)
{ }

TimerTicker::~TimerTicker() = default;

void TimerTicker::init()
{
    if (m_initialised)
        return;
    m_initialised = true;
    if (m_lifecycle) {
        // The signal reports later changes only, so the state at this moment is read directly.
        m_hidden = m_lifecycle->state() == AppLifecycleState::hidden;
        connect(m_lifecycle, &AppLifecycle::stateChanged, this,
                [this](AppLifecycleState state) { onLifecycle(state); });
    }
    m_changes->listen(this, [this](const DataChange &change) {
        if (change.touches(QVObjectType::timing) || change.touches(QVObjectType::task)) {
            // The coroutine starts at once and runs on after the task object is dropped.
            auto pending = update();
            Q_UNUSED(pending);
        }
    });
}

QString TimerTicker::subscribe(std::function<void()> onResume, std::function<void()> onStop,
                               std::function<void()> onTick)
{
    QString id = newUuidV4();
    // The parameters come as resume, stop, tick, while the struct holds tick, resume, stop; all
    // three have the same type, so a mix-up would still compile.
    m_listeners.emplace_back(id, TimerListener { std::move(onTick), std::move(onResume), std::move(onStop) });
    return id;
}

void TimerTicker::unsubscribe(const QString &id)
{
    std::erase_if(m_listeners, [&](const auto &entry) { return entry.first == id; });
}

QCoro::Task<> TimerTicker::update()
{
    QPointer<TimerTicker> self(this);
    // A copy of its own keeps the repository alive during the wait, even if the ticker is deleted
    // meanwhile.
    const std::shared_ptr<TimingRepository> timings = m_timings;
    const quint64 request = ++m_updates;
    const std::optional<QVTiming> running = co_await timings->getGlobalActiveTiming();
    // Answers arrive in the order of the requests; only the newest decides.
    if (!self || request != self->m_updates)
        co_return;
    if (running)
        self->start();
    else
        self->stop();
}

bool TimerTicker::isRunning() const
{
    return m_timer && m_timer->isActive();
}

void TimerTicker::start()
{
    // A timing found while hidden starts nothing; the update() after the resume does it.
    if (isRunning() || m_hidden)
        return;
    if (!m_timer) {
        m_timer = new QTimer(this);
        m_timer->setTimerType(Qt::PreciseTimer);
        m_timer->setInterval(1000);
        connect(m_timer, &QTimer::timeout, this, [this] { tick(); });
    }
    // Taken at each start, so the first tick compares with the day the timer started and not with
    // an older one.
    m_day = Clock::today();
    m_timer->start();
}

void TimerTicker::stop()
{
    // The timer is also inactive while hidden, so a timing that ends then gives no onStop; its
    // listeners hear onResume on return.
    if (!isRunning())
        return;
    m_timer->stop();
    notify(&TimerListener::onStop);
}

void TimerTicker::tick()
{
    // Today's totals start again at midnight: listeners reload as after a resume.
    const QDate today = Clock::today();
    if (today != m_day) {
        m_day = today;
        notify(&TimerListener::onResume);
        // The reload stands in for this second's tick.
        return;
    }
    notify(&TimerListener::onTick);
}

void TimerTicker::onLifecycle(AppLifecycleState state)
{
    switch (state) {
    case AppLifecycleState::hidden:
        m_hidden = true;
        // Stops the timer directly and not through stop(): the timing itself still runs, so
        // listeners must not get onStop.
        if (m_timer)
            m_timer->stop();
        break;
    case AppLifecycleState::resumed:
        m_hidden = false;
        // Listeners reload first; the timer follows once update() has its answer.
        notify(&TimerListener::onResume);
        {
            auto pending = update();
            Q_UNUSED(pending);
        }
        break;
    default:
        break;
    }
}

template<typename Callback> void TimerTicker::notify(Callback TimerListener::*callback)
{
    // Over the ids of this moment: a listener added meanwhile waits for the next pass, one removed
    // meanwhile is not called.
    QStringList ids;
    for (const auto &entry : m_listeners)
        ids.append(entry.first);
    for (const QString &id : ids) {
        // Looked up again for each id, as an earlier callback may have changed the vector and
        // invalidated iterators.
        const auto found = std::find_if(m_listeners.begin(), m_listeners.end(),
                                        [&](const auto &entry) { return entry.first == id; });
        if (found == m_listeners.end())
            continue;
        // Called through a copy: a callback that unsubscribes itself would otherwise destroy the
        // function while it runs.
        const std::function<void()> function = found->second.*callback;
        if (function)
            function();
    }
}

#pragma once

#include "features/shared/timer/app_lifecycle.h"

#include <QtCore/QDate>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class DataChangeNotifier;
class QTimer;
class TimingRepository;

// One subscriber of the ticker.
struct TimerListener
{
    std::function<void()> onTick;
    // The application came back to the foreground, or the day changed while it was shown.
    std::function<void()> onResume;
    // The ticker stopped because no timing runs any more.
    std::function<void()> onStop;
};

// The one clock of time tracking: a single one-second timer that runs only while a timing runs
// and the application is not hidden. Views subscribe instead of running timers of their own; a
// tick carries no time, so listeners derive their figures from the clock service.
//
// Listeners are called in subscription order over a snapshot of the list, so a callback may
// subscribe or unsubscribe. Only broadcasts about tasks and timings make the ticker re-read the
// running timing.
class TimerTicker : public QObject
{
    Q_OBJECT

public:
    TimerTicker(std::shared_ptr<TimingRepository> timings, std::shared_ptr<DataChangeNotifier> changes,
                AppLifecycle *lifecycle, QObject *parent = nullptr);
    ~TimerTicker() override;

    // Starts following the lifecycle and the data-change broadcasts; does not start the timer.
    void init();

    QString subscribe(std::function<void()> onResume, std::function<void()> onStop,
                      std::function<void()> onTick);
    // An unknown id changes nothing.
    void unsubscribe(const QString &id);

    // Re-reads the running timing; starts the timer when there is one, else stops it (with onStop
    // when it was running). Callers need not await it.
    QCoro::Task<> update();

    bool isRunning() const;
    AppLifecycle *lifecycle() const { return m_lifecycle; }
    int listenerCount() const { return static_cast<int>(m_listeners.size()); }

private:
    void start();
    void stop();
    void tick();
    void onLifecycle(AppLifecycleState state);
    template<typename Callback> void notify(Callback TimerListener::*callback);

    std::shared_ptr<TimingRepository> m_timings;
    std::shared_ptr<DataChangeNotifier> m_changes;
    QPointer<AppLifecycle> m_lifecycle;
    QTimer *m_timer = nullptr;
    std::vector<std::pair<QString, TimerListener>> m_listeners;
    bool m_hidden = false;
    bool m_initialised = false;
    quint64 m_updates = 0;
    QDate m_day;
};

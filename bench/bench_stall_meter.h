#pragma once

#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>

#include <algorithm>
#include <ctime>

namespace bench {

// The longest stretch in which the calling thread's event loop did not come round, measured by a
// timer that asks to run every millisecond: as wall time, and as the processor time the thread
// itself used in that stretch (on a loaded machine the wall time also holds the waits for a free
// core).
class StallMeter
{
public:
    StallMeter()
    {
        m_timer.setInterval(1);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
            m_longest = std::max(m_longest, m_clock.restart());
            const qint64 busy = threadCpuMicroseconds();
            m_longestBusy = std::max(m_longestBusy, busy - m_lastBusy);
            m_lastBusy = busy;
        });
        reset();
        m_timer.start();
    }

    // Starts a new measurement.
    void reset()
    {
        m_clock.start();
        m_lastBusy = threadCpuMicroseconds();
        m_longest = 0;
        m_longestBusy = 0;
    }
    qint64 longestMs() const { return m_longest; }
    double longestBusyMs() const { return double(m_longestBusy) / 1000.0; }

    static qint64 threadCpuMicroseconds()
    {
        timespec now {};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return qint64(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
    }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_longest = 0;
    qint64 m_lastBusy = 0;
    qint64 m_longestBusy = 0;
};

} // namespace bench

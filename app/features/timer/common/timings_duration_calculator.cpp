/*
 * Sums timings into the length of a day's last session, the day's time, the active time and the
 * total, counting overlapping seconds once. calc turns the timings into ranges of seconds, sorts
 * them longest first and feeds them to CoveredTime, which keeps what is covered so far and tells
 * how much a new range adds. The order decides which timing is credited with a shared second: for
 * 0 to 100 and 50 to 120 the first adds 100 and the second 20, so the total is 120.
 */
#include "features/timer/common/timings_duration_calculator.h"

#include "core/common/clock.h"
#include "core/domain/model/qv_timing.h"

#include <algorithm>
#include <map>

namespace {

// A set of disjoint intervals [start, end) in seconds.
class CoveredTime
{
public:
    // Adds [start, end) and gives how many of its seconds were not covered before.
    qint64 add(qint64 start, qint64 end)
    {
        // An empty or reversed range would break the disjoint set, so it adds nothing and is not
        // stored.
        if (end <= start)
            return 0;
        qint64 covered = 0;
        // The first interval that may touch [start, end): the last one starting at or before it.
        auto it = m_intervals.upper_bound(start);
        if (it != m_intervals.begin()) {
            auto previous = std::prev(it);
            if (previous->second >= start)
                it = previous;
        }
        qint64 mergedStart = start;
        qint64 mergedEnd = end;
        // Folds the stored intervals that touch the range into one. With 0 to 10 and 20 to 30
        // stored, adding 5 to 25 finds 5 + 5 seconds covered, leaves 0 to 30 and gives 10.
        while (it != m_intervals.end() && it->first <= end) {
            covered += std::max<qint64>(0, std::min(end, it->second) - std::max(start, it->first));
            mergedStart = std::min(mergedStart, it->first);
            mergedEnd = std::max(mergedEnd, it->second);
            it = m_intervals.erase(it);
        }
        m_intervals.emplace(mergedStart, mergedEnd);
        return (end - start) - covered;
    }

private:
    // Start to end, ordered by start; add merges neighbours, so no two intervals overlap or touch.
    std::map<qint64, qint64> m_intervals;
};

struct Entry
{
    // Index in the caller's list, kept because sorting moves the entries.
    int position;
    qint64 start;
    qint64 end;
};

} // namespace

TimingsDurationResult TimingsDurationCalculator::calc(const QDateTime &date, const QList<QVTiming> &timings,
                                                      const IterationHandler &iterationHandler,
                                                      const std::optional<QString> &mainObjectUuid) const
{
    const qint64 now = Clock::now().toSecsSinceEpoch();
    const QDate day = date.date();

    std::vector<Entry> entries;
    entries.reserve(timings.size());
    for (int i = 0; i < timings.size(); ++i) {
        const QVTiming &timing = timings.at(i);
        const qint64 start = timing.startDate.toSecsSinceEpoch();
        // A running timing ends now, or at its own start when that lies ahead of the clock, so its
        // length is not negative.
        const qint64 end = timing.stopDate ? timing.stopDate->toSecsSinceEpoch() : std::max(now, start);
        entries.push_back({ i, start, std::max(end, start) });
    }
    std::sort(entries.begin(), entries.end(), [&](const Entry &a, const Entry &b) {
        const qint64 lengthA = a.end - a.start;
        const qint64 lengthB = b.end - b.start;
        if (lengthA != lengthB)
            return lengthA > lengthB;
        if (a.start != b.start)
            return a.start < b.start;
        return timings.at(a.position).internalId.value_or(0) < timings.at(b.position).internalId.value_or(0);
    });

    TimingsDurationResult result;
    CoveredTime covered;
    std::optional<qint64> latestStop;
    for (const Entry &entry : entries) {
        const QVTiming &timing = timings.at(entry.position);
        const qint64 plain = entry.end - entry.start;
        const qint64 effective = covered.add(entry.start, entry.end);
        if (iterationHandler)
            iterationHandler(entry.position, timing, plain, effective);
        if (timing.startDate.toLocalTime().date() == day) {
            if (!mainObjectUuid || *mainObjectUuid == timing.parentUuid) {
                // Longest first: of two sessions ending at the same second the longer one counts.
                if (!latestStop || entry.end > *latestStop) {
                    latestStop = entry.end;
                    result.lastSessionDuration = plain;
                }
            }
            result.todayDuration += effective;
        }
        if (!timing.stopDate)
            result.activeDuration = effective;
        result.totalDuration += effective;
    }
    return result;
}

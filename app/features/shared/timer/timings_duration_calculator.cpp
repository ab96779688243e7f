/*
 * Adds up timings so that a second covered by several of them counts once. The QVTiming overload
 * converts its list to spans and hands over to the span overload, which clamps, sorts and walks
 * them. CoveredTime holds the union of what was taken so far and tells how much each further
 * timing adds to it; today's, the total and the active figures are built from those shares, the
 * last session from plain lengths.
 */
#include "features/shared/timer/timings_duration_calculator.h"

#include "core/common/clock.h"
#include "core/domain/model/qv_timing.h"
#include "core/domain/model/timing_span.h"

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
        // An empty or reversed interval adds nothing and must not enter the map, whose entries
        // have a positive length.
        if (end <= start)
            return 0;
        qint64 covered = 0;
        // The first interval that may touch [start, end): the last one starting at or before it.
        auto it = m_intervals.upper_bound(start);
        if (it != m_intervals.begin()) {
            auto previous = std::prev(it);
            // Touching counts as well, so [10, 20) and [20, 30) become one interval and the set
            // stays small.
            if (previous->second >= start)
                it = previous;
        }
        qint64 mergedStart = start;
        qint64 mergedEnd = end;
        // Swallows each interval that meets the new one. With [10, 20) and [30, 40) stored, adding
        // [15, 35) finds 5 + 5 seconds covered, leaves [10, 40) and returns 20 - 10 = 10.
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
    std::map<qint64, qint64> m_intervals;
};

// A timing's clamped interval, with its position in the caller's list, which sorting would
// otherwise lose.
struct Entry
{
    int position;
    qint64 start;
    qint64 end;
};

} // namespace

TimingsDurationResult TimingsDurationCalculator::calc(const QDateTime &date, const QList<QVTiming> &timings,
                                                      const IterationHandler &iterationHandler,
                                                      const std::optional<QString> &mainObjectUuid) const
{
    QList<TimingSpan> spans;
    spans.reserve(timings.size());
    for (const QVTiming &timing : timings) {
        // One span per timing in the same order, so that a span's position is valid in the
        // original list too.
        spans.append(
            { .internalId = timing.internalId.value_or(0),
              .parentType = timing.parentType,
              .parentUuid = timing.parentUuid,
              .start = timing.startDate.toSecsSinceEpoch(),
              .stop = timing.stopDate ? std::optional(timing.stopDate->toSecsSinceEpoch()) : std::nullopt,
              .uuid = timing.uuid });
    }
    // Stays empty without a handler, and the span overload then skips the call.
    SpanHandler forward;
    if (iterationHandler) {
        forward = [&](int position, const TimingSpan &, qint64 plain, qint64 effective) {
            iterationHandler(position, timings.at(position), plain, effective);
        };
    }
    return calc(date, spans, forward, mainObjectUuid);
}

TimingsDurationResult TimingsDurationCalculator::calc(const QDateTime &date, const QList<TimingSpan> &timings,
                                                      const SpanHandler &iterationHandler,
                                                      const std::optional<QString> &mainObjectUuid) const
{
    const qint64 now = Clock::now().toSecsSinceEpoch();
    // The day as an interval of instants, so that no timing needs a local-time conversion.
    const QDate day = date.date();
    const qint64 dayStart = day.startOfDay().toSecsSinceEpoch();
    // Taken from the calendar and not as dayStart plus 86400, since a day with a clock change is
    // shorter or longer.
    const qint64 nextDayStart = day.addDays(1).startOfDay().toSecsSinceEpoch();

    std::vector<Entry> entries;
    entries.reserve(timings.size());
    for (int i = 0; i < timings.size(); ++i) {
        const TimingSpan &timing = timings.at(i);
        // A running timing whose start lies in the future gets length 0 instead of a negative one.
        const qint64 end = timing.stop ? *timing.stop : std::max(now, timing.start);
        entries.push_back({ i, timing.start, std::max(end, timing.start) });
    }
    // The order decides who gets shared time: for 10:00-12:00 and 11:00-12:30 the first keeps 7200
    // seconds and the second gets 1800 of its 5400. The tie-breaks keep the shares independent of
    // the input order, as std::sort is not stable.
    std::sort(entries.begin(), entries.end(), [&](const Entry &a, const Entry &b) {
        const qint64 lengthA = a.end - a.start;
        const qint64 lengthB = b.end - b.start;
        if (lengthA != lengthB)
            return lengthA > lengthB;
        if (a.start != b.start)
            return a.start < b.start;
        return timings.at(a.position).internalId < timings.at(b.position).internalId;
    });

    TimingsDurationResult result;
    CoveredTime covered;
    std::optional<qint64> latestStop;
    for (const Entry &entry : entries) {
        const TimingSpan &timing = timings.at(entry.position);
        const qint64 plain = entry.end - entry.start;
        const qint64 effective = covered.add(entry.start, entry.end);
        if (iterationHandler)
            iterationHandler(entry.position, timing, plain, effective);
        // The start alone decides the day: a timing from 23:00 to 01:00 counts wholly for the day
        // it began.
        if (timing.start >= dayStart && timing.start < nextDayStart) {
            // The main object narrows the last session only; the totals still take in every
            // timing.
            if (!mainObjectUuid || *mainObjectUuid == timing.parentUuid) {
                // Longest first: of two sessions ending at the same second the longer one counts.
                if (!latestStop || entry.end > *latestStop) {
                    latestStop = entry.end;
                    result.lastSessionDuration = plain;
                }
            }
            result.todayDuration += effective;
        }
        // May be 0, when longer timings already cover the whole running one.
        if (!timing.stop)
            result.activeDuration = effective;
        result.totalDuration += effective;
    }
    return result;
}

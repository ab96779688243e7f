#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>
#include <optional>

class QVTiming;
struct TimingSpan;

// Totals of a set of timings in whole seconds.
struct TimingsDurationResult
{
    // The timings that started on the given day, overlaps counted once.
    qint64 todayDuration = 0;
    // The plain length of the session of that day that ended last (of the main object only, when
    // one is given); 0 when there is none.
    qint64 lastSessionDuration = 0;
    // All timings, overlaps counted once.
    qint64 totalDuration = 0;
    // The running timing's share of the total; none when no timing runs.
    std::optional<qint64> activeDuration;

    bool operator==(const TimingsDurationResult &) const = default;
};

// Turns timings into totals in which time covered by several timings counts once.
//
// Timings are taken longest first (equal lengths by start, then row id); a timing's effective
// duration is the part of it outside the union of the timings taken before it, so the effective
// durations always add up to the length of the union. A running timing ends now (the clock
// service, read once per run). Create one per calculation.
class TimingsDurationCalculator
{
public:
    // Called once per timing in processing order with its position in the given list, the timing,
    // its plain duration and its effective (overlap-free) duration.
    using IterationHandler = std::function<void(int position, const QVTiming &timing, qint64 plainDuration,
                                                qint64 effectiveDuration)>;

    using SpanHandler = std::function<void(int position, const TimingSpan &timing, qint64 plainDuration,
                                           qint64 effectiveDuration)>;

    TimingsDurationResult calc(const QDateTime &date, const QList<QVTiming> &timings,
                               const IterationHandler &iterationHandler = {},
                               const std::optional<QString> &mainObjectUuid = std::nullopt) const;
    // The same over the light form (the time cards' subtree read); no local-time work per timing.
    TimingsDurationResult calc(const QDateTime &date, const QList<TimingSpan> &timings,
                               const SpanHandler &iterationHandler = {},
                               const std::optional<QString> &mainObjectUuid = std::nullopt) const;
};

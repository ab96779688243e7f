#pragma once

#include "core/domain/model/qv_enums.h"
#include "core/domain/model/qv_task.h"
#include "core/domain/model/series_read.h"

#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QStringList>

#include <memory>
#include <optional>
#include <utility>

class QVEvent;

// What the recurrence engine makes of a day's series and of the types of the day's events by task.
struct DayOccurrences
{
    // An occurrence with its first and last day, or without them when no event can hide it.
    struct Occurrence
    {
        QVTask task;
        std::optional<std::pair<QDateTime, QDateTime>> span;
    };

    // What they were made of: the series list itself (held, so that its buffer is not reused while
    // it is compared by address) and the day's events.
    QDate day;
    int dayOffset = 0;
    QList<QVTask> series;
    QHash<QString, QVEventType> eventTypes;

    QList<QVTask> done; // done occurrences: copies of their tasks without start and end date
    QSet<QString> matched; // the uuids of series with an event on the day
    QList<Occurrence> occurrences;
    QStringList spanningUuids;
    QDateTime spanFirst;
    QDateTime spanLast;

    // What each series gave, in the order of `series`: nothing, or the entry of `done` or of
    // `occurrences` at `index`.
    struct Outcome
    {
        enum class Kind : quint8 { none, done, occurrence };
        Kind kind = Kind::none;
        qsizetype index = 0;
    };
    QList<Outcome> outcomes;

    // The engine's walk over `tasks` for the day of `day`, with the day's `events` by task uuid.
    static DayOccurrences of(const QDateTime &day, QList<QVTask> tasks, QHash<QString, QVEventType> types,
                             const QHash<QString, QVEvent> &events);
    // The same walk over `read`'s tasks, given the walk `earlier` made of the same day over
    // `read.earlier`: the series not written since and with the same event on the day keep what
    // they gave there; only the others are walked again.
    static DayOccurrences of(const QDateTime &day, const SeriesRead &read, const DayOccurrences &earlier,
                             QHash<QString, QVEventType> types, const QHash<QString, QVEvent> &events);

    bool madeOf(const QDateTime &dayStart, const QList<QVTask> &tasks,
                const QHash<QString, QVEventType> &types) const;
};

// A done occurrence of `task`: a copy without start and end date, completed when the event is.
QVTask doneOccurrence(const QVTask &task, const QVEvent &event);

// The engine's results for the days a program read last, the newest last. The series reads are kept
// until a series or its links change, so a write of another row finds the same list here and skips
// the engine, whose walk over thousands of series is most of a day's read after a change. Used on
// the UI thread only; each program has its own.
class KeptDayOccurrences
{
public:
    // What was made of the series `tasks` with the event types `types` on the day starting at
    // `dayStart`, if it is kept.
    std::shared_ptr<const DayOccurrences> find(const QDateTime &dayStart, const QList<QVTask> &tasks,
                                               const QHash<QString, QVEventType> &types) const;
    // What was made of the series `tasks` on the day starting at `dayStart`, whatever its events.
    std::shared_ptr<const DayOccurrences> findMadeOf(const QDateTime &dayStart,
                                                     const QList<QVTask> &tasks) const;
    // Keeps `made` in place of what was kept for its day.
    void keep(std::shared_ptr<const DayOccurrences> made);

private:
    static constexpr qsizetype kKeptDays = 3;
    QList<std::shared_ptr<const DayOccurrences>> m_days;
};

/*
 * Loads the timings of a period and turns them into timeline rows grouped by day, with the totals
 * and the running clock. A request reads the timings, sorts them, computes durations, reads the
 * parent objects and then emits one finished state. Ticks between requests only advance two
 * counters and their texts. A deletion is saved and followed by a new request, so the list is
 * rebuilt from storage and not edited in place.
 */
#include "features/timer/timeline/timeline_bloc.h"

#include "core/common/clock.h"
#include "core/common/device_settings.h"
#include "core/common/localization/localization.h"
#include "core/domain/model/qv_context.h"
#include "core/domain/model/qv_event.h"
#include "core/domain/model/qv_folder.h"
#include "core/domain/model/qv_project.h"
#include "core/domain/model/qv_task.h"
#include "core/domain/model/timing_span.h"
#include "core/domain/repository/timing_repository.h"
#include "core/domain/util/date_time_string_formatter.h"
#include "features/lists/common/list_dates_formatter.h"
#include "features/shared/timer/save_timing_use_case.h"
#include "features/shared/timer/timer_ticker.h"
#include "features/shared/timer/timing_formatter.h"
#include "features/shared/timer/timings_duration_calculator.h"
#include "features/timer/time_tracker/time_tracker_period.h"
#include "features/timer/time_tracker/time_tracker_rollup.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QHash>
#include <QtCore/QSet>
#include <qcoro/qcorotimer.h>

#include <algorithm>
#include <numeric>

namespace {

// Unix seconds of local date-times without a time-zone lookup per value: the offset from UTC is
// looked up once per day and used for that day when it is the same at its start and its end (a
// day with a clock change converts each value on its own).
class LocalSeconds
{
public:
    // The cached offset is the system zone's, so a moment with another time spec is left to Qt.
    qint64 of(const QDateTime &moment)
    {
        if (moment.timeSpec() != Qt::LocalTime)
            return moment.toSecsSinceEpoch();
        const QDate day = moment.date();
        auto found = m_offsets.constFind(day);
        if (found == m_offsets.constEnd()) {
            // Comparing the offset at both ends of the day finds a clock change within it. An
            // empty optional records that, so the check itself is not repeated for the day.
            const int first = QDateTime(day, QTime(0, 0)).offsetFromUtc();
            const int last = QDateTime(day, QTime(23, 59, 59)).offsetFromUtc();
            found = m_offsets.insert(day, first == last ? std::optional<int>(first) : std::nullopt);
        }
        if (!*found)
            return moment.toSecsSinceEpoch();
        constexpr qint64 epochDay = 2440588; // 1970-01-01
        // Local seconds since 1970 minus the offset. 1970-01-02 00:30 at +3600 gives 1 * 86400 +
        // 1800 - 3600 = 84600, which is 23:30 UTC on the first.
        return (day.toJulianDay() - epochDay) * 86400 + moment.time().msecsSinceStartOfDay() / 1000 - **found;
    }

private:
    QHash<QDate, std::optional<int>> m_offsets;
};

} // namespace

TimelineBloc::TimelineBloc(TimerDependencies services, QDateTime periodStart, QDateTime periodEnd,
                           TimeTrackerViewType type, QObject *parent)
    : Bloc(TimelineState {}, parent)
    , m_services(std::move(services))
    , m_periodStart(std::move(periodStart))
    , m_periodEnd(std::move(periodEnd))
    , m_type(type)
{
    // The first two ticker callbacks load everything again, the third only advances the clock.
    // Each checks a guarded pointer, as it may be called when the bloc no longer exists.
    if (m_services.ticker) {
        QPointer<TimelineBloc> self(this);
        const auto reload = [self] {
            if (self)
                self->add(TLRequestDataEvent {});
        };
        m_tickerListenerId = m_services.ticker->subscribe(reload, reload, [self] {
            if (self)
                self->add(TLTimerTickEvent {});
        });
    }
}

TimelineBloc::~TimelineBloc()
{
    close();
}

// Also run by the destructor. The cleared id keeps a second call from unsubscribing again.
void TimelineBloc::close()
{
    if (m_services.ticker && !m_tickerListenerId.isEmpty())
        m_services.ticker->unsubscribe(m_tickerListenerId);
    m_tickerListenerId.clear();
    Bloc::close();
}

QCoro::Task<> TimelineBloc::onEvent(TimelineEvent event)
{
    if (std::holds_alternative<TLTimerTickEvent>(event))
        timerTick();
    else if (auto *deletion = std::get_if<TLDeleteEvent>(&event))
        co_await deleteTiming(std::move(deletion->timingInfo));
    else
        co_await requestData();
}

void TimelineBloc::timerTick()
{
    // Set by the last load: without a running timing in this period the totals stand still.
    if (!m_ticks)
        return;
    // Adds one second per tick without reading the clock or the database. The next load replaces
    // both counters, which corrects any drift. Row and section durations keep the values of the
    // last load.
    ++m_runningSeconds;
    ++m_totalSeconds;
    const TimingFormatter formatter;
    TimelineState next = state();
    next.activeTimingTitle = formatter.format(m_runningSeconds);
    next.allTimeTimingTitle = formatter.format(m_totalSeconds);
    emit(std::move(next));
}

// The bloc can be destroyed while an await is pending. The code therefore works on locals,
// including a copy of the services, and checks `self` after each await before it touches a member.
// Keep that check when adding an await.
QCoro::Task<> TimelineBloc::requestData()
{
    QPointer<TimelineBloc> self(this);
    const TimerDependencies services = m_services;
    const std::optional<QVTiming> global = co_await services.timings->getGlobalActiveTiming();
    if (!self)
        co_return;
    // The range is widened to whole days, from 00:00:00 of the first to 23:59:59 of the last,
    // whatever times the period's bounds carry.
    const QList<QVTiming> read = co_await services.timings->getTimingsForPeriod(
        TimeTrackerPeriod::startOfDay(m_periodStart.date()), TimeTrackerPeriod::endOfDay(m_periodEnd.date()));
    if (!self)
        co_return;

    // Each timing's bounds become Unix seconds once, before the sort: a local date-time asks the
    // time zone on every comparison.
    LocalSeconds seconds;
    QList<TimingSpan> readSpans;
    readSpans.reserve(read.size());
    for (const QVTiming &timing : read)
        readSpans.append(
            { .internalId = timing.internalId.value_or(0),
              .parentType = timing.parentType,
              .parentUuid = timing.parentUuid,
              .start = seconds.of(timing.startDate),
              .stop = timing.stopDate ? std::optional(seconds.of(*timing.stopDate)) : std::nullopt });
    // Running first, then by stop, latest first; equal stops by start, then row id.
    QList<int> order(read.size());
    // Positions are sorted instead of the timings, so that timings, spans and start days can all
    // be filled in one order and share an index from then on.
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&readSpans](int left, int right) {
        const TimingSpan &a = readSpans.at(left);
        const TimingSpan &b = readSpans.at(right);
        // Two running timings compare as equal, since the result is false both ways. A sort needs
        // that, and being stable it leaves them in the order they were read.
        if (!a.stop || !b.stop)
            return !a.stop && b.stop;
        if (*a.stop != *b.stop)
            return *a.stop > *b.stop;
        if (a.start != b.start)
            return a.start < b.start;
        return a.internalId < b.internalId;
    });
    QList<QVTiming> timings;
    QList<TimingSpan> spans;
    QList<QDate> startDays;
    timings.reserve(read.size());
    spans.reserve(read.size());
    startDays.reserve(read.size());
    for (int position : order) {
        timings.append(read.at(position));
        spans.append(readSpans.at(position));
        const QDateTime &start = timings.last().startDate;
        // The local start date decides a timing's day. One from 23:30 to 00:30 belongs to the
        // first day as a whole and is not split at midnight.
        startDays.append(start.timeSpec() == Qt::LocalTime ? start.date() : start.toLocalTime().date());
    }

    // One run gives the period total, the running timing's length and every day's total.
    qint64 runningSeconds = 0;
    bool runningInPeriod = false;
    QHash<QDate, qint64> dayTotals;
    // The position handed to the callback indexes `startDays`, so `spans` must be passed in the
    // same order. Day totals add up the effective length, while the running clock takes the plain
    // one.
    const TimingsDurationResult result = TimingsDurationCalculator().calc(
        m_periodStart, spans, [&](int position, const TimingSpan &span, qint64 plain, qint64 effective) {
            dayTotals[startDays.at(position)] += effective;
            if (!span.stop) {
                runningSeconds = plain;
                runningInPeriod = true;
            }
        });

    const TimeTrackerRollup::Reads reads =
        co_await TimeTrackerRollup::read(services, spans, m_periodStart.date(), m_periodEnd.date());
    if (!self)
        co_return;

    // The parent rows, one per object (the rows of one object's timings share it, except for a
    // task's occurrence flags, which depend on the day).
    QSet<QString> completedKeys;
    // Every event marks its day as completed, and a skip marks it as skipped too, so a skipped
    // occurrence carries both flags. Keys look like "<uuid>_2024-05-03".
    QSet<QString> skippedKeys;
    for (const QVEvent &event : reads.events) {
        const QString key = event.objectUuid + QLatin1Char('_') + event.date.date().toString(Qt::ISODate);
        completedKeys.insert(key);
        if (event.type == QVEventType::skipped)
            skippedKeys.insert(key);
    }
    // Pointers into `reads`, which lives in the coroutine's frame until the end and is not
    // changed. Objects in other states are left out here and below, so their timings get rows with
    // no parent item.
    QHash<QString, const TimedObject *> tasks;
    for (const TimedObject &task : reads.objects.tasks)
        if (task.state == QVObjectState::active || task.state == QVObjectState::completed)
            tasks.insert(task.uuid, &task);
    QHash<QString, ListItemRef> others;
    for (const TimedObject &project : reads.objects.projects)
        if (project.state == QVObjectState::active || project.state == QVObjectState::completed) {
            auto row = std::make_shared<ProjectItemInfo>();
            row->uuid = project.uuid;
            row->title = project.title;
            row->completed = project.state == QVObjectState::completed;
            row->iconId = static_cast<int>(project.iconId);
            others.insert(project.uuid, row);
        }
    for (const TimedObject &folder : reads.objects.folders)
        if (folder.state == QVObjectState::active) {
            auto row = std::make_shared<FolderItemInfo>();
            row->uuid = folder.uuid;
            row->title = folder.title;
            others.insert(folder.uuid, row);
        }
    for (const TimedObject &context : reads.objects.contexts)
        if (context.state == QVObjectState::active) {
            auto row = std::make_shared<ContextItemInfo>();
            row->uuid = context.uuid;
            row->title = context.title;
            others.insert(context.uuid, row);
        }
    QHash<QString, ListItemRef> taskRows; // "<uuid>_<day>"

    const QString monthDay =
        DateTimeStringFormatter::patternForSkeleton(QStringLiteral("MMMMd"), Localization::locale());
    const TimingFormatter formatter;
    // Taken once, so all running rows are measured to the same moment even if building them is
    // spread over several slices.
    const qint64 now = SaveTimingUseCase::now().toSecsSinceEpoch();
    const QString nowTitle = translate(QStringLiteral("now_title"));
    // A time's text depends on its wall-clock time only; a month repeats most of them.
    QHash<int, QString> timeTitles;
    // Cached by second of the day: 09:30:00 on any date has the key 34200 and is formatted once.
    const auto timeTitle = [&timeTitles, &services](const QDateTime &moment) {
        const int second = moment.time().msecsSinceStartOfDay() / 1000;
        auto found = timeTitles.constFind(second);
        if (found == timeTitles.constEnd())
            found =
                timeTitles.insert(second, ListDatesFormatter(*services.deviceSettings).formatTime(moment));
        return *found;
    };
    QList<TimingListSection> sections;
    QList<ListItemRef> items;
    items.reserve(timings.size());
    QHash<QDate, QString> dayTitles;
    QElapsedTimer slice;
    slice.start();
    for (int p = 0; p < timings.size(); ++p) {
        const QVTiming &timing = timings.at(p);
        const QDate day = startDays.at(p);
        auto title = dayTitles.constFind(day);
        // Noon is used because a clock change can skip midnight on some days, and the text needs
        // only the date.
        if (title == dayTitles.constEnd())
            title = dayTitles.insert(
                day, DateTimeStringFormatter::toFormattedString(QDateTime(day, QTime(12, 0)), monthDay));
        // A section opens where the day's title differs from that of the row before. `startIndex`
        // counts rows only: three rows on one day followed by another day give the indexes 0 and
        // 3.
        if (sections.isEmpty() || sections.last().id != *title) {
            TimingListSection section;
            section.id = section.title = section.dateTitle = *title;
            section.startIndex = static_cast<int>(items.size());
            section.durationTitle = formatter.format(dayTotals.value(day));
            sections.append(section);
        }
        auto row = std::make_shared<TimingItemInfo>();
        row->uuid = timing.uuid;
        row->timingId = timing.internalId;
        const TimingSpan &span = spans.at(p);
        row->startTimeTitle = timeTitle(timing.startDate);
        row->stopTimeTitle = timing.stopDate ? timeTitle(*timing.stopDate) : nowTitle;
        row->title = row->startTimeTitle;
        // A running timing is measured up to `now`. The lower bound of 0 covers a start that lies
        // in the future or after the stop.
        row->subtitle = formatter.format(qMax<qint64>(0, span.stop.value_or(now) - span.start));
        row->startDate = timing.startDate;
        row->stopDate = timing.stopDate;
        row->parentType = timing.parentType;
        row->parentUuid = timing.parentUuid;
        if (const TimedObject *task = tasks.value(timing.parentUuid)) {
            const QString key = task->uuid + QLatin1Char('_') + day.toString(Qt::ISODate);
            // The lookup adds an empty entry when the day's row is new, and the reference lets it
            // be filled in place. It must not be held over another insertion into the hash, which
            // could move the entry.
            ListItemRef &parentRow = taskRows[key];
            if (!parentRow) {
                auto taskRow = std::make_shared<TaskItemInfo>();
                taskRow->uuid = task->uuid;
                taskRow->title = task->title;
                taskRow->isRecurring = task->isRecurring;
                taskRow->completed = task->state == QVObjectState::completed || completedKeys.contains(key);
                taskRow->isSkipped = skippedKeys.contains(key);
                parentRow = taskRow;
            }
            row->parentItem = parentRow;
        } else {
            // Gives null when the parent was not loaded or was left out for its state, so readers
            // of the row must allow for that.
            row->parentItem = others.value(timing.parentUuid);
        }
        items.append(std::move(row));
        // A long list is built in slices of `sliceMs`. The zero sleep returns to the event loop so
        // that the window can paint and take input. Nothing is emitted in between, and the
        // previous state stays visible until the new one is complete.
        if (slice.elapsed() >= sliceMs) {
            co_await QCoro::sleepFor(std::chrono::milliseconds(0));
            if (!self)
                co_return;
            slice.restart();
        }
    }
    // With a single day the state carries rows but no sections, so a view cannot rely on every row
    // having a section.
    if (sections.size() == 1)
        sections.clear();

    // The counters change only now, after the last await, together with the state they belong to.
    // Ticks that arrive during a load go on from the previous values.
    m_runningSeconds = runningSeconds;
    m_totalSeconds = result.totalDuration;
    m_ticks = runningInPeriod;
    // `isActive` tells of a running timing anywhere, `m_ticks` of one in this period. When the
    // running one lies outside, the state is active but the clock does not advance.
    emit(TimelineState { .isActive = global.has_value(),
                         .activeTimingTitle = formatter.format(m_runningSeconds),
                         .allTimeTimingTitle = formatter.format(m_totalSeconds),
                         .dateTitle =
                             TimeTrackerDateFormatter(*services.deviceSettings).format(m_periodStart, m_type),
                         .isLoading = false,
                         .sections = std::move(sections),
                         .items = std::move(items) });
}

QCoro::Task<> TimelineBloc::deleteTiming(std::shared_ptr<const TimingItemInfo> row)
{
    if (!row)
        co_return;
    QPointer<TimelineBloc> self(this);
    // A deletion is a save of the same timing in the deleted state, with its ids kept so that the
    // stored one is matched. A running timing has no stop, so the current time is filled in.
    const SaveTimingUseCase::RawData data { .internalId = row->timingId,
                                            .parentType = row->parentType,
                                            .parentUuid = row->parentUuid,
                                            .startDate = row->startDate,
                                            .state = QVObjectState::deleted,
                                            .stopDate = row->stopDate.value_or(SaveTimingUseCase::now()),
                                            .uuid = row->uuid };
    co_await SaveTimingUseCase::fromRawData(m_services.timings, m_services.changes, data).exec();
    // The state is not touched here; the row goes away when this request has loaded the period
    // again.
    if (self)
        add(TLRequestDataEvent {});
}

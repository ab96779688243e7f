/*
 * Loads the timings of one object and turns them into ready-to-show rows and day sections. A
 * request resolves the object once, reads its timings, sorts them, totals each day and publishes a
 * whole new state. A deletion writes through SaveTimingUseCase and then queues a new request, so
 * the list is rebuilt from the store and not patched in place. Sections point into the flat row
 * list by index, so the two lists must be built together.
 */
#include "features/shared/timer/timings_view_bloc.h"

#include "core/common/clock.h"
#include "core/common/localization/localization.h"
#include "core/common/qv_exception.h"
#include "core/domain/model/qv_object.h"
#include "core/domain/model/qv_timing.h"
#include "core/domain/repository/timing_repository.h"
#include "core/domain/util/date_time_formatter.h"
#include "core/domain/util/date_time_string_formatter.h"
#include "features/shared/timer/save_timing_use_case.h"
#include "features/shared/timer/timing_formatter.h"
#include "features/shared/timer/timings_duration_calculator.h"

#include <QtCore/QHash>

#include <algorithm>

namespace {

// "Today, March 5", "Yesterday, March 4" or "February 27", in the application's language.
QString dayTitle(const QDate &day, const QDate &today, const QString &monthDayPattern)
{
    // The time of day is not shown; noon is used because a clock change can skip midnight in some
    // time zones.
    const QString monthDay =
        DateTimeStringFormatter::toFormattedString(QDateTime(day, QTime(12, 0)), monthDayPattern);
    // Yesterday gives -1, today 0 and tomorrow 1, so adding 1 yields the index into the table.
    // Other days show the plain date.
    const qint64 offset = today.daysTo(day);
    static const char *const relative[] = { "yesterday_title", "today_title", "tomorrow_title" };
    if (offset >= -1 && offset <= 1)
        return translate(QLatin1String(relative[offset + 1])) + QStringLiteral(", ") + monthDay;
    return monthDay;
}

} // namespace

TimingsViewBloc::TimingsViewBloc(TimerDependencies services, QVObjectType objectType, QString objectUuid,
                                 QObject *parent)
    : Bloc(TimingsViewState {}, parent)
    , m_services(std::move(services))
    , m_objectType(objectType)
    , m_objectUuid(std::move(objectUuid))
{ }

QCoro::Task<> TimingsViewBloc::onEvent(TimingsViewEvent event)
{
    // The event is this coroutine's own copy, so its row can be moved out. Anything but a deletion
    // counts as a request to load.
    if (auto *deletion = std::get_if<TVDeleteEvent>(&event))
        co_await deleteTiming(std::move(deletion->timingInfo));
    else
        co_await requestData();
}

QCoro::Task<> TimingsViewBloc::requestData()
{
    // The bloc can be destroyed during a wait, so members are touched again only after this
    // pointer has been checked.
    QPointer<TimingsViewBloc> self(this);
    const TimerDependencies services = m_services;
    // The object is looked up on the first load and kept; later loads read just the timings. A
    // failed lookup stores nothing, so the next request tries again.
    if (!m_object) {
        std::shared_ptr<QVObject> object = co_await services.objectByType(m_objectType, m_objectUuid);
        if (!self)
            co_return;
        if (!object || !object->internalId)
            throw QVException(QStringLiteral("The object of the timings list is not stored"));
        m_object = std::move(object);
    }
    QList<QVTiming> timings = co_await services.timings->getTimings(*m_object->internalId, m_objectType);
    if (!self)
        co_return;

    // Running first, then by stop, latest first.
    std::stable_sort(timings.begin(), timings.end(), [](const QVTiming &a, const QVTiming &b) {
        // Two running timings compare as equal, and the stable sort leaves them in the
        // repository's order.
        if (!a.stopDate || !b.stopDate)
            return !a.stopDate && b.stopDate;
        return *a.stopDate > *b.stopDate;
    });

    // Every day's total from one run.
    QHash<QDate, qint64> dayTotals;
    TimingsDurationCalculator().calc(Clock::now(), timings,
                                     [&](int, const QVTiming &timing, qint64, qint64 effective) {
                                         // A timing counts in full for the local day it started
                                         // on: one from 23:00 to 01:00 adds nothing to the second
                                         // day.
                                         dayTotals[timing.startDate.toLocalTime().date()] += effective;
                                     });

    const QDateTime now = SaveTimingUseCase::now();
    const QDate today = now.date();
    const QString monthDayPattern =
        DateTimeStringFormatter::patternForSkeleton(QStringLiteral("MMMMd"), Localization::locale());
    const TimingFormatter formatter;
    const DateTimeFormatter times(*services.deviceSettings);
    TimingsViewState next;
    for (const QVTiming &timing : timings) {
        const QDate day = timing.startDate.toLocalTime().date();
        // Rows are ordered by stop but grouped by start day, so a new section opens whenever the
        // day differs from the row before. A day can therefore come up twice, for instance when a
        // running timing from March 3 stands above rows of March 5 and then March 3. Both sections
        // show that day's full total.
        if (next.sections.isEmpty() || next.sections.last().day != day) {
            // The index is taken before the row is appended: after three rows of the first day the
            // next section starts at 3.
            next.sections.append(TimingsViewSection { .day = day,
                                                      .dateTitle = dayTitle(day, today, monthDayPattern),
                                                      .durationTitle = formatter.format(dayTotals.value(day)),
                                                      .firstIndex = static_cast<int>(next.items.size()) });
        }
        // A running timing is measured up to the one `now` taken for this load, so its rows agree
        // with each other; a start in the future shows as zero, not as a negative duration.
        const QDateTime end = timing.stopDate.value_or(now);
        next.items.append(
            { .uuid = timing.uuid,
              .internalId = timing.internalId,
              .start = timing.startDate,
              .stop = timing.stopDate,
              .parentType = timing.parentType,
              .parentUuid = timing.parentUuid,
              .name = times.formatTime(timing.startDate),
              .stopTitle = timing.stopDate ? times.formatTime(*timing.stopDate)
                                           : translate(QStringLiteral("now_title")),
              .secondaryText = formatter.format(qMax<qint64>(0, timing.startDate.secsTo(end))) });
    }
    emit(std::move(next));
}

QCoro::Task<> TimingsViewBloc::deleteTiming(TimingsViewItem row)
{
    // The start is written back along with the deletion, so a row without a valid one is refused
    // before anything is stored.
    if (!row.start.isValid())
        throw QVException(QStringLiteral("A timing without start cannot be deleted"));
    const TimerDependencies services = m_services;
    // A running timing ends at the moment it is deleted.
    const SaveTimingUseCase::RawData data { .internalId = row.internalId,
                                            .parentType = row.parentType,
                                            .parentUuid = row.parentUuid,
                                            .startDate = row.start,
                                            .state = QVObjectState::deleted,
                                            .stopDate = row.stop.value_or(SaveTimingUseCase::now()),
                                            .uuid = row.uuid };
    // Deleting is a save of the same timing, identified by its ids, with the state set to deleted.
    co_await SaveTimingUseCase::fromRawData(services.timings, services.changes, data).exec();
    add(TVRequestDataEvent {});
}

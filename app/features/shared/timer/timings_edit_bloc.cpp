/*
 * Holds the dates edited on a timing's page and writes them back through SaveTimingUseCase.
 * TEInitEvent must come first: it derives from the row whether a timing is being added, is running
 * or is finished, and the later events depend on that. Date changes go to the working fields and
 * are then published as state; saving reads the published state, while deleting uses the row's
 * stored dates.
 */
#include "features/shared/timer/timings_edit_bloc.h"

#include "core/common/clock.h"
#include "core/domain/model/qv_timing.h"
#include "core/domain/repository/timing_repository.h"
#include "core/domain/util/dates_validator.h"
#include "features/shared/timer/save_timing_use_case.h"

namespace {

// Drops seconds and milliseconds, so edited dates compare by whole minutes: 10:15:42 becomes
// 10:15:00.
QDateTime toMinute(const QDateTime &date)
{
    return QDateTime(date.date(), QTime(date.time().hour(), date.time().minute()), date.timeSpec());
}

QDateTime nowToMinute()
{
    return toMinute(Clock::now());
}

} // namespace

// The row's dates are in the first state already; the mode is only worked out by init().
TimingsEditBloc::TimingsEditBloc(TimerDependencies services, std::shared_ptr<const TimingItemInfo> row,
                                 QObject *parent)
    : Bloc(TimingsEditState { .startDate = row && row->startDate.isValid() ? std::optional(row->startDate)
                                                                           : std::nullopt,
                              .stopDate = row ? row->stopDate : std::nullopt },
           parent)
    , m_services(std::move(services))
    , m_row(std::move(row))
{ }

QCoro::Task<> TimingsEditBloc::onEvent(TimingsEditEvent event)
{
    if (std::holds_alternative<TEInitEvent>(event)) {
        init();
    } else if (auto *start = std::get_if<TEStartDateChangedEvent>(&event)) {
        const QDateTime date = toMinute(start->date);
        if (m_inProgress) {
            // A running timing cannot start in the future.
            const QDateTime now = nowToMinute();
            // With the clock at 10:15, a chosen start of 10:20 becomes 10:15.
            m_start = date > now ? now : date;
        } else {
            validate(date, std::nullopt);
        }
        publish();
    } else if (auto *stop = std::get_if<TEStopDateChangedEvent>(&event)) {
        // A running timing has no stop to edit, so the event is dropped without a new state.
        if (m_inProgress)
            co_return;
        validate(std::nullopt, toMinute(stop->date));
        publish();
    } else if (std::holds_alternative<TESaveEvent>(event)) {
        co_await save();
    } else {
        // The last branch takes whatever event is left as a delete, so a new event kind needs a
        // branch of its own above it.
        co_await deleteTiming();
    }
}

void TimingsEditBloc::init()
{
    const bool hasStart = m_row->startDate.isValid();
    // Neither date means adding, a start alone means running, and both mean a finished timing. The
    // stored dates keep their seconds until they are edited.
    m_adding = !hasStart && !m_row->stopDate;
    m_start = hasStart ? m_row->startDate : nowToMinute();
    m_stop = m_row->stopDate;
    m_inProgress = hasStart && !m_row->stopDate;
    // A new timing opens with start and stop at the current minute.
    if (m_adding)
        m_stop = nowToMinute();
    emit(TimingsEditState {
        .inProgress = m_inProgress, .isAddingTime = m_adding, .startDate = m_start, .stopDate = m_stop });
}

void TimingsEditBloc::validate(std::optional<QDateTime> newStart, std::optional<QDateTime> newStop)
{
    const QDateTime start = newStart.value_or(m_start);
    // The side that was not edited keeps its working value; without a stop the start stands in for
    // it.
    const QDateTime end = newStop ? *newStop : m_stop.value_or(m_start);
    // The flag tells the validator whether the stop was the edited side. Both dates of the result
    // are taken over, so editing one may also change the other.
    const DatesValidationResult result = DatesValidator().validate(end, newStop.has_value(), start);
    m_start = result.startDate;
    m_stop = result.endDate;
}

void TimingsEditBloc::publish()
{
    // Starts from the current state so that the mode flags carry over.
    TimingsEditState next = state();
    next.startDate = m_start;
    if (!m_inProgress)
        next.stopDate = m_stop;
    emit(std::move(next));
}

QCoro::Task<> TimingsEditBloc::save()
{
    // Copied before the first wait, so edits made while the repository answers do not slip into
    // this save.
    const TimingsEditState current = state();
    // A start is needed in each mode, a stop in all but the running one.
    if (!current.startDate || (!m_inProgress && !current.stopDate))
        co_return;
    SaveTimingUseCase::RawData data { .internalId = m_row->timingId,
                                      .parentType = m_row->parentType,
                                      .parentUuid = m_row->parentUuid,
                                      .startDate = *current.startDate,
                                      .state = QVObjectState::active,
                                      .stopDate = m_inProgress ? std::nullopt : current.stopDate,
                                      .uuid = m_row->uuid };
    if (m_inProgress) {
        // Stopped elsewhere while the page was open: only the start is this page's to change.
        const QList<QVTiming> running = co_await m_services.timings->getRunningTimings();
        const bool stillRuns = std::any_of(running.begin(), running.end(), [&](const QVTiming &timing) {
            return timing.uuid == m_row->uuid;
        });
        if (!stillRuns) {
            // The search uses the stored start's day, since the edited start may lie on another
            // one.
            const QDate day = m_row->startDate.date();
            const QList<QVTiming> stored = co_await m_services.timings->getTimingsForPeriod(
                QDateTime(day, QTime(0, 0)), QDateTime(day, QTime(23, 59, 59)));
            const auto found = std::find_if(stored.begin(), stored.end(), [&](const QVTiming &timing) {
                return timing.uuid == m_row->uuid;
            });
            if (found == stored.end() || !found->stopDate)
                co_return; // deleted meanwhile: nothing of it to keep
            // The stop set elsewhere is kept; without it the save would write the timing back as
            // running.
            data.stopDate = found->stopDate;
            // A start edited to 10:30 on a timing stopped elsewhere at 10:20 becomes 10:20, which
            // leaves length 0 and not a negative one.
            if (data.startDate > *found->stopDate)
                data.startDate = *found->stopDate;
        }
    }
    co_await SaveTimingUseCase::fromRawData(m_services.timings, m_services.changes, data).exec();
}

QCoro::Task<> TimingsEditBloc::deleteTiming()
{
    // The stored dates, not what was edited on the page; a running timing stops now.
    if (!m_row->startDate.isValid())
        co_return;
    // Deleting is a save with the state set to deleted, under the same id and uuid, so it takes
    // the same path as save().
    const SaveTimingUseCase::RawData data { .internalId = m_row->timingId,
                                            .parentType = m_row->parentType,
                                            .parentUuid = m_row->parentUuid,
                                            .startDate = m_row->startDate,
                                            .state = QVObjectState::deleted,
                                            .stopDate = m_row->stopDate.value_or(SaveTimingUseCase::now()),
                                            .uuid = m_row->uuid };
    co_await SaveTimingUseCase::fromRawData(m_services.timings, m_services.changes, data).exec();
}

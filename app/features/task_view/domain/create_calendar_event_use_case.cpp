/*
 * Turns a task into a calendar event and offers it to the system calendar. exec() gathers the task
 * and, for a recurring one, its events; the static eventFor() does the conversion from its
 * arguments alone, with the time passed in, so it needs neither store nor clock. A refusal by the
 * calendar leads to the application's settings, while a task that cannot be found ends the call
 * silently.
 */
#include "features/task_view/domain/create_calendar_event_use_case.h"

#include "core/common/clock.h"
#include "core/common/qv_exception.h"
#include "core/domain/model/qv_event.h"
#include "core/domain/repository/event_repository.h"
#include "core/domain/repository/task_repository.h"
#include "core/domain/repository/transaction_runner.h"
#include "core/domain/util/date_time_ext.h"
#include "core/domain/util/repetition_helper.h"

namespace {

// Weekly and by-days-of-week repetitions share one frequency; the chosen days travel separately in
// the recurrence's daysOfWeek.
CalendarFrequency frequencyOf(RepetitionType type)
{
    switch (type) {
    case RepetitionType::daily:
        return CalendarFrequency::daily;
    case RepetitionType::weekly:
    case RepetitionType::byDaysOfWeek:
        return CalendarFrequency::weekly;
    case RepetitionType::monthly:
    case RepetitionType::lastDayOfMonth:
        return CalendarFrequency::monthly;
    case RepetitionType::yearly:
        return CalendarFrequency::yearly;
    }
    return CalendarFrequency::daily;
}

QString weekdayName(int day)
{
    static const QStringList names { QStringLiteral("monday"),    QStringLiteral("tuesday"),
                                     QStringLiteral("wednesday"), QStringLiteral("thursday"),
                                     QStringLiteral("friday"),    QStringLiteral("saturday"),
                                     QStringLiteral("sunday") };
    // Days count from Monday as 1 to Sunday as 7, so 3 gives index 2, "wednesday". A number
    // outside that range gives an empty string.
    return names.value(day - 1);
}

} // namespace

CreateCalendarEventUseCase::CreateCalendarEventUseCase(TaskViewDependencies services, QString taskUuid_,
                                                       std::optional<QVTask> task_)
    : taskUuid(std::move(taskUuid_))
    , task(std::move(task_))
    , m_services(std::move(services))
{ }

CalendarEvent CreateCalendarEventUseCase::eventFor(const QVTask &source, const QList<QVEvent> &events,
                                                   const QDateTime &now)
{
    CalendarEvent event;
    event.title = source.title;
    event.description = source.memo.value_or(QString());
    if (!source.repetition) {
        // Each end falls back to the other and then to `now`: a task with only an end date of
        // March 5, 10:00 becomes an event that starts and ends at that moment.
        event.start = source.startDate.value_or(source.endDate.value_or(now));
        event.end = source.endDate.value_or(source.startDate.value_or(now));
        return event;
    }
    const RepetitionHelper helper;
    // The search begins at the start of today, so an occurrence due earlier today still counts.
    const QDateTime first = helper.getFirstRepetitionDate(events, source, DateTimeExt::startOfDay(now));
    const QVTask moved = helper.adjustTaskDatesBy(first, source);
    // Both dates are dereferenced below, so a moved copy that lacks either ends in an exception.
    if (!moved.startDate || !moved.endDate)
        throw QVException(QStringLiteral("The occurrence has no dates"));
    event.start = *moved.startDate;
    event.end = *moved.endDate;
    CalendarRecurrence recurrence;
    recurrence.frequency = frequencyOf(source.repetition->type());
    recurrence.interval = source.repetition->period();
    // The end date handed over is one day past the deadline: March 10 becomes March 11. Without a
    // deadline it stays unset.
    if (const std::optional<QDateTime> last = helper.getRepetitionDeadlineDateByTask(source))
        recurrence.endDate = DateTimeExt::addDays(*last, 1);
    for (int day : source.repetition->daysOfWeek())
        recurrence.daysOfWeek.append(weekdayName(day));
    event.recurrence = recurrence;
    return event;
}

QCoro::Task<> CreateCalendarEventUseCase::exec() const
{
    Repositories &repositories = m_services.transactions->repositories();
    std::optional<QVTask> exported = task;
    // A task given to the constructor is used as it is, without reading the store; the uuid
    // matters only when there is none.
    if (!exported)
        exported = co_await repositories.tasks().getTask(taskUuid);
    if (!exported)
        co_return;
    QList<QVEvent> events;
    // eventFor() looks at the events only for a repetition, so other tasks save the query.
    if (exported->repetition)
        events = co_await repositories.events().getEventsByObject(exported->uuid);
    const CalendarEvent event = eventFor(*exported, events, Clock::now());
    const bool added = co_await m_services.calendar->addEvent(event);
    if (!added)
        m_services.calendar->openAppSettings();
}

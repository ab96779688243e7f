// The task editor's handlers of the recurrence rule and the questions of the deadline picker.
#include "core/common/clock.h"
#include "core/domain/settings/app_settings.h"
#include "core/domain/util/date_time_ext.h"
#include "core/domain/util/dates_validator.h"
#include "core/domain/util/repetition_helper.h"
#include "features/edit/task/edit_task_bloc.h"

#include <QtCore/QPointer>

#include <algorithm>

namespace {

// The two increment handlers stop here: at 999 they return without changing the rule or emitting a
// state.
constexpr int maxPeriod = 999;
constexpr int maxCount = 999;

// Keeps the weekday list ascending and free of duplicates: {1, 5} with 3 becomes {1, 3, 5}, and
// adding 5 again changes nothing. The order matters, because the removal handler reads first() as
// the earliest day and isValidForRepetition reads last() as the latest.
QList<int> sortedWith(QList<int> days, int weekday)
{
    if (!days.contains(weekday))
        days.append(weekday);
    std::sort(days.begin(), days.end());
    return days;
}

} // namespace

// The reference points into m_workingRepetition itself, so it dangles once the rule is reset. The
// handlers therefore finish building a copy from it before they assign the member.
const Repetition &EditTaskBloc::requireRule() const
{
    if (!m_workingRepetition)
        throw UnsupportedOperationException(QStringLiteral("The task has no recurrence rule"));
    return *m_workingRepetition;
}

// An argument left empty falls back to the working date; if either date is still missing, this
// throws. The validator is also told whether the end date was passed in or merely taken over. Both
// working dates are replaced together by its result.
void EditTaskBloc::validateDates(std::optional<QDateTime> startDate, std::optional<QDateTime> endDate)
{
    const std::optional<QDateTime> start = startDate ? startDate : m_workingStartDate;
    const std::optional<QDateTime> end = endDate ? endDate : m_workingEndDate;
    if (!start || !end)
        throw UnsupportedOperationException(QStringLiteral("Both dates are needed to validate them"));
    const DatesValidationResult result =
        DatesValidator().validate(*end, endDate.has_value(), *start, m_workingRepetition);
    m_workingStartDate = result.startDate;
    m_workingEndDate = result.endDate;
}

// Keeps the end date's weekday among the rule's days: with days {1, 3} and an end date on weekday
// 5 the rule becomes {1, 3, 5}. Other rule types, and a rule without an end date, are left alone.
void EditTaskBloc::handleWeekdayRepetitionIfNeeded()
{
    if (!m_workingRepetition || m_workingRepetition->type() != RepetitionType::byDaysOfWeek ||
        !m_workingEndDate)
        return;
    const int weekday = DateTimeExt::weekday(*m_workingEndDate);
    if (m_workingRepetition->daysOfWeek().contains(weekday))
        return;
    m_workingRepetition = m_workingRepetition->copyWith(
        { .daysOfWeek = sortedWith(m_workingRepetition->daysOfWeek(), weekday) });
}

// Prepares the working dates for a rule of the given type. Monthly and yearly rules with both
// dates set go through the validator; otherwise start and end are put on one common day, each with
// its own time.
QCoro::Task<> EditTaskBloc::initDates(RepetitionType type)
{
    if (m_workingStartDate && m_workingEndDate &&
        (type == RepetitionType::monthly || type == RepetitionType::yearly)) {
        // A fresh rule of the new type is passed because m_workingRepetition still holds the
        // previous one; prepareRepetition replaces it only afterwards.
        const DatesValidationResult result =
            DatesValidator().validate(*m_workingEndDate, false, *m_workingStartDate, Repetition(type));
        m_workingStartDate = result.startDate;
        m_workingEndDate = result.endDate;
        co_return;
    }
    QPointer<EditTaskBloc> self(this);
    const std::shared_ptr<AppSettings> settings = m_services.settings;
    const QDateTime defaultStart = co_await settings->value(AppSettingKeys::defaultStartTime);
    const QDateTime defaultEnd = co_await settings->value(AppSettingKeys::defaultEndTime);
    if (!self)
        co_return;
    // Taken after the waits: the dates as they are now.
    QDateTime base;
    // The common day is the earlier of the two dates, or the only one set, or today. A daily rule
    // on 10 March 09:15 to 12 March 17:30 gives 10 March 09:15 to 10 March 17:30.
    if (m_workingStartDate && m_workingEndDate)
        base = *m_workingStartDate < *m_workingEndDate ? *m_workingStartDate : *m_workingEndDate;
    else if (m_workingEndDate)
        base = *m_workingEndDate;
    else if (m_workingStartDate)
        base = *m_workingStartDate;
    else
        base = Clock::now();
    // The day moves to the end of its month, so 10 April becomes 30 April.
    if (type == RepetitionType::lastDayOfMonth)
        base = DateTimeExt::lastDayOfMonth(base);
    const QDateTime startClock = m_workingStartDate.value_or(defaultStart);
    const QDateTime endClock = m_workingEndDate.value_or(defaultEnd);
    m_workingStartDate =
        DateTimeExt::cloneWithTime(base, startClock.time().hour(), startClock.time().minute());
    m_workingEndDate = DateTimeExt::cloneWithTime(base, endClock.time().hour(), endClock.time().minute());
}

// Starts a new rule with period 1 and count 0, which means endless. It reads the end date for the
// first weekday, so it has to run after initDates has settled that date.
void EditTaskBloc::prepareRepetition(RepetitionType type)
{
    QList<int> days;
    if (type == RepetitionType::byDaysOfWeek && m_workingEndDate)
        days.append(DateTimeExt::weekday(*m_workingEndDate));
    m_workingRepetition = Repetition(type, 1, 0, days);
}

QCoro::Task<> EditTaskBloc::handle(ETRepetitionTypeChangedEvent event)
{
    if (!event.type) {
        m_workingRepetition.reset();
    } else {
        QPointer<EditTaskBloc> self(this);
        co_await initDates(*event.type);
        if (!self)
            co_return;
        prepareRepetition(*event.type);
    }
    EditTaskState next = withWorkingDates();
    // Without a rule there is no checklist day. With one, m_endDateInput takes precedence over the
    // working end date, and the time is cut off in both cases.
    next.checklistDate = !m_workingRepetition ? std::nullopt
        : m_endDateInput                      ? std::optional(DateTimeExt::startOfDay(*m_endDateInput))
        : m_workingEndDate                    ? std::optional(DateTimeExt::startOfDay(*m_workingEndDate))
                                              : std::nullopt;
    emitState(std::move(next));
}

QCoro::Task<> EditTaskBloc::handle(ETRepetitionPeriodIncrementedEvent)
{
    const Repetition &rule = requireRule();
    if (rule.period() >= maxPeriod)
        co_return;
    m_workingRepetition = rule.copyWith({ .period = rule.period() + 1 });
    emitState(withWorkingDates());
}

QCoro::Task<> EditTaskBloc::handle(ETRepetitionPeriodDecrementedEvent)
{
    const Repetition &rule = requireRule();
    if (rule.period() <= 1)
        co_return;
    m_workingRepetition = rule.copyWith({ .period = rule.period() - 1 });
    emitState(withWorkingDates());
}

QCoro::Task<> EditTaskBloc::handle(ETRepetitionCountIncrementedEvent)
{
    const Repetition &rule = requireRule();
    if (rule.repetitions() >= maxCount)
        co_return;
    m_workingRepetition = rule.copyWith({ .repetitions = rule.repetitions() + 1 });
    emitState(withWorkingDates());
}

QCoro::Task<> EditTaskBloc::handle(ETRepetitionCountDecrementedEvent)
{
    const Repetition &rule = requireRule();
    if (rule.repetitions() <= 0)
        co_return; // endless is the lowest count
    m_workingRepetition = rule.copyWith({ .repetitions = rule.repetitions() - 1 });
    emitState(withWorkingDates());
}

QCoro::Task<> EditTaskBloc::handle(ETRepetitionDeadlineDateChangedEvent event)
{
    const Repetition &rule = requireRule();
    if (!m_workingEndDate)
        throw UnsupportedOperationException(QStringLiteral("A deadline needs an end date"));
    int count = RepetitionHelper().getRepetitionCountBefore(event.date, *m_workingEndDate, rule);
    // For weekday rules the helper's count is divided by the number of weekdays and rounded up: 7
    // with three weekdays gives (7 + 2) / 3 = 3. The check for an empty list also prevents a
    // division by zero.
    if (rule.type() == RepetitionType::byDaysOfWeek && !rule.daysOfWeek().isEmpty()) {
        const int perWeek = int(rule.daysOfWeek().size());
        count = (count + perWeek - 1) / perWeek;
    }
    m_workingRepetition = rule.copyWith({ .repetitions = count });
    emitState(withWorkingDates());
    co_return;
}

QCoro::Task<> EditTaskBloc::handle(ETRepetitionWeekdayAddedEvent event)
{
    const Repetition &rule = requireRule();
    m_workingRepetition = rule.copyWith({ .daysOfWeek = sortedWith(rule.daysOfWeek(), event.weekday) });
    emitState(withWorkingDates());
    co_return;
}

QCoro::Task<> EditTaskBloc::handle(ETRepetitionWeekdayRemovedEvent event)
{
    const Repetition &rule = requireRule();
    if (!m_workingEndDate)
        throw UnsupportedOperationException(QStringLiteral("Removing a weekday needs an end date"));
    QList<int> days = rule.daysOfWeek();
    days.removeAll(event.weekday);
    // Removing the last weekday removes the whole rule, since a weekday rule without days has
    // nothing to repeat on.
    if (days.isEmpty())
        m_workingRepetition.reset();
    else
        m_workingRepetition = rule.copyWith({ .daysOfWeek = days });
    if (m_workingRepetition && DateTimeExt::weekday(*m_workingEndDate) == event.weekday) {
        // The end date may not stay on a removed weekday, so it moves to the first remaining one.
        // With the end on 5 and {1, 3} left it goes back 4 days; with the end on 1 and {3, 5} left
        // it goes forward 2.
        const QDateTime movedEnd = DateTimeExt::addDays(*m_workingEndDate, days.first() - event.weekday);
        // validateDates throws without a start date, so in that case the end date is set directly.
        if (m_workingStartDate)
            validateDates(m_workingStartDate, movedEnd);
        else
            m_workingEndDate = movedEnd;
    }
    emitState(withWorkingDates());
    co_return;
}

// There is no deadline without a rule or an end date, nor for an endless rule (count 0).
std::optional<QDateTime> EditTaskBloc::repetitionDeadlineDate() const
{
    if (!m_workingRepetition || m_workingRepetition->repetitions() == 0 || !m_workingEndDate)
        return std::nullopt;
    return RepetitionHelper().getRepetitionDeadlineDate(*m_workingEndDate, *m_workingRepetition);
}

// Tells whether the date can be picked as the deadline. The cheap comparisons by type come first;
// a date that passes them must also be scheduled according to the helper.
bool EditTaskBloc::isValidForRepetition(const QDateTime &date) const
{
    if (!m_workingRepetition || !m_workingStartDate || !m_workingEndDate)
        return false;
    const Repetition &rule = *m_workingRepetition;
    const QDate day = date.date();
    const QDate end = m_workingEndDate->date();
    switch (rule.type()) {
    case RepetitionType::monthly:
        if (day.day() != end.day())
            return false;
        break;
    case RepetitionType::yearly:
        if (day.day() != end.day() || day.month() != end.month())
            return false;
        break;
    case RepetitionType::byDaysOfWeek:
        // Only the last weekday of the rule is accepted: with {1, 3, 5} a date on 5 passes and one
        // on 3 does not. This relies on the list being sorted.
        if (rule.daysOfWeek().isEmpty() || day.dayOfWeek() != rule.daysOfWeek().last())
            return false;
        break;
    case RepetitionType::daily:
    case RepetitionType::weekly:
    case RepetitionType::lastDayOfMonth:
        break;
    }
    return RepetitionHelper().isScheduledFor(date, *m_workingEndDate, rule, *m_workingStartDate);
}

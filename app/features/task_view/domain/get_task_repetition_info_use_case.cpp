#include "features/task_view/domain/get_task_repetition_info_use_case.h"

#include "core/domain/util/date_time_ext.h"
#include "core/domain/util/date_time_string_formatter.h"
#include "core/domain/util/repetition_helper.h"

#include <QtCore/QHash>

namespace {

constexpr int kAround = 3;

} // namespace

GetTaskRepetitionInfoUseCase::GetTaskRepetitionInfoUseCase(QVTask task, QList<QVEvent> events)
    : m_task(std::move(task))
    , m_events(std::move(events))
{ }

QList<QDateTime> GetTaskRepetitionInfoUseCase::shownDays(const QVTask &task)
{
    if (!task.repetition || !task.startDate || !task.endDate)
        return {};
    const RepetitionHelper helper;
    const QDateTime current = DateTimeExt::startOfDay(*task.endDate);
    const QDateTime anchor = DateTimeExt::startOfDay(task.originalEndDate.value_or(*task.endDate));
    QList<QDateTime> days;
    QDateTime day = current;
    for (int i = 0; i < kAround; ++i) {
        if (day <= anchor)
            break;
        day = helper.getPreviousRepetitionDate(day, task);
        if (day < anchor)
            break;
        days.prepend(day);
    }
    days.append(current);
    const std::optional<QDateTime> deadline = helper.getRepetitionDeadlineDateByTask(task);
    day = current;
    for (int i = 0; i < kAround; ++i) {
        day = helper.getNextRepetitionDate(day, task);
        if (!day.isValid() || (deadline && day > *deadline))
            break;
        days.append(day);
    }
    return days;
}

RepetitionInfo GetTaskRepetitionInfoUseCase::call() const
{
    RepetitionInfo info;
    const QList<QDateTime> days = shownDays(m_task);
    if (days.isEmpty())
        return info;
    // Day starts are equal exactly when their dates are: keyed by date, no local-time conversion
    // per event.
    QHash<QDate, QVEventType> eventTypes;
    for (const QVEvent &event : m_events)
        eventTypes.insert(event.date.date(), event.type);
    const QDateTime current = DateTimeExt::startOfDay(*m_task.endDate);
    for (const QDateTime &date : days) {
        IndicatorData data;
        data.day = date.date().day();
        data.upperTitle = DateTimeStringFormatter::toFormattedString(date, QStringLiteral("EEE"));
        data.lowerTitle = DateTimeStringFormatter::toFormattedString(date, QStringLiteral("LLL"));
        data.date = date;
        const auto event = eventTypes.constFind(date.date());
        if (date == current)
            data.type = IndicatorType::actualRepetition;
        else if (event != eventTypes.cend() && *event == QVEventType::completed)
            data.type = IndicatorType::completed;
        else if (event != eventTypes.cend() && *event == QVEventType::skipped)
            data.type = IndicatorType::skipped;
        else
            data.type = date < current ? IndicatorType::overdue : IndicatorType::other;
        info.indicators.append(data);
    }
    return info;
}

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

RepetitionInfo GetTaskRepetitionInfoUseCase::call() const
{
    RepetitionInfo info;
    if (!m_task.repetition || !m_task.startDate || !m_task.endDate)
        return info;
    const RepetitionHelper helper;
    QHash<qint64, QVEventType> eventTypes;
    for (const QVEvent &event : m_events)
        eventTypes.insert(DateTimeExt::startOfDay(event.date).toMSecsSinceEpoch(), event.type);
    const QDateTime current = DateTimeExt::startOfDay(*m_task.endDate);
    const QDateTime anchor = DateTimeExt::startOfDay(m_task.originalEndDate.value_or(*m_task.endDate));
    QList<QDateTime> days;
    QDateTime day = current;
    for (int i = 0; i < kAround; ++i) {
        if (day <= anchor)
            break;
        day = helper.getPreviousRepetitionDate(day, m_task);
        if (day < anchor)
            break;
        days.prepend(day);
    }
    days.append(current);
    const std::optional<QDateTime> deadline = helper.getRepetitionDeadlineDateByTask(m_task);
    day = current;
    for (int i = 0; i < kAround; ++i) {
        day = helper.getNextRepetitionDate(day, m_task);
        if (!day.isValid() || (deadline && day > *deadline))
            break;
        days.append(day);
    }
    for (const QDateTime &date : days) {
        IndicatorData data;
        data.day = date.date().day();
        data.upperText = DateTimeStringFormatter::toFormattedString(date, QStringLiteral("EEE"));
        data.lowerText = DateTimeStringFormatter::toFormattedString(date, QStringLiteral("LLL"));
        data.date = date;
        const auto event = eventTypes.constFind(date.toMSecsSinceEpoch());
        if (date == current)
            data.type = IndicatorType::actualRepetition;
        else if (event != eventTypes.cend() && *event == QVEventType::completed)
            data.type = IndicatorType::completed;
        else if (event != eventTypes.cend() && *event == QVEventType::skipped)
            data.type = IndicatorType::skipped;
        else
            data.type = date < current ? IndicatorType::overdue : IndicatorType::other;
        info.indicatorDataList.append(data);
    }
    return info;
}

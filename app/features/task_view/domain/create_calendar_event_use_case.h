#pragma once

#include "core/domain/model/qv_event.h"
#include "core/domain/model/qv_task.h"
#include "features/task_view/domain/system_calendar.h"
#include "features/task_view/domain/task_view_dependencies.h"

#include <optional>

// Hands a task to the system calendar as one event, a recurring task as a repeating event from its
// first open occurrence; opens the application's system settings page when the calendar refuses.
class CreateCalendarEventUseCase
{
public:
    CreateCalendarEventUseCase(TaskViewDependencies services, QString taskUuid,
                               std::optional<QVTask> task = std::nullopt);

    QCoro::Task<> exec() const;
    // The event for a task and its events; `now` stands in for missing dates.
    static CalendarEvent eventFor(const QVTask &source, const QList<QVEvent> &events, const QDateTime &now);

    QString taskUuid;
    std::optional<QVTask> task;

private:
    TaskViewDependencies m_services;
};

#pragma once

#include "core/domain/model/qv_event.h"
#include "core/domain/model/qv_task.h"
#include "features/task_view/domain/repetition_info.h"

// The recurrence summary of a recurring task (with a rule and both dates) from its completion and
// skip events: the occurrence it stands on with up to three before and after it.
class GetTaskRepetitionInfoUseCase
{
public:
    GetTaskRepetitionInfoUseCase(QVTask task, QList<QVEvent> events);

    RepetitionInfo call() const;

    // The day starts the summary shows (the only days whose events it looks at); none for a task
    // without a rule or without both dates.
    static QList<QDateTime> shownDays(const QVTask &task);

private:
    QVTask m_task;
    QList<QVEvent> m_events;
};

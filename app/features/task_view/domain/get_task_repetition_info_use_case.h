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

private:
    QVTask m_task;
    QList<QVEvent> m_events;
};

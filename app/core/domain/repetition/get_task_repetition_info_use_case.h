#pragma once

#include "core/domain/model/qv_event.h"
#include "core/domain/model/qv_task.h"
#include "core/domain/repetition/repetition_info.h"

#include <optional>
#include <utility>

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

    // The first and last calendar day of a span that holds every shown day, found without walking
    // the rule (which `shownDays` does); none where `shownDays` gives none. For reading the events
    // of rows that find their days only when shown.
    static std::optional<std::pair<QDate, QDate>> shownSpan(const QVTask &task);

private:
    QVTask m_task;
    QList<QVEvent> m_events;
};

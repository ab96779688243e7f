#pragma once

#include "core/domain/model/repetition.h"
#include "features/edit/domain/repetition_settings.h"

#include <QtCore/QDateTime>

// Builds the display summary of a task's recurrence rule. The task editor makes one only when the
// task has a rule, a start date and an end date; the start date is carried but not used.
class ConvertRepetitionUseCase
{
public:
    ConvertRepetitionUseCase(Repetition rule, QDateTime startDate, QDateTime endDate);

    RepetitionSettings exec() const;

private:
    Repetition m_rule;
    QDateTime m_startDate;
    QDateTime m_endDate;
};

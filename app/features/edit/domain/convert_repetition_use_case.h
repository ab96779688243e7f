#pragma once

#include "core/domain/model/repetition.h"
#include "features/edit/domain/repetition_settings.h"

#include <QtCore/QDateTime>

class DeviceSettings;

// Builds the display summary of a task's recurrence rule, its last date in the device's pattern.
// The task editor makes one only when the task has a rule, a start date and an end date; the start
// date is carried but not used. The settings must outlive the use case.
class ConvertRepetitionUseCase
{
public:
    ConvertRepetitionUseCase(Repetition rule, QDateTime startDate, QDateTime endDate,
                             const DeviceSettings &settings);

    RepetitionSettings exec() const;

private:
    Repetition m_rule;
    QDateTime m_startDate;
    QDateTime m_endDate;
    const DeviceSettings &m_settings;
};

#pragma once

#include "core/domain/usecases/objects/object_command_dependencies.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

// Ticks a checklist item or takes the tick away. A missing item is left alone.
class ToggleChecklistUsecase
{
public:
    explicit ToggleChecklistUsecase(ObjectCommandDependencies services, QString checklistUuid = {});

    QCoro::Task<> exec() const;

    QString checklistUuid;

private:
    ObjectCommandDependencies m_services;
};

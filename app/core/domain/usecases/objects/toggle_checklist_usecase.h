#pragma once

#include "core/domain/usecases/objects/object_command_services.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

// Ticks a checklist item or takes the tick away. A missing item is left alone.
class ToggleChecklistUsecase
{
public:
    explicit ToggleChecklistUsecase(ObjectCommandServices services, QString checklistUuid = {});

    QCoro::Task<> exec() const;

    QString checklistUuid;

private:
    ObjectCommandServices m_services;
};

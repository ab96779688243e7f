#pragma once

#include "core/domain/model/qv_enums.h"
#include "core/domain/usecases/objects/object_command_dependencies.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

// Adds a context at the end of a task's or project's contexts. A missing object, or one that
// carries the context already, is left alone (no save, no broadcast).
class AddContextUsecase
{
public:
    explicit AddContextUsecase(ObjectCommandDependencies services, QString uuid = {},
                               QString contextUuid = {}, QVObjectType type = QVObjectType::task);

    QCoro::Task<> exec() const;

    QString uuid;
    QString contextUuid;
    // project, else task.
    QVObjectType type;

private:
    ObjectCommandDependencies m_services;
};

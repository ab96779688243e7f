#pragma once

#include "core/domain/model/qv_enums.h"
#include "core/domain/usecases/objects/object_command_dependencies.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

// Whether a stored task has at least one attachment (in any state); false for every other case.
class HasResourceUsecase
{
public:
    explicit HasResourceUsecase(ObjectCommandDependencies services, QString objectUuid = {},
                                QVObjectType type = QVObjectType::task);

    QCoro::Task<bool> exec() const;

    QString objectUuid;
    QVObjectType type;

private:
    ObjectCommandDependencies m_services;
};

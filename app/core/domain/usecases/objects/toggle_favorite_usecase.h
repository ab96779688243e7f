#pragma once

#include "core/domain/model/qv_enums.h"
#include "core/domain/usecases/objects/object_command_dependencies.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

// Marks an object as a favourite or takes the mark away. A missing object is left alone (no save,
// no broadcast); otherwise the change is stored in one transaction and broadcast after it.
class ToggleFavoriteUsecase
{
public:
    explicit ToggleFavoriteUsecase(ObjectCommandDependencies services, QString uuid = {},
                                   QVObjectType type = QVObjectType::task);

    QCoro::Task<> exec() const;

    QString uuid;
    QVObjectType type;

private:
    ObjectCommandDependencies m_services;
};

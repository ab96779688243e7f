#pragma once

#include "core/domain/model/qv_enums.h"
#include "core/domain/usecases/objects/object_command_dependencies.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <optional>

// Moves an object under another parent; an attachment into another attachment folder (none takes
// it out of any). Stored in one transaction and broadcast after it; a missing object, the parent it
// has already, and (for folders, contexts and attachment folders) the object itself or one of its
// descendants as parent are left alone.
class ChangeParentUsecase
{
public:
    explicit ChangeParentUsecase(ObjectCommandDependencies services, QString uuid = {},
                                 QVObjectType type = QVObjectType::task,
                                 std::optional<QString> parentUuid = std::nullopt);

    QCoro::Task<> exec() const;

    QString uuid;
    QVObjectType type;
    std::optional<QString> parentUuid;

private:
    ObjectCommandDependencies m_services;
};

#pragma once

#include "core/domain/model/qv_enums.h"
#include "core/domain/usecases/objects/object_command_dependencies.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

// Sets the status (default, archived, cancelled) of a task, project or folder, and of the content
// below it, deepest first, in one transaction: a folder's sub-folders and projects, a project's
// tasks, active and completed ones with the default or cancelled status. An archived object never
// changes, nor does one that has the status already. A changed object loses its favourite mark; a
// changed recurring task loses its rule and start date and ends now. Usage event and broadcast
// follow the commit (also when nothing needed a change); a failure changes nothing and reaches the
// caller without either. A missing object does nothing; other kinds fail with
// UnsupportedOperationException.
class SetObjectStatusUseCase
{
public:
    explicit SetObjectStatusUseCase(ObjectCommandDependencies services, QString uuid = {},
                                    QVObjectType type = QVObjectType::task,
                                    QVObjectStatus status = QVObjectStatus::defaultStatus);

    QCoro::Task<> exec() const;

    QString uuid;
    QVObjectType type;
    QVObjectStatus status;

private:
    ObjectCommandDependencies m_services;
};

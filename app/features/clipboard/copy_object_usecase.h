#pragma once

#include "core/domain/model/qv_enums.h"
#include "core/domain/usecases/objects/object_command_dependencies.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <optional>

// Pastes a deep copy of a folder, project, context or task under a new parent: new uuids, every
// copy unsynchronised. The source subtree is read first and only what was read is copied, so a
// folder pasted into one of its own sub-folders is copied once. All copies are written in one
// transaction (a failure leaves nothing), and the changed kinds are broadcast after the commit.
//
// Children: a folder's sub-folders and its active or completed projects of default or cancelled
// status; a project's active or completed tasks of default status; a context's active
// sub-contexts; a task's checklist of one occurrence (every copied item active) and its
// attachments, which are linked to the copy, not duplicated. Only the copied object itself gets
// `date` and `resetStatus`. A source that is missing or deleted pastes nothing.
class CopyObjectUsecase
{
public:
    CopyObjectUsecase(ObjectCommandDependencies services, QString uuid, QVObjectType type,
                      std::optional<QString> parentUuid, std::optional<QDateTime> date, bool resetStatus);

    QCoro::Task<> exec() const;

    QString uuid;
    QVObjectType type;
    std::optional<QString> parentUuid;
    std::optional<QDateTime> date;
    bool resetStatus = false;

private:
    ObjectCommandDependencies m_services;
};

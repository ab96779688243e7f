#pragma once

#include "core/domain/model/qv_enums.h"
#include "core/domain/usecases/objects/object_command_dependencies.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

// Whether deleting or copying an object concerns content: a folder's active sub-folders or its
// projects, a context's sub-contexts, projects and tasks (for "no_context" only the tasks without
// context), a project's tasks, a task's active checklist items and attachments. Other kinds have
// none. The task must exist.
class HasObjectChildUsecase
{
public:
    explicit HasObjectChildUsecase(ObjectCommandDependencies services, QString objectUuid = {},
                                   QVObjectType type = QVObjectType::task);

    QCoro::Task<bool> exec() const;

    QString objectUuid;
    QVObjectType type;

private:
    ObjectCommandDependencies m_services;
};

#pragma once

#include "core/domain/model/qv_project.h"
#include "core/domain/usecases/objects/object_command_dependencies.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class Repositories;
class TransactionRunner;

// Writes what the project editor holds: a new project (default status, a new uuid) or the given
// one changed in place. The stored start date never lies after the end date; the state follows
// the active flag, and the completion date is set when the project becomes completed and dropped
// when it becomes active. The changed fields are recorded for synchronisation; a stored project
// that reached the server (or has changes waiting to go there) and whose fields did not change is
// not written again. The repository carries the state over to the project's tasks.
class SaveProjectUseCase
{
public:
    struct Values
    {
        QString title; // as typed; trimmed when stored
        std::optional<QString> memo; // as typed; trimmed when stored
        std::optional<QString> parentUuid; // the picker's no-folder row ("") means no folder
        bool isFavorite = false;
        bool isActive = true; // false stores the project as completed
        std::optional<QDateTime> startDate;
        std::optional<QDateTime> endDate;
        QStringList contextUuids;
        std::optional<QVProject> project; // none: a new project
        qint64 iconId = 0;
    };

    SaveProjectUseCase(ObjectCommandDependencies commands, Values values);

    // Saves in its own transaction and announces the change; the stored project.
    QCoro::Task<QVProject> call() const;

    // The write alone, inside the caller's transaction; `announce` follows its commit.
    QCoro::Task<QVProject> writeIn(Repositories &tx) const;
    void announce(const QVProject &saved) const;

private:
    ObjectCommandDependencies m_commands;
    Values m_values;
};

#pragma once

#include "core/domain/model/qv_folder.h"
#include "core/domain/repository/transaction_runner.h"
#include "core/domain/usecases/objects/object_command_dependencies.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

// Writes what the folder editor holds: a new folder (default status, personal, icon 0, a new uuid)
// or the edited one changed in place, with title and memo trimmed and the changed fields recorded
// for synchronisation, then announces it (createFolder for a new one). An edited folder that reached
// the server (or has changes waiting to go there) and whose fields did not change is not written
// again. The picker's no-folder row (the empty uuid) means no parent.
class SaveFolderUseCase
{
public:
    SaveFolderUseCase(ObjectCommandDependencies commands, QString title, std::optional<QString> memo,
                      std::optional<QString> parentUuid, bool isFavorite, std::optional<QVFolder> folder);

    // The saved folder, with its row id.
    QCoro::Task<QVFolder> call() const;

private:
    ObjectCommandDependencies m_commands;
    QString m_title;
    std::optional<QString> m_memo;
    std::optional<QString> m_parentUuid;
    bool m_isFavorite;
    std::optional<QVFolder> m_folder;
};

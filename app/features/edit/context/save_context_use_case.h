#pragma once

#include "core/domain/model/qv_context.h"
#include "core/domain/repository/transaction_runner.h"
#include "core/domain/usecases/objects/object_command_dependencies.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

// Writes what the context editor holds: a new context (kind standard, icon 0, a new uuid) or the
// edited one changed in place, with title and memo trimmed and the changed fields recorded for
// synchronisation, then announces it (createContext for a new one). An edited context that reached
// the server (or has changes waiting to go there) and whose fields did not change is not written
// again. The picker's no-parent rows ("no_context", the empty uuid) mean no parent.
class SaveContextUseCase
{
public:
    SaveContextUseCase(ObjectCommandDependencies commands, QString title, std::optional<QString> memo,
                       std::optional<QString> parentUuid, bool isFavorite, std::optional<QVContext> context);

    // The saved context, with its row id.
    QCoro::Task<QVContext> call() const;

private:
    ObjectCommandDependencies m_commands;
    QString m_title;
    std::optional<QString> m_memo;
    std::optional<QString> m_parentUuid;
    bool m_isFavorite;
    std::optional<QVContext> m_context;
};

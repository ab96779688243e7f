#pragma once

#include "core/domain/model/qv_enums.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <optional>

struct ObjectCommandDependencies;
class Repositories;

// Completes or reopens a task or project, or records that one occurrence of a recurring task was
// completed (or that such a completion was undone).
//
// Create one, fill it, await `call()` once. Everything the command stores (the object or the
// occurrence event, the cascade to a project's tasks or to a task's project, the stop of the
// object's running timing) is written in one transaction; the change broadcast and the usage event
// follow the commit. Errors reach the caller, and then nothing is stored.
class ToggleObjectCompletionUseCase
{
public:
    static ToggleObjectCompletionUseCase usingUuid(bool isCompleted, bool isRecurring, QVObjectType type,
                                                   QString uuid,
                                                   std::optional<QDateTime> completionDate = std::nullopt);

    // Writes in a transaction of `services` and sends the usage event through it.
    QCoro::Task<> call(const ObjectCommandDependencies &services) const;
    // The same writes inside the caller's transaction, with nothing broadcast and no usage event
    // sent: for commands that store more in the same unit and announce one change at the end.
    // Answers whether a task or an occurrence was completed.
    QCoro::Task<bool> callIn(Repositories &tx) const;

    QString uuid;
    // task or project; absent when the command concerns one occurrence of a recurring task.
    std::optional<QVObjectType> type;
    // completed, or cancelled to undo a completed occurrence (occurrences only).
    QVEventType eventType = QVEventType::completed;
    // The occurrence's day; absent means the first open occurrence (occurrences only).
    std::optional<QDateTime> eventDate;
};

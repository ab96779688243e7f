#pragma once

#include "core/domain/usecases/objects/object_command_dependencies.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

class Repositories;

// Marks as skipped every open occurrence of a recurring task from its stored end date up to (not
// including) `date`: the occurrences a moved end date passed over, or all overdue ones. Completed
// and skipped days stay as they are, a day whose skip was undone (`cancelled`) is skipped again.
// The walk ends at the series' last occurrence and wherever the next occurrence would not advance.
// All events are stored in one transaction; the task must exist. A task without rule or end date
// has no occurrences to skip.
class SkipRepetitionsUseCase
{
public:
    explicit SkipRepetitionsUseCase(ObjectCommandDependencies services, QString taskUuid = {},
                                    QDateTime date = {}, bool notify = true);

    QCoro::Task<> exec() const;
    // The same walk inside a running transaction, for commands that store more in the same unit.
    static QCoro::Task<> skipIn(Repositories &tx, QString taskUuid, QDateTime date);

    QString taskUuid;
    QDateTime date;
    // Broadcast the change; off for callers that broadcast one change of their own afterwards.
    bool notify;

private:
    ObjectCommandDependencies m_services;
};

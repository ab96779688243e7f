#pragma once

#include "core/domain/usecases/objects/object_command_dependencies.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <optional>

// Skips one occurrence of a recurring task, or undoes the skip. The occurrence's event is replaced
// in one transaction: by a `skipped` event, or when `isSkipped` (the occurrence is skipped now) by a
// `cancelled` one, which the other devices need to learn that the skip was undone.
class ToggleRepetitionSkippedUseCase
{
public:
    explicit ToggleRepetitionSkippedUseCase(ObjectCommandDependencies services, QString taskUuid = {},
                                            bool isSkipped = false,
                                            std::optional<QDateTime> eventDate = std::nullopt);

    // Without `eventDate` the first occurrence without event; the task must exist then.
    QCoro::Task<> exec() const;

    QString taskUuid;
    bool isSkipped;
    std::optional<QDateTime> eventDate;

private:
    ObjectCommandDependencies m_services;
};

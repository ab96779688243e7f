#pragma once

#include "core/domain/model/qv_enums.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

// What the time tracker's roll-up and rows need of a task, project, folder or context: the light
// form of the object for reads of many of them.
struct TimedObject
{
    QVObjectType type = QVObjectType::task;
    QString uuid;
    QString title;
    QVObjectState state = QVObjectState::active;
    // A task's project, a project's or folder's folder, a context's parent context.
    std::optional<QString> parentUuid;
    // Of tasks and projects, in the user's order.
    QStringList contextUuids;
    // Of tasks: whether it repeats.
    bool isRecurring = false;
    // Of projects.
    qint64 iconId = 0;

    bool operator==(const TimedObject &) const = default;
};

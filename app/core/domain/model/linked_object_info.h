#pragma once

#include "core/domain/model/qv_enums.h"

#include <QtCore/QString>

#include <optional>

// A chip that points at another object: the parent project of a task, the parent folder of a
// project, or a context.
struct LinkedObjectInfo
{
    QVObjectType objectType = QVObjectType::context; // project, folder or context
    QString title; // the breadcrumb of titles joined by " › ", or a colour or priority context's title
    std::optional<QString> uuid; // none only when a task's parent project is not found
    std::optional<int> iconId; // project chips only (0 when the project is not found)

    bool operator==(const LinkedObjectInfo &other) const = default;
};

#pragma once

#include "core/domain/model/linked_object_info.h"
#include "core/domain/model/qv_enums.h"

#include <QtCore/QString>

#include <optional>

// Which object a view inside a row (or inside an inspector section) belongs to.
struct ListObjectData
{
    QVObjectType objectType = QVObjectType::task;
    QString uuid;

    bool operator==(const ListObjectData &other) const = default;
};

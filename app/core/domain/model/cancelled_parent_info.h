#pragma once

#include "core/domain/model/qv_enums.h"

#include <QtCore/QString>

// Why the activation of an object was refused: the highest cancelled container in the unbroken
// chain of cancelled containers above it.
struct CancelledParentInfo
{
    // project or folder.
    QVObjectType parentType = QVObjectType::project;
    // The kind of the object whose activation was refused.
    QVObjectType objectType = QVObjectType::task;
    QString parentUuid;
    QString parentName;
};

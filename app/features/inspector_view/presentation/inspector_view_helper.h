#pragma once

#include "core/domain/model/qv_enums.h"

#include <QtCore/QString>

// The pane's rules on built-in uuids and kinds.
namespace InspectorViewHelper {

// False for the context roots "color" and "priority".
bool canEditObject(const QString &uuid);
// False for the context roots and the built-in colour and priority contexts.
bool canDeleteObject(const QString &uuid);
// "activate_category", "cancel_category", "activate_project" or "cancel_project"; other kinds throw.
QString getObjectStatusActionTitle(bool cancelled, QVObjectType type);
// One of the two built-in projects.
bool isSystemProject(const QString &uuid);

} // namespace InspectorViewHelper

#pragma once

#include "core/domain/model/qv_enums.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <functional>
#include <memory>
#include <optional>

class QWidget;
struct DateTimePickers;

// What the time-tracking screens open elsewhere; the shell fills it (features never link each
// other). Missing entries do nothing.
struct TimerNavigation
{
    // The task card of the task, at an occurrence date or none.
    std::function<void(QWidget *context, QString taskUuid, std::optional<QDateTime> date)> showTaskCard;
    // The list of a project, folder or context, with the inspector shown.
    std::function<void(QVObjectType type, QString uuid)> openObjectList;
    // An article of the help site.
    std::function<void(QWidget *context, QString link)> openLink;
    std::shared_ptr<DateTimePickers> pickers;
};

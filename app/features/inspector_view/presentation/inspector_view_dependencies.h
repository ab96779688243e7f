#pragma once

#include "core/common/required.h"
#include "core/domain/model/object_info.h"
#include "core/domain/model/qv_enums.h"
#include "core/domain/usecases/objects/object_command_dependencies.h"
#include "features/shared/timer/timer_dependencies.h"

#include <QtCore/QPointer>
#include <QtCore/QString>

#include <functional>
#include <memory>

class NavigationBloc;
class QWidget;
struct DatesRowContext;

// What the inspector pane calls outside itself; the shell fills it. Missing entries leave their
// buttons out (edit, delete) or disabled (copy).
struct InspectorViewDependencies
{
    // The object editor of a project, folder or context.
    std::function<void(QWidget *context, QVObjectType type, QString uuid)> editObject;
    // The delete flow with its confirmation; it closes the deleted object's screen in its branch.
    std::function<void(QWidget *context, QVObjectType type, QString uuid)> deleteObject;
    // Copies the object into the object clipboard.
    std::function<void(QString uuid, QVObjectType type)> copyToClipboard;
    // Opens the timings list of `info` on the page stack around `context`; `onClosed` runs when that
    // page has closed.
    std::function<void(QWidget *context, ObjectInfo info, bool isActive, std::function<void()> onClosed)>
        openTimings;
    // Pushes a location on the main navigator (the refusal dialog's "go to category").
    std::function<void(QString location)> pushLocation;
    // The favourite switch.
    ObjectCommandDependencies commands;
    // The time cards' state holders.
    TimerDependencies timer;
    // The date chips' picker and the store of a picked date.
    Required<const DatesRowContext> datesRow;
    // The location the pane follows; none keeps the first selection.
    QPointer<NavigationBloc> navigation;
};

#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>
#include <qcoro/qcorotask.h>

// The bridge to the home-screen widgets of mobile builds. The desktop has none: a refresh returns
// at once and a widget's link is logged and ignored, so a link marked as coming from a widget
// still runs its own command.
class WidgetManager
{
public:
    QCoro::Task<> updateWidgets() { co_return; }
    QCoro::Task<> handleWidgetUri(QString uri)
    {
        qInfo("No home-screen widgets on this platform; widget link ignored (%d characters)",
              int(uri.size()));
        co_return;
    }
};

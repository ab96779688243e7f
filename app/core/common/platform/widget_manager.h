#pragma once

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

// The bridge to the home-screen widgets of mobile builds. The desktop has none: refreshing them and
// handling a widget's link do nothing.
class WidgetManager
{
public:
    QCoro::Task<> updateWidgets() { co_return; }
    QCoro::Task<> handleWidgetUri(QString) { co_return; }
};

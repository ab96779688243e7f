#pragma once

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <optional>

// The home-widget bridge of mobile builds: the key-value store the widgets and the application
// share, and the request to redraw the widgets of one provider class.
class WidgetStore
{
public:
    virtual ~WidgetStore() = default;

    virtual QCoro::Task<std::optional<QString>> value(QString key) = 0;
    virtual QCoro::Task<> saveText(QString key, QString text) = 0;
    // `providerName`: the widget provider's fully qualified class name.
    virtual QCoro::Task<> redraw(QString providerName) = 0;
};

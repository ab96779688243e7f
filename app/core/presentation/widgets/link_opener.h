#pragma once

#include <QtCore/QUrl>
#include <qcoro/qcorotask.h>

class QWidget;

// Opens links outside the application. Web, mail and phone links and links of the application's
// own scheme open at once; a link of any other scheme opens only after the user agreed, since it
// can start any program registered for that scheme.
class LinkOpener
{
public:
    static constexpr const char *appScheme = "quorvel";

    // Whether the link opens without asking.
    static bool opensDirectly(const QUrl &url);

    // Completes with whether the link was handed to the system.
    static QCoro::Task<bool> open(QWidget *context, QString link);
};

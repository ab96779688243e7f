#pragma once

#include "core/common/qv_exception.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <functional>

class QUrl;

// A link that cannot be opened.
class LinkLaunchException : public QVException
{
public:
    using QVException::QVException;
};

// Opens links outside the application, with the program the system has for them. Only web, mail
// and telephone links are handed on: links often come from outside (notes, answers of the
// assistant, the update feed), and a link of another scheme could start any program registered
// for it.
class LinksHelper
{
public:
    // Fails with LinkLaunchException ("Could not launch " + the link) when the link cannot be
    // opened. `isExternal` asks for the external browser; on the desktop every link opens there.
    static QCoro::Task<> openLink(QString link, bool isExternal = false);
    // The same without waiting; a failure is logged.
    static void openLinkDetached(QString link, bool isExternal = false);

    // Whether `link` is one that `openLink` hands on.
    static bool canOpen(const QString &link);

    // Replaces the system's opening of a checked link (tests).
    static void setOpener(std::function<bool(const QUrl &)> opener);

private:
    LinksHelper() = delete;
    static bool launch(const QString &link);
};

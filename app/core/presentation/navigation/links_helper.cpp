/*
 * Checks a link and hands it to a replaceable opener, by default QDesktopServices. Both ways of
 * opening go through launch, which asks canOpen first, so the opener is not called for a refused
 * link; one reports failure by an exception in its task, the other by a warning in the log.
 */
#include "core/presentation/navigation/links_helper.h"

#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>

namespace {
std::function<bool(const QUrl &)> &opener()
{
    static std::function<bool(const QUrl &)> function = [](const QUrl &url) {
        return QDesktopServices::openUrl(url);
    };
    return function;
}
} // namespace

bool LinksHelper::canOpen(const QString &link)
{
    const QUrl url(link, QUrl::StrictMode);
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return !url.host().isEmpty();
    return scheme == QLatin1String("mailto") || scheme == QLatin1String("tel");
}

bool LinksHelper::launch(const QString &link)
{
    return canOpen(link) && opener()(QUrl(link, QUrl::StrictMode));
}

QCoro::Task<> LinksHelper::openLink(QString link, bool isExternal)
{
    Q_UNUSED(isExternal);
    if (!launch(link))
        throw LinkLaunchException(QStringLiteral("Could not launch ") + link);
    co_return;
}

void LinksHelper::openLinkDetached(QString link, bool isExternal)
{
    Q_UNUSED(isExternal);
    if (!launch(link))
        qWarning("Could not launch %s", qPrintable(link));
}

void LinksHelper::setOpener(std::function<bool(const QUrl &)> open)
{
    opener() = std::move(open);
}

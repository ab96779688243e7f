/*
 * Turns text into a URL and hands it to the desktop, asking the user first where opensDirectly()
 * says no. open() is a coroutine that may suspend on the dialog, and it completes with false
 * whenever it stops before the hand-over.
 */
#include "core/presentation/widgets/link_opener.h"

#include "core/common/localization/localization.h"
#include "core/presentation/widgets/message_dialogs.h"

#include <QtCore/QPointer>
#include <QtGui/QDesktopServices>
#include <QtWidgets/QWidget>

#include <memory>

bool LinkOpener::opensDirectly(const QUrl &url)
{
    static const QStringList direct { QStringLiteral("http"), QStringLiteral("https"),
                                      QStringLiteral("mailto"), QStringLiteral("tel"),
                                      QLatin1String(appScheme) };
    return direct.contains(url.scheme().toLower());
}

QCoro::Task<bool> LinkOpener::open(QWidget *context, QString link)
{
    // A bare host such as example.com gains the http scheme here, so it opens without a question.
    const QUrl url = QUrl::fromUserInput(link.trimmed());
    if (!url.isValid() || url.scheme().isEmpty())
        co_return false;
    if (!opensDirectly(url)) {
        if (!context)
            co_return false;
        // Shared with the callback, and false unless that callback runs.
        auto agreed = std::make_shared<bool>(false);
        co_await showConfirmationDialog(
            context, translate(QStringLiteral("open_link_question"), { { QStringLiteral("link"), link } }),
            [agreed] { *agreed = true; }, translate(QStringLiteral("open_link_title")));
        if (!*agreed)
            co_return false;
    }
    co_return QDesktopServices::openUrl(url);
}

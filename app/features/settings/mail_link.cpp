/*
 * Tries to open a mail link and, if that throws, explains the problem in a dialog.
 */
#include "features/settings/mail_link.h"

#include "core/common/localization/localization.h"
#include "core/presentation/navigation/links_helper.h"
#include "core/presentation/widgets/message_dialogs.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

QCoro::Task<> openMailOrExplain(QWidget *context, QString mailto)
{
    // The widget may be destroyed during the waits; the guard then turns null.
    QPointer<QWidget> guard(context);
    bool failed = false;
    try {
        co_await LinksHelper::openLink(mailto, true);
    } catch (const std::exception &) {
        // C++ does not allow co_await inside a catch handler, so the dialog waits until after it.
        failed = true;
    }
    if (!failed)
        co_return;
    MessageDialogOptions options;
    options.imagePath = QStringLiteral("assets/images/popup/error.svg");
    co_await showMessageDialog(guard, { { translate(QStringLiteral("ok_thanks")), true, {} } },
                               translate(QStringLiteral("email_client_not_installed")),
                               translate(QStringLiteral("error_title")), options);
}

/*
 * Builds a column of contact rows from two injected functions and turns a tap into an opened link.
 * Site and messenger rows open their link detached and forget about it. The bug report runs as a
 * coroutine instead, because it has to wait for the outcome and show a dialog when no mail program
 * could be opened.
 */
#include "features/contacts/contacts_body.h"

#include "core/common/localization/localization.h"
#include "core/domain/util/localization_helper.h"
#include "core/presentation/app/app_error_zone.h"
#include "core/presentation/navigation/links_helper.h"
#include "core/presentation/widgets/message_dialogs.h"
#include "core/presentation/widgets/settings/settings_item_field.h"
#include "core/presentation/widgets/shrinking_label.h"

#include <QtCore/QPointer>
#include <QtCore/QUrl>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace {

// Both parameters are held by value, since the coroutine can outlive the call that started it; the
// QPointer turns null if the widget is destroyed meanwhile.
QCoro::Task<> openMail(QPointer<QWidget> context, QString link)
{
    // C++ does not allow co_await inside a catch block, so the handler records the failure and the
    // dialog is awaited after it.
    bool failed = false;
    try {
        co_await LinksHelper::openLink(link, true);
    } catch (const std::exception &) {
        failed = true;
    }
    if (!failed)
        co_return;
    MessageDialogOptions options;
    options.imagePath = QStringLiteral("assets/images/popup/error.svg");
    co_await showMessageDialog(context, { { translate(QStringLiteral("ok_thanks")), true, {} } },
                               translate(QStringLiteral("email_client_not_installed")),
                               translate(QStringLiteral("error_title")), options);
}

} // namespace

ContactsBody::ContactsBody(Dependencies services, QWidget *parent)
    : QWidget(parent)
    , m_services(std::move(services))
{
    setFixedWidth(438);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(0);
    auto *name = new ShrinkingLabel(translate(QStringLiteral("quorvel")),
                                    TextStyle { .size = 32, .weight = 700 }, 12, this);
    name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout->addWidget(name);
    layout->addSpacing(4);
    auto *version = new QLabel(m_services.version ? m_services.version() : QString(), this);
    QFont bold = version->font();
    bold.setBold(true);
    version->setFont(bold);
    layout->addWidget(version);
    layout->addSpacing(24);

    // An unset function gives an empty address, which leaves the row out just as an unconfigured
    // key does.
    const auto address = [this](const char *key) {
        return m_services.address ? m_services.address(QString::fromLatin1(key)) : QString();
    };
    // The key serves both as the translation key of the row's text and as its object name. Rows
    // appear in the order of these calls.
    const auto add = [this, layout](const char *key, std::function<void()> onTap) {
        auto *row = new SettingsItemField(translate(QString::fromLatin1(key)), std::move(onTap));
        row->setObjectName(QString::fromLatin1(key));
        m_rows.append(row);
        layout->addWidget(row);
        layout->addSpacing(16);
    };
    const auto link = [](QString target) {
        // The target is captured by value because the tap comes long after this constructor has
        // returned.
        return [target] { LinksHelper::openLinkDetached(target, true); };
    };
    add("report_bug", [this] { reportBug(); });
    if (const QString site = address("SiteHost"); !site.isEmpty())
        add("mobi_title", link(site));
    if (const QString channel = address("TelegramChannelLink");
        !channel.isEmpty() && LocalizationHelper::isRuLocale())
        add("our_channel_in_telegram", link(channel));
    if (const QString bot = address("TelegramBotLink"); !bot.isEmpty())
        add("telegram_bot_ai", link(bot));
    layout->addStretch(1);
}

QString ContactsBody::bugReportLink() const
{
    // The subject is percent-encoded so that its characters cannot break the link: a space becomes
    // %20 and an ampersand %26.
    const QString subject = translate(QStringLiteral("support_subject")) +
        (m_services.version ? m_services.version() : QString());
    return QStringLiteral("mailto:") + translate(QStringLiteral("support_email")) +
        QStringLiteral("?subject=") + QString::fromUtf8(QUrl::toPercentEncoding(subject));
}

void ContactsBody::reportBug()
{
    AppErrorZone::runDetached(openMail(this, bugReportLink()));
}

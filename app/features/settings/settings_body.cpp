/*
 * Lays out the settings start page: name and version on top, two columns of navigation rows, and
 * the legal links at the bottom. Rows either push a location through the supplied callback or open
 * an outside address. Parts whose address is not configured are left out while building, so the
 * page adapts to the configuration without later updates.
 */
#include "features/settings/settings_body.h"

#include "core/common/localization/localization.h"
#include "core/domain/util/localization_helper.h"
#include "core/presentation/navigation/links_helper.h"
#include "core/presentation/widgets/settings/settings_item_field.h"
#include "core/presentation/widgets/shrinking_label.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// Opaque, and the same colour that footerLink spells out as #66A1FF in its style sheet; change
// both together.
constexpr QRgb settingsAccent = 0xFF66A1FF;

// Puts exactly one slash between host and path, provided the path begins with a single one:
// "host//" and "/toc.pdf" give "host/toc.pdf". An empty host gives an empty result rather than a
// bare path, so callers can test for a missing address.
QString joined(const QString &host, const QString &path)
{
    if (host.isEmpty())
        return {};
    QString base = host;
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + path;
}

QPushButton *footerLink(const QString &text, const QString &address, QWidget *parent)
{
    auto *link = new QPushButton(text, parent);
    link->setFlat(true);
    link->setCursor(Qt::PointingHandCursor);
    link->setFixedHeight(40);
    link->setStyleSheet(
        QStringLiteral("QPushButton { border: none; color: #66A1FF; font-size: 14px; text-align: "
                       "left; padding-top: 18px; }"));
    // The address is captured by value, since the argument is gone by the time of a click.
    QObject::connect(link, &QPushButton::clicked, link,
                     [address] { LinksHelper::openLinkDetached(address); });
    return link;
}

} // namespace

SettingsBody::SettingsBody(SettingsDependencies services, QWidget *parent)
    : QWidget(parent)
    , m_services(std::move(services))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 12);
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
    QPalette palette = version->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgba(settingsAccent));
    version->setPalette(palette);
    layout->addWidget(version);
    layout->addSpacing(8);

    // Makes a tap handler for a location. The handler stores the bare pointer, so the argument has
    // to outlive the page, as the string literals below do. Without a push callback a tap does
    // nothing.
    const auto push = [this](const char *location) {
        return [this, location] {
            if (m_services.push)
                m_services.push(QString::fromLatin1(location));
        };
    };
    auto *columns = new QHBoxLayout;
    columns->setSpacing(64);
    auto *left = new QVBoxLayout;
    auto *right = new QVBoxLayout;
    left->setSpacing(16);
    right->setSpacing(16);
    // Also records the row in m_rows and names it after its key. Positions depend on the
    // configuration: the sync row has index 3 with the web version row and 2 without it, while the
    // object name stays the same.
    const auto add = [this](QVBoxLayout *column, const char *key, std::function<void()> onTap) {
        auto *row = new SettingsItemField(translate(QString::fromLatin1(key)), std::move(onTap));
        row->setObjectName(QString::fromLatin1(key));
        m_rows.append(row);
        column->addWidget(row);
    };
    add(left, "your_account_title", push("/your_account"));
    add(left, "general_settings_title", push("/general_settings"));
    // Whether the row exists is decided once, here. The address itself is worked out again at each
    // tap, so it follows a locale change.
    if (!webVersionAddress().isEmpty())
        add(left, "open_web_version", [this] { LinksHelper::openLinkDetached(webVersionAddress()); });
    add(right, "sync_settings_title", push("/sync_settings"));
    add(right, "data_display_options_title", push("/data_display_options_settings"));
    add(right, "color_theme_desktop", push("/color_theme_settings"));
    left->addStretch(1);
    right->addStretch(1);
    columns->addLayout(left);
    columns->addLayout(right);
    columns->addStretch(1);
    layout->addLayout(columns);
    // Takes up the spare height and so pushes the legal links to the bottom.
    layout->addStretch(1);

    const QString site = m_services.address ? m_services.address(QStringLiteral("SiteHost")) : QString();
    if (!site.isEmpty()) {
        layout->addWidget(footerLink(translate(QStringLiteral("terms_of_use")),
                                     joined(site, QStringLiteral("/toc.pdf")), this));
        layout->addWidget(footerLink(translate(QStringLiteral("privacy_policy")),
                                     joined(site, QStringLiteral("/en/privacy_statement/")), this));
    }
}

// Looks up a separate host for the Russian locale. A missing lookup callback and an empty host
// both give an empty text, which the constructor takes as a sign to omit the row.
QString SettingsBody::webVersionAddress() const
{
    if (!m_services.address)
        return {};
    const QString host = m_services.address(LocalizationHelper::isRuLocale() ? QStringLiteral("WebHostRu")
                                                                             : QStringLiteral("WebHost"));
    return joined(host, QStringLiteral("/"));
}

/*
 * Shows an icon, the product's name and a title as a centred column. The constructor only styles
 * the labels; their texts come from `retranslate`, which runs once at the end of construction and
 * again on each locale change.
 */
#include "core/presentation/app/placeholder_shell.h"

#include "core/common/localization/localization.h"
#include "core/common/localization/localization_notifier.h"

#include <QtGui/QIcon>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace {
constexpr int iconSize = 96;
} // namespace

PlaceholderShell::PlaceholderShell(bool needsShowOnboarding, QWidget *parent)
    : QWidget(parent)
    , m_onboarding(needsShowOnboarding)
    , m_product(new QLabel(this))
    , m_title(new QLabel(this))
{
    setObjectName(QStringLiteral("PlaceholderShell"));
    auto *icon = new QLabel(this);
    icon->setPixmap(QIcon(QStringLiteral(":/assets/icons/app/icon_classic.svg")).pixmap(iconSize, iconSize));
    icon->setAlignment(Qt::AlignCenter);
    QFont productFont = m_product->font();
    productFont.setPixelSize(28);
    productFont.setWeight(QFont::DemiBold);
    m_product->setFont(productFont);
    m_product->setAlignment(Qt::AlignCenter);
    QFont titleFont = m_title->font();
    titleFont.setPixelSize(16);
    m_title->setFont(titleFont);
    m_title->setAlignment(Qt::AlignCenter);
    // A palette role instead of a fixed colour lets the title follow a change of the palette.
    m_title->setForegroundRole(QPalette::PlaceholderText);
    // Keeps Qt from guessing the format, so a translation containing markup characters is shown
    // literally.
    for (QLabel *label : { m_product, m_title })
        label->setTextFormat(Qt::PlainText);

    auto *layout = new QVBoxLayout(this);
    // This stretch and the one at the end share the spare height equally, which keeps the column
    // in the middle.
    layout->addStretch();
    layout->addWidget(icon);
    layout->addSpacing(16);
    layout->addWidget(m_product);
    layout->addWidget(m_title);
    layout->addStretch();
    retranslate();
    // With `this` as the receiver the connection ends when the shell is replaced and deleted.
    connect(&LocalizationNotifier::instance(), &LocalizationNotifier::localeChanged, this,
            &PlaceholderShell::retranslate);
}

QString PlaceholderShell::title() const
{
    // Gives the translated text as displayed, so the result changes with the locale.
    return m_title->text();
}

void PlaceholderShell::retranslate()
{
    // The number is appended after the translation, so it is the same in every language.
    m_product->setText(translate(QStringLiteral("quorvel")) + QStringLiteral(" 2"));
    m_title->setText(
        translate(m_onboarding ? QStringLiteral("coming_soon") : QStringLiteral("daily_plan_title")));
}

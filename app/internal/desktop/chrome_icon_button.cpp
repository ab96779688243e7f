/*
 * Wraps an icon in a tap area and derives its colour, action and spoken name in apply(), which
 * runs again when the enabled flag, the palette or the language changes.
 */
#include "internal/desktop/chrome_icon_button.h"

#include "core/common/localization/localization.h"
#include "core/presentation/desktop/desktop_icon_view.h"
#include "core/presentation/desktop/desktop_style.h"
#include "core/presentation/desktop/desktop_tap.h"
#include "core/presentation/widgets/tap_area.h"

#include <QtWidgets/QHBoxLayout>

ChromeIconButton::ChromeIconButton(const DesktopIcon &icon, const QString &labelKey,
                                   std::function<void()> onTap, QWidget *parent)
    : QWidget(parent)
    , m_labelKey(labelKey)
    , m_onTap(std::move(onTap))
{
    m_icon = new DesktopIconView(icon, 24, QSize(40, 40));
    // Takes the member, because the parameter onTap has been moved from and may be empty.
    m_tap = makeTapArea(m_icon, m_onTap);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tap);
    apply();
}

void ChromeIconButton::setEnabledState(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    apply();
}

void ChromeIconButton::apply()
{
    QColor color = DesktopStyle::text(this);
    // The colour is fetched afresh on each call, so enabling brings back the unfaded one.
    if (!m_enabled)
        color.setAlphaF(0.3f);
    m_icon->setColor(color);
    // An empty function takes the action away, while m_onTap keeps the real one for the next
    // enabling.
    m_tap->setOnTap(m_enabled ? m_onTap : std::function<void()>());
    m_tap->setAccessibleName(translate(m_labelKey));
}

void ChromeIconButton::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::LanguageChange)
        apply();
    QWidget::changeEvent(event);
}

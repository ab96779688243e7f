#include "core/presentation/widgets/rounded_popup.h"

#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/rounded_clip_effect.h"
#include "core/presentation/widgets/ui_style.h"

#include <QtGui/QPainter>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QGraphicsDropShadowEffect>

RoundedPopup::RoundedPopup(int width, std::optional<int> height, QWidget *child,
                           std::optional<QColor> background, QWidget *parent)
    : QWidget(parent)
    , m_background(background)
{
    setFixedWidth(width);
    if (height)
        setFixedHeight(*height);
    auto *clip = new QWidget;
    clip->setGraphicsEffect(new RoundedClipEffect(24, clip));
    auto *clipLayout = new QVBoxLayout(clip);
    clipLayout->setContentsMargins(0, 0, 0, 0);
    clipLayout->addWidget(child);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(clip);
    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setOffset(0, 4);
    shadow->setBlurRadius(20);
    setGraphicsEffect(shadow);
    applyTheme();
    connect(&ThemeHolder::instance(), &ThemeHolder::themeChanged, this, &RoundedPopup::applyTheme);
}

QColor RoundedPopup::background() const
{
    return m_background.value_or(ui::themed(0xFF1E2022, 0xFFFFFFFF));
}

void RoundedPopup::applyTheme()
{
    const bool dark = ui::isDarkMode();
    static_cast<QGraphicsDropShadowEffect *>(graphicsEffect())->setColor(QColor(0, 0, 0, dark ? 191 : 64));
    // The border takes its width from the content, as a border does.
    const int border = dark ? 1 : 0;
    layout()->setContentsMargins(border, border, border, border);
    update();
}

void RoundedPopup::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(ui::isDarkMode() ? QPen(Qt::black, 1) : QPen(Qt::NoPen));
    painter.setBrush(background());
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 24, 24);
}

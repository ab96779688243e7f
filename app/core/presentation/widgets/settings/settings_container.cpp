/*
 * Frames a given row widget in a fixed-height box and paints a rounded background in the colour of
 * the current theme.
 */
#include "core/presentation/widgets/settings/settings_container.h"

#include "core/presentation/theme/theme_holder.h"

#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>

SettingsContainer::SettingsContainer(QWidget *row, QWidget *parent)
    : QWidget(parent)
    , m_row(row)
{
    setMaximumWidth(maxWidth);
    setFixedHeight(height);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 0, 16, 0);
    // Adding the row to the layout also makes it a child of this box.
    layout->addWidget(row);
    // The colour is looked up while painting, so a repaint is enough.
    ThemeHolder::follow(this, [this] { update(); });
}

QColor SettingsContainer::backgroundColor(bool dark)
{
    return dark ? QColor(0x2C, 0x2E, 0x30) : QColor(0xF1, 0xF2, 0xF4);
}

void SettingsContainer::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(backgroundColor(ThemeHolder::of(this).isDark()));
    painter.drawRoundedRect(rect(), 16, 16);
}

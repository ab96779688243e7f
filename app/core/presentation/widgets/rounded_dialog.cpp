/*
 * Lays one child out without margins in a box of fixed width and paints a rounded background
 * behind it; the height is left to the layout.
 */
#include "core/presentation/widgets/rounded_dialog.h"

#include "core/presentation/theme/theme_holder.h"

#include <QtGui/QPainter>
#include <QtWidgets/QBoxLayout>

RoundedDialog::RoundedDialog(int width, QWidget *child, std::optional<QColor> background, QWidget *parent)
    : QWidget(parent)
    , m_background(background)
{
    setFixedWidth(width);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
    ThemeHolder::follow(this, [this] { update(); });
}

QColor RoundedDialog::background() const
{
    // Looked up at each paint, so a dialog without its own colour needs only a repaint to follow
    // the theme.
    return m_background.value_or(ThemeHolder::of(this).dialogBackgroundColor);
}

void RoundedDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(background());
    painter.drawRoundedRect(QRectF(rect()), 24, 24);
}

/*
 * Draws a fixed-size icon button and hands the button itself to the callback on a click, so the
 * callback has a widget to work from. The fill is derived from the current state at every paint
 * instead of being stored, which keeps fillColor() and the screen in step.
 */
#include "core/presentation/widgets/task_card/task_resource_action_button.h"

#include "core/presentation/icons/icon_helper.h"
#include "core/presentation/theme/app_themes.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/ui_style.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

TaskResourceActionButton::TaskResourceActionButton(QChar icon, std::optional<QColor> color,
                                                   std::function<void(QWidget *context)> onTap,
                                                   QWidget *parent)
    : QAbstractButton(parent)
    , m_icon(icon)
    , m_color(std::move(color))
{
    setFixedSize(76, 52);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    if (onTap)
        connect(this, &QAbstractButton::clicked, this, [this, onTap = std::move(onTap)] { onTap(this); });
    ThemeHolder::follow(this, [this] { update(); });
}

QColor TaskResourceActionButton::fillColor() const
{
    // Without a colour of its own the button takes the panel background of the current theme.
    // Disabled is tested before pressed. setAlpha() replaces the colour's alpha and does not scale
    // it: a colour given with alpha 100 is drawn at 230 while pressed.
    QColor fill = m_color.value_or(ui::appColors(this).panelBackgroundColor);
    if (!isEnabled())
        fill.setAlpha(128);
    else if (isDown())
        fill.setAlpha(230);
    return fill;
}

void TaskResourceActionButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 12, 12);
    painter.fillPath(path, fillColor());
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.drawPath(path);
    }
    // The icon sets its own pen because the focus ring may have left the highlight pen in place.
    painter.setPen(ui::appColors(this).accentColor);
    painter.setFont(IconHelper::iconFont(26));
    painter.drawText(rect(), Qt::AlignCenter, QString(m_icon));
}

void TaskResourceActionButton::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

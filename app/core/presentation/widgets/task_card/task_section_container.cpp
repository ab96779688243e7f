/*
 * Wraps one child in a rounded border that is painted by hand, with its grey chosen at each paint
 * so that it follows the theme.
 */
#include "core/presentation/widgets/task_card/task_section_container.h"

#include "core/presentation/theme/app_themes.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/ui_style.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QVBoxLayout>

TaskSectionContainer::TaskSectionContainer(QWidget *child, QWidget *parent)
    : QFrame(parent)
    , m_child(child)
{
    auto *layout = new QVBoxLayout(this);
    // The margin equals the border's width; the child is painted over its parent and would
    // otherwise cover the sides.
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(0);
    layout->addWidget(child);
    ThemeHolder::follow(this, [this] { update(); });
}

void TaskSectionContainer::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The pen is centred on the path, so an inset of 1 keeps both pixels of the border inside the
    // widget.
    path.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), kCornerRadius, kCornerRadius);
    const QColor border = ui::isDarkMode(this) ? QColor(0x4A, 0x4A, 0x4A) : QColor(0xE0, 0xE0, 0xE0);
    painter.setPen(QPen(border, 2));
    painter.drawPath(path);
}

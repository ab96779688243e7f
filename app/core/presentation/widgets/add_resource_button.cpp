/*
 * Paints a rounded tile with an icon and turns a left click, or a press through the KeyboardButton
 * child, into one call of the stored action. The mouse handlers share m_pressed, which also
 * chooses the background of the next paint, so each change of it is followed by update(). Colours
 * are read from the theme while painting; none is kept.
 */
#include "core/presentation/widgets/add_resource_button.h"

#include "core/common/localization/localization.h"
#include "core/presentation/widgets/keyboard_button.h"
#include "core/presentation/widgets/ui_style.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

AddResourceButton::AddResourceButton(const QIcon &icon, std::function<void(QWidget *)> action, bool darker,
                                     QWidget *parent)
    : QWidget(parent)
    , m_icon(icon)
    , m_action(std::move(action))
    , m_darker(darker)
{
    setFixedSize(76, 52);
    setCursor(Qt::PointingHandCursor);
    new KeyboardButton(this,
                       { .label = [] { return translate(QStringLiteral("add_resource")); },
                         .reacts = {},
                         .press =
                             [this] {
                                 // Calling an empty std::function throws std::bad_function_call,
                                 // so both ways of pressing test it first.
                                 if (m_action)
                                     m_action(this);
                             } });
}

QColor AddResourceButton::baseColor() const
{
    if (!ui::isDarkMode(this))
        return QColor::fromRgba(0xFFF5F5F5);
    return QColor::fromRgba(m_darker ? 0xFF1E2022 : 0xFF2C2D2E);
}

QColor AddResourceButton::currentBackground() const
{
    return m_pressed ? ui::withAlpha(baseColor(), 230) : baseColor();
}

void AddResourceButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(currentBackground());
    painter.drawRoundedRect(QRectF(rect()), 12, 12);
    // At 76 x 52 the icon's square starts at (25, 13).
    const QRectF iconRect((width() - 26) / 2.0, (height() - 26) / 2.0, 26, 26);
    ui::paintIcon(painter, m_icon, iconRect, ui::appColors(this).accentColor);
}

void AddResourceButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    update();
}

void AddResourceButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_pressed)
        return;
    // The pressed state ends before the action runs, and nothing of the button is touched after
    // the call. A release outside the button ends the press without the action.
    m_pressed = false;
    update();
    if (rect().contains(event->position().toPoint()) && m_action)
        m_action(this);
}

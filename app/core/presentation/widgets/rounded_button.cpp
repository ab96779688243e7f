/*
 * Draws a rounded text button and turns mouse and keyboard presses into calls of one stored
 * action. The mouse handlers ask reacts() whether a press counts, and KeyboardButton is given the
 * same test. The fill is worked out from the current state at paint time, so changing it takes
 * only a repaint. The title's style is held by the label instead and has to be pushed there by
 * refreshLabel(). Loading cross-fades two children that lie on top of each other, each through its
 * own opacity effect.
 */
#include "core/presentation/widgets/rounded_button.h"

#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/keyboard_button.h"
#include "core/presentation/widgets/loading_indicator.h"
#include "core/presentation/widgets/shrinking_label.h"
#include "core/presentation/widgets/ui_style.h"

#include <QtCore/QPropertyAnimation>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QGraphicsOpacityEffect>

namespace {
const TextStyle defaultTextStyle { .size = 14, .weight = 600, .color = QColor(Qt::white) };
}

RoundedButton::RoundedButton(const QString &title, QSize size, std::function<void()> action, QWidget *parent)
    : QWidget(parent)
    , m_action(std::move(action))
    , m_label(new ShrinkingLabel(title, defaultTextStyle, 12, this))
    , m_loader(new LoadingIndicator(Qt::white, this))
    , m_labelOpacity(new QGraphicsOpacityEffect(m_label))
    , m_loaderOpacity(new QGraphicsOpacityEffect(m_loader))
{
    setFixedSize(size);
    setCursor(Qt::PointingHandCursor);
    m_labelOpacity->setOpacity(1.0);
    // An effect inside another (a popup's shadow) hides the title in Qt's drawing: the title's
    // effect is on only while it fades.
    m_labelOpacity->setEnabled(false);
    m_loaderOpacity->setOpacity(0.0);
    m_label->setGraphicsEffect(m_labelOpacity);
    m_loader->setGraphicsEffect(m_loaderOpacity);
    m_loader->hide();
    // The button does its own press tracking, so the mouse events over the title have to reach it
    // and not the label.
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    new KeyboardButton(this,
                       { .label = [this] { return this->title(); },
                         .reacts = [this] { return reacts(); },
                         .press =
                             [this] {
                                 // The action is looked up at each press, so one set later by
                                 // setAction() is used, and an empty one does nothing.
                                 if (m_action)
                                     m_action();
                             } });
    ThemeHolder::follow(this, [this] {
        refreshLabel();
        update();
    });
}

void RoundedButton::setTitle(const QString &title)
{
    m_label->setText(title);
}

QString RoundedButton::title() const
{
    return m_label->text();
}

void RoundedButton::setButtonEnabled(bool enabled)
{
    m_enabled = enabled;
    // Dropping a held press means that letting go of the mouse right after this runs no action.
    m_pressed = false;
    setCursor(enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
    refreshLabel();
    update();
}

void RoundedButton::setLoading(bool loading)
{
    // A repeated call with the same value must not start the cross-fade again.
    if (m_loading == loading)
        return;
    m_loading = loading;
    m_pressed = false;
    if (m_behaviour.showsLoader) {
        // The loader is shown in both directions, since it has to be visible to fade out too.
        m_loader->show();
        fade(m_labelOpacity, loading ? 0.0 : 1.0);
        fade(m_loaderOpacity, loading ? 1.0 : 0.0);
    }
    update();
}

void RoundedButton::setBackgroundColor(std::optional<QColor> color)
{
    m_background = color;
    update();
}

void RoundedButton::setCornerRadius(qreal radius)
{
    m_radius = radius;
    update();
}

void RoundedButton::setTextStyle(std::optional<TextStyle> style)
{
    m_textStyle = style;
    refreshLabel();
}

void RoundedButton::setLoaderColor(std::optional<QColor> color)
{
    m_loader->setColor(color.value_or(Qt::white));
}

void RoundedButton::setBehaviour(const Behaviour &behaviour)
{
    m_behaviour = behaviour;
    if (!behaviour.showsLoader)
        m_loader->hide();
    update();
}

bool RoundedButton::reacts() const
{
    return m_enabled && !m_loading;
}

QColor RoundedButton::baseColor() const
{
    if (m_background)
        return *m_background;
    return m_behaviour.defaultToAccent ? ui::appColors(this).accentColor : QColor(Qt::transparent);
}

QColor RoundedButton::currentBackground() const
{
    // A fully transparent fill is returned unchanged, so that neither the pressed nor the disabled
    // look gives it an alpha.
    const QColor color = baseColor();
    if (color.alpha() == 0)
        return color;
    // A button both disabled and loading keeps its full colour by default; with
    // disabledIgnoresLoading it gets the disabled look (128 of 255, about half).
    const bool disabled = m_behaviour.disabledIgnoresLoading ? !m_enabled : (!m_enabled && !m_loading);
    if (m_pressed && reacts())
        return ui::withAlpha(color, 230);
    if (disabled)
        return ui::withAlpha(color, 128);
    return color;
}

TextStyle RoundedButton::effectiveTextStyle() const
{
    TextStyle style = m_textStyle.value_or(defaultTextStyle);
    // A style without a colour is left alone here, and titleColor() then falls back to the
    // palette.
    if (!m_enabled && style.color)
        style.color = ui::withAlpha(*style.color, 128);
    return style;
}

QColor RoundedButton::titleColor() const
{
    return effectiveTextStyle().colorOr(palette().color(QPalette::WindowText));
}

qreal RoundedButton::titleOpacity() const
{
    // The effect keeps its opacity value while it is switched off, so this reads 1 for a title at
    // rest.
    return m_labelOpacity->opacity();
}

void RoundedButton::refreshLabel()
{
    m_label->setTextStyle(effectiveTextStyle());
}

// Starts from the opacity of the moment, so a change of state in mid-fade does not jump: reversed
// at 0.4, the title goes from 0.4 back to 1.
void RoundedButton::fade(QGraphicsOpacityEffect *effect, qreal to)
{
    effect->setEnabled(true);
    auto *animation = new QPropertyAnimation(effect, "opacity", effect);
    animation->setDuration(crossFadeMs);
    connect(animation, &QPropertyAnimation::finished, effect, [effect] {
        // Only a fully opaque child can do without its effect. At 0 the effect must stay on, as it
        // is what hides the child.
        if (effect->opacity() >= 1.0)
            effect->setEnabled(false);
    });
    animation->setStartValue(effect->opacity());
    animation->setEndValue(to);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void RoundedButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(currentBackground());
    painter.drawRoundedRect(QRectF(rect()), m_radius, m_radius);
}

// No layout manages the two children; both get the whole box here.
void RoundedButton::resizeEvent(QResizeEvent *)
{
    m_label->setGeometry(rect());
    m_loader->setGeometry(rect());
}

void RoundedButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !reacts()) {
        // An ignored press goes on to the parent widget.
        event->ignore();
        return;
    }
    m_pressed = true;
    update();
}

void RoundedButton::mouseMoveEvent(QMouseEvent *event)
{
    const bool inside = rect().contains(event->position().toPoint());
    // Dragging out of the button with the left button held releases the look, and dragging back in
    // presses it again.
    if (m_pressed != inside && (event->buttons() & Qt::LeftButton) && reacts()) {
        m_pressed = inside;
        update();
    }
}

void RoundedButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    // The state is reset before the action, which comes last: no member is touched after it
    // returns.
    m_pressed = false;
    update();
    if (reacts() && rect().contains(event->position().toPoint()) && m_action)
        m_action();
}

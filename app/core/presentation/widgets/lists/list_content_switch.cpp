/*
 * Builds the scrolling page for an empty list and fades between two widgets with temporary opacity
 * effects. Each fade cleans up after itself: its effect is removed and its animation deleted at
 * the end.
 */
#include "core/presentation/widgets/lists/list_content_switch.h"

#include <QtCore/QPropertyAnimation>
#include <QtWidgets/QGraphicsOpacityEffect>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

namespace ListContentSwitch {

namespace {

void fade(QWidget *widget, qreal from, qreal to, int durationMs)
{
    auto *effect = new QGraphicsOpacityEffect(widget);
    effect->setOpacity(from);
    widget->setGraphicsEffect(effect);
    auto *animation = new QPropertyAnimation(effect, "opacity", widget);
    animation->setStartValue(from);
    animation->setEndValue(to);
    animation->setDuration(durationMs);
    QObject::connect(animation, &QPropertyAnimation::finished, widget, [widget, to] {
        // Removing the effect also deletes it, and the widget is painted directly again. Only a
        // fade to 0 hides the widget.
        widget->setGraphicsEffect(nullptr);
        if (to == 0)
            widget->hide();
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace

QWidget *buildEmptyContent(QWidget *parent, QWidget *header, QWidget *emptyView, int spacing)
{
    auto *area = new QScrollArea(parent);
    area->setFrameShape(QFrame::NoFrame);
    // Lets the column grow with the viewport, which gives the two stretches space to share; higher
    // content scrolls.
    area->setWidgetResizable(true);
    area->viewport()->setAutoFillBackground(false);
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header ? header : new QWidget);
    layout->addStretch(1);
    auto *holder = new QWidget;
    auto *holderLayout = new QVBoxLayout(holder);
    holderLayout->setContentsMargins(0, spacing, 0, spacing);
    // Without an empty view the holder stays and contributes only its margins.
    if (emptyView)
        holderLayout->addWidget(emptyView, 0, Qt::AlignHCenter);
    layout->addWidget(holder);
    layout->addStretch(1);
    layout->addWidget(new QWidget);
    // setWidget switches on the column's background filling, so it can only be switched off
    // afterwards.
    area->setWidget(column);
    // The scroll area fills the widget it is given; the empty list shows what lies behind it, as
    // its rows do.
    column->setAutoFillBackground(false);
    return area;
}

void crossFade(QWidget *incoming, QWidget *outgoing, int durationMs)
{
    incoming->show();
    incoming->raise();
    fade(incoming, 0, 1, durationMs);
    // Fading out the same widget would hide what was just shown.
    if (outgoing && outgoing != incoming)
        fade(outgoing, 1, 0, durationMs);
}

} // namespace ListContentSwitch

/*
 * Shows a hint bubble in a navigator layer when the controller asks, places it under the anchor
 * and reports the check box when the close icon is tapped. The layer, not the tooltip, holds the
 * tick and the current owner, so an open bubble can pass to another tooltip with the same title. A
 * show request first waits until other kinds of layer are gone, then adopts a matching open bubble
 * or builds a new one.
 */
#include "core/presentation/widgets/qv_tooltip.h"

#include "core/common/localization/localization.h"
#include "core/presentation/accessibility/accessible_description.h"
#include "core/presentation/widgets/link_opener.h"
#include "core/presentation/widgets/overlay_route.h"
#include "core/presentation/widgets/root_navigator.h"
#include "core/presentation/widgets/tap_area.h"
#include "core/presentation/widgets/ui_icons.h"
#include "core/presentation/widgets/ui_style.h"

#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

#include <algorithm>

namespace {
constexpr int bubbleWidth = 500;
constexpr int tooltipPadding = 16;
constexpr int tailLength = 16;
constexpr int tailBase = 32;
constexpr int tooltipMargin = 8;
constexpr qreal tooltipRadius = 24;

QColor textColor(const QWidget *widget)
{
    return ui::themed(widget, 0xFFEEEEEE, 0xFF000000);
}

// The round check box of the tooltip.
class RoundCheckBox : public QWidget
{
public:
    // The callback is called without a check for empty, so it must hold a function.
    explicit RoundCheckBox(std::function<void(bool)> onChange)
        : m_onChange(std::move(onChange))
    {
        setFixedSize(16, 16);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        setObjectName(QStringLiteral("dontShowAgainBox"));
        AccessibleDescription::describe(this,
                                        { .role = QAccessible::CheckBox,
                                          .name = [] { return translate(QStringLiteral("dont_show_again")); },
                                          .checked = [this] { return std::optional<bool>(m_checked); },
                                          .press = [this] { toggle(); } });
    }

    bool isChecked() const { return m_checked; }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Letting go outside the box cancels the click, as with ordinary buttons.
        if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
            return;
        toggle();
    }
    // Accepting the press makes this widget receive the matching release, where the toggle
    // happens, and keeps the press from the parent.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void keyPressEvent(QKeyEvent *event) override
    {
        // Auto-repeat is left out so that holding Space toggles once rather than flickering.
        if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
            toggle();
            return;
        }
        QWidget::keyPressEvent(event);
    }
    void focusInEvent(QFocusEvent *event) override
    {
        QWidget::focusInEvent(event);
        // The focus ring is drawn in paintEvent, so gaining or losing focus needs a repaint.
        update();
    }
    void focusOutEvent(QFocusEvent *event) override
    {
        QWidget::focusOutEvent(event);
        update();
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor grey = QColor::fromRgba(0xFFB1B1B1);
        painter.setPen(QPen(grey, 2));
        painter.setBrush(m_checked ? grey : QColor(Qt::transparent));
        // A pen 2 wide reaches 1 to each side of its path, so the inset of 1 keeps the whole ring
        // inside the 16 by 16 widget.
        painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        if (m_checked)
            ui::paintIcon(painter, UiIcons::done(), QRectF(rect()).adjusted(3, 3, -3, -3),
                          ui::themed(this, 0xFF000000, 0xFFFFFFFF));
        if (hasFocus()) {
            painter.setPen(QPen(QColor::fromRgba(0xFF66A1FF), 1));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
        }
    }

private:
    void toggle()
    {
        // The state changes before the callback runs, so the callback is given the new value.
        m_checked = !m_checked;
        update();
        m_onChange(m_checked);
    }

    std::function<void(bool)> m_onChange;
    bool m_checked = false;
};

// The bubble: its background with the tail pointing up at the anchor.
class Bubble : public QWidget
{
public:
    Bubble() { setObjectName(QStringLiteral("tooltipBubble")); }

    void setTailX(int x)
    {
        m_tailX = x;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The top 16 pixels belong to the tail; the rounded box starts below them.
        const QRectF box = QRectF(rect()).adjusted(0, tailLength, 0, 0);
        QPainterPath path;
        path.addRoundedRect(box, tooltipRadius, tooltipRadius);
        // Keeps the tail's base off the rounded corners. At width 500 its tip stays between 24 +
        // 16 = 40 and 500 - 40 = 460. The width must be at least 80, or the bounds of the clamp
        // would cross.
        const qreal x = std::clamp<qreal>(m_tailX, tooltipRadius + tailBase / 2.0,
                                          width() - tooltipRadius - tailBase / 2.0);
        QPainterPath tail;
        // The base reaches 1 pixel into the box so that the two shapes overlap and unite without a
        // seam.
        tail.moveTo(x - tailBase / 2.0, box.top() + 1);
        tail.lineTo(x, 0);
        tail.lineTo(x + tailBase / 2.0, box.top() + 1);
        tail.closeSubpath();
        // One united outline matters for the translucent shadow: separate shapes would darken it
        // where they overlap.
        path = path.united(tail);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 40));
        painter.drawPath(path.translated(0, 2)); // elevation 2
        painter.setBrush(ui::themed(this, 0xFF1E2021, 0xFFF5F5F5));
        painter.drawPath(path);
    }

private:
    int m_tailX = 0;
};

// The layer of a shown bubble. It is keyed by the hint's title and belongs to the tooltip that
// shows it now: a list that builds the anchor's row anew hands the open bubble to the new row's
// tooltip instead of stacking a second one, and a bubble whose tooltip is gone for good closes.
class TooltipRoute : public OverlayRoute
{
public:
    TooltipRoute(QVTooltip *owner, QString key)
        : OverlayRoute({ .barrierColor = Qt::transparent, .barrierDismissible = false })
        , m_owner(owner)
        , m_key(std::move(key))
    { }

    const QString &key() const { return m_key; }
    QVTooltip *owner() const { return m_owner; }
    bool checked() const { return m_checked; }
    void setChecked(bool checked) { m_checked = checked; }

    void adopt(QVTooltip *owner)
    {
        // contentGeometry() measures from the owner, so the new owner is set before the content is
        // placed.
        m_owner = owner;
        placeContent();
    }
    // The owner ends; unless another tooltip adopts the bubble before the next turn of the event
    // loop, it closes.
    void release(const QVTooltip *owner)
    {
        // A tooltip that has already handed its bubble on must not take it from the new owner.
        if (m_owner != owner)
            return;
        m_owner = nullptr;
        // The route is the timer's context object, so the call is dropped if the route is
        // destroyed first.
        QTimer::singleShot(0, this, [this] {
            if (!m_owner && !isClosing())
                close();
        });
    }

protected:
    QRect contentGeometry() const override
    {
        // Between release and adoption there is no anchor to measure, so the bubble stays where it
        // is.
        if (!content() || !m_owner)
            return content() ? content()->geometry() : QRect();
        const QSize size(bubbleWidth, content()->heightForWidth(bubbleWidth));
        const QPoint anchorBottom =
            mapFromGlobal(m_owner->mapToGlobal(QPoint(m_owner->width() / 2, m_owner->height())));
        // Centres the bubble under the anchor but keeps 8 pixels from the layer's sides. In a
        // layer 1000 wide, an anchor centre at 100 gives 100 - 250 = -150, raised to 8, and a
        // centre at 900 gives 650, lowered to 492. In a layer narrower than 516 the upper bound
        // becomes 8 too, which keeps the clamp valid.
        const int x = std::clamp(anchorBottom.x() - size.width() / 2, tooltipMargin,
                                 std::max(tooltipMargin, width() - size.width() - tooltipMargin));
        // The tail is given relative to the bubble, so it still points at the anchor after the
        // bubble was pushed sideways: with the centre at 100 and x at 8 it is 92. The cast relies
        // on the content being a Bubble, as showBubble() sets it.
        static_cast<Bubble *>(content())->setTailX(anchorBottom.x() - x);
        return QRect(QPoint(x, anchorBottom.y()), size);
    }

private:
    QPointer<QVTooltip> m_owner;
    QString m_key;
    bool m_checked = false;
};

TooltipRoute *openBubble(const QWidget *context, const QString &key)
{
    for (OverlayRoute *route : RootNavigator::of(context)->routes()) {
        auto *bubble = dynamic_cast<TooltipRoute *>(route);
        // A closing bubble is passed over, since adopting it would leave the new owner with a
        // layer about to vanish. Two hints with the same title count as one.
        if (bubble && !bubble->isClosing() && bubble->key() == key)
            return bubble;
    }
    return nullptr;
}
} // namespace

QVTooltip::QVTooltip(QWidget *anchor, const QString &title, const QString &description,
                     const QString &linkAddress, QVTooltipController *controller,
                     std::function<void(bool)> onClose, QWidget *parent)
    : QWidget(parent)
    , m_title(title)
    , m_description(description)
    , m_link(linkAddress)
    , m_controller(controller)
    , m_onClose(std::move(onClose))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (anchor)
        layout->addWidget(anchor);
    // The bubble is opened only by the controller's signal, so without a controller the tooltip
    // merely holds its anchor.
    if (controller) {
        connect(controller, &QVTooltipController::showRequested, this, &QVTooltip::showBubble);
        connect(controller, &QVTooltipController::hideRequested, this, &QVTooltip::hideBubble);
    }
}

QVTooltip::~QVTooltip()
{
    // A list may replace the row that holds the anchor at any time; its bubble goes with it rather
    // than staying modal with nothing left that could close it.
    if (auto *route = static_cast<TooltipRoute *>(m_route.data()))
        route->release(this);
    // The controller may outlive the tooltip and would otherwise go on reporting a shown hint.
    if (m_controller)
        m_controller->m_shown = false;
}

QWidget *QVTooltip::bubble() const
{
    return m_route ? m_route->content() : nullptr;
}

void QVTooltip::showBubble()
{
    // A second request for a bubble this tooltip already owns changes nothing. The cast holds
    // because m_route is only ever given a TooltipRoute.
    if (m_route && static_cast<TooltipRoute *>(m_route.data())->owner() == this)
        return;
    // A hint waits while a dialog, sheet or menu is open over the pages: on top of it, it would
    // cover what that layer asks and take the clicks meant for it.
    RootNavigator *navigator = RootNavigator::of(this);
    const QList<OverlayRoute *> layers = navigator->routes();
    // Other hint bubbles do not count as cover, so hints with different titles can be open
    // together.
    const bool covered = std::any_of(layers.cbegin(), layers.cend(), [](OverlayRoute *layer) {
        return dynamic_cast<TooltipRoute *>(layer) == nullptr;
    });
    m_waitsForLayers = covered;
    if (covered) {
        // The connection is made once and lasts as long as the tooltip; m_waitsForLayers decides
        // whether a change of layers matters. Each change runs showBubble() again, which goes on
        // waiting while another covering layer remains.
        if (!m_layersWatched) {
            m_layersWatched = true;
            connect(navigator, &RootNavigator::routesChanged, this, [this] {
                if (m_waitsForLayers)
                    showBubble();
            });
        }
        // A waiting hint already counts as shown, and hiding it through the controller cancels the
        // wait.
        if (m_controller)
            m_controller->m_shown = true;
        return;
    }
    if (TooltipRoute *open = openBubble(this, m_title)) {
        open->adopt(this);
        m_route = open;
        if (m_controller)
            m_controller->m_shown = true;
        return;
    }
    auto *bubble = new Bubble;
    auto *outer = new QVBoxLayout(bubble);
    outer->setContentsMargins(tooltipPadding, tooltipPadding + tailLength, tooltipPadding, tooltipPadding);
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    outer->addLayout(row);

    auto *column = new QVBoxLayout;
    column->setSpacing(0);
    auto *title = new QLabel(m_title);
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    title->setFont(ui::font(16, 700));
    title->setStyleSheet(QStringLiteral("color: %1").arg(textColor(this).name()));
    column->addWidget(title);
    column->addSpacing(6);

    auto *description = new QLabel;
    description->setObjectName(QStringLiteral("tooltipDescription"));
    description->setTextFormat(Qt::RichText);
    description->setWordWrap(true);
    description->setFont(ui::font(14));
    // The label renders rich text, so the texts and the address are escaped to keep characters
    // such as < or & literal. Passing all four to one arg() call fills the places in a single
    // pass, so a %1 inside a description is not replaced in turn.
    description->setText(
        QStringLiteral("<span style=\"color:%1\">%2</span> <a href=\"%3\" style=\"color:#66A1FF; "
                       "font-weight:600; text-decoration:underline\">%4</a>")
            .arg(textColor(this).name(), m_description.toHtmlEscaped(), m_link.toHtmlEscaped(),
                 translate(QStringLiteral("learn_more")).toHtmlEscaped()));
    description->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    connect(description, &QLabel::linkActivated, this, [this] { LinkOpener::open(this, m_link); });
    column->addWidget(description);
    column->addSpacing(12);

    auto *checkRow = new QHBoxLayout;
    checkRow->setSpacing(8);
    // The route is created before the bubble is finished because the callbacks of the check box
    // and the close icon refer to it.
    auto *route = new TooltipRoute(this, m_title);
    checkRow->addWidget(new RoundCheckBox([layer = QPointer<TooltipRoute>(route)](bool checked) {
        // The tick is kept in the layer so that it survives a change of owner.
        if (layer)
            layer->setChecked(checked);
    }));
    auto *dontShow = new QLabel(translate(QStringLiteral("dont_show_again")));
    dontShow->setTextFormat(Qt::PlainText);
    dontShow->setFont(ui::font(14));
    dontShow->setStyleSheet(QStringLiteral("color: %1").arg(textColor(this).name()));
    checkRow->addWidget(dontShow);
    checkRow->addStretch(1);
    column->addLayout(checkRow);
    row->addLayout(column, 1);

    auto *closeIcon = new QWidget;
    closeIcon->setFixedSize(24, 24);
    closeIcon->setObjectName(QStringLiteral("tooltipCloseIcon"));
    auto *close = new TapArea(closeIcon);
    close->setObjectName(QStringLiteral("tooltipClose"));
    close->setAccessibleName(translate(QStringLiteral("close")));
    close->setHitTestBehavior(HitTestBehavior::opaque);
    close->setMouseCursor(Qt::PointingHandCursor);
    // The tap runs a moment after the click: it reports to whichever tooltip holds the bubble then,
    // and closes the bubble even when none does.
    close->setOnTap([layer = QPointer<TooltipRoute>(route), onClose = m_onClose] {
        // Further taps while the layer closes are ignored, so the check box is not reported twice.
        if (!layer || layer->isClosing())
            return;
        QVTooltip *owner = layer->owner();
        const std::function<void(bool)> report = owner ? owner->m_onClose : onClose;
        if (report)
            report(layer->checked());
        if (owner && owner->m_controller)
            owner->m_controller->hide();
        // Hiding through the controller may have closed the layer already; this covers a bubble
        // without an owner or a controller.
        if (layer && !layer->isClosing())
            layer->close();
    });
    row->addWidget(close, 0, Qt::AlignTop);

    // The close icon is painted by a small child that draws it in the text colour.
    class CloseGlyph : public QWidget
    {
    public:
        explicit CloseGlyph(QWidget *parent)
            : QWidget(parent)
        {
            setGeometry(parent->rect());
            // Mouse events pass through the glyph to the widgets below, so the tap area still gets
            // the click.
            setAttribute(Qt::WA_TransparentForMouseEvents);
        }

    protected:
        void paintEvent(QPaintEvent *) override
        {
            QPainter painter(this);
            ui::paintIcon(painter, UiIcons::close(), QRectF(rect()), textColor(this));
        }
    };
    // The parent, closeIcon, owns the glyph and deletes it.
    new CloseGlyph(closeIcon);

    route->setContent(bubble);
    m_route = route;
    if (m_controller)
        m_controller->m_shown = true;
    // The push comes last, when the content, m_route and the shown flag are all in place for
    // whatever reacts to the new layer.
    RootNavigator::of(this)->push(route);
}

void QVTooltip::hideBubble()
{
    // Clearing this first cancels a show that is still waiting, so closing the covering layer
    // later does not bring up a hidden hint.
    m_waitsForLayers = false;
    if (m_controller)
        m_controller->m_shown = false;
    // A bubble handed on to another tooltip is that one's to close.
    if (m_route && !m_route->isClosing() && static_cast<TooltipRoute *>(m_route.data())->owner() == this)
        m_route->close();
    // The pointer is dropped even for a bubble that now has another owner, so the next request
    // starts afresh.
    m_route = nullptr;
}

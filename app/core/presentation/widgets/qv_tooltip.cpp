#include "core/presentation/widgets/qv_tooltip.h"

#include "core/common/localization/localization.h"
#include "core/presentation/accessibility/accessible_description.h"
#include "core/presentation/widgets/link_opener.h"
#include "core/presentation/widgets/overlay_route.h"
#include "core/presentation/widgets/root_navigator.h"
#include "core/presentation/widgets/tap_area.h"
#include "core/presentation/widgets/ui_icons.h"
#include "core/presentation/widgets/ui_style.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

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
    explicit RoundCheckBox(std::function<void(bool)> onChange)
        : m_onChange(std::move(onChange))
    {
        setFixedSize(16, 16);
        setCursor(Qt::PointingHandCursor);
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
        if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
            return;
        toggle();
    }
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor grey = QColor::fromRgba(0xFFB1B1B1);
        painter.setPen(QPen(grey, 2));
        painter.setBrush(m_checked ? grey : QColor(Qt::transparent));
        painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        if (m_checked)
            ui::paintIcon(painter, UiIcons::done(), QRectF(rect()).adjusted(3, 3, -3, -3),
                          ui::themed(this, 0xFF000000, 0xFFFFFFFF));
    }

private:
    void toggle()
    {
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
        const QRectF box = QRectF(rect()).adjusted(0, tailLength, 0, 0);
        QPainterPath path;
        path.addRoundedRect(box, tooltipRadius, tooltipRadius);
        const qreal x = std::clamp<qreal>(m_tailX, tooltipRadius + tailBase / 2.0,
                                          width() - tooltipRadius - tailBase / 2.0);
        QPainterPath tail;
        tail.moveTo(x - tailBase / 2.0, box.top() + 1);
        tail.lineTo(x, 0);
        tail.lineTo(x + tailBase / 2.0, box.top() + 1);
        tail.closeSubpath();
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

class TooltipRoute : public OverlayRoute
{
public:
    TooltipRoute(QWidget *anchor)
        : OverlayRoute({ .barrierColor = Qt::transparent, .barrierDismissible = false })
        , m_anchor(anchor)
    { }

protected:
    QRect contentGeometry() const override
    {
        if (!content() || !m_anchor)
            return {};
        const QSize size(bubbleWidth, content()->heightForWidth(bubbleWidth));
        const QPoint anchorBottom =
            mapFromGlobal(m_anchor->mapToGlobal(QPoint(m_anchor->width() / 2, m_anchor->height())));
        const int x = std::clamp(anchorBottom.x() - size.width() / 2, tooltipMargin,
                                 std::max(tooltipMargin, width() - size.width() - tooltipMargin));
        static_cast<Bubble *>(content())->setTailX(anchorBottom.x() - x);
        return QRect(QPoint(x, anchorBottom.y()), size);
    }

private:
    QPointer<QWidget> m_anchor;
};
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
    if (controller) {
        connect(controller, &QVTooltipController::showRequested, this, &QVTooltip::showBubble);
        connect(controller, &QVTooltipController::hideRequested, this, &QVTooltip::hideBubble);
    }
}

QWidget *QVTooltip::bubble() const
{
    return m_route ? m_route->content() : nullptr;
}

void QVTooltip::showBubble()
{
    if (m_route)
        return;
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
    checkRow->addWidget(new RoundCheckBox([this](bool checked) { m_checked = checked; }));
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
    close->setOnTap([tooltip = QPointer<QVTooltip>(this)] {
        if (!tooltip)
            return;
        if (tooltip->m_onClose)
            tooltip->m_onClose(tooltip->m_checked);
        if (tooltip->m_controller)
            tooltip->m_controller->hide();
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
            setAttribute(Qt::WA_TransparentForMouseEvents);
        }

    protected:
        void paintEvent(QPaintEvent *) override
        {
            QPainter painter(this);
            ui::paintIcon(painter, UiIcons::close(), QRectF(rect()), textColor(this));
        }
    };
    new CloseGlyph(closeIcon);

    m_checked = false;
    auto *route = new TooltipRoute(this);
    route->setContent(bubble);
    m_route = route;
    if (m_controller)
        m_controller->m_shown = true;
    RootNavigator::of(this)->push(route);
}

void QVTooltip::hideBubble()
{
    if (m_controller)
        m_controller->m_shown = false;
    if (m_route)
        m_route->close();
    m_route = nullptr;
}

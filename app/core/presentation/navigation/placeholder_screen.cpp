/*
 * Shows a route's name and location centred in an otherwise empty page. The constructor lays out
 * the two labels, and `paintEvent` draws the rounded panel behind them when asked for. Both use
 * the same border and margin constants, so the labels stay inside the painted frame.
 */
#include "core/presentation/navigation/placeholder_screen.h"

#include "core/presentation/desktop/desktop_style.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace {
// A strip at the right edge that stays outside the painted panel.
constexpr int rightMargin = 8;
constexpr qreal placeholderRadius = 24;
constexpr int borderWidth = 10;
} // namespace

PlaceholderScreen::PlaceholderScreen(const QString &routeName, const QString &location, bool rounded,
                                     QWidget *parent)
    : QWidget(parent)
    , m_routeName(routeName)
    , m_rounded(rounded)
{
    setObjectName(QStringLiteral("PlaceholderScreen"));
    auto *layout = new QVBoxLayout(this);
    // The right side adds the strip outside the panel: 10 + 8 = 18 pixels, against 10 on the other
    // sides.
    if (rounded)
        layout->setContentsMargins(borderWidth, borderWidth, borderWidth + rightMargin, borderWidth);
    // This stretch and the one at the end share the spare height equally, which centres the labels
    // vertically.
    layout->addStretch();
    auto *title = new QLabel(routeName);
    title->setAlignment(Qt::AlignCenter);
    title->setFont(DesktopStyle::font(22, 700));
    layout->addWidget(title);
    auto *path = new QLabel(location);
    path->setAlignment(Qt::AlignCenter);
    path->setFont(DesktopStyle::font(13));
    path->setForegroundRole(QPalette::PlaceholderText);
    path->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(path);
    layout->addStretch();
}

void PlaceholderScreen::paintEvent(QPaintEvent *)
{
    if (!m_rounded)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // For a widget 400 wide the panel spans 0 to 392 and the inner area 10 to 382.
    const QRectF panel = QRectF(rect()).adjusted(0, 0, -rightMargin, 0);
    QPainterPath path;
    path.addRoundedRect(panel, placeholderRadius, placeholderRadius);
    painter.fillPath(path, DesktopStyle::roundedScreenBorder(this));
    // Painted over the filled panel, leaving a ring 10 wide. The radius shrinks by the same
    // amount, 24 - 10 = 14, so the ring keeps its width around the corners.
    QPainterPath inner;
    inner.addRoundedRect(panel.adjusted(borderWidth, borderWidth, -borderWidth, -borderWidth),
                         placeholderRadius - borderWidth, placeholderRadius - borderWidth);
    painter.fillPath(inner, DesktopStyle::barBackground(this));
}

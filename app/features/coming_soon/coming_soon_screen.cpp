/*
 * Lays out and paints a placeholder page and registers its route. The label and the picture are
 * child widgets, while the box behind them is painted by the body itself. Box and picture
 * positions are computed afresh from the label's size hint, so resizing and painting agree without
 * any stored geometry.
 */
#include "features/coming_soon/coming_soon_screen.h"

#include "core/common/localization/localization.h"
#include "core/presentation/navigation/feature_context.h"
#include "core/presentation/navigation/route_paths.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/svg_view.h"
#include "core/presentation/widgets/ui_style.h"

#include <QtGui/QPainter>
#include <QtWidgets/QLabel>

namespace {
constexpr int boxPadding = 56;
constexpr int boxRadius = 24;
} // namespace

ComingSoonBody::ComingSoonBody(QWidget *parent)
    : QWidget(parent)
    , m_text(new QLabel(translate(QStringLiteral("coming_soon")), this))
    , m_picture(new SvgView(QStringLiteral("assets/images/popup/not_found.svg"), pictureSize, pictureSize,
                            BoxFit::contain, this))
{
    m_text->setTextFormat(Qt::PlainText);
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setFont(ui::font(40, 700));
    m_picture->raise();
    // The box colour is picked during painting, so a theme change needs update() as well as the
    // label's new palette.
    ThemeHolder::follow(this, [this] {
        QPalette palette = m_text->palette();
        palette.setColor(QPalette::WindowText, ui::appColors(this).contrastTextColor);
        m_text->setPalette(palette);
        update();
    });
}

QRect ComingSoonBody::boxRect() const
{
    // With a text of 300 by 50 in a body of 1000 by 700, the box is 412 by 162 and starts at (294,
    // 319), 50 pixels below the exact centre.
    const QSize text = m_text->sizeHint();
    const QSize box(text.width() + 2 * boxPadding, text.height() + 2 * boxPadding);
    // Centred, a little low: the picture stands out over the top right corner.
    return QRect(QPoint((width() - box.width()) / 2, (height() - box.height() + pictureSize / 2) / 2), box);
}

QRect ComingSoonBody::pictureRect() const
{
    const QRect box = boxRect();
    // Puts the picture's middle on the box's top right corner, half of it reaching past each edge.
    return QRect(box.right() - pictureSize / 2, box.top() - pictureSize / 2, pictureSize, pictureSize);
}

void ComingSoonBody::resizeEvent(QResizeEvent *)
{
    const QRect box = boxRect();
    m_text->setGeometry(box.adjusted(boxPadding, boxPadding, -boxPadding, -boxPadding));
    m_picture->setGeometry(pictureRect());
}

void ComingSoonBody::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ui::themed(this, 0xFF383B40, 0xFFFFFFFF));
    painter.drawRoundedRect(QRectF(boxRect()), boxRadius, boxRadius);
}

void installComingSoon(FeatureContext &context)
{
    context.routes().add(RoutePaths::comingSoon, [](const RouteMatch &) { return new ComingSoonScreen; });
}

/*
 * Loads an SVG through a renderer owned by the widget and paints it centred, scaled by the chosen
 * fit. A picture that failed to load paints nothing and gives an invalid size hint.
 */
#include "core/presentation/widgets/svg_view.h"

#include <QtGui/QPainter>
#include <QtSvg/QSvgRenderer>

namespace {
QString resourcePath(const QString &assetPath)
{
    // Resource and absolute paths pass unchanged; others are looked up in the resources.
    if (assetPath.startsWith(QLatin1Char(':')) || assetPath.startsWith(QLatin1Char('/')))
        return assetPath;
    return QStringLiteral(":/") + assetPath;
}
} // namespace

SvgView::SvgView(const QString &assetPath, std::optional<int> width, std::optional<int> height, BoxFit fit,
                 QWidget *parent)
    : QWidget(parent)
    , m_renderer(new QSvgRenderer(resourcePath(assetPath), this))
    , m_fit(fit)
{
    // A dimension that is not given stays free for the layout.
    if (width)
        setFixedWidth(*width);
    if (height)
        setFixedHeight(*height);
    connect(m_renderer, &QSvgRenderer::repaintNeeded, this, qOverload<>(&QWidget::update));
}

bool SvgView::isValid() const
{
    return m_renderer->isValid();
}

QSize SvgView::sizeHint() const
{
    return m_renderer->isValid() ? m_renderer->defaultSize() : QSize();
}

void SvgView::paintEvent(QPaintEvent *)
{
    if (!m_renderer->isValid())
        return;
    QPainter painter(this);
    QSizeF size = m_renderer->viewBoxF().size();
    // Falls back to the default size when the view box is empty.
    if (size.isEmpty())
        size = m_renderer->defaultSize();
    QRectF target = rect();
    if (m_fit != BoxFit::fill && !size.isEmpty()) {
        // For a 100x50 picture in a 40x40 box, contain gives 40x20 and cover 80x40; fill skips
        // this and stretches.
        const QSizeF scaled = size.scaled(
            target.size(), m_fit == BoxFit::contain ? Qt::KeepAspectRatio : Qt::KeepAspectRatioByExpanding);
        target = QRectF(target.center().x() - scaled.width() / 2, target.center().y() - scaled.height() / 2,
                        scaled.width(), scaled.height());
        if (m_fit == BoxFit::cover)
            painter.setClipRect(rect());
    }
    m_renderer->render(&painter, target);
}

/*
 * Paints one icon-font glyph centred in a fixed square box. The setters store the new value and
 * ask for a repaint, and paintEvent then draws from the stored glyph, size and colour.
 */
#include "features/lists/common/glyph_view.h"

#include "core/presentation/icons/icon_helper.h"
#include "core/presentation/theme/theme_holder.h"

#include <QtGui/QPainter>

GlyphView::GlyphView(QChar glyph, int pixelSize, QColor color, QWidget *parent)
    : QWidget(parent)
    , m_glyph(glyph)
    , m_pixelSize(pixelSize)
    , m_color(std::move(color))
{
    setFixedSize(sizeHint());
    // Clicks fall through to the widget beneath, so a glyph inside a tappable area does not
    // swallow its taps.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

GlyphView *GlyphView::inPrimaryColor(QChar glyph, int pixelSize)
{
    // Made without a parent, so the caller must place it in a widget or layout that owns it.
    auto *view = new GlyphView(glyph, pixelSize, QColor());
    ThemeHolder::follow(view, [view] { view->setColor(ThemeHolder::of(view).colorScheme.primary); });
    return view;
}

void GlyphView::setGlyph(QChar glyph)
{
    m_glyph = glyph;
    update();
}

void GlyphView::setColor(const QColor &color)
{
    m_color = color;
    update();
}

QSize GlyphView::sizeHint() const
{
    return QSize(m_pixelSize, m_pixelSize);
}

void GlyphView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(IconHelper::iconFont(m_pixelSize));
    painter.setPen(m_color);
    painter.drawText(rect(), Qt::AlignCenter, QString(m_glyph));
}

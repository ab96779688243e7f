/*
 * Shows a child in a rounded box and paints the box and its shadow from one shared picture. The
 * constructor adds the shadow's room to the requested size, applyTheme() keeps the layout inside
 * that room, and paintEvent() takes the room off again to find the box. The picture and the widget
 * must therefore use the same shadowMargins(). The child is cut at the corners by a mask on
 * m_clip, separately from the painting.
 */
#include "core/presentation/widgets/rounded_popup.h"

#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/rounded_region.h"
#include "core/presentation/widgets/ui_style.h"

#include <QtCore/QCache>
#include <QtGui/QPainter>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QGraphicsDropShadowEffect>

namespace {
constexpr int popupRadius = 24;
constexpr int blurRadius = 20;
constexpr int shadowOffset = 4;

// Keeps its children out of the rounded corners.
class CornerClip : public QWidget
{
protected:
    // A mask does not follow the widget's size, so it is made anew at each resize.
    void resizeEvent(QResizeEvent *) override { setMask(roundedRegion(size(), popupRadius)); }
};

void paintBox(QPainter &painter, QSizeF size, const QColor &background, bool dark)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(dark ? QPen(Qt::black, 1) : QPen(Qt::NoPen));
    painter.setBrush(background);
    // The half-pixel inset puts the centre of the 1-pixel pen in the middle of the outermost
    // pixels; on the edge itself, half of the line would fall outside.
    painter.drawRoundedRect(QRectF(QPointF(0, 0), size).adjusted(0.5, 0.5, -0.5, -0.5), popupRadius,
                            popupRadius);
}

// The box alone, which the shadow effect below takes its shape from.
class BoxShape : public QWidget
{
public:
    BoxShape(QColor background, bool dark)
        : m_background(background)
        , m_dark(dark)
    { }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        paintBox(painter, size(), m_background, m_dark);
    }

private:
    QColor m_background;
    bool m_dark;
};

// The box with its shadow, drawn once by the shadow effect itself (so it looks as a live effect
// would) and kept for every popup of the same size and look.
QPixmap boxWithShadow(QSize box, const QColor &background, bool dark, qreal ratio)
{
    // Each picture has the default cost of 1, so 16 are kept and the least recently used goes
    // first.
    static QCache<QString, QPixmap> cache(16);
    // The key must name everything that changes the picture; a new input to the drawing belongs
    // here too.
    const QString key = QStringLiteral("%1x%2 %3 %4 %5")
                            .arg(box.width())
                            .arg(box.height())
                            .arg(background.rgba())
                            .arg(dark)
                            .arg(ratio);
    if (const QPixmap *found = cache.object(key))
        return *found;
    const QMargins margins = RoundedPopup::shadowMargins();
    QWidget holder;
    holder.setAttribute(Qt::WA_DontShowOnScreen);
    holder.resize(box.grownBy(margins));
    auto *shape = new BoxShape(background, dark);
    // The holder lives on the stack and deletes the shape, and with it the effect, on return.
    shape->setParent(&holder);
    shape->setGeometry(QRect(QPoint(margins.left(), margins.top()), box));
    auto *shadow = new QGraphicsDropShadowEffect(shape);
    shadow->setOffset(0, shadowOffset);
    shadow->setBlurRadius(blurRadius);
    shadow->setColor(QColor(0, 0, 0, dark ? 191 : 64));
    shape->setGraphicsEffect(shadow);
    // The image is measured in device pixels: a 200x100 box has a 240x140 holder, which at ratio 2
    // needs 480x280.
    QImage image(holder.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    // Drawing only the children leaves out the holder's own background, which would fill the
    // transparent room around the shadow.
    holder.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    auto *made = new QPixmap(QPixmap::fromImage(std::move(image)));
    // The cache owns the pointer after insert() and may delete it, so the copy is taken first.
    const QPixmap result = *made;
    cache.insert(key, made);
    return result;
}
} // namespace

RoundedPopup::RoundedPopup(int width, std::optional<int> height, QWidget *child,
                           std::optional<QColor> background, QWidget *parent)
    : QWidget(parent)
    , m_background(background)
    , m_clip(new CornerClip)
{
    const QMargins margins = shadowMargins();
    setFixedWidth(width + margins.left() + margins.right());
    if (height)
        setFixedHeight(*height + margins.top() + margins.bottom());
    auto *clipLayout = new QVBoxLayout(m_clip);
    clipLayout->setContentsMargins(0, 0, 0, 0);
    clipLayout->addWidget(child);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_clip);
    // applyTheme() works on layout(), so the layout has to be in place before this.
    ThemeHolder::follow(this, [this] { applyTheme(); });
}

// With blur 20 and offset 4 this gives 20 at the sides, 16 above and 24 below, so a popup is 40
// larger than its box both ways.
QMargins RoundedPopup::shadowMargins()
{
    // Where a blur of this radius, moved down by the offset, reaches past the box.
    return QMargins(blurRadius, blurRadius - shadowOffset, blurRadius, blurRadius + shadowOffset);
}

void RoundedPopup::setBackground(std::optional<QColor> background)
{
    m_background = background;
    // A repaint is enough, since the layout's margins depend on the theme and not on the fill.
    update();
}

QRect RoundedPopup::boxRect() const
{
    return rect().marginsRemoved(shadowMargins());
}

QColor RoundedPopup::background() const
{
    return m_background.value_or(ui::themed(this, 0xFF1E2022, 0xFFFFFFFF));
}

void RoundedPopup::applyTheme()
{
    // The border takes its width from the content, as a border does.
    const int border = ui::isDarkMode(this) ? 1 : 0;
    layout()->setContentsMargins(shadowMargins() + QMargins(border, border, border, border));
    update();
}

void RoundedPopup::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect box = boxRect();
    const QPixmap picture =
        boxWithShadow(box.size(), background(), ui::isDarkMode(this), devicePixelRatioF());
    // The picture includes the shadow's room, so it starts at the widget's corner and not at the
    // box's.
    painter.drawPixmap(0, 0, picture);
}

/*
 * Draws a rounded accent-coloured band with a wrapped title beside an optional icon, favourite
 * mark and trailing widget. One function, titleLines, breaks the title for measuring, painting and
 * shownTitle alike, so the height and the drawn lines agree for a given title width. A resize
 * tells the enclosing layout that the geometry may have changed, as the height follows from the
 * width. Theme colours are looked up during painting, so a theme change needs only a repaint.
 */
#include "core/presentation/widgets/list_header.h"

#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/ui_icons.h"
#include "core/presentation/widgets/ui_style.h"

#include <QtGui/QFontDatabase>
#include <QtGui/QPainter>
#include <QtGui/QTextLayout>
#include <QtWidgets/QBoxLayout>

namespace {
constexpr int headerOuterMargin = 8;
constexpr int innerLeft = 16;
constexpr int titleVertical = 20;
constexpr int maxLines = 3;
constexpr qreal titleSize = 18;
constexpr qreal lineHeight = 1.25;

QColor foreground(const QWidget *widget)
{
    return ui::themed(widget, 0xFF1E2021, 0xFFFFFFFF);
}

// Lays out `text` in at most three lines of `width`, the last cut with an ellipsis.
QStringList titleLines(const QString &text, int width)
{
    QStringList lines;
    // The width left after margins and side widgets can be zero or less, and then gives no lines.
    if (width <= 0)
        return lines;
    const QFont font = ui::font(titleSize, 700);
    QTextLayout layout(text, font);
    layout.beginLayout();
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // The line gets its text range from this width; textStart and textLength mean nothing
        // before it.
        line.setLineWidth(width);
        if (lines.size() == maxLines - 1) {
            // The third line takes all the remaining text, not just what fits, so that elidedText
            // sees the overflow and adds the ellipsis; a rest that fits stays whole.
            const QString rest = text.mid(line.textStart()).simplified();
            lines.append(QFontMetrics(font).elidedText(rest, Qt::ElideRight, width));
            break;
        }
        lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}
} // namespace

class ListHeader::Title : public QWidget
{
public:
    explicit Title(const QString &text)
        : m_text(text)
    {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }

    QString text() const { return m_text; }
    QStringList lines(int width) const { return titleLines(m_text, width); }
    int heightFor(int width) const
    {
        // No lines still count as one, so the height never drops below 63: one line gives
        // ceil(22.5) + 40 = 63, three give ceil(67.5) + 40 = 108.
        const int count = std::max<int>(1, static_cast<int>(lines(width).size()));
        return static_cast<int>(std::ceil(count * titleSize * lineHeight)) + 2 * titleVertical;
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return heightFor(width); }
    QSize sizeHint() const override { return QSize(200, heightFor(200)); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // This has to be the font titleLines measures with, or lines broken to fit could run past
        // the width.
        painter.setFont(ui::font(titleSize, 700));
        painter.setPen(foreground(this));
        const qreal lineBox = titleSize * lineHeight;
        // The line boxes start at 20, 42.5 and 65; y stays fractional so that rounding does not
        // add up over the lines.
        qreal y = titleVertical;
        for (const QString &line : lines(width())) {
            painter.drawText(QRectF(0, y, width(), lineBox), Qt::AlignLeft | Qt::AlignVCenter, line);
            y += lineBox;
        }
    }

private:
    QString m_text;
};

class ListHeader::Glyph : public QWidget
{
public:
    Glyph(const QIcon &icon, int size, std::function<QColor(const QWidget *)> color)
        : m_icon(icon)
        , m_color(std::move(color))
    {
        setFixedSize(size, size);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        ui::paintIcon(painter, m_icon, QRectF(rect()), m_color(this));
    }

private:
    QIcon m_icon;
    // Called at each paint with this glyph, so that the icon takes the colour of the current
    // theme.
    std::function<QColor(const QWidget *)> m_color;
};

namespace {
// The favourite mark: the application icon font's glyph when the font is there, else the star.
class FavoriteMark : public QWidget
{
public:
    FavoriteMark() { setFixedSize(14, 14); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor color = QColor::fromRgba(0xFFFFAB40);
        // Looked up once, at the first paint of any mark; a font registered after that is not
        // noticed.
        static const bool hasFont = QFontDatabase::families().contains(QStringLiteral("QuorvelIcons"));
        if (hasFont) {
            QFont font(QStringLiteral("QuorvelIcons"));
            font.setPixelSize(14);
            painter.setFont(font);
            painter.setPen(color);
            painter.drawText(rect(), Qt::AlignCenter, QString(QChar(0xE801)));
            return;
        }
        ui::paintIcon(painter, UiIcons::favoriteMark(), QRectF(rect()), color);
    }
};
} // namespace

ListHeader::ListHeader(const QString &title, const QIcon &icon, bool isFavorite, QWidget *trailing,
                       QWidget *parent)
    : QWidget(parent)
    , m_title(new Title(title))
    , m_trailing(trailing)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(headerOuterMargin + innerLeft, headerOuterMargin, headerOuterMargin, 0);
    row->setSpacing(0);
    if (!icon.isNull()) {
        m_icon = new Glyph(icon, 20, foreground);
        row->addWidget(m_icon, 0, Qt::AlignVCenter);
        row->addSpacing(16);
    }
    row->addWidget(m_title, 1);
    if (isFavorite) {
        row->addSpacing(16);
        auto *mark = new FavoriteMark;
        mark->setObjectName(QStringLiteral("favoriteMark"));
        row->addWidget(mark, 0, Qt::AlignVCenter);
    }
    if (trailing) {
        row->addWidget(trailing, 0, Qt::AlignVCenter);
        row->addSpacing(8);
    }
    ThemeHolder::follow(this, [this] { update(); });
}

QString ListHeader::title() const
{
    return m_title->text();
}

QString ListHeader::shownTitle() const
{
    return m_title->lines(m_title->width()).join(QLatin1Char('\n'));
}

int ListHeader::heightForWidth(int width) const
{
    // With an icon and no trailing widget, a width of 400 leaves 400 - 16 - 16 - 36 = 332 for the
    // title.
    int titleWidth = width - 2 * headerOuterMargin - innerLeft;
    if (m_icon)
        titleWidth -= 20 + 16;
    if (m_trailing)
        titleWidth -= m_trailing->sizeHint().width() + 8;
    return headerOuterMargin + m_title->heightFor(titleWidth);
}

QSize ListHeader::sizeHint() const
{
    return QSize(400, heightForWidth(400));
}

void ListHeader::resizeEvent(QResizeEvent *)
{
    updateGeometry();
}

void ListHeader::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ui::appColors(this).accentColor);
    // The band keeps 8 pixels free at the left, top and right but reaches the bottom edge; the
    // child widgets paint over it afterwards.
    painter.drawRoundedRect(
        QRectF(rect()).adjusted(headerOuterMargin, headerOuterMargin, -headerOuterMargin, 0), 24, 24);
}

/*
 * Shows a section title as a rounded label at the left of its row, normally as wide as the title
 * on one line plus margins. The label paints its own background and then lets QLabel draw the text
 * over it.
 */
#include "core/presentation/widgets/list_section_header.h"

#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/ui_style.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

#include <cmath>

class ListSectionHeader::Label : public QLabel
{
public:
    explicit Label(const QString &text)
        : QLabel(text)
    {
        setTextFormat(Qt::PlainText);
        setWordWrap(true);
        setFont(ui::font(16, 600));
        setContentsMargins(16, 7, 16, 6);
        ThemeHolder::follow(this, [this] { applyTheme(); });
    }

    void applyTheme()
    {
        ui::setTextColor(this, ui::appColors(this).accentColor);
        update();
    }

    // A word-wrapped label's own hint wraps at a width of its choosing, far narrower than a list's;
    // the title asks for its width on one line and wraps only where the header is narrower.
    QSize sizeHint() const override
    {
        const QMargins margins = contentsMargins();
        // An advance of 80.3 gives 81 + 16 + 16 + 1 = 114; rounding up and the spare pixel keep a
        // title from wrapping at its own hint.
        const int width = int(std::ceil(QFontMetricsF(font()).horizontalAdvance(text()))) + margins.left() +
            margins.right() + 1;
        return { width, heightForWidth(width) };
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        {
            // This painter must end with its block, since QLabel::paintEvent opens another on the
            // same widget.
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(ui::themed(this, 0xFF2C2D2E, 0xFFFFFFFF));
            const qreal radius = std::min<qreal>(24, height() / 2.0);
            painter.drawRoundedRect(QRectF(rect()), radius, radius);
        }
        QLabel::paintEvent(event);
    }
};

ListSectionHeader::ListSectionHeader(const QString &title, QMargins padding, QWidget *parent)
    : QWidget(parent)
    , m_label(new Label(title))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The padding sits on the widget, where padding() reads it back; the layout's own margins are
    // zero so that they do not add to it.
    setContentsMargins(padding);
    layout->addWidget(m_label, 0, Qt::AlignLeft);
    layout->addStretch(1);
}

QString ListSectionHeader::title() const
{
    return m_label->text();
}

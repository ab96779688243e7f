/*
 * Paints a rounded card, with a coloured border while it is chosen or current, and calls a stored
 * handler when tapped. A tap does not change the mark: the owner answers with setSelected, so the
 * card follows the owner's state. Clicks and callers of tap() take the same path.
 */
#include "features/file_selection/file_selection_list_item.h"

#include "core/presentation/icons/icon_helper.h"
#include "core/presentation/theme/theme_holder.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

FileSelectionListItem::FileSelectionListItem(const QString &name, bool selected, std::function<void()> onTap,
                                             QWidget *parent)
    : QWidget(parent)
    , m_selected(selected)
    , m_onTap(std::move(onTap))
{
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(name);
}

FileSelectionListItem::FileSelectionListItem(QChar icon, const QString &name, bool selected,
                                             std::function<void()> onTap, QWidget *parent)
    : FileSelectionListItem(name, selected, std::move(onTap), parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 8, 10, 8);
    row->setSpacing(12);
    auto *glyph = new QLabel(QString(icon));
    glyph->setFont(IconHelper::iconFont(24));
    glyph->setAlignment(Qt::AlignCenter);
    glyph->setFixedSize(40, 40);
    glyph->setStyleSheet(QStringLiteral("background: #2b2b2b; color: #d9d9d9; border-radius: 8px;"));
    row->addWidget(glyph);
    auto *title = new QLabel;
    QFont font = title->font();
    font.setBold(true);
    title->setFont(font);
    // Measured with the bold font the label uses. The cut is made once, at 420, and does not
    // follow later resizes, so the tooltip carries the full name.
    title->setText(QFontMetrics(font).elidedText(name, Qt::ElideRight, 420));
    title->setToolTip(name);
    // The card's own colours, whatever the surrounding palette says.
    ThemeHolder::follow(title, [title] {
        QPalette palette = title->palette();
        palette.setColor(QPalette::WindowText,
                         ThemeHolder::of(title).isDark() ? QColor(0xFFE6E6E6) : QColor(0xFF1F1F1F));
        title->setPalette(palette);
    });
    row->addWidget(title, 1);
}

QColor FileSelectionListItem::borderColor() const
{
    // Chosen is tested first, so being current matters only for an unchosen row.
    return m_selected ? QColor(0xFF66A1FF) : (m_current ? QColor(0x8066A1FF) : QColor(Qt::transparent));
}

void FileSelectionListItem::setSelected(bool selected)
{
    // The popup calls this for all its rows after a toggle; rows whose mark stays the same skip
    // the repaint.
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

void FileSelectionListItem::setCurrent(bool current)
{
    m_current = current;
    update();
}

void FileSelectionListItem::tap()
{
    if (m_onTap)
        m_onTap();
}

void FileSelectionListItem::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = ThemeHolder::of(this).isDark();
    painter.setBrush(dark ? QColor(0xFF1F1F1F) : QColor(0xFFF2F2F2));
    painter.setPen(QPen(borderColor(), 2));
    // Half of the 2-wide pen falls outside the outline, so the rectangle shrinks by 1 on each side
    // to keep the border from being clipped: a card of 100 x 56 is outlined at 98 x 54.
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 12, 12);
}

void FileSelectionListItem::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    // Only a release inside the card counts, so pressing and then dragging off it cancels the tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        tap();
}

/*
 * Builds one tappable row of a picker: an svg icon or font glyph beside a wrapped title. The
 * constructor makes the child widgets once and leaves their colours to a theme callback, while the
 * row itself paints the selection highlight beneath them. A left-button release inside the row and
 * a direct call of the tap method both end in the stored callback.
 */
#include "features/popup/object_selection/object_selection_row.h"

#include "core/presentation/icons/icon_helper.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/svg_view.h"
#include "core/presentation/widgets/ui_style.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

namespace {

QColor textColor(bool selected, bool dark)
{
    // On a light theme selection shows only in the painted highlight; the title turns blue on a
    // dark theme alone.
    if (!dark)
        return QColor(0xFF474747);
    return selected ? QColor(0xFF66A1FF) : QColor(0xFFD9D9D9);
}

} // namespace

ObjectSelectionRow::ObjectSelectionRow(SelectionListItem item, bool selected, bool enabled,
                                       std::function<void()> onTap, QWidget *parent)
    : QWidget(parent)
    , m_item(std::move(item))
    , m_selected(selected)
    , m_enabled(enabled)
    , m_onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("ObjectSelectionRow"));
    auto *row = new QHBoxLayout(this);
    // Room on the left for the expand arrow that the tree lays over the row.
    row->setContentsMargins(26, 6, 12, 6);
    row->setSpacing(12);
    QWidget *icon = nullptr;
    QLabel *glyph = nullptr;
    // An svg wins over the font glyph. The glyph pointer then stays null, which the theme callback
    // tests before it colours the icon.
    if (m_item.svg) {
        icon = new SvgView(QStringLiteral(":/") + *m_item.svg, 14, 14);
    } else {
        glyph = new QLabel(QString(m_item.icon));
        glyph->setFont(IconHelper::iconFont(14));
        glyph->setFixedSize(16, 16);
        glyph->setAlignment(Qt::AlignCenter);
        icon = glyph;
    }
    row->addWidget(icon, 0, Qt::AlignTop);
    m_title = new QLabel(m_item.title);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setWordWrap(true);
    QFont font = m_title->font();
    font.setPixelSize(14);
    font.setWeight(QFont::Medium);
    m_title->setFont(font);
    // Wrapping stops at three lines: with a line spacing of 17 pixels the label grows to 51 at
    // most.
    m_title->setMaximumHeight(QFontMetrics(font).lineSpacing() * 3);
    row->addWidget(m_title, 1);
    // Coloured through the palette, not a style sheet: a sheet gives each label a style of its own
    // to make and polish, which costs the picker's first screen more than its rows' texts.
    ThemeHolder::follow(this, [this, glyph] {
        const QColor text = textColor(m_selected, ui::isDarkMode(this));
        if (glyph)
            ui::setTextColor(glyph, m_item.color.value_or(text));
        ui::setTextColor(m_title, text);
    });
    if (!m_enabled)
        icon->setEnabled(false);
    setCursor(m_enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setAccessibleName(m_item.title);
}

QString ObjectSelectionRow::titleText() const
{
    return m_title->text();
}

void ObjectSelectionRow::tap()
{
    if (m_onTap)
        m_onTap();
}

void ObjectSelectionRow::paintEvent(QPaintEvent *)
{
    if (!m_selected)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x66, 0xA1, 0xFF, 0x29));
    // One pixel stays free above and below, so a row 40 high gets a highlight 38 high and
    // neighbouring highlights do not touch.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0, 1, 0, -1), 16, 16);
}

void ObjectSelectionRow::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    // A press dragged off the row and released outside does nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        tap();
}

/*
 * Shows a checklist glyph and a localized count on a rounded chip. The text is fixed at
 * construction, while the colours are set apart from it in applyTheme, which the theme follower
 * runs. The glyph and the label carry their own colour, but the chip behind them is painted by
 * paintEvent, which looks up the dark mode again on each paint.
 */
#include "features/lists/common/checklist_badge.h"

#include "core/domain/util/localization_helper.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/ui_style.h"
#include "features/lists/common/glyph_view.h"
#include "features/lists/common/row_palette.h"

#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

namespace {
constexpr char16_t checklistGlyph = 0xE85B;
}

ChecklistBadge::ChecklistBadge(int count, bool grayed, QWidget *parent)
    : QWidget(parent)
    , m_grayed(grayed)
    , m_glyph(new GlyphView(QChar(checklistGlyph), 11, QColor()))
    , m_text(new QLabel(LocalizationHelper::checklists(count)))
{
    m_text->setTextFormat(Qt::PlainText);
    QFont font = m_text->font();
    font.setPixelSize(12);
    m_text->setFont(font);
    // The glyph and the label were created without a parent; adding them to this layout makes the
    // badge their parent and so their owner.
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setSpacing(8);
    layout->addWidget(m_glyph, 0, Qt::AlignVCenter);
    layout->addWidget(m_text);
    ThemeHolder::follow(this, [this] { applyTheme(); });
}

QString ChecklistBadge::text() const
{
    return m_text->text();
}

void ChecklistBadge::applyTheme()
{
    const bool dark = ui::isDarkMode(this);
    const QColor color = m_grayed ? RowPalette::mutedGrey(dark) : RowPalette::chipText(dark);
    m_glyph->setColor(color);
    QPalette palette = m_text->palette();
    palette.setColor(QPalette::WindowText, color);
    m_text->setPalette(palette);
    // The background is stored nowhere, so only a repaint brings it to the new theme.
    update();
}

void ChecklistBadge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(RowPalette::chipBackground(ui::isDarkMode(this)));
    painter.drawRoundedRect(QRectF(rect()), 16, 16);
}

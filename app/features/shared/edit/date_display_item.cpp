/*
 * Lays out a tappable row with a label and, at its end, either a value or a plus glyph. The
 * constructor builds both end widgets once, and setValue alone decides which of them shows, so the
 * text, the glyph and the accessible name change together.
 */
#include "features/shared/edit/date_display_item.h"

#include "core/presentation/widgets/tap_area.h"
#include "features/lists/common/glyph_view.h"
#include "features/shared/edit/border_container.h"
#include "features/shared/edit/edit_header.h"
#include "features/shared/edit/edit_item_container.h"
#include "features/shared/edit/edit_style.h"
#include "features/shared/edit/elided_label.h"

#include <QtWidgets/QBoxLayout>

namespace {
constexpr char16_t plusGlyph = 0xE842;
}

DateDisplayItem::DateDisplayItem(std::optional<QString> title, const QString &label,
                                 std::optional<QString> value, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent)
    , m_label(label)
    , m_value(new ElidedLabel(QString(), TextStyle { .size = 15, .weight = 500 }))
    , m_plus(editstyle::accentGlyph(QChar(plusGlyph), 24))
{
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    // Stretch 1 gives the label the free width and pushes the value or glyph to the end.
    row->addWidget(new ElidedLabel(label, TextStyle { .size = 15, .weight = 500 }), 1);
    row->addWidget(m_value);
    row->addWidget(m_plus);
    m_value->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_area = new TapArea(new EditItemContainer(content, true, false));
    m_area->setHitTestBehavior(HitTestBehavior::opaque);
    if (onTap)
        m_area->setOnTap(std::move(onTap));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (title) {
        // Stays null without a title, which is what hasCaption tests.
        m_header = new EditHeader(*title);
        layout->addWidget(m_header);
    }
    layout->addWidget(new BorderContainer(m_area));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Comes last because it uses m_area, and because the value and glyph have a parent by now;
    // showing a parentless widget would open it as a window.
    setValue(std::move(value));
}

void DateDisplayItem::setValue(std::optional<QString> value)
{
    m_valueText = std::move(value);
    m_value->setText(m_valueText.value_or(QString()));
    // Only a missing value brings up the plus; an empty string counts as set.
    m_value->setVisible(m_valueText.has_value());
    m_plus->setVisible(!m_valueText.has_value());
    m_area->setAccessibleName(m_valueText ? m_label + QLatin1Char(' ') + *m_valueText : m_label);
}

bool DateDisplayItem::showsPlus() const
{
    // Not isVisible(), which is false until the whole window is shown.
    return !m_plus->isHidden();
}

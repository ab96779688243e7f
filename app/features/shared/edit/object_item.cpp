/*
 * Assembles a caption over a tappable bordered box and keeps the name a screen reader hears in
 * step with the value. The value and the glyph live in the child widgets, with no copy here: the
 * setters write to them and the getters read back from them. Calling a setter does not run the tap
 * callback.
 */
#include "features/shared/edit/object_item.h"

#include "core/presentation/widgets/tap_area.h"
#include "features/lists/common/glyph_view.h"
#include "features/shared/edit/border_container.h"
#include "features/shared/edit/edit_header.h"
#include "features/shared/edit/edit_item_container.h"
#include "features/shared/edit/edit_style.h"
#include "features/shared/edit/elided_label.h"

#include <QtWidgets/QBoxLayout>

namespace {
constexpr char16_t chevronGlyph = 0xE834;
}

ObjectItem::ObjectItem(const QString &caption, QChar glyph, const QString &value, std::function<void()> onTap,
                       QWidget *parent)
    : QWidget(parent)
    , m_caption(caption)
    , m_header(new EditHeader(caption))
    , m_icon(editstyle::accentGlyph(glyph, 22))
    , m_value(new ElidedLabel(value, TextStyle { .size = 15, .weight = 500 }))
{
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(m_icon);
    // The stretch gives the value all the spare width, which keeps the chevron at the trailing
    // edge.
    row->addWidget(m_value, 1);
    row->addWidget(new GlyphView(QChar(chevronGlyph), 20, editstyle::inactiveColor()));
    m_area = new TapArea(new EditItemContainer(content, true, false));
    m_area->setHitTestBehavior(HitTestBehavior::opaque);
    if (onTap)
        m_area->setOnTap(std::move(onTap));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_header);
    layout->addWidget(new BorderContainer(m_area));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Reads m_value and names m_area, so it has to come after m_area is created above.
    updateAccessibleName();
}

void ObjectItem::setValue(const QString &value)
{
    m_value->setText(value);
    updateAccessibleName();
}

void ObjectItem::setGlyph(QChar glyph)
{
    m_icon->setGlyph(glyph);
}

QString ObjectItem::value() const
{
    return m_value->text();
}

QChar ObjectItem::glyph() const
{
    return m_icon->glyph();
}

void ObjectItem::updateAccessibleName()
{
    // Caption "Folder" and value "Work" give "Folder: Work".
    m_area->setAccessibleName(m_caption + QStringLiteral(": ") + m_value->text());
}

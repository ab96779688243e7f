/*
 * Offers the contexts of one family as a box of round items, with a shared base for layout,
 * selection and taps. The subclasses create the items, and each item's handler calls tapped, which
 * compares the uuid with the selected one and runs the remove or the add callback. A tap does not
 * move the ring by itself: the selection changes only through setSelected, which the constructors
 * call after the items are in place.
 */
#include "features/edit/context/family_contexts_views.h"

#include "core/common/localization/localization.h"
#include "features/edit/context/context_circle_item.h"
#include "features/lists/common/wrap_layout.h"
#include "features/shared/edit/border_container.h"
#include "features/shared/edit/context_families.h"
#include "features/shared/edit/edit_header.h"

#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>

namespace {

constexpr QChar familyContextGlyph(0xE803);
constexpr QChar familyColorGlyph(0xE802);
constexpr int spacing = 16;
constexpr int runSpacing = 8;

} // namespace

FamilyContextsView::FamilyContextsView(const QString &caption, bool wrap, OnAdded onAdded,
                                       OnRemoved onRemoved, QWidget *parent)
    : QWidget(parent)
    , m_onAdded(std::move(onAdded))
    , m_onRemoved(std::move(onRemoved))
{
    auto *box = new QWidget;
    if (wrap) {
        m_itemsLayout = new WrapLayout(spacing, runSpacing, box);
    } else {
        auto *row = new QHBoxLayout(box);
        row->setSpacing(spacing);
        m_itemsLayout = row;
    }
    m_itemsLayout->setContentsMargins(14, 10, 14, 10);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new EditHeader(caption));
    layout->addWidget(new BorderContainer(box));
    // Takes up spare height, so caption and box stay at the top.
    layout->addStretch();
}

void FamilyContextsView::addItem(ContextCircleItem *item)
{
    m_items.append(item);
    m_itemsLayout->addWidget(item);
}

void FamilyContextsView::endItems()
{
    // Only a box layout can take a stretch; with another kind of layout the call does nothing.
    if (auto *row = qobject_cast<QBoxLayout *>(m_itemsLayout))
        row->addStretch();
}

void FamilyContextsView::setSelected(const std::optional<SelectionListItem> &selected)
{
    // An empty uuid stands for no selection.
    m_selectedUuid = selected ? selected->uuid : QString();
    for (ContextCircleItem *item : std::as_const(m_items))
        item->setSelected(item->uuid() == m_selectedUuid);
}

// With "priority2" selected, a tap on "priority2" runs the remove callback and a tap on
// "priority3" the add callback. The selected uuid is left unchanged here, so the owner has to
// answer with setSelected.
void FamilyContextsView::tapped(const QString &uuid, QChar glyph)
{
    if (uuid == m_selectedUuid) {
        if (m_onRemoved)
            m_onRemoved();
        // Returns even without a remove callback, so that a tap on the selected item never ends up
        // adding it.
        return;
    }
    // The entry carries uuid, glyph and the selectable flag but no title; a receiver that needs
    // one has to find it by the uuid.
    SelectionListItem item;
    item.uuid = uuid;
    item.icon = glyph;
    item.isSelectable = true;
    if (m_onAdded)
        m_onAdded(item);
}

PriorityContextsView::PriorityContextsView(std::optional<SelectionListItem> selected, OnAdded onAdded,
                                           OnRemoved onRemoved, QWidget *parent)
    : FamilyContextsView(translate(QStringLiteral("context_priority")), false, std::move(onAdded),
                         std::move(onRemoved), parent)
{
    QPointer<PriorityContextsView> self(this);
    for (const QString &uuid : ContextFamilies::priorityUuids())
        addItem(new PriorityContextItem(uuid, false, [self, uuid] {
            if (self)
                self->tapped(uuid, familyContextGlyph);
        }));
    endItems();
    // Has to follow the loop, because setSelected reaches only the items added so far.
    setSelected(selected);
}

ColorContextsView::ColorContextsView(QList<SelectionListItem> colorContexts,
                                     std::optional<SelectionListItem> selected, OnAdded onAdded,
                                     OnRemoved onRemoved, QWidget *parent)
    : FamilyContextsView(translate(QStringLiteral("context_color")), true, std::move(onAdded),
                         std::move(onRemoved), parent)
{
    QPointer<ColorContextsView> self(this);
    for (const SelectionListItem &colour : std::as_const(colorContexts)) {
        // The handler captures its own copy of the uuid, as the list is a parameter and ends with
        // the constructor.
        const QString uuid = colour.uuid;
        addItem(new ColorContextItem(uuid, false, [self, uuid] {
            if (self)
                self->tapped(uuid, familyColorGlyph);
        }));
    }
    setSelected(selected);
}

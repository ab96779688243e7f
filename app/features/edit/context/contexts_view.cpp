/*
 * Shows the assigned plain contexts as rows and passes the user's wishes on to the owner. Data
 * comes in through setItems, which reuses fitting rows and then renews the add row. Removing or
 * picking calls back with the item or the extended list; the owner decides and answers with
 * another setItems, and until then the view stays as it is.
 */
#include "features/edit/context/contexts_view.h"

#include "core/common/localization/localization.h"
#include "core/presentation/app/app_error_zone.h"
#include "features/edit/context/context_item.h"
#include "features/shared/edit/border_container.h"
#include "features/shared/edit/edit_header.h"

#include <QtCore/QHash>
#include <QtWidgets/QBoxLayout>

#include <algorithm>

namespace {

constexpr QChar contextGlyph(0xE803);
constexpr QChar noContextGlyph(0xE804);
constexpr QChar removeGlyph(0xE839);
constexpr QChar addContextGlyph(0xE842);

} // namespace

ContextsView::ContextsView(QList<SelectionListItem> items, OnRemoved onRemoved, OnChanged onChanged,
                           ObjectSelectionDialog pickObject, QWidget *parent)
    : QWidget(parent)
    , m_onRemoved(std::move(onRemoved))
    , m_onChanged(std::move(onChanged))
    , m_pickObject(std::move(pickObject))
{
    auto *box = new QWidget;
    m_rowsLayout = new QVBoxLayout(box);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(0);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new EditHeader(translate(QStringLiteral("context_title"))));
    layout->addWidget(new BorderContainer(box));
    layout->addStretch();
    // Creates the first rows and the add row, so m_rowsLayout must exist by now.
    setItems(std::move(items));
}

QList<ContextItem *> ContextsView::rows() const
{
    QList<ContextItem *> all = m_rows;
    if (m_addRow)
        all.append(m_addRow);
    return all;
}

// The row action is left empty, so only the remove glyph reacts. The item is captured by value,
// and the guarded pointer turns a tap that outlives the view into nothing.
ContextItem *ContextsView::makeRow(const SelectionListItem &item)
{
    QPointer<ContextsView> self(this);
    return new ContextItem(
        item.uuid, item.icon, removeGlyph, item.title, {},
        [self, item] {
            if (self && self->m_onRemoved)
                self->m_onRemoved(item);
        },
        true);
}

void ContextsView::setItems(QList<SelectionListItem> items)
{
    // Rows are kept by uuid: a row whose entry is gone goes, a new entry gets a row, the order is
    // the new list's.
    QHash<QString, ContextItem *> kept;
    for (ContextItem *row : std::as_const(m_rows))
        kept.insert(row->uuid(), row);
    QList<ContextItem *> rows;
    for (const SelectionListItem &item : std::as_const(items)) {
        ContextItem *row = kept.take(item.uuid);
        // A row cannot change its title or icon, so a kept row that differs in either is replaced.
        // For a new entry the row is null, and deleting null does nothing.
        if (!row || row->title() != item.title || row->leadingIcon() != item.icon) {
            delete row;
            row = makeRow(item);
        }
        rows.append(row);
    }
    for (ContextItem *gone : std::as_const(kept))
        delete gone;
    // Inserting a widget that is already in the layout moves it, which brings kept rows into the
    // new order. The old add row is pushed behind them.
    for (int i = 0; i < rows.size(); ++i)
        m_rowsLayout->insertWidget(i, rows.at(i));
    m_rows = rows;
    m_items = std::move(items);
    // Must follow the assignment of m_items, from which the add row takes its look.
    updateAddRow();
}

// The add row is rebuilt on each update because its glyph and title depend on whether there are
// entries and are fixed at construction. On the first call m_addRow is null.
void ContextsView::updateAddRow()
{
    const bool empty = m_items.isEmpty();
    delete m_addRow;
    QPointer<ContextsView> self(this);
    m_addRow = new AddListItem(
        empty ? noContextGlyph : contextGlyph, addContextGlyph,
        translate(empty ? QStringLiteral("no_context_title") : QStringLiteral("add_context_title")), [self] {
            if (self)
                AppErrorZone::runDetached(pick(self, self->m_addRow));
        });
    m_rowsLayout->addWidget(m_addRow);
}

// Static, with guarded pointers, because both the view and the add row may be destroyed while the
// picker is open: setItems alone replaces the add row. If the anchor is gone, the view itself
// serves as one.
QCoro::Task<> ContextsView::pick(QPointer<ContextsView> self, QPointer<QWidget> anchor)
{
    if (!self || !self->m_pickObject)
        co_return;
    ObjectSelectionOptions options;
    options.useMultiSelection = false;
    for (const SelectionListItem &item : std::as_const(self->m_items))
        options.selectedObjectUuids.append(item.uuid);
    // A local copy of the function stays valid during the wait even if the view goes.
    const ObjectSelectionDialog picker = self->m_pickObject;
    const std::optional<SelectionListItem> picked =
        co_await picker(anchor ? anchor.data() : self.data(), SelectionType::context, options);
    if (!picked || !self || !self->m_onChanged)
        co_return;
    // The picker's search offers assigned contexts too; one already listed stays listed once.
    const auto listed = [&picked](const SelectionListItem &item) { return item.uuid == picked->uuid; };
    if (std::any_of(self->m_items.cbegin(), self->m_items.cend(), listed))
        co_return;
    // The entries are read after the wait, so a change made while the picker was open is kept.
    QList<SelectionListItem> next = self->m_items;
    next.append(*picked);
    self->m_onChanged(next);
}

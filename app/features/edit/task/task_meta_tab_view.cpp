/*
 * Splits one mixed list of contexts into plain ones, a priority and a colour by testing their
 * uuids, and gives each family its own block. User actions go out as signals through callbacks
 * that hold a QPointer to the tab. New states arrive in setModel, which compares uuids and updates
 * only the blocks that differ. The offered colours are handed over when the colour view is
 * created, so a change in them makes makeColorView replace that view inside a slot layout that
 * stays in place.
 */
#include "features/edit/task/task_meta_tab_view.h"

#include "core/common/localization/localization.h"
#include "features/edit/context/contexts_view.h"
#include "features/edit/context/family_contexts_views.h"
#include "features/shared/edit/border_container.h"
#include "features/shared/edit/context_families.h"
#include "features/shared/edit/edit_header.h"
#include "features/shared/edit/switch_row.h"

#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>

namespace {

// The caption of a block pads 16 above itself; these make the gaps 28 above the first block and 40
// between blocks.
constexpr int firstGap = 28 - 16;
constexpr int blockGap = 40 - 16;
constexpr int rightMargin = 32;

// Keeps the order of the list, so setModel treats a mere reordering of the plain contexts as a
// change.
QList<SelectionListItem> plainOf(const QList<SelectionListItem> &items)
{
    QList<SelectionListItem> plain;
    for (const SelectionListItem &item : items)
        if (ContextFamilies::isPlain(item.uuid))
            plain.append(item);
    return plain;
}

// The family test is passed as a function pointer, so one search serves both priority and colour.
// If several items match, the earliest wins: with two priorities in the list, the first one is
// shown.
std::optional<SelectionListItem> firstOf(const QList<SelectionListItem> &items,
                                         bool (*family)(const QString &))
{
    for (const SelectionListItem &item : items)
        if (family(item.uuid))
            return item;
    return std::nullopt;
}

// Reduces a list to what setModel compares. Order counts: the uuids a, b differ from b, a.
QStringList selectedUuidsOf(const QList<SelectionListItem> &items)
{
    QStringList uuids;
    for (const SelectionListItem &item : items)
        uuids.append(item.uuid);
    return uuids;
}

QList<SelectionListItem> offeredTaskColors(const QList<SelectionListItem> &items)
{
    QList<SelectionListItem> colors;
    for (const SelectionListItem &item : items)
        if (ContextFamilies::isColor(item.uuid))
            colors.append(item);
    return colors;
}

// A block with its gap above and the right margin.
QWidget *block(QWidget *content, int gap, QWidget *parent)
{
    auto *wrapper = new QWidget(parent);
    auto *layout = new QVBoxLayout(wrapper);
    layout->setContentsMargins(0, gap, rightMargin, 0);
    layout->setSpacing(0);
    // Null content yields an empty wrapper; the colour block starts that way and is filled by
    // makeColorView.
    if (content)
        layout->addWidget(content);
    return wrapper;
}

} // namespace

TaskMetaTabView::TaskMetaTabView(TaskMetaTabModel model, ObjectSelectionDialog pickObject, QWidget *parent)
    : ScrollTabView(std::nullopt, parent)
    , m_model(std::move(model))
{
    // A QWidget takes no focus from clicks by default; with this policy a click on the tab itself
    // gives it the keyboard focus.
    setFocusPolicy(Qt::ClickFocus);
    QPointer<TaskMetaTabView> self(this);
    // pickObject is moved into this view, the one block that uses it, and the tab keeps no copy.
    m_contexts = new ContextsView(
        plainOf(m_model.contextDataList),
        [self](const SelectionListItem &item) {
            if (self)
                Q_EMIT self->contextRemoved(item);
        },
        [self](const QList<SelectionListItem> &items) {
            if (self)
                Q_EMIT self->contextsChanged(items);
        },
        std::move(pickObject));
    m_priority = new PriorityContextsView(
        firstOf(m_model.contextDataList, &ContextFamilies::isPriority),
        [self](const SelectionListItem &item) {
            if (self)
                Q_EMIT self->priorityContextAdded(item);
        },
        [self] {
            if (self)
                Q_EMIT self->priorityContextRemoved();
        });
    QWidget *colorBlock = block(nullptr, blockGap, this);
    // The cast holds because block() always installs a QVBoxLayout; a different layout there has
    // to be matched here. The slot must be set before makeColorView adds to it.
    m_colorSlot = static_cast<QVBoxLayout *>(colorBlock->layout());
    makeColorView();

    auto *options = new QWidget;
    auto *optionsLayout = new QVBoxLayout(options);
    optionsLayout->setContentsMargins(0, 0, 0, 0);
    optionsLayout->setSpacing(0);
    optionsLayout->addWidget(new EditHeader(translate(QStringLiteral("additional_options_title"))));
    m_favorite = new FavoriteSwitcher(m_model.isFavorite, [self](bool value) {
        if (self)
            Q_EMIT self->favoriteChanged(value);
    });
    optionsLayout->addWidget(new BorderContainer(m_favorite));

    // Wrapped once and kept, since block() creates a new wrapper on every call; the content
    // builder hands out these same four.
    m_blocks = { block(m_contexts, firstGap, this), block(m_priority, blockGap, this), colorBlock,
                 block(options, blockGap, this) };
    setContentBuilder([this] { return m_blocks; });
}

void TaskMetaTabView::makeColorView()
{
    const QList<SelectionListItem> offered = offeredTaskColors(m_model.colorContextsList);
    // Remembers what this view offers, so that setModel can tell when it has to be replaced.
    m_offeredColors = selectedUuidsOf(offered);
    // Null on the first call, from the constructor. Later the old view may still be running the
    // callback that led here through the host, so it is hidden at once and deleted by the event
    // loop.
    if (m_color) {
        m_colorSlot->removeWidget(m_color);
        m_color->hide();
        m_color->deleteLater();
    }
    QPointer<TaskMetaTabView> self(this);
    m_color = new ColorContextsView(
        offered, firstOf(m_model.contextDataList, &ContextFamilies::isColor),
        [self](const SelectionListItem &item) {
            if (self)
                Q_EMIT self->colorContextAdded(item);
        },
        [self] {
            if (self)
                Q_EMIT self->colorContextRemoved();
        });
    m_colorSlot->addWidget(m_color);
}

void TaskMetaTabView::setModel(const TaskMetaTabModel &model)
{
    // The new state is in place before any block is updated, because makeColorView reads m_model.
    const TaskMetaTabModel previous = std::exchange(m_model, model);
    const QList<SelectionListItem> plain = plainOf(m_model.contextDataList);
    if (selectedUuidsOf(plain) != selectedUuidsOf(plainOf(previous.contextDataList)))
        m_contexts->setItems(plain);
    // Priority and colour are compared with what their views hold, not with the previous model, so
    // a choice the view already has is not set again.
    const std::optional<SelectionListItem> priority =
        firstOf(m_model.contextDataList, &ContextFamilies::isPriority);
    // A missing priority takes part as the uuid of a default item, so clearing it goes through the
    // same comparison and ends in setSelected with nullopt.
    if (priority.value_or(SelectionListItem {}).uuid != m_priority->selectedUuid())
        m_priority->setSelected(priority);
    // A new colour view is created with the current selection, so the selection needs comparing
    // only when the view is kept.
    if (selectedUuidsOf(offeredTaskColors(m_model.colorContextsList)) != m_offeredColors) {
        makeColorView();
    } else {
        const std::optional<SelectionListItem> color =
            firstOf(m_model.contextDataList, &ContextFamilies::isColor);
        if (color.value_or(SelectionListItem {}).uuid != m_color->selectedUuid())
            m_color->setSelected(color);
    }
}

/*
 * Shows checklist items as rounded rows inside a reorderable list view. The container keeps the
 * items and their callbacks in m_items and gives the list view only uuids and titles. When the
 * view asks for a row, buildRow finds the item again by its uuid and wraps a ChecklistItemRow in a
 * holder that adds the margins. Taps go straight to the item's callbacks, and the row itself does
 * not change; a new look needs a new row.
 */
#include "features/edit/checklist/mutable_checklists_container.h"

#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/lists/list_info.h"
#include "core/presentation/widgets/lists/qv_list_view.h"
#include "core/presentation/widgets/tap_area.h"
#include "core/presentation/widgets/ui_style.h"
#include "features/lists/common/glyph_view.h"
#include "features/shared/edit/edit_style.h"

#include <QtGui/QPainter>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

namespace {

constexpr QChar tickedGlyph(0xE84A);
constexpr QChar emptyGlyph(0xE84B);
constexpr QChar closeGlyph(0xE839);
constexpr int sideIndent = 32;
constexpr int rowGap = 8;
const QColor checkGrey(0x9E, 0x9E, 0x9E);

} // namespace

ChecklistItemRow::ChecklistItemRow(const ChecklistListItem &item, QWidget *parent)
    : QWidget(parent)
    , m_active(!item.completed)
{
    setMinimumHeight(minimumRowHeight);
    auto *check = new TapArea(new GlyphView(item.completed ? tickedGlyph : emptyGlyph, 24, checkGrey));
    const bool active = m_active;
    // The callback is copied because item is a reference that may be gone by the time of a tap.
    const auto onToggle = item.onToggle;
    // A tap reports the value wanted next, not the current one: an open item has active = true and
    // sends true, a completed item sends false.
    check->setOnTap([onToggle, active] {
        if (onToggle)
            onToggle(active);
    });
    // The check box shows only a glyph, so the item's title serves as its accessible name.
    check->setAccessibleName(item.title);
    m_check = check;

    auto *label = new QLabel(item.title);
    label->setWordWrap(true);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    // A completed title has the same grey in every theme; only an open title reads the theme's
    // contrast colour.
    ThemeHolder::follow(label, [label, completed = item.completed] {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText,
                         completed ? checkGrey : ui::appColors(label).contrastTextColor);
        label->setPalette(palette);
    });
    auto *title = new TapArea(label);
    title->setHitTestBehavior(HitTestBehavior::opaque);
    title->setOnTap(item.onTap);
    m_title = title;

    auto *remove = new TapArea(editstyle::accentGlyph(closeGlyph, 22));
    remove->setOnTap(item.onDelete);
    m_delete = remove;

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setSpacing(12);
    layout->addWidget(check, 0, Qt::AlignVCenter);
    layout->addWidget(title, 1);
    layout->addWidget(remove, 0, Qt::AlignVCenter);
}

void ChecklistItemRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The fill is looked up at each paint, so a repaint is enough to pick up a switch between dark
    // and light.
    painter.setBrush(editstyle::boxColor(ui::isDarkMode(this)));
    painter.drawRoundedRect(QRectF(rect()), 12, 12);
}

MutableChecklistsContainer::MutableChecklistsContainer(QList<ChecklistListItem> items,
                                                       ReorderCallback onReorder, bool compact,
                                                       QWidget *parent)
    : QWidget(parent)
    , m_compact(compact)
    , m_list(new QVListView)
{
    m_list->setReorderable(true);
    m_list->setReorderCallback(std::move(onReorder));
    m_list->setEmptyViewBuilder([] { return new QWidget; });
    // Set before setItems below, so the view can already build rows when its first list arrives.
    m_list->setItemBuilder([this](const ListItemRef &item, int) { return buildRow(item->uuid); });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
    setItems(std::move(items));
}

void MutableChecklistsContainer::setItems(QList<ChecklistListItem> items)
{
    // The items are replaced before setList, because building a row searches m_items; in the other
    // order new uuids would be looked up among the old items.
    m_items = std::move(items);
    QList<ListItemRef> rows;
    rows.reserve(m_items.size());
    for (const ChecklistListItem &item : std::as_const(m_items)) {
        auto row = std::make_shared<ListItemInfo>();
        row->uuid = item.uuid;
        row->title = item.title;
        rows.append(row);
    }
    m_list->setList({}, rows);
}

QWidget *MutableChecklistsContainer::buildRow(const QString &uuid) const
{
    // The first match wins, so uuids must be unique: two items sharing one would both show the
    // first item's row.
    const auto found = std::find_if(m_items.cbegin(), m_items.cend(),
                                    [&uuid](const ChecklistListItem &item) { return item.uuid == uuid; });
    auto *holder = new QWidget;
    auto *layout = new QVBoxLayout(holder);
    // A uuid with no item yields a holder of zero height rather than null, so the view still gets
    // a widget but nothing is visible.
    if (found == m_items.cend()) {
        layout->setContentsMargins(0, 0, 0, 0);
        holder->setFixedHeight(0);
        return holder;
    }
    // Half the gap goes on each side of a row: 4 below one and 4 above the next make the 8 between
    // them.
    layout->setContentsMargins(m_compact ? 0 : sideIndent, rowGap / 2, sideIndent, rowGap / 2);
    layout->addWidget(new ChecklistItemRow(*found));
    return holder;
}

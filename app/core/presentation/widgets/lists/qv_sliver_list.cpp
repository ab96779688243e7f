/*
 * Hooks a sectioned list into a scrolling page and makes its rows draggable: the constructor
 * registers the sliver and gives the drag source two functions, one finding the pressed item and
 * one sizing its copy, while setList() hands new content to the row model.
 */
#include "core/presentation/widgets/lists/qv_sliver_list.h"

#include "core/presentation/widgets/lists/sliver_scroll_view.h"

#include <QtWidgets/QWidget>

QVSliverList::QVSliverList(SliverScrollView *view)
    : SectionedListSliver(view)
    , m_view(view)
{
    view->addSliver(this);
    auto locate = [this](int row, QWidget *) -> std::optional<SliverDragSource::Pressed> {
        const ListItemRef item = rowModel()->itemAt(row);
        if (!item || !m_view)
            return std::nullopt;
        return SliverDragSource::Pressed { item, m_view->rowView(this, row) };
    };
    // The copy is as wide as the rows.
    auto proxySize = [this](const SliverDragSource::Pressed &pressed) {
        // A 400 pixel viewport with 8 pixels of padding on each side gives 384.
        const int width =
            m_view->viewport()->width() - m_view->contentPadding().left() - m_view->contentPadding().right();
        return QSize(width, pressed.widget ? pressed.widget->height() : 0);
    };
    m_dragSource = new SliverDragSource(view, this, std::move(locate), std::move(proxySize), this);
}

QVSliverList::~QVSliverList() = default;

void QVSliverList::setList(const QList<ListSection> &sections, const QList<ListItemRef> &items)
{
    ListRowModel *model = rowModel();
    // Lists sharing one buffer hold the same items, so no comparison is needed; if the sections
    // are equal too, the model stays untouched.
    if (items.isSharedWith(model->items())) {
        if (sections != model->sections())
            model->setContent(items, sections, false, false);
        return;
    }
    model->setContent(items, sections, false, true);
}

void QVSliverList::setDragCallbacks(SliverDragSource::Callbacks callbacks)
{
    m_dragSource->setCallbacks(std::move(callbacks));
}

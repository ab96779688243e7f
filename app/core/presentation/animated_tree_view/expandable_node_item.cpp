/*
 * Shows one tree node as a row and keeps the row in step with it. Binding drops the old
 * registration, stores the new state, registers with the node if it can be listened to and the row
 * is not leaving, then rebuilds. A rebuild asks the builders for widgets and hands them to the
 * container, whose tap action calls the toggle with the current node. Changes the node reports
 * only schedule a rebuild.
 */
#include "core/presentation/animated_tree_view/expandable_node_item.h"

#include "core/presentation/animated_tree_view/expandable_node_container.h"
#include "core/presentation/animated_tree_view/listenable_node.h"

#include <QtCore/QEvent>

ExpandableNodeItem::ExpandableNodeItem(std::shared_ptr<const TreeRowBuilders> builders, ToggleAction toggle,
                                       QWidget *parent)
    : QWidget(parent)
    , m_builders(std::move(builders))
    , m_toggle(std::move(toggle))
    , m_container(new ExpandableNodeContainer(this))
{ }

ExpandableNodeItem::~ExpandableNodeItem()
{
    unbind();
}

ExpandableNodeItem *ExpandableNodeItem::insertedNode(std::shared_ptr<const TreeRowBuilders> builders,
                                                     int index, NodePtr node, int level, ToggleAction toggle,
                                                     QWidget *parent)
{
    auto *item = new ExpandableNodeItem(std::move(builders), std::move(toggle), parent);
    item->bind(index, std::move(node), level, false);
    return item;
}

ExpandableNodeItem *ExpandableNodeItem::removedNode(std::shared_ptr<const TreeRowBuilders> builders,
                                                    NodePtr node, int level, ToggleAction toggle,
                                                    QWidget *parent)
{
    auto *item = new ExpandableNodeItem(std::move(builders), std::move(toggle), parent);
    item->bind(std::nullopt, std::move(node), level, true);
    return item;
}

void ExpandableNodeItem::showInsertedNode(int index, NodePtr node, int level)
{
    bind(index, std::move(node), level, false);
}

void ExpandableNodeItem::markRemoved()
{
    if (m_removed)
        return;
    // The level stays the same, so the row keeps its indentation while it leaves.
    bind(std::nullopt, m_node, m_level, true);
}

void ExpandableNodeItem::setIndex(int index)
{
    // A leaving row stays without an index, even when the rows around it are renumbered.
    if (!m_removed)
        m_index = index;
}

void ExpandableNodeItem::bind(std::optional<int> index, NodePtr node, int level, bool removed)
{
    // Must come before m_node changes, since the listener id belongs to the notifier of the old
    // node.
    unbind();
    m_index = index;
    m_node = std::move(node);
    m_level = level;
    m_removed = removed;
    if (!m_removed) {
        if (auto *listenable = dynamic_cast<IListenableNode *>(m_node.get()))
            m_listener = listenable->addListener(this, [this] { scheduleRebuild(); });
    }
    rebuild();
}

void ExpandableNodeItem::unbind()
{
    if (m_listener != 0) {
        if (auto *listenable = dynamic_cast<IListenableNode *>(m_node.get()))
            listenable->removeListener(m_listener);
        m_listener = 0;
    }
}

void ExpandableNodeItem::scheduleRebuild()
{
    // Node changes arrive in the middle of the code that makes them; the row follows on the next
    // turn of the event loop, once for any number of changes.
    if (m_rebuildPending)
        return;
    m_rebuildPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // A direct rebuild in the meantime, such as one from bind, has cleared the flag, and
            // this queued call then does nothing. Three children added in one turn give one
            // rebuild.
            if (m_rebuildPending)
                rebuild();
        },
        Qt::QueuedConnection);
}

void ExpandableNodeItem::rebuild()
{
    m_rebuildPending = false;
    if (!m_node)
        return;
    QWidget *content = m_builders->builder ? m_builders->builder(m_node) : nullptr;
    // A missing builder or a null result gives an empty widget, so the container gets a content in
    // either case.
    if (!content)
        content = new QWidget;
    ExpansionIndicator *indicator = nullptr;
    if (m_node->length() > 0 && m_builders->expansionIndicatorBuilder)
        indicator = m_builders->expansionIndicatorBuilder(m_node);
    m_container->setRow(m_node, m_level, content, indicator);
    // Clearing the action also cancels a tap still queued in the container, which looks at the
    // action again when it runs.
    if (m_removed || !m_toggle) {
        m_container->setTapAction(nullptr);
    } else {
        m_container->setTapAction([this] {
            if (m_node && !m_removed)
                m_toggle(m_node);
        });
    }
    m_container->setGeometry(rect());
    updateGeometry();
}

QSize ExpandableNodeItem::sizeHint() const
{
    return m_container->sizeHint();
}

QSize ExpandableNodeItem::minimumSizeHint() const
{
    return m_container->minimumSizeHint();
}

bool ExpandableNodeItem::hasHeightForWidth() const
{
    return m_container->hasHeightForWidth();
}

int ExpandableNodeItem::heightForWidth(int width) const
{
    return m_container->heightForWidth(width);
}

void ExpandableNodeItem::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_container->setGeometry(rect());
}

bool ExpandableNodeItem::event(QEvent *event)
{
    // The container's updateGeometry arrives here as a layout request; passing it on lets a size
    // change deep in the content reach whatever holds the row.
    if (event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QWidget::event(event);
}

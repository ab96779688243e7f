/*
 * Adds change notification and event publishing to the keyed and the indexed node. The mutating
 * methods first let the base class change the children, then notify listeners from this node up to
 * the root, and finally emit an event on the root's channel. Because the base call comes first, an
 * exception from it leaves listeners and streams untouched. Streams are handed out by root nodes
 * alone, and the channels behind them are created on the first such request.
 */
#include "core/presentation/animated_tree_view/listenable_node.h"

#include "core/presentation/animated_tree_view/node_exceptions.h"

IListenableNode::~IListenableNode() = default;

void IListenableNode::dispose()
{
    // A node whose streams were never asked for has no channels to close; its change listeners are
    // released either way.
    if (m_channels) {
        m_channels->added.close();
        m_channels->removed.close();
        m_channels->inserted.close();
    }
    disposeListeners();
}

IListenableNode::Channels &IListenableNode::channels()
{
    if (!m_channels)
        m_channels = std::make_unique<Channels>();
    return *m_channels;
}

void IListenableNode::checkListenable(const INode &self) const
{
    if (const NodePtr p = self.parent())
        throw ActionNotAllowedException::listenerOnNonRoot(self.key(), p->key());
}

// A cast between the node and listener sides costs a walk over the class tree per call, which
// shows in trees of tens of thousands of nodes: this node is itself, and only its ancestors are cast.
// A branch built from the bottom up has no parent yet, so most calls cast nothing.
void IListenableNode::notifyUpwards(const INode &self)
{
    // Holds a reference for the whole walk, so a listener that drops the last outside reference
    // cannot destroy this node midway. shared_from_this needs the node to be owned by a shared_ptr
    // already.
    NodePtr keep = std::const_pointer_cast<INode>(self.shared_from_this());
    notifyListeners();
    for (NodePtr current = self.parent(); current; current = current->parent()) {
        // An ancestor that is not listenable is skipped, but the walk goes on to those above it.
        if (auto *listenable = dynamic_cast<IListenableNode *>(current.get()))
            listenable->notifyListeners();
    }
}

IListenableNode *IListenableNode::listenableRoot(const INode &self)
{
    const NodePtr parent = self.parent();
    // A node without a parent is its own root and needs no cast. The result is null when the
    // topmost node is not listenable, and the publish methods then drop the event.
    return parent ? dynamic_cast<IListenableNode *>(parent->root().get()) : this;
}

// Only a channel that was asked for can have listeners: no event is made for a root without one.
void IListenableNode::publishAdded(const INode &self, NodePtr child)
{
    IListenableNode *root = listenableRoot(self);
    if (root && root->m_channels && root->m_channels->added.isCreated())
        root->m_channels->added.emit(NodeAddEvent({ std::move(child) }));
}

void IListenableNode::publishInserted(const INode &self, NodePtr child, qsizetype index)
{
    IListenableNode *root = listenableRoot(self);
    if (root && root->m_channels && root->m_channels->inserted.isCreated())
        root->m_channels->inserted.emit(NodeInsertEvent({ std::move(child) }, index));
}

void IListenableNode::publishRemoved(const INode &self, NodePtr child)
{
    IListenableNode *root = listenableRoot(self);
    if (root && root->m_channels && root->m_channels->removed.isCreated())
        root->m_channels->removed.emit(NodeRemoveEvent({ std::move(child) }));
}

ListenableNode::ListenableNode(const QString &key)
    : Node(key)
{ }

std::shared_ptr<ListenableNode> ListenableNode::create(const QString &key)
{
    return node_detail::make<ListenableNode>(key);
}

void ListenableNode::add(NodePtr child)
{
    // Passes a copy, since the child is still needed for the event. A duplicate key throws here,
    // before anyone is notified.
    Node::add(child);
    notifyUpwards(*this);
    publishAdded(*this, child);
}

void ListenableNode::remove(const NodePtr &child)
{
    Node::remove(child);
    notifyUpwards(*this);
    publishRemoved(*this, child);
}

EventStream<NodeAddEvent> ListenableNode::addedNodes()
{
    // Checked before channels(), so a refused call does not create any.
    checkListenable(*this);
    return channels().added.stream();
}

EventStream<NodeRemoveEvent> ListenableNode::removedNodes()
{
    checkListenable(*this);
    return channels().removed.stream();
}

EventStream<NodeInsertEvent> ListenableNode::insertedNodes()
{
    throw ActionNotAllowedException::insertedNodesOnKeyedNode();
}

IndexedListenableNode::IndexedListenableNode(const QString &key)
    : IndexedNode(key)
{ }

std::shared_ptr<IndexedListenableNode> IndexedListenableNode::create(const QString &key)
{
    return node_detail::make<IndexedListenableNode>(key);
}

void IndexedListenableNode::add(NodePtr child)
{
    IndexedNode::add(child);
    notifyUpwards(*this);
    publishAdded(*this, child);
}

void IndexedListenableNode::insert(qsizetype index, NodePtr child)
{
    // An index out of range throws here, so the index published below is one the list accepted.
    IndexedNode::insert(index, child);
    notifyUpwards(*this);
    publishInserted(*this, child, index);
}

void IndexedListenableNode::remove(const NodePtr &child)
{
    IndexedNode::remove(child);
    notifyUpwards(*this);
    publishRemoved(*this, child);
}

EventStream<NodeAddEvent> IndexedListenableNode::addedNodes()
{
    checkListenable(*this);
    return channels().added.stream();
}

EventStream<NodeRemoveEvent> IndexedListenableNode::removedNodes()
{
    checkListenable(*this);
    return channels().removed.stream();
}

EventStream<NodeInsertEvent> IndexedListenableNode::insertedNodes()
{
    // The root's channel also carries inserts made in indexed listenable nodes further down its
    // tree.
    checkListenable(*this);
    return channels().inserted.stream();
}

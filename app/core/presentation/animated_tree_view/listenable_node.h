#pragma once

#include "core/presentation/animated_tree_view/change_notifier.h"
#include "core/presentation/animated_tree_view/event_stream_controller.h"
#include "core/presentation/animated_tree_view/indexed_node.h"
#include "core/presentation/animated_tree_view/node.h"
#include "core/presentation/animated_tree_view/node_events.h"

// A node that notifies its change listeners and publishes its tree's add, insert and remove events.
//
// A mutation notifies this node's listeners, then its parent's and so on up to the root, then emits
// one event on the root's channel. Events are delivered after the mutating call has returned (see
// EventStreamController), so a caller can make several mutations before any listener sees the first.
// Only the root's streams can be listened to.
class IListenableNode : public ChangeNotifier
{
public:
    ~IListenableNode() override;

    // The root's streams; throw ActionNotAllowedException on a node that has a parent.
    virtual EventStream<NodeAddEvent> addedNodes() = 0;
    virtual EventStream<NodeRemoveEvent> removedNodes() = 0;
    virtual EventStream<NodeInsertEvent> insertedNodes() = 0;

    // Closes the channels and releases the change listeners.
    virtual void dispose();

protected:
    IListenableNode() = default;

    // For the node that implements this interface: `self` is this object as a node.
    void checkListenable(const INode &self) const;
    void notifyUpwards(const INode &self);
    // Emit one event on the channel of the root of `self`.
    void publishAdded(const INode &self, NodePtr child);
    void publishInserted(const INode &self, NodePtr child, qsizetype index);
    void publishRemoved(const INode &self, NodePtr child);

    // The root of `self` as a listenable node, or null.
    IListenableNode *listenableRoot(const INode &self);

    struct Channels
    {
        EventStreamController<NodeAddEvent> added;
        EventStreamController<NodeRemoveEvent> removed;
        EventStreamController<NodeInsertEvent> inserted;
    };
    // Made on first use: only a root that a view listens to needs them.
    Channels &channels();

private:
    std::unique_ptr<Channels> m_channels;
};

// A keyed node with add and remove events.
class ListenableNode : public Node, public IListenableNode
{
public:
    static std::shared_ptr<ListenableNode> create(const QString &key = QString());

    void add(NodePtr child) override;
    // Also notifies and emits a NodeRemoveEvent for `child` when no child had its key.
    void remove(const NodePtr &child) override;

    EventStream<NodeAddEvent> addedNodes() override;
    EventStream<NodeRemoveEvent> removedNodes() override;
    // Always throws ActionNotAllowedException: keyed nodes have no index-based operations.
    EventStream<NodeInsertEvent> insertedNodes() override;

protected:
    explicit ListenableNode(const QString &key = QString());
};

// An indexed node with add, insert and remove events.
class IndexedListenableNode : public IndexedNode, public IListenableNode
{
public:
    static std::shared_ptr<IndexedListenableNode> create(const QString &key);

    void add(NodePtr child) override;
    void insert(qsizetype index, NodePtr child) override;
    // Throws NodeNotFoundException, notifying nobody and emitting nothing, when no child has the key.
    void remove(const NodePtr &child) override;

    EventStream<NodeAddEvent> addedNodes() override;
    EventStream<NodeRemoveEvent> removedNodes() override;
    EventStream<NodeInsertEvent> insertedNodes() override;

protected:
    explicit IndexedListenableNode(const QString &key);
};

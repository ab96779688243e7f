#pragma once

#include "core/presentation/animated_tree_view/i_node.h"

// The index-based operation of indexed nodes.
class IIndexedNodeActions
{
public:
    virtual ~IIndexedNodeActions() = default;
    // Inserts `child` at `index` (0 to the number of children); any other index throws
    // std::out_of_range.
    virtual void insert(qsizetype index, NodePtr child) = 0;
};

// A node whose children are kept in an ordered list. Keys need not be unique: the first child with a
// key shadows later ones for lookups and removal.
class IndexedNode : public INode, public IIndexedNodeActions
{
public:
    static std::shared_ptr<IndexedNode> create(const QString &key);

    const QList<NodePtr> &childrenAsList() const override { return m_children; }
    NodePtr childWithKey(const QString &key) const override;
    // The index of the first child with `key`, or -1.
    qsizetype indexOfKey(const QString &key) const;

    void add(NodePtr child) override;
    void insert(qsizetype index, NodePtr child) override;
    // Removes the first child with the child's key; throws NodeNotFoundException when there is none.
    void remove(const NodePtr &child) override;

    QString toString() const override;

protected:
    explicit IndexedNode(const QString &key);

private:
    QList<NodePtr> m_children;
};

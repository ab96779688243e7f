#pragma once

#include "core/presentation/animated_tree_view/i_node.h"

#include <QtCore/QHash>

// A node whose children are kept by key, in the order they were added. Keys are unique among the
// children.
class Node : public INode
{
public:
    // A node without key gets a new version-4 UUID text as its key.
    static std::shared_ptr<Node> create(const QString &key = QString());

    const QList<NodePtr> &childrenAsList() const override { return m_children; }
    NodePtr childWithKey(const QString &key) const override;

    // Throws DuplicateKeyException when a child with the same key exists.
    void add(NodePtr child) override;
    // Deletes the entry for the child's key; nothing happens when there is none.
    void remove(const NodePtr &child) override;

    QString toString() const override;

protected:
    explicit Node(const QString &key = QString());

private:
    // From this many children on, keys are looked up in a table; below, the few children are gone
    // through. Most nodes have few children, and the smallest table takes about 2 KB, which shows in
    // trees of tens of thousands of nodes.
    static constexpr qsizetype kTableFrom = 32;

    qsizetype indexOfKey(const QString &key) const;

    QList<NodePtr> m_children;
    // Empty, or every child by key.
    QHash<QString, NodePtr> m_byKey;
};

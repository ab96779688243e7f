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
    NodePtr childWithKey(const QString &key) const override { return m_byKey.value(key); }

    // Throws DuplicateKeyException when a child with the same key exists.
    void add(NodePtr child) override;
    // Deletes the entry for the child's key; nothing happens when there is none.
    void remove(const NodePtr &child) override;

    QString toString() const override;

protected:
    explicit Node(const QString &key = QString());

private:
    QList<NodePtr> m_children;
    QHash<QString, NodePtr> m_byKey;
};

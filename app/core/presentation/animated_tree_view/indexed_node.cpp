/*
 * Keeps child nodes in a plain list and finds them by scanning it for a key. Lookup and removal
 * both go through indexOfKey, so they agree on which of several equal keys is meant, while add and
 * insert adopt the child before storing it.
 */
#include "core/presentation/animated_tree_view/indexed_node.h"

#include "core/presentation/animated_tree_view/node_exceptions.h"

#include <stdexcept>

IndexedNode::IndexedNode(const QString &key)
    : INode(key)
{ }

std::shared_ptr<IndexedNode> IndexedNode::create(const QString &key)
{
    return node_detail::make<IndexedNode>(key);
}

qsizetype IndexedNode::indexOfKey(const QString &key) const
{
    for (qsizetype i = 0; i < m_children.size(); ++i) {
        if (m_children.at(i)->key() == key)
            return i;
    }
    return -1;
}

NodePtr IndexedNode::childWithKey(const QString &key) const
{
    const qsizetype index = indexOfKey(key);
    return index < 0 ? nullptr : m_children.at(index);
}

void IndexedNode::add(NodePtr child)
{
    adopt(*child);
    m_children.append(std::move(child));
}

void IndexedNode::insert(qsizetype index, NodePtr child)
{
    // An index equal to the size is valid and appends. The check precedes adopt, so a rejected
    // child is left untouched.
    if (index < 0 || index > m_children.size())
        throw std::out_of_range("child index out of range");
    adopt(*child);
    m_children.insert(index, std::move(child));
}

void IndexedNode::remove(const NodePtr &child)
{
    // The match is by key, so the child passed in need not be the stored object.
    const qsizetype index = indexOfKey(child->key());
    if (index < 0)
        throw NodeNotFoundException(child->key(), key());
    m_children.removeAt(index);
}

QString IndexedNode::toString() const
{
    const NodePtr p = parent();
    return QStringLiteral("IndexedNode{children: ") + childrenText(false) + QStringLiteral(", key: ") +
        key() + QStringLiteral(", parent: ") + (p ? p->key() : QStringLiteral("null")) + QStringLiteral("}");
}

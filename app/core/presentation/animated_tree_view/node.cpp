/*
 * Stores uniquely keyed children in insertion order, with a hash table beside the list once there
 * are enough of them. add and remove look keys up through childWithKey, which picks the table or a
 * scan, so both have to keep the two stores in step.
 */
#include "core/presentation/animated_tree_view/node.h"

#include "core/presentation/animated_tree_view/node_exceptions.h"

#include <QtCore/QUuid>

namespace {
QString keyOrNew(const QString &key)
{
    // Only a null key is replaced; an empty but non-null one is kept as given.
    return key.isNull() ? QUuid::createUuid().toString(QUuid::WithoutBraces) : key;
}
} // namespace

Node::Node(const QString &key)
    : INode(keyOrNew(key))
{ }

std::shared_ptr<Node> Node::create(const QString &key)
{
    return node_detail::make<Node>(key);
}

NodePtr Node::childWithKey(const QString &key) const
{
    // A filled table holds every child, so a miss in it is final and gives null.
    if (!m_byKey.isEmpty())
        return m_byKey.value(key);
    const qsizetype index = indexOfKey(key);
    return index < 0 ? nullptr : m_children.at(index);
}

qsizetype Node::indexOfKey(const QString &key) const
{
    for (qsizetype i = 0; i < m_children.size(); ++i) {
        if (m_children.at(i)->key() == key)
            return i;
    }
    return -1;
}

void Node::add(NodePtr child)
{
    if (childWithKey(child->key()))
        throw DuplicateKeyException(child->key());
    adopt(*child);
    if (!m_byKey.isEmpty()) {
        m_byKey.insert(child->key(), child);
    } else if (m_children.size() + 1 >= kTableFrom) {
        // With 31 children, adding one gives 31 + 1 >= 32, so the table is filled from the list
        // and the new child. It then stays in use until it is empty, even if removals bring the
        // count below 32.
        m_byKey.reserve(m_children.size() + 1);
        for (const NodePtr &existing : std::as_const(m_children))
            m_byKey.insert(existing->key(), existing);
        m_byKey.insert(child->key(), child);
    }
    m_children.append(std::move(child));
}

void Node::remove(const NodePtr &child)
{
    const NodePtr stored = childWithKey(child->key());
    if (!stored)
        return;
    m_byKey.remove(child->key());
    // Removes the stored pointer, as the argument may be another object with the same key.
    m_children.removeOne(stored);
}

QString Node::toString() const
{
    const NodePtr p = parent();
    return QStringLiteral("Node{children: ") + childrenText(true) + QStringLiteral(", key: ") + key() +
        QStringLiteral(", parent: ") + (p ? p->key() : QStringLiteral("null")) + QStringLiteral("}");
}

#include "core/presentation/animated_tree_view/node.h"

#include "core/presentation/animated_tree_view/node_exceptions.h"

#include <QtCore/QUuid>

namespace {
QString keyOrNew(const QString &key)
{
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
    if (!m_byKey.isEmpty())
        return m_byKey.value(key);
    for (const NodePtr &child : m_children) {
        if (child->key() == key)
            return child;
    }
    return nullptr;
}

void Node::add(NodePtr child)
{
    if (childWithKey(child->key()))
        throw DuplicateKeyException(child->key());
    adopt(*child);
    if (!m_byKey.isEmpty()) {
        m_byKey.insert(child->key(), child);
    } else if (m_children.size() + 1 >= kHashedFrom) {
        m_byKey.reserve(m_children.size() + 1);
        for (const NodePtr &present : std::as_const(m_children))
            m_byKey.insert(present->key(), present);
        m_byKey.insert(child->key(), child);
    }
    m_children.append(std::move(child));
}

void Node::remove(const NodePtr &child)
{
    const NodePtr stored = childWithKey(child->key());
    if (!stored)
        return;
    m_byKey.remove(stored->key());
    m_children.removeOne(stored);
}

QString Node::toString() const
{
    const NodePtr p = parent();
    return QStringLiteral("Node{children: ") + childrenText(true) + QStringLiteral(", key: ") + key() +
        QStringLiteral(", parent: ") + (p ? p->key() : QStringLiteral("null")) + QStringLiteral("}");
}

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

void Node::add(NodePtr child)
{
    if (m_byKey.contains(child->key()))
        throw DuplicateKeyException(child->key());
    adopt(*child);
    m_byKey.insert(child->key(), child);
    m_children.append(std::move(child));
}

void Node::remove(const NodePtr &child)
{
    const auto it = m_byKey.find(child->key());
    if (it == m_byKey.end())
        return;
    const NodePtr stored = it.value();
    m_byKey.erase(it);
    m_children.removeOne(stored);
}

QString Node::toString() const
{
    const NodePtr p = parent();
    return QStringLiteral("Node{children: ") + childrenText(true) + QStringLiteral(", key: ") + key() +
        QStringLiteral(", parent: ") + (p ? p->key() : QStringLiteral("null")) + QStringLiteral("}");
}

/*
 * Resolves nodes by key path and derives path, level and root by walking up the weak parent
 * references. Nothing is cached, so the results follow a change of parent at once. Downward
 * lookups go through childWithKey, which the concrete node kinds supply.
 */
#include "core/presentation/animated_tree_view/i_node.h"

#include "core/presentation/animated_tree_view/node_exceptions.h"

#include <QtCore/QHash>

namespace StringUtils {
QStringList splitToNodes(const QString &path)
{
    if (path.isEmpty())
        return {};
    // Empty parts past the first are kept: "a..b" gives "a", "" and "b".
    QStringList parts = path.split(INode::pathSeparator);
    if (!parts.isEmpty() && parts.first().isEmpty())
        parts.removeFirst();
    return parts;
}
} // namespace StringUtils

INode::INode(QString key)
    : m_key(std::move(key))
{ }

INode::~INode() = default;

QString INode::path() const
{
    const NodePtr p = parent();
    if (!p)
        return m_key;
    // With root "/", its child "a" and below that "b", the lowest node gives "/.a.b".
    return p->path() + pathSeparator + m_key;
}

int INode::level() const
{
    int result = 0;
    for (NodePtr p = parent(); p; p = p->parent())
        ++result;
    return result;
}

NodePtr INode::root() const
{
    // Needs a node already owned by a shared pointer; otherwise shared_from_this throws
    // std::bad_weak_ptr.
    NodePtr current = std::const_pointer_cast<INode>(shared_from_this());
    for (NodePtr p = current->parent(); p; p = p->parent())
        current = p;
    return current;
}

NodePtr INode::elementAt(const QString &path) const
{
    NodePtr current = std::const_pointer_cast<INode>(shared_from_this());
    for (const QString &part : StringUtils::splitToNodes(path)) {
        // Lets a full path work from the root: for "/.a.b" the part "/" is skipped, then "a" and
        // "b" are looked up.
        if (part == current->key())
            continue;
        NodePtr next = current->childWithKey(part);
        if (!next)
            throw NodeNotFoundException(part, path);
        current = std::move(next);
    }
    return current;
}

void INode::adopt(INode &child)
{
    child.m_parent = weak_from_this();
}

QString INode::childrenText(bool asMap) const
{
    QString text = asMap ? QStringLiteral("{") : QStringLiteral("[");
    bool first = true;
    for (const NodePtr &child : childrenAsList()) {
        if (!first)
            text += QStringLiteral(", ");
        first = false;
        if (asMap)
            text += child->key() + QStringLiteral(": ");
        text += child->toString();
    }
    text += asMap ? QStringLiteral("}") : QStringLiteral("]");
    return text;
}

size_t qHash(const INode &node, size_t seed) noexcept
{
    // Equal nodes must hash alike, and equality compares only the keys.
    return qHash(node.key(), seed);
}

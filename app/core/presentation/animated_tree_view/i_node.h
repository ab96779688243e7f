#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>
#include <utility>

class INode;
using NodePtr = std::shared_ptr<INode>;

namespace StringUtils {
// Splits a key path at every "." and drops the first part when it is empty: "/.a.b" gives "/", "a",
// "b"; ".a.b" gives "a", "b"; the empty text gives nothing.
QStringList splitToNodes(const QString &path);
} // namespace StringUtils

// A node of a tree, addressed by its key path. Nodes are shared: a parent holds its children, a child
// refers back (weakly) to the parent that added or inserted it last, and removing a child does not
// clear that reference, so a removed node still reports its former path.
//
// Nodes are always owned by a shared pointer; the concrete kinds are made by their `create`
// functions.
class INode : public std::enable_shared_from_this<INode>
{
public:
    static QString rootKey() { return QStringLiteral("/"); }
    static constexpr QChar pathSeparator = QLatin1Char('.');

    virtual ~INode();
    INode(const INode &) = delete;
    INode &operator=(const INode &) = delete;

    const QString &key() const { return m_key; }
    // The node that added or inserted this node last, while it exists.
    NodePtr parent() const { return m_parent.lock(); }

    // The children in order.
    virtual const QList<NodePtr> &childrenAsList() const = 0;
    const QList<NodePtr> &children() const { return childrenAsList(); }
    qsizetype length() const { return childrenAsList().size(); }

    // The parent's path, ".", then the key; the key alone for a node without parent.
    QString path() const;
    // 0 for a node without parent, else the parent's level plus 1.
    int level() const;
    // The topmost ancestor, or this node.
    NodePtr root() const;
    bool isRoot() const { return !parent(); }

    // The first child with `key`, or null.
    virtual NodePtr childWithKey(const QString &key) const = 0;

    // The node at `path`, resolved from this node. A part equal to the current node's key is
    // skipped. Throws NodeNotFoundException for a part that names no child.
    NodePtr elementAt(const QString &path) const;
    NodePtr operator[](const QString &path) const { return elementAt(path); }

    virtual void add(NodePtr child) = 0;
    virtual void remove(const NodePtr &child) = 0;

    virtual QString toString() const = 0;

    // Nodes are equal when their keys are.
    bool operator==(const INode &other) const { return m_key == other.m_key; }

protected:
    explicit INode(QString key);
    void adopt(INode &child);
    // The children as the text form shows them.
    QString childrenText(bool asMap) const;

private:
    QString m_key;
    std::weak_ptr<INode> m_parent;
};

size_t qHash(const INode &node, size_t seed = 0) noexcept;

namespace node_detail {
// Makes a node kind whose constructors are protected.
template<typename N, typename... Args> std::shared_ptr<N> make(Args &&...args)
{
    struct Made : N
    {
        explicit Made(Args &&...a)
            : N(std::forward<Args>(a)...)
        { }
    };
    return std::make_shared<Made>(std::forward<Args>(args)...);
}
} // namespace node_detail

#pragma once

#include "core/presentation/animated_tree_view/listenable_node.h"

#include <optional>

// What a node of the tree view carries besides its children: a data value and the expansion flag.
// The data's type is known to TreeNodeData<T>; the view and the differencing work through this
// interface.
class ITreeNode
{
public:
    virtual ~ITreeNode();

    // The expansion flag (false until the tree view expands the node). Only the tree view writes it.
    ValueNotifier<bool> &expansionNotifier();
    bool isExpanded() const { return m_expansion && m_expansion->value(); }
    void setExpanded(bool expanded) { expansionNotifier().setValue(expanded); }

    // Notifies when a different data value is set.
    virtual ChangeNotifier &dataNotifier() = 0;
    // Whether `other` holds the same data value: equal values of a type with equality, and never for
    // a type without it or for another data type.
    virtual bool hasSameDataAs(const ITreeNode &other) const = 0;
    // Sets this node's data to the data of `other` (of the same data type).
    virtual void takeDataFrom(const ITreeNode &other) = 0;

protected:
    ITreeNode() = default;

private:
    std::unique_ptr<ValueNotifier<bool>> m_expansion;
};

// The typed data of a tree node.
template<typename T> class TreeNodeData : public ITreeNode
{
public:
    using Data = std::optional<T>;

    const Data &data() const { return m_data.value(); }
    // Notifies the data listeners when the value differs from the current one.
    void setData(Data data) { m_data.setValue(std::move(data)); }
    ValueNotifier<Data> &dataHolder() { return m_data; }

    ChangeNotifier &dataNotifier() override { return m_data; }
    bool hasSameDataAs(const ITreeNode &other) const override
    {
        const auto *typed = dynamic_cast<const TreeNodeData<T> *>(&other);
        return typed && sameValue(data(), typed->data());
    }
    void takeDataFrom(const ITreeNode &other) override
    {
        if (const auto *typed = dynamic_cast<const TreeNodeData<T> *>(&other))
            setData(typed->data());
    }

protected:
    explicit TreeNodeData(Data data)
        : m_data(std::move(data))
    { }

private:
    ValueNotifier<Data> m_data;
};

// A keyed listenable node with data and expansion flag.
template<typename T> class TreeNode : public ListenableNode, public TreeNodeData<T>
{
public:
    using Ptr = std::shared_ptr<TreeNode>;

    // A node without key gets a new version-4 UUID text as its key.
    static Ptr create(const QString &key = QString(), std::optional<T> data = std::nullopt)
    {
        return node_detail::make<TreeNode>(key, std::move(data));
    }
    static Ptr createWithData(T data) { return create(QString(), std::move(data)); }
    // A root: key "/", no data.
    static Ptr root() { return create(INode::rootKey()); }

protected:
    TreeNode(const QString &key, std::optional<T> data)
        : ListenableNode(key)
        , TreeNodeData<T>(std::move(data))
    { }
};

// An indexed listenable node with data and expansion flag.
template<typename T> class IndexedTreeNode : public IndexedListenableNode, public TreeNodeData<T>
{
public:
    using Ptr = std::shared_ptr<IndexedTreeNode>;

    static Ptr create(const QString &key, std::optional<T> data = std::nullopt)
    {
        return node_detail::make<IndexedTreeNode>(key, std::move(data));
    }
    // A root: key "/", no data.
    static Ptr root() { return create(INode::rootKey()); }

protected:
    IndexedTreeNode(const QString &key, std::optional<T> data)
        : IndexedListenableNode(key)
        , TreeNodeData<T>(std::move(data))
    { }
};

// The tree-node side of a node, or null for a node without data and expansion flag.
inline ITreeNode *asTreeNode(const NodePtr &node)
{
    return dynamic_cast<ITreeNode *>(node.get());
}
inline bool isExpandedNode(const NodePtr &node)
{
    const ITreeNode *treeNode = asTreeNode(node);
    return treeNode && treeNode->isExpanded();
}

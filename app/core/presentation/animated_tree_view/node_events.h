#pragma once

#include "core/presentation/animated_tree_view/i_node.h"

#include <optional>

// Events that a listenable tree publishes at its root. Each event produced by the nodes holds
// exactly one node.
struct NodeEvent
{
    virtual ~NodeEvent() = default;
    virtual QString toString() const = 0;
};

struct NodeAddEvent : NodeEvent
{
    QList<NodePtr> items;

    explicit NodeAddEvent(QList<NodePtr> added = {})
        : items(std::move(added))
    { }
    QString toString() const override;
};

struct NodeInsertEvent : NodeEvent
{
    QList<NodePtr> items;
    // The child index the items were inserted at.
    qsizetype index = 0;

    NodeInsertEvent(QList<NodePtr> inserted = {}, qsizetype at = 0)
        : items(std::move(inserted))
        , index(at)
    { }
    QString toString() const override;
};

struct NodeRemoveEvent : NodeEvent
{
    // The removed nodes themselves.
    QList<NodePtr> keys;
    // Never set by the nodes.
    std::optional<qsizetype> index;

    explicit NodeRemoveEvent(QList<NodePtr> removed = {})
        : keys(std::move(removed))
    { }
    QString toString() const override;
};

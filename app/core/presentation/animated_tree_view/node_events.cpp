/*
 * Builds the text form of tree events. Each event's toString passes its nodes through listText,
 * which joins the nodes' own texts with commas inside brackets.
 */
#include "core/presentation/animated_tree_view/node_events.h"

namespace {
QString listText(const QList<NodePtr> &nodes)
{
    QStringList parts;
    parts.reserve(nodes.size());
    for (const NodePtr &node : nodes)
        parts.append(node->toString());
    return QStringLiteral("[") + parts.join(QStringLiteral(", ")) + QStringLiteral("]");
}
} // namespace

QString NodeAddEvent::toString() const
{
    return QStringLiteral("NodeAddEvent{items: ") + listText(items) + QStringLiteral("}");
}

QString NodeInsertEvent::toString() const
{
    return QStringLiteral("NodeInsertEvent{items: ") + listText(items) + QStringLiteral(", index: ") +
        QString::number(index) + QStringLiteral("}");
}

QString NodeRemoveEvent::toString() const
{
    // An unset index is written as null, which is what events made by the nodes show.
    return QStringLiteral("NodeRemoveEvent{keys: ") + listText(keys) + QStringLiteral(", index: ") +
        (index ? QString::number(*index) : QStringLiteral("null")) + QStringLiteral("}");
}

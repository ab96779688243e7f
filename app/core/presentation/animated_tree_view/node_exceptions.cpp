/*
 * Composes the messages of the errors thrown by tree nodes. The constructors hand the text to
 * QVException, and toString puts the class name in front of it. Keys from a failed insertion or
 * lookup are also stored, so a handler can read them without parsing the text.
 */
#include "core/presentation/animated_tree_view/node_exceptions.h"

DuplicateKeyException::DuplicateKeyException(const QString &key)
    : QVException(QStringLiteral("Key: ") + key +
                  QStringLiteral(" already exists. Please use unique strings as keys"))
    , m_key(key)
{ }

QString DuplicateKeyException::toString() const
{
    return QStringLiteral("DuplicateKeyException: ") + message() + QStringLiteral("}");
}

// Both arguments are strings, so their order matters: first the key that was looked for, then that
// of the node searched.
NodeNotFoundException::NodeNotFoundException(const QString &key, const QString &parentKey)
    : QVException(QStringLiteral("The node <") + key + QStringLiteral("> does not exist in the parent <") +
                  parentKey + QStringLiteral(">"))
    , m_key(key)
    , m_parentKey(parentKey)
{ }

QString NodeNotFoundException::toString() const
{
    return QStringLiteral("NodeNotFoundException: ") + message() + QStringLiteral("}");
}

ActionNotAllowedException::ActionNotAllowedException(const QString &message)
    : QVException(message)
{ }

QString ActionNotAllowedException::toString() const
{
    return QStringLiteral("ActionNotAllowedException:\n") + message() + QStringLiteral("}");
}

// Returns the exception instead of throwing it, so the throw stays visible at the call site.
ActionNotAllowedException ActionNotAllowedException::listenerOnNonRoot(const QString &key,
                                                                       const QString &parentKey)
{
    return ActionNotAllowedException(
        QStringLiteral(
            "Listening to event stream is not allowed for non-root nodes. Event listeners can only be "
            "attached to the root nodes. Use the node.root getter to get the root node.\n\nException "
            "occurred for node <") +
        key + QStringLiteral("> with parent <") + parentKey + QStringLiteral(">"));
}

// Takes no key, because the refusal depends on the node's type and not on its place in a tree.
ActionNotAllowedException ActionNotAllowedException::insertedNodesOnKeyedNode()
{
    return ActionNotAllowedException(QStringLiteral(
        "The insertNodes stream is not allowedfor the ListenableNode. The index based operations like "
        "'insert' are not implemented in ListenableNode"));
}

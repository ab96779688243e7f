#pragma once

#include "core/common/qv_exception.h"

// Misuse of the tree nodes. Each carries its message; `toString` gives the exception's text form.

// A child key that already exists under a keyed node.
class DuplicateKeyException : public QVException
{
public:
    explicit DuplicateKeyException(const QString &key);
    const QString &key() const { return m_key; }
    QString toString() const;

private:
    QString m_key;
};

// A path part or a child that names no child of the node it is looked up in.
class NodeNotFoundException : public QVException
{
public:
    NodeNotFoundException(const QString &key, const QString &parentKey);
    const QString &key() const { return m_key; }
    const QString &parentKey() const { return m_parentKey; }
    QString toString() const;

private:
    QString m_key;
    QString m_parentKey;
};

// An operation that a node does not allow.
class ActionNotAllowedException : public QVException
{
public:
    explicit ActionNotAllowedException(const QString &message);
    QString toString() const;

    // Listening to the event streams of a node that has a parent.
    static ActionNotAllowedException listenerOnNonRoot(const QString &key, const QString &parentKey);
    // The inserted-nodes stream of a keyed node.
    static ActionNotAllowedException insertedNodesOnKeyedNode();
};

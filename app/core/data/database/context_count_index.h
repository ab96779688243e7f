#pragma once

#include "core/data/database/db_executor.h"
#include "core/domain/model/qv_enums.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <qcoro/qcorotask.h>

#include <memory>

// The context subtree counts of tasks or projects (see ContextObjectCountMapQuery), kept across
// writes: the index holds the context tree and which active objects with the default status link to
// which contexts, and the counts asked for are kept beside it. A later data version re-reads only
// the objects and links the connection wrote since and moves the kept counts by the difference; a
// change it cannot follow (the context tree, too many rows, another connection) reads it whole.
// Used on the thread that uses the data source, outside transactions.
class ContextCountIndex
{
public:
    explicit ContextCountIndex(QVObjectType type);
    ~ContextCountIndex();

    // The counts of the contexts' subtrees at the executor's current data version; a context with
    // nothing is missing.
    QCoro::Task<QHash<qint64, qint64>> counts(DbExecutor executor, QList<qint64> contextIds);

    // How many times the index was read whole (for tests).
    int wholeReads() const { return m_wholeReads; }

private:
    struct State;
    struct Read;
    QCoro::Task<> catchUp(DbExecutor executor);

    QString m_table;
    QString m_links;
    QString m_linkColumn;
    std::shared_ptr<State> m_state;
    int m_wholeReads = 0;
};

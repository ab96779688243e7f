#pragma once

#include "core/data/database/base_query.h"
#include "core/data/database/object_table.h"
#include "core/data/database/sql_generator.h"

#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

// One object's column map and the uuids of its contexts (the kinds that have context links).
struct ObjectRow
{
    ColumnMap columns;
    QStringList contextUuids;
    // Statements that run just before the object's own (removing what it replaces).
    std::vector<SqlStatement> before = {};
    // Whether an update rewrites the context links (kinds with contexts; an insert always writes them).
    bool writesContexts = true;
};

// Writes one object: an INSERT when its row map has no internal id, else an UPDATE of the row with
// that internal id and uuid; then, for projects and tasks, rewrites the object's context links
// unless an update finds them stored already as asked, in the same order (then none is written).
// Run it inside a transaction: the links and the row must change together.
class SaveObject : public BaseQuery
{
public:
    // `columns` is the object's row map (a "contexts" entry is dropped); `contextUuids` the uuids of
    // its contexts, for the kinds that have context links.
    SaveObject(const ObjectTable &table, ColumnMap columns, QStringList contextUuids, DbExecutor executor);

    // The object's internal id. Fails with ObjectNotFoundException when an update finds no row with
    // the object's internal id and uuid (no link is written then); a context uuid that names no
    // stored context fails the save with the database's NOT NULL error.
    QCoro::Task<qint64> save();

private:
    // Whether the stored links of the object name exactly the asked contexts in the asked order.
    QCoro::Task<bool> storedContextsAreAsked(qint64 internalId);
    QCoro::Task<> saveObjectContexts(qint64 internalId);

    ObjectTable m_table;
    ColumnMap m_columns;
    QStringList m_contextUuids;
};

// Writes many objects of one kind in one job of the SQL worker, each exactly as SaveObject writes it
// (same statements, same order, same failures), so that a long list costs one round trip instead of
// several per object. Run it inside a transaction.
class SaveObjects : public BaseQuery
{
public:
    SaveObjects(const ObjectTable &table, std::vector<ObjectRow> rows, DbExecutor executor);

    // The objects' internal ids, in order. Fails like SaveObject on the first object that fails.
    QCoro::Task<QList<qint64>> save();

private:
    ObjectTable m_table;
    std::vector<ObjectRow> m_rows;
};

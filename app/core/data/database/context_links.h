#pragma once

#include "core/data/database/object_table.h"
#include "core/data/sql/sql_worker.h"

#include <QtCore/QHash>
#include <QtCore/QStringList>

#include <optional>

// The linked contexts of objects read apart from the objects' rows. As a column, they cost a
// sub-select per row (a microsecond and more each); read apart, they cost one statement for the
// whole read: the links of the ids for a read of a few, the whole link table for a read of many.
namespace context_links {

// The object SELECT without its column of context uuids ("contexts" reads NULL), or nothing when
// the statement has no such column.
std::optional<SqlStatement> withoutColumn(const ObjectTable &table, const SqlStatement &statement);

// Worker thread: the uuids of each object's contexts, in the order the links were made.
QHash<qint64, QStringList> read(const SqlWorker::EachRow &each, const ObjectTable &table,
                                const QList<qint64> &ids);

} // namespace context_links

#pragma once

#include "core/data/database/object_table.h"
#include "core/data/sql/sql_worker.h"

#include <QtCore/QStringList>

#include <optional>
#include <utility>
#include <vector>

// The linked contexts of objects read apart from the objects' rows. As a column, they cost a
// sub-select per row (a microsecond and more each); read apart, they cost one statement for the
// whole read: the links of the ids for a read of a few, the whole link table for a read of many.
namespace context_links {

// The object SELECT without its column of context uuids ("contexts" reads NULL), or nothing when
// the statement has no such column.
std::optional<SqlStatement> withoutColumn(const ObjectTable &table, const SqlStatement &statement);

// The uuids of each object's contexts, in the order the links were made, by object id.
class Linked
{
public:
    bool isEmpty() const { return m_byOwner.empty(); }
    // Those of the object with `id`; none for an object without links.
    QStringList of(qint64 id) const;

private:
    friend Linked read(const SqlWorker::EachRow &each, const ObjectTable &table, std::vector<qint64> ids);

    std::vector<std::pair<qint64, QStringList>> m_byOwner; // ascending ids
};

// Worker thread: the contexts of the objects with `ids` (in any order, repeats allowed).
Linked read(const SqlWorker::EachRow &each, const ObjectTable &table, std::vector<qint64> ids);

} // namespace context_links

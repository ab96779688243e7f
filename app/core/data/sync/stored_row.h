#pragma once

#include "core/data/database/object_table.h"
#include "core/data/database/save_object.h"
#include "core/data/sql/sql_types.h"

#include <QtCore/QHash>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <optional>

// The stored row of an object as the synchronisation read it before writing a received copy over
// it: its columns, the uuid of its stored parent and the uuids of its contexts in link order.
//
// A received object is written as the columns that differ from this row only. Setting a column to
// the value it holds still rewrites every index entry over that column, so a delta that rewrote
// whole rows spent most of its time on index pages it did not change.
struct StoredRow
{
    QHash<QString, QVariant> columns;
    std::optional<QString> parentUuid;
    QStringList contextUuids;

    // The statement that reads the stored rows of `table` whose uuids are in the JSON list of text
    // bound to it.
    static QString selectSql(const ObjectTable &table);
    // One result row of that statement.
    static StoredRow fromSql(const SqlRow &row);

    // `row` (an object's full row map with its internal id and uuid, and its contexts) as a write over
    // this row: the internal id, the uuid and the columns whose value would change, with its links
    // rewritten only when its contexts differ. None when the write would change nothing.
    std::optional<ObjectRow> changesOf(ObjectRow row, const ObjectTable &table) const;
};

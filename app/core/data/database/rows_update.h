#pragma once

#include "core/data/database/sql_generator.h"

#include <vector>

// Statements that write the same `columns` of many stored rows of `table`, each row matched by its
// "internal_id" and "uuid" (taken from the row maps, as a single save guards its update). A few
// hundred rows go into one statement, so that none binds more values than SQLite accepts; the
// values are always bound. Rows without an internal id are left out (they are not stored yet).
std::vector<SqlStatement> updateRows(const QString &table, const QStringList &columns,
                                     const QList<ColumnMap> &rows);

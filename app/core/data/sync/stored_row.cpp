/*
 * Finds out which columns of an object's row a write would really change. selectSql builds one
 * query for a batch of uuids, fromSql turns each result row into a StoredRow, and changesOf
 * compares that with the row about to be written, giving back the reduced row or nothing. The
 * query adds the parent's uuid and the context uuids under two extra column names, which fromSql
 * recognises by the same constants.
 */
#include "core/data/sync/stored_row.h"

#include "core/data/database/sql_generator.h"
#include "core/data/mapper/row_values.h"
#include "core/data/sql/bound_value.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

#include <functional>

namespace {

const QString kInternalId = QStringLiteral("internal_id");
const QString kStoredUuid = QStringLiteral("uuid");
const QString kParentId = QStringLiteral("parent_id");
const QString kContexts = QStringLiteral("contexts");
// Result columns beside the table's own; no table has columns of these names.
const QString kStoredParent = QStringLiteral("qv_stored_parent");
const QString kStoredContexts = QStringLiteral("qv_stored_contexts");

// Whether binding `value` would store what `stored` (a value as read back) holds. Exact within one
// storage class, as the SQL worker binds values: a value the column would convert on storing (a
// number into a text column) counts as different, which costs a write and nothing else.
bool storesSame(const QVariant &stored, const QVariant &value)
{
    // A stored NULL is settled here, so below this check a value that binds as NULL always means a
    // change.
    if (stored.isNull())
        return value.isNull();
    // The stored type must match the storage class too: an integer 5 against a stored text "5"
    // counts as different.
    switch (boundStorage(value)) {
    case BoundStorage::Null:
        return false;
    case BoundStorage::Integer:
        return stored.typeId() == QMetaType::LongLong && stored.toLongLong() == boundInteger(value);
    case BoundStorage::Real:
        return stored.typeId() == QMetaType::Double && std::equal_to<>()(stored.toDouble(), value.toDouble());
    case BoundStorage::Blob:
        return stored.typeId() == QMetaType::QByteArray && stored.toByteArray() == value.toByteArray();
    case BoundStorage::Text:
        return stored.typeId() == QMetaType::QString && value.canConvert<QString>() &&
            stored.toString() == value.toString();
    }
    return false;
}

} // namespace

QString StoredRow::selectSql(const ObjectTable &table)
{
    const QString self = SqlGenerator::quoted(table.tableName);
    QString parent = QStringLiteral("NULL");
    QString parentJoin;
    if (!table.parentTableName.isEmpty()) {
        // The LEFT JOIN keeps rows without a parent in the result, with NULL as the parent's uuid;
        // an inner join would drop them.
        parent = QStringLiteral("\"qv_parent\".\"uuid\"");
        parentJoin = QStringLiteral(" LEFT JOIN %1 AS \"qv_parent\" ON \"qv_parent\".\"internal_id\" = "
                                    "\"qv_row\".\"parent_id\"")
                         .arg(SqlGenerator::quoted(table.parentTableName));
    }
    QString contexts = QStringLiteral("NULL");
    if (table.hasContexts) {
        // For a table named "Task" this gives the link table "Contexts_Tasks" and the column
        // "task_id".
        const QString links =
            SqlGenerator::quoted(QStringLiteral("Contexts_") + table.tableName + QLatin1Char('s'));
        const QString linkColumn = SqlGenerator::quoted(table.tableName.toLower() + QStringLiteral("_id"));
        // In link order, as the object reads list them.
        contexts = QStringLiteral("(SELECT json_group_array(\"uuid\") FROM (SELECT \"context\".\"uuid\" AS "
                                  "\"uuid\" FROM %1 AS \"link\" JOIN \"Context\" AS \"context\" ON "
                                  "\"context\".\"internal_id\" = \"link\".\"context_id\" WHERE \"link\".%2 = "
                                  "\"qv_row\".\"internal_id\" ORDER BY \"link\".\"id\"))")
                       .arg(links, linkColumn);
    }
    // The whole batch is one bound parameter, a JSON array of uuids, so the statement text does
    // not depend on the batch size. A uuid that is not stored yields no row, and a repeated one
    // yields a single row.
    return QStringLiteral("SELECT \"qv_row\".*, %1 AS %2, %3 AS %4 FROM %5 AS \"qv_row\"%6 WHERE "
                          "\"qv_row\".\"uuid\" IN (SELECT value FROM json_each(?))")
        .arg(parent, SqlGenerator::quoted(kStoredParent), contexts, SqlGenerator::quoted(kStoredContexts),
             self, parentJoin);
}

StoredRow StoredRow::fromSql(const SqlRow &row)
{
    StoredRow stored;
    const int count = row.columnCount();
    stored.columns.reserve(count);
    for (int c = 0; c < count; ++c) {
        const QString name = row.columnName(c);
        if (name == kStoredParent) {
            if (!row.isNull(c))
                stored.parentUuid = row.text(c);
        } else if (name == kStoredContexts) {
            if (!row.isNull(c)) {
                const QJsonArray uuids = QJsonDocument::fromJson(row.text(c).toUtf8()).array();
                for (const QJsonValue &uuid : uuids)
                    stored.contextUuids.append(uuid.toString());
            }
        } else {
            stored.columns.insert(name, row.value(c));
        }
    }
    return stored;
}

std::optional<ObjectRow> StoredRow::changesOf(ObjectRow row, const ObjectTable &table) const
{
    // Without an internal id the row goes back whole and uncompared.
    if (row.columns.value(kInternalId).isNull())
        return row;
    ColumnMap changed;
    bool differs = false;
    for (const auto &[column, value] : row.columns) {
        // The identifying columns are carried along but never count as a difference.
        if (column == kInternalId || column == kStoredUuid) {
            changed.insert(column, value);
            continue;
        }
        // Contexts are compared as uuid lists after the loop.
        if (column == kContexts)
            continue;
        const auto stored = columns.constFind(column);
        // A column missing from the stored row counts as changed, and so does any SQL fragment
        // other than a look-up of the same parent.
        bool same = false;
        if (stored == columns.constEnd()) {
            same = false;
        } else if (value.metaType() == QMetaType::fromType<SqlFragment>()) {
            // A parent is written as a look-up of its uuid: the same look-up of the stored parent's
            // uuid finds the same row.
            same = column == kParentId && parentUuid && !table.parentTableName.isEmpty() &&
                value.value<SqlFragment>() ==
                    row_values::parentIdSelector(table.parentTableName, parentUuid).value<SqlFragment>();
        } else {
            same = storesSame(*stored, value);
        }
        if (!same) {
            changed.insert(column, value);
            differs = true;
        }
    }
    // The order counts: stored contexts a, b against b, a mean the links are written again.
    row.writesContexts = table.hasContexts && row.contextUuids != contextUuids;
    // When only the contexts differ, the row is still returned, with just its identifying columns.
    if (!differs && !row.writesContexts)
        return std::nullopt;
    // Replaced only now, because the loop above iterates over the old map.
    row.columns = std::move(changed);
    return row;
}

#pragma once

#include "core/common/permute_in_place.h"
#include "core/data/database/context_links.h"
#include "core/data/database/db_executor.h"
#include "core/data/database/object_kind.h"
#include "core/data/database/rows_in_parts.h"
#include "core/data/database/sql_row_columns.h"
#include "core/data/mapper/local_time_cache.h"
#include "core/data/mapper/row_mappers.h"
#include "core/data/mapper/statement_row.h"

#include <QtCore/QList>
#include <QtCore/QVariantMap>
#include <qcoro/qcorotask.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

// The order in which a read gives its objects.
enum class ObjectOrder {
    asRead, // the statement's order
    byId, // ascending internal id: a statement of several arms need not sort whole rows in SQL
};

// Turns the rows of the object SELECT of kind T into domain objects, in row order.
template<typename T> class ObjectGetter
{
public:
    static T toObject(const QVariantMap &row) { return RowMapper<T>::fromRow(RowView(row)); }

    // The rows of an object SELECT of kind T as objects, made on the SQL thread: the UI thread only
    // receives the finished list. The records read the statement's columns straight (no row map),
    // the columns found once per statement, and the rows share one cache of local date-times.
    // The linked contexts of tasks and projects are read apart from the rows, in the same job (see
    // context_links).
    static QCoro::Task<QList<T>> read(const DbExecutor &executor, SqlStatement statement,
                                      ObjectOrder order = ObjectOrder::asRead)
    {
        if constexpr (requires(T object) { object.contextUuids; }) {
            const ObjectTable &table = objectTableOf(ObjectKind<T>::type);
            if (std::optional<SqlStatement> light = context_links::withoutColumn(table, statement))
                co_return co_await executor.readTogether<QList<T>>(
                    [light = std::move(*light), table = &table, order](const SqlWorker::EachRow &each) {
                        return readLight(each, light, *table, order);
                    });
        }
        QList<T> objects = co_await executor.readRows<T>(
            std::move(statement),
            [read = rowReader(), times = std::make_shared<LocalTimeCache>()](const SqlRow &row) mutable {
                const LocalTimeCache::Scope scope(*times);
                return read(row);
            });
        co_return order == ObjectOrder::byId ? orderedById(std::move(objects)) : objects;
    }

    // As `read`, inside a job of the SQL thread that reads other statements as well.
    static QList<T> readIn(const SqlWorker::EachRow &each, const SqlStatement &statement,
                           ObjectOrder order = ObjectOrder::asRead)
    {
        if constexpr (requires(T object) { object.contextUuids; }) {
            const ObjectTable &table = objectTableOf(ObjectKind<T>::type);
            if (std::optional<SqlStatement> light = context_links::withoutColumn(table, statement))
                return readLight(each, *light, table, order);
        }
        QList<T> objects = mapRows(each, statement);
        return order == ObjectOrder::byId ? orderedById(std::move(objects)) : objects;
    }

    // Objects without an id come last; equal ids keep their order. A list of its own is rearranged in
    // place.
    static QList<T> orderedById(QList<T> objects)
    {
        std::vector<std::pair<qint64, qsizetype>> keys;
        keys.reserve(size_t(objects.size()));
        bool sorted = true;
        for (qsizetype i = 0; i < objects.size(); ++i) {
            keys.emplace_back(objects[i].internalId.value_or(std::numeric_limits<qint64>::max()), i);
            sorted = sorted && (i == 0 || keys[size_t(i) - 1].first <= keys[size_t(i)].first);
        }
        if (sorted)
            return objects;
        std::sort(keys.begin(), keys.end());
        std::vector<int> order;
        order.reserve(keys.size());
        for (const auto &key : keys)
            order.push_back(int(key.second));
        permuteInPlace(objects, order);
        return objects;
    }

    static QList<T> toObjects(const QList<QVariantMap> &rows)
    {
        LocalTimeCache times;
        const LocalTimeCache::Scope scope(times);
        QList<T> objects;
        objects.reserve(rows.size());
        for (const QVariantMap &row : rows)
            objects.append(toObject(row));
        return objects;
    }

private:
    // The rows of `statement` as objects: copied as the statement steps and made in parts beside
    // it (RowsInParts), or, for a kind read through a row view, one by one with its columns found
    // once and one cache of local date-times.
    static QList<T> mapRows(const SqlWorker::EachRow &each, const SqlStatement &statement)
    {
        if constexpr (requires(const CopiedStatementRow &row) { RowMapper<T>::fromRow(row); }) {
            RowsInParts<T> rows;
            each(statement.sql, statement.values, [&](const SqlRow &row) { rows.append(row); });
            return rows.take();
        } else {
            QList<T> objects;
            LocalTimeCache times;
            const LocalTimeCache::Scope scope(times);
            auto read = rowReader();
            each(statement.sql, statement.values, [&](const SqlRow &row) { objects.append(read(row)); });
            return objects;
        }
    }

    // The reader of one statement's rows: straight from the statement where the kind has such a
    // reader, through a row view otherwise; either finds the columns once per statement.
    static std::function<T(const SqlRow &)> rowReader()
    {
        if constexpr (requires(const StatementRow &row) { RowMapper<T>::fromRow(row); })
            return [columns = std::make_shared<StatementColumns>()](const SqlRow &row) {
                return RowMapper<T>::fromRow(StatementRow(row, *columns));
            };
        else
            return [columns = std::make_shared<SqlRowColumns>()](const SqlRow &row) {
                columns->setRow(row);
                return RowMapper<T>::fromRow(RowView(*columns));
            };
    }

    // The rows of `light`, a statement without its linked-contexts column, then their contexts,
    // read while the rows' objects are made.
    static QList<T> readLight(const SqlWorker::EachRow &each, const SqlStatement &light,
                              const ObjectTable &table, ObjectOrder order)
    {
        RowsInParts<T> rows("internal_id");
        each(light.sql, light.values, [&](const SqlRow &row) { rows.append(row); });
        rows.finishStepping();
        const context_links::Linked contexts = context_links::read(each, table, rows.takeIds());
        QList<T> objects = rows.take();
        if (!contexts.isEmpty()) {
            for (T &object : objects) {
                if (object.internalId)
                    object.contextUuids = contexts.of(*object.internalId);
            }
        }
        return order == ObjectOrder::byId ? orderedById(std::move(objects)) : objects;
    }
};

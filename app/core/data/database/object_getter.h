#pragma once

#include "core/data/database/db_executor.h"
#include "core/data/database/object_kind.h"
#include "core/data/database/object_row_mapping.h"
#include "core/data/mapper/local_time_cache.h"

#include <QtCore/QList>
#include <QtCore/QVariantMap>
#include <qcoro/qcorotask.h>

#include <memory>

// Turns the rows of the object SELECT of kind T into domain objects, in row order.
template<typename T> class ObjectGetter
{
public:
    static T toObject(const QVariantMap &row)
    {
        return ObjectRowMappings::toObject<T>(ObjectKind<T>::type, row);
    }

    // The rows of an object SELECT of kind T as objects, made on the SQL thread: the UI thread only
    // receives the finished list. The column names are read once per statement, and the rows
    // share one cache of local date-times.
    static QCoro::Task<QList<T>> read(const DbExecutor &executor, SqlStatement statement)
    {
        co_return co_await executor.readRows<T>(
            std::move(statement),
            [maps = DbExecutor::rowMaps(), times = std::make_shared<LocalTimeCache>()](const SqlRow &row) {
                const LocalTimeCache::Scope scope(*times);
                return toObject(maps(row));
            });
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
};

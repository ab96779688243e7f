#pragma once

#include "core/data/datasource/data_source.h"
#include "core/data/mapper/row_mappers.h"

#include <memory>

namespace status_rows {

// The columns a status change writes; tasks add their rule and dates.
template<typename T> QStringList columns(bool withDates)
{
    using field_table::columnOf;
    QStringList names;
    for (const RowKey column :
         { columnOf<T>(&T::objectStatus), columnOf<T>(&T::isFavorite), columnOf<T>(&T::changedDate),
           columnOf<T>(&T::isSynced), columnOf<T>(&T::syncFields) })
        names.append(QLatin1String(column.text()));
    if constexpr (std::is_same_v<T, QVTask>) {
        if (withDates) {
            for (const RowKey column :
                 { columnOf<T>(&T::repetition), columnOf<T>(&T::startDate), columnOf<T>(&T::endDate) })
                names.append(QLatin1String(column.text()));
        }
    }
    return names;
}

// Writes the status changes of many objects of one kind in one batch, marking them unsynchronised.
template<typename T>
QCoro::Task<> save(std::shared_ptr<DataSource> source, QVObjectType type, QList<T> objects, bool withDates)
{
    QList<ColumnMap> rows;
    rows.reserve(objects.size());
    for (T &object : objects) {
        object.isSynced = false;
        rows.append(RowMapper<T>::toRow(object));
    }
    co_await source->updateObjectColumns(type, columns<T>(withDates), std::move(rows));
}

} // namespace status_rows

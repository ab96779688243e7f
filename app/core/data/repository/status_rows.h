#pragma once

#include "core/data/datasource/data_source.h"
#include "core/data/mapper/row_mappers.h"

#include <memory>

namespace status_rows {

// The columns a status change writes; tasks add their rule and dates.
inline QStringList columns(bool withDates)
{
    QStringList names = { QStringLiteral("status"), QStringLiteral("favorite"),
                          QStringLiteral("changed_date"), QStringLiteral("is_synced"),
                          QStringLiteral("sync_fields") };
    if (withDates)
        names << QStringLiteral("repetition") << QStringLiteral("start_date") << QStringLiteral("end_date");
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
    co_await source->updateObjectColumns(type, columns(withDates), std::move(rows));
}

} // namespace status_rows

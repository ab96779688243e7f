#include "core/data/sql/sql_types.h"

QList<QVariantMap> SqlResult::maps() const
{
    QList<QVariantMap> result;
    result.reserve(rows.size());
    for (const QVariantList &row : rows) {
        QVariantMap map;
        for (qsizetype i = 0; i < columns.size() && i < row.size(); ++i)
            map.insert(columns.at(i), row.at(i));
        result.append(std::move(map));
    }
    return result;
}

/*
 * Reads and deletes the stored orders of lists, each identified by a list id and a list type. A
 * single order can come from a kept result, while the reads of several orders query the database
 * on each call. Rows become objects through ObjectGetter, followed by a correction for orders
 * without items.
 */
#include "core/data/datasource/data_source_sortings.h"

#include "core/data/database/object_getter.h"
#include "core/data/database/sorting_queries.h"
#include "core/domain/model/qv_sorting.h"

namespace {

QVSorting sortingOf(const QVariantMap &row)
{
    QVSorting sorting = ObjectGetter<QVSorting>::toObject(row);
    // An order stored without items reads as an empty list, not as one empty uuid.
    const QVariant items = row.value(QStringLiteral("list_items"));
    // Only a stored empty text is corrected. A NULL column keeps whatever `toObject` made of it,
    // so the two cases stay distinct.
    if (!items.isNull() && items.toString().isEmpty())
        sorting.listItems = QStringList();
    return sorting;
}

} // namespace

QCoro::Task<std::optional<QVSorting>> DataSourceSortings::getSorting(QString listId,
                                                                     QVSortingListType listType)
{
    const DbExecutor current = executor();
    // The type code is filled in before the list id is added, so a percent sign in an id is not
    // taken for a placeholder. With code 2 and the id `abc` the key is `sorting:2:abc`.
    const KeptTableRead<std::optional<QVSorting>> kept = m_kept.read<std::optional<QVSorting>>(
        current, QStringLiteral("sorting:%1:").arg(enumCode(listType)) + listId,
        { QStringLiteral("Sorting") });
    // The outer optional tells whether a result was kept, the inner one whether the list has a
    // stored order. So "no order" can be kept too and spares the next query.
    if (std::optional<std::optional<QVSorting>> found = kept.find())
        co_return std::move(*found);
    SortingQuery query(enumCode(listType), std::move(listId), current);
    const std::optional<QVariantMap> row = co_await query.get();
    co_return kept.keep(row ? std::optional<QVSorting>(sortingOf(*row)) : std::nullopt);
}

QCoro::Task<QHash<QString, QVSorting>> DataSourceSortings::getSortings(QStringList listIds,
                                                                       QVSortingListType listType)
{
    QHash<QString, QVSorting> sortings;
    // No ids means no query at all, and the result is an empty hash.
    if (listIds.isEmpty())
        co_return sortings;
    SortingsQuery query(enumCode(listType), std::move(listIds), executor());
    for (const QVariantMap &row : co_await query.get()) {
        QVSorting sorting = sortingOf(row);
        // Keyed by the id stored in the row. A list without a stored order has no entry.
        sortings.insert(sorting.listId, std::move(sorting));
    }
    co_return sortings;
}

QCoro::Task<QList<QVSorting>> DataSourceSortings::getAllSortings(QVSortingListType listType)
{
    SortingsOfTypeQuery query(enumCode(listType), executor());
    QList<QVSorting> sortings;
    for (const QVariantMap &row : co_await query.get()) {
        QVSorting sorting = ObjectGetter<QVSorting>::toObject(row);
        const QVariant items = row.value(QStringLiteral("list_items"));
        // The same correction as in `sortingOf`; keep the two alike, so that an order reads the
        // same through each method.
        if (!items.isNull() && items.toString().isEmpty())
            sorting.listItems = QStringList();
        sortings.append(std::move(sorting));
    }
    co_return sortings;
}

QCoro::Task<> DataSourceSortings::deleteSorting(QString listId, QVSortingListType listType)
{
    DeleteSortingQuery query(enumCode(listType), std::move(listId), executor(), serverClock());
    co_await query.remove();
}

/*
 * Reads, saves and deletes the stored sortings of lists by forwarding each call to the data
 * source.
 */
#include "core/data/repository/sorting_data_repository.h"

#include "core/data/datasource/data_source.h"
#include "core/domain/model/qv_sorting.h"

SortingDataRepository::SortingDataRepository(std::shared_ptr<DataSource> dataSource)
    : m_dataSource(std::move(dataSource))
{ }

// A list is identified by its id together with its type, so both have to match those used on
// saving. The optional result leaves room for a list that has no sorting.
QCoro::Task<std::optional<QVSorting>> SortingDataRepository::getSorting(QString listId,
                                                                        QVSortingListType listType)
{
    return m_dataSource->getSorting(std::move(listId), listType);
}

QCoro::Task<QList<QVSorting>> SortingDataRepository::getAllSortings(QVSortingListType listType)
{
    return m_dataSource->getAllSortings(listType);
}

QCoro::Task<> SortingDataRepository::deleteSorting(QString listId, QVSortingListType listType)
{
    return m_dataSource->deleteSorting(std::move(listId), listType);
}

// Stores the sorting as given, with no stamp or check added here.
QCoro::Task<qint64> SortingDataRepository::saveSorting(QVSorting sorting)
{
    return m_dataSource->saveObject(sorting);
}

// Fetches many lists of one type in a single call; lists of different types need a call for each
// type.
QCoro::Task<QHash<QString, QVSorting>> SortingDataRepository::getSortings(QStringList listIds,
                                                                          QVSortingListType listType)
{
    return m_dataSource->getSortings(std::move(listIds), listType);
}

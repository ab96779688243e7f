/*
 * Declares the sorting store, in which a list id together with a list type picks one sorting, and
 * a lookup of a single sorting can come back as an empty optional.
 */
#pragma once

#include "core/domain/repository/sorting_repository.h"

#include <memory>

// Naming the class is enough here, since the header only holds a shared pointer to it.
class DataSource;

// SortingRepository over the data source.
class SortingDataRepository final : public SortingRepository
{
public:
    explicit SortingDataRepository(std::shared_ptr<DataSource> dataSource);

    QCoro::Task<std::optional<QVSorting>> getSorting(QString listId, QVSortingListType listType) override;
    QCoro::Task<QHash<QString, QVSorting>> getSortings(QStringList listIds,
                                                       QVSortingListType listType) override;
    QCoro::Task<QList<QVSorting>> getAllSortings(QVSortingListType listType) override;
    QCoro::Task<> deleteSorting(QString listId, QVSortingListType listType) override;
    QCoro::Task<qint64> saveSorting(QVSorting sorting) override;

private:
    std::shared_ptr<DataSource> m_dataSource;
};

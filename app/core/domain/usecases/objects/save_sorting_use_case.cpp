#include "core/domain/usecases/objects/save_sorting_use_case.h"

#include "core/domain/model/qv_sorting.h"
#include "core/domain/repository/sorting_repository.h"
#include "core/domain/util/data_change_notifier.h"

namespace {

QCoro::Task<> store(std::shared_ptr<SortingRepository> repository, ServerClock clock,
                    std::shared_ptr<DataChangeNotifier> changes, QVSortingListType listType, QString listId,
                    QVSortingType type, std::optional<QStringList> order)
{
    if (type == QVSortingType::creationDateAsc) {
        co_await repository->deleteSorting(listId, listType);
    } else {
        const std::optional<QVSorting> stored = co_await repository->getSorting(listId, listType);
        QVSorting sorting;
        if (stored)
            sorting.internalId = stored->internalId;
        sorting.listType = listType;
        sorting.listId = listId;
        sorting.type = type;
        sorting.listItems = std::move(order);
        // Only these two lists carry the synchronisation flags.
        if (listType == QVSortingListType::dailyPlan || listType == QVSortingListType::favorites) {
            sorting.isSynced = false;
            sorting.state = QVObjectState::active;
        }
        sorting.changedDate = co_await clock.now();
        co_await repository->saveSorting(sorting);
    }
    // A list's order is one row, but its readers re-read the whole list either way.
    changes->notify(DataChange(QVObjectType::sorting));
}

} // namespace

SaveSortingUseCase::SaveSortingUseCase(std::shared_ptr<SortingRepository> repository, ServerClock clock,
                                       std::shared_ptr<DataChangeNotifier> changes,
                                       QVSortingListType listType_, QString listId_, QVSortingType type_,
                                       std::optional<QStringList> order_)
    : listType(listType_)
    , listId(std::move(listId_))
    , type(type_)
    , order(std::move(order_))
    , m_repository(std::move(repository))
    , m_clock(std::move(clock))
    , m_changes(std::move(changes))
{ }

QCoro::Task<> SaveSortingUseCase::call() const
{
    return store(m_repository, m_clock, m_changes, listType, listId, type, order);
}

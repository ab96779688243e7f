/*
 * Writes a list's manual order to the sorting repository and then announces the change.
 * ListOrderSaver::fromLocator picks the implementation, and saveManualOrder runs as a coroutine
 * that reads the stored entry, builds its replacement, stamps it with server time, saves and
 * notifies.
 */
#include "features/lists/common/list_order_saver.h"

#include "core/common/server_time_diff_source.h"
#include "core/common/service_locator.h"
#include "core/domain/model/qv_sorting.h"
#include "core/domain/repository/sorting_repository.h"
#include "core/domain/sync/server_clock.h"
#include "core/domain/util/data_change_notifier.h"

namespace {

// Replaces the stored order of the list (or adds one) with a manual order.
class RepositoryListOrderSaver final : public ListOrderSaver
{
public:
    RepositoryListOrderSaver(std::shared_ptr<SortingRepository> repository, ServerClock clock)
        : m_repository(std::move(repository))
        , m_clock(std::move(clock))
    { }

    QCoro::Task<> saveManualOrder(QVSortingListType listType, QString listId, QStringList order) override
    {
        // These copies live in the coroutine frame, so the steps after each co_await don't touch
        // `this`, which may be destroyed while the task is suspended.
        const std::shared_ptr<SortingRepository> repository = m_repository;
        const ServerClock clock = m_clock;
        const std::optional<QVSorting> stored = co_await repository->getSorting(listId, listType);
        QVSorting sorting;
        // Only the id carries over from the stored entry; the other fields start from their
        // defaults and are set below.
        if (stored)
            sorting.internalId = stored->internalId;
        sorting.listType = listType;
        sorting.listId = listId;
        sorting.type = QVSortingType::manually;
        sorting.listItems = order;
        // Only the orders of the daily plan and the favourites are synchronised.
        if (listType == QVSortingListType::dailyPlan || listType == QVSortingListType::favorites) {
            sorting.isSynced = false;
            sorting.state = QVObjectState::active;
        }
        sorting.changedDate = co_await clock.now();
        co_await repository->saveSorting(sorting);
        // Comes after the awaited save, so listeners that re-read find the new order; a save that
        // throws announces nothing.
        DataChangeNotifier::notifyListeners(QVObjectType::sorting);
    }

private:
    std::shared_ptr<SortingRepository> m_repository;
    ServerClock m_clock;
};

} // namespace

std::shared_ptr<ListOrderSaver> ListOrderSaver::fromLocator()
{
    ServiceLocator &locator = ServiceLocator::instance();
    // A registered saver wins; otherwise each call builds a new one.
    if (locator.isRegistered<ListOrderSaver>())
        return locator.get<ListOrderSaver>();
    return std::make_shared<RepositoryListOrderSaver>(locator.get<SortingRepository>(),
                                                      ServerClock(locator.get<ServerTimeDiffSource>()));
}

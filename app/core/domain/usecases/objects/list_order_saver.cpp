#include "core/domain/usecases/objects/list_order_saver.h"

#include "core/domain/repository/sorting_repository.h"
#include "core/domain/sync/server_clock.h"
#include "core/domain/usecases/objects/save_sorting_use_case.h"
#include "core/domain/util/data_change_notifier.h"

namespace {

// Stores a manual order the one way every order is stored.
class RepositoryListOrderSaver final : public ListOrderSaver
{
public:
    RepositoryListOrderSaver(std::shared_ptr<SortingRepository> repository, ServerClock clock,
                             std::shared_ptr<DataChangeNotifier> changes)
        : m_repository(std::move(repository))
        , m_clock(std::move(clock))
        , m_changes(std::move(changes))
    { }

    QCoro::Task<> saveManualOrder(QVSortingListType listType, QString listId, QStringList order) override
    {
        return SaveSortingUseCase(m_repository, m_clock, m_changes, listType, std::move(listId),
                                  QVSortingType::manually, std::move(order))
            .call();
    }

private:
    std::shared_ptr<SortingRepository> m_repository;
    ServerClock m_clock;
    std::shared_ptr<DataChangeNotifier> m_changes;
};

} // namespace

std::shared_ptr<ListOrderSaver> ListOrderSaver::overRepository(std::shared_ptr<SortingRepository> repository,
                                                               ServerClock clock,
                                                               std::shared_ptr<DataChangeNotifier> changes)
{
    return std::make_shared<RepositoryListOrderSaver>(std::move(repository), std::move(clock),
                                                      std::move(changes));
}

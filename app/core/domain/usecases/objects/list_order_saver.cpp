#include "core/domain/usecases/objects/list_order_saver.h"

#include "core/domain/repository/sorting_repository.h"
#include "core/domain/sync/server_clock.h"
#include "core/domain/usecases/objects/save_sorting_use_case.h"

namespace {

// Stores a manual order the one way every order is stored.
class RepositoryListOrderSaver final : public ListOrderSaver
{
public:
    RepositoryListOrderSaver(std::shared_ptr<SortingRepository> repository, ServerClock clock)
        : m_repository(std::move(repository))
        , m_clock(std::move(clock))
    { }

    QCoro::Task<> saveManualOrder(QVSortingListType listType, QString listId, QStringList order) override
    {
        return SaveSortingUseCase(m_repository, m_clock, listType, std::move(listId), QVSortingType::manually,
                                  std::move(order))
            .call();
    }

private:
    std::shared_ptr<SortingRepository> m_repository;
    ServerClock m_clock;
};

} // namespace

std::shared_ptr<ListOrderSaver> ListOrderSaver::overRepository(std::shared_ptr<SortingRepository> repository,
                                                               ServerClock clock)
{
    return std::make_shared<RepositoryListOrderSaver>(std::move(repository), std::move(clock));
}

/*
 * Turns the trash screen's events into list states. A data request starts a new list, a load-more
 * event extends it, and a restore runs its own use case and then reads the list again from the
 * first page. The list use case is kept between events because it holds the rows and the page
 * position.
 */
#include "features/trash_bin/trash_bin_bloc.h"

#include "features/trash_bin/get_trash_bin_list_use_case.h"
#include "features/trash_bin/restore_object_use_case.h"

TrashBinBloc::TrashBinBloc(TrashBinDependencies services, QObject *parent)
    : Bloc(TrashBinState {}, parent)
    , m_services(std::move(services))
{ }

TrashBinBloc::~TrashBinBloc() = default;

QCoro::Task<> TrashBinBloc::onEvent(TrashBinEvent event)
{
    if (std::holds_alternative<TrashBinRequestDataEvent>(event)) {
        m_getTrashList =
            std::make_unique<GetTrashBinListUseCase>(m_services.reads, m_services.dayTitle, m_services.rows);
        co_await publishFirstPage();
    } else if (std::holds_alternative<TrashBinLoadMoreDataEvent>(event)) {
        // Before the first request, or after the last page, the event changes nothing.
        if (!m_getTrashList || !m_getTrashList->hasMoreData())
            co_return;
        const ListInfo info = co_await m_getTrashList->loadMore();
        TrashBinState next = state();
        next.sections = info.sections;
        next.items = info.items;
        emit(std::move(next));
    } else if (auto *restore = std::get_if<TrashBinRestoreObjectEvent>(&event)) {
        try {
            // The temporary use case lives until the awaited call has finished, which its
            // coroutine relies on to use its members.
            co_await RestoreObjectUseCase(m_services.transactions, m_services.changes, restore->objectType,
                                          restore->uuid)
                .call();
        } catch (const std::exception &error) {
            // Nothing of the restore was kept; the list stays as it was.
            qWarning("Restoring from the trash failed: %s", error.what());
            co_return;
        }
        if (!m_getTrashList)
            m_getTrashList = std::make_unique<GetTrashBinListUseCase>(m_services.reads, m_services.dayTitle,
                                                                      m_services.rows);
        // The restored objects have left the trash, so the old page offsets no longer fit; a list
        // of 50 rows shrinks to at most 25.
        co_await publishFirstPage();
    }
}

QCoro::Task<> TrashBinBloc::publishFirstPage()
{
    const ListInfo info = co_await m_getTrashList->get();
    emit(TrashBinState { false, info.sections, info.items });
}

/*
 * Turns archive events into list reads and emits the results as states. Data changes enter as a
 * request event, and the listener and the handlers share `m_refreshQueued` so that a burst queues
 * just one. Deletes and filter changes lead to `readAndPublish` too, which emits only what
 * differs.
 */
#include "features/lists/archive/archive_bloc.h"

#include "core/domain/util/data_change_notifier.h"
#include "core/presentation/sound/sound_effect.h"
#include "features/lists/archive/get_archive_list_usecase.h"
#include "features/lists/common/list_object_actions.h"

#include <QtCore/QTimer>
#include <qcoro/qcorotimer.h>

#include <chrono>

ArchiveBloc::ArchiveBloc(ObjectListDependencies dependencies, std::shared_ptr<ListObjectActions> actions,
                         QObject *parent)
    : Bloc(ArchiveState {}, parent)
    , m_deps(std::move(dependencies))
    , m_actions(std::move(actions))
{
    m_listening = m_deps.changes->listen(this, [this](const DataChange &) {
        if (m_refreshQueued)
            return;
        m_refreshQueued = true;
        add(ArchiveRequestDataEvent {});
    });
}

ArchiveBloc::~ArchiveBloc()
{
    close();
}

void ArchiveBloc::close()
{
    // Also after a close through the base (`dispose`): no change may reach a destroyed holder.
    QObject::disconnect(m_listening);
    if (!isClosed())
        Bloc::close();
}

QCoro::Task<> ArchiveBloc::onEvent(ArchiveEvent event)
{
    if (std::holds_alternative<ArchiveRequestDataEvent>(event)) {
        // Cleared before the read and not after it, so a change that comes in while reading queues
        // another one.
        m_refreshQueued = false;
        co_await readAndPublish(state().listType);
    } else if (auto *remove = std::get_if<ArchiveDeleteEvent>(&event)) {
        if (!m_actions)
            co_return;
        co_await m_actions->deleteObject(remove->item);
        co_await SoundEffect::play(m_deps.settings, QStringLiteral("assets/sounds/delete.wav"));
        // The delete's own broadcast has queued the re-read.
        if (!m_refreshQueued)
            co_await readAndPublish(state().listType);
    } else if (auto *change = std::get_if<ArchiveChangeListTypeEvent>(&event)) {
        ArchiveState loading = state();
        loading.isLoading = true;
        emit(std::move(loading));
        // Going back to the event loop for 10 ms lets the loading state be painted before the read
        // starts.
        QTimer timer;
        timer.setSingleShot(true);
        timer.start(std::chrono::milliseconds(10));
        co_await timer;
        co_await readAndPublish(change->type);
    }
}

QCoro::Task<> ArchiveBloc::readAndPublish(ArchiveListType listType)
{
    if (!m_getArchiveList)
        m_getArchiveList = std::make_unique<GetArchiveListUsecase>(m_deps);
    ++m_reads;
    const std::shared_ptr<const ListInfo> list = co_await m_getArchiveList->call(listType);
    ArchiveState next { false, listType, list->sections, list->items };
    // A re-read with the same result emits nothing. After a filter change the current state has
    // `isLoading` true, so even an equal list is emitted and ends the loading.
    if (next == state())
        co_return;
    emit(std::move(next));
}

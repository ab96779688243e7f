/*
 * Keeps the favourites' state in step with the data by turning user events and data changes into
 * reads. A change is merged into `m_pending` and queues one request event; its handler first tries
 * to patch the named tasks' rows and falls back to a whole read. Row events go to `m_actions`,
 * whose broadcast normally comes back as such a change. `m_refreshQueued` links the two paths, so
 * that one action does not cause two reads. A state equal to the current one is mostly not emitted
 * again.
 */
#include "features/lists/favorites/favorites_bloc.h"

#include "core/domain/util/data_change_notifier.h"
#include "core/presentation/sound/sound_effect.h"
#include "features/lists/common/completion_sound_usecase.h"
#include "features/lists/common/list_object_actions.h"
#include "features/lists/favorites/get_favorites_list_use_case.h"

FavoritesBloc::FavoritesBloc(ObjectListDependencies dependencies, std::shared_ptr<ListObjectActions> actions,
                             QObject *parent)
    : Bloc(FavoritesState {}, parent)
    , m_deps(std::move(dependencies))
    , m_actions(std::move(actions))
{
    m_listening = m_deps.changes->listen(this, [this](const DataChange &change) { onDataChange(change); });
}

void FavoritesBloc::onDataChange(const DataChange &change)
{
    if (isClosed())
        return;
    // Merged even when a request is already waiting, so that the one read covers the whole burst.
    m_pending.merge(change);
    if (m_refreshQueued)
        return;
    // Set before `add`, so that the handler, however soon it runs, is what clears it. Set
    // afterwards it could stay true and block later refreshes.
    m_refreshQueued = true;
    add(FavoritesRequestDataEvent { true });
}

FavoritesBloc::~FavoritesBloc()
{
    close();
}

void FavoritesBloc::close()
{
    // Also after a close through the base (`dispose`): no change may reach a destroyed holder.
    QObject::disconnect(m_listening);
    if (!isClosed())
        Bloc::close();
}

GetFavoritesListUseCase &FavoritesBloc::getFavoritesList()
{
    // Made at the first read and then reused by all later ones.
    if (!m_getFavoritesList)
        m_getFavoritesList = std::make_unique<GetFavoritesListUseCase>(m_deps);
    return *m_getFavoritesList;
}

QCoro::Task<> FavoritesBloc::onEvent(FavoritesEvent event)
{
    if (const auto *request = std::get_if<FavoritesRequestDataEvent>(&event)) {
        // Cleared before anything is awaited: a change that arrives during the read then queues
        // another one instead of being lost.
        m_refreshQueued = false;
        // A plain reload takes the pending change as well, since a whole read covers it. The
        // change's own request then finds nothing pending, cannot patch and reads the whole list.
        DataChange change = std::exchange(m_pending, {});
        if (request->afterChange && co_await patchAndPublish(std::move(change)))
            co_return;
        co_await readAndPublish();
        co_return;
    }
    if (auto *change = std::get_if<FavoritesChangeListTypeEvent>(&event)) {
        // The filter bar follows at once; the rows follow the read.
        FavoritesState next = state();
        next.listType = change->type;
        if (!(next == state()))
            emit(std::move(next));
        co_await readAndPublish();
        co_return;
    }
    // Without actions the row events end here, with no read after them.
    if (!m_actions)
        co_return;
    if (auto *remove = std::get_if<FavoritesDeleteEvent>(&event)) {
        co_await m_actions->deleteObject(remove->item);
        co_await SoundEffect::play(m_deps.settings, QStringLiteral("assets/sounds/delete.wav"));
    } else if (auto *completion = std::get_if<FavoritesToggleCompletionEvent>(&event)) {
        // The sound follows the row's state before the toggle.
        const CompletionSoundUsecase sound(*completion->item);
        co_await m_actions->toggleCompletion(completion->item, std::nullopt);
        co_await sound.exec(m_deps.settings);
    } else if (auto *favorite = std::get_if<FavoritesToggleFavoriteEvent>(&event)) {
        co_await m_actions->toggleFavorite(favorite->item);
    } else if (auto *skip = std::get_if<FavoritesToggleRepetitionSkippedEvent>(&event)) {
        co_await m_actions->toggleRepetitionSkipped(skip->taskUuid, skip->isSkipped, skip->eventDate);
    }
    // The action's own broadcast has queued the re-read.
    if (m_refreshQueued || isClosed())
        co_return;
    // Reached when the action announced no change, for example because it altered nothing.
    co_await readAndPublish();
}

QCoro::Task<bool> FavoritesBloc::patchAndPublish(DataChange change)
{
    // A patch needs rows to work on and the names of the changed tasks. While loading there are no
    // rows, and an empty change or one of unnamed tasks gives no names.
    if (state().isLoading || change.isEmpty() || change.isMany(QVObjectType::task))
        co_return false;
    // One change of another kind, such as a project, is enough to rule out the patch, even if
    // tasks are named beside it.
    for (const QVObjectType kind : change.kinds()) {
        if (kind != QVObjectType::task)
            co_return false;
    }
    const QSet<QString> uuids = change.uuids(QVObjectType::task).value_or(QSet<QString>());
    // Remembered before the await, so that rows selected by one filter are not published under
    // another.
    const FavoriteListType listType = state().listType;
    const std::optional<GetFavoritesListUseCase::ChangedRows> fresh =
        co_await getFavoritesList().readRowsOf(uuids);
    if (!fresh)
        co_return false;
    std::optional<ListInfo> patched =
        GetFavoritesListUseCase::patch({ state().sections, state().items }, listType, uuids, *fresh);
    // The filter may have changed while the tasks were read.
    if (!patched || listType != state().listType)
        co_return false;
    // Counted even when the patched rows equal the old ones. That still returns true, since the
    // list is known to be up to date.
    ++m_patches;
    FavoritesState next { false, listType, std::move(patched->sections), std::move(patched->items) };
    if (!(next == state()))
        emit(std::move(next));
    co_return true;
}

QCoro::Task<> FavoritesBloc::readAndPublish()
{
    // Counts calls, so an opening that reads the first screen and then the whole list counts once.
    ++m_reads;
    const FavoriteListType listType = state().listType;
    if (state().isLoading) {
        // The first screen shows at once; the whole list follows it before any other event.
        GetFavoritesListUseCase::FirstScreen first = co_await getFavoritesList().getFirstScreen(listType);
        // This ends the loading state, so later calls skip the first screen and go straight to the
        // whole list.
        emit(FavoritesState { false, listType, first.info->sections, first.info->items });
        if (first.whole || isClosed())
            co_return;
    }
    const std::shared_ptr<const ListInfo> list = co_await getFavoritesList().call(listType);
    FavoritesState next { false, listType, list->sections, list->items };
    // An unchanged list is not emitted, which spares the listeners a needless redraw.
    if (next == state())
        co_return;
    emit(std::move(next));
}

/*
 * Turns search events into calls on one long-lived use case and publishes the rows it returns as
 * new states. Reloads, text changes and filter changes each await the use case, then copy the
 * current state, replace the rows and emit it. Text and filter changes first emit a loading state
 * and hold their result back for a short settling time. Deletes and toggles go to the object
 * actions and emit no state here.
 */
#include "features/search/search_bloc.h"

#include "core/domain/util/data_change_notifier.h"
#include "core/presentation/sound/sound_effect.h"
#include "features/lists/common/completion_sound_usecase.h"
#include "features/lists/common/list_object_actions.h"
#include "features/search/get_search_list_use_case.h"

#include <qcoro/qcorotimer.h>

#include <chrono>

SearchBloc::SearchBloc(SearchDependencies services, QObject *parent)
    : VisibilityAwareBloc(SearchState {}, QString::fromLatin1(routePath), std::nullopt,
                          services.routeVisibility, parent)
    , m_services(std::move(services))
{
    // Each change queues its own reload; requestData() then drops those that have another one
    // waiting behind them.
    m_services.changes->listen(this, [this](const DataChange &) { add(SearchRequestDataEvent {}); });
}

SearchBloc::~SearchBloc() = default;

GetSearchListUseCase &SearchBloc::searchListUseCase()
{
    // Created on first use and then kept, because the snapshot, the text and the filter must carry
    // over from one event to the next.
    if (!m_searchListUseCase)
        m_searchListUseCase = std::make_unique<GetSearchListUseCase>(m_services.reads, m_services.rows);
    return *m_searchListUseCase;
}

// Compares the event type only, not its content: a waiting text change counts even when it holds
// the same text.
template<typename E> bool SearchBloc::isNewerQueued() const
{
    for (const SearchEvent &queued : queuedEvents())
        if (std::holds_alternative<E>(queued))
            return true;
    return false;
}

QCoro::Task<> SearchBloc::onEvent(SearchEvent event)
{
    if (std::holds_alternative<SearchRequestDataEvent>(event)) {
        co_await requestData();
    } else if (std::holds_alternative<SearchLoadMoreDataEvent>(event)) {
        const ListInfo info = co_await searchListUseCase().loadMore();
        SearchState next = state();
        next.items = info.items;
        emit(std::move(next));
    } else if (auto *text = std::get_if<SearchTextChangedEvent>(&event)) {
        co_await textChanged(text->text);
    } else if (auto *filter = std::get_if<SearchFilterChangedEvent>(&event)) {
        co_await filterChanged(filter->filterValue);
    } else if (auto *remove = std::get_if<SearchDeleteEvent>(&event)) {
        co_await m_services.actions->deleteObject(remove->item);
        co_await SoundEffect::play(m_services.rows.settings, QStringLiteral("assets/sounds/delete.wav"));
    } else if (auto *completion = std::get_if<SearchToggleCompletionEvent>(&event)) {
        // Set up from the row as it was before the toggle, but played only once the toggle has
        // completed.
        const CompletionSoundUsecase sound(*completion->item);
        co_await m_services.actions->toggleCompletion(completion->item, completion->completionDate);
        if (sound.isCompleted)
            co_await sound.exec(m_services.rows.settings);
    } else if (auto *favorite = std::get_if<SearchToggleFavoriteEvent>(&event)) {
        co_await m_services.actions->toggleFavorite(favorite->item);
    } else if (auto *skip = std::get_if<SearchToggleRepetitionSkippedEvent>(&event)) {
        co_await m_services.actions->toggleRepetitionSkipped(skip->taskUuid, skip->isSkipped,
                                                             skip->eventDate);
    }
}

void SearchBloc::pageShown()
{
    // The app bar's field asks for the read before it opens the page; a page opened otherwise (by
    // its address) would show its loading state for good.
    if (!m_hasRead && !hasDeferredEvent() && !isNewerQueued<SearchRequestDataEvent>())
        add(SearchRequestDataEvent {});
}

QCoro::Task<> SearchBloc::requestData()
{
    // A reload still waiting covers this one.
    if (isNewerQueued<SearchRequestDataEvent>() || deferEventIfNotVisible(SearchRequestDataEvent {}))
        co_return;
    // Set before the first await, so that pageShown() does not queue a second read while this one
    // runs. A deferred reload has returned above and leaves it false.
    m_hasRead = true;
    GetSearchListUseCase &data = searchListUseCase();
    co_await data.pullDatabaseData();
    const ListInfo info = co_await data.getCachedData();
    SearchState next = state();
    next.isLoading = false;
    next.items = info.items;
    emit(std::move(next));
}

QCoro::Task<> SearchBloc::textChanged(QString text)
{
    // Checked before the loading state goes out, so a dropped text causes neither a search nor a
    // repaint.
    if (isNewerQueued<SearchTextChangedEvent>())
        co_return;
    SearchState loading = state();
    loading.isLoading = true;
    emit(loading);
    const ListInfo info = co_await searchListUseCase().applySearchText(text);
    co_await settle();
    // The newer text publishes its own hits.
    if (isNewerQueued<SearchTextChangedEvent>())
        co_return;
    SearchState next = state();
    // An empty text is published as no text at all, which makes the rows appear without
    // highlighting.
    next.searchText = text.isEmpty() ? std::nullopt : std::optional<QString>(text);
    next.isLoading = false;
    next.items = info.items;
    emit(std::move(next));
}

QCoro::Task<> SearchBloc::filterChanged(SearchFilter filter)
{
    SearchState loading = state();
    loading.isLoading = true;
    // The new filter goes out with the loading state, so the filter bar can show the choice before
    // the rows arrive. Unlike a text change, a filter change runs to its end even if another one
    // waits.
    loading.filter = filter;
    emit(loading);
    const ListInfo info = co_await searchListUseCase().applyFilter(filter);
    co_await settle();
    SearchState next = state();
    next.isLoading = false;
    next.items = info.items;
    emit(std::move(next));
}

QCoro::Task<> SearchBloc::settle()
{
    // Keeps the loading state up for 200 ms after the result is there. In textChanged() this also
    // leaves time for another keystroke to queue and replace the result.
    co_await QCoro::sleepFor(std::chrono::milliseconds(settleMs));
}

#pragma once

#include "core/presentation/bloc/visibility_aware_bloc.h"
#include "features/search/search_dependencies.h"
#include "features/search/search_event.h"
#include "features/search/search_state.h"

#include <memory>

class GetSearchListUseCase;

// The app-wide search: fed by the app bar's search field and the search screen, it re-reads on
// every data change while "/search" is shown and once on return when a change came meanwhile.
//
// Events are handled one at a time. A text change followed by a newer one still waiting is
// dropped, as is a reload followed by another waiting reload, so fast typing and bursts of changes
// never queue stale work; a text change's result is not published while a newer text waits.
class SearchBloc : public VisibilityAwareBloc<SearchEvent, SearchState>
{
public:
    static constexpr auto routePath = "/search";
    static constexpr int settleMs = 200;

    explicit SearchBloc(SearchDependencies services, QObject *parent = nullptr);
    ~SearchBloc() override;

    GetSearchListUseCase &searchListUseCase();
    const SearchDependencies &services() const { return m_services; }

    // The search page is shown: reads the objects unless they were read or asked for already.
    void pageShown();

protected:
    QCoro::Task<> onEvent(SearchEvent event) override;

private:
    template<typename E> bool isNewerQueued() const;
    QCoro::Task<> requestData();
    QCoro::Task<> textChanged(QString text);
    QCoro::Task<> filterChanged(SearchFilter filter);
    QCoro::Task<> settle();

    SearchDependencies m_services;
    std::unique_ptr<GetSearchListUseCase> m_searchListUseCase;
    // Whether the objects were ever read; until then the page shows the loading state.
    bool m_hasRead = false;
};

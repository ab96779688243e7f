#pragma once

#include "core/presentation/widgets/lists/list_item_info.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

class ListPage;
class SearchBloc;
class SearchFilterBar;
struct SearchState;

// The search screen's content: the kind filters over the paged results of the app-wide search,
// with the matches highlighted while a text is set.
class SearchBody : public QWidget
{
    Q_OBJECT

public:
    explicit SearchBody(SearchBloc *bloc, QWidget *parent = nullptr);

    SearchFilterBar *filterBar() const { return m_filterBar; }
    ListPage *page() const { return m_page; }

private:
    void render(const SearchState &state);
    QWidget *buildRow(const ListItemRef &item);

    QPointer<SearchBloc> m_bloc;
    SearchFilterBar *m_filterBar;
    ListPage *m_page;
    std::optional<QString> m_searchText;
};

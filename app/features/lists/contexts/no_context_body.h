#pragma once

#include "features/lists/contexts/no_context_state.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

class AppBloc;
class ListPage;
class ListPlaceholder;
class NoContextBloc;

// The list of the tasks without context: the header "no_context_title" above the task rows under
// one header per parent project, or above the list's placeholder. No stored order, no reordering.
class NoContextBody : public QWidget
{
    Q_OBJECT

public:
    explicit NoContextBody(NoContextBloc *bloc, AppBloc *appBloc, QWidget *parent = nullptr);

    ListPage *listPage() const { return m_page; }
    ListPlaceholder *placeholder() const;

private:
    QWidget *buildRow(const ListItemRef &item);
    QWidget *buildPlaceholder();

    QPointer<NoContextBloc> m_bloc;
    ListPage *m_page;
    QPointer<ListPlaceholder> m_placeholder;
};

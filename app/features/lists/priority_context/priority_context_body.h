#pragma once

#include "features/lists/priority_context/priority_context_state.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

class AppBloc;
class ListPage;
class ListPlaceholder;
class PriorityContextBloc;
class PriorityMatrix;

// The priority matrix screen's body: the title, the matrix with its counters and hint, and the
// list of the rows without a priority. A row held for a moment can be moved within the list (on
// screen only, nothing is stored) or, dragged up out of the list, dropped on a cell to take that
// cell's priority; outside the list the drag shows its own picture under the pointer.
class PriorityContextBody : public QWidget
{
    Q_OBJECT

public:
    // The drag picture and where the pointer holds it.
    static constexpr QPoint dragHotSpot { 160, 48 };

    explicit PriorityContextBody(PriorityContextBloc *bloc, AppBloc *appBloc, QWidget *parent = nullptr);

    ListPage *listPage() const { return m_page; }
    PriorityMatrix *matrix() const { return m_matrix; }
    ListPlaceholder *placeholder() const;

private:
    void render(const PriorityContextState &state);
    QWidget *buildRow(const ListItemRef &item);

    QPointer<PriorityContextBloc> m_bloc;
    PriorityMatrix *m_matrix;
    ListPage *m_page;
    QPointer<ListPlaceholder> m_placeholder;
};

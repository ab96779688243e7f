#pragma once

#include "features/lists/vorn_box/vorn_box_state.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

class AppBloc;
class ListPage;
class ListPlaceholder;
class VornBoxBloc;

// The inbox's list: the header "vorn_box_title" above the task rows in their sections, or above
// the inbox's placeholder. Rows reorder within their section (stored under "vorn_box") but are not
// dragged onto other targets.
class VornBoxBody : public QWidget
{
    Q_OBJECT

public:
    explicit VornBoxBody(VornBoxBloc *bloc, AppBloc *appBloc, QWidget *parent = nullptr);

    ListPage *listPage() const { return m_page; }
    ListPlaceholder *placeholder() const;

private:
    QWidget *buildRow(const ListItemRef &item);
    QWidget *buildPlaceholder();

    QPointer<VornBoxBloc> m_bloc;
    ListPage *m_page;
    QPointer<ListPlaceholder> m_placeholder;
};

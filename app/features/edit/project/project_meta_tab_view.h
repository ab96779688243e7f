#pragma once

#include "features/edit/project/project_editor_dependencies.h"
#include "features/shared/edit/scroll_tab_view.h"

#include <QtCore/QPointer>

class ColorContextsView;
class ContextsView;
class EditProjectBloc;
class FavoriteSwitcher;
class ObjectItem;
class PriorityContextsView;
struct EditProjectState;

// The metadata tab of the project editor: the plain contexts, the priority, the colour (from the
// colour contexts offered), the project icon row that opens the icon picker, and the favourite flag.
class ProjectMetaTabView : public ScrollTabView
{
    Q_OBJECT

public:
    ProjectMetaTabView(EditProjectBloc *bloc, ProjectEditorDependencies services, QWidget *parent = nullptr);

    ContextsView *contextsView() const { return m_contexts; }
    PriorityContextsView *priorityView() const { return m_priority; }
    ColorContextsView *colorView() const { return m_color; }
    ObjectItem *iconRow() const { return m_icon; }
    FavoriteSwitcher *favoriteSwitcher() const { return m_favorite; }

private:
    static QCoro::Task<> pickIcon(QPointer<ProjectMetaTabView> self);
    void render(const EditProjectState &state);
    void makeColorView(const QList<SelectionListItem> &offered, const EditProjectState &state);

    QPointer<EditProjectBloc> m_bloc;
    ContextsView *m_contexts;
    PriorityContextsView *m_priority;
    ColorContextsView *m_color = nullptr;
    QStringList m_offeredColors;
    ObjectItem *m_icon;
    QWidget *m_options;
    FavoriteSwitcher *m_favorite;
};

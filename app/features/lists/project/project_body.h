#pragma once

#include "features/lists/project/project_state.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <memory>

class AppBloc;
class DInspectorBar;
class ListPage;
class ListPlaceholder;
class ListHeader;
class NavigationBloc;
class ProjectBloc;
class InspectorToggleButton;
class ListInspectorPanel;

// The project's list beside its inspector panel. The list page shows the project's header (while
// the project is stored) with the inspector button, then the task rows in their sections; a
// reorder is stored under the project's uuid. The inspector panel is there while the navigation
// state says so (the body keeps its own switch without a navigation state).
class ProjectBody : public QWidget
{
    Q_OBJECT

public:
    ProjectBody(ProjectBloc *bloc, AppBloc *appBloc, QPointer<NavigationBloc> navigation,
                QWidget *parent = nullptr);

    ListPage *listPage() const { return m_page; }
    DInspectorBar *inspectorBar() const;
    bool isInspectorShown() const;
    // The header row shown now, or null (no project stored, or not realised yet).
    ListHeader *header() const;
    InspectorToggleButton *inspectorButton() const;
    ListPlaceholder *placeholder() const;
    // Shows or hides the inspector panel (through the navigation state when there is one).
    void toggleInspector();

private:
    void render(const ProjectState &state);
    QWidget *buildHeader();
    QWidget *buildRow(const ListItemRef &item);
    QWidget *buildPlaceholder();

    QPointer<ProjectBloc> m_bloc;
    ListPage *m_page;
    ListInspectorPanel *m_inspector;
    std::shared_ptr<const ProjectItemInfo> m_headerInfo;
    bool m_hasHeader = false;
    QPointer<ListHeader> m_header;
    QPointer<InspectorToggleButton> m_button;
    QPointer<ListPlaceholder> m_placeholder;
};

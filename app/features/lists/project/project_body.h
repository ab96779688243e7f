#pragma once

#include "features/lists/project/project_state.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <memory>

class DInspectorBar;
class ListPage;
class ListPlaceholder;
class ListHeader;
class NavigationBloc;
class ProjectBloc;
class ProjectInspectorButton;

// The project's list beside its inspector panel. The list page shows the project's header (while
// the project is stored) with the inspector button, then the task rows in their sections; a
// reorder is stored under the project's uuid. The inspector panel is there while the navigation
// state says so (the body keeps its own switch without a navigation state).
class ProjectBody : public QWidget
{
    Q_OBJECT

public:
    ProjectBody(ProjectBloc *bloc, QPointer<NavigationBloc> navigation, QWidget *parent = nullptr);

    ListPage *listPage() const { return m_page; }
    DInspectorBar *inspectorBar() const { return m_inspector; }
    bool isInspectorShown() const { return m_inspectorShown; }
    // The header row shown now, or null (no project stored, or not realised yet).
    ListHeader *header() const;
    ProjectInspectorButton *inspectorButton() const;
    ListPlaceholder *placeholder() const;
    // Shows or hides the inspector panel (through the navigation state when there is one).
    void toggleInspector();

Q_SIGNALS:
    void inspectorShownChanged(bool shown);

private:
    void render(const ProjectState &state);
    void setInspectorShown(bool shown);
    QWidget *buildHeader();
    QWidget *buildRow(const ListItemRef &item);
    QWidget *buildPlaceholder();

    QPointer<ProjectBloc> m_bloc;
    QPointer<NavigationBloc> m_navigation;
    ListPage *m_page;
    DInspectorBar *m_inspector = nullptr;
    std::shared_ptr<const ProjectItemInfo> m_headerInfo;
    bool m_hasHeader = false;
    bool m_inspectorShown = false;
    QPointer<ListHeader> m_header;
    QPointer<ProjectInspectorButton> m_button;
    QPointer<ListPlaceholder> m_placeholder;
};

#pragma once

#include "features/lists/folders/folders_state.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <memory>

class AppBloc;
class DInspectorBar;
class InspectorToggleButton;
class ListInspectorPanel;
class FoldersBloc;
class ListHeader;
class ListPage;
class ListPlaceholder;
class NavigationBloc;

// One level of the folder tree beside the folder's inspector panel. The list page shows, inside a
// folder, the folder's header with the inspector button, then the folder and project rows in their
// sections; a reorder is stored under the level's key (the folder's uuid, "root_folders" at the
// root). The panel is there while the navigation state says so and a folder is shown (the body
// keeps its own switch without a navigation state); the root never shows it.
class FoldersBody : public QWidget
{
    Q_OBJECT

public:
    FoldersBody(FoldersBloc *bloc, AppBloc *appBloc, QPointer<NavigationBloc> navigation,
                QWidget *parent = nullptr);

    ListPage *listPage() const { return m_page; }
    DInspectorBar *inspectorBar() const;
    bool isInspectorSwitchedOn() const;
    // The header row shown now, or null (the root, no folder stored, or not realised yet).
    ListHeader *header() const;
    InspectorToggleButton *inspectorButton() const;
    ListPlaceholder *placeholder() const;
    // Shows or hides the inspector panel (through the navigation state when there is one).
    void toggleInspector();

private:
    void render(const FoldersState &state);
    QWidget *buildHeader();
    QWidget *buildRow(const ListItemRef &item);
    QWidget *buildPlaceholder();

    QPointer<FoldersBloc> m_bloc;
    ListPage *m_page;
    ListInspectorPanel *m_inspector;
    std::shared_ptr<const FolderItemInfo> m_headerInfo;
    bool m_hasHeader = false;
    QPointer<ListHeader> m_header;
    QPointer<InspectorToggleButton> m_button;
    QPointer<ListPlaceholder> m_placeholder;
};

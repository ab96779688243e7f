#pragma once

#include "core/domain/model/qv_enums.h"
#include "features/lists/contexts/contexts_state.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <memory>

class AppBloc;
class ContextsBloc;
class DInspectorBar;
class InspectorToggleButton;
class ListInspectorPanel;
class ListHeader;
class ListPage;
class ListPlaceholder;
class NavigationBloc;

// One level of the context tree beside the inspector panel. An opened context (while stored) gets
// a header row with its icon, title, favourite mark and the inspector button; the root has no
// header and never the panel. A reorder is stored under the opened context's uuid, at the root
// under "root_contexts". The panel is there while the navigation state says so (the body keeps its
// own switch without a navigation state).
class ContextsBody : public QWidget
{
    Q_OBJECT

public:
    ContextsBody(ContextsBloc *bloc, AppBloc *appBloc, QPointer<NavigationBloc> navigation,
                 QWidget *parent = nullptr);

    ListPage *listPage() const { return m_page; }
    DInspectorBar *inspectorBar() const;
    bool isInspectorShown() const;
    ListHeader *header() const;
    InspectorToggleButton *inspectorButton() const;
    ListPlaceholder *placeholder() const;
    // Shows or hides the inspector panel (through the navigation state when there is one).
    void toggleInspector();

    // Whether a row may also be dragged onto other targets: user contexts and the plain built-in
    // ones, not the priority and colour contexts, projects or tasks.
    static bool canDrag(const QString &uuid, QVObjectType type);

private:
    void render(const ContextsState &state);
    QWidget *buildHeader();
    QWidget *buildRow(const ListItemRef &item);
    QWidget *buildContextRow(const std::shared_ptr<const ContextItemInfo> &row);
    QWidget *buildPlaceholder();

    QPointer<ContextsBloc> m_bloc;
    ListPage *m_page;
    ListInspectorPanel *m_inspector;
    std::shared_ptr<const ContextItemInfo> m_headerInfo;
    bool m_hasHeader = false;
    QPointer<ListHeader> m_header;
    QPointer<InspectorToggleButton> m_button;
    QPointer<ListPlaceholder> m_placeholder;
};

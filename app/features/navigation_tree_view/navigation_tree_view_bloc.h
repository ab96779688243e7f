#pragma once

#include "core/presentation/bloc/bloc.h"
#include "features/navigation_tree_view/navigation_tree_dependencies.h"
#include "features/navigation_tree_view/navigation_tree_view_event.h"
#include "features/navigation_tree_view/navigation_tree_view_state.h"

// The state holder behind one side-bar tree: builds the tree of its type, keeps the highlighted uuid,
// rebuilds after every data change and carries out what the tree's menus and drop targets ask.
//
// Builds are coalesced: while one runs, further requests wait as one, and the build that runs last
// starts after the last request, so it includes the last change. A failing build keeps the tree.
// Only builds and selection changes publish states; actions change the tree through the broadcast
// their use cases send.
class NavigationTreeViewBloc : public Bloc<NavigationTreeViewEvent, NavigationTreeViewState>
{
    Q_OBJECT

public:
    NavigationTreeViewBloc(std::optional<QString> selectedUuid, NavigationTreeType type,
                           NavigationTreeDependencies services, QObject *parent = nullptr);
    ~NavigationTreeViewBloc() override;

    NavigationTreeType treeType() const { return m_type; }
    const NavigationTreeDependencies &services() const { return m_services; }
    // The node of a uuid in the last completed build, or null.
    TreeItemNodePtr getNodeBy(const QString &uuid) const;
    // Stops listening to data changes and closes the holder.
    void closeHolder();

    // How many builds have started (for tests).
    int buildCount() const { return m_builds; }

protected:
    QCoro::Task<> onEvent(NavigationTreeViewEvent event) override;

private:
    QCoro::Task<> requestData();
    QCoro::Task<> changeParent(NTVChangeParentEvent event);
    QCoro::Task<> deleteObject(NTVDeleteObjectEvent event);

    NavigationTreeType m_type;
    NavigationTreeDependencies m_services;
    TreeNodeMap m_nodes;
    QMetaObject::Connection m_changes;
    int m_builds = 0;
};

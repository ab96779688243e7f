/*
 * Gives each side-bar panel a tree view with a state holder of its own. The holder is made first
 * with its starting selection, the view then listens to it, and the data request follows.
 */
#include "features/navigation_tree_view/navigation_tree_feature.h"

#include "core/presentation/navigation/feature_context.h"
#include "core/presentation/navigation/navigation_bloc.h"
#include "features/navigation_tree_view/navigation_tree_view.h"
#include "features/navigation_tree_view/navigation_tree_view_bloc.h"

namespace {

NavigationTreeType treeTypeOf(DNavigationBarType type)
{
    switch (type) {
    case DNavigationBarType::project:
        return NavigationTreeType::project;
    case DNavigationBarType::context:
        return NavigationTreeType::context;
    case DNavigationBarType::fileFolder:
        break;
    }
    return NavigationTreeType::fileFolder;
}

} // namespace

void installNavigationTree(FeatureContext &context, const NavigationTreeDependencies &services)
{
    context.setNavigationContent(
        [services](DNavigationBarType barType, NavigationBloc *navigation) -> QWidget * {
            const NavigationTreeType type = treeTypeOf(barType);
            std::optional<QString> selected;
            // A location of another branch leaves the tree without a selection.
            if (navigation && NavigationTreeView::belongsTo(type, navigation->state().location))
                selected = NavigationTreeView::selectionFor(navigation->state().location);
            auto *bloc = new NavigationTreeViewBloc(selected, type, services);
            auto *view = new NavigationTreeView(bloc, navigation);
            // The holder lives exactly as long as the view needs it: closeHolder() runs before
            // dispose(). As the holder is the connection's context, nothing is called if it has
            // gone first.
            QObject::connect(view, &QObject::destroyed, bloc, [bloc] {
                bloc->closeHolder();
                bloc->dispose();
            });
            bloc->add(NTVRequestDataEvent {});
            return view;
        });
}

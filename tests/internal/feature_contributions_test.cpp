// What the features contribute to the frame reaches the application's own widgets: the tree of a
// branch's panel, the pane of an inspector panel and the clipboard's layer over the list pages.
#include "application_fixture.h"
#include "core/presentation/desktop/d_inspector_bar.h"
#include "core/presentation/desktop/d_navigation_bar.h"
#include "core/presentation/navigation/app_router.h"
#include "core/presentation/navigation/branch_navigator.h"
#include "features/clipboard/clipboard_overlay.h"
#include "features/inspector_view/presentation/inspector_view.h"
#include "features/lists/common/inspector_toggle_button.h"
#include "features/lists/common/list_page.h"
#include "features/navigation_tree_view/navigation_tree_view.h"
#include "features/navigation_tree_view/navigation_tree_view_bloc.h"
#include "support/window_input.h"

#include <QtTest/QTest>

namespace {

using testing_support::waitUntil;

template<typename T> T *shown(const QWidget *window)
{
    for (T *widget : window->findChildren<T *>())
        if (widget->isVisible())
            return widget;
    return nullptr;
}

TEST_F(ApplicationTest, TheTreePanelAndTheInspectorPanelShowWhatTheirFeaturesContributed)
{
    Application &app = show();
    AppRouter *router = app.router();
    router->go(QStringLiteral("/projects"));
    auto opened = router->push(QStringLiteral("/folder/work/1"));
    ASSERT_TRUE(waitUntil([&] { return router->navigator(AppRoutes::projectsBranch)->depth() == 2; }));

    ListPage *list = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (list = shown<ListPage>(window.get())) != nullptr; }));
    EXPECT_NE(list->findChild<ClipboardOverlay *>(), nullptr);

    DNavigationBar *tree = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (tree = shown<DNavigationBar>(window.get())) != nullptr; }));
    EXPECT_NE(qobject_cast<NavigationTreeView *>(tree->content()), nullptr);

    // The inspector switched on as a person does it, by the folder page's toggle.
    InspectorToggleButton *toggle = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (toggle = shown<InspectorToggleButton>(window.get())) != nullptr; }));
    window_input::click(toggle);
    DInspectorBar *inspector = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (inspector = shown<DInspectorBar>(window.get())) != nullptr; }));
    EXPECT_EQ(inspector->type(), DInspectorBarType::folder);
    EXPECT_NE(qobject_cast<InspectorView *>(inspector->content()), nullptr);
}

} // namespace

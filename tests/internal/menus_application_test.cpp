// The menus in the application over the registrations of the running program: the create button,
// Ctrl+N and the "more" button open real popups whose entries open editors.
#include "application_fixture.h"
#include "core/common/localization/localization.h"
#include "core/domain/model/qv_folder.h"
#include "core/domain/repository/folder_repository.h"
#include "core/presentation/app/app_providers.h"
#include "core/presentation/menus/menu_popup.h"
#include "core/presentation/navigation/app_router.h"
#include "core/presentation/navigation/navigation_bloc.h"
#include "core/presentation/navigation/row_action_handlers.h"
#include "core/presentation/widgets/context_menu.h"
#include "core/presentation/widgets/overlay_route.h"
#include "core/presentation/widgets/qv_icon_button.h"
#include "core/presentation/widgets/qv_popup_menu_button.h"
#include "core/presentation/widgets/tap_area.h"
#include "internal/app/application.h"
#include "internal/desktop/create_button.h"
#include "internal/root_view.h"
#include "support/row_actions.h"
#include "support/standing_still.h"

#include <QtCore/QUuid>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

using testing_support::await;
using testing_support::waitUntil;

namespace {

// The application runs in a real window with real popups, and the two ends of the path are
// recorded. Mouse or keyboard input opens a menu, whose anchor and titles go to menus; the chosen
// entry asks for an editor, and that request goes to editors in place of opening one. The test
// compares these lists and looks at the popup on screen. The window has to be active before any
// key is sent, which showRoot() sees to.
class MenusApplicationTest : public ApplicationTest
{
protected:
    void SetUp() override
    {
        ApplicationTest::SetUp();
        MenuPopup::setObserver([this](QWidget *anchor, const QList<QVMenuItem> &items) {
            QStringList titles;
            for (const QVMenuItem &item : items)
                titles.append(item.title);
            menus.append({ anchor, titles });
        });
    }

    // The observer captures this fixture and both hooks are static, so they are emptied before the
    // base class takes the application down.
    void TearDown() override
    {
        MenuPopup::setObserver({});
        CreateButton::setMenuOpener({});
        ApplicationTest::TearDown();
    }

    Application &showRoot()
    {
        // Written before the root view exists, so that the onboarding does not stand in front of
        // the pages.
        await(settings->setValue(AppSettingKeys::needsShowOnboarding, false));
        auto *root = new RootView;
        window->layout()->addWidget(root);
        application = root->showApplication(std::nullopt, false);
        // The handlers belong to the application, so they can be replaced only once
        // showApplication() has returned it, and must be before the first input.
        application->rowActions().editors = testing_support::everyEditor(
            [this](QWidget *, const EditorRequest &request) { editors.append(request); });
        root->show();
        window->show();
        QApplication::setActiveWindow(window.get());
        // QApplication::focusWidget() gives the focus of the active window, so without this wait
        // the focus checks would have nothing to look at.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return *application;
    }

    // The menu on screen; a closed one may wait for its deletion.
    ContextMenuView *openMenu() const
    {
        // A popup that is closing may still be visible, so both conditions are needed. Null means
        // that no menu is open, which the tests use to wait for the end of one. The search is made
        // afresh on each call, as a pointer kept from before may belong to a deleted view.
        for (ContextMenuView *view : window->findChildren<ContextMenuView *>())
            if (view->isVisible() && !OverlayRoute::of(view)->isClosing())
                return view;
        return nullptr;
    }

    void go(Application &app, const QString &location)
    {
        app.router()->go(location);
        // The location is awaited in the navigation state and not assumed once the router returns.
        // This says nothing of the page's own data, which may come later.
        ASSERT_TRUE(
            waitUntil([&] { return app.providers().read<NavigationBloc>()->state().location == location; }));
    }

    static bool holdsFocus(QWidget *widget)
    {
        QWidget *focused = QApplication::focusWidget();
        // The recorded anchor is the whole button, while the focus may sit on a child of it.
        // isAncestorOf() is false for the widget itself, hence the separate comparison.
        return widget && focused && (focused == widget || widget->isAncestorOf(focused));
    }

    QList<std::pair<QWidget *, QStringList>> menus;
    QList<EditorRequest> editors;
};

TEST_F(MenusApplicationTest, CreateButtonCtrlNAndTheMoreButtonOpenTheRoutesMenus)
{
    Application &app = showRoot();
    go(app, QStringLiteral("/projects"));
    ASSERT_TRUE(waitUntil([] { return CreateButton::current() && CreateButton::current()->isVisible(); }));
    CreateButton *create = CreateButton::current();

    // A click on the create button: the projects' creation menu under the button.
    QTest::mouseClick(create->findChild<TapArea *>(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return openMenu() != nullptr; }));
    ASSERT_EQ(menus.size(), 1);
    EXPECT_EQ(menus[0].first, create);
    EXPECT_EQ(menus[0].second, (QStringList { translate("folder"), translate("project") }));
    ASSERT_TRUE(testing_support::waitStandingStill(window.get()));
    window->grab().save(testing_support::screenshotFolder() + "/creation_menu_projects.png");
    // The keyboard chooses: down to the second entry, Enter opens the project editor.
    QTest::keyClick(openMenu(), Qt::Key_Down);
    // Nothing is highlighted when the menu opens: the first Down reaches the folder entry and the
    // second the project entry.
    QTest::keyClick(openMenu(), Qt::Key_Down);
    QTest::keyClick(openMenu(), Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return editors.size() == 1; }));
    ASSERT_TRUE(waitUntil([&] { return openMenu() == nullptr; }));
    EXPECT_EQ(editors[0].objectType, QVObjectType::project);
    // An empty uuid marks a request for a new object and not for an existing one.
    EXPECT_TRUE(editors[0].uuid.isEmpty());

    // Ctrl+N does what the click does; Escape closes without choosing.
    QTest::keyClick(window.get(), Qt::Key_N, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return openMenu() != nullptr; }));
    EXPECT_EQ(menus.size(), 2);
    QTest::keyClick(openMenu(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return openMenu() == nullptr; }));
    // Still the one request from before, so Escape chose nothing.
    EXPECT_EQ(editors.size(), 1);
    // The focus is back at the menu's button.
    EXPECT_TRUE(waitUntil([&] { return holdsFocus(menus.last().first); }));

    // On the inbox the editor opens at once.
    go(app, QStringLiteral("/vorn_box"));
    // The inbox has one thing to create, so no menu is awaited here; the request itself must carry
    // the inbox as its project.
    QTest::keyClick(window.get(), Qt::Key_N, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return editors.size() == 2; }));
    EXPECT_EQ(editors[1].projectUuid, QStringLiteral("vorn_box"));

    // The "more" button shows the menu of the folder that is open, read from the database.
    // (Fresh uuids: the fixture's database file may outlive the test.)
    QVFolder folder;
    folder.uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    folder.title = QStringLiteral("Home");
    // Saved before going there, because the menu is read from the stored folder.
    await(locate<FolderRepository>()->saveFolder(folder));
    go(app, "/folder/" + folder.uuid + "/1");
    auto *more = window->findChild<QVPopupMenuButton *>();
    ASSERT_TRUE(more);
    QTest::mouseClick(more->iconButton()->tapArea(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return openMenu() != nullptr; }));
    EXPECT_EQ(menus.last().second,
              (QStringList { translate("sort_list"), translate("action_menu_edit_folder"),
                             translate("cancel_category"), translate("action_menu_delete_folder"),
                             translate("action_menu_about_folders") }));
    // The popup has to come to rest first, or the picture could catch it half open.
    ASSERT_TRUE(testing_support::waitStandingStill(window.get()));
    window->grab().save(testing_support::screenshotFolder() + "/more_menu_folder.png");
    QTest::keyClick(openMenu(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return openMenu() == nullptr; }));
    EXPECT_TRUE(waitUntil([&] { return holdsFocus(menus.last().first); }));

    // In a cancelled folder nothing can be created: Ctrl+N is inert, like the button.
    QVFolder cancelled;
    cancelled.uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    cancelled.title = QStringLiteral("Old");
    cancelled.objectStatus = QVObjectStatus::cancelled;
    await(locate<FolderRepository>()->saveFolder(cancelled));
    go(app, "/folder/" + cancelled.uuid + "/1");
    // The location is reached before the folder's status has had its effect on the button. Without
    // this wait the key could be pressed while creation is still enabled.
    ASSERT_TRUE(
        waitUntil([] { return CreateButton::current() && !CreateButton::current()->isCreationEnabled(); }));
    // Both ways of creating are tried against one count, so a menu from either of them would raise
    // it.
    const qsizetype menusBefore = menus.size();
    QTest::keyClick(window.get(), Qt::Key_N, Qt::ControlModifier);
    QTest::mouseClick(CreateButton::current()->findChild<TapArea *>(), Qt::LeftButton);
    // That nothing happens can be checked only after giving it time to happen: a popup that opens
    // late would otherwise be missed.
    ASSERT_TRUE(testing_support::waitStandingStill(window.get()));
    EXPECT_EQ(menus.size(), menusBefore);
    EXPECT_EQ(openMenu(), nullptr);
}

} // namespace

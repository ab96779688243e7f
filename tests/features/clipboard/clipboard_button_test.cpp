/*
 * Tests the floating paste and clear buttons, the copy entries of the row menus and the emptying
 * of the clipboard at logout. A copy raises a change event, the listener in the fixture updates
 * `needsShow`, and the overlay then shows its buttons if the flag is set and the current location
 * can take the held object. Hiding the buttons and emptying the clipboard are separate things, and
 * the tests keep them apart. The overlay reads its inputs through callbacks, so `refresh()` has to
 * follow each change of flag or location.
 */
#include "clipboard_fixture.h"
#include "core/domain/sync/sync_runner.h"
#include "core/domain/usecases/logout_use_case.h"
#include "core/domain/util/data_change_notifier.h"
#include "features/clipboard/clipboard_button.h"
#include "features/clipboard/clipboard_helper.h"
#include "features/clipboard/clipboard_overlay.h"
#include "features/lists/common/list_row_actions.h"
#include "features/lists/common/list_row_menus.h"
#include "support/program_services.h"
#include "support/row_actions.h"

#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>

using testing_support::await;

namespace {

// A list page with the paste pair over it, the app state's flag kept as the app-wide state
// holder keeps it: set to "an object is held" by each clipboard change, cleared by "hide".
class ClipboardButtonTest : public ClipboardTest
{
protected:
    // The base fixture goes first, because it creates the clipboard that the helper and the
    // callbacks below use.
    void SetUp() override
    {
        ClipboardTest::SetUp();
        ClipboardHelper::Dependencies rules;
        rules.dailyPlanDate = [] { return at(5); };
        rules.defaultEndTime = []() -> QCoro::Task<QDateTime> { co_return at(1, 18); };
        helper = std::make_unique<ClipboardHelper>(clipboard, rules);
        page.resize(600, 400);
        ClipboardOverlay::Dependencies services;
        // The callbacks read the members when they are called, so a test can change the location
        // later without building the overlay again.
        services.location = [this] { return location; };
        services.needsShow = [this] { return needsShow; };
        services.canPaste = [this](const QString &where) { return helper->canPaste(where); };
        // A paste is a coroutine that may still be running when the click returns. Its task is
        // kept so that the test can await it before reading the database.
        services.paste = [this](QWidget *context, const QString &where) {
            pastes.push_back(helper->pasteTo(context, where));
        };
        services.clear = [this] { clipboard->clearClipboard(); };
        // Lowers the flag without touching the clipboard, so the object stays held and can be
        // pasted again from elsewhere.
        services.hide = [this] {
            needsShow = false;
            overlay->refresh();
        };
        overlay = new ClipboardOverlay(&page, services);
        changes->listen(&page, [this](const DataChange &change) {
            if (change.event() != EventType::clipboardChanged)
                return;
            // Takes the flag from the clipboard's present content, so one listener serves both
            // cases: a copy sets it and a clear removes it.
            needsShow = clipboard->hasObject();
            overlay->refresh();
        });
        page.show();
    }
    void go(const QString &where)
    {
        location = where;
        overlay->refresh();
    }
    // The overlay may have no button yet, so the pointer is tested before its visibility.
    bool shown() const { return overlay->button() && overlay->button()->isVisible(); }

    QString location = QStringLiteral("/project/p");
    bool needsShow = false;
    std::unique_ptr<ClipboardHelper> helper;
    QWidget page;
    ClipboardOverlay *overlay = nullptr;
    std::vector<QCoro::Task<>> pastes;
};

TEST_F(ClipboardButtonTest, ThePairFollowsCopiesPastesAndClears)
{
    project(QStringLiteral("p"));
    task(QStringLiteral("t"));
    EXPECT_FALSE(shown());

    holdRow<TaskItemInfo>(QStringLiteral("t"));
    ASSERT_TRUE(shown());
    // The widget is larger than what the user sees, as its geometry includes the room for the
    // shadow. Taking the margins off leaves the visible pair to be measured.
    const QRect pair = overlay->button()->geometry() - ClipboardButton::shadowMargins;
    // `QRect::bottom()` is the last row inside the rectangle, one less than top plus height, hence
    // the added 1.
    EXPECT_EQ(pair.bottom() + 1, page.height() - ClipboardOverlay::bottomMargin);
    // Halving whole numbers can lose half a pixel on either side, so the centre may be off by one
    // from the page's centre at 300.
    EXPECT_LE(std::abs(pair.left() + pair.width() / 2 - page.width() / 2), 1);
    EXPECT_EQ(pair.height(), ClipboardButton::buttonHeight);
    EXPECT_EQ(overlay->button()->clearButton()->width(), ClipboardButton::buttonHeight);

    // Only where the held object can go.
    go(QStringLiteral("/projects"));
    EXPECT_FALSE(shown());
    go(QStringLiteral("/project/p"));
    ASSERT_TRUE(shown());

    QTest::mouseClick(overlay->button()->pasteButton(), Qt::LeftButton);
    ASSERT_EQ(pastes.size(), 1u);
    // The click has only started the paste; the copy is certain to be in the database once the
    // task has been awaited.
    await(std::move(pastes.front()));
    EXPECT_EQ(tasksIn(QStringLiteral("p")).size(), 1);
    EXPECT_FALSE(shown());
    // The object stays held: the "more" menu still offers the paste.
    EXPECT_TRUE(helper->canPaste(location));

    holdRow<TaskItemInfo>(QStringLiteral("t"));
    ASSERT_TRUE(shown());
    QTest::mouseClick(overlay->button()->clearButton(), Qt::LeftButton);
    EXPECT_FALSE(shown());
    EXPECT_FALSE(helper->canPaste(location));
    // Coming back to a fitting location must not revive the pair, since nothing is held any more.
    go(QStringLiteral("/project/p"));
    EXPECT_FALSE(shown());
}

TEST_F(ClipboardButtonTest, RowMenusCopyOnlyWhileAClipboardTakesCopies)
{
    task(QStringLiteral("t"));
    auto row = std::make_shared<TaskItemInfo>();
    row->uuid = QStringLiteral("t");
    // Finds an entry by its translated title and returns nothing if the menu lacks it. The callers
    // dereference the result, so they depend on the entry being present even when it is disabled.
    const auto find = [](const QList<PopupMenuItemData> &menu, const char *key) {
        for (const PopupMenuItemData &entry : menu)
            if (entry.title == translate(QLatin1String(key)))
                return std::optional<PopupMenuItemData>(entry);
        return std::optional<PopupMenuItemData>();
    };
    // The list the rows are built in.
    QWidget list;
    // Builds the menu anew on each call, because whether the entry is enabled is settled while
    // building and would not follow handlers attached later.
    const auto copyEntry = [&] {
        ListRowMenus::TaskActions actions;
        actions.copy = ListRowActions::copyAction(&list, *row);
        return *find(ListRowMenus::taskMenu(*row, actions), "action_copy_task");
    };
    EXPECT_FALSE(copyEntry().enabled);

    std::vector<std::pair<QString, std::optional<QDateTime>>> copies;
    RowActionHandlers handlers;
    handlers.copy = [&copies](ListItemRef copied, std::optional<QDateTime> day) {
        copies.push_back({ copied->uuid, day });
    };
    testing_support::carryRowActions(&list, std::move(handlers));
    const PopupMenuItemData entry = copyEntry();
    ASSERT_TRUE(entry.enabled);
    entry.action();
    // Calls the action directly with a day, which must reach the handler along with the row; the
    // menu entry above passes none.
    ListRowActions::copyAction(&list, *row, at(7))();
    // The built-in projects are never copied.
    ProjectItemInfo inbox;
    inbox.uuid = QStringLiteral("vorn_box");
    ListRowMenus::ProjectActions projectActions;
    projectActions.copy = ListRowActions::copyAction(&list, inbox);
    // The action exists here, so the disabled entry below comes from the menu's own rule for this
    // project and not from a missing handler.
    ASSERT_TRUE(projectActions.copy);
    EXPECT_FALSE(find(ListRowMenus::projectMenu(inbox, projectActions), "action_copy_project")->enabled);
    EXPECT_EQ(copies,
              (std::vector<std::pair<QString, std::optional<QDateTime>>> {
                  { QStringLiteral("t"), std::nullopt }, { QStringLiteral("t"), at(7) } }));
}

// Signs out without a cloud: the logout's other steps are what is looked at.
class OfflineSync : public SyncRunner
{
public:
    // Reports nobody as signed in, while `sync` and `logout` finish at once, so no step of the
    // logout waits for a server.
    QCoro::Task<bool> isAuthorized() override { co_return false; }
    QCoro::Task<> sync(bool) override { co_return; }
    QCoro::Task<> logout() override { co_return; }
};

TEST_F(ClipboardButtonTest, TheLogoutEmptiesTheClipboard)
{
    task(QStringLiteral("t"));
    holdRow<TaskItemInfo>(QStringLiteral("t"), at(7));
    // The program's logout, with the test's clipboard and a sync that is offline.
    const testing_support::ProgramServices program;
    ServiceLocator &locator = ServiceLocator::instance();
    // Both replacements must be registered before the logout use case is fetched, so that it works
    // on the clipboard this test looks at.
    locator.registerSingleton<ClipboardManager>(clipboard);
    locator.registerSingleton<SyncRunner>(std::make_shared<OfflineSync>());

    EXPECT_TRUE(await(locator.get<LogoutUseCase>()->call()));
    EXPECT_FALSE(clipboard->hasObject());
    // The row was copied with a day, and that day has to go together with the object.
    EXPECT_FALSE(clipboard->heldDate().has_value());
}

} // namespace

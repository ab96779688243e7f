/*
 * Shows the whole favourites screen in a real window and checks its filter column, rows, keyboard
 * focus and empty placeholder. Each test stores its rows first and then calls show(), which builds
 * the screen, waits for an active window and lets the first load finish. After any later change of
 * the filter, settled() has to run before the rows are read. The fixture owns the screen and the
 * theme, and it destroys the screen before the base fixture is torn down.
 */
#include "core/common/localization/localization.h"
#include "core/presentation/desktop/v_navigation_bar.h"
#include "core/presentation/theme/app_themes.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/lists/qv_list_view.h"
#include "core/presentation/widgets/lists/sliver_scroll_view.h"
#include "core/presentation/widgets/tap_area.h"
#include "features/lists/common/base_list_item.h"
#include "features/lists/common/list_page.h"
#include "features/lists/common/list_placeholder.h"
#include "features/lists/favorites/favorites_bloc.h"
#include "features/lists/favorites/favorites_body.h"
#include "features/lists/favorites/favorites_screen.h"
#include "support/project_lists_fixture.h"

#include <QtCore/QDir>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>

using testing_support::waitUntil;

namespace {

class FavoritesScreenTest : public ProjectListsTest
{
protected:
    void SetUp() override
    {
        ProjectListsTest::SetUp();
        theme.setTheme(AppThemes::light());
    }
    void TearDown() override
    {
        // The screen was built on the base fixture's dependencies, so it goes first. Pending
        // events then run while those dependencies still exist, and the dark theme is put back
        // last for the tests that follow.
        screen.reset();
        QCoreApplication::processEvents();
        theme.setTheme(AppThemes::dark());
        ProjectListsTest::TearDown();
    }
    FavoritesScreen &show(QSize size = QSize(1100, 700))
    {
        screen = std::make_unique<FavoritesScreen>(listDependencies());
        screen->resize(size);
        theme.carry(screen.get());
        screen->show();
        screen->activateWindow();
        // Keyboard focus is reported only for an active window, so the focus checks would be
        // meaningless without this wait.
        EXPECT_TRUE(QTest::qWaitForWindowActive(screen.get()));
        settled();
        return *screen;
    }
    void settled()
    {
        // Both conditions count: the bloc must have no work left and its state must no longer be
        // marked as loading. The layout is then forced, so the list view is up to date before a
        // test looks at it.
        EXPECT_TRUE(
            waitUntil([&] { return !screen->bloc()->isBusy() && !screen->bloc()->state().isLoading; }));
        QCoreApplication::processEvents();
        screen->body()->listPage()->listView()->scrollView()->ensureLayout();
    }
    // The rows the list view holds.
    QStringList shownRows() const
    {
        QStringList uuids;
        for (const ListItemRef &item : screen->body()->listPage()->listView()->items())
            uuids.append(item->uuid);
        // Sorted by uuid, so the expectations do not depend on the order or the sections in which
        // the list shows its rows.
        return sorted(uuids);
    }
    void save(const QString &name)
    {
        // Waits out the cross-fade between two lists plus 200 ms, so the picture does not catch a
        // half-faded page.
        QTest::qWait(ListPage::crossFadeMs + 200);
        screen->grab().save(QDir(testing_support::screenshotFolder()).filePath(name));
    }
    static ColumnMap favorite(const char *title)
    {
        return { { QStringLiteral("favorite"), 1 }, { QStringLiteral("title"), QString::fromUtf8(title) } };
    }

    ThemeHolder theme;
    std::unique_ptr<FavoritesScreen> screen;
};

TEST_F(FavoritesScreenTest, FilterColumnFromTheKeyboardKeepsTheFocusInTheList)
{
    folderRow("renovation", favorite("Home renovation"));
    object("Context", "errands", favorite("Errands"));
    project("garden", favorite("Garden"));
    taskIn("garden", "seeds", favorite("Buy seeds"));
    // This task has no project but has a date, while "seeds" lies in a project. The task filter
    // must find both.
    task("call", with(favorite("Call the plumber"), { { "end_date", wallClock(at(6, 10)) } }));
    FavoritesScreen &shown = show();
    EXPECT_TRUE(shown.filterColumn()->isVisible());
    EXPECT_EQ(shown.filterColumn()->width(), FavoritesScreen::filterColumnWidth);
    EXPECT_EQ(shownRows(), (QStringList { "call", "errands", "garden", "renovation", "seeds" }));
    // Button 0 is selected at the start, and its list holds all five rows of different kinds.
    // Button 4 is the one for tasks.
    ASSERT_EQ(shown.filterBar()->buttons().size(), 5);
    EXPECT_TRUE(shown.filterBar()->buttons().at(0)->isSelected());
    save("favorites.png");

    // Tab to "tasks_title" and press the space bar.
    auto *tasksButton = shown.filterBar()->buttons().at(4)->findChild<TapArea *>();
    ASSERT_NE(tasksButton, nullptr);
    // Focus is given with the Tab reason, as real keyboard use would give it, because the test is
    // about where the focus goes afterwards.
    tasksButton->setFocus(Qt::TabFocusReason);
    QTest::keyClick(tasksButton, Qt::Key_Space);
    // The filter is published before its rows, so this wait alone does not prove the list has
    // changed; settled() then waits for the rows.
    ASSERT_TRUE(waitUntil([&] { return shown.bloc()->state().listType == FavoriteListType::task; }));
    settled();
    EXPECT_EQ(shownRows(), (QStringList { "call", "seeds" }));
    EXPECT_TRUE(shown.filterBar()->buttons().at(4)->isSelected());
    // Either a widget inside the body or the list page itself may hold the focus. It must not
    // remain on the filter button.
    EXPECT_TRUE(shown.body()->isAncestorOf(QApplication::focusWidget()) ||
                QApplication::focusWidget() == shown.body()->listPage());
    save("favorites_tasks.png");

    // A portrait window has no filter column; the filter stays.
    shown.resize(600, 900);
    // Lets the resize take effect before the column's visibility is read. The size goes from 1100
    // by 700, wider than high, to 600 by 900.
    QCoreApplication::processEvents();
    EXPECT_FALSE(shown.filterColumn()->isVisible());
    EXPECT_EQ(shown.bloc()->state().listType, FavoriteListType::task);
}

TEST_F(FavoritesScreenTest, NoFavouritesShowThePlaceholder)
{
    // No favourite is stored in this test, so the load ends with an empty list and the body has to
    // create its placeholder.
    FavoritesScreen &shown = show();
    ASSERT_NE(shown.body()->placeholder(), nullptr);
    EXPECT_EQ(shown.body()->placeholder()->titleLabel()->text(), translate("favorite_title"));
    EXPECT_EQ(shown.body()->placeholder()->descriptionLabel()->text(), translate("favorites_placeholder"));
    EXPECT_TRUE(shown.body()->placeholder()->link().endsWith("/method/favorites/"));
}

} // namespace

/*
 * Checks the navigation state around the pages: the two side panels, the filter and calendar
 * toggles, the record for going back to a task, the app bar buttons and the dialogs menu. Most
 * tests send events or navigate through the fixture and read the state afterwards, while the
 * button rules are called directly with a location. The last fixture adds a status lookup that
 * answers late, so the menu flag there depends on a result that arrives after the location has
 * changed.
 */
#include "core/presentation/navigation/router_screen_navigation.h"
#include "navigation_fixture.h"

#include <QtCore/QTimer>
#include <QtTest/QSignalSpy>
#include <qcoro/qcorotimer.h>

#include <stdexcept>

namespace {

using NavigationPanelsTest = NavigationFixture;

TEST_F(NavigationPanelsTest, NarrowingTheWindowLeavesOnePanelAndWideningRestoresBoth)
{
    go("/projects");
    push("/project/p1/1");
    // One toggle is enough to show the inspector, which is hidden at the start; the tree is
    // visible without any.
    send(NBToggleShowObjectInstectorEvent {});
    ASSERT_TRUE(state().showTreeNavigation);
    ASSERT_TRUE(state().showObjectInspector);

    // Automatic mode has room for one panel. On the project page the inspector stays, while on the
    // "/projects" list further down the tree does.
    send(NBChangePanelNavigationModeEvent { PanelNavigationMode::automatic });
    EXPECT_FALSE(state().showTreeNavigation);
    EXPECT_TRUE(state().showObjectInspector);
    // Both return without a new toggle, so hiding a panel in automatic mode does not overwrite the
    // user's choice.
    send(NBChangePanelNavigationModeEvent { PanelNavigationMode::manual });
    EXPECT_TRUE(state().showTreeNavigation);
    EXPECT_TRUE(state().showObjectInspector);

    router->pop();
    settle();
    send(NBChangePanelNavigationModeEvent { PanelNavigationMode::automatic });
    EXPECT_TRUE(state().showTreeNavigation);
    EXPECT_FALSE(state().showObjectInspector);

    // The same mode again emits nothing.
    QSignalSpy states(bloc, &BlocBase::stateChanged);
    // The spy was created after the first switch to automatic, so it would count only a state
    // caused by this repeated event.
    send(NBChangePanelNavigationModeEvent { PanelNavigationMode::automatic });
    EXPECT_EQ(states.size(), 0);
}

TEST_F(NavigationPanelsTest, InAutomaticModeShowingOnePanelHidesTheOther)
{
    send(NBChangePanelNavigationModeEvent { PanelNavigationMode::automatic });
    send(NBToggleShowObjectInstectorEvent {});
    EXPECT_TRUE(state().showObjectInspector);
    EXPECT_FALSE(state().showTreeNavigation);
    send(NBToggleShowTreeNavigationEvent {});
    EXPECT_TRUE(state().showTreeNavigation);
    EXPECT_FALSE(state().showObjectInspector);

    // Both stay the user's preference: the manual mode shows both.
    send(NBChangePanelNavigationModeEvent { PanelNavigationMode::manual });
    EXPECT_TRUE(state().showTreeNavigation);
    EXPECT_TRUE(state().showObjectInspector);
    // In manual mode a toggle touches its own panel only.
    send(NBToggleShowTreeNavigationEvent {});
    EXPECT_FALSE(state().showTreeNavigation);
    EXPECT_TRUE(state().showObjectInspector);
}

TEST_F(NavigationPanelsTest, TogglesAndRecords)
{
    BackNavigationData data { "t1", QDateTime(QDate(2024, 5, 9), QTime(0, 0)), true, 1 };
    // These three areas start visible, so one toggle each hides them.
    send(NBToggleShowDailyPlanCalendarEvent {});
    send(NBToggleShowFavoriteFiltersEvent {});
    send(NBToggleShowResourceFiltersEvent {});
    send(NBBackNavigationDataChangedEvent { data });
    go("/favorites");
    EXPECT_FALSE(state().showDailyPlanCalendar);
    EXPECT_FALSE(state().showFavoriteFilters);
    EXPECT_FALSE(state().showResourceFilters);
    EXPECT_TRUE(sameBackNavigationData(state().backNavigationData, data)); // a location change keeps it
    EXPECT_FALSE(state().isHomeActive);
    // An event without data clears the record.
    send(NBBackNavigationDataChangedEvent {});
    EXPECT_FALSE(state().backNavigationData);
}

TEST_F(NavigationPanelsTest, TheBaseScreenReadsTheRecordAndThePageStack)
{
    QString reopened;
    // The callback stands where the task dialog would open, so the test learns the uuid without
    // any window.
    RouterScreenNavigation navigation(
        router, bloc, [&reopened](QWidget *, std::optional<QDateTime>, QString uuid) { reopened = uuid; });
    go("/projects");
    push("/project/p1/1");
    EXPECT_EQ(navigation.pageStackDepth(), 2);
    EXPECT_FALSE(navigation.backNavigationData());
    // The last value is the stack depth at which the task was left. It is independent of the
    // current depth, which is 2 here.
    send(NBBackNavigationDataChangedEvent { BackNavigationData { "t1", std::nullopt, true, 1 } });
    ASSERT_TRUE(navigation.backNavigationData());
    EXPECT_EQ(navigation.backNavigationData()->stackDepth, 1);
    navigation.showTaskViewDialog(nullptr, std::nullopt, "t1");
    EXPECT_EQ(reopened, "t1");
    // The clearing is handled by the bloc, so the state is read only after settle.
    navigation.clearBackNavigationData();
    settle();
    EXPECT_FALSE(navigation.backNavigationData());
}

TEST(NavigationRulesTest, TheAppBarButtonsFollowTheWholeLocation)
{
    struct Case
    {
        const char *location;
        bool popupMenu;
        bool treeButton;
    };
    // The two answers are independent: "/vorn_box" has only the menu, "/resource_dashboard" only
    // the tree button, and "/settings" neither.
    const Case cases[] = {
        { "/daily_plan", true, true },
        { "/favorites", true, true },
        { "/vorn_box", true, false },
        { "/time_tracker", true, false },
        { "/projects", true, true },
        { "/project/p1/1", true, true },
        { "/folder/f1/1", true, true },
        { "/contexts", true, true },
        { "/context/c1/1", true, true },
        // These always carry a route id, so the equality tests never hold.
        { "/no_context/3", false, true },
        { "/priority_context/3", false, true },
        { "/resource_dashboard", false, true },
        { "/resource_files/x/4", false, false },
        { "/resource_images/x/4", false, false },
        { "/resource_audio_recordings/x/4", false, false },
        { "/settings", false, false },
        { "/search", false, false },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(NavigationRules::needsPopupMenuButton(c.location), c.popupMenu) << c.location;
        EXPECT_EQ(NavigationRules::needsShowTreeButton(c.location), c.treeButton) << c.location;
    }
}

// Folders and projects as a database would answer, after a turn of the event loop.
QCoro::Task<std::optional<QVObjectStatus>> storedStatus(QVObjectType type, QString uuid)
{
    // type and uuid are taken by value because they are read after the suspension; references
    // could be dangling by then.
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(1);
    co_await timer;
    // Thrown after the wait, so the failure reaches whoever awaits the task and not the code that
    // started it.
    if (uuid == "broken")
        throw std::runtime_error("disk I/O error");
    // The type is part of the key because a folder and a project may share a uuid, as "archived"
    // does in this table.
    const QString key = QString::number(int(type)) + ':' + uuid;
    static const QHash<QString, QVObjectStatus> stored = {
        { QString::number(int(QVObjectType::project)) + ":active", QVObjectStatus::defaultStatus },
        { QString::number(int(QVObjectType::project)) + ":archived", QVObjectStatus::archived },
        { QString::number(int(QVObjectType::project)) + ":cancelled", QVObjectStatus::cancelled },
        { QString::number(int(QVObjectType::folder)) + ":archived", QVObjectStatus::archived },
        { QString::number(int(QVObjectType::folder)) + ":active", QVObjectStatus::defaultStatus },
    };
    // No value means that no such object is stored, which the rule treats differently from a
    // closed one: "/project/missing/6" stays enabled.
    if (!stored.contains(key))
        co_return std::nullopt;
    co_return stored.value(key);
}

// Replaces the empty lookup of the base fixture with storedStatus, which SetUp then passes to the
// bloc.
class CreationRuleTest : public NavigationFixture
{
protected:
    NavigationBloc::ObjectStatusLookup lookup() override { return storedStatus; }
};

TEST_F(CreationRuleTest, ObjectsCanBeCreatedExceptOnColourContextsAndClosedFoldersAndProjects)
{
    // The first eight rows alternate between false and true, so a flag left over from the previous
    // location would be caught. The table of stored objects has no contexts, so the refusal for
    // "/context/color/5" cannot come from a stored status.
    const QList<std::pair<QString, bool>> cases = {
        { "/project/archived/1", false },  { "/daily_plan", true },
        { "/project/cancelled/2", false }, { "/projects", true },
        { "/folder/archived/3", false },   { "/folder/active/4", true },
        { "/context/color/5", false },     { "/contexts", true },
        { "/project/missing/6", true },    { "/context/c1/7", true },
        { "/project/active/8", true },     { "/no_context/9", true },
        { "/priority_context/10", true },  { "/settings", true },
    };
    for (const auto &[location, enabled] : cases) {
        go(location);
        EXPECT_EQ(state().location, location);
        EXPECT_EQ(state().isDialogsMenuEnabled, enabled) << location.toStdString();
    }

    // When the object cannot be read the flag stays as it was.
    go("/project/archived/11");
    // The flag is false from the archived project just before. Had the error been taken for a
    // missing object, it would have turned true.
    go("/project/broken/12");
    EXPECT_EQ(state().location, "/project/broken/12");
    EXPECT_FALSE(state().isDialogsMenuEnabled);
}

} // namespace

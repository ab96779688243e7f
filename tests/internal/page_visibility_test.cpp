// Which pages of the running program read: the page the router shows reads at once when it is
// built, and a page that is covered (or was never opened) reads nothing until it is shown.
#include "application_fixture.h"
#include "core/domain/model/qv_project.h"
#include "core/domain/model/qv_task.h"
#include "core/domain/repository/project_repository.h"
#include "core/domain/repository/task_repository.h"
#include "core/domain/util/data_change_notifier.h"
#include "core/presentation/app/app_providers.h"
#include "core/presentation/navigation/app_router.h"
#include "core/presentation/navigation/branch_navigator.h"
#include "core/presentation/navigation/navigation_bloc.h"
#include "features/lists/contexts/contexts_bloc.h"
#include "features/lists/contexts/contexts_screen.h"
#include "features/lists/contexts/no_context_bloc.h"
#include "features/lists/contexts/no_context_screen.h"
#include "features/lists/daily_plan/daily_plan_bloc.h"
#include "features/lists/daily_plan/daily_plan_screen.h"
#include "features/lists/files/resource_screen.h"
#include "features/lists/files/resources_bloc.h"
#include "features/lists/folders/folders_bloc.h"
#include "features/lists/folders/folders_screen.h"
#include "features/lists/priority_context/priority_context_bloc.h"
#include "features/lists/priority_context/priority_context_screen.h"
#include "features/lists/project/project_bloc.h"
#include "features/lists/project/project_screen.h"
#include "features/lists/vorn_box/vorn_box_bloc.h"
#include "features/lists/vorn_box/vorn_box_screen.h"
#include "features/search/search_bloc.h"
#include "features/timer/time_tracker/time_tracker_bloc.h"
#include "internal/desktop/app_bar_search_field.h"
#include "support/standing_still.h"
#include "support/window_input.h"

#include <QtCore/QUuid>

using testing_support::await;
using testing_support::waitUntil;

namespace {

class PageVisibilityTest : public ApplicationTest
{
protected:
    // A returning user's start: the daily plan in the frame, without the first start's hints.
    void SetUp() override
    {
        ApplicationTest::SetUp();
        await(settings->setValue(AppSettingKeys::needsShowOnboarding, false));
        await(settings->setValue(AppSettingKeys::needsShowDoubleClickHint, false));
        showRootApplication();
        ASSERT_TRUE(testing_support::waitStandingStill(window.get()));
    }

    QString location() const { return application->providers().read<NavigationBloc>()->state().location; }

    // A task written as a local edit or a sync run writes one: stored, then announced.
    QString writeTask(const QString &title)
    {
        QVTask task;
        task.uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
        task.title = title;
        task.parentUuid = QStringLiteral("vorn_box");
        task.creationDate = QDateTime::currentDateTime();
        await(locate<TaskRepository>()->saveTask(task));
        locate<DataChangeNotifier>()->notify(DataChange(QVObjectType::task, task.uuid));
        return task.uuid;
    }

    // Whether the state holder of the list page `page` follows a visible page; none for a page
    // without such a holder.
    static std::optional<bool> holderVisible(QWidget *page)
    {
        if (auto *screen = qobject_cast<DailyPlanScreen *>(page))
            return screen->bloc()->isVisible();
        if (auto *screen = qobject_cast<VornBoxScreen *>(page))
            return screen->bloc()->isVisible();
        if (auto *screen = qobject_cast<FoldersScreen *>(page))
            return screen->bloc()->isVisible();
        if (auto *screen = qobject_cast<ProjectScreen *>(page))
            return screen->bloc()->isVisible();
        if (auto *screen = qobject_cast<ContextsScreen *>(page))
            return screen->bloc()->isVisible();
        if (auto *screen = qobject_cast<NoContextScreen *>(page))
            return screen->bloc()->isVisible();
        if (auto *screen = qobject_cast<PriorityContextScreen *>(page))
            return screen->bloc()->isVisible();
        if (auto *screen = qobject_cast<ResourceScreen *>(page))
            return screen->bloc()->isVisible();
        return std::nullopt;
    }
};

TEST_F(PageVisibilityTest, TheSearchPageReadsNothingWhileTheFirstPageStaysAndShowsWhatChangedWhenOpened)
{
    ASSERT_EQ(location(), QStringLiteral("/daily_plan"));
    SearchBloc *search = application->providers().read<SearchBloc>();
    int searchReads = 0;
    search->listen(search, [&](const SearchState &) { ++searchReads; });

    const QString first = writeTask(QStringLiteral("Water the ferns"));
    const QString second = writeTask(QStringLiteral("Oil the hinges"));
    ASSERT_TRUE(testing_support::waitStandingStill(window.get()));
    EXPECT_EQ(searchReads, 0);
    EXPECT_FALSE(search->isVisible());
    EXPECT_TRUE(search->hasDeferredEvent());

    // Opened as a person opens it, the page reads once, and a search finds both.
    window_input::click(window->findChild<AppBarSearchField *>());
    ASSERT_TRUE(waitUntil([&] { return location() == QStringLiteral("/search"); }));
    ASSERT_TRUE(testing_support::waitStandingStill(window.get()));
    EXPECT_EQ(searchReads, 1);
    window_input::type(window.get(), QStringLiteral("the"));
    ASSERT_TRUE(waitUntil([&] { return search->state().searchText == QStringLiteral("the"); }));
    ASSERT_TRUE(testing_support::waitStandingStill(window.get()));
    QStringList shown;
    for (const ListItemRef &row : search->state().items)
        shown.append(row->uuid);
    EXPECT_TRUE(shown.contains(first) && shown.contains(second));
    EXPECT_FALSE(search->hasDeferredEvent());
}

// Each list page's holder is made as its page shows, while the navigation state still names the
// page before: the holder reads at once all the same, also on a second visit, when its page's key
// was hidden before.
TEST_F(PageVisibilityTest, EveryListPageReadsAtOnceWhenTheRouterOpensIt)
{
    QVProject project;
    project.uuid = QStringLiteral("garden");
    project.title = QStringLiteral("Garden");
    project.parentUuid = QStringLiteral("work");
    project.creationDate = QDateTime::currentDateTime();
    await(locate<ProjectRepository>()->saveProject(project));
    AppRouter *router = application->router();
    // Pages with a route id are pushed, the others gone to, as the program opens them.
    const QStringList locations {
        "/vorn_box",
        "/projects",
        "/folder/work/11",
        "/project/garden/12",
        "/contexts",
        "/context/red/13",
        "/no_context/14",
        "/priority_context/15",
        "/resource_dashboard",
        "/resource_files/file_root/16",
        "/resource_images/media_root/17",
        "/resource_audio_recordings/audio_root/18",
        "/time_tracker",
        "/daily_plan",
        "/vorn_box",
    };
    for (const QString &target : locations) {
        SCOPED_TRACE(target.toStdString());
        const QString before = location();
        if (target.count(QLatin1Char('/')) > 1) {
            auto pushed = router->push(target);
            Q_UNUSED(pushed);
        } else {
            router->go(target);
        }
        // Nothing has run since: the navigation state has not caught up yet.
        ASSERT_EQ(router->location(), target);
        ASSERT_EQ(location(), before);
        QWidget *page = router->navigator(router->currentBranchIndex())->topPage();
        std::optional<bool> visible = holderVisible(page);
        if (target == QStringLiteral("/time_tracker"))
            visible = application->providers().read<TimeTrackerBloc>()->isVisible();
        ASSERT_TRUE(visible.has_value());
        EXPECT_TRUE(*visible);
        ASSERT_TRUE(waitUntil([&] { return location() == target; }));
        ASSERT_TRUE(testing_support::waitStandingStill(window.get()));
        EXPECT_EQ(holderVisible(page).value_or(true), true);
    }
}

} // namespace

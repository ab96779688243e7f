#include "core/presentation/widgets/lists/lazy_list_row.h"
#include "core/presentation/widgets/lists/list_row_model.h"
#include "features/lists/archive/archive_bloc.h"
#include "features/lists/common/get_project_list_use_case.h"
#include "features/lists/daily_plan/daily_plan_bloc.h"
#include "features/lists/favorites/favorites_bloc.h"
#include "features/lists/project/project_bloc.h"
#include "features/lists/vorn_box/vorn_box_bloc.h"
#include "support/project_lists_fixture.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QThreadPool>

using testing_support::await;

namespace {

class ListHoldersTest : public ProjectListsTest
{
protected:
    void SetUp() override
    {
        ProjectListsTest::SetUp();
        project("garden");
        taskIn("garden", "dig");
        task("inbox_task");
    }
    HolderPtr<ProjectBloc> projectBloc()
    {
        auto bloc = makeHolder<ProjectBloc>("garden", "1", listDependencies(), actions);
        bloc->add(ProjectsRequestDataEvent {});
        settle(*bloc);
        return bloc;
    }

    std::shared_ptr<RecordingActions> actions = std::make_shared<RecordingActions>(changes);
};

TEST_F(ListHoldersTest, EachListReReadsOnTheObjectTypesThatConcernIt)
{
    auto project = projectBloc();
    auto inboxHolder = makeHolder<VornBoxBloc>(listDependencies(), actions);
    VornBoxBloc &inbox = *inboxHolder;
    inbox.add(VornBoxRequestDataEvent {});
    settle(inbox);
    ASSERT_FALSE(project->state().isLoading);
    ASSERT_EQ(project->state().projectInfo->uuid, "garden");
    ASSERT_EQ(inbox.state().items.size(), 1);

    const struct
    {
        QVObjectType type;
        bool project;
        bool inbox;
    } cases[] = {
        { QVObjectType::task, true, true },    { QVObjectType::project, true, true },
        { QVObjectType::folder, true, false }, { QVObjectType::context, false, true },
        { QVObjectType::event, false, true },  { QVObjectType::checklist, false, true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(enumName(c.type).toStdString());
        const int projectReads = project->readCount();
        const int inboxReads = inbox.readCount();
        changes->notify(DataChange(c.type));
        settle(*project);
        settle(inbox);
        EXPECT_EQ(project->readCount() - projectReads, c.project ? 1 : 0);
        EXPECT_EQ(inbox.readCount() - inboxReads, c.inbox ? 1 : 0);
    }

    // A burst of changes is one re-read after the one running.
    const int reads = project->readCount();
    for (int i = 0; i < 10; ++i)
        changes->notify(DataChange(QVObjectType::task));
    settle(*project);
    EXPECT_LE(project->readCount() - reads, 2);

    project->close();
    changes->notify(DataChange(QVObjectType::task));
    EXPECT_FALSE(project->isBusy());
}

TEST_F(ListHoldersTest, AHiddenProjectReadsOnceOnReturn)
{
    auto bloc = projectBloc();
    visibility->routeChanged("/project/garden/1");
    visibility->routeChanged("/vorn_box");
    const int reads = bloc->readCount();
    taskIn("garden", "weed");
    for (int i = 0; i < 3; ++i)
        changes->notify(DataChange(QVObjectType::task));
    settle(*bloc);
    EXPECT_EQ(bloc->readCount(), reads);
    EXPECT_TRUE(bloc->hasDeferredEvent());

    visibility->routeChanged("/project/garden/1");
    settle(*bloc);
    EXPECT_EQ(bloc->readCount(), reads + 1);
    EXPECT_EQ(bloc->state().items.size(), 2);
}

// A project longer than a screen shows its first screen, then its whole list in its place. A read
// that follows gives the whole list at once, and the completion of a list no longer shown never
// takes the place of a newer one.
TEST_F(ListHoldersTest, ALongProjectShowsItsFirstScreenThenItsWholeList)
{
    project("long");
    const int count = int(GetProjectListUseCase::kFirstScreenRows) + 20;
    for (int i = 0; i < count; ++i)
        taskIn("long", QStringLiteral("t%1").arg(i, 3, 10, QLatin1Char('0')), { { "memo", "note" } });
    const auto wholeRows = [](const ProjectState &state) {
        return int(std::count_if(state.items.cbegin(), state.items.cend(), [](const ListItemRef &row) {
            const auto *task = dynamic_cast<const TaskItemInfo *>(shownRow(row).get());
            return task && task->hasMemo;
        }));
    };
    auto bloc = makeHolder<ProjectBloc>("long", "1", listDependencies(), actions);
    QList<int> shown;
    bloc->listen(bloc.get(), [&](const ProjectState &state) { shown.append(wholeRows(state)); });
    bloc->add(ProjectsRequestDataEvent {});
    ASSERT_TRUE(testing_support::waitUntil([&] { return shown.size() == 2; }));
    EXPECT_EQ(shown, (QList<int> { int(GetProjectListUseCase::kFirstScreenRows), count }));
    EXPECT_EQ(bloc->readCount(), 1);

    changes->notify(DataChange(QVObjectType::task));
    settle(*bloc);
    EXPECT_EQ(shown, (QList<int> { int(GetProjectListUseCase::kFirstScreenRows), count, count }));

    // Another holder changes while its first screen is being completed: whatever comes first, the
    // list ends whole and with the new task.
    auto second = makeHolder<ProjectBloc>("long", "2", listDependencies(), actions);
    second->add(ProjectsRequestDataEvent {});
    settle(*second);
    taskIn("long", "added", { { "memo", "note" } });
    changes->notify(DataChange(QVObjectType::task));
    ASSERT_TRUE(testing_support::waitUntil([&] { return wholeRows(second->state()) == count + 1; }));
    (void)testing_support::waitUntil([] { return false; }, 200);
    EXPECT_EQ(wholeRows(second->state()), count + 1);
    EXPECT_EQ(second->state().items.size(), count + 1);
}

// Two changes in quick succession replace a long list twice while a view still shows it: the lists
// let go of are freed off the UI thread, and the view keeps whole, current rows.
TEST_F(ListHoldersTest, ALongListReplacedTwiceQuicklyStaysShown)
{
    const qint64 projectId = project("long");
    constexpr int count = 1200;
    exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                        "INSERT INTO \"Task\" (\"uuid\", \"title\", \"state\", \"type\", \"changed_date\", "
                        "\"creation_date\", \"parent_id\") "
                        "SELECT printf('t%04d', i), printf('t%04d', i), 0, 0, 100, 100, ? FROM n"),
         { count - 1, projectId });
    auto bloc = makeHolder<ProjectBloc>("long", "1", listDependencies(), actions);
    ListRowModel view;
    bloc->listen(bloc.get(), [&](const ProjectState &state) {
        view.setContent(state.items, state.sections, false, false);
    });
    const auto shownTitles = [&] {
        QStringList titles;
        for (const ListItemRef &row : view.items())
            titles.append(shownRow(row)->title);
        return titles;
    };
    const auto expected = [&](const QString &suffix) {
        QStringList titles;
        for (int i = 0; i < count; ++i)
            titles.append(QStringLiteral("t%1").arg(i, 4, 10, QLatin1Char('0')) + suffix);
        return titles;
    };
    bloc->add(ProjectsRequestDataEvent {});
    ASSERT_TRUE(testing_support::waitUntil([&] { return view.items().size() == count; }));
    settle(*bloc);
    EXPECT_EQ(shownTitles(), expected(QString()));

    for (const QString &suffix : { QStringLiteral(" a"), QStringLiteral(" b") }) {
        exec(QStringLiteral("UPDATE \"Task\" SET \"title\" = \"uuid\" || ?, \"changed_date\" = "
                            "\"changed_date\" + 1 WHERE \"parent_id\" = ?"),
             { suffix, projectId });
        changes->notify(DataChange(QVObjectType::task));
        // The next change comes as soon as the view shows this one, while the list it replaced
        // may still be being freed.
        ASSERT_TRUE(testing_support::waitUntil([&] {
            return !view.items().isEmpty() && shownRow(view.items().constFirst())->title.endsWith(suffix);
        }));
    }
    settle(*bloc);
    EXPECT_EQ(view.items(), bloc->state().items);
    EXPECT_EQ(shownTitles(), expected(QStringLiteral(" b")));
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_EQ(shownTitles(), expected(QStringLiteral(" b")));
}

TEST_F(ListHoldersTest, AnActionAndItsBroadcastGiveOneRead)
{
    auto bloc = projectBloc();
    const ListItemRef row = bloc->state().items.at(0);
    const std::shared_ptr<const ProjectItemInfo> header = bloc->state().projectInfo;

    // The favourite's broadcast (a task) re-reads list and header once; the action adds no read.
    int reads = bloc->readCount();
    bloc->add(ProjectToggleFavoriteEvent { row });
    settle(*bloc);
    EXPECT_EQ(bloc->readCount(), reads + 1);
    EXPECT_NE(bloc->state().projectInfo, header);

    // A skip is announced as an occurrence event, which the project ignores: the action's own
    // re-read runs and keeps the header.
    reads = bloc->readCount();
    const std::shared_ptr<const ProjectItemInfo> before = bloc->state().projectInfo;
    bloc->add(ProjectToggleRepetitionSkippedEvent { "dig", false, at(5, 10) });
    settle(*bloc);
    EXPECT_EQ(bloc->readCount(), reads + 1);
    EXPECT_EQ(bloc->state().projectInfo, before);

    // Delete and completion play their sounds.
    bloc->add(ProjectsToggleCompletionEvent { row, std::nullopt });
    bloc->add(ProjectsDeleteEvent { row });
    settle(*bloc);
    EXPECT_EQ(
        actions->calls,
        (QStringList { "favorite dig", "skip dig 2024-03-05T10:00:00", "complete dig ", "delete dig" }));
    ASSERT_EQ(sounds.size(), 2);
    EXPECT_TRUE(sounds.at(1).endsWith("delete.wav"));
}

// Screens dispose their holders, which closes them through the base state holder: once deleted,
// none may still listen, or the next change would reach freed memory.
TEST_F(ListHoldersTest, DisposedHoldersStopListening)
{
    const int before = changes->listenerCount();
    {
        auto project = projectBloc();
        auto inbox = makeHolder<VornBoxBloc>(listDependencies(), actions);
        auto archive = makeHolder<ArchiveBloc>(listDependencies(), actions);
        auto favorites = makeHolder<FavoritesBloc>(listDependencies(), actions);
        auto dailyPlan = makeHolder<DailyPlanBloc>(dependencies(), actions);
        EXPECT_EQ(changes->listenerCount(), before + 5);
    }
    ASSERT_TRUE(disposedHoldersGone());
    EXPECT_EQ(changes->listenerCount(), before);
    changes->notify(DataChange(QVObjectType::task));
}

TEST_F(ListHoldersTest, TextFormsNameTheirFamily)
{
    EXPECT_EQ(toString(ProjectEvent(ProjectsRequestDataEvent {})), "ProjectEvent.requestData()");
    EXPECT_EQ(toString(VornBoxEvent(VornBoxRequestDataEvent {})), "VornBoxEvent.requestData()");
    // A list's own events keep the family's name.
    EXPECT_EQ(toString(DailyPlanEvent(DailyPlanRefreshEvent {})), "DailyPlanEvent.requestData()");
    EXPECT_EQ(toString(DailyPlanEvent(DailyPlanRequestIndicatorsEvent { at(5) })),
              "DailyPlanEvent.requestIndicators(fromDate: " + at(5).toString(Qt::ISODate) + ")");
    EXPECT_EQ(ProjectBloc::routePathOf("garden"), "/project/garden");
}

} // namespace

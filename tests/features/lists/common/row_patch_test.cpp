/*
 * Opens the blocs of many lists over one database, writes objects, hands each list the resulting
 * change, and checks that the patched list equals a fresh full read of it. Each open list is
 * wrapped in a set of functions, so the tests can treat the different blocs alike. The order
 * matters: write first, then announce the change, then let the event loop run until the lists are
 * idle, and only then compare. Rows that were not written must also stay the same objects, and
 * counters show whether a list was patched or read whole.
 */
#include "core/domain/repository/transaction_runner.h"
#include "core/domain/util/data_change.h"
#include "features/lists/common/get_context_list_use_case.h"
#include "features/lists/common/get_project_list_use_case.h"
#include "features/lists/contexts/contexts_bloc.h"
#include "features/lists/contexts/get_no_context_list_use_case.h"
#include "features/lists/contexts/no_context_bloc.h"
#include "features/lists/daily_plan/daily_plan_bloc.h"
#include "features/lists/daily_plan/get_day_list_use_case.h"
#include "features/lists/favorites/favorites_bloc.h"
#include "features/lists/favorites/get_favorites_list_use_case.h"
#include "features/lists/folders/folders_bloc.h"
#include "features/lists/folders/get_folder_list_use_case.h"
#include "features/lists/priority_context/get_without_priority_list_use_case.h"
#include "features/lists/priority_context/priority_context_bloc.h"
#include "features/lists/project/project_bloc.h"
#include "features/lists/vorn_box/vorn_box_bloc.h"
#include "support/project_lists_fixture.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QRandomGenerator>

#include <functional>

using testing_support::await;

namespace {

// Open lists that a change patches, each beside the full read it must equal.
class RowPatchTest : public ProjectListsTest
{
protected:
    // One open list seen through functions, which hides the bloc's type. The functions hold bare
    // pointers to blocs owned by the fixture's holders, so they may be called only while those
    // holders live.
    struct OpenList
    {
        QString name;
        std::function<ListInfo()> shown;
        std::function<void(const DataChange &)> change;
        std::function<bool()> busy;
        std::function<int()> reads; // whole reads
        std::function<int()> patches;
        std::function<std::string()> fullRead; // what a full read of the list shows
        // Whether every change of tasks is patched; a list without reads the changes it cannot
        // place exactly whole.
        bool alwaysPatches = true;
    };

    void SetUp() override
    {
        ProjectListsTest::SetUp();
        // The program's hub, unless the fixture gives one.
        if (!ServiceLocator::instance().isRegistered<DataChangeNotifier>()) {
            // Remembered in ownHub, so that TearDown removes the notifier only if this fixture
            // registered it and leaves one of the base fixture alone.
            ServiceLocator::instance().registerSingleton<DataChangeNotifier>(
                std::make_shared<DataChangeNotifier>());
            ownHub = true;
        }
        for (const char *uuid : { "p1", "p2", "p3" })
            project(QString::fromLatin1(uuid));
        object(QStringLiteral("Context"), QStringLiteral("c1"));
        object(QStringLiteral("Context"), QStringLiteral("c2"));
        // Of the three projects only p1 gets a stored alphabetical order, so the tests cover lists
        // with and without one.
        sortingOf("p1", QVSortingType::alphabetically);
    }

    void TearDown() override
    {
        // The functions go first, because they point into the blocs released next. The blocs go
        // before the base fixture takes down what they were built on, and the notifier goes last.
        lists.clear();
        projects.clear();
        contexts.clear();
        favorites.reset();
        withoutPriority.reset();
        noContext.reset();
        folderLevels.clear();
        day.reset();
        inbox.reset();
        ProjectListsTest::TearDown();
        if (ownHub)
            ServiceLocator::instance().unregister<DataChangeNotifier>();
    }

    // Stores how a context's list is sorted. The order is a list of uuids for manual sorting; it
    // is waited for, so a list opened afterwards reads it.
    void sortingOfContext(const QString &context, QVSortingType type, std::optional<QStringList> order)
    {
        QVSorting sorting;
        sorting.listType = QVSortingListType::context;
        sorting.listId = context;
        sorting.type = type;
        sorting.listItems = std::move(order);
        sorting.changedDate = now();
        await(SortingDataRepository(source).saveSorting(sorting));
    }
    void sortingOf(const QString &project, QVSortingType type, std::optional<QStringList> order = {})
    {
        QVSorting sorting;
        sorting.listType = QVSortingListType::project;
        sorting.listId = project;
        sorting.type = type;
        sorting.listItems = std::move(order);
        sorting.changedDate = now();
        await(SortingDataRepository(source).saveSorting(sorting));
    }

    // Wraps any bloc that keeps its sections and items directly in its state and has the same
    // counters. Today's list is added by hand in openLists, because its state is kept per day. The
    // bloc is not owned here, while the full read is moved in.
    template<typename Bloc> void add(Bloc *bloc, const QString &name, std::function<std::string()> fullRead)
    {
        lists.push_back({ name,
                          [bloc] {
                              // The copy holds shared pointers to the rows, not new rows, which is
                              // what lets expectRowsKept compare identities after a change.
                              return ListInfo { bloc->state().sections, bloc->state().items };
                          },
                          [bloc](const DataChange &change) { bloc->onDataChange(change); },
                          [bloc] { return bloc->isBusy(); }, [bloc] { return bloc->readCount(); },
                          [bloc] { return bloc->patchCount(); }, std::move(fullRead) });
    }
    void openProject(const QString &uuid)
    {
        projects.push_back(makeHolder<ProjectBloc>(uuid, uuid, listDependencies(), nullptr));
        add(projects.back().get(), "project " + uuid, [this, uuid] { return projectRead(uuid); });
        // The event only starts the first read. The list is filled once the event loop has run, so
        // callers finish with settleAll.
        projects.back()->add(ProjectsRequestDataEvent {});
    }
    void openContext(const QString &uuid)
    {
        contexts.push_back(makeHolder<ContextsBloc>(uuid, uuid, listDependencies(), nullptr));
        add(contexts.back().get(), "context " + uuid, [uuid] {
            GetContextListUseCase useCase(uuid, listDependencies());
            return seen(*await(useCase.get()));
        });
        // A context's list may answer a change with a whole read, so the random test demands less
        // of it.
        lists.back().alwaysPatches = false;
        contexts.back()->add(ContextsRequestDataEvent {});
    }
    void openFavorites()
    {
        favorites = makeHolder<FavoritesBloc>(listDependencies(), nullptr);
        add(favorites.get(), "favorites", [] {
            GetFavoritesListUseCase useCase(listDependencies());
            return seen(*await(useCase.call(FavoriteListType::all)));
        });
        favorites->add(FavoritesRequestDataEvent {});
    }
    void openWithoutPriority()
    {
        auto &locator = ServiceLocator::instance();
        // This bloc also gets what it needs to write objects. The missing context is the
        // std::nullopt, which makes it the list without a priority.
        withoutPriority = makeHolder<PriorityContextBloc>(
            std::nullopt,
            PriorityContextDependencies { listDependencies(), locator.get<ContextRepository>(),
                                          ObjectCommandDependencies { locator.get<TransactionRunner>(),
                                                                      locator.get<DataChangeNotifier>(),
                                                                      {} } },
            nullptr);
        add(withoutPriority.get(), "without priority", [] {
            GetWithoutPriorityListUseCase useCase(listDependencies());
            return seen(*await(useCase.call()));
        });
        withoutPriority->add(PriorityContextRequestDataEvent {});
    }
    // A level of the folder tree; the root without `folder`.
    void openFolder(const std::optional<QString> &folder)
    {
        // The folder is copied into the full read below, which is called long after this function
        // has returned.
        folderLevels.push_back(makeHolder<FoldersBloc>(folder, std::nullopt, listDependencies(), nullptr));
        add(folderLevels.back().get(), "folder " + folder.value_or("root"), [folder] {
            GetFolderListUseCase useCase(folder, listDependencies());
            return seen(*await(useCase.call()));
        });
        folderLevels.back()->add(FoldersRequestDataEvent {});
    }
    void openNoContext()
    {
        noContext = makeHolder<NoContextBloc>(std::nullopt, listDependencies(), nullptr);
        add(noContext.get(), "no context", [] {
            GetNoContextListUseCase useCase(listDependencies());
            return seen(*await(useCase.call()));
        });
        noContext->add(NoContextRequestDataEvent {});
    }
    // Today, the projects, the inbox, the contexts, the favourites, the list without a priority, the
    // root of the folders and the tasks without context, open and read.
    void openLists(const QStringList &projectUuids, const QStringList &contextUuids = {})
    {
        // The order of opening gives the indexes that the last test relies on. With three projects
        // and one context they are: today 0, projects 1 to 3, inbox 4, context 5, favourites 6,
        // without priority 7, folder root 8, no context 9.
        day = makeHolder<DailyPlanBloc>(dependencies(), nullptr);
        DailyPlanBloc *plan = day.get();
        // Today's data is dereferenced without a check, so the first read has to be finished
        // before anything asks for what is shown.
        lists.push_back({ "today", [plan] { return *plan->state().dayData(DateTimeExt::startOfDay(now())); },
                          [plan](const DataChange &change) { plan->onDataChange(change); },
                          [plan] { return plan->isBusy(); }, [plan] { return plan->dayReadCount(); },
                          [plan] { return plan->patchCount(); },
                          [] { return seen(*await(GetDayListUseCase(now(), dependencies()).get())); } });
        day->add(DailyPlanRequestDataEvent { now(), true });
        for (const QString &uuid : projectUuids)
            openProject(uuid);
        inbox = makeHolder<VornBoxBloc>(listDependencies(), nullptr);
        add(inbox.get(), "inbox", [this] { return projectRead(QStringLiteral("vorn_box")); });
        inbox->add(VornBoxRequestDataEvent {});
        for (const QString &uuid : contextUuids)
            openContext(uuid);
        openFavorites();
        openWithoutPriority();
        openFolder(std::nullopt);
        openNoContext();
        settleAll();
    }
    // Runs the event loop until `done` holds; woken by every event the reads post.
    static bool waitFor(const std::function<bool()> &done)
    {
        QDeadlineTimer deadline(5000);
        // The condition is tested before the deadline, so a condition that already holds succeeds
        // without running an event. The 5 seconds are only an upper bound for a list that does not
        // finish.
        while (!done()) {
            if (deadline.hasExpired())
                return false;
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        }
        return true;
    }
    void settleAll()
    {
        // Waits until no list is busy at the same moment; one idle list says nothing about the
        // others, as they read independently.
        ASSERT_TRUE(waitFor([&] {
            return std::none_of(lists.begin(), lists.end(), [](const OpenList &list) { return list.busy(); });
        }));
    }

    // What a person sees of a list: its sections with their titles, and each row's content.
    static std::string seen(const ListInfo &info)
    {
        QStringList lines;
        // The start index is part of the text, so a section that begins one row too early is found
        // even when the titles and rows are right.
        for (const ListSection &section : info.sections)
            lines.append(
                QStringLiteral("[%1] %2 @%3").arg(section.id, section.title).arg(section.startIndex));
        for (const ListItemRef &row : info.items)
            lines.append(seenRow(row));
        return lines.join(QLatin1Char('\n')).toStdString();
    }
    // A task row's content; of another row its title and counts.
    static QString seenRow(const ListItemRef &row)
    {
        // The cast tells task rows from the others: a task row goes through the fixture's detailed
        // text, all other rows through the short form below.
        if (dynamic_cast<const TaskItemInfo *>(row.get()))
            return rowText(row, true);
        // A project p6 titled "a6" with two tasks gives "p6 a6 (2 tasks) >". Because the count is
        // in the text, a changed count makes the row a different one for expectRowsKept.
        return QStringLiteral("%1 %2 (%3)%4")
            .arg(row->uuid, row->title, row->subtitle.value_or(QStringLiteral("-")),
                 row->hasChild ? QStringLiteral(" >") : QString());
    }
    // The rows of `shown` that are not of `touched` objects and show what they showed in `before`
    // are the same objects: the view's differencing leaves them alone.
    static void expectRowsKept(const ListInfo &before, const ListInfo &shown, const QSet<QString> &touched,
                               const QString &name)
    {
        QHash<QString, ListItemRef> held;
        for (const ListItemRef &row : before.items)
            held.insert(row->uuid, row);
        for (const ListItemRef &row : shown.items) {
            // Null when the row was not in the list before. An untouched row may not newly appear,
            // so that case goes into the assertion below and fails there. An untouched row whose
            // text changed, such as a project with a new count, may be replaced. The assertion
            // compares pointers, not contents.
            const ListItemRef was = held.value(row->uuid);
            if (!touched.contains(row->uuid) && (!was || seenRow(was) == seenRow(row)))
                ASSERT_EQ(row, was) << name.toStdString() << " " << row->uuid.toStdString();
        }
    }
    // Reads the project's list from the database with a new use case, past the open bloc. The
    // inbox goes the same way under its own uuid.
    std::string projectRead(const QString &projectUuid)
    {
        GetProjectListUseCase useCase(projectUuid, listDependencies());
        return seen(*await(useCase.call()));
    }

    bool ownHub = false;
    std::vector<OpenList> lists;
    HolderPtr<DailyPlanBloc> day;
    std::vector<HolderPtr<ProjectBloc>> projects;
    HolderPtr<VornBoxBloc> inbox;
    std::vector<HolderPtr<ContextsBloc>> contexts;
    HolderPtr<FavoritesBloc> favorites;
    HolderPtr<PriorityContextBloc> withoutPriority;
    std::vector<HolderPtr<FoldersBloc>> folderLevels;
    HolderPtr<NoContextBloc> noContext;
};

// The random change sets in two halves of their own seeds, which ctest runs side by side.
class RandomRowPatchTest : public RowPatchTest, public testing::WithParamInterface<int>
{ };

// Random writes of 1 to 20 tasks: after each, every open list patched by the change shows what a
// full read of it shows, keeps the rows of the objects not written whose content stayed (a project's
// task count may change), and no list read itself whole.
TEST_P(RandomRowPatchTest, PatchedRowsEqualAFullReadAfterRandomChanges)
{
    constexpr int rounds = 500;
    // With QV_PATCH_SEED = 100 the two halves run the seeds 100 and 101. The trace prints the
    // final seed, so setting the variable to a printed number repeats that run in the half with
    // parameter 0. Without the variable each half draws its own seed.
    const quint32 seed = qEnvironmentVariableIsSet("QV_PATCH_SEED")
        ? quint32(qEnvironmentVariableIntValue("QV_PATCH_SEED")) + quint32(GetParam())
        : QRandomGenerator::global()->generate();
    SCOPED_TRACE("seed " + std::to_string(seed) + " (QV_PATCH_SEED repeats it)");
    // All random choices of the test come from this generator, so one seed gives one sequence of
    // writes. A choice drawn from elsewhere would break the repetition.
    QRandomGenerator random(seed);
    const auto pick = [&random](const auto &values) { return values[random.bounded(int(values.size()))]; };

    const QStringList parents = { QStringLiteral("p1"), QStringLiteral("p2"), QStringLiteral("vorn_box") };
    const QStringList titles = { QStringLiteral("alpha"), QStringLiteral("Beta 2"), QStringLiteral("beta 10"),
                                 QStringLiteral("gamma"), QStringLiteral("Delta") };
    const QList<QStringList> contextSets = { {},
                                             { QStringLiteral("c1") },
                                             { QStringLiteral("priority1") },
                                             { QStringLiteral("priority3"), QStringLiteral("c2") } };
    // Days around today (the 5th), with the edges of today among them.
    const auto randomDate = [&]() -> std::optional<QDateTime> {
        // One draw in six gives no date and two give the first or last second of today. The other
        // three give a day from the 2nd to the 7th at a full hour, so past, present and future all
        // occur.
        switch (random.bounded(6)) {
        case 0:
            return std::nullopt;
        case 1:
            return at(5, 0);
        case 2:
            return at(5, 23, 59, 59);
        default:
            return at(2 + random.bounded(6), random.bounded(24));
        }
    };
    TaskDataRepository tasks(source);
    QStringList known;
    int created = 0;
    // Only builds the task and notes its uuid; the caller has to save it. The counter gives both
    // the uuid and the creation time, so neither repeats.
    const auto create = [&] {
        QVTask task;
        task.uuid = QStringLiteral("t%1").arg(created);
        // Distinct creation times: the lists order equal keys by how they were read.
        task.creationDate = at(1).addSecs(created++);
        task.title = pick(titles);
        task.parentUuid = pick(parents);
        task.endDate = randomDate();
        known.append(task.uuid);
        return task;
    };
    for (int i = 0; i < 30; ++i)
        await(tasks.saveTask(create()));
    // The order names tasks by uuid although their parents were drawn at random, so it may name
    // tasks that are not in this list, and the list may hold tasks the order does not name. All of
    // them exist: t0 to t29 were just saved.
    sortingOf("p2", QVSortingType::manually, QStringList { "t3", "t1", "t7", "t12", "t5" });
    sortingOfContext("c2", QVSortingType::manually, QStringList { "t4", "t2", "t9", "t15", "t6" });
    openLists({ QStringLiteral("p1"), QStringLiteral("p2") }, { QStringLiteral("c1"), QStringLiteral("c2") });

    std::vector<int> reads;
    // Counted after the first reads, so that only the reads caused by the rounds are judged at the
    // end.
    for (const OpenList &list : lists)
        reads.push_back(list.reads());
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        DataChange change;
        QStringList log;
        const int count = 1 + random.bounded(20);
        QStringList picked;
        // Drawn with repetition, so one task can be written several times in a round.
        for (int i = 0; i < count; ++i)
            picked.append(pick(known));
        // The tasks as stored, and as this round has written them so far.
        QHash<QString, QVTask> written;
        // All three states are asked for, or a deleted task would not be found and could not be
        // brought back by a later write.
        for (QVTask &task : await(tasks.getTasksByUuids(
                 picked, { QVObjectState::active, QVObjectState::completed, QVObjectState::deleted })))
            written.insert(task.uuid, std::move(task));
        QList<QVTask> writes;
        for (int i = 0; i < count; ++i) {
            const int op = random.bounded(11);
            QVTask task;
            // New tasks until the lists hold a few dozen rows each.
            if ((op == 0 && known.size() < 80) || !written.contains(picked[i])) {
                // The new uuid joins the known ones but was not among this round's picks, which
                // were drawn before; it can be changed from the next round on.
                task = create();
                log.append("create " + task.uuid);
            } else {
                // Taken from the round's own map and not from the database, so a second write of
                // the same task builds on the first one instead of undoing it.
                task = written.value(picked[i]);
                switch (op) {
                case 1:
                    task.title = pick(titles);
                    break;
                case 2:
                    task.endDate = randomDate();
                    task.startDate = randomDate();
                    // Both dates are drawn independently; swapping them keeps the start from lying
                    // after the end.
                    if (task.startDate && task.endDate && *task.startDate > *task.endDate)
                        std::swap(task.startDate, task.endDate);
                    break;
                case 3:
                    task.contextUuids = pick(contextSets);
                    break;
                case 4:
                    task.parentUuid = pick(parents);
                    break;
                case 5:
                    task.state = QVObjectState::completed;
                    // Three in four are completed today, each at its own second: round 3, write 4
                    // gives 64 seconds, that is 12:01:04. Since i stays below 20, no two writes
                    // share a time, and the last round still ends before 14:47. The rest share one
                    // time on the 3rd.
                    task.completionDate = random.bounded(4) ? at(5, 12).addSecs(round * 20 + i) : at(3, 8);
                    break;
                case 6:
                    task.state = QVObjectState::active;
                    task.completionDate.reset();
                    break;
                case 7:
                    task.objectStatus = task.objectStatus == QVObjectStatus::cancelled
                        ? QVObjectStatus::defaultStatus
                        : QVObjectStatus::cancelled;
                    break;
                case 8:
                    task.state = QVObjectState::deleted;
                    break;
                case 9:
                    task.isFavorite = !task.isFavorite;
                    break;
                default:
                    // Taken by op 10, and by op 0 once there are 80 tasks. It makes a deleted or
                    // completed task active but, unlike case 6, leaves its completion date as it
                    // is.
                    task.state = QVObjectState::active;
                    break;
                }
                log.append(QStringLiteral("%1 %2").arg(op).arg(task.uuid));
            }
            // The map and the change take their copies first; the last line of the loop moves the
            // task away.
            written.insert(task.uuid, task);
            change.add(QVObjectType::task, task.uuid);
            writes.append(std::move(task));
        }
        // The writes have to be stored before the lists hear of them, as the lists read the
        // changed tasks back from the database.
        await(tasks.saveTasks(std::move(writes)));
        SCOPED_TRACE(log.join(", ").toStdString());
        std::vector<ListInfo> before;
        std::vector<int> readsBefore;
        for (const OpenList &list : lists) {
            // What is shown is kept from before the change, because the patch may begin as soon as
            // the list is told.
            before.push_back(list.shown());
            readsBefore.push_back(list.reads());
            list.change(change);
        }
        settleAll();
        const QSet<QString> touched = change.uuids(QVObjectType::task).value_or(QSet<QString>());
        for (size_t l = 0; l < lists.size(); ++l) {
            const ListInfo shown = lists[l].shown();
            ASSERT_EQ(seen(shown), lists[l].fullRead()) << lists[l].name.toStdString();
            // A whole read builds every row anew.
            if (lists[l].reads() != readsBefore[l])
                continue;
            // An ASSERT inside the helper leaves only the helper; this macro passes the failure on
            // and ends the test.
            ASSERT_NO_FATAL_FAILURE(expectRowsKept(before[l], shown, touched, lists[l].name));
        }
    }
    for (size_t i = 0; i < lists.size(); ++i) {
        const int wholeReads = lists[i].reads() - reads[i];
        // Most lists may not read themselves whole even once in 500 rounds. A context's list may,
        // but must still patch at least 125 of them, so that falling back to whole reads
        // throughout would fail.
        if (lists[i].alwaysPatches)
            EXPECT_EQ(wholeReads, 0) << lists[i].name.toStdString();
        else
            EXPECT_GE(lists[i].patches(), rounds / 4) << lists[i].name.toStdString();
        // Each round ends in exactly one patch or one whole read per list, so 380 patches need 120
        // reads. A change that was ignored or handled twice breaks the sum.
        EXPECT_EQ(lists[i].patches() + wholeReads, rounds) << lists[i].name.toStdString();
    }
}

// The parameter is added to a fixed seed, which keeps the two halves from running the same
// sequence.
INSTANTIATE_TEST_SUITE_P(Halves, RandomRowPatchTest, testing::Values(0, 1));

// Writes of projects, folders and tasks with the root and a folder open: each level shows what a
// full read of it shows and keeps the rows whose content stayed; only a write of the opened folder
// itself reads its level whole.
TEST_F(RowPatchTest, AFolderLevelPutsWrittenProjectsAndFoldersInPlace)
{
    folderRow(QStringLiteral("f1"));
    folderRow(QStringLiteral("f2"), inFolder(QStringLiteral("f1")));
    project(QStringLiteral("p4"), inFolder(QStringLiteral("f1")));
    project(QStringLiteral("p5"), inFolder(QStringLiteral("f1")));
    // p4 starts with two tasks, so the moves below change the counts of the project left and of
    // the project reached.
    taskIn(QStringLiteral("p4"), QStringLiteral("t1"));
    taskIn(QStringLiteral("p4"), QStringLiteral("t2"));
    openFolder(std::nullopt);
    openFolder(QStringLiteral("f1"));
    settleAll();
    // The first list is the root and the second is the level inside f1; the checks below use these
    // indexes.
    ASSERT_EQ(lists.size(), 2u);

    // A row refers to its parent by internal id, so the uuid is looked up inside the statement.
    const QString f1 = QStringLiteral("(SELECT \"internal_id\" FROM \"Folder\" WHERE \"uuid\" = 'f1')");
    // One step: how to write it, which object the change names, and whether the level of f1 is
    // expected to read itself whole for it.
    struct Write
    {
        const char *name;
        std::function<void()> write;
        QVObjectType kind;
        QString uuid;
        bool wholeInFolder = false; // the opened folder's level reads itself whole
        QString task = {}; // a task written with it
    };
    // Returns a function that runs the statement later, in the loop. The statement is copied into
    // it, as the argument is gone by then.
    const auto sql = [this](const QString &statement) { return [this, statement] { exec(statement); }; };
    // The steps build on each other and cannot be reordered freely: p6 has to exist before the
    // tasks move into it, and p4 loses t1 and then t2 before it is deleted.
    const QList<Write> writes = {
        { "a project renamed", sql("UPDATE \"Project\" SET \"title\" = 'a4' WHERE \"uuid\" = 'p4'"),
          QVObjectType::project, "p4" },
        { "a project moved into the folder",
          sql("UPDATE \"Project\" SET \"parent_id\" = " + f1 + " WHERE \"uuid\" = 'p1'"),
          QVObjectType::project, "p1" },
        { "a project completed", sql("UPDATE \"Project\" SET \"state\" = 2 WHERE \"uuid\" = 'p5'"),
          QVObjectType::project, "p5" },
        { "a folder cancelled",
          sql(QStringLiteral("UPDATE \"Folder\" SET \"status\" = %1 WHERE \"uuid\" = 'f2'")
                  .arg(enumCode(QVObjectStatus::cancelled))),
          QVObjectType::folder, "f2" },
        { "a project created", [this] { project(QStringLiteral("p6"), inFolder(QStringLiteral("f1"))); },
          QVObjectType::project, "p6" },
        { "a task moved to another project",
          sql("UPDATE \"Task\" SET \"parent_id\" = (SELECT \"internal_id\" FROM \"Project\" WHERE "
              "\"uuid\" = 'p6') WHERE \"uuid\" = 't1'"),
          QVObjectType::task, "t1" },
        { "a task moved to a project renamed with it",
          [this] {
              // Two writes go into one change. It names p6 and t2 but not p4, whose count drops as
              // well, so the level has to work out the project left behind by itself.
              exec("UPDATE \"Task\" SET \"parent_id\" = (SELECT \"internal_id\" FROM \"Project\" WHERE "
                   "\"uuid\" = 'p6') WHERE \"uuid\" = 't2'");
              exec("UPDATE \"Project\" SET \"title\" = 'a6' WHERE \"uuid\" = 'p6'");
          },
          QVObjectType::project, "p6", false, "t2" },
        { "a project deleted",
          sql(QStringLiteral("UPDATE \"Project\" SET \"state\" = %1 WHERE \"uuid\" = 'p4'")
                  .arg(enumCode(QVObjectState::deleted))),
          QVObjectType::project, "p4" },
        { "the opened folder renamed", sql("UPDATE \"Folder\" SET \"title\" = 'g1' WHERE \"uuid\" = 'f1'"),
          QVObjectType::folder, "f1", true },
    };
    for (const Write &write : writes) {
        SCOPED_TRACE(write.name);
        // Writes past the blocs, straight to the database, so the lists know only what the change
        // below tells them.
        write.write();
        DataChange change(write.kind, write.uuid);
        if (!write.task.isEmpty())
            change.add(QVObjectType::task, write.task);
        const int folderReads = lists[1].reads();
        const int rootPatches = lists[0].patches();
        std::vector<ListInfo> before;
        for (const OpenList &list : lists) {
            before.push_back(list.shown());
            list.change(change);
        }
        settleAll();
        for (size_t l = 0; l < lists.size(); ++l) {
            ASSERT_EQ(seen(lists[l].shown()), lists[l].fullRead()) << lists[l].name.toStdString();
            if (l == 0 || !write.wholeInFolder)
                ASSERT_NO_FATAL_FAILURE(
                    expectRowsKept(before[l], lists[l].shown(), { write.uuid }, lists[l].name));
        }
        // The root patches exactly once for every write, including those that happen inside f1 and
        // leave its own rows as they were.
        EXPECT_EQ(lists[0].patches(), rootPatches + 1);
        // Renaming f1 itself is the one step that costs its level a whole read.
        EXPECT_EQ(lists[1].reads(), folderReads + (write.wholeInFolder ? 1 : 0));
    }
}

// With ten lists open, a change of one task, and a change of ten as a sync announces them, reads
// in each list the changed tasks and their rows' details, never the rest of the list.
TEST_F(RowPatchTest, AChangeReadsOnlyTheRowsOfTheChangedTasks)
{
    TaskDataRepository tasks(source);
    const QStringList parents = { "p1", "p2", "p3", "vorn_box" };
    QStringList uuids;
    for (int i = 0; i < 400; ++i) {
        QVTask task;
        task.uuid = QStringLiteral("t%1").arg(i);
        task.title = task.uuid;
        task.creationDate = at(1).addSecs(i);
        // Even tasks are due on the 4th and odd ones on the 5th. Both belong to today's list, one
        // half as overdue, which is why it holds all 400.
        task.endDate = at(4 + i % 2, 9);
        task.parentUuid = parents[i % parents.size()];
        // Every fourth task is without context, more than a screen of them, three of those the
        // changes below rename among them.
        if (i % 4 != 0)
            task.contextUuids = { QStringLiteral("c1") };
        // Among them the tasks the changes below rename.
        task.isFavorite = i % 7 == 0;
        await(tasks.saveTask(task));
        uuids.append(task.uuid);
    }
    openLists({ QStringLiteral("p1"), QStringLiteral("p2"), QStringLiteral("p3") }, { QStringLiteral("c1") });
    ASSERT_EQ(lists.size(), 10u);
    // The lists are longer than a screen: their whole reads follow their first screens.
    for (const OpenList &list : lists)
        ASSERT_TRUE(waitFor([&] { return seen(list.shown()) == list.fullRead(); }));
    // The sizes follow from the loop above: 300 tasks have c1, every seventh from t0 to t399 makes
    // 58 favourites, and 400 tasks spread over four parents give 100 each. If a list were shorter,
    // the limits on rows read below would prove little.
    ASSERT_EQ(lists[0].shown().items.size(), 400);
    ASSERT_EQ(lists[5].shown().items.size(), 300);
    ASSERT_EQ(lists[6].shown().items.size(), 58);
    // The three projects above the tasks; at the root the fixture's folders and projects.
    ASSERT_EQ(lists[7].shown().items.size(), 403);
    ASSERT_EQ(lists[8].shown().items.size(), 7);
    ASSERT_EQ(lists[9].shown().items.size(), 100);
    for (size_t i = 1; i < 5; ++i)
        ASSERT_EQ(lists[i].shown().items.size(), 100) << lists[i].name.toStdString();

    for (const qsizetype changed : { 1, 10 }) {
        SCOPED_TRACE(std::to_string(changed) + " changed");
        DataChange change;
        for (qsizetype i = 0; i < changed; ++i) {
            // The step of 7 picks t0, t7 up to t63, all of them favourites. Of these t0, t28 and
            // t56 are divisible by four and so also stand in the list without context.
            QVTask task = *await(tasks.getTask(uuids[i * 7]));
            // The title contains the number of changes, so t0, renamed in the first pass, really
            // changes again in the second.
            task.title = QStringLiteral("renamed %1").arg(changed);
            await(tasks.saveTask(task));
            change.add(QVObjectType::task, task.uuid);
        }
        for (const OpenList &list : lists) {
            const int reads = list.reads();
            const int patches = list.patches();
            // The counters belong to the shared executor, so the lists are told one after another
            // and each is waited for; the difference is then the work of this list alone.
            const quint64 statements = source->executor().statementCount();
            const quint64 rows = source->executor().rowCount();
            list.change(change);
            ASSERT_TRUE(waitFor([&] { return !list.busy(); }));
            // Taken before the full read below, which runs statements of its own.
            const quint64 ranStatements = source->executor().statementCount() - statements;
            const quint64 readRows = source->executor().rowCount() - rows;
            EXPECT_EQ(list.reads(), reads) << list.name.toStdString();
            EXPECT_EQ(list.patches(), patches + 1) << list.name.toStdString();
            // The changed tasks, one read per kind of row detail of those in the list, and the day's
            // order and marked days.
            EXPECT_LE(ranStatements, 14u) << list.name.toStdString();
            // The limit grows with the change and not with the list: 11 rows for one task and 38
            // for ten, against lists of up to 403 rows. The limit on statements does not grow at
            // all, so the details have to be read for all changed tasks together.
            EXPECT_LE(readRows, quint64(3 * changed + 8)) << list.name.toStdString();
            EXPECT_EQ(seen(list.shown()), list.fullRead()) << list.name.toStdString();
        }
    }
}

} // namespace

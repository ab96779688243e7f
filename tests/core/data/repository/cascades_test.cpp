/*
 * Saves tasks, projects, folders and contexts through their repositories and checks what each save
 * does to related rows: reopening, completing, deleting or unlinking them. A test puts its
 * starting rows in the database with stored(), awaits one repository call and then reads the rows
 * back, so the database is checked and not the objects in memory. The repositories share the
 * fixture's source. Besides the state, the tests look at the synchronised flag, the change date
 * and the changed-field names, as these show whether a row was touched.
 */
#include "core/data/database/database_errors.h"
#include "core/data/repository/context_data_repository.h"
#include "core/data/repository/file_folder_data_repository.h"
#include "core/data/repository/folder_data_repository.h"
#include "core/data/repository/now_corrector_mixin.h"
#include "core/data/repository/project_data_repository.h"
#include "core/data/repository/repository_errors.h"
#include "core/data/repository/task_data_repository.h"
#include "core/data/sql/sql_types.h"
#include "core/domain/model/qv_file_folder.h"
#include "repository_fixture.h"

using testing_support::await;

namespace {

// The changed-field names a cascade is expected to add to a row. The tests compare them as ordered
// lists, so their sequence in an expectation matters as much as their presence.
const QString kUuid = QStringLiteral("uuid");
const QString kChanged = QStringLiteral("changed_date");
const QString kState = QStringLiteral("state");
const QString kCompletion = QStringLiteral("completion_date");
const QString kContexts = QStringLiteral("contexts");

class CascadesTest : public RepositoryTest
{
protected:
    // The base set-up has to run first: both repositories are built on source, which comes from
    // the fixture and not from this class.
    void SetUp() override
    {
        RepositoryTest::SetUp();
        tasks = std::make_shared<TaskDataRepository>(source);
        projects = std::make_shared<ProjectDataRepository>(source);
    }

    // Held by their interface types, so the tests call what the rest of the program can call on a
    // repository.
    std::shared_ptr<TaskRepository> tasks;
    std::shared_ptr<ProjectRepository> projects;
};

TEST_F(CascadesTest, SaveStampsUnsynchronisedWithTheServerCorrectedNow)
{
    // stored() gives back the object with its internal id filled in; the save below returns that
    // same id, so an existing row is updated and no second one made.
    QVTask saved = stored(task(QStringLiteral("t"), QStringLiteral("vorn_box")));
    // The name is added only to the object in memory. Exactly this one name is expected after the
    // save: saveTask keeps what the caller lists and adds nothing of its own.
    saved.syncFields.insert(QStringLiteral("title"));
    EXPECT_EQ(await(tasks->saveTask(saved)), *saved.internalId);

    const QVTask read = this->read<QVTask>(QStringLiteral("t"));
    // The save clears the synchronised flag and sets the change date itself, whatever the object
    // held before.
    EXPECT_FALSE(read.isSynced);
    EXPECT_EQ(read.changedDate, correctedNow());
    EXPECT_EQ(names(read.syncFields), QStringList { "title" });

    FileFolderDataRepository fileFolders(source);
    QVFileFolder fileFolder = named<QVFileFolder>(QStringLiteral("ff"));
    // The object claims to be synchronised and is saved without having been stored first. The
    // corrected date is expected here as well, so the stamping is not special to tasks.
    fileFolder.isSynced = true;
    await(fileFolders.saveFolder(fileFolder));
    EXPECT_EQ(this->read<QVFileFolder>(QStringLiteral("ff")).changedDate, correctedNow());
}

TEST_F(CascadesTest, ActiveTaskReopensItsCompletedProjectFirst)
{
    QVProject done = project(QStringLiteral("p"));
    done.state = QVObjectState::completed;
    done.completionDate = at(2);
    // One waiting name, state, is also among the names that reopening adds. This makes the merge
    // below show how a duplicate is handled.
    done.syncFields = SyncFields { QStringLiteral("title"), kState };
    stored(done);
    // Unsynchronised: its waiting names stay behind the new ones.
    exec(QStringLiteral("UPDATE \"Project\" SET \"is_synced\" = 0 WHERE \"uuid\" = 'p'"));

    // The task is new and active, and its project is completed. Saving it has to write two rows,
    // the project and the task.
    await(tasks->saveTask(task(QStringLiteral("t"), QStringLiteral("p"))));

    const QVProject reopened = read<QVProject>(QStringLiteral("p"));
    EXPECT_EQ(reopened.state, QVObjectState::active);
    EXPECT_FALSE(reopened.completionDate);
    EXPECT_FALSE(reopened.isSynced);
    // Two waiting names, title and state, meet the four that reopening adds. The result has five
    // and not six: state appears once, in its place among the new names, and title follows at the
    // end.
    EXPECT_EQ(names(reopened.syncFields), (QStringList { kUuid, kChanged, kState, kCompletion, "title" }));
    EXPECT_FALSE(read<QVTask>(QStringLiteral("t")).isSynced);
}

// Reopening needs both an active task and a completed project. Each case below breaks one of these
// conditions, and the project must come out as it went in.
TEST_F(CascadesTest, OtherTaskSavesLeaveTheProjectAlone)
{
    QVProject done = project(QStringLiteral("done"));
    done.state = QVObjectState::completed;
    stored(done);
    QVProject gone = project(QStringLiteral("gone"));
    gone.state = QVObjectState::deleted;
    stored(gone);
    stored(project(QStringLiteral("open")));

    // In the first two cases the task is not active, in the third the project is deleted, and in
    // the last it is already active. A deleted project must not come back because a task is saved
    // into it.
    const struct
    {
        const char *project;
        QVObjectState taskState;
        QVObjectState projectState;
    } cases[] = {
        { "done", QVObjectState::completed, QVObjectState::completed },
        { "done", QVObjectState::deleted, QVObjectState::completed },
        { "gone", QVObjectState::active, QVObjectState::deleted },
        { "open", QVObjectState::active, QVObjectState::active },
    };
    // Numbers the tasks t1 to t4, so each case inserts a row of its own and does not update the
    // one before.
    int index = 0;
    for (const auto &c : cases) {
        // From here to the end of the loop body this variable hides the project() helper of the
        // same name.
        const QString project = QLatin1String(c.project);
        await(tasks->saveTask(task(QStringLiteral("t%1").arg(++index), project, c.taskState)));
        const QVProject after = read<QVProject>(project);
        EXPECT_EQ(after.state, c.projectState) << c.project;
        // The flag is the finer check: a project written again with the same state would still
        // have lost it.
        EXPECT_TRUE(after.isSynced) << c.project;
    }
    // A missing project is not created; the database refuses a task without project.
    EXPECT_THROW(await(tasks->saveTask(task(QStringLiteral("orphan"), QStringLiteral("nowhere")))),
                 SqlException);
    // The exception alone does not show that no project was left behind, so the source is asked
    // for it directly.
    EXPECT_FALSE(await(source->getObject<QVProject>(QStringLiteral("nowhere"))));
}

// Many tasks in one call are saved as one by one: stamped, in order, the completed project of an
// active one reopened once; one refused task writes none of them.
TEST_F(CascadesTest, SavingManyTasksAtOnce)
{
    QVProject done = project(QStringLiteral("p"));
    done.state = QVObjectState::completed;
    done.completionDate = at(2);
    stored(done);

    // Two active tasks share the completed project, while the third is completed and sits
    // elsewhere. The batch therefore mixes a task that reopens its project, one that finds it
    // reopened, and one that has no say in it.
    const QList<qint64> ids = await(tasks->saveTasks(
        { task(QStringLiteral("a"), QStringLiteral("p")), task(QStringLiteral("b"), QStringLiteral("p")),
          task(QStringLiteral("c"), QStringLiteral("vorn_box"), QVObjectState::completed) }));
    // An assertion that ends the test, because the loop below indexes ids by position.
    ASSERT_EQ(ids.size(), 3);
    const QStringList uuids = { "a", "b", "c" };
    for (int i = 0; i < uuids.size(); ++i) {
        const QVTask saved = read<QVTask>(uuids[i]);
        // Ids come back in the order of the arguments: ids[0] belongs to a, ids[1] to b and ids[2]
        // to c.
        EXPECT_EQ(saved.internalId, ids[i]) << uuids[i].toStdString();
        EXPECT_FALSE(saved.isSynced);
        EXPECT_EQ(saved.changedDate, correctedNow());
    }
    const QVProject reopened = read<QVProject>(QStringLiteral("p"));
    EXPECT_EQ(reopened.state, QVObjectState::active);
    EXPECT_FALSE(reopened.completionDate);

    // Counted after the first batch, so a, b and c are included and only the two refused batches
    // can change the number.
    const qint64 before = scalar(QStringLiteral("SELECT COUNT(*) FROM Task")).toLongLong();
    QVTask orphan = task(QStringLiteral("orphan"), QString());
    // With no parent at all the save ends in MissingValueException. A parent that is named but
    // does not exist, as for task f below, gets as far as the database and ends in SqlException.
    orphan.parentUuid = std::nullopt;
    // The valid task comes first in both refused batches. If tasks were kept as they were written,
    // d or e would remain and the count at the end would be higher.
    EXPECT_THROW(await(tasks->saveTasks({ task(QStringLiteral("d"), QStringLiteral("p")), orphan })),
                 MissingValueException);
    EXPECT_THROW(await(tasks->saveTasks({ task(QStringLiteral("e"), QStringLiteral("p")),
                                          task(QStringLiteral("f"), QStringLiteral("nowhere")) })),
                 SqlException);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Task")).toLongLong(), before);
}

TEST_F(CascadesTest, CompletingAProjectCompletesItsTasks)
{
    stored(project(QStringLiteral("p")));
    stored(task(QStringLiteral("open"), QStringLiteral("p")));
    QVTask done = task(QStringLiteral("done"), QStringLiteral("p"), QVObjectState::completed);
    // This task was finished before its project. Its own completion date differs from the
    // project's, so overwriting it would show.
    done.completionDate = at(3, 9);
    stored(done);
    QVTask waiting = task(QStringLiteral("waiting"), QStringLiteral("p"));
    waiting.syncFields = SyncFields { QStringLiteral("title") };
    stored(waiting);
    exec(QStringLiteral("UPDATE \"Task\" SET \"is_synced\" = 0 WHERE \"uuid\" = 'waiting'"));
    // Never uploaded: it waits to be sent whole.
    stored(task(QStringLiteral("new"), QStringLiteral("p")));
    exec(QStringLiteral("UPDATE \"Task\" SET \"is_synced\" = 0 WHERE \"uuid\" = 'new'"));

    // The project is read back before it is changed, so the save gets the stored row's id and
    // field values and not those of a newly made object.
    QVProject completing = read<QVProject>(QStringLiteral("p"));
    completing.state = QVObjectState::completed;
    completing.completionDate = at(4, 18);
    await(projects->saveProject(completing));

    // The open task takes the project's completion date and gets all four names. The finished one
    // keeps its date, so completion_date is not named. The waiting one has title behind the new
    // names. The one never uploaded keeps an empty list, because naming some fields would reduce
    // it to a partial record.
    const struct
    {
        const char *uuid;
        QDateTime completion;
        QStringList syncFields;
    } cases[] = {
        { "open", at(4, 18), { kUuid, kChanged, kState, kCompletion } },
        { "done", at(3, 9), { kUuid, kChanged, kState } },
        { "waiting", at(4, 18), { kUuid, kChanged, kState, kCompletion, "title" } },
        { "new", at(4, 18), {} },
    };
    for (const auto &c : cases) {
        const QVTask after = read<QVTask>(QLatin1String(c.uuid));
        EXPECT_EQ(after.state, QVObjectState::completed) << c.uuid;
        EXPECT_EQ(after.completionDate, c.completion) << c.uuid;
        EXPECT_EQ(names(after.syncFields), c.syncFields) << c.uuid;
        EXPECT_FALSE(after.isSynced) << c.uuid;
        // This holds for the finished task too: the cascade stamps it although its state was
        // already completed.
        EXPECT_EQ(after.changedDate, correctedNow()) << c.uuid;
    }

    // Reactivating the project leaves its tasks completed.
    QVProject reactivated = read<QVProject>(QStringLiteral("p"));
    // Only the state is changed before the save. The cascade has no way back: once completed along
    // with the project, tasks keep their state when it becomes active again.
    reactivated.state = QVObjectState::active;
    await(projects->saveProject(reactivated));
    EXPECT_EQ(read<QVTask>(QStringLiteral("open")).state, QVObjectState::completed);
}

TEST_F(CascadesTest, DeletingAProjectSparesArchivedTasksUnlessItIsArchived)
{
    for (const auto status : { QVObjectStatus::defaultStatus, QVObjectStatus::archived }) {
        // The status code goes into the uuid, as both rounds use the same database and their rows
        // must not collide.
        const QString p = QStringLiteral("p%1").arg(enumCode(status));
        stored(project(p, std::nullopt, status));
        stored(task(p + QStringLiteral("-plain"), p));
        stored(task(p + QStringLiteral("-archived"), p, QVObjectState::active, QVObjectStatus::archived));
        // Completed and cancelled at once: neither protects a task from the deletion, only the
        // archived status does.
        stored(
            task(p + QStringLiteral("-cancelled"), p, QVObjectState::completed, QVObjectStatus::cancelled));

        QVProject deleting = read<QVProject>(p);
        deleting.state = QVObjectState::deleted;
        await(projects->saveProject(deleting));

        const bool archivedProject = status == QVObjectStatus::archived;
        EXPECT_EQ(read<QVTask>(p + QStringLiteral("-plain")).state, QVObjectState::deleted);
        EXPECT_EQ(read<QVTask>(p + QStringLiteral("-cancelled")).state, QVObjectState::deleted);
        const QVTask archived = read<QVTask>(p + QStringLiteral("-archived"));
        EXPECT_EQ(archived.state, archivedProject ? QVObjectState::deleted : QVObjectState::active);
        // A spared task is still synchronised, which shows that its row was not written at all. In
        // the archived project the same task is deleted and so has to wait for upload.
        EXPECT_EQ(archived.isSynced, !archivedProject);
    }
}

TEST_F(CascadesTest, DeletingAFolderDeletesItsTreeExceptArchivedBranches)
{
    // f ─ sub ─ deep
    //   │     └ p1: t1
    //   ├ arch (archived) ─ p2: t2
    //   ├ parch (archived project): t3
    //   └ p4: t4 (archived task), t5
    for (const bool archivedRoot : { false, true }) {
        // Prefixes each uuid of the round, giving Df, Dsub and so on, then Af, Asub, so the second
        // tree is independent of the first.
        const QString n = archivedRoot ? QStringLiteral("A") : QStringLiteral("D");
        // The stated return type forces a real QString. Where Qt's string builder is enabled, +
        // yields an unevaluated expression that would refer to a temporary already gone when the
        // lambda returns.
        const auto id = [&n](const char *name) -> QString { return n + QLatin1String(name); };
        stored(folder(id("f"), std::nullopt,
                      archivedRoot ? QVObjectStatus::archived : QVObjectStatus::defaultStatus));
        QVFolder sub = folder(id("sub"), id("f"));
        // One waiting name on sub and none on deep, to compare below how the deletion treats the
        // two lists.
        sub.syncFields = SyncFields { QStringLiteral("title") };
        stored(sub);
        stored(folder(id("deep"), id("sub")));
        stored(folder(id("arch"), id("f"), QVObjectStatus::archived));
        stored(project(id("p1"), id("sub")));
        stored(project(id("p2"), id("arch")));
        stored(project(id("parch"), id("f"), QVObjectStatus::archived));
        stored(project(id("p4"), id("f")));
        stored(task(id("t1"), id("p1")));
        stored(task(id("t2"), id("p2")));
        stored(task(id("t3"), id("parch")));
        stored(task(id("t4"), id("p4"), QVObjectState::active, QVObjectStatus::archived));
        stored(task(id("t5"), id("p4"), QVObjectState::completed));

        const std::shared_ptr<FolderRepository> folders = std::make_shared<FolderDataRepository>(source);
        QVFolder deleting = read<QVFolder>(id("f"));
        deleting.state = QVObjectState::deleted;
        EXPECT_EQ(await(folders->saveFolder(deleting)), *deleting.internalId);

        // The second list holds the archived folder, project and task together with what lies
        // below them: p2 and t2 are not archived themselves but are spared because arch is. With
        // an archived root both lists are deleted.
        const QStringList always = { "sub", "deep", "p1", "t1", "p4", "t5" };
        const QStringList unlessArchived = { "arch", "p2", "t2", "parch", "t3", "t4" };
        for (const QString &name : always + unlessArchived) {
            const QString uuid = n + name;
            const bool deleted = archivedRoot || always.contains(name);
            // Joins the three tables, so a name can be looked up without knowing its kind. For Dt4
            // the result must be active, for At4 deleted.
            const auto state =
                scalar(QStringLiteral("SELECT state FROM (SELECT uuid, state FROM Folder UNION ALL "
                                      "SELECT uuid, state FROM Project UNION ALL SELECT uuid, "
                                      "state FROM Task) WHERE uuid = ?"),
                       { uuid })
                    .toInt();
            EXPECT_EQ(state, enumCode(deleted ? QVObjectState::deleted : QVObjectState::active))
                << uuid.toStdString();
        }
        // A sub-folder with waiting changes gets its deletion added to them.
        EXPECT_EQ(names(read<QVFolder>(id("sub")).syncFields),
                  (QStringList { "title", kUuid, kChanged, kState }));
        // A folder without waiting names gets none from the deletion, whereas sub received three
        // behind its title.
        EXPECT_TRUE(read<QVFolder>(id("deep")).syncFields.isEmpty());
    }
}

TEST_F(CascadesTest, DeletingAContextDeletesItsSubtreeAndUnlinksIt)
{
    const std::shared_ptr<ContextRepository> contexts = std::make_shared<ContextDataRepository>(source);
    stored(named<QVContext>(QStringLiteral("c")));
    stored(named<QVContext>(QStringLiteral("c1"), QStringLiteral("c")));
    stored(named<QVContext>(QStringLiteral("c2"), QStringLiteral("c1")));
    stored(named<QVContext>(QStringLiteral("other")));

    // Takes the task by value and returns the changed copy, so it can wrap task() inside a
    // stored() call.
    const auto linked = [](QVTask task, QStringList contexts) {
        task.contextUuids = std::move(contexts);
        return task;
    };
    QVProject linkedProject = project(QStringLiteral("p"));
    // Linked to one context that goes and one that stays, so that clearing the whole list would be
    // noticed.
    linkedProject.contextUuids = { QStringLiteral("c"), QStringLiteral("other") };
    linkedProject.syncFields = SyncFields { QStringLiteral("title") };
    stored(linkedProject);
    stored(linked(task(QStringLiteral("t"), QStringLiteral("p")), { QStringLiteral("c") }));
    // Linked only to the deepest context, two levels below the one deleted. It loses its link only
    // if the whole subtree is followed.
    stored(linked(task(QStringLiteral("t2"), QStringLiteral("p")), { QStringLiteral("c2") }));
    stored(linked(task(QStringLiteral("archived"), QStringLiteral("p"), QVObjectState::active,
                       QVObjectStatus::archived),
                  { QStringLiteral("c") }));
    stored(linked(task(QStringLiteral("deleted"), QStringLiteral("p"), QVObjectState::deleted),
                  { QStringLiteral("c") }));

    QVContext deleting = read<QVContext>(QStringLiteral("c"));
    deleting.state = QVObjectState::deleted;
    EXPECT_EQ(await(contexts->saveContext(deleting)), *deleting.internalId);

    for (const char *uuid : { "c", "c1", "c2" })
        EXPECT_EQ(read<QVContext>(QLatin1String(uuid)).state, QVObjectState::deleted) << uuid;
    EXPECT_EQ(read<QVContext>(QStringLiteral("other")).state, QVObjectState::active);

    const QVProject unlinked = read<QVProject>(QStringLiteral("p"));
    EXPECT_EQ(unlinked.contextUuids, QStringList { "other" });
    // The name waiting on this project stays in front, and the three for the unlinking are
    // appended to it.
    EXPECT_EQ(names(unlinked.syncFields), (QStringList { "title", kUuid, kChanged, kContexts }));
    EXPECT_TRUE(read<QVTask>(QStringLiteral("t")).contextUuids.isEmpty());
    EXPECT_TRUE(read<QVTask>(QStringLiteral("t2")).contextUuids.isEmpty());
    EXPECT_FALSE(read<QVTask>(QStringLiteral("t")).isSynced);
    // Archived and deleted tasks are passed over: they keep the link to c even though that context
    // is now deleted.
    EXPECT_EQ(read<QVTask>(QStringLiteral("archived")).contextUuids, QStringList { "c" });
    EXPECT_EQ(read<QVTask>(QStringLiteral("deleted")).contextUuids, QStringList { "c" });
}

TEST_F(CascadesTest, AFailingStepRollsBackTheWholeCascade)
{
    stored(folder(QStringLiteral("f")));
    stored(folder(QStringLiteral("sub"), QStringLiteral("f")));
    stored(project(QStringLiteral("p"), QStringLiteral("sub")));
    stored(task(QStringLiteral("ok"), QStringLiteral("p")));
    stored(task(QStringLiteral("bad"), QStringLiteral("p")));
    stored(project(QStringLiteral("p2"), QStringLiteral("f")));
    // The trigger is made after the rows are stored and fires only on updates of the one task. In
    // SQLite, ABORT undoes the failing statement but leaves the transaction open, so unchanged
    // rows at the end mean that the earlier steps were rolled back too.
    exec(QStringLiteral("CREATE TRIGGER fail BEFORE UPDATE ON \"Task\" WHEN NEW.uuid = 'bad' "
                        "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // Taken before the save with the flag and the change date as well as the state, because a
    // partial cascade could leave its mark in any of them.
    const QList<QVariantMap> before = rows(QStringLiteral(
        "SELECT uuid, state, is_synced, changed_date FROM Folder UNION ALL SELECT uuid, state, is_synced, "
        "changed_date FROM Project UNION ALL SELECT uuid, state, is_synced, changed_date FROM Task"));

    const std::shared_ptr<FolderRepository> folders = std::make_shared<FolderDataRepository>(source);
    QVFolder deleting = read<QVFolder>(QStringLiteral("f"));
    deleting.state = QVObjectState::deleted;
    EXPECT_THROW(await(folders->saveFolder(deleting)), SqlException);

    EXPECT_EQ(
        rows(QStringLiteral(
            "SELECT uuid, state, is_synced, changed_date FROM Folder UNION ALL SELECT uuid, state, "
            "is_synced, changed_date FROM Project UNION ALL SELECT uuid, state, is_synced, changed_date "
            "FROM Task")),
        before);
}

TEST_F(CascadesTest, RefusedSavesWriteNothing)
{
    const qint64 tasksBefore = scalar(QStringLiteral("SELECT COUNT(*) FROM Task")).toLongLong();
    // Each repository refuses objects of a foreign kind in its generic entry. The count and the
    // lookup below show that the refusal comes before anything is written.
    EXPECT_THROW(await(tasks->saveObject(project(QStringLiteral("p")))), UnimplementedError);
    EXPECT_THROW(await(projects->saveObject(task(QStringLiteral("t"), QStringLiteral("vorn_box")))),
                 UnimplementedError);
    QVTask orphan = task(QStringLiteral("t"), QString());
    orphan.parentUuid = std::nullopt;
    EXPECT_THROW(await(tasks->saveTask(orphan)), MissingValueException);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Task")).toLongLong(), tasksBefore);
    EXPECT_FALSE(await(source->getObject<QVProject>(QStringLiteral("p"))));

    // Through the generic entry the kind's own save runs.
    EXPECT_GT(await(projects->saveObject(project(QStringLiteral("p")))), 0);
}

TEST_F(CascadesTest, CorrectedNowNeedsTheSyncConfiguration)
{
    struct Corrector : NowCorrectorMixin
    { };
    Corrector corrector;
    // Caught by hand because the message is checked along with the type. FAIL() ends the test if
    // nothing is thrown.
    try {
        await(corrector.correctedNow());
        FAIL();
    } catch (const NowCorrectorNotInitializedException &error) {
        EXPECT_STREQ(error.what(), "NowCorrector mixin must be initialized by calling \"initNowCorrector\"!");
    }
    corrector.initNowCorrector(source->serverClock());
    // The awaited call is the mixin's own; the unqualified one on the right is the fixture's
    // expected value.
    EXPECT_EQ(await(corrector.correctedNow()), correctedNow());
    // A clock made without any configuration fails in the same way, so the error does not depend
    // on the mixin.
    EXPECT_THROW(await(ServerClock().now()), NowCorrectorNotInitializedException);
}

} // namespace

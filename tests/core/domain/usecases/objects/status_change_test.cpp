/*
 * Changes the status of tasks, projects and folders in a stored tree and checks what is written,
 * announced and counted as usage. StatusChangeTest builds the tree and runs SetObjectStatusUseCase
 * directly, while triggers copy status updates into a log table that shows the order of a cascade.
 * StatusBlocTest reuses the tree but sends events to ObjectStatusChangeBloc and collects the
 * refusals from its state. The tests read the rows back afterwards, so they judge the stored
 * result.
 */
#include "core/domain/repository/task_repository.h"
#include "core/domain/usecases/objects/set_object_status_use_case.h"
#include "core/domain/util/repetition_helper.h"
#include "features/lists/common/object_status_change_bloc.h"
#include "support/commands_fixture.h"

using testing_support::await;

namespace {

// A folder tree: root > sub > (project deep > task deep_task); root > project p > tasks open,
// archived_task (archived) and deleted_task (deleted); root > archived_project (archived).
class StatusChangeTest : public CommandsTest
{
protected:
    void SetUp() override
    {
        CommandsTest::SetUp();
        // The tree is saved from the top down, so the parent named in each call already exists.
        folder(QStringLiteral("root"));
        folder(QStringLiteral("sub"), QStringLiteral("root"));
        project(QStringLiteral("deep"), QStringLiteral("sub"));
        task(QStringLiteral("deep_task"), QStringLiteral("deep"));
        project(QStringLiteral("p"), QStringLiteral("root"));
        task(QStringLiteral("open"), QStringLiteral("p"));
        withStatus(task(QStringLiteral("archived_task"), QStringLiteral("p")), QVObjectStatus::archived);
        // Only the state is set to deleted. The status stays at its default, so a cascade that
        // touched this task would show up as a changed status.
        QVTask deleted = task(QStringLiteral("deleted_task"), QStringLiteral("p"));
        deleted.state = QVObjectState::deleted;
        save(deleted);
        withStatus(project(QStringLiteral("archived_project"), QStringLiteral("root")),
                   QVObjectStatus::archived);
        // Drops whatever building the tree announced, so a test sees only its own broadcasts.
        broadcasts.clear();
        // Logs every status write, in order.
        exec(QStringLiteral("CREATE TABLE \"StatusLog\" (\"uuid\" Text)"));
        // SQLite fires such a trigger whenever an UPDATE names the status column, even if the
        // value stays the same. A uuid missing from the log therefore had no such update at all.
        for (const char *table : { "Folder", "Project", "Task" })
            exec(QStringLiteral("CREATE TRIGGER \"log_%1\" AFTER UPDATE OF \"status\" ON \"%1\" "
                                "BEGIN INSERT INTO \"StatusLog\" VALUES (NEW.\"uuid\"); END")
                     .arg(QLatin1String(table)));
    }

    // Rows are only ever added to the log, so rowid order is the order of the writes. Without
    // ORDER BY, SQLite promises no order.
    QStringList log()
    {
        QStringList uuids;
        for (const QVariantMap &row :
             rows(QStringLiteral("SELECT \"uuid\" FROM \"StatusLog\" ORDER BY rowid")))
            uuids.append(row.value(QStringLiteral("uuid")).toString());
        return uuids;
    }
    // The result of stored() is dereferenced unchecked, so the uuid must belong to an existing row
    // of type T.
    template<typename T> QVObjectStatus statusOf(const QString &uuid)
    {
        return stored<T>(uuid)->objectStatus;
    }
    // Waits for the whole use case, so an exception from it surfaces here, in the calling test.
    void setStatus(const QString &uuid, QVObjectType type, QVObjectStatus status)
    {
        await(SetObjectStatusUseCase(services, uuid, type, status).exec());
    }
};

TEST_F(StatusChangeTest, CancellingAFolderCancelsItsContentDeepestFirstAndReactivationBringsItBack)
{
    setStatus(QStringLiteral("root"), QVObjectType::folder, QVObjectStatus::cancelled);
    // Content is written before its container: deep_task before deep, deep before sub, and root
    // last. The archived and deleted objects do not appear because the cascade skips them.
    EXPECT_EQ(log(),
              (QStringList { QStringLiteral("deep_task"), QStringLiteral("deep"), QStringLiteral("sub"),
                             QStringLiteral("open"), QStringLiteral("p"), QStringLiteral("root") }));
    EXPECT_EQ(statusOf<QVTask>(QStringLiteral("archived_task")), QVObjectStatus::archived);
    EXPECT_EQ(statusOf<QVProject>(QStringLiteral("archived_project")), QVObjectStatus::archived);
    EXPECT_EQ(statusOf<QVTask>(QStringLiteral("deleted_task")), QVObjectStatus::defaultStatus);
    // Six rows changed, but there is one usage event and one broadcast, both for the folder that
    // was asked for.
    EXPECT_EQ(usageEvents, QList { AnalyticsEventType::categoryCancellation });
    EXPECT_EQ(broadcasts, (QList { std::pair { QVObjectType::folder, EventType::none } }));

    setStatus(QStringLiteral("root"), QVObjectType::folder, QVObjectStatus::defaultStatus);
    for (const QString &uuid : { QStringLiteral("deep_task"), QStringLiteral("open") })
        EXPECT_EQ(statusOf<QVTask>(uuid), QVObjectStatus::defaultStatus) << uuid.toStdString();
    EXPECT_EQ(statusOf<QVFolder>(QStringLiteral("sub")), QVObjectStatus::defaultStatus);
    EXPECT_EQ(statusOf<QVTask>(QStringLiteral("archived_task")), QVObjectStatus::archived);
    EXPECT_EQ(usageEvents.last(), AnalyticsEventType::categoryReactivation);

    // An archived object never changes; the status held already saves nothing but is still
    // announced.
    const qsizetype logged = log().size();
    setStatus(QStringLiteral("archived_task"), QVObjectType::task, QVObjectStatus::cancelled);
    setStatus(QStringLiteral("open"), QVObjectType::task, QVObjectStatus::defaultStatus);
    EXPECT_EQ(log().size(), logged);
    EXPECT_EQ(usageEvents.last(), AnalyticsEventType::taskReactivation);
    // Four calls so far and four broadcasts, although the last two calls wrote no status.
    EXPECT_EQ(broadcasts.size(), 4);
}

TEST_F(StatusChangeTest, AFolderLoopEndsTheCascade)
{
    // Synchronised data may make a folder its own ancestor.
    exec(QStringLiteral("UPDATE \"Folder\" SET \"parent_id\" = (SELECT \"internal_id\" FROM \"Folder\" WHERE "
                        "\"uuid\" = 'sub') WHERE \"uuid\" = 'root'"));
    // sub lies in root and root now lies in sub, so a cascade that simply followed child folders
    // would go round without end.
    setStatus(QStringLiteral("root"), QVObjectType::folder, QVObjectStatus::cancelled);
    EXPECT_EQ(statusOf<QVFolder>(QStringLiteral("root")), QVObjectStatus::cancelled);
    EXPECT_EQ(statusOf<QVFolder>(QStringLiteral("sub")), QVObjectStatus::cancelled);
}

TEST_F(StatusChangeTest, CancellingARecurringFavouriteEndsItsSeriesNow)
{
    QVTask series =
        recurring(QStringLiteral("series"), at(1, 9), at(1, 10), Repetition(RepetitionType::daily));
    // Set before saving, so the later check on isFavorite proves that the cancellation cleared it.
    series.isFavorite = true;
    series.isSynced = true;
    storedTask(series);
    setStatus(QStringLiteral("series"), QVObjectType::task, QVObjectStatus::cancelled);
    const QVTask cancelled = *stored<QVTask>(QStringLiteral("series"));
    EXPECT_EQ(cancelled.objectStatus, QVObjectStatus::cancelled);
    // What remains is a single task: the repetition and the start are gone, and the end is the
    // moment of cancelling instead of the end date the series had.
    EXPECT_FALSE(cancelled.repetition);
    EXPECT_FALSE(cancelled.startDate);
    EXPECT_EQ(cancelled.endDate, now());
    EXPECT_FALSE(cancelled.isFavorite);
    // Each field the cancellation altered must be named here, because syncFields holds the names
    // of the values still to be sent.
    for (const char *field : { "status", "favorite", "repetition", "start_date", "end_date" })
        EXPECT_TRUE(cancelled.syncFields.contains(QLatin1String(field))) << field;
}

TEST_F(StatusChangeTest, AFailingSaveRollsTheWholeChangeBackWhileAnUnrelatedSaveSurvives)
{
    // Only the cancellation of p fails, as cancelled is stored as 2. In the order of the cascade
    // deep_task, deep, sub and open come before p, so there is earlier work to undo.
    failWrites(QStringLiteral("Project"), QStringLiteral("NEW.\"uuid\" = 'p' AND NEW.\"status\" = 2"));
    // Started together: the unrelated save waits for the transaction and is not part of it.
    QVTask unrelated = *stored<QVTask>(QStringLiteral("open"));
    unrelated.title = QStringLiteral("renamed");
    // Neither result is awaited yet, so the two operations overlap. Awaiting the change at this
    // point would complete its rollback before the save even began.
    auto change = SetObjectStatusUseCase(services, QStringLiteral("root"), QVObjectType::folder,
                                         QVObjectStatus::cancelled)
                      .exec();
    auto save = ServiceLocator::instance().get<TaskRepository>()->saveTask(unrelated);
    EXPECT_ANY_THROW(await(std::move(change)));
    await(std::move(save));

    // These three come before p in the cascade, so their default status shows that the rollback
    // covers more than the row that failed.
    EXPECT_EQ(statusOf<QVTask>(QStringLiteral("deep_task")), QVObjectStatus::defaultStatus);
    EXPECT_EQ(statusOf<QVFolder>(QStringLiteral("sub")), QVObjectStatus::defaultStatus);
    EXPECT_EQ(statusOf<QVTask>(QStringLiteral("open")), QVObjectStatus::defaultStatus);
    // The new title is kept although open is also one of the tasks the cascade wanted to change.
    EXPECT_EQ(stored<QVTask>(QStringLiteral("open"))->title, QStringLiteral("renamed"));
    // A change that was rolled back is neither counted as usage nor announced.
    EXPECT_TRUE(usageEvents.isEmpty());
    EXPECT_TRUE(broadcasts.isEmpty());
}

TEST_F(StatusChangeTest, ALargeCascadeChangesEveryRowWithItsOwnFields)
{
    // More tasks than one write statement and one batch take; every third a synchronised favourite.
    project(QStringLiteral("big"), QStringLiteral("root"));
    // Adds big_1 to big_1200. Where the number divides by 3, as in big_3, the task is a
    // synchronised favourite with no field names waiting; that makes 400 of them. The others, such
    // as big_1, are not synchronised and already list title.
    exec(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1200) "
        "INSERT INTO \"Task\" (\"uuid\", \"title\", \"state\", \"type\", \"status\", \"favorite\", "
        "\"is_synced\", \"sync_fields\", \"changed_date\", \"creation_date\", \"parent_id\") "
        "SELECT 'big_' || i, 'task ' || i, 0, 0, 0, i % 3 = 0, i % 3 = 0, CASE WHEN i % 3 = 0 THEN NULL "
        "ELSE 'title' END, 0, 0, (SELECT \"internal_id\" FROM \"Project\" WHERE \"uuid\" = 'big') FROM n"));
    setStatus(QStringLiteral("root"), QVObjectType::folder, QVObjectStatus::cancelled);

    // One count covers all the rows: a single task left out by a batch, still a favourite or still
    // marked as synchronised would bring it below 1200.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM \"Task\" WHERE \"uuid\" LIKE 'big_%' AND "
                                    "\"status\" = 2 AND \"favorite\" = 0 AND \"is_synced\" = 0"))
                  .toInt(),
              1200);
    const QVTask favourite = *stored<QVTask>(QStringLiteral("big_3"));
    EXPECT_EQ(favourite.changedDate, now());
    for (const char *field : { "uuid", "changed_date", "status", "favorite" })
        EXPECT_TRUE(favourite.syncFields.contains(QLatin1String(field))) << field;
    // big_3 never had a repetition, so the field must not be listed, unlike for the cancelled
    // series in the test above.
    EXPECT_FALSE(favourite.syncFields.contains(QStringLiteral("repetition")));
    // An unsynchronised task keeps the names it still has to send.
    EXPECT_TRUE(stored<QVTask>(QStringLiteral("big_1"))->syncFields.contains(QStringLiteral("title")));
    EXPECT_EQ(statusOf<QVProject>(QStringLiteral("big")), QVObjectStatus::cancelled);
}

TEST_F(StatusChangeTest, OnlyTasksProjectsAndFoldersHaveAStatus)
{
    context(QStringLiteral("c"));
    EXPECT_THROW(setStatus(QStringLiteral("c"), QVObjectType::context, QVObjectStatus::cancelled),
                 UnsupportedOperationException);
    // An unknown uuid of a supported type does not throw. The call returns, with no broadcast and
    // no usage event.
    setStatus(QStringLiteral("missing"), QVObjectType::task, QVObjectStatus::cancelled);
    EXPECT_TRUE(broadcasts.isEmpty());
    EXPECT_TRUE(usageEvents.isEmpty());
}

// Runs the same tree through the bloc. An entry is added to reports on each state change, not just
// on a refusal, so an empty list also shows that a successful change emitted no new state.
class StatusBlocTest : public StatusChangeTest
{
protected:
    void SetUp() override
    {
        StatusChangeTest::SetUp();
        bloc = std::make_unique<ObjectStatusChangeBloc>(services);
        // The bloc is also the context of the connection, so Qt drops the lambda, which holds the
        // fixture's this, when the bloc is destroyed.
        QObject::connect(bloc.get(), &BlocBase::stateChanged, bloc.get(),
                         [this] { reports.append(bloc->state().cancelledObjectInfo); });
    }
    void TearDown() override
    {
        // The bloc was built on the fixture's services, so it has to go before the base class
        // tears them down.
        bloc.reset();
        StatusChangeTest::TearDown();
    }
    // The work may go on after add() returns, so this waits until the bloc is idle. A failed
    // ASSERT_TRUE leaves only run(), not the test that called it.
    void run(ObjectStatusChangeEvent event)
    {
        bloc->add(std::move(event));
        ASSERT_TRUE(testing_support::waitUntil([this] { return !bloc->isBusy(); }));
    }

    std::unique_ptr<ObjectStatusChangeBloc> bloc;
    // Shared ownership keeps earlier reports alive after the bloc has moved on to another state,
    // so they can still be compared.
    QList<std::shared_ptr<const CancelledParentInfo>> reports;
};

TEST_F(StatusBlocTest, AnActivationUnderACancelledContainerIsRefusedNamingTheHighestOne)
{
    run(OSCCancelEvent { QVObjectType::folder, QStringLiteral("root") });
    run(OSCActivateEvent { QVObjectType::task, QStringLiteral("deep_task") });
    ASSERT_EQ(reports.size(), 1);
    // deep, sub and root are all cancelled above deep_task. The report names root, the highest,
    // and not deep, the direct parent.
    EXPECT_EQ(reports[0]->parentType, QVObjectType::folder);
    EXPECT_EQ(reports[0]->objectType, QVObjectType::task);
    EXPECT_EQ(reports[0]->parentUuid, QStringLiteral("root"));
    EXPECT_EQ(reports[0]->parentName, QStringLiteral("root"));
    EXPECT_EQ(statusOf<QVTask>(QStringLiteral("deep_task")), QVObjectStatus::cancelled);

    // Refused again: a new report, so a second dialog.
    run(OSCActivateEvent { QVObjectType::task, QStringLiteral("deep_task") });
    ASSERT_EQ(reports.size(), 2);
    // Compares the pointers and not the contents: a second refusal for the same reason must still
    // be a new object.
    EXPECT_NE(reports[0], reports[1]);

    // With the folders active again but the project still cancelled, the project is named.
    setStatus(QStringLiteral("root"), QVObjectType::folder, QVObjectStatus::defaultStatus);
    // This has to follow the reactivation of root, which would otherwise make deep active again.
    // It cancels deep_task as well.
    setStatus(QStringLiteral("deep"), QVObjectType::project, QVObjectStatus::cancelled);
    run(OSCActivateEvent { QVObjectType::task, QStringLiteral("deep_task") });
    ASSERT_EQ(reports.size(), 3);
    EXPECT_EQ(reports[2]->parentType, QVObjectType::project);
    EXPECT_EQ(reports[2]->parentUuid, QStringLiteral("deep"));
}

TEST_F(StatusBlocTest, TheWalkUpToTheHighestCancelledContainerEndsAtAFolderLoop)
{
    run(OSCCancelEvent { QVObjectType::folder, QStringLiteral("root") });
    // Synchronised data may make a folder its own ancestor: root now lies in sub.
    exec(QStringLiteral("UPDATE \"Folder\" SET \"parent_id\" = (SELECT \"internal_id\" FROM \"Folder\" WHERE "
                        "\"uuid\" = 'sub') WHERE \"uuid\" = 'root'"));
    // The walk goes from deep to sub, then root, and would then reach sub again. It has to stop
    // there, which leaves root as the highest cancelled folder.
    run(OSCActivateEvent { QVObjectType::task, QStringLiteral("deep_task") });
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0]->parentType, QVObjectType::folder);
    EXPECT_EQ(reports[0]->parentUuid, QStringLiteral("root"));
    EXPECT_EQ(statusOf<QVTask>(QStringLiteral("deep_task")), QVObjectStatus::cancelled);
}

TEST_F(StatusBlocTest, AnActiveParentLetsTheActivationThroughAndArchivingWorks)
{
    // The project is active although its folder is cancelled: only the direct parent decides.
    setStatus(QStringLiteral("open"), QVObjectType::task, QVObjectStatus::cancelled);
    // Written straight into the table, because setStatus() on root would cancel p along with it.
    exec(QStringLiteral("UPDATE \"Folder\" SET \"status\" = 2 WHERE \"uuid\" = 'root'"));
    run(OSCActivateEvent { QVObjectType::task, QStringLiteral("open") });
    EXPECT_TRUE(reports.isEmpty());
    EXPECT_EQ(statusOf<QVTask>(QStringLiteral("open")), QVObjectStatus::defaultStatus);

    // Archiving takes the content along as cancelling does: open, active until now, is archived
    // together with p.
    run(OSCArchiveEvent { QVObjectType::project, QStringLiteral("p") });
    EXPECT_EQ(statusOf<QVProject>(QStringLiteral("p")), QVObjectStatus::archived);
    EXPECT_EQ(statusOf<QVTask>(QStringLiteral("open")), QVObjectStatus::archived);
    EXPECT_TRUE(reports.isEmpty());
    EXPECT_EQ(
        toString(ObjectStatusChangeEvent(OSCArchiveEvent { QVObjectType::project, QStringLiteral("p") })),
        QStringLiteral("ObjectStatusChangeEvent.archive(objectType: QVObjectType.project, objectUuid: p)"));
}

} // namespace

/*
 * Tests the clipboard itself against a real database: what it accepts, what a paste copies along
 * and what it leaves out, and which changes are announced. A copy only remembers the object and
 * perhaps a day, while the paste reads the source afresh, duplicates it with its content and
 * stores the result as a whole or not at all. Copying raises an event too, so tests that check a
 * paste's events clear `broadcasts` between the two.
 */
#include "clipboard_fixture.h"
#include "core/data/repository/resource_data_repository.h"
#include "core/domain/model/qv_resource.h"

#include <tuple>

using testing_support::await;

namespace {

// For each held kind one parent kind fits: folders and contexts go into their own kind, projects
// into folders and tasks into projects.
TEST_F(ClipboardTest, WhatCanBePastedWhereFollowsTheHeldKind)
{
    folder(QStringLiteral("f"));
    context(QStringLiteral("c"));
    project(QStringLiteral("p"));
    task(QStringLiteral("t"), QStringLiteral("p"));
    const QList<QVObjectType> parents { QVObjectType::folder, QVObjectType::context, QVObjectType::project,
                                        QVObjectType::task };
    struct Case
    {
        QString held;
        QVObjectType type;
        // Empty when nothing is held. An empty optional equals no parent kind, so the comparison
        // below then expects a refusal for each of them.
        std::optional<QVObjectType> accepts;
        bool dailyPlan;
    };
    const QList<Case> cases {
        { QString(), QVObjectType::folder, std::nullopt, false },
        { QStringLiteral("f"), QVObjectType::folder, QVObjectType::folder, false },
        { QStringLiteral("c"), QVObjectType::context, QVObjectType::context, false },
        { QStringLiteral("p"), QVObjectType::project, QVObjectType::folder, true },
        { QStringLiteral("t"), QVObjectType::task, QVObjectType::project, true },
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.held.toStdString());
        clipboard->clearClipboard();
        if (!row.held.isEmpty())
            hold(row.held, row.type);
        for (const QVObjectType parent : parents)
            EXPECT_EQ(clipboard->canPaste(parent), row.accepts == parent) << int(parent);
        EXPECT_EQ(clipboard->canPasteToDailyPlan(), row.dailyPlan);
    }

    // A kind the clipboard cannot paste leaves the held object and is still announced.
    broadcasts.clear();
    // The last case of the table left the task "t" held, and this copy has to leave it there. The
    // event is still sent, with the kind of the refused row.
    holdRow<FileItemInfo>(QStringLiteral("file"));
    EXPECT_EQ(clipboard->heldObject()->uuid, QStringLiteral("t"));
    EXPECT_EQ(broadcasts,
              (QList<std::pair<QVObjectType, EventType>> {
                  { QVObjectType::resource, EventType::clipboardChanged } }));
    // An object that is not stored fails and keeps the held one.
    EXPECT_THROW(hold(QStringLiteral("missing"), QVObjectType::task), QVException);
    EXPECT_EQ(clipboard->heldObject()->uuid, QStringLiteral("t"));
}

// The two sources differ in kind of mark: completion is a state and is carried over, while a
// cancellation is a status and falls back to the default for the object that was held.
TEST_F(ClipboardTest, APastedTaskKeepsItsCompletionButLosesACancellation)
{
    project(QStringLiteral("p"));
    project(QStringLiteral("target"));
    QVTask done = task(QStringLiteral("done"), QStringLiteral("p"));
    done.state = QVObjectState::completed;
    save(done);
    withStatus(task(QStringLiteral("cancelled"), QStringLiteral("p")), QVObjectStatus::cancelled);

    hold(QStringLiteral("done"), QVObjectType::task);
    paste(QStringLiteral("target"), QVObjectType::project);
    hold(QStringLiteral("cancelled"), QVObjectType::task);
    // Cleared after the second `hold`, whose own event would otherwise appear in the list compared
    // at the end.
    broadcasts.clear();
    paste(QStringLiteral("target"), QVObjectType::project);

    const QList<QVTask> copies = tasksIn(QStringLiteral("target"));
    ASSERT_EQ(copies.size(), 2);
    for (const QVTask &copy : copies) {
        SCOPED_TRACE(copy.title.toStdString());
        // The title of a source is its uuid, so this shows that the copy did not take over the
        // uuid.
        EXPECT_NE(copy.uuid, copy.title);
        EXPECT_FALSE(copy.isSynced);
        // Only "done" was completed; the cancelled task's copy must come out active.
        EXPECT_EQ(copy.state, copy.title == u"done" ? QVObjectState::completed : QVObjectState::active);
        EXPECT_EQ(copy.objectStatus, QVObjectStatus::defaultStatus);
        EXPECT_EQ(copy.endDate, at(5, 15));
    }
    // The copy is announced once the paste has been stored.
    EXPECT_EQ(broadcasts,
              (QList<std::pair<QVObjectType, EventType>> { { QVObjectType::task, EventType::none } }));
}

// Pastes a folder with a subfolder and marked children to the top level. Archived children are
// left out; a cancelled project comes along with its status and its task, while a cancelled task
// under an open project does not.
TEST_F(ClipboardTest, AFolderBringsItsContentWithTheChildrenStatusesKept)
{
    folder(QStringLiteral("f"));
    folder(QStringLiteral("sub"), QStringLiteral("f"));
    project(QStringLiteral("open"), QStringLiteral("f"));
    withStatus(project(QStringLiteral("cancelledProject"), QStringLiteral("f")), QVObjectStatus::cancelled);
    withStatus(project(QStringLiteral("archivedProject"), QStringLiteral("f")), QVObjectStatus::archived);
    project(QStringLiteral("deep"), QStringLiteral("sub"));
    task(QStringLiteral("t"), QStringLiteral("open"));
    withStatus(task(QStringLiteral("cancelledTask"), QStringLiteral("open")), QVObjectStatus::cancelled);
    withStatus(task(QStringLiteral("archivedTask"), QStringLiteral("open")), QVObjectStatus::archived);
    task(QStringLiteral("underCancelled"), QStringLiteral("cancelledProject"));
    task(QStringLiteral("deepTask"), QStringLiteral("deep"));

    hold(QStringLiteral("f"), QVObjectType::folder);
    paste(std::nullopt, QVObjectType::folder);

    const QVFolder copy = copyOf(await(read().folders().getRootFolders()), QStringLiteral("f"));
    EXPECT_FALSE(copy.parentUuid.has_value());
    QStringList titles;
    QHash<QString, QVProject> projects;
    for (const QVProject &project : projectsIn(copy.uuid)) {
        titles.append(project.title);
        projects.insert(project.title, project);
    }
    // Sorted first, because the order of the children is not what is tested.
    titles.sort();
    EXPECT_EQ(titles, (QStringList { QStringLiteral("cancelledProject"), QStringLiteral("open") }));
    EXPECT_EQ(projects.value(QStringLiteral("cancelledProject")).objectStatus, QVObjectStatus::cancelled);
    QStringList taskTitles;
    for (const QVTask &task : tasksIn(projects.value(QStringLiteral("open")).uuid))
        taskTitles.append(task.title);
    EXPECT_EQ(taskTitles, QStringList { QStringLiteral("t") });
    // The cancelled project is not an empty shell: the task below it was copied with it.
    EXPECT_EQ(tasksIn(projects.value(QStringLiteral("cancelledProject")).uuid).size(), 1);

    const QList<QVFolder> subs = foldersIn(copy.uuid);
    ASSERT_EQ(subs.size(), 1);
    const QList<QVProject> deep = projectsIn(subs.first().uuid);
    ASSERT_EQ(deep.size(), 1);
    // Follows the second branch to its end, from the folder over "sub" and "deep" to the task, so
    // copying does not stop at the first level.
    EXPECT_EQ(tasksIn(deep.first().uuid).size(), 1);
}

// The held project is treated differently from a cancelled child of a held folder: its own copy
// starts with the default status. Its cancelled task is left out all the same.
TEST_F(ClipboardTest, ACancelledHeldProjectIsPastedActiveWithoutItsCancelledTasks)
{
    folder(QStringLiteral("f"));
    withStatus(project(QStringLiteral("p")), QVObjectStatus::cancelled);
    task(QStringLiteral("t"), QStringLiteral("p"));
    withStatus(task(QStringLiteral("cancelledTask"), QStringLiteral("p")), QVObjectStatus::cancelled);

    hold(QStringLiteral("p"), QVObjectType::project);
    paste(QStringLiteral("f"), QVObjectType::folder);

    const QList<QVProject> copies = projectsIn(QStringLiteral("f"));
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(copies.first().objectStatus, QVObjectStatus::defaultStatus);
    const QList<QVTask> tasks = tasksIn(copies.first().uuid);
    ASSERT_EQ(tasks.size(), 1);
    EXPECT_EQ(tasks.first().title, QStringLiteral("t"));
}

// Pasting an occurrence of a series turns the day of the list into the copy's date. The series
// ends on day 1 at 10:30 and the row was copied on day 7, so the copy ends on day 7 at 10:30.
TEST_F(ClipboardTest, ARecurringTaskFromTheDailyPlanTakesThatDayAndItsChecklist)
{
    project(QStringLiteral("target"));
    const QVTask series = storedTask(
        recurring(QStringLiteral("r"), at(1, 9), at(1, 10, 30), Repetition(RepetitionType::daily)));
    // The items lie on day 4, while the paste is for day 7, so the checklist has to be carried
    // forward from an earlier occurrence.
    checklistItem(series, QStringLiteral("a"), QVObjectState::active, at(4));
    checklistItem(series, QStringLiteral("b"), QVObjectState::completed, at(4));

    holdRow<TaskItemInfo>(QStringLiteral("r"), at(7));
    paste(QStringLiteral("target"), QVObjectType::project);

    const QList<QVTask> copies = tasksIn(QStringLiteral("target"));
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(copies.first().endDate, at(7, 10, 30));
    // Both items are expected, and both active: the tick that "b" got on day 4 does not carry over
    // to day 7.
    const QList<QVChecklist> items = checklistOf(copies.first(), at(7));
    ASSERT_EQ(items.size(), 2);
    for (const QVChecklist &item : items)
        EXPECT_EQ(item.state, QVObjectState::active) << item.title.toStdString();
    // The day's occurrence of the source got its checklist too, as opening that day would.
    EXPECT_EQ(checklistOf(series, at(7)).size(), 2);

    // The day went with the first paste: the second copy keeps the source's end date.
    paste(QStringLiteral("target"), QVObjectType::project);
    QList<QDateTime> ends;
    for (const QVTask &copy : tasksIn(QStringLiteral("target")))
        ends.append(*copy.endDate);
    // The two copies may come back in either order, so the dates are sorted before the comparison.
    std::sort(ends.begin(), ends.end());
    EXPECT_EQ(ends, (QList<QDateTime> { at(1, 10, 30), at(7, 10, 30) }));
    EXPECT_EQ(clipboard->heldObject()->uuid, QStringLiteral("r"));
}

// Copies the chain c, c1, c2 with its nesting. The tagged task refers to "c" but is not part of
// it, so the number of tasks must not change.
TEST_F(ClipboardTest, AContextCopiesItsSubContextsButNotWhatCarriesIt)
{
    context(QStringLiteral("c"));
    context(QStringLiteral("c1"), QStringLiteral("c"));
    context(QStringLiteral("c2"), QStringLiteral("c1"));
    QVTask tagged = ObjectsTest::task(QStringLiteral("tagged"));
    tagged.contextUuids = { QStringLiteral("c") };
    storedTask(tagged);
    const qint64 tasksBefore = count(QStringLiteral("Task"));

    hold(QStringLiteral("c"), QVObjectType::context);
    paste(std::nullopt, QVObjectType::context);

    const QVContext copy = copyOf(await(read().contexts().getRootContexts()), QStringLiteral("c"));
    const QList<QVContext> level1 = contextsIn(copy.uuid);
    ASSERT_EQ(level1.size(), 1);
    EXPECT_EQ(level1.first().title, QStringLiteral("c1"));
    ASSERT_EQ(contextsIn(level1.first().uuid).size(), 1);
    EXPECT_EQ(count(QStringLiteral("Task")), tasksBefore);
}

// Compares two checklists: with both items ticked nothing is copied, but a single open item brings
// the whole list along.
TEST_F(ClipboardTest, AttachmentsAreLinkedAndAFullyTickedChecklistStaysBehind)
{
    project(QStringLiteral("target"));
    const QVTask ticked = task(QStringLiteral("ticked"));
    checklistItem(ticked, QStringLiteral("x"), QVObjectState::completed);
    checklistItem(ticked, QStringLiteral("y"), QVObjectState::completed);
    const QVTask withFile = task(QStringLiteral("withFile"));
    checklistItem(withFile, QStringLiteral("z"), QVObjectState::active);
    checklistItem(withFile, QStringLiteral("w"), QVObjectState::completed);
    QVResource file(QVResourceType::file, now(),
                    R"({"fileName":"a.pdf","originalFileName":"a.pdf","fileSize":3})", std::nullopt);
    file.uuid = QStringLiteral("file");
    // The relation needs the row id that saving returns, so the resource has to be stored before
    // it is linked to the task.
    const qint64 fileId = await(source->saveObject(file));
    await(ResourceDataRepository(source).saveResourceRelation(*withFile.internalId, QVObjectType::task,
                                                              fileId));

    hold(QStringLiteral("ticked"), QVObjectType::task);
    paste(QStringLiteral("target"), QVObjectType::project);
    hold(QStringLiteral("withFile"), QVObjectType::task);
    paste(QStringLiteral("target"), QVObjectType::project);

    QHash<QString, QVTask> copies;
    for (const QVTask &copy : tasksIn(QStringLiteral("target")))
        copies.insert(copy.title, copy);
    ASSERT_EQ(copies.size(), 2);
    EXPECT_TRUE(checklistOf(copies.value(QStringLiteral("ticked"))).isEmpty());
    // Ticked items come along unticked.
    const QList<QVChecklist> items = checklistOf(copies.value(QStringLiteral("withFile")));
    ASSERT_EQ(items.size(), 2);
    for (const QVChecklist &item : items)
        EXPECT_EQ(item.state, QVObjectState::active) << item.title.toStdString();

    // The stored file is shared: one attachment, linked to both tasks; the copy is marked for the sync.
    EXPECT_EQ(count(QStringLiteral("Resource")), 1);
    // The attachment is reached through the copy's own row id, and its uuid shows that it is the
    // stored resource and not a duplicate.
    const QList<QVResource> linked = await(read().resources().getResourcesByParent(
        *copies.value(QStringLiteral("withFile")).internalId, QVObjectType::task));
    ASSERT_EQ(linked.size(), 1);
    EXPECT_EQ(linked.first().uuid, QStringLiteral("file"));
    // Reads the row again from the database, because linking the attachment changes the task's
    // sync marks.
    const QVTask linkedCopy = *stored<QVTask>(copies.value(QStringLiteral("withFile")).uuid);
    EXPECT_TRUE(linkedCopy.syncFields.contains(QStringLiteral("resources")));
    EXPECT_FALSE(linkedCopy.isSynced);
}

// The target lies inside the source, so the new folder becomes part of the tree being copied. The
// copy must hold what was there before the paste: a new "f" under "g", with a new "g" inside and
// nothing further down but the project.
TEST_F(ClipboardTest, AFolderPastedIntoItsOwnSubFolderIsCopiedOnce)
{
    folder(QStringLiteral("f"));
    folder(QStringLiteral("g"), QStringLiteral("f"));
    project(QStringLiteral("p"), QStringLiteral("g"));

    const qint64 folders = count(QStringLiteral("Folder"));

    hold(QStringLiteral("f"), QVObjectType::folder);
    paste(QStringLiteral("g"), QVObjectType::folder);

    EXPECT_EQ(count(QStringLiteral("Folder")), folders + 2); // the copies of f and g
    const QVFolder copy = copyOf(foldersIn(QStringLiteral("g")), QStringLiteral("f"));
    const QList<QVFolder> inner = foldersIn(copy.uuid);
    ASSERT_EQ(inner.size(), 1);
    // If the copying had followed its own result, another "f" would appear at this level, and so
    // on without end.
    EXPECT_TRUE(foldersIn(inner.first().uuid).isEmpty());
    EXPECT_EQ(projectsIn(inner.first().uuid).size(), 1);
}

// Synced data may hold a parent loop that the tree never shows; a copy taken from it (through
// favourites or search) copies each member once and ends.
TEST_F(ClipboardTest, APasteFromAParentLoopEnds)
{
    // Each parent is stored by its row: the second link is made once both rows exist.
    QVFolder a = folder(QStringLiteral("a"));
    folder(QStringLiteral("b"), QStringLiteral("a"));
    a.parentUuid = QStringLiteral("b");
    // Closes the loop: "b" already lies in "a", and now "a" lies in "b". The contexts "x" and "y"
    // get the same shape below.
    save(a);
    QVContext x = context(QStringLiteral("x"));
    context(QStringLiteral("y"), QStringLiteral("x"));
    x.parentUuid = QStringLiteral("y");
    save(x);
    // Limits the wait, so that a copy running round the loop fails the test instead of blocking
    // the whole run. The old limit is put back at the end.
    const int previous = testing_support::setAwaitTimeoutMs(10000);
    for (const auto &[held, inner, type] :
         { std::tuple { "a", "b", QVObjectType::folder }, std::tuple { "x", "y", QVObjectType::context } }) {
        SCOPED_TRACE(held);
        const QString table =
            type == QVObjectType::folder ? QStringLiteral("Folder") : QStringLiteral("Context");
        const qint64 before = count(table);
        hold(QString::fromLatin1(held), type);
        paste(std::nullopt, type);
        // The held one and the one below it, each once.
        EXPECT_EQ(count(table), before + 2);
        // Pasted without a parent, the copy is a root and can be found there, while its source
        // sits in the loop and has a parent.
        const QString copy = type == QVObjectType::folder
            ? copyOf(await(read().folders().getRootFolders()), QString::fromLatin1(held)).uuid
            : copyOf(await(read().contexts().getRootContexts()), QString::fromLatin1(held)).uuid;
        QStringList below;
        if (type == QVObjectType::folder)
            for (const QVFolder &child : foldersIn(copy))
                below.append(child.title);
        else
            for (const QVContext &child : contextsIn(copy))
                below.append(child.title);
        // Below the copy of "a" there is just "b", and with the two rows counted above, no second
        // "a" can hang below that.
        EXPECT_EQ(below, QStringList { QString::fromLatin1(inner) });
    }
    testing_support::setAwaitTimeoutMs(previous);
}

// Makes one insert of a larger paste fail and expects no trace of it, neither rows nor events, so
// the whole paste must be one transaction.
TEST_F(ClipboardTest, AFailureHalfWayLeavesNothing)
{
    folder(QStringLiteral("f"));
    project(QStringLiteral("p"), QStringLiteral("f"));
    task(QStringLiteral("ok"), QStringLiteral("p"));
    task(QStringLiteral("boom"), QStringLiteral("p"));
    const qint64 folders = count(QStringLiteral("Folder"));
    const qint64 projects = count(QStringLiteral("Project"));
    const qint64 tasks = count(QStringLiteral("Task"));
    // Created after the sources are stored, since it would refuse "boom" itself otherwise. From
    // then on only the copy, which has the same title, is rejected.
    exec(QStringLiteral("CREATE TRIGGER \"fail_boom\" BEFORE INSERT ON \"Task\" WHEN NEW.\"title\" = 'boom' "
                        "BEGIN SELECT RAISE(ABORT, 'planted failure'); END"));

    hold(QStringLiteral("f"), QVObjectType::folder);
    broadcasts.clear();
    // Which exception comes out does not matter here, only that the failure reaches the caller.
    EXPECT_ANY_THROW(paste(std::nullopt, QVObjectType::folder));

    EXPECT_EQ(count(QStringLiteral("Folder")), folders);
    EXPECT_EQ(count(QStringLiteral("Project")), projects);
    EXPECT_EQ(count(QStringLiteral("Task")), tasks);
    // An event for a copy that was rolled back would make the lists look for an object that does
    // not exist.
    EXPECT_TRUE(broadcasts.isEmpty());
}

// The day belongs to one copy action. Copying "b" by uuid has to drop the day 9 left by "a", or
// the pasted "b" would be moved to a day it was never copied from.
TEST_F(ClipboardTest, ADayLeftByARowCopyIsDroppedByACopyByUuid)
{
    project(QStringLiteral("target"));
    task(QStringLiteral("a"));
    task(QStringLiteral("b"));

    holdRow<TaskItemInfo>(QStringLiteral("a"), at(9));
    EXPECT_EQ(clipboard->heldDate(), at(9));
    hold(QStringLiteral("b"), QVObjectType::task);
    EXPECT_FALSE(clipboard->heldDate().has_value());
    paste(QStringLiteral("target"), QVObjectType::project);

    const QList<QVTask> copies = tasksIn(QStringLiteral("target"));
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(copies.first().title, QStringLiteral("b"));
    // The end date of "b" itself, day 5 at 15:00, and not day 9.
    EXPECT_EQ(copies.first().endDate, at(5, 15));
}

TEST_F(ClipboardTest, ASourceDeletedAfterTheCopyPastesNothing)
{
    project(QStringLiteral("target"));
    // Deletion here is a state on a row that stays in the table, so the paste has to look at the
    // present state of the source and cannot rely on finding no row.
    QVTask doomed = task(QStringLiteral("doomed"));
    hold(QStringLiteral("doomed"), QVObjectType::task);
    doomed.state = QVObjectState::deleted;
    save(doomed);

    broadcasts.clear();
    paste(QStringLiteral("target"), QVObjectType::project);

    // The reader includes deleted tasks, so a copy stored as deleted would be noticed too. With
    // nothing pasted there is nothing to announce either, and the paste ends without an error.
    EXPECT_TRUE(tasksIn(QStringLiteral("target")).isEmpty());
    EXPECT_TRUE(broadcasts.isEmpty());
}

} // namespace

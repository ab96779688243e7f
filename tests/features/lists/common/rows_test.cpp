/*
 * Builds list rows from objects stored in a test database and checks what each row carries: chips,
 * colours, dates, counts, checklists, reminders and recurrence strips. A test saves its objects
 * through the fixture, passes them to the shared helper, and casts the returned rows to their
 * concrete type before looking at their fields. Some expectations depend on the fixture's clock,
 * which stands at 12:00 on 5 March 2024. Other tests compare the number of SQL statements run, so
 * that extra data is read for a whole list together and not row by row.
 */
#include "core/common/localization/localization.h"
#include "core/domain/model/checklist_item_data.h"
#include "core/domain/model/qv_reminder.h"
#include "core/domain/model/qv_resource.h"
#include "core/domain/repetition/get_task_repetition_info_use_case.h"
#include "core/presentation/widgets/lists/lazy_list_row.h"
#include "features/lists/common/child_count_formatter.h"
#include "features/lists/common/list_items_helper_mixin.h"
#include "support/forget_kept_reads.h"
#include "support/lists_database_fixture.h"
#include "support/row_dependencies.h"

using testing_support::await;

class RowsTest : public ListsDatabaseTest
{
protected:
    // The row as a view shows it.
    template<typename Row> static std::shared_ptr<const Row> as(const ListItemRef &row)
    {
        // The cast gives null when the shown row is of another type, so Row must match the kind of
        // object that was mapped.
        return std::dynamic_pointer_cast<const Row>(shownRow(row));
    }
    static QStringList chipTitles(const ContextContainerItem &row)
    {
        QStringList titles;
        for (const LinkedObjectInfo &chip : row.contextInfoList)
            titles.append(chip.title);
        return titles;
    }
    // Reads the title back from the database, so expectations do not depend on how the contexts
    // that a test did not create itself are worded.
    QString titleOf(const QString &contextUuid) { return stored<QVContext>(contextUuid)->title; }
    // The uuid doubles as the title, which lets a test recognise an item by either. For a
    // recurring task, day ties the item to the occurrence of that day; without it the item has no
    // date.
    void checklistItem(const QVTask &task, const QString &uuid, bool completed,
                       std::optional<QDateTime> day = std::nullopt)
    {
        QVChecklist item;
        item.uuid = uuid;
        item.title = uuid;
        item.parentUuid = task.uuid;
        item.state = completed ? QVObjectState::completed : QVObjectState::active;
        item.taskDate = day;
        await(source->saveObject(item));
    }
    // Needs a task returned by storedTask, because the relation is written with the task's
    // internalId, which is dereferenced unchecked.
    void attachment(const QVTask &task)
    {
        QVResource resource(QVResourceType::file, now(),
                            R"({"fileName":"a.pdf","originalFileName":"a1.pdf","fileSize":3})", std::nullopt);
        resource.uuid = QStringLiteral("resource-") + task.uuid;
        // The resource is saved first, since the relation needs the id that saving returns.
        const qint64 id = await(source->saveObject(resource));
        await(ResourceDataRepository(source).saveResourceRelation(*task.internalId, QVObjectType::task, id));
    }

    // Base class members are constructed before this one, so the sources and settings it is built
    // from already exist. The settings object is shared: a value a test provides later affects the
    // following calls.
    ListItemsHelperMixin helper { testing_support::rowDependenciesOver(source, settings, deviceSettings,
                                                                       folder.path()) };
};

// Two tasks in one project are mapped in a single call, so the test also shows that data read for
// several rows ends up on the right one: only the first has checklist items and an attachment.
TEST_F(RowsTest, TaskRowsCarryChipsColoursCountsAndTheirParent)
{
    QVFolder work = object<QVFolder>("work-f");
    save(work);
    QVProject parent = object<QVProject>("p");
    parent.parentUuid = QStringLiteral("work-f");
    parent.iconId = 7;
    save(parent);
    context("outer");
    context("inner", QStringLiteral("outer"));
    QVTask tagged = task("tagged", at(5, 9), at(5, 18));
    tagged.contextUuids = { "red", "inner" };
    // The returned copy replaces the local one because it carries the internalId that attachment()
    // needs.
    tagged = storedTask(tagged, "p");
    QVTask priority = task("priority", {}, at(4, 18));
    priority.contextUuids = { "priority2", "aqua" };
    priority = storedTask(priority, "p");
    checklistItem(tagged, "first", false);
    checklistItem(tagged, "second", true);
    attachment(tagged);

    const QList<ListItemRef> rows = await(helper.mapToTaskListItems(
        { tagged, priority },
        { .includeChecklists = true, .includeContextsInfo = true, .includeParentInfo = true }));
    ASSERT_EQ(rows.size(), 2);
    const auto first = as<TaskItemInfo>(rows[0]);
    // A nested context is shown with its path, "outer › inner", but the chip still refers to the
    // inner context by uuid.
    EXPECT_EQ(chipTitles(*first), (QStringList { titleOf("red"), "outer \u203A inner" }));
    EXPECT_EQ(first->contextInfoList[1].uuid, "inner");
    EXPECT_EQ(first->borderColor, 0xFFFF1744);
    // The count includes completed items: one open and one completed give 2.
    EXPECT_EQ(first->checklistItemCount, 2);
    ASSERT_EQ(first->checklistInfoList.size(), 2);
    EXPECT_EQ(first->checklistInfoList[1]->title, "second");
    EXPECT_TRUE(first->checklistInfoList[1]->completed);
    EXPECT_TRUE(first->hasResources);
    ASSERT_TRUE(first->projectInfo);
    // The parent's title is a path too, from the folder down to the project.
    EXPECT_EQ(first->projectInfo->title, "work-f \u203A p");
    EXPECT_EQ(first->projectInfo->iconId, 7);
    // The task runs from 9:00 to 18:00 on the 5th and the clock shows 12:00, so it counts as today
    // and not overdue. The second task ended on the 4th.
    EXPECT_EQ(first->datesInfo->status, DatesStatus::today);
    EXPECT_EQ(first->datesInfo->startDate, at(5, 9));

    const auto second = as<TaskItemInfo>(rows[1]);
    EXPECT_EQ(chipTitles(*second), (QStringList { titleOf("priority2"), titleOf("aqua") }));
    EXPECT_EQ(second->borderColor, 0xFF00E5FF);
    EXPECT_FALSE(second->hasResources);
    EXPECT_EQ(second->checklistItemCount, 0);
    EXPECT_EQ(second->datesInfo->status, DatesStatus::overdue);
}

// A daily series with one completed and one skipped day gives three rows: the live one among the
// active rows and a copy for each event among the completed ones, all with the series' uuid.
TEST_F(RowsTest, DoneRowsFollowTheCompletedTasksSetting)
{
    const QVTask series =
        storedTask(recurring("series", at(4, 9), at(4, 10), Repetition(RepetitionType::daily)));
    // The events cover the 4th and the 5th, so the series moves on to the 6th, although the task
    // passed in still has the dates of the 4th.
    saveEvent("series", at(3 + 1));
    saveEvent("series", at(5), QVEventType::skipped);
    QVTask done = task("done", {}, at(1, 10));
    done.state = QVObjectState::completed;
    done.completionDate = at(1, 10);
    done = storedTask(done);
    const QVTask open = storedTask(task("open"));

    struct Case
    {
        bool showCompleted;
        QStringList active;
        QStringList completed;
    };
    for (const Case &c : { Case { true, { "series", "open" }, { "series", "series", "done" } },
                           Case { false, { "series", "open" }, {} } }) {
        // The same helper is used for both cases, so the setting has to be read on each call and
        // not kept from the first.
        settings->provide(AppSettingKeys::showCompletedTasks, c.showCompleted);
        const ListItemsResult result = await(helper.prepareTaskListItems({ series, done, open }));
        QStringList active;
        for (const ListItemRef &row : result.activeItems)
            active.append(row->uuid);
        QStringList completed;
        for (const ListItemRef &row : result.completedItems)
            completed.append(row->uuid);
        EXPECT_EQ(active, c.active) << c.showCompleted;
        EXPECT_EQ(completed, c.completed) << c.showCompleted;
        // Without completed rows there is nothing to index below, so only the two uuid lists are
        // compared.
        if (!c.showCompleted)
            continue;
        const auto moved = as<TaskItemInfo>(result.activeItems[0]);
        EXPECT_EQ(moved->endDate, at(6, 10));
        ASSERT_TRUE(moved->repetitionInfo);
        const auto copy = as<TaskItemInfo>(result.completedItems[0]);
        EXPECT_EQ(copy->datesInfo->datesTitle, "Completed 4.03.2024");
        EXPECT_EQ(copy->datesInfo->status, DatesStatus::other);
        // Only the live row carries repetition info; a copy stands for a single finished day.
        EXPECT_FALSE(copy->repetitionInfo);
        EXPECT_FALSE(copy->isSkipped);
        const auto skipped = as<TaskItemInfo>(result.completedItems[1]);
        EXPECT_TRUE(skipped->isSkipped);
        EXPECT_EQ(skipped->datesInfo->datesTitle, "Skipped 5.03.2024");
    }
}

// The active and done sections read their extra data together; a done copy of a series shares the
// series' id but none of its occurrence's checklist or reminder.
TEST_F(RowsTest, DoneCopiesKeepNoneOfTheirSeriesDataWhenBothSectionsReadTogether)
{
    const QVTask series =
        storedTask(recurring("series", at(4, 9), at(4, 10), Repetition(RepetitionType::daily)));
    saveEvent("series", at(4)); // a done copy; the series stands on the 5th
    // Dated the 5th, the day the series stands on after the event of the 4th, so the item belongs
    // to the live occurrence.
    checklistItem(series, "step", false, at(5));
    QVTask done = task("done", {}, at(1, 10));
    done.state = QVObjectState::completed;
    done.completionDate = at(1, 10);
    done = storedTask(done);
    checklistItem(done, "done-step", true);
    const QVTask open = storedTask(task("open"));
    // Ten hours after the series' due time: still to come for its occurrence, absent for a copy.
    await(source->executor().execute(
        { QStringLiteral("INSERT INTO \"Reminder\" (\"type\", \"object_id\", \"object_type\", "
                         "\"date_type\", \"offset\", \"state\", \"changed_date\", \"creation_date\") "
                         "VALUES (?, ?, ?, 1, -600, 0, 0, 0)"),
          { enumCode(QVReminderType::offset), *series.internalId, enumCode(QVObjectType::task) } }));

    const ListItemsResult result =
        await(helper.prepareTaskListItems({ series, done, open }, { .includeChecklists = true }));
    struct Expected
    {
        QString uuid;
        bool completed;
        int checklistCount;
        qsizetype checklistItems;
        bool reminder;
    };
    // The two series rows differ in everything but the uuid. The row of the finished task still
    // counts its checklist item but does not carry the item itself, hence 1 and 0.
    const QList<Expected> expected = {
        { "series", false, 1, 1, true },
        { "open", false, 0, 0, false },
        { "series", true, 0, 0, false },
        { "done", true, 1, 0, false },
    };
    // Active rows come first, then completed ones; the expected list relies on this order.
    const QList<ListItemRef> rows = result.activeItems + result.completedItems;
    ASSERT_EQ(rows.size(), expected.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const auto row = as<TaskItemInfo>(rows[i]);
        const Expected &e = expected[i];
        EXPECT_EQ(row->uuid, e.uuid) << i;
        EXPECT_EQ(row->completed, e.completed) << i;
        EXPECT_EQ(row->checklistItemCount, e.checklistCount) << i;
        EXPECT_EQ(row->checklistInfoList.size(), e.checklistItems) << i;
        EXPECT_EQ(row->hasActiveReminders, e.reminder) << i;
    }

    // Done rows add no statement to those of the active rows.
    const auto statementsOf = [this](const QList<QVTask> &tasks) {
        // Reads kept from earlier calls would lower the count, so each measurement starts without
        // them.
        testing_support::forgetKeptReads(source->executor());
        const quint64 before = source->executor().statementCount();
        await(helper.prepareTaskListItems(tasks));
        return source->executor().statementCount() - before;
    };
    // A finished task beside the open one must fit into the same statements, which holds only if
    // both sections are read together.
    EXPECT_EQ(statementsOf({ open, done }), statementsOf({ open }));
}

// The two projects have the same past end date, so the difference in status comes from one of them
// being archived.
TEST_F(RowsTest, ProjectAndFolderRows)
{
    context("ctx");
    QVProject archived = object<QVProject>("archived");
    archived.endDate = at(4, 18);
    archived.objectStatus = QVObjectStatus::archived;
    archived.parentUuid = QStringLiteral("work");
    archived = save(archived);
    QVProject overdue = object<QVProject>("overdue");
    overdue.endDate = at(4, 18);
    // The rows are built as if listed under "blue". That context gets no chip, and the border
    // takes the colour a "red" context gives a task row in the chips test.
    overdue.contextUuids = { "blue", "red", "ctx" };
    overdue = save(overdue);
    storedTask(recurring("series", at(4, 9), at(4, 10), Repetition(RepetitionType::daily)), "overdue");
    storedTask(task("plain"), "overdue");

    const QList<ListItemRef> projects = await(helper.mapToProjectListItems(
        { archived, overdue }, { .includeContextsInfo = true, .filterContextUuid = QStringLiteral("blue") }));
    ASSERT_EQ(projects.size(), 2);
    EXPECT_EQ(as<ProjectItemInfo>(projects[0])->datesInfo->status, DatesStatus::other);
    const auto row = as<ProjectItemInfo>(projects[1]);
    EXPECT_EQ(row->datesInfo->status, DatesStatus::overdue);
    EXPECT_EQ(row->borderColor, 0xFFFF1744);
    EXPECT_EQ(chipTitles(*row), (QStringList { titleOf("red"), "ctx" }));
    // The recurring series counts as one task, however many occurrences it has.
    EXPECT_EQ(row->subtitle, "2 tasks");
    EXPECT_EQ(row->hasChild, true);
    // The dates of a project row are found in datesInfo; its own start and end stay empty even
    // though the project has an end date.
    EXPECT_FALSE(row->startDate || row->endDate);

    // Archived children count only when asked for.
    QVFolder holder = save(object<QVFolder>("holder"));
    QVFolder sub = object<QVFolder>("sub");
    sub.parentUuid = QStringLiteral("holder");
    sub.objectStatus = QVObjectStatus::archived;
    save(sub);
    for (const bool allowArchived : { false, true }) {
        const QList<ListItemRef> folders = await(helper.mapToFolderListItems({ holder }, allowArchived));
        // value(0) returns a default reference when the list is empty, where indexing would be out
        // of range; the assertion below then stops the test.
        const auto folderRow = as<FolderItemInfo>(folders.value(0));
        ASSERT_TRUE(folderRow);
        EXPECT_EQ(folderRow->subtitle, allowArchived ? "1 category" : "No projects");
        EXPECT_EQ(folderRow->hasChild, allowArchived);
    }
}

// An offset reminder fires the given number of minutes before the due time, and the row is marked
// only if that moment is after the clock's 12:00.
TEST_F(RowsTest, RemindersMarkRowsWhileStillToCome)
{
    const QVTask soon = storedTask(task("soon", {}, at(5, 12, 20)));
    const QVTask passed = storedTask(task("passed", {}, at(5, 12, 29)));
    const QVTask standalone = storedTask(task("standalone", {}, at(9)));
    auto reminder = [this](const QVTask &owner, QVReminderType type, int offset) {
        await(source->executor().execute(
            { QStringLiteral(
                  "INSERT INTO \"Reminder\" (\"type\", \"object_id\", \"object_type\", \"date_type\", "
                  "\"offset\", \"state\", \"changed_date\", \"creation_date\") "
                  "VALUES (?, ?, ?, 1, ?, 0, 0, 0)"),
              { enumCode(type), *owner.internalId, enumCode(QVObjectType::task), offset } }));
    };
    reminder(soon, QVReminderType::offset, 10); // fires 12:10, after now (12:00)
    reminder(passed, QVReminderType::offset, 30); // fired at 11:59
    // The task is due on the 9th, well after now, yet its row stays unmarked: this type of
    // reminder does not count for the mark.
    reminder(standalone, QVReminderType::standalone, 0);
    const QList<ListItemRef> rows = await(helper.mapToTaskListItems({ soon, passed, standalone }));
    QList<bool> marks;
    for (const ListItemRef &row : rows)
        marks.append(as<TaskItemInfo>(row)->hasActiveReminders);
    EXPECT_EQ(marks, (QList { true, false, false }));
}

// These titles are worked out from the database for one object at a time, unlike the row
// subtitles, which are built for a whole list.
TEST_F(RowsTest, CountTitlesOfSingleObjects)
{
    project("mixed");
    context("tag");
    QVTask series = recurring("series", at(4, 9), at(4, 10), Repetition(RepetitionType::daily));
    // The context keeps the series out of the "no_context" count below.
    series.contextUuids = { "tag" };
    storedTask(series, "mixed");
    QVTask done = task("done");
    done.state = QVObjectState::completed;
    storedTask(done, "mixed");
    project("cancelled-only");
    QVTask cancelled = task("cancelled");
    cancelled.objectStatus = QVObjectStatus::cancelled;
    storedTask(cancelled, "cancelled-only");
    for (int i = 0; i < 4; ++i)
        storedTask(task(QStringLiteral("free-%1").arg(i)));
    save(object<QVFolder>("parent"));
    for (const char *uuid : { "sub-1", "sub-2" }) {
        QVFolder sub = object<QVFolder>(QLatin1String(uuid));
        sub.parentUuid = QStringLiteral("parent");
        save(sub);
    }

    // The formatter needs the repositories here because it counts the children itself. Tests that
    // only turn given numbers into text build it without arguments.
    const ChildCountFormatter formatter({ locate<TaskRepository>(), locate<ProjectRepository>(),
                                          locate<ContextRepository>(), locate<FolderRepository>(),
                                          rowDependencies() });
    // The project holds a series and a completed task, and only the series counts. Cancelled tasks
    // are left out in the same way, so the next project reads as empty.
    EXPECT_EQ(await(formatter.projectCountTitle("mixed")), "1 task");
    EXPECT_EQ(await(formatter.projectCountTitle("cancelled-only")), "No tasks");
    // A uuid that belongs to no object gives the text of an empty project and no error.
    EXPECT_EQ(await(formatter.projectCountTitle("unknown")), "No tasks");
    // Only the four free tasks count. The completed and the cancelled task have no context either,
    // but they are done.
    EXPECT_EQ(await(formatter.contextCountTitle("no_context")), "4 tasks");
    EXPECT_EQ(await(formatter.folderCountTitle("parent")), "2 categories");
    EXPECT_EQ(await(formatter.folderCountTitle("unknown")), "No projects");
}

// Rows of one build share the count line of equal counts; counts that differ in any part, or that
// fall in different plural forms of the language, keep lines of their own.
TEST_F(RowsTest, EachRowOfAListCarriesTheCountLineOfItsOwnCounts)
{
    QList<QVProject> projects;
    // Chosen to have repeats (1 and 2) and different plural forms. In Russian 1 and 21 take the
    // same form while 2 and 5 take two others, so a line shared by plural form alone would show
    // the wrong number.
    const QList<int> taskCounts = { 1, 2, 5, 1, 21, 0, 2 };
    for (qsizetype p = 0; p < taskCounts.size(); ++p) {
        projects.append(project(QStringLiteral("p%1").arg(p)));
        for (int t = 0; t < taskCounts[p]; ++t)
            storedTask(task(QStringLiteral("p%1-t%2").arg(p).arg(t)), projects.last().uuid);
    }
    // A sub-folder or a project in a folder, a child context or a linked project of a context: the
    // same total, told apart by what is counted.
    QList<QVFolder> folders = { save(object<QVFolder>("with-sub")), save(object<QVFolder>("with-project")),
                                save(object<QVFolder>("with-both")) };
    // This loop and the next give the folders one sub-folder, one project, and one of each, so the
    // first two have equal totals made of different parts.
    for (const char *parent : { "with-sub", "with-both" }) {
        QVFolder sub = object<QVFolder>(QLatin1String(parent) + QStringLiteral("-sub"));
        sub.parentUuid = QLatin1String(parent);
        save(sub);
    }
    for (const char *parent : { "with-project", "with-both" })
        project(QLatin1String(parent) + QStringLiteral("-project"), QString::fromLatin1(parent));
    QList<QVContext> contexts = { context("with-child"), context("with-linked") };
    context("child", QStringLiteral("with-child"));
    QVProject linked = object<QVProject>("linked");
    linked.contextUuids = { "with-linked" };
    save(linked);

    const ChildCountFormatter formatter;
    // Rows are built anew for each language from the same objects, so a line kept from the Russian
    // pass would fail in the English one. English comes last and is the locale left set.
    for (const char *language : { "ru", "en" }) {
        SCOPED_TRACE(language);
        Localization::setLocale(QString::fromLatin1(language));
        const QList<ListItemRef> projectRows = await(helper.mapToProjectListItems(projects));
        ASSERT_EQ(projectRows.size(), taskCounts.size());
        QSet<QString> lines;
        for (qsizetype p = 0; p < taskCounts.size(); ++p) {
            EXPECT_EQ(projectRows[p]->subtitle, formatter.formatProjectCountTitle(taskCounts[p])) << p;
            lines.insert(projectRows[p]->subtitle.value_or(QString()));
        }
        // Seven rows hold five different counts: 0, 1, 2, 5 and 21.
        EXPECT_EQ(lines.size(), 5);
        const QList<ListItemRef> folderRows = await(helper.mapToFolderListItems(folders));
        ASSERT_EQ(folderRows.size(), 3);
        EXPECT_EQ(folderRows[0]->subtitle, formatter.formatFolderCountTitle(1, 0));
        EXPECT_EQ(folderRows[1]->subtitle, formatter.formatFolderCountTitle(0, 1));
        EXPECT_EQ(folderRows[2]->subtitle, formatter.formatFolderCountTitle(1, 1));
        // Both folders have one child, but one line names a category and the other a project;
        // sharing by total would make them equal.
        EXPECT_NE(folderRows[0]->subtitle, folderRows[1]->subtitle);
        const QList<ListItemRef> contextRows = await(helper.mapToContextListItems(contexts));
        ASSERT_EQ(contextRows.size(), 2);
        EXPECT_EQ(contextRows[0]->subtitle, formatter.formatContextCountTitle(1, 0, 0));
        EXPECT_EQ(contextRows[1]->subtitle, formatter.formatContextCountTitle(0, 1, 0));
        EXPECT_NE(contextRows[0]->subtitle, contextRows[1]->subtitle);
    }
}

TEST_F(RowsTest, ContextChipsKeepTheUsersOrder)
{
    for (const char *uuid : { "c1", "c2", "c3" })
        context(QLatin1String(uuid));
    QVTask tagged = task("tagged");
    // Differs from the order in which the contexts were created, so reading them back sorted by
    // creation or by uuid would fail.
    tagged.contextUuids = { "c3", "c1", "c2" };
    storedTask(tagged);
    EXPECT_EQ(stored<QVTask>("tagged")->contextUuids, (QStringList { "c3", "c1", "c2" }));
}

// A recurring row's strip shows the events of its days, read for all rows at once: the number of
// statements of a list does not grow with its rows, and events outside the strip change nothing.
TEST_F(RowsTest, RecurrenceStripsReadTheirEventsInAFixedNumberOfStatements)
{
    QList<QVTask> series;
    for (int i = 0; i < 6; ++i) {
        QVTask stored = storedTask(recurring(QStringLiteral("series_%1").arg(i), at(1, 9), at(1, 10),
                                             Repetition(RepetitionType::daily)));
        // Standing on the 8th, the strip shows the 5th to the 11th.
        stored.originalStartDate = at(1, 9);
        // The dates are moved in memory only and not saved; the helper builds its rows from the
        // task it is given.
        stored.originalEndDate = at(1, 10);
        stored.startDate = at(8, 9);
        stored.endDate = at(8, 10);
        series.append(stored);
        // The events of the 2nd and the 20th lie outside the strip, and those of the 6th, 7th and
        // 10th inside it.
        saveEvent(stored.uuid, at(2));
        saveEvent(stored.uuid, at(6));
        saveEvent(stored.uuid, at(7), QVEventType::skipped);
        saveEvent(stored.uuid, at(10));
        saveEvent(stored.uuid, at(20));
    }
    const auto statementsOf = [this](const QList<QVTask> &tasks) {
        const quint64 before = source->executor().statementCount();
        const QList<ListItemRef> rows = await(helper.mapToTaskListItems(tasks));
        // EXPECT is used because the lambda returns a value; the ASSERT macros work only in
        // functions that return void.
        EXPECT_EQ(rows.size(), tasks.size());
        return source->executor().statementCount() - before;
    };
    // Two rows and six rows must cost the same; one read per row would add four statements to the
    // longer list.
    EXPECT_EQ(statementsOf(series.mid(0, 2)), statementsOf(series));

    const QList<ListItemRef> rows = await(helper.mapToTaskListItems(series));
    ASSERT_EQ(rows.size(), series.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const auto row = as<TaskItemInfo>(rows[i]);
        ASSERT_TRUE(row->repetitionInfo);
        QList<IndicatorType> types;
        for (const IndicatorData &data : row->repetitionInfo->indicators)
            types.append(data.type);
        // One entry per day from the 5th: no event and overdue, completed on the 6th, skipped on
        // the 7th, the task's own day on the 8th, nothing on the 9th, completed on the 10th,
        // nothing on the 11th.
        EXPECT_EQ(
            types,
            (QList<IndicatorType> { IndicatorType::overdue, IndicatorType::completed, IndicatorType::skipped,
                                    IndicatorType::actualRepetition, IndicatorType::other,
                                    IndicatorType::completed, IndicatorType::other }));
        // The same as the strip made from every event of the series.
        EXPECT_EQ(row->repetitionInfo->indicators,
                  GetTaskRepetitionInfoUseCase(series[i], events(series[i].uuid)).call().indicators);
    }
}

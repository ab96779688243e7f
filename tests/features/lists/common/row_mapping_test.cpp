/*
 * Turns single tasks, projects, contexts and folders into list rows through one helper and checks
 * their texts, colours, flags and date status. What a row would otherwise look up is given in the
 * options or as plain counts, so the mapping works from the object alone. The helper's
 * repositories stand on a database that is not opened, which keeps the tests to that rule. The
 * fixture's clock stands on the 5th, so a date on the 4th reads as yesterday.
 */
#include "core/data/datasource/database_data_source.h"
#include "core/data/settings/test_app_settings.h"
#include "core/domain/repetition/repetition_info.h"
#include "features/lists/common/list_items_helper_mixin.h"
#include "support/objects_fixture.h"
#include "support/row_dependencies.h"
#include "support/test_support.h"

using testing_support::await;

// One row from an object whose extra data was read beforehand: no repository is asked.
class RowMappingTest : public ObjectsTest
{
protected:
    // Fills in the answers the mapping would have to read: resources count as absent unless the
    // test says otherwise, and the parent is not looked up. The other options pass through
    // unchanged.
    std::shared_ptr<const TaskItemInfo> taskRow(const QVTask &task, TaskListItemOptions options = {})
    {
        options.hasResources = options.hasResources.value_or(false);
        options.lookUpParentInfo = false;
        return await(helper.mapToTaskListItem(task, false, false, std::move(options)));
    }

    // Repositories over a database that is never opened: a read would fail the test.
    testing_support::TempFolder folder;
    // Built from folder, so folder has to stay declared above it: members are initialised in the
    // order of their declaration.
    ListItemsHelperMixin helper { testing_support::rowDependenciesOver(
        std::make_shared<DatabaseDataSource>(folder.filePath(QStringLiteral("never_opened.db"))),
        std::make_shared<TestAppSettings>(), deviceSettings, folder.path()) };
};

TEST_F(RowMappingTest, DatesAndStatusOfTaskRows)
{
    QVTask cancelled = task("cancelled", {}, at(4, 18));
    cancelled.objectStatus = QVObjectStatus::cancelled;
    QVTask doneCopy = recurring("copy", at(4, 9), at(4, 10), Repetition(RepetitionType::daily));
    // An explicit null inside Nullable clears a date, while a field left out of the braces keeps
    // its value. The result is a completed occurrence that has a completion date and no dates of
    // its own.
    doneCopy = doneCopy.copyWith({ .startDate = Nullable<QDateTime>(nullValue),
                                   .endDate = Nullable<QDateTime>(nullValue),
                                   .completionDate = Nullable<QDateTime>(at(4)),
                                   .state = QVObjectState::completed });
    QVTask doneTask = task("done", {}, at(4, 18));
    doneTask.state = QVObjectState::completed;
    doneTask.completionDate = at(4, 18);
    // A title of std::nullopt means that the row must have no dates info; the status of such a
    // case is not compared.
    struct Case
    {
        const char *name;
        QVTask task;
        TaskListItemOptions options;
        std::optional<QString> title;
        DatesStatus status;
    };
    // The same date, the 4th at 18:00, gives "overdue" for an open task and "other" for a
    // cancelled one. The completed task keeps its due text and the overdue status even with
    // completion texts switched on, since it still has its own date; the occurrence without dates
    // shows when it was completed or skipped.
    const std::vector<Case> cases = {
        { "overdue",
          task("t", {}, at(4, 18)),
          {},
          QStringLiteral("Due Yesterday, 18:00"),
          DatesStatus::overdue },
        { "today",
          task("t", at(5, 9), at(5, 18)),
          {},
          QStringLiteral("Today, 9:00 – 18:00"),
          DatesStatus::today },
        { "later",
          task("t", {}, at(9, 18)),
          { .showTaskEndTime = false },
          QStringLiteral("9.03.2024"),
          DatesStatus::other },
        { "cancelled", cancelled, {}, QStringLiteral("Due Yesterday, 18:00"), DatesStatus::other },
        { "completion alone keeps the status",
          doneTask,
          { .showCompletionForRecurring = true },
          QStringLiteral("Due Yesterday, 18:00"),
          DatesStatus::overdue },
        { "done occurrence",
          doneCopy,
          { .showCompletionForRecurring = true },
          QStringLiteral("Completed 4.03.2024"),
          DatesStatus::other },
        { "skipped occurrence",
          doneCopy,
          { .isSkipped = true, .showCompletionForRecurring = true },
          QStringLiteral("Skipped 4.03.2024"),
          DatesStatus::other },
        { "done occurrence without completion texts", doneCopy, {}, std::nullopt, DatesStatus::other },
    };
    for (const Case &c : cases) {
        const auto row = taskRow(c.task, c.options);
        // Stops the test on a mismatch, because the lines below read the dates info without
        // checking it.
        ASSERT_EQ(row->datesInfo.has_value(), c.title.has_value()) << c.name;
        if (!c.title)
            continue;
        EXPECT_EQ(row->datesInfo->datesTitle, *c.title) << c.name;
        EXPECT_EQ(row->datesInfo->status, c.status) << c.name;
    }
}

TEST_F(RowMappingTest, FieldsOfTaskRows)
{
    QVTask series = recurring("series", at(5, 9), at(5, 10), Repetition(RepetitionType::daily));
    series.contextUuids = { "priority2", "aqua", "red" };
    series.memo = QStringLiteral("notes");
    series.objectStatus = QVObjectStatus::archived;
    const auto row = taskRow(series, { .checklistItemCount = 3, .hasResources = true, .hideParent = true });
    // This is not the 0xFFFF1744 that the project test below gets for "red", so the last context
    // in the list does not decide the colour when earlier ones are present.
    EXPECT_EQ(row->borderColor, 0xFF00E5FF);
    EXPECT_TRUE(row->isRecurring);
    ASSERT_TRUE(row->repetitionInfo);
    EXPECT_FALSE(row->repetitionInfo->indicators.isEmpty());
    EXPECT_TRUE(row->hasMemo);
    EXPECT_TRUE(row->archived);
    EXPECT_FALSE(row->cancelled);
    EXPECT_TRUE(row->hasResources);
    EXPECT_EQ(row->checklistItemCount, 3);
    EXPECT_TRUE(row->hideParent);
    EXPECT_FALSE(row->hasChild);
    EXPECT_FALSE(row->hasActiveReminders);
    EXPECT_TRUE(row->contextInfoList.isEmpty()); // without contexts asked for
    EXPECT_FALSE(row->projectInfo);
    EXPECT_EQ(row->datesInfo->startDate, at(5, 9));
    EXPECT_EQ(row->endDate, at(5, 10));

    QVTask plain = task("plain");
    // An empty memo counts as no memo, the same as one that was never set.
    plain.memo = QString();
    const auto plainRow = taskRow(plain);
    EXPECT_FALSE(plainRow->hasMemo);
    EXPECT_FALSE(plainRow->borderColor);
    EXPECT_FALSE(plainRow->datesInfo);
    EXPECT_FALSE(plainRow->repetitionInfo);
}

TEST_F(RowMappingTest, ProjectContextAndFolderRows)
{
    QVProject project = object<QVProject>("p");
    project.contextUuids = { "blue", "red" };
    project.endDate = at(4, 18);
    project.iconId = 5;
    // One project with a past end date, mapped twice: the date is overdue with the default status
    // and merely "other" once the project is archived.
    for (const auto &[status, expected] : { std::pair { QVObjectStatus::defaultStatus, DatesStatus::overdue },
                                            std::pair { QVObjectStatus::archived, DatesStatus::other } }) {
        project.objectStatus = status;
        const auto row = await(helper.mapToProjectListItem(
            project, 2, false, false,
            { .filterContextUuid = QStringLiteral("blue"), .lookUpParentInfo = false }));
        EXPECT_EQ(row->datesInfo->status, expected);
        EXPECT_EQ(row->borderColor, 0xFFFF1744); // the list's own context "blue" is left out
        EXPECT_EQ(row->subtitle, "2 tasks");
        EXPECT_EQ(row->hasChild, true);
        EXPECT_EQ(row->iconId, 5);
        // The project has an end date, but it reaches the row only through the dates info; the
        // row's own date fields stay empty.
        EXPECT_FALSE(row->startDate || row->endDate);
    }

    // The last two numbers are the projects and the tasks of the subtitle; with both at zero, as
    // below, the row has no child.
    const auto context = helper.mapToContextListItem(object<QVContext>("c"), 0, 2, 5);
    EXPECT_EQ(context->subtitle, "2 projects, 5 tasks");
    EXPECT_EQ(context->hasChild, true);
    EXPECT_EQ(helper.mapToContextListItem(object<QVContext>("c"), 0, 0, 0)->hasChild, false);

    // A folder with zero projects still gets a subtitle, "No projects", and its cancelled status
    // is carried into the row.
    QVFolder folder = object<QVFolder>("f");
    folder.objectStatus = QVObjectStatus::cancelled;
    const auto folderRow = helper.mapToFolderListItem(folder, 0, 0);
    EXPECT_EQ(folderRow->subtitle, "No projects");
    EXPECT_EQ(folderRow->hasChild, false);
    EXPECT_TRUE(folderRow->cancelled);
}

/*
 * Checks the rows that WidgetDataMapper builds from folders, tasks and projects, and the context
 * and project lists made of such rows. A test stores its objects through the fixture, runs the
 * mapper or a use case and compares the row's fields or its JSON. The repositories of the mapper
 * and of the lists use the same source, so both see what the test has saved. In the JSON, null and
 * false differ: null means that the flag does not apply to the object.
 */
#include "core/domain/model/qv_context.h"
#include "core/domain/model/qv_folder.h"
#include "features/lists/common/child_count_formatter.h"
#include "features/widget/get_context_items_use_case.h"
#include "features/widget/get_project_items_use_case.h"
#include "features/widget/widget_data_mapper.h"
#include "support/lists_database_fixture.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

using testing_support::await;

namespace {

// Widget rows over a fresh database on the fixed clock (12:00, 5 March 2024).
class WidgetRowsTest : public ListsDatabaseTest
{
protected:
    // Builds a new mapper with its own repositories on each call. The clock is passed in as a
    // service, so what counts as overdue does not depend on the day the test runs.
    WidgetDataMapper mapper()
    {
        WidgetDataMapper::Services services;
        services.projects = std::make_shared<ProjectDataRepository>(source);
        services.folders = std::make_shared<FolderDataRepository>(source);
        services.contexts = std::make_shared<ContextDataRepository>(source);
        services.deviceSettings = deviceSettings;
        services.now = [] { return now(); };
        // The formatter is a local of the coroutine and so lives until the awaited title is ready.
        // Any type other than folder and context takes the project count.
        services.countTitle = [](int type, QString uuid) -> QCoro::Task<QString> {
            const ChildCountFormatter counts({ locate<TaskRepository>(), locate<ProjectRepository>(),
                                               locate<ContextRepository>(), locate<FolderRepository>(),
                                               rowDependencies() });
            switch (QVObjectType(type)) {
            case QVObjectType::folder:
                co_return co_await counts.folderCountTitle(uuid);
            case QVObjectType::context:
                co_return co_await counts.contextCountTitle(uuid);
            default:
                co_return co_await counts.projectCountTitle(uuid);
            }
        };
        return WidgetDataMapper(services);
    }
    // Shares the source with mapper(), so a use case finds its objects and maps them from the same
    // data.
    ObjectListDependencies lists()
    {
        ObjectListDependencies dependencies;
        dependencies.tasks = std::make_shared<TaskDataRepository>(source);
        dependencies.projects = std::make_shared<ProjectDataRepository>(source);
        dependencies.folders = std::make_shared<FolderDataRepository>(source);
        dependencies.contexts = std::make_shared<ContextDataRepository>(source);
        dependencies.sortings = std::make_shared<SortingDataRepository>(source);
        dependencies.settings = settings;
        dependencies.rows = rowDependencies();
        return dependencies;
    }
    // For values only, since parsing loses the key order. A missing key reads as undefined, for
    // which isNull() is false, so the null checks below also prove that the key was written.
    static QJsonObject json(const WidgetListItemData &row)
    {
        return QJsonDocument::fromJson(row.toJson().toUtf8()).object();
    }
    // Keeps the order of the row's chips; a caller that does not care about the order has to sort.
    static QStringList chips(const WidgetListItemData &row)
    {
        QStringList uuids;
        for (const WLIContextData &chip : row.contexts)
            uuids.append(chip.uuid);
        return uuids;
    }
};

TEST_F(WidgetRowsTest, AFolderRowCarriesOnlyItsNameCountAndFlags)
{
    QVFolder f = object<QVFolder>(QStringLiteral("f"));
    f.memo = QStringLiteral("note");
    f.isFavorite = true;
    save(f);
    // The one project inside the folder, which gives the count title "1 project".
    project(QStringLiteral("p"), QStringLiteral("f"));

    const WidgetListItemData row = await(mapper().mapFolder(f));
    const QString text = row.toJson();
    // The widgets read the keys in this order.
    QStringList keys;
    for (const QString &key : { "uuid", "title", "hasMemo", "objectType", "parentUuid", "parentTitle",
                                "datesTitle", "childCountTitle", "iconId", "isComplete", "isFavorite",
                                "isOverdue", "isAlsoAvailable", "isRecurrent", "hasReminders", "contexts" })
        keys.append(key);
    // Starting at -1 makes a missing key fail even in first place: indexOf then returns -1, which
    // is not greater than -1.
    int position = -1;
    for (const QString &key : keys) {
        // The quotes and the colon make this match a whole key, not a value or part of a longer
        // key.
        const int at = text.indexOf(QLatin1Char('"') + key + QStringLiteral("\":"));
        EXPECT_GT(at, position) << key.toStdString();
        position = at;
    }
    const QJsonObject object = json(row);
    EXPECT_EQ(object.value("objectType"), 0);
    EXPECT_EQ(object.value("hasMemo"), true);
    EXPECT_EQ(object.value("isFavorite"), true);
    EXPECT_EQ(object.value("childCountTitle"), QStringLiteral("1 project"));
    // A folder has none of these, so they are null and not false; a task's isComplete, by
    // contrast, is false.
    for (const char *key : { "parentUuid", "parentTitle", "datesTitle", "iconId", "isComplete", "isOverdue",
                             "isAlsoAvailable", "isRecurrent", "hasReminders" })
        EXPECT_TRUE(object.value(QLatin1String(key)).isNull()) << key;
    // Without contexts the row still carries an empty array, not null.
    EXPECT_EQ(object.value("contexts"), QJsonArray());
}

TEST_F(WidgetRowsTest, DatedRowsTellOverdueAndAlsoAvailableByTheirDates)
{
    project(QStringLiteral("p"));
    struct Case
    {
        const char *uuid;
        std::optional<QDateTime> start;
        std::optional<QDateTime> end;
        // No value expects null in the JSON, which is the case without an end date; false expects
        // an end date that has not passed.
        std::optional<bool> overdue;
        bool alsoAvailable;
        bool hasDates;
    };
    // Seen from 12:00 on the 5th: a start on the 4th without an end is also available but has no
    // overdue state. An end on the 6th is also available and not overdue, one on the 4th at 10:00
    // is overdue, and one today at 18:00 is neither.
    const QList<Case> cases {
        { "undated", std::nullopt, std::nullopt, std::nullopt, false, false },
        { "startOnly", at(4, 9), std::nullopt, std::nullopt, true, true },
        { "tomorrow", std::nullopt, at(6, 10), false, true, true },
        { "yesterday", std::nullopt, at(4, 10), true, false, true },
        { "laterToday", std::nullopt, at(5, 18), false, false, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.uuid);
        const QVTask task =
            storedTask(ObjectsTest::task(QLatin1String(c.uuid), c.start, c.end), QStringLiteral("p"));
        const QJsonObject row = json(await(mapper().mapTask(task)));
        EXPECT_EQ(row.value("objectType"), 3);
        // Checked apart from the value, so that null can't be taken for false.
        EXPECT_EQ(row.value("isOverdue").isNull(), !c.overdue.has_value());
        if (c.overdue)
            EXPECT_EQ(row.value("isOverdue"), *c.overdue);
        EXPECT_EQ(row.value("isAlsoAvailable"), c.alsoAvailable);
        EXPECT_EQ(row.value("datesTitle").isString(), c.hasDates);
        EXPECT_EQ(row.value("isRecurrent"), false);
        EXPECT_EQ(row.value("hasReminders"), false);
        EXPECT_EQ(row.value("isComplete"), false);
        EXPECT_EQ(row.value("parentUuid"), QStringLiteral("p"));
        EXPECT_EQ(row.value("parentTitle"), QStringLiteral("p"));
        EXPECT_TRUE(row.value("childCountTitle").isNull());
        EXPECT_TRUE(row.value("iconId").isNull());
    }

    QVFolder f = object<QVFolder>(QStringLiteral("f"));
    save(f);
    // A project row differs from a task row in two ways: isRecurrent is null where a task has
    // false, and there is a child count title where a task has null.
    const QVProject inFolder = project(QStringLiteral("inFolder"), QStringLiteral("f"));
    const QJsonObject projectRow = json(await(mapper().mapProject(inFolder)));
    EXPECT_EQ(projectRow.value("objectType"), 2);
    EXPECT_TRUE(projectRow.value("isRecurrent").isNull());
    EXPECT_EQ(projectRow.value("parentTitle"), QStringLiteral("f"));
    EXPECT_TRUE(projectRow.value("childCountTitle").isString());
}

// Covers three requests over the same two tasks: an ordinary context, a coloured one and the tasks
// without a context.
TEST_F(WidgetRowsTest, AContextListLeavesOutItsOwnChipButAColourOneStays)
{
    context(QStringLiteral("work"));
    context(QStringLiteral("sub"), QStringLiteral("work"));
    QVTask tagged = ObjectsTest::task(QStringLiteral("tagged"), std::nullopt, at(5, 15));
    // The test creates "work" itself but not "red", which is still expected back as a coloured
    // chip.
    tagged.contextUuids = { QStringLiteral("work"), QStringLiteral("red") };
    storedTask(tagged);
    storedTask(ObjectsTest::task(QStringLiteral("bare"), std::nullopt, at(5, 16)));

    const QList<WidgetListItemData> work =
        await(GetContextItemsUseCase(QStringLiteral("work"), lists(), mapper()).call());
    // The child context comes first, then the tagged task; "bare" has no context and stays out.
    // The assertion also guards the indexing below.
    ASSERT_EQ(work.size(), 2);
    EXPECT_EQ(work[0].uuid, QStringLiteral("sub"));
    EXPECT_EQ(work[0].objectType, int(QVObjectType::context));
    // The task has both contexts, but "work" is the list being shown, so only "red" is left.
    EXPECT_EQ(chips(work[1]), QStringList { QStringLiteral("red") });
    ASSERT_EQ(work[1].contexts.size(), 1);
    EXPECT_TRUE(work[1].contexts.first().isColored);

    const QList<WidgetListItemData> red =
        await(GetContextItemsUseCase(QStringLiteral("red"), lists(), mapper()).call());
    ASSERT_EQ(red.size(), 1);
    QStringList redChips = chips(red[0]);
    // Sorted because only the set of chips matters here: "red" stays even in its own list.
    redChips.sort();
    EXPECT_EQ(redChips, (QStringList { QStringLiteral("red"), QStringLiteral("work") }));

    // The tasks without context: tasks only.
    const QList<WidgetListItemData> none =
        await(GetContextItemsUseCase(QStringLiteral("no_context"), lists(), mapper()).call());
    QStringList uuids;
    for (const WidgetListItemData &row : none) {
        // The contexts "work" and "sub" exist but may not turn up as rows here.
        EXPECT_EQ(row.objectType, int(QVObjectType::task));
        uuids.append(row.uuid);
    }
    EXPECT_EQ(uuids, QStringList { QStringLiteral("bare") });
}

// Two tasks are stored in the project and one row is expected: the completed one drops out,
// although its end date is still ahead.
TEST_F(WidgetRowsTest, AProjectListShowsItsOpenTasks)
{
    project(QStringLiteral("p"));
    storedTask(ObjectsTest::task(QStringLiteral("open"), std::nullopt, at(5, 15)), QStringLiteral("p"));
    QVTask done = ObjectsTest::task(QStringLiteral("done"), std::nullopt, at(5, 16));
    done.state = QVObjectState::completed;
    storedTask(done, QStringLiteral("p"));

    const QList<WidgetListItemData> rows =
        await(GetProjectItemsUseCase(QStringLiteral("p"), lists(), mapper()).call());
    // Stops the test on an empty list, where first() would not be valid.
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().uuid, QStringLiteral("open"));
}

} // namespace

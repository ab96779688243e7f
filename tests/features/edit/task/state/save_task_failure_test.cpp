/*
 * Checks that saving an edited task is all or nothing. SetUp stores a task and builds one request
 * whose save writes into the six listed tables and the file store. The test then plants SQLite
 * triggers that abort writes in one table at a time, runs the save, and compares tables, files,
 * broadcasts and usage events with how they were before. A last run without triggers proves that
 * the request does reach each table, so no failing round passed for lack of a write.
 */
#include "features/edit/task/save_task_use_case.h"
#include "features/shared/file_drop/save_files_usecase.h"
#include "support/task_editor_fixture.h"

#include <gtest/gtest.h>

using testing_support::await;

namespace {

// Drives both the planted failures and the comparisons, so a table left out here would be neither
// broken nor checked.
const QStringList writtenTables { "Task", "Event", "Checklist", "Sorting", "Resource", "Resources_Objects" };

// A save that writes into every table it touches: a synchronised daily task whose end moves three
// days on, switched off, with a checklist item and its order, a new file, a link and an unlink.
class SaveTaskFailureTest : public TaskEditorTest
{
protected:
    void SetUp() override
    {
        TaskEditorTest::SetUp();
        QVTask value =
            recurring(QStringLiteral("series"), at(10, 8), at(10, 9), Repetition(RepetitionType::daily));
        value.isSynced = true;
        storedTask(value);
        // Read back because the link row below needs the internal id, and the request has to carry
        // the task as stored.
        const QVTask series = *stored<QVTask>(QStringLiteral("series"));
        chosen = imported(QStringLiteral("chosen.pdf"), "chosen");
        const QVResource removed = imported(QStringLiteral("removed.pdf"), "removed");
        exec(QStringLiteral(
                 "INSERT INTO Resources_Objects(resource_id, object_id, object_type) VALUES (%1, %2, %3)")
                 .arg(*removed.internalId)
                 .arg(*series.internalId)
                 .arg(enumCode(QVObjectType::task)));

        request.title = QStringLiteral("Renamed");
        request.parentUuid = series.parentUuid;
        request.isActive = false;
        request.startDate = at(13, 8);
        request.endDate = at(13, 9);
        request.openedDayDate = at(13);
        request.repetition = series.repetition;
        request.task = series;
        request.checklists = { ChecklistItemData(series.uuid, QStringLiteral("pack")) };
        // The order names the uuid the item got when it was built, so the checklist has to be set
        // first.
        request.checklistSortOrder = { request.checklists.first().uuid };
        request.newFiles = { sourceFile(QStringLiteral("new.txt"), "new") };
        request.linkedResources = { chosen };
        request.unlinkedResources = { removed };
    }
    QVResource imported(const QString &name, const QByteArray &content)
    {
        SaveFilesUsecase import(importServices());
        import.files = { sourceFile(name, content) };
        await(import.exec());
        // Resources are looked up by the SHA-256 of their content, so each imported file needs
        // bytes of its own.
        return *resource(sha256(content));
    }
    QList<QVariantMap> snapshot(const QString &table)
    {
        // Sorting by the first three columns keeps the comparison independent of the order in
        // which SQLite returns the rows.
        return rows(QStringLiteral("SELECT * FROM \"%1\" ORDER BY 1, 2, 3").arg(table));
    }
    // Plants three triggers, such as abort_Task_INSERT, that raise an error before a row is
    // touched. They stay in the schema until allowWrites drops them by the same names.
    void abortWrites(const QString &table)
    {
        for (const QString &kind :
             { QStringLiteral("INSERT"), QStringLiteral("UPDATE"), QStringLiteral("DELETE") })
            exec(
                QStringLiteral("CREATE TRIGGER \"abort_%1_%2\" BEFORE %2 ON \"%1\" BEGIN SELECT RAISE(ABORT, "
                               "'planted failure'); END")
                    .arg(table, kind));
    }
    void allowWrites(const QString &table)
    {
        for (const QString &kind :
             { QStringLiteral("INSERT"), QStringLiteral("UPDATE"), QStringLiteral("DELETE") })
            exec(QStringLiteral("DROP TRIGGER \"abort_%1_%2\"").arg(table, kind));
    }
    QCoro::Task<SaveTaskUseCase::Result> run()
    {
        return SaveTaskUseCase({ services.commands, services.files }, request).call();
    }

    QVResource chosen { QVResourceType::file, {}, {}, std::nullopt };
    SaveTaskRequest request;
};

} // namespace

TEST_F(SaveTaskFailureTest, AWriteThatFailsInAnyTableLeavesEveryTableAndTheStoreAsTheyWere)
{
    // Taken once, so anything a failed save leaves behind also shows up in the later rounds.
    QHash<QString, QList<QVariantMap>> before;
    for (const QString &table : writtenTables)
        before.insert(table, snapshot(table));
    const QStringList filesBefore = storedFiles();

    for (const QString &failing : writtenTables) {
        SCOPED_TRACE(failing.toStdString());
        abortWrites(failing);
        broadcasts.clear();
        usageEvents.clear();
        EXPECT_ANY_THROW(await(run()));
        for (const QString &table : writtenTables)
            EXPECT_EQ(snapshot(table), before.value(table)) << table.toStdString();
        EXPECT_EQ(storedFiles(), filesBefore);
        EXPECT_TRUE(broadcasts.isEmpty());
        EXPECT_TRUE(usageEvents.isEmpty());
        // Without this the next round could still fail on the earlier table and would prove
        // nothing about its own.
        allowWrites(failing);
    }

    // Without a planted failure the same save writes into every one of those tables, once.
    broadcasts.clear();
    const SaveTaskUseCase::Result result = await(run());
    for (const QString &table : writtenTables)
        EXPECT_NE(snapshot(table), before.value(table)) << table.toStdString();
    // Only new.txt adds a file: chosen.pdf and removed.pdf were stored in SetUp, and unlinking a
    // resource deletes no file.
    EXPECT_EQ(storedFiles().size(), filesBefore.size() + 1);
    EXPECT_TRUE(result.completed);
    // One announcement naming every kind it wrote.
    EXPECT_EQ(broadcasts,
              (QList<std::pair<QVObjectType, EventType>> { { QVObjectType::task, EventType::none },
                                                           { QVObjectType::checklist, EventType::none },
                                                           { QVObjectType::resource, EventType::none } }));
    EXPECT_EQ(usageEvents, QList<AnalyticsEventType> { AnalyticsEventType::taskCompletion });
}

/*
 * Writes rows straight into a test database and reads them back through the repositories, or
 * through the source itself, to check what comes back for a group of tasks. The helpers fill the
 * checklist and attachment tables. Each test first creates tasks, since the numeric ids returned
 * there are what the other rows and the queries refer to, then adds decoys that the read has to
 * leave out.
 */
#include "core/data/repository/checklist_data_repository.h"
#include "core/data/repository/resource_data_repository.h"
#include "core/domain/model/qv_checklist.h"
#include "core/domain/model/qv_task.h"
#include "support/reads_fixture.h"

using testing_support::await;

// The reads that the row builder makes once for a whole list.
class BatchedReadsTest : public ReadsTest
{
protected:
    // The day is cut to its start before it is stored, and no day gives a null task_date. The
    // title repeats the uuid.
    void item(const QString &uuid, qint64 taskId, int state, std::optional<QDateTime> day)
    {
        insert(QStringLiteral("Checklist"),
               { { QStringLiteral("uuid"), uuid },
                 { QStringLiteral("parent_id"), taskId },
                 { QStringLiteral("title"), uuid },
                 { QStringLiteral("task_date"), day ? instant(DateTimeExt::startOfDay(*day)) : QVariant() },
                 { QStringLiteral("state"), state },
                 { QStringLiteral("changed_date"), 100 } });
    }
    // Two rows make an attachment: the resource, and a link that carries the id returned by the
    // first insert, so the order matters. The object type is stored beside the task id and decides
    // whether the link counts for a task.
    void attach(const QString &uuid, qint64 taskId, int objectType = 3)
    {
        const qint64 resource = insert(QStringLiteral("Resource"),
                                       { { QStringLiteral("uuid"), uuid },
                                         { QStringLiteral("type"), 0 },
                                         { QStringLiteral("metadata"), QStringLiteral("{}") },
                                         { QStringLiteral("changed_date"), 100 },
                                         { QStringLiteral("creation_date"), 100 },
                                         { QStringLiteral("state"), 1 } });
        insert(QStringLiteral("Resources_Objects"),
               { { QStringLiteral("resource_id"), resource },
                 { QStringLiteral("object_id"), taskId },
                 { QStringLiteral("object_type"), objectType } });
    }
};

TEST_F(BatchedReadsTest, ChecklistItemsOfManyTasksAndOccurrences)
{
    const qint64 oneOff = task(QStringLiteral("one-off"));
    const qint64 series = task(QStringLiteral("series"));
    const qint64 other = task(QStringLiteral("other"));
    item(QStringLiteral("plain-open"), oneOff, 0, std::nullopt);
    item(QStringLiteral("plain-done"), oneOff, 2, std::nullopt);
    // State 1 must be missing from the result, while states 0 and 2 both stay.
    item(QStringLiteral("plain-deleted"), oneOff, 1, std::nullopt);
    item(QStringLiteral("dated-of-one-off"), oneOff, 0, at(5));
    item(QStringLiteral("fifth"), series, 0, at(5));
    item(QStringLiteral("sixth"), series, 0, at(6));
    item(QStringLiteral("not-asked"), other, 0, std::nullopt);

    // Each task is asked for with its own day or none. Day 5 at 17:45 has to find the item stored
    // at the start of day 5, and not the one of day 6.
    const QHash<qint64, QList<QVChecklist>> items =
        await(ChecklistDataRepository(source).getChecklistsByTasks(
            { { oneOff, std::nullopt }, { series, at(5, 17, 45) } }));
    EXPECT_EQ(items.size(), 2);
    // No day means undated items only, so the dated item of the same task is left out.
    EXPECT_EQ(uuids(items.value(oneOff)), (QStringList { "plain-done", "plain-open" }));
    EXPECT_EQ(uuids(items.value(series)), QStringList { "fifth" });
    // The row holds only the numeric parent id, so the uuid has to come from the task.
    EXPECT_EQ(items.value(series).value(0).parentUuid, "series");
    EXPECT_TRUE(await(ChecklistDataRepository(source).getChecklistsByTasks({})).isEmpty());
}

TEST_F(BatchedReadsTest, TasksWithAttachments)
{
    const qint64 linked = task(QStringLiteral("linked"));
    const qint64 bare = task(QStringLiteral("bare"));
    const qint64 otherKind = task(QStringLiteral("other-kind"));
    attach(QStringLiteral("r1"), linked);
    attach(QStringLiteral("r2"), linked);
    // Same kind of id but object type 2, so this task must not be reported. The two links of the
    // first task still give one id, as the result is a set.
    attach(QStringLiteral("r3"), otherKind, 2);
    EXPECT_EQ(await(ResourceDataRepository(source).getTaskIdsWithResources({ linked, bare, otherKind })),
              QSet<qint64> { linked });
    EXPECT_TRUE(await(ResourceDataRepository(source).getTaskIdsWithResources({})).isEmpty());
}

TEST_F(BatchedReadsTest, ContextsOfATaskInTheOrderTheyWereGiven)
{
    for (const char *uuid : { "c1", "c2", "c3" })
        object(QStringLiteral("Context"), QLatin1String(uuid));
    const qint64 tagged = task(QStringLiteral("tagged"));
    // This order differs from both the creation order and the alphabetical one, so a read sorted
    // either way would fail.
    link(QStringLiteral("Task"), tagged, { "c3", "c1", "c2" });
    EXPECT_EQ(await(source->getObject<QVTask>(QStringLiteral("tagged")))->contextUuids,
              (QStringList { "c3", "c1", "c2" }));
}

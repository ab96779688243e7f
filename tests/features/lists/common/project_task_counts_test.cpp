/*
 * Stores projects with different mixes of one-off tasks and series, then compares the open task
 * counts from ChildCountGetter with the expected ones. The fixture's helpers build the tasks, and
 * the two helpers here change a task's state or status before it is stored. The same data is
 * counted twice, without and with archived tasks, and the results are translated from internal ids
 * to uuids so that a failure is readable.
 */
#include "core/domain/model/qv_project.h"
#include "features/lists/common/child_count_getter.h"
#include "support/lists_database_fixture.h"

using testing_support::await;

namespace {

class ProjectTaskCountsTest : public ListsDatabaseTest
{
protected:
    QVTask done(QVTask task)
    {
        task.state = QVObjectState::completed;
        task.completionDate = at(4);
        return task;
    }
    QVTask withStatus(QVTask task, QVObjectStatus status)
    {
        task.objectStatus = status;
        return task;
    }
};

// Projects with and without series: one-off tasks count while open with the default status (and
// archived ones where asked, for projects without series); a series counts once while it has an
// open occurrence.
TEST_F(ProjectTaskCountsTest, OpenOneOffTasksAndSeriesWithAnOpenOccurrence)
{
    const Repetition daily(RepetitionType::daily);
    // Daily, every day, for two occurrences: a series that starts on the 3rd ends on the 4th.
    const Repetition twice(RepetitionType::daily, 1, 2);
    QList<QVProject> projects;
    for (const char *uuid : { "plain", "mixed", "only-series", "over", "empty", "archived" })
        projects.append(project(QString::fromLatin1(uuid)));

    storedTask(task(QStringLiteral("plain-1"), at(5)), QStringLiteral("plain"));
    storedTask(task(QStringLiteral("plain-2"), at(6)), QStringLiteral("plain"));
    storedTask(done(task(QStringLiteral("plain-done"), at(4))), QStringLiteral("plain"));
    storedTask(withStatus(task(QStringLiteral("plain-cancelled")), QVObjectStatus::cancelled),
               QStringLiteral("plain"));

    // Two of these five count: the open one-off task and the open series. The done task, the
    // archived one and the completed series do not.
    storedTask(task(QStringLiteral("mixed-1"), at(5)), QStringLiteral("mixed"));
    storedTask(done(task(QStringLiteral("mixed-done"))), QStringLiteral("mixed"));
    storedTask(withStatus(task(QStringLiteral("mixed-archived")), QVObjectStatus::archived),
               QStringLiteral("mixed"));
    storedTask(recurring(QStringLiteral("mixed-series"), at(5, 9), at(5, 10), daily),
               QStringLiteral("mixed"));
    storedTask(done(recurring(QStringLiteral("mixed-finished"), at(1, 9), at(1, 10), daily)),
               QStringLiteral("mixed"));

    storedTask(recurring(QStringLiteral("series-a"), at(5, 9), at(5, 10), daily),
               QStringLiteral("only-series"));
    storedTask(recurring(QStringLiteral("series-b"), at(6, 9), at(6, 10), daily),
               QStringLiteral("only-series"));

    // Both occurrences of a series of two are done: nothing open is left.
    storedTask(recurring(QStringLiteral("two-days"), at(3, 9), at(3, 10), twice), QStringLiteral("over"));
    // One event for each day of the series, the 3rd and the 4th, uses up both occurrences. The
    // project's count of 1 then comes from "over-1" alone.
    saveEvent(QStringLiteral("two-days"), at(3));
    saveEvent(QStringLiteral("two-days"), at(4));
    storedTask(task(QStringLiteral("over-1"), at(7)), QStringLiteral("over"));

    storedTask(withStatus(task(QStringLiteral("archived-1")), QVObjectStatus::archived),
               QStringLiteral("archived"));
    storedTask(task(QStringLiteral("archived-2")), QStringLiteral("archived"));

    auto counts = [&](bool allowArchived) {
        const QHash<qint64, qint64> byId = await(ChildCountGetter::getTaskCountMap(
            locate<TaskRepository>(), locate<EventRepository>(), projects, allowArchived));
        // The map is keyed by internal id and may have no entry for a project without open tasks;
        // the default turns that into 0, as for "empty".
        QHash<QString, qint64> byUuid;
        for (const QVProject &project : std::as_const(projects))
            byUuid.insert(project.uuid, byId.value(*project.internalId, 0));
        return byUuid;
    };
    const QHash<QString, qint64> expected = { { "plain", 2 }, { "mixed", 2 }, { "only-series", 2 },
                                              { "over", 1 },  { "empty", 0 }, { "archived", 1 } };
    EXPECT_EQ(counts(false), expected);
    QHash<QString, qint64> withArchived = expected;
    // Only "archived" rises, from 1 to 2. "mixed" has an archived task as well but stays at 2,
    // because it also holds series.
    withArchived.insert(QStringLiteral("archived"), 2);
    EXPECT_EQ(counts(true), withArchived);
}

} // namespace

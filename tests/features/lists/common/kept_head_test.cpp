#include "core/data/mapper/row_codes.h"
#include "core/domain/model/task_list_head.h"
#include "core/domain/util/date_time_ext.h"
#include "core/presentation/widgets/lists/list_info.h"
#include "features/lists/common/get_context_list_use_case.h"
#include "features/lists/common/get_project_list_use_case.h"
#include "support/project_lists_fixture.h"

#include <algorithm>
#include <functional>
#include <random>

using testing_support::await;

namespace {

// A list's head kept across task writes (its series kept while no series was written) reads the
// same as a head read afresh, whatever the writes were.
class KeptHeadTest : public ProjectListsTest
{
protected:
    static constexpr qsizetype kRows = 10;

    // What a head shows of its tasks, in its order.
    static QString describe(const TaskListHead &head)
    {
        QStringList lines { QStringLiteral("open %1 of %2, series left %3")
                                .arg(head.openOneOffs)
                                .arg(head.openOneOffCount)
                                .arg(head.seriesRowsLeft) };
        for (const QVTask &task : head.tasks)
            lines.append(QStringLiteral("%1 '%2' state %3 status %4 parent %5 end %6 series %7 contexts %8")
                             .arg(task.uuid, task.title)
                             .arg(int(task.state))
                             .arg(int(task.objectStatus))
                             .arg(task.parentUuid.value_or(QString()))
                             .arg(task.endDate ? task.endDate->toString(Qt::ISODate) : QString())
                             .arg(task.repetition.has_value())
                             .arg(task.contextUuids.join(u',')));
        return lines.join(u'\n');
    }

    using HeadRead = std::function<QCoro::Task<TaskListHead>(DatabaseDataSource &)>;

    static QCoro::Task<> readIn(std::shared_ptr<DataSource> tx, HeadRead read,
                                std::shared_ptr<TaskListHead> into)
    {
        *into = co_await read(*std::static_pointer_cast<DatabaseDataSource>(tx));
    }

    // The head of the tasks without a context; one the order of whose parents SQL cannot tell is
    // told apart by its count.
    static QCoro::Task<TaskListHead> noContextHead(DatabaseDataSource &data)
    {
        std::optional<TaskListHead> head = co_await data.getNoContextTaskHead(kRows);
        co_return head ? std::move(*head) : TaskListHead { .openOneOffCount = -1 };
    }

    // Whether a task of `after` holds the very title text of the same task in `before`.
    static bool sharesATitle(const TaskListHead &before, const TaskListHead &after)
    {
        QHash<QString, const QChar *> titles;
        for (const QVTask &task : before.tasks)
            titles.insert(task.uuid, task.title.constData());
        return std::ranges::any_of(after.tasks, [&](const QVTask &task) {
            return !task.title.isEmpty() && titles.value(task.uuid) == task.title.constData();
        });
    }

    // The head read inside a transaction, which keeps nothing and finds nothing kept.
    TaskListHead fresh(const HeadRead &read)
    {
        auto into = std::make_shared<TaskListHead>();
        await(source->transaction(
            [read, into](std::shared_ptr<DataSource> tx) { return readIn(std::move(tx), read, into); }));
        return *into;
    }
};

TEST_F(KeptHeadTest, AHeadKeptAcrossTaskWritesEqualsAFreshRead)
{
    project("garden");
    project("shed");
    project("attic");
    object("Context", "errands");
    object("Context", "priority_1");
    std::mt19937 random(87);
    QList<qint64> tasks;
    int added = 0;
    const auto add = [&](bool series) {
        const QString uuid = QStringLiteral("task_%1").arg(added++);
        const QString parent = QStringList { "garden", "shed", "vorn_box" }[int(random() % 3)];
        ColumnMap extra { { "title", QStringLiteral("Task %1").arg(random() % 20) },
                          { "creation_date", 100 + int(random() % 3) } };
        if (random() % 2)
            extra.insert("end_date", wallClock(at(1 + int(random() % 4), 9)));
        if (series) {
            extra.insert("repetition", *repetitionToString(Repetition(RepetitionType::daily)));
            // Dated series place their rows by their events.
            if (extra.contains("end_date"))
                extra.insert("start_date", wallClock(at(1, 8)));
        }
        const qint64 id = taskIn(parent, uuid, extra);
        if (random() % 2)
            link("Task", id, { QStringLiteral("errands") });
        tasks.append(id);
    };
    for (int i = 0; i < 50; ++i)
        add(i % 6 == 0);

    const auto byParent = [](const QString &parent, std::optional<QVSortingType> type = std::nullopt) {
        return [parent, type](DatabaseDataSource &data) {
            return data.getTaskHeadByParent(parent, { QVObjectStatus::defaultStatus },
                                            { QVObjectStatus::defaultStatus, QVObjectStatus::cancelled },
                                            type, {}, kRows);
        };
    };
    const struct
    {
        const char *name;
        HeadRead read;
    } lists[] = {
        // An order that SQL gives descending.
        { "project, newest first", byParent(QStringLiteral("garden"), QVSortingType::creationDateDesc) },
        { "inbox", byParent(QStringLiteral("vorn_box")) },
        { "context",
          [](DatabaseDataSource &data) {
              return data.getTaskHeadByContext(QStringLiteral("errands"), std::nullopt, {}, kRows);
          } },
        { "no context", noContextHead },
        { "without priority",
          [](DatabaseDataSource &data) { return data.getTaskHeadWithoutPriority(kRows); } },
    };
    const QString repetition = *repetitionToString(Repetition(RepetitionType::weekly));
    const std::function<void(qint64)> writes[] = {
        [&](qint64 id) {
            exec(QStringLiteral("UPDATE Task SET title = ? WHERE internal_id = ?"),
                 { QStringLiteral("Task %1").arg(random() % 20), id });
        },
        [&](qint64 id) { exec(QStringLiteral("UPDATE Task SET state = 2 WHERE internal_id = ?"), { id }); },
        [&](qint64 id) { exec(QStringLiteral("UPDATE Task SET state = 0 WHERE internal_id = ?"), { id }); },
        // Moved to another project: "attic", empty at first, comes first among them once it holds
        // a task; a project that does not exist leaves the order of the parents unknown.
        [&](qint64 id) {
            const int to = int(random() % 9);
            exec(QStringLiteral("UPDATE Task SET parent_id = COALESCE((SELECT internal_id FROM Project WHERE "
                                "uuid = ?), 999999) WHERE internal_id = ?"),
                 { to == 8 ? QStringLiteral("missing")
                           : QStringList { "garden", "shed", "vorn_box", "attic" }[to % 4],
                   id });
        },
        [&](qint64 id) {
            exec(QStringLiteral("UPDATE Task SET end_date = ? WHERE internal_id = ?"),
                 { wallClock(at(1 + int(random() % 4), 9)), id });
        },
        [&](qint64 id) {
            exec(QStringLiteral("UPDATE Task SET repetition = ? WHERE internal_id = ?"), { repetition, id });
        },
        [&](qint64 id) {
            exec(QStringLiteral("UPDATE Task SET repetition = NULL WHERE internal_id = ?"), { id });
        },
        [&](qint64 id) {
            if (random() % 2)
                link("Task", id, { QStringLiteral("errands") });
            else
                exec(QStringLiteral("DELETE FROM Contexts_Tasks WHERE task_id = ?"), { id });
        },
        // As a save writes a task's links: removed and made again.
        [&](qint64 id) {
            exec(QStringLiteral("DELETE FROM Contexts_Tasks WHERE task_id = ?"), { id });
            link("Task", id, { QStringLiteral("errands") });
        },
        [&](qint64 id) { link("Task", id, { QStringLiteral("priority_1") }); },
        // A done or skipped day of a dated series moves its open row on by a day; its days taken
        // back move it back.
        [&](qint64) {
            const QList<QVariantMap> series = rows(QStringLiteral(
                "SELECT uuid, end_date, (SELECT COUNT(*) FROM Event WHERE object_uuid = Task.uuid) AS days "
                "FROM Task WHERE repetition IS NOT NULL AND start_date IS NOT NULL AND end_date IS NOT "
                "NULL"));
            if (series.isEmpty())
                return;
            const QVariantMap &chosen = series[qsizetype(random() % series.size())];
            const QString uuid = chosen.value(QStringLiteral("uuid")).toString();
            if (random() % 4 == 0) {
                exec(QStringLiteral("DELETE FROM Event WHERE object_uuid = ?"), { uuid });
                return;
            }
            const QDateTime anchor =
                row_codes::wallClock(chosen.value(QStringLiteral("end_date")).toLongLong());
            event(uuid, random() % 2 ? QVEventType::completed : QVEventType::skipped,
                  DateTimeExt::startOfDay(anchor).addDays(chosen.value(QStringLiteral("days")).toLongLong()));
        },
        [&](qint64 id) {
            exec(QStringLiteral("DELETE FROM Task WHERE internal_id = ?"), { id });
            tasks.removeOne(id);
        },
        [&](qint64) { add(random() % 4 == 0); },
    };
    // The head without a context read before, kept alive so that no later text takes the place of
    // its own.
    TaskListHead noContextBefore = await(noContextHead(*source));
    int noContextMended = 0;
    for (const auto &list : lists)
        await(list.read(*source));
    for (int step = 0; step < 300; ++step) {
        writes[random() % std::size(writes)](tasks[qsizetype(random() % tasks.size())]);
        for (const auto &list : lists) {
            SCOPED_TRACE(QStringLiteral("%1 after write %2")
                             .arg(QString::fromLatin1(list.name))
                             .arg(step)
                             .toStdString());
            const quint64 statements = source->executor().statementCount();
            const TaskListHead read = await(list.read(*source));
            ASSERT_EQ(describe(read).toStdString(), describe(fresh(list.read)).toStdString());
            if (QByteArray(list.name) != "no context")
                continue;
            // A head mended from the rows written hands on the tasks it kept: their titles are the
            // same texts, where a read of the list again makes every one anew.
            if (source->executor().statementCount() > statements && sharesATitle(noContextBefore, read))
                ++noContextMended;
            noContextBefore = read;
        }
    }
    // About 290 of the 300 reads after a write here; without a mend none.
    EXPECT_GT(noContextMended, 150) << noContextMended;
}

// The list of tasks without a context shows no folder: its head outlasts a folder's write, and no
// other.
TEST_F(KeptHeadTest, TheHeadWithoutAContextOutlastsFolderWritesOnly)
{
    const qint64 folder = folderRow(QStringLiteral("yard"));
    project("garden", inFolder(QStringLiteral("yard")));
    object("Context", "errands");
    QList<qint64> tasks;
    for (int i = 0; i < 30; ++i)
        tasks.append(taskIn(i % 2 ? "garden" : "vorn_box", QStringLiteral("task_%1").arg(i),
                            { { "end_date", wallClock(at(1 + i % 4, 9)) } }));
    const struct
    {
        const char *write;
        std::function<void()> run;
        bool readsAgain;
    } cases[] = {
        { "a folder renamed",
          [&] { exec(QStringLiteral("UPDATE Folder SET title = 'barn' WHERE internal_id = ?"), { folder }); },
          false },
        { "a task given an end",
          [&] {
              exec(QStringLiteral("UPDATE Task SET end_date = ? WHERE internal_id = ?"),
                   { wallClock(at(1)), tasks[7] });
          },
          true },
        { "a task linked", [&] { link("Task", tasks[3], { QStringLiteral("errands") }); }, true },
        { "the context deleted", [&] { exec(QStringLiteral("DELETE FROM Context")); }, true },
        { "a project added", [&] { project("allotment"); }, true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.write);
        await(noContextHead(*source));
        c.run();
        const quint64 before = source->executor().statementCount();
        const QString kept = describe(await(noContextHead(*source)));
        EXPECT_EQ(source->executor().statementCount() > before, c.readsAgain);
        EXPECT_EQ(kept.toStdString(), describe(fresh(noContextHead)).toStdString());
    }
}

// The head without a priority reads whole only the series whose open row can reach its last row,
// where their done and skipped days put it, and counts the others that give a row; what it keeps
// of them follows those days, the series' links to the priority contexts and their rules, while a
// one-off task's save walks no series again and moves the one-off tasks' count by its row alone.
TEST_F(KeptHeadTest, TheHeadWithoutAPriorityFollowsTheDaysOfItsSeries)
{
    project("garden");
    object("Context", "priority_1");
    for (int day = 1; day <= 14; ++day)
        dated(QStringLiteral("one_off_%1").arg(day), { std::nullopt, at(day, 9) },
              { { "parent_id", ref("Project", "garden") } });
    // More than the head reads, so that they are counted apart.
    constexpr int kUndated = 30;
    for (int i = 0; i < kUndated; ++i)
        taskIn("garden", QStringLiteral("undated_%1").arg(i));
    // Its row is on day 9, before the head's last row (day 10).
    recurring("moving", { at(9, 8), at(9, 9) }, Repetition(RepetitionType::daily),
              { { "parent_id", ref("Project", "garden") } });
    // One occurrence, after the head.
    recurring("once", { at(20, 8), at(20, 9) }, Repetition(RepetitionType::daily, 1, 1),
              { { "parent_id", ref("Project", "garden") } });
    const auto head = [](DatabaseDataSource &data) { return data.getTaskHeadWithoutPriority(kRows); };
    const auto idOf = [this](const QString &uuid) {
        return rows(QStringLiteral("SELECT internal_id FROM Task WHERE uuid = ?"), { uuid })
            .first()
            .value(QStringLiteral("internal_id"))
            .toLongLong();
    };
    const struct
    {
        const char *write;
        std::function<void()> run;
    } cases[] = {
        { "a day done: still on the head's last day",
          [&] { event("moving", QVEventType::completed, DateTimeExt::startOfDay(at(9))); } },
        { "a day skipped: past the head",
          [&] { event("moving", QVEventType::skipped, DateTimeExt::startOfDay(at(10))); } },
        { "a one-off renamed",
          [&] { exec(QStringLiteral("UPDATE Task SET title = 'renamed' WHERE uuid = 'one_off_3'")); } },
        { "its days taken back",
          [&] { exec(QStringLiteral("DELETE FROM Event WHERE object_uuid = 'moving'")); } },
        { "the only occurrence done",
          [&] { event("once", QVEventType::completed, DateTimeExt::startOfDay(at(20))); } },
        { "linked to a priority", [&] { link("Task", idOf("moving"), { QStringLiteral("priority_1") }); } },
        { "the priority's link gone",
          [&] { exec(QStringLiteral("DELETE FROM Contexts_Tasks WHERE task_id = ?"), { idOf("moving") }); } },
        { "a one-off linked to a priority",
          [&] { link("Task", idOf("undated_4"), { QStringLiteral("priority_1") }); } },
        { "the one-off's priority link gone",
          [&] {
              exec(QStringLiteral("DELETE FROM Contexts_Tasks WHERE task_id = ?"), { idOf("undated_4") });
          } },
        { "a one-off done",
          [&] { exec(QStringLiteral("UPDATE Task SET state = 2 WHERE uuid = 'one_off_5'")); } },
        { "a one-off made recurring",
          [&] {
              exec(QStringLiteral("UPDATE Task SET repetition = ? WHERE uuid = 'one_off_2'"),
                   { *repetitionToString(Repetition(RepetitionType::weekly)) });
          } },
    };
    await(head(*source));
    quint64 walkAfterDay = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.write);
        c.run();
        const quint64 before = source->executor().statementCount();
        const quint64 rowsBefore = source->executor().rowCount();
        const QString kept = describe(await(head(*source)));
        const quint64 statements = source->executor().statementCount() - before;
        const quint64 rowsRead = source->executor().rowCount() - rowsBefore;
        EXPECT_EQ(kept.toStdString(), describe(fresh(head)).toStdString());
        if (walkAfterDay == 0) {
            walkAfterDay = statements;
        } else if (QByteArray(c.write) == "a one-off renamed") {
            EXPECT_LT(statements, walkAfterDay);
            // The head's own rows and the renamed one: the count's rows are not walked again.
            EXPECT_LT(rowsRead, quint64(kRows + kUndated));
        }
    }
}

// Saving a one-off task of a context, its links written again, reads the head again but not the
// context's series; saving one of the series reads them too.
TEST_F(KeptHeadTest, SavingAOneOffTaskLeavesTheSeriesKept)
{
    project("garden");
    object("Context", "errands");
    QList<qint64> oneOffs;
    for (int i = 0; i < 30; ++i) {
        oneOffs.append(taskIn("garden", QStringLiteral("one_off_%1").arg(i)));
        link("Task", oneOffs.last(), { QStringLiteral("errands") });
    }
    const qint64 series = taskIn(
        "garden", "series", { { "repetition", *repetitionToString(Repetition(RepetitionType::daily)) } });
    link("Task", series, { QStringLiteral("errands") });
    const auto statementsAfterSaving = [&](qint64 id) {
        await(source->getTaskHeadByContext(QStringLiteral("errands"), std::nullopt, {}, kRows));
        exec(QStringLiteral("UPDATE Task SET title = title || '.' WHERE internal_id = ?"), { id });
        exec(QStringLiteral("DELETE FROM Contexts_Tasks WHERE task_id = ?"), { id });
        link("Task", id, { QStringLiteral("errands") });
        const quint64 before = source->executor().statementCount();
        const TaskListHead head =
            await(source->getTaskHeadByContext(QStringLiteral("errands"), std::nullopt, {}, kRows));
        EXPECT_TRUE(
            std::ranges::any_of(head.tasks, [&](const QVTask &task) { return *task.internalId == series; }));
        return source->executor().statementCount() - before;
    };
    EXPECT_LT(statementsAfterSaving(oneOffs.first()), statementsAfterSaving(series));
}

} // namespace

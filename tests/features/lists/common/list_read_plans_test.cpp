#include "core/domain/usecases/objects/list_order_saver.h"
#include "core/presentation/widgets/lists/list_info.h"
#include "features/lists/common/get_context_list_use_case.h"
#include "features/lists/common/get_project_list_use_case.h"
#include "features/lists/contexts/get_no_context_list_use_case.h"
#include "features/lists/daily_plan/get_day_list_use_case.h"
#include "features/lists/favorites/get_favorites_list_use_case.h"
#include "features/lists/priority_context/get_without_priority_list_use_case.h"
#include "support/project_lists_fixture.h"

#include <sqlite3.h>

#include <functional>
#include <mutex>

using testing_support::await;

namespace {

// The statements the connections of this program run while recording, with their values written in.
struct Recording
{
    std::mutex mutex;
    bool on = false;
    QStringList statements;
};

Recording &recording()
{
    static Recording shared;
    return shared;
}

int noteStatement(unsigned, void *, void *statement, void *)
{
    Recording &shared = recording();
    const std::lock_guard lock(shared.mutex);
    if (!shared.on)
        return 0;
    char *sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt *>(statement));
    if (!sql)
        return 0;
    const QString text = QString::fromUtf8(sql).trimmed();
    sqlite3_free(sql);
    if (text.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive) ||
        text.startsWith(QLatin1String("WITH"), Qt::CaseInsensitive))
        shared.statements.append(text);
    return 0;
}

int traceConnection(sqlite3 *db, const char **, const sqlite3_api_routines *)
{
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, noteStatement, nullptr);
    return SQLITE_OK;
}

// Before any connection of the test program opens.
const bool traced = (sqlite3_auto_extension(reinterpret_cast<void (*)()>(traceConnection)), true);

class ListReadPlansTest : public ProjectListsTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(traced);
        ProjectListsTest::SetUp();
        project("garden", { { "favorite", 1 } });
        object("Context", "errands");
        for (int i = 0; i < 12; ++i) {
            const QString n = QString::number(i);
            ColumnMap extra { { "favorite", i % 3 == 0 ? 1 : 0 } };
            if (i % 2)
                extra.insert("end_date", wallClock(at(1 + i, 10)));
            if (i % 5 == 4)
                extra = with(extra, completed());
            const qint64 id = taskIn(i % 4 ? "garden" : "vorn_box", "task_" + n, extra);
            if (i % 3 == 1)
                link("Task", id, { "errands" });
            if (i % 3 == 2)
                link("Task", id, { "priority1" });
        }
        recurring("series", { at(1, 9), at(1, 10) }, Repetition(RepetitionType::daily),
                  { { "parent_id", ref("Project", "garden") } });
        event("series", QVEventType::completed, at(2));
        // A file in use for years: its links were made by the hundred thousand, so that a list
        // seeks the links of its rows instead of reading them all.
        insert("Contexts_Tasks",
               { { "id", 100000 }, { "context_id", ref("Context", "errands") }, { "task_id", task("old") } });
    }

    // The steps of SQLite's plans for the statements `read` runs that walk a whole table the lists
    // read from.
    QStringList scansOf(const std::function<void()> &read)
    {
        {
            const std::lock_guard lock(recording().mutex);
            recording().statements.clear();
            recording().on = true;
        }
        read();
        QStringList statements;
        {
            const std::lock_guard lock(recording().mutex);
            recording().on = false;
            statements = recording().statements;
        }
        EXPECT_FALSE(statements.isEmpty());
        QStringList found;
        for (const QString &statement : std::as_const(statements)) {
            for (const QVariantMap &step : rows(QStringLiteral("EXPLAIN QUERY PLAN ") + statement)) {
                const QString detail = step.value(QStringLiteral("detail")).toString();
                for (const char *table : { "Task", "Project", "Event", "Contexts_Tasks" }) {
                    const QString scan = QStringLiteral("SCAN ") + QLatin1String(table);
                    if (detail == scan || detail.startsWith(scan + u' '))
                        found.append(detail + QStringLiteral("  in  ") + statement.left(300));
                }
            }
        }
        return found;
    }
};

// Every statement a list runs to open, first screen or whole, finds its rows through an index:
// none walks every task, project, event or context link.
TEST_F(ListReadPlansTest, NoListReadWalksAWholeTable)
{
    const struct
    {
        const char *name;
        std::function<void()> read;
    } reads[] = {
        { "today", [] { await(GetDayListUseCase(now(), dependencies()).get()); } },
        { "today, first screen", [] { await(GetDayListUseCase(now(), dependencies()).getFirstScreen()); } },
        { "without priority", [] { await(GetWithoutPriorityListUseCase(listDependencies()).call()); } },
        { "without priority, first screen",
          [] { await(GetWithoutPriorityListUseCase(listDependencies()).getFirstScreen()); } },
        { "inbox", [] { await(GetProjectListUseCase("vorn_box", listDependencies()).call()); } },
        { "project", [] { await(GetProjectListUseCase("garden", listDependencies()).call()); } },
        { "project, first screen",
          [] { await(GetProjectListUseCase("garden", listDependencies()).getFirstScreen()); } },
        { "context", [] { await(GetContextListUseCase("errands", listDependencies()).get()); } },
        { "context, first screen",
          [] { await(GetContextListUseCase("errands", listDependencies()).getFirstScreen()); } },
        { "favourites",
          [] { await(GetFavoritesListUseCase(listDependencies()).call(FavoriteListType::all)); } },
        { "no context", [] { await(GetNoContextListUseCase(listDependencies()).call()); } },
        { "favourites, first screen",
          [] { await(GetFavoritesListUseCase(listDependencies()).getFirstScreen(FavoriteListType::all)); } },
        // The inbox, the check for tasks of a missing project and the walk through the projects.
        { "no context, first screen",
          [] { await(GetNoContextListUseCase(listDependencies()).getFirstScreen()); } },
        // More open tasks than a screen, tying with its last row past the rows read with it, in a
        // stored order: the head, its count, its ties and the named tasks.
        { "today, first screen of a long day",
          [this] {
              for (int i = 0; i < 120; ++i)
                  dated(QStringLiteral("due_%1").arg(i), { std::nullopt, at(4, 10) },
                        { { "creation_date", 100 } });
              await(ObjectListWiring::orderSaver()->saveManualOrder(
                  QVSortingListType::dailyPlan, GetDayListUseCase::listIdOf(now()), { "due_119", "task_1" }));
              await(GetDayListUseCase(now(), dependencies()).getFirstScreen());
          } },
        // Longer than a screen, read again after a task's save (its title and its links written):
        // the heads mended by the written rows, their counts moved on by them.
        { "project and context, first screens after a save",
          [this] {
              QList<qint64> ids;
              for (int i = 0; i < 100; ++i) {
                  ids.append(taskIn("garden", QStringLiteral("long_%1").arg(i),
                                    { { "end_date", wallClock(at(2 + i % 3, 10)) } }));
                  link("Task", ids.last(), { "errands" });
              }
              const auto firstScreens = [] {
                  await(GetProjectListUseCase("garden", listDependencies()).getFirstScreen());
                  await(GetContextListUseCase("errands", listDependencies()).getFirstScreen());
              };
              firstScreens();
              exec(QStringLiteral("UPDATE Task SET title = 'saved' WHERE internal_id = ?"), { ids[3] });
              exec(QStringLiteral("DELETE FROM Contexts_Tasks WHERE task_id = ?"), { ids[3] });
              link("Task", ids[3], { "errands" });
              firstScreens();
          } },
        // The same for the tasks without a context: the walk through their parents mended.
        { "no context, first screen after a save",
          [this] {
              QList<qint64> ids;
              for (int i = 0; i < 100; ++i)
                  ids.append(taskIn("vorn_box", QStringLiteral("inbox_%1").arg(i),
                                    { { "end_date", wallClock(at(2 + i % 3, 10)) } }));
              const auto firstScreen = [] {
                  await(GetNoContextListUseCase(listDependencies()).getFirstScreen());
              };
              firstScreen();
              exec(QStringLiteral("UPDATE Task SET title = 'saved' WHERE internal_id = ?"), { ids[3] });
              link("Task", ids[3], { "errands" });
              exec(QStringLiteral("DELETE FROM Contexts_Tasks WHERE task_id = ?"), { ids[3] });
              firstScreen();
          } },
    };
    for (const auto &[name, read] : reads) {
        SCOPED_TRACE(name);
        // After a change, so that nothing kept for the data version stands in for a statement.
        exec(QStringLiteral("UPDATE Project SET title = title WHERE uuid = 'vorn_box'"));
        EXPECT_EQ(scansOf(read).join(u'\n').toStdString(), "");
    }
}

// The first screen without a priority walks its open tasks in the list's order and stops after
// them: its LIMIT statement sorts nothing, where a sort would read every open task first.
TEST_F(ListReadPlansTest, WithoutPriorityHeadStopsAfterItsRows)
{
    {
        const std::lock_guard lock(recording().mutex);
        recording().statements.clear();
        recording().on = true;
    }
    await(GetWithoutPriorityListUseCase(listDependencies()).getFirstScreen());
    QStringList statements;
    {
        const std::lock_guard lock(recording().mutex);
        recording().on = false;
        statements = recording().statements;
    }
    QStringList heads;
    for (const QString &statement : std::as_const(statements)) {
        if (statement.contains(QLatin1String(" LIMIT ")) && statement.contains(QLatin1String("\"Task\"")))
            heads.append(statement);
    }
    ASSERT_EQ(heads.size(), 1) << statements.join(u'\n').toStdString();
    QStringList plan;
    for (const QVariantMap &step : rows(QStringLiteral("EXPLAIN QUERY PLAN ") + heads.first()))
        plan.append(step.value(QStringLiteral("detail")).toString());
    const std::string steps = plan.join(u'\n').toStdString();
    EXPECT_NE(steps.find("task_open_order_index"), std::string::npos) << steps;
    EXPECT_EQ(steps.find("TEMP B-TREE FOR ORDER BY"), std::string::npos) << steps;
    EXPECT_EQ(steps.find("TEMP B-TREE FOR RIGHT PART OF ORDER BY"), std::string::npos) << steps;
}

} // namespace

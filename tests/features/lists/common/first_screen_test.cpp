#include "core/data/repository/checklist_data_repository.h"
#include "core/data/repository/context_data_repository.h"
#include "core/data/repository/event_data_repository.h"
#include "core/data/repository/folder_data_repository.h"
#include "core/data/repository/project_data_repository.h"
#include "core/data/repository/reminder_data_repository.h"
#include "core/data/repository/resource_data_repository.h"
#include "core/data/repository/sorting_data_repository.h"
#include "core/data/repository/task_data_repository.h"
#include "core/domain/model/qv_sorting.h"
#include "core/domain/usecases/objects/list_order_saver.h"
#include "core/domain/util/date_time_ext.h"
#include "core/presentation/widgets/lists/list_info.h"
#include "features/lists/common/get_context_list_use_case.h"
#include "features/lists/common/get_project_list_use_case.h"
#include "features/lists/contexts/get_no_context_list_use_case.h"
#include "features/lists/daily_plan/get_day_list_use_case.h"
#include "features/lists/favorites/get_favorites_list_use_case.h"
#include "features/lists/priority_context/get_without_priority_list_use_case.h"
#include "support/project_lists_fixture.h"

#include <functional>

using testing_support::await;

namespace {

// A list longer than a screen opens with its first screen, read without the rest of the list; its
// rows are then the whole list's first rows, in the same order, whatever ties the order has to
// break, with the same badges, chips and strips.
class FirstScreenTest : public ProjectListsTest
{
protected:
    static constexpr qsizetype kScreen = GetProjectListUseCase::kFirstScreenRows;

    // Tasks of `parent` whose order turns on every part of the rule: equal ends and creation
    // seconds, titles whose digit runs compare by value, starts without ends, undated tasks, and
    // done, cancelled and recurring tasks among them.
    QStringList fill(const QString &parent, int count, const QString &context = {})
    {
        static const char *titles[] = {
            "Task 10", "Task 9", "task 2", "Task 02", "Task 2", "Task", "Task 1a"
        };
        QStringList uuids;
        QList<qint64> linked;
        for (int i = 0; i < count; ++i) {
            const QString uuid = QStringLiteral("%1_%2").arg(parent).arg(i);
            ColumnMap extra { { "title", QString::fromLatin1(titles[(i * 5) % 7]) },
                              { "creation_date", 100 + (i * 7) % 3 } };
            switch (i % 5) {
            case 0:
                extra.insert("end_date", wallClock(at(1 + (i / 5) % 3, 10)));
                break;
            case 1:
                extra.insert("start_date", wallClock(at(2 + i % 2, 9)));
                extra.insert("end_date", wallClock(at(3, 10)));
                break;
            case 2:
                extra.insert("start_date", wallClock(at(1 + i % 3, 9)));
                break;
            default:
                break; // undated
            }
            if (i % 11 == 4)
                extra = with(extra, completed());
            if (i % 13 == 6)
                extra = with(extra, withStatus(QVObjectStatus::cancelled));
            const qint64 id = taskIn(parent, uuid, extra);
            badges(id, i);
            if (i % 2 == 0)
                linked.prepend(id);
            uuids.append(uuid);
        }
        // Linked in the reverse order of the tasks: rows the order cannot tell apart follow the links.
        if (!context.isEmpty()) {
            for (const qint64 id : std::as_const(linked))
                link("Task", id, { context });
        }
        const QString series = parent + QStringLiteral("_series");
        recurring(series, { at(1, 9), at(1, 10) }, Repetition(RepetitionType::daily),
                  { { "parent_id", ref("Project", parent) } });
        event(series, QVEventType::completed, at(2));
        // The series counts the items of its open occurrence's day, not those of the done one.
        const qint64 seriesId =
            rows(QStringLiteral("SELECT internal_id FROM Task WHERE uuid = ?"), { series })
                .first()
                .value(QStringLiteral("internal_id"))
                .toLongLong();
        for (int day : { 2, 3, 3 })
            checklistItem(seriesId, DateTimeExt::startOfDay(at(day)), 0);
        if (!context.isEmpty())
            link("Task",
                 rows(QStringLiteral("SELECT internal_id FROM Task WHERE uuid = ?"), { series })
                     .first()
                     .value(QStringLiteral("internal_id"))
                     .toLongLong(),
                 { context });
        return uuids;
    }

    void checklistItem(qint64 task, std::optional<QDateTime> day, int state)
    {
        static int items = 0;
        exec(QStringLiteral("INSERT INTO Checklist (uuid, parent_id, title, task_date, state, changed_date) "
                            "VALUES ('item_%1', %2, 'Item', %3, %4, %5)")
                 .arg(++items)
                 .arg(task)
                 .arg(day ? QString::number(DateTimeExt::secondsSinceEpoch(*day)) : QStringLiteral("NULL"))
                 .arg(state)
                 .arg(100 + items));
    }

    // The badges of the `i`-th task of a list: checklist items (a deleted one among them), an
    // attachment, a reminder to come or one gone by.
    void badges(qint64 task, int i)
    {
        if (i % 3 == 0) {
            for (int item = 0; item <= i % 4; ++item)
                checklistItem(task, std::nullopt, item == 2 ? 1 : 0);
        }
        if (i % 4 == 1) {
            exec(QStringLiteral(
                     "INSERT INTO Resource (uuid, type, metadata, changed_date, creation_date, state) "
                     "VALUES ('file_%1', 0, '{}', 100, 100, 0)")
                     .arg(task));
            exec(QStringLiteral("INSERT INTO Resources_Objects (resource_id, object_id, object_type) VALUES "
                                "((SELECT internal_id FROM Resource WHERE uuid = 'file_%1'), %1, %2)")
                     .arg(task)
                     .arg(enumCode(QVObjectType::task)));
        }
        if (i % 5 == 2 || i % 5 == 3)
            exec(QStringLiteral("INSERT INTO Reminder (object_id, object_type, type, date_time, state, "
                                "changed_date, creation_date) VALUES (%1, %2, 1, %3, 0, 100, 100)")
                     .arg(task)
                     .arg(enumCode(QVObjectType::task))
                     .arg(i % 5 == 2 ? QStringLiteral("4102444800") : QStringLiteral("1000")));
    }

    // What a task row shows beside its title and dates: its badges, chips and recurrence strip.
    static QString badgesOf(const ListItemRef &row)
    {
        const auto *task = dynamic_cast<const TaskItemInfo *>(shownRow(row).get());
        if (!task)
            return QString();
        QStringList contexts;
        for (const LinkedObjectInfo &context : task->contextInfoList)
            contexts.append(context.title);
        return QStringLiteral(
                   " items %1, files %2, reminders %3, series %4, strip %5, parent %6 %7, contexts %8")
            .arg(task->checklistItemCount)
            .arg(task->hasResources)
            .arg(task->hasActiveReminders)
            .arg(task->isRecurring)
            .arg(task->repetitionInfo != nullptr)
            .arg(task->projectInfo ? task->projectInfo->title : QString())
            .arg(task->projectInfo ? task->projectInfo->iconId.value_or(-1) : -1)
            .arg(contexts.join(u','));
    }

    void sortBy(const QString &list, QVSortingType type)
    {
        QVSorting sorting;
        sorting.listType = QVSortingListType::project;
        sorting.listId = list;
        sorting.type = type;
        sorting.changedDate = now();
        await(SortingDataRepository(source).saveSorting(sorting));
    }

    // The first screen's rows and section titles as a person sees them.
    static QString screenOf(const ListInfo &info)
    {
        QStringList lines;
        for (const ListSection &section : info.sections)
            lines.append(QStringLiteral("%1 %2 @%3").arg(section.id, section.title).arg(section.startIndex));
        for (const ListItemRef &row : info.items)
            lines.append(rowText(row, true) + badgesOf(row));
        return lines.join(u'\n');
    }

    // The project's first screen read inside a transaction, through repositories of its own: nothing
    // kept is found or kept there.
    static QCoro::Task<> readFresh(std::shared_ptr<DataSource> tx, QString project,
                                   std::shared_ptr<QString> into)
    {
        ObjectListDependencies deps = listDependencies();
        deps.tasks = std::make_shared<TaskDataRepository>(tx);
        deps.projects = std::make_shared<ProjectDataRepository>(tx);
        deps.folders = std::make_shared<FolderDataRepository>(tx);
        deps.contexts = std::make_shared<ContextDataRepository>(tx);
        deps.sortings = std::make_shared<SortingDataRepository>(tx);
        deps.rows.tasks = deps.tasks;
        deps.rows.projects = deps.projects;
        deps.rows.folders = deps.folders;
        deps.rows.contexts = deps.contexts;
        deps.rows.sortings = deps.sortings;
        deps.rows.events = std::make_shared<EventDataRepository>(tx);
        deps.rows.resources = std::make_shared<ResourceDataRepository>(tx);
        deps.rows.reminders = std::make_shared<ReminderDataRepository>(tx);
        deps.rows.checklists = std::make_shared<ChecklistDataRepository>(tx);
        GetProjectListUseCase useCase(project, deps);
        *into = screenOf(*(co_await useCase.getFirstScreen()).info);
    }
    QString freshFirstScreen(const QString &project)
    {
        auto into = std::make_shared<QString>();
        await(source->transaction([project, into](std::shared_ptr<DataSource> tx) {
            return readFresh(std::move(tx), project, into);
        }));
        return *into;
    }
};

TEST_F(FirstScreenTest, TheFirstRowsAreTheWholeListsFirstRows)
{
    struct Read
    {
        std::shared_ptr<const ListInfo> first;
        bool firstWhole = true;
        std::shared_ptr<const ListInfo> whole;
    };
    const auto projectList = [](const QString &uuid) {
        const auto first = await(GetProjectListUseCase(uuid, listDependencies()).getFirstScreen());
        return Read { first.info, first.whole,
                      await(GetProjectListUseCase(uuid, listDependencies()).call()) };
    };
    const auto contextList = [](const QString &uuid) {
        const auto first = await(GetContextListUseCase(uuid, listDependencies()).getFirstScreen());
        return Read { first.info, first.whole, await(GetContextListUseCase(uuid, listDependencies()).get()) };
    };
    const auto dayList = [] {
        const auto first = await(GetDayListUseCase(now(), dependencies()).getFirstScreen());
        return Read { first.info, first.whole, await(GetDayListUseCase(now(), dependencies()).get()) };
    };
    const auto noContextList = [] {
        const auto first = await(GetNoContextListUseCase(listDependencies()).getFirstScreen());
        return Read { first.info, first.whole, await(GetNoContextListUseCase(listDependencies()).call()) };
    };
    const auto favoritesList = [](FavoriteListType filter) {
        return [filter] {
            const auto first = await(GetFavoritesListUseCase(listDependencies()).getFirstScreen(filter));
            return Read { first.info, first.whole,
                          await(GetFavoritesListUseCase(listDependencies()).call(filter)) };
        };
    };
    project("garden");
    object("Context", "errands");
    const QStringList garden = fill("garden", 160);
    // Half of the inbox's tasks are in the context, with their ties and their series.
    const QStringList inbox = fill("vorn_box", 240, "errands");
    const struct
    {
        const char *name;
        std::function<void()> order; // stores the sorting of the list, if any
        std::function<Read()> read;
    } cases[] = {
        { "project without a sorting", {}, [&] { return projectList("garden"); } },
        { "inbox", {}, [&] { return projectList("vorn_box"); } },
        { "by creation, newest first", [this] { sortBy("garden", QVSortingType::creationDateDesc); },
          [&] { return projectList("garden"); } },
        { "by creation, oldest first", [this] { sortBy("garden", QVSortingType::creationDateAsc); },
          [&] { return projectList("garden"); } },
        { "by title", [this] { sortBy("garden", QVSortingType::alphabetically); },
          [&] { return projectList("garden"); } },
        // Names tasks from the tail, done ones, the series and an unknown uuid.
        { "by hand",
          [&] {
              await(ObjectListWiring::orderSaver()->saveManualOrder(QVSortingListType::project, "garden",
                                                                    { garden.last(), "garden_series",
                                                                      garden[4], "gone", garden[150],
                                                                      garden[3], garden[151], garden[1] }));
          },
          [&] { return projectList("garden"); } },
        { "context", {}, [&] { return contextList("errands"); } },
        { "without a priority",
          {},
          [] {
              const auto first = await(GetWithoutPriorityListUseCase(listDependencies()).getFirstScreen());
              return Read { first.info, first.whole,
                            await(GetWithoutPriorityListUseCase(listDependencies()).call()) };
          } },
        // The open tasks of the inbox and the garden are overdue, with both series' occurrences of
        // the day among them; done and also available tasks follow them.
        { "today",
          [this] {
              for (int i = 0; i < 3; ++i)
                  dated(QStringLiteral("done_today_%1").arg(i), {}, completedAt(at(5, 9 + i)));
          },
          dayList },
        // Names first the task the day's rule puts last.
        { "today by hand",
          [this] {
              dated("due_tonight", { std::nullopt, at(5, 20) });
              await(ObjectListWiring::orderSaver()->saveManualOrder(
                  QVSortingListType::dailyPlan, GetDayListUseCase::listIdOf(now()),
                  { "due_tonight", "garden_155", "garden_series", "garden_4", "gone", "vorn_box_230",
                    "garden_1", "vorn_box_236" }));
          },
          dayList },
        // More tasks tie with the screen's last row than are read with the first rows.
        { "today, a hundred ties",
          [this] {
              for (int i = 0; i < 100; ++i)
                  dated(QStringLiteral("tie_%1").arg(i), { std::nullopt, at(1, 8) },
                        { { "title", QStringLiteral("Tie %1").arg((i * 37) % 100) },
                          { "creation_date", 100 } });
          },
          dayList },
        // Folders, contexts and projects take most of the screen; the garden's tasks end it.
        { "favourites",
          [this] {
              const char *titles[] = { "Item 10", "Item 9", "item 2", "Item 02" };
              for (int i = 0; i < 30; ++i) {
                  const ColumnMap favorite { { "favorite", 1 },
                                             { "title", QString::fromLatin1(titles[i % 4]) } };
                  folderRow(QStringLiteral("favorite_folder_%1").arg(i), favorite);
                  object("Context", QStringLiteral("favorite_context_%1").arg(i), favorite);
                  if (i < 10)
                      project(QStringLiteral("favorite_project_%1").arg(i), favorite);
              }
              exec(QStringLiteral("UPDATE Task SET favorite = 1 WHERE uuid LIKE 'garden%'"));
          },
          favoritesList(FavoriteListType::all) },
        { "favourite tasks", {}, favoritesList(FavoriteListType::task) },
        // The inbox's tasks outside the context fill the screen.
        { "no context", {}, noContextList },
        // Few of them are left: the screen goes on through the next projects by uuid, "bed" first.
        { "no context over several projects",
          [&] {
              project("bed");
              fill("bed", 10);
              for (qsizetype i = 1; i < 200; i += 2)
                  link("Task",
                       rows(QStringLiteral("SELECT internal_id FROM Task WHERE uuid = ?"), { inbox[i] })
                           .first()
                           .value(QStringLiteral("internal_id"))
                           .toLongLong(),
                       { QStringLiteral("errands") });
          },
          noContextList },
        // Series end before the screen's last row, with it and after it: those after it are only
        // counted, unless events may have moved or ended them; one linked to a priority is not shown.
        { "without a priority, series around the screen's end",
          [this] {
              for (int i = 0; i < 48; ++i) {
                  const QString uuid = QStringLiteral("edge_series_%1").arg(i);
                  const QDateTime end = i % 4 == 3 ? at(2 + i % 3, 10) : at(1, 7 + i % 3);
                  const bool ending = i % 6 == 5;
                  recurring(uuid, { end.addSecs(-3600), end },
                            Repetition(RepetitionType::daily, 1, ending ? 1 : 0),
                            { { "title", QStringLiteral("Series %1").arg((i * 7) % 48) },
                              { "creation_date", 100 + i % 3 },
                              { "parent_id", ref("Project", "garden") } });
                  // A done occurrence moves an endless series on a day and ends one of one occurrence.
                  if (i % 5 == 0 || ending)
                      event(uuid, QVEventType::completed, DateTimeExt::startOfDay(end));
                  if (i % 7 == 3)
                      link("Task",
                           rows(QStringLiteral("SELECT internal_id FROM Task WHERE uuid = ?"), { uuid })
                               .first()
                               .value(QStringLiteral("internal_id"))
                               .toLongLong(),
                           { QStringLiteral("priority2") });
              }
          },
          [] {
              const auto first = await(GetWithoutPriorityListUseCase(listDependencies()).getFirstScreen());
              return Read { first.info, first.whole,
                            await(GetWithoutPriorityListUseCase(listDependencies()).call()) };
          } },
        // Projects fill the screen: its title counts the tasks and the series' open rows unread.
        { "without a priority, projects filling the screen",
          [this] {
              const auto first = await(GetWithoutPriorityListUseCase(listDependencies()).getFirstScreen());
              const auto projects = std::ranges::count_if(first.info->items, [](const ListItemRef &row) {
                  return dynamic_cast<const ProjectItemInfo *>(row.get()) != nullptr;
              });
              for (qsizetype i = projects; i < kScreen; ++i)
                  project(QStringLiteral("filler_%1").arg(i));
          },
          [] {
              const auto first = await(GetWithoutPriorityListUseCase(listDependencies()).getFirstScreen());
              return Read { first.info, first.whole,
                            await(GetWithoutPriorityListUseCase(listDependencies()).call()) };
          } },
    };
    for (const auto &[name, order, read] : cases) {
        SCOPED_TRACE(name);
        if (order)
            order();
        const Read lists = read();
        EXPECT_FALSE(lists.firstWhole);
        ASSERT_EQ(lists.first->items.size(), kScreen);
        ASSERT_GT(lists.whole->items.size(), kScreen);
        // The sections over the first rows, with their titles.
        const auto sectionsOf = [](const ListInfo &info) {
            QStringList sections;
            for (const ListSection &section : info.sections) {
                if (section.startIndex < kScreen)
                    sections.append(
                        QStringLiteral("%1 %2 @%3").arg(section.id, section.title).arg(section.startIndex));
            }
            return sections.join(u'\n').toStdString();
        };
        EXPECT_EQ(sectionsOf(*lists.first), sectionsOf(*lists.whole));
        QStringList firstRows;
        QStringList wholeRows;
        for (qsizetype i = 0; i < kScreen; ++i) {
            firstRows.append(rowText(lists.first->items[i], true) + badgesOf(lists.first->items[i]));
            wholeRows.append(rowText(lists.whole->items[i], true) + badgesOf(lists.whole->items[i]));
        }
        EXPECT_EQ(firstRows.join(u'\n').toStdString(), wholeRows.join(u'\n').toStdString());
    }
}

// A first screen opened again reads nothing but what was written since: its tasks, their badges,
// chips and breadcrumbs, its order and its project are kept across writes of other tables, and
// each write of one of theirs gives what a fresh read gives.
TEST_F(FirstScreenTest, AFirstScreenKeptAcrossWritesEqualsAFreshRead)
{
    folderRow("yard");
    project("garden", inFolder("yard"));
    object("Context", "errands");
    const QStringList garden = fill("garden", 160, "errands");
    const auto idOf = [this](const QString &uuid) {
        return rows(QStringLiteral("SELECT internal_id FROM Task WHERE uuid = ?"), { uuid })
            .first()
            .value(QStringLiteral("internal_id"))
            .toLongLong();
    };
    // The first shown rows, in the list's order as it is at each step.
    const auto shownTask = [&](int row) {
        const auto first = await(GetProjectListUseCase("garden", listDependencies()).getFirstScreen());
        return first.info->items[row]->uuid;
    };
    const struct
    {
        const char *write;
        std::function<void()> run;
        bool readsTasks; // the write is to a table the tasks or their order are read from
    } cases[] = {
        { "nothing", [] {}, false },
        { "a checklist item added", [&] { checklistItem(idOf(shownTask(0)), std::nullopt, 0); }, false },
        { "a checklist item deleted",
          [&] {
              exec(QStringLiteral("UPDATE Checklist SET state = 1 WHERE parent_id = ?"), { idOf(garden[0]) });
          },
          false },
        { "a reminder to come added", [&] { badges(idOf(shownTask(1)), 2); }, false },
        { "an attachment linked",
          [&] {
              exec(QStringLiteral(
                  "INSERT INTO Resource (uuid, type, metadata, changed_date, creation_date, state) "
                  "VALUES ('file_added', 0, '{}', 100, 100, 0)"));
              exec(
                  QStringLiteral("INSERT INTO Resources_Objects (resource_id, object_id, object_type) VALUES "
                                 "((SELECT internal_id FROM Resource WHERE uuid = 'file_added'), ?, ?)"),
                  { idOf(shownTask(2)), enumCode(QVObjectType::task) });
          },
          false },
        { "an attachment's link gone",
          [&] {
              exec(QStringLiteral("DELETE FROM Resources_Objects WHERE object_id = ?"), { idOf(garden[1]) });
          },
          false },
        { "the context renamed", [&] { exec(QStringLiteral("UPDATE Context SET title = 'shops'")); }, true },
        { "the folder renamed", [&] { exec(QStringLiteral("UPDATE Folder SET title = 'barn'")); }, false },
        { "the project's icon changed",
          [&] { exec(QStringLiteral("UPDATE Project SET icon_id = 7 WHERE uuid = 'garden'")); }, true },
        { "a shown task renamed",
          [&] { exec(QStringLiteral("UPDATE Task SET title = 'Task 0' WHERE uuid = ?"), { shownTask(3) }); },
          true },
        { "a shown task done",
          [&] { exec(QStringLiteral("UPDATE Task SET state = 2 WHERE uuid = ?"), { shownTask(5) }); }, true },
        { "a shown task linked to the context", [&] { link("Task", idOf(shownTask(4)), { "errands" }); },
          true },
        { "a done day of the series",
          [&] { event("garden_series", QVEventType::completed, DateTimeExt::startOfDay(at(3))); }, false },
        { "the list sorted by title", [&] { sortBy("garden", QVSortingType::alphabetically); }, true },
        { "the project archived",
          [&] {
              exec(QStringLiteral("UPDATE Project SET status = ? WHERE uuid = 'garden'"),
                   { enumCode(QVObjectStatus::archived) });
          },
          true },
    };
    const auto keptFirstScreen = [] {
        return screenOf(*await(GetProjectListUseCase("garden", listDependencies()).getFirstScreen()).info);
    };
    const quint64 beforeCold = source->executor().statementCount();
    keptFirstScreen();
    const quint64 cold = source->executor().statementCount() - beforeCold;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.write);
        c.run();
        const quint64 before = source->executor().statementCount();
        const QString kept = keptFirstScreen();
        const quint64 statements = source->executor().statementCount() - before;
        EXPECT_EQ(kept.toStdString(), freshFirstScreen("garden").toStdString());
        if (QByteArray(c.write) == "nothing")
            EXPECT_EQ(statements, 0u);
        else if (!c.readsTasks)
            EXPECT_LT(statements, cold / 2);
    }
}

} // namespace

/*
 * Checks the list of rows without a priority and the matrix of priority cells above it. Some tests
 * ask the use cases directly, some record the states a bloc goes through, and some drag rows on a
 * real screen. A row dropped on a cell becomes a stored link to that priority, which takes the row
 * out of the list and raises the cell's counter, so many checks look at both sides. The blocs and
 * screens read asynchronously, so their state is compared only once they have come to rest.
 */
#include "core/common/localization/localization.h"
#include "core/data/repository/context_data_repository.h"
#include "core/domain/repository/transaction_runner.h"
#include "core/domain/util/localization_helper.h"
#include "core/presentation/navigation/row_action_handlers.h"
#include "core/presentation/theme/app_themes.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/lists/qv_list_view.h"
#include "core/presentation/widgets/lists/reorderable_list.h"
#include "core/presentation/widgets/lists/sliver_scroll_view.h"
#include "features/lists/common/base_list_item.h"
#include "features/lists/common/list_page.h"
#include "features/lists/common/list_placeholder.h"
#include "features/lists/priority_context/get_counters_info_use_case.h"
#include "features/lists/priority_context/get_without_priority_list_use_case.h"
#include "features/lists/priority_context/priority_context_bloc.h"
#include "features/lists/priority_context/priority_context_body.h"
#include "features/lists/priority_context/priority_context_screen.h"
#include "features/lists/priority_context/priority_matrix.h"
#include "features/lists/priority_context/priority_matrix_cell.h"
#include "support/project_lists_fixture.h"
#include "support/row_actions.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtGui/QPainter>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

using testing_support::await;
using testing_support::waitUntil;

namespace {

QString tr(const char *key)
{
    return translate(QString::fromLatin1(key));
}

// Sets up the same surroundings for the direct reads, the blocs and the screens, which all take
// their dependencies from priorityDependencies() and so work on one store.
class PriorityMatrixTest : public ProjectListsTest
{
protected:
    void SetUp() override
    {
        ProjectListsTest::SetUp();
        theme.setTheme(AppThemes::light());
    }
    void TearDown() override
    {
        // The screens are destroyed before the theme changes and before the base fixture takes
        // away the repositories they read from.
        widgets.clear();
        QCoreApplication::processEvents();
        theme.setTheme(AppThemes::dark());
        ProjectListsTest::TearDown();
    }

    // Built anew on each call, so a test may change its own copy, as the hint test does with the
    // settings. The commands get the fixture's `changes`, the same object a test notifies to make
    // a bloc read again.
    PriorityContextDependencies priorityDependencies()
    {
        auto &locator = ServiceLocator::instance();
        return { listDependencies(), locator.get<ContextRepository>(),
                 ObjectCommandDependencies { locator.get<TransactionRunner>(), changes, {} } };
    }
    // Reads the store anew on each call, so a test can change data between two calls and compare
    // the results.
    ListInfo withoutPriority()
    {
        GetWithoutPriorityListUseCase useCase(listDependencies());
        return *await(useCase.call());
    }
    // Keys are the priority's uuid with "_p" for its projects or "_t" for its tasks, for example
    // "priority3_t".
    QMap<QString, qint64> counters()
    {
        GetCountersInfoUseCase useCase(priorityDependencies());
        return await(useCase.call());
    }
    static QStringList uuidsOf(const ListInfo &info)
    {
        QStringList uuids;
        for (const ListItemRef &row : info.items)
            uuids.append(row->uuid);
        return uuids;
    }
    // Builds the expected section title and leaves a kind with no rows out: title(1, 2) names one
    // project and two tasks, title(0, 2) only the tasks. With no rows at all there is no section,
    // so title(0, 0) is not needed.
    static QString title(qint64 projects, qint64 tasks)
    {
        QStringList counts;
        if (projects)
            counts.append(LocalizationHelper::projects(projects));
        if (tasks)
            counts.append(LocalizationHelper::tasks(tasks));
        return translate("without_priority", { { "count", counts.join(", ") } });
    }
    // Takes the stored id that task() returns, not the uuid; the contexts are given by uuid.
    void linkTask(qint64 id, const QVariantList &contexts) { link(QStringLiteral("Task"), id, contexts); }

    PriorityContextScreen &show(std::shared_ptr<ListObjectActions> actions = {})
    {
        auto screen =
            std::make_unique<PriorityContextScreen>("1", priorityDependencies(), std::move(actions));
        PriorityContextScreen &shown = *screen;
        shown.resize(900, 760);
        theme.carry(&shown);
        testing_support::carryRowActions(&shown, rowActions);
        shown.show();
        // Both conditions are needed. The matrix is shown while the list is still loading, and a
        // long list stops loading at its first screen while the rest of its rows is still on the
        // way.
        EXPECT_TRUE(waitUntil([&] { return !shown.bloc()->isBusy() && !shown.bloc()->state().isLoading; }));
        QCoreApplication::processEvents();
        // Lays the rows out at once, since a drag needs the row's widget and height right after
        // this call.
        shown.body()->listPage()->listView()->scrollView()->ensureLayout();
        widgets.push_back(std::move(screen));
        return shown;
    }
    // Searches anew each time, as rows are replaced when the list is rebuilt; null when no row has
    // the uuid.
    static BaseListItem *rowOf(QWidget &screen, const QString &uuid)
    {
        for (BaseListItem *row : screen.findChildren<BaseListItem *>())
            if (row->fields().uuid == uuid)
                return row;
        return nullptr;
    }
    // Presses the row, waits for the drag to start and moves the pointer in steps to `target`
    // (a point of the screen); releases there unless told otherwise.
    static void dragRow(PriorityContextScreen &screen, const QString &uuid, QPoint target,
                        const std::function<void()> &beforeRelease = {})
    {
        BaseListItem *row = rowOf(screen, uuid);
        // A failed ASSERT leaves this function only. The calling test goes on with the failure
        // recorded, and its own checks then run without a drag.
        ASSERT_NE(row, nullptr);
        const QPoint start(20, row->height() / 2);
        QTest::mousePress(row, Qt::LeftButton, {}, start);
        // The button is held still until the list reports the drag; only then do the moves below
        // count as dragging.
        ASSERT_TRUE(waitUntil(
            [&] { return screen.body()->listPage()->listView()->reorderableList()->isDragging(); }, 10000));
        // The drag holds the list's viewport; the row itself may be rebuilt meanwhile.
        QWidget *viewport = screen.body()->listPage()->listView()->scrollView()->viewport();
        // Kept in global coordinates, because the press went to the row while the moves go to the
        // viewport, and the target cell lies outside the list altogether.
        const QPoint from = row->mapToGlobal(start);
        const int steps = 30;
        QPoint pointer = from;
        for (int step = 1; step <= steps; ++step) {
            // Computed from the start each time, so rounding does not add up: over 90 pixels step
            // 1 is at 3 and step 30 exactly on the target.
            pointer = from + (target - from) * step / steps;
            QTest::mouseMove(viewport, viewport->mapFromGlobal(pointer));
            // Lets the list and the cells react to each position before the next one, as they
            // would with a real pointer.
            QCoreApplication::processEvents();
        }
        // Runs while the button is still down, the only time at which a hovered cell can be looked
        // at.
        if (beforeRelease)
            beforeRelease();
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, viewport->mapFromGlobal(pointer));
    }
    // In global coordinates, as dragRow expects its target.
    static QPoint centreOf(QWidget *widget) { return widget->mapToGlobal(widget->rect().center()); }
    static void save(QWidget &widget, const QString &name)
    {
        widget.grab().save(QDir(testing_support::screenshotFolder()).filePath(name));
    }

    std::shared_ptr<RowActionHandlers> rowActions = std::make_shared<RowActionHandlers>();
    ThemeHolder theme;
    std::vector<std::unique_ptr<QWidget>> widgets;
};

TEST_F(PriorityMatrixTest, TitleCountsWhatTheRowsShow)
{
    // An empty list has no section at all, rather than one whose title counts nothing.
    EXPECT_TRUE(withoutPriority().sections.isEmpty());
    EXPECT_TRUE(withoutPriority().items.isEmpty());

    project("garden");
    ListInfo info = withoutPriority();
    ASSERT_EQ(info.sections.size(), 1);
    EXPECT_EQ(info.sections.first().id, "without_priority");
    EXPECT_EQ(info.sections.first().title, title(1, 0));

    task("call mum");
    task("pay rent");
    info = withoutPriority();
    // The project comes first although both tasks are without a priority too.
    EXPECT_EQ(uuidsOf(info).first(), "garden");
    EXPECT_EQ(info.sections.first().title, title(1, 2));

    // Written straight to the table, so the project leaves the list and the title without a
    // command or a change notice. The next direct read has to see it.
    exec("UPDATE Project SET state = 2 WHERE uuid = 'garden'");
    info = withoutPriority();
    EXPECT_EQ(info.sections.first().title, title(0, 2));

    // A series whose every occurrence is done gives no row, and is not counted.
    recurring("three", { at(1, 8), at(1, 9) }, Repetition(RepetitionType::daily, 1, 3));
    // Days 1, 2 and 3 each get a completed event. The rows and the title must stay at the two
    // plain tasks.
    for (int day = 1; day <= 3; ++day)
        event("three", QVEventType::completed, at(day));
    info = withoutPriority();
    EXPECT_EQ(uuidsOf(info), (QStringList { "call mum", "pay rent" }));
    EXPECT_EQ(info.sections.first().title, title(0, 2));
}

TEST_F(PriorityMatrixTest, PriorityLinksDoneObjectsAndSystemProjectsStayOutOfTheList)
{
    const qint64 plainAndPriority = task("plain and priority");
    // Only priority contexts keep a task out. "home" alone would not, as the task linked to
    // "office" shows by staying in the list.
    linkTask(plainAndPriority, { "home", "priority3" });
    const qint64 twoPriorities = task("two priorities");
    linkTask(twoPriorities, { "priority1", "priority3" });
    const qint64 plain = task("plain");
    linkTask(plain, { "office" });
    task("done", completed());
    task("cancelled", withStatus(QVObjectStatus::cancelled));
    task("archived", withStatus(QVObjectStatus::archived));
    // A series with occurrences still open counts as one task, so the two listed rows are this one
    // and "plain".
    recurring("daily walk", { at(1, 8), at(1, 9) }, Repetition(RepetitionType::daily));
    const qint64 important = project("important project");
    link(QStringLiteral("Project"), important, { "priority2" });

    const ListInfo info = withoutPriority();
    // Sorted before comparing, since this test is about which rows are listed and not about their
    // order.
    EXPECT_EQ(sorted(uuidsOf(info)), (QStringList { "daily walk", "plain" }));
    EXPECT_EQ(info.sections.first().title, title(0, 2));
    for (const QString &system : { QStringLiteral("vorn_box"), QStringLiteral("1_step_actions") })
        EXPECT_FALSE(uuidsOf(info).contains(system));

    const QMap<QString, qint64> counts = counters();
    // All eight keys are there even when nothing is linked, so a cell without rows reads a zero
    // instead of a missing key.
    EXPECT_EQ(counts.keys(),
              (QStringList { "priority1_p", "priority1_t", "priority2_p", "priority2_t", "priority3_p",
                             "priority3_t", "priority4_p", "priority4_t" }));
    EXPECT_EQ(counts["priority1_t"], 1);
    // "plain and priority" and "two priorities" both carry this priority. The second one also
    // counts under priority1, so the cells' sums can exceed the number of tasks.
    EXPECT_EQ(counts["priority3_t"], 2);
    EXPECT_EQ(counts["priority2_p"], 1);
    EXPECT_EQ(counts["priority4_t"], 0);

    // A deleted priority context counts nothing.
    exec("UPDATE Context SET state = 1 WHERE uuid = 'priority3'");
    EXPECT_EQ(counters()["priority3_t"], 0);
}

TEST_F(PriorityMatrixTest, AddingAPriorityMovesTheRowIntoItsCellOnce)
{
    task("call mum");
    task("pay rent");
    project("garden");
    PriorityContextBloc bloc("7", priorityDependencies());
    // Collects a copy of each state as it is emitted, so the steps on the way can be checked and
    // not only the last one.
    QList<PriorityContextState> shown;
    QObject::connect(&bloc, &BlocBase::stateChanged, [&] { shown.append(bloc.state()); });
    bloc.add(PriorityContextRequestDataEvent {});
    settle(bloc);
    // The matrix comes first, with its counters, while the list is still loading.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown.first().isLoading);
    EXPECT_TRUE(shown.first().items.isEmpty());
    // The counters shown with the matrix are the ones that stay when the rows arrive.
    EXPECT_EQ(shown.first().counters, bloc.state().counters);
    ASSERT_EQ(bloc.state().items.size(), 3);
    EXPECT_EQ(bloc.state().sections.first().title, title(1, 2));
    EXPECT_EQ(bloc.state().counters->value("priority3_t"), 0);
    EXPECT_TRUE(bloc.state().isHiddenHint);

    // Looks the row up in the current state and gives an empty reference when it is not there,
    // which the ASSERT below catches before an event is built from it.
    const auto rowNamed = [&](const QString &uuid) {
        for (const ListItemRef &row : bloc.state().items)
            if (row->uuid == uuid)
                return row;
        return ListItemRef();
    };
    const ListItemRef payRent = rowNamed("pay rent");
    const ListItemRef garden = rowNamed("garden");
    ASSERT_TRUE(payRent && garden);
    // Two quick drops of one row store one link.
    bloc.add(PriorityContextAddPriorityEvent { payRent, "priority3" });
    bloc.add(PriorityContextAddPriorityEvent { payRent, "priority3" });
    bloc.add(PriorityContextAddPriorityEvent { garden, "priority1" });
    // Drops the states of the first load, so the loop below sees only those that come while the
    // added priorities settle.
    shown.clear();
    settle(bloc);
    // Later reads change the counters and the rows together: no counter grows beside its row.
    for (const PriorityContextState &state : shown)
        EXPECT_EQ(state.counters->value("priority3_t") == 1,
                  !uuidsOf({ state.sections, state.items }).contains("pay rent"));
    EXPECT_EQ(uuidsOf({ bloc.state().sections, bloc.state().items }), QStringList { "call mum" });
    EXPECT_EQ(bloc.state().sections.first().title, title(0, 1));
    EXPECT_EQ(bloc.state().counters->value("priority3_t"), 1);
    EXPECT_EQ(bloc.state().counters->value("priority1_p"), 1);
    // "pay rent" was added twice, so a single link in the table shows that the second event stored
    // nothing more.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Contexts_Tasks").toInt(), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Contexts_Projects").toInt(), 1);
}

// A list longer than a screen shows the matrix, then the list's first screen, then the whole list
// in its place. The first screen has the whole list's section and title and its first rows, whole
// (the projects above the tasks count among them); a read that follows gives the whole list at once.
TEST_F(PriorityMatrixTest, ALongListShowsItsFirstScreenThenItsWholeList)
{
    project("garden");
    project("shed");
    // This project has a priority, so only "garden" and "shed" stand above the tasks.
    link(QStringLiteral("Project"), project("urgent"), { "priority1" });
    // More tasks than a first screen holds, with some to spare because every seventh one gets a
    // priority and leaves the list.
    const int count = int(GetWithoutPriorityListUseCase::kFirstScreenRows) + 20;
    int listed = 0;
    for (int i = 0; i < count; ++i) {
        // End dates that order the list otherwise than stored, and tasks without dates among them.
        ColumnMap extra { { "memo", "note" } };
        // Numbers 0, 3, 6 and so on stay without a date. The others end ten minutes earlier with
        // each number, t001 ten and t002 twenty minutes before the common time, so the order by
        // date runs against the stored order.
        if (i % 3 != 0)
            extra.insert("end_date", wallClock(at(20).addSecs(-600 * i)));
        const qint64 id = task(QStringLiteral("t%1").arg(i, 3, 10, QLatin1Char('0')), extra);
        if (i % 7 == 0)
            linkTask(id, { "priority2" });
        else
            ++listed;
    }
    recurring("walk", { at(1, 8), at(1, 9) }, Repetition(RepetitionType::daily), { { "memo", "note" } });
    ++listed;
    const ListInfo whole = withoutPriority();
    // Two projects plus the tasks counted above, the daily series among them.
    ASSERT_EQ(whole.items.size(), 2 + listed);
    EXPECT_EQ(whole.sections.first().title, title(2, listed));

    // The sections and rows, a line each; the first `wholeRows` rows with what only whole tasks give.
    const auto text = [](const QList<ListSection> &sections, const QList<ListItemRef> &items,
                         qsizetype wholeRows) {
        QStringList lines;
        for (const ListSection &section : sections)
            lines.append(QStringLiteral("%1 %2 %3").arg(section.id, section.title).arg(section.startIndex));
        for (qsizetype i = 0; i < items.size(); ++i)
            lines.append(rowText(items[i], i < wholeRows));
        return lines.join(u'\n').toStdString();
    };
    // Every task here has a memo, so a task row without the flag was not read whole. Projects fail
    // the cast and are not counted.
    const auto rowsWithMemo = [](const PriorityContextState &state) {
        return std::count_if(state.items.cbegin(), state.items.cend(), [](const ListItemRef &row) {
            const auto *task = dynamic_cast<const TaskItemInfo *>(shownRow(row).get());
            return task && task->hasMemo;
        });
    };
    auto bloc = makeHolder<PriorityContextBloc>("1", priorityDependencies());
    QList<PriorityContextState> shown;
    bloc->listen(bloc.get(), [&](const PriorityContextState &state) { shown.append(state); });
    bloc->add(PriorityContextRequestDataEvent {});
    // Waits for the third state, then lets the bloc settle and checks the number again, so a
    // surplus fourth state would be noticed too.
    ASSERT_TRUE(waitUntil([&] { return shown.size() == 3; }));
    settle(*bloc);
    ASSERT_EQ(shown.size(), 3);
    EXPECT_TRUE(shown[0].isLoading);
    EXPECT_TRUE(shown[0].items.isEmpty());

    const qsizetype head = GetWithoutPriorityListUseCase::kFirstScreenRows;
    EXPECT_FALSE(shown[1].isLoading);
    ASSERT_EQ(shown[1].items.size(), head);
    // The title is compared as well: the first screen already counts the whole list and not just
    // the rows it shows.
    EXPECT_EQ(text(shown[1].sections, shown[1].items, head),
              text(whole.sections, whole.items.first(head), head));
    // The two projects take two of the rows; the rest must be tasks read whole.
    EXPECT_EQ(rowsWithMemo(shown[1]), head - 2);

    const qsizetype all = whole.items.size();
    EXPECT_EQ(text(shown[2].sections, shown[2].items, all), text(whole.sections, whole.items, all));
    EXPECT_EQ(shown[2].counters, shown[0].counters);
    // Three states, but one read: the first screen and the whole list belong to the same pass.
    EXPECT_EQ(bloc->readCount(), 1);

    changes->notify(DataChange(QVObjectType::task));
    settle(*bloc);
    // Exactly one more state: a reload does not step back to a first screen, which would shorten a
    // list already shown.
    ASSERT_EQ(shown.size(), 4);
    EXPECT_EQ(rowsWithMemo(shown[3]), listed);
}

// More projects than a screen holds: the first screen counts the tasks of the projects on it only,
// and is not taken for the whole list.
TEST_F(PriorityMatrixTest, AFirstScreenOfManyProjectsCountsTheTasksOfItsOwnProjectsOnly)
{
    const qsizetype head = GetWithoutPriorityListUseCase::kFirstScreenRows;
    // One project more than a first screen holds, each with one task of its own. The project at
    // index `head` is the first one past the screen.
    for (qsizetype i = 0; i <= head; ++i) {
        const qint64 id = project(QStringLiteral("p%1").arg(i, 3, 10, QLatin1Char('0')));
        task(QStringLiteral("t%1").arg(i), { { "parent_id", id } });
    }
    GetWithoutPriorityListUseCase useCase(listDependencies());
    const GetWithoutPriorityListUseCase::FirstScreen first = await(useCase.getFirstScreen());
    const ListInfo whole = *await(useCase.call());
    EXPECT_FALSE(first.whole);
    // The result still carries the projects past the first screen; `whole` being false tells that
    // they are not finished.
    ASSERT_GT(first.info->items.size(), head);
    for (qsizetype i = 0; i < head; ++i)
        EXPECT_EQ(first.info->items[i]->subtitle, whole.items[i]->subtitle) << i;
    // The same row in both results: its task count is there in the whole list and still empty in
    // the first screen.
    EXPECT_FALSE(whole.items[head]->subtitle.value_or(QString()).isEmpty());
    EXPECT_TRUE(first.info->items[head]->subtitle.value_or(QString()).isEmpty());
}

TEST_F(PriorityMatrixTest, HintIsHiddenUntilStoredShownAndClosingStoresIt)
{
    // Nothing is stored for the hint here, and it counts as hidden.
    PriorityContextBloc fresh("8", priorityDependencies());
    fresh.add(PriorityContextRequestDataEvent {});
    settle(fresh);
    EXPECT_TRUE(fresh.state().isHiddenHint);

    // A stored false shows the hint; closing it stores true.
    testing_support::TempFolder other;
    // The file has to be written before init() below reads it, and goes to a folder of its own so
    // that the fixture's settings are left alone.
    QFile file(SpAppSettings::preferencesFilePath(other.path()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(QJsonObject { { "PriorityHintHidden", false } }).toJson());
    file.close();
    auto shown = std::make_shared<SpAppSettings>(other.path());
    await(shown->init());
    PriorityContextDependencies dependencies = priorityDependencies();
    // Only the settings are exchanged, in this test's own copy; the rest still points at the
    // fixture's store.
    dependencies.lists.settings = shown;
    PriorityContextBloc bloc("9", dependencies);
    bloc.add(PriorityContextRequestDataEvent {});
    settle(bloc);
    EXPECT_FALSE(bloc.state().isHiddenHint);
    bloc.add(PriorityContextHideHintEvent {});
    settle(bloc);
    EXPECT_TRUE(bloc.state().isHiddenHint);
    // Reads the file again instead of asking the settings object, which shows that the value
    // reached the disk and not just memory.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QJsonDocument::fromJson(file.readAll()).object().value("PriorityHintHidden"), QJsonValue(true));
}

TEST_F(PriorityMatrixTest, DraggingARowOntoACellGivesItThatPriority)
{
    // The tasks get end dates on days 6 to 10, one each.
    for (int i = 1; i <= 5; ++i)
        task(QStringLiteral("task %1").arg(i), { { "end_date", wallClock(at(5 + i, 10)) } });
    const qint64 linked = task("already urgent");
    linkTask(linked, { "priority1" });
    project("garden");
    auto &screen = show();
    PriorityMatrix *matrix = screen.body()->matrix();
    // The cell starts without tasks and shows a text of its own instead of a zero, while the
    // neighbouring priority already counts the linked task.
    PriorityMatrixCell *urgent = matrix->cell(PriorityType::priority3);
    EXPECT_EQ(urgent->taskCounterText(), tr("no_tasks_title"));
    EXPECT_EQ(matrix->cell(PriorityType::priority1)->taskCounterText(), LocalizationHelper::tasks(1));
    EXPECT_TRUE(matrix->hint()->isHidden());

    // Over a cell and back without a drop: the cell darkens, then shows its colour again.
    const QColor normal = urgent->shownColor();
    dragRow(screen, "task 2", centreOf(urgent), [&] {
        // The hover is waited for, since it may follow the last move with a delay.
        ASSERT_TRUE(waitUntil([&] { return urgent->isHovered(); }));
        EXPECT_NE(urgent->shownColor(), normal);
        QCoreApplication::processEvents();
        save(screen, "priority_matrix_drag.png");
        QWidget *viewport = screen.body()->listPage()->listView()->scrollView()->viewport();
        QTest::mouseMove(viewport, viewport->rect().center());
    });
    ASSERT_TRUE(testing_support::settle([&] { return !screen.bloc()->isBusy(); }));
    EXPECT_FALSE(urgent->isHovered());
    EXPECT_EQ(urgent->shownColor(), normal);
    // Still all six rows: five tasks and "garden". "already urgent" has a priority and was not
    // listed from the start.
    EXPECT_EQ(screen.bloc()->state().items.size(), 6);

    // Dropped on the cell: the row leaves and the cell counts it.
    dragRow(screen, "task 3", centreOf(urgent));
    // Waits for the row to leave and for the bloc to finish, so the counter and title below are
    // not read halfway.
    ASSERT_TRUE(
        waitUntil([&] { return screen.bloc()->state().items.size() == 5 && !screen.bloc()->isBusy(); }));
    EXPECT_EQ(urgent->taskCounterText(), LocalizationHelper::tasks(1));
    EXPECT_EQ(urgent->shownColor(), normal);
    // One project and four tasks are left of the six rows.
    EXPECT_EQ(screen.bloc()->state().sections.first().title, title(1, 4));
    save(screen, "priority_matrix.png");
}

TEST_F(PriorityMatrixTest, ADeletedPriorityKeepsItsCellButRefusesDropsAndACellOpensItsList)
{
    task("task 1");
    // Done before the screen is opened, so the cell is built from a priority that is already
    // deleted.
    exec("UPDATE Context SET state = 1 WHERE uuid = 'priority4'");
    auto &screen = show();
    PriorityMatrixCell *gone = screen.body()->matrix()->cell(PriorityType::priority4);
    EXPECT_FALSE(gone->acceptsDrops());
    EXPECT_TRUE(screen.body()->matrix()->cell(PriorityType::priority2)->acceptsDrops());
    dragRow(screen, "task 1", centreOf(gone));
    ASSERT_TRUE(testing_support::settle([&] { return !screen.bloc()->isBusy(); }));
    // The row is still listed and the link table is empty, so the drop was refused and not merely
    // left out of the display.
    EXPECT_EQ(screen.bloc()->state().items.size(), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Contexts_Tasks").toInt(), 0);

    QStringList opened;
    // Records the location a cell asks to open. The mouse and the Return key must both lead to the
    // same one, hence the two equal entries.
    rowActions->location = [&](const QString &location) { opened.append(location); };
    PriorityMatrixCell *first = screen.body()->matrix()->cell(PriorityType::priority1);
    QTest::mouseClick(first, Qt::LeftButton);
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Return);
    EXPECT_EQ(opened, (QStringList { "/context/priority1", "/context/priority1" }));
}

// In the shell's panel, in the dark theme: the matrix and the empty list below it show the one
// panel behind them.
TEST_F(PriorityMatrixTest, TheMatrixAndTheEmptyListShowOnePanelBehindThem)
{
    theme.setTheme(AppThemes::dark());
    const QColor panel = QColor::fromRgba(0xFF2C2D2E);
    // As the shell's rounded panel: painted, not a palette its children would take.
    class Panel : public QWidget
    {
    public:
        explicit Panel(QColor color)
            : m_color(std::move(color))
        { }

    protected:
        void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), m_color); }

    private:
        QColor m_color;
    };
    auto host = std::make_unique<Panel>(panel);
    host->resize(900, 760);
    auto *layout = new QVBoxLayout(host.get());
    layout->setContentsMargins(0, 0, 0, 0);
    // The layout gives the screen to the panel as its child, so resetting `host` deletes it as
    // well.
    auto *screen = new PriorityContextScreen("1", priorityDependencies(), {});
    layout->addWidget(screen);
    theme.carry(host.get());
    host->show();
    ASSERT_TRUE(waitUntil([&] { return !screen->bloc()->isBusy() && !screen->bloc()->state().isLoading; }));
    ASSERT_NE(screen->body()->placeholder(), nullptr);
    // The pixels are compared below, so the cross-fade to the placeholder has to be over first.
    QTest::qWait(ListPage::crossFadeMs + 200);
    const QImage shown = host->grab().toImage();
    QWidget *matrix = screen->body()->matrix();
    QWidget *page = screen->body()->listPage();
    // Two pixels from the left edge, level with the middle of the matrix, and the next point
    // likewise for the list. The layout has no margins, so both points lie on the screen itself
    // and show the panel only if nothing is painted over it.
    const QPoint besideMatrix(2, matrix->mapTo(host.get(), matrix->rect().center()).y());
    const QPoint besidePlaceholder(2, page->mapTo(host.get(), page->rect().center()).y());
    EXPECT_EQ(QColor(shown.pixel(besideMatrix)).name(), panel.name());
    EXPECT_EQ(QColor(shown.pixel(besidePlaceholder)).name(), panel.name());
    // This window is not in `widgets`, so it is destroyed here, before the theme changes back and
    // TearDown runs.
    host.reset();
    QCoreApplication::processEvents();
    theme.setTheme(AppThemes::light());
}

TEST_F(PriorityMatrixTest, AnEmptyListShowsTheMatrixOverThePlaceholder)
{
    auto &screen = show();
    // The placeholder replaces only the list; the matrix above it stays visible so its cells can
    // still be used.
    ASSERT_NE(screen.body()->placeholder(), nullptr);
    EXPECT_EQ(screen.body()->placeholder()->titleLabel()->text(), tr("priority_title"));
    EXPECT_EQ(screen.body()->placeholder()->descriptionLabel()->text(), tr("context_placeholder"));
    EXPECT_TRUE(screen.body()->matrix()->isVisible());
    // A project counter without projects shows a counted zero, unlike the task counter, which has
    // a text of its own for that case.
    EXPECT_EQ(screen.body()->matrix()->cell(PriorityType::priority1)->projectCounterText(),
              LocalizationHelper::projects(0));
}

} // namespace

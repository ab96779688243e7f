/*
 * Exercises the task card, DContentView, over a test database: which sections and actions a task
 * gets, and what clicks, keys, drops and timers do. A test stores its objects, opens a card, waits
 * until the card's bloc has read the task and is idle, then acts on widgets and checks storage or
 * recorded calls. What would leave the card, such as copying, navigation, file pickers and
 * downloads, goes to recording callbacks set by screenServices(). Tests about stacking use
 * showTaskViewDialog() in a window with a RootNavigator. The last test checks WrappedTextMeasure
 * without a card.
 */
#include "core/domain/model/qv_checklist.h"
#include "core/domain/model/qv_context.h"
#include "core/domain/model/task_info.h"
#include "core/presentation/app/app_error_zone.h"
#include "core/presentation/navigation/row_action_handlers.h"
#include "core/presentation/theme/app_themes.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/cloud_transfer_source.h"
#include "core/presentation/widgets/linked_text.h"
#include "core/presentation/widgets/lists/list_item_info.h"
#include "core/presentation/widgets/message_dialogs.h"
#include "core/presentation/widgets/overlay_route.h"
#include "core/presentation/widgets/platform_image.h"
#include "core/presentation/widgets/root_navigator.h"
#include "core/presentation/widgets/tap_area.h"
#include "core/presentation/widgets/task_card/task_action_item.h"
#include "core/presentation/widgets/task_card/task_resource_action_button.h"
#include "core/presentation/widgets/task_card/task_view_section.h"
#include "core/presentation/widgets/task_card/wrapped_text_measure.h"
#include "features/edit/checklist/checklist_bloc.h"
#include "features/edit/checklist/checklist_screen.h"
#include "features/file_drop/qv_file_drop_event_dispatcher.h"
#include "features/lists/common/glyph_view.h"
#include "features/lists/common/object_status_change_bloc.h"
#include "features/popup/date_time/date_time_dialogs.h"
#include "features/task_view/presentation/task_view_screen.h"
#include "features/task_view/presentation/widgets/checklist_list_view.h"
#include "features/task_view/presentation/widgets/repetition_action_items_container.h"
#include "features/task_view/presentation/widgets/repetition_section.h"
#include "features/task_view/presentation/widgets/resource_helpers_mixin.h"
#include "features/task_view/presentation/widgets/task_checklists_section.h"
#include "features/task_view/presentation/widgets/task_media_section.h"
#include "features/task_view/presentation/widgets/task_resources_section.h"
#include "features/task_view/presentation/widgets/transfer_badge.h"
#include "features/task_view/presentation/widgets/tvs_platform_image.h"
#include "features/task_view/presentation/widgets/tvs_resource_button.h"
#include "support/fake_cloud_transfers.h"
#include "support/row_actions.h"
#include "support/standing_still.h"
#include "support/task_view_fixture.h"
#include "support/window_input.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QMimeData>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtGui/QDragEnterEvent>
#include <QtTest/QAbstractItemModelTester>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace {

using testing_support::waitUntil;

// Keeps every card made by open() alive until the test ends and notes what the cards ask for.
// Several cards can exist side by side, so a pointer from open() stays valid until the test itself
// clears or pops the list.
class TaskCardTest : public TaskViewTest
{
protected:
    void TearDown() override
    {
        // The cards work on the base fixture's database, so they have to go first. settle() then
        // gives work that is still queued a turn before the database is torn down.
        cards.clear();
        settle();
        TaskViewTest::TearDown();
    }
    // Takes the base fixture's dependencies and puts in callbacks that write down what was asked.
    // They capture the fixture, so no card may use them after it is gone. Tests change single
    // members of the result before they pass it to open().
    std::shared_ptr<TaskViewScreenDependencies> screenServices()
    {
        auto services = cardServices();
        services->copyTask = [this](QString uuid) { copied.append(uuid); };
        // Adds to two lists at once, so the entries at one index belong together: the place that
        // was opened and the task card to reopen on the way back. The date is ignored.
        services->openLocation = [this](QString route, QString uuid, QString taskUuid,
                                        std::optional<QDateTime>) {
            opened.append(route + QLatin1Char('/') + uuid);
            reopens.append(taskUuid);
        };
        // Records the filter and answers with an empty list, as if nothing had been picked.
        services->pickFiles = [this](QWidget *, QString filter) -> QCoro::Task<QList<PlatformFileData>> {
            pickerFilters.append(filter);
            co_return QList<PlatformFileData>();
        };
        // Records the proposed file name and answers with no path, as if the dialog had been
        // dismissed.
        services->saveAsDialog = [this](QWidget *, QString name) -> QCoro::Task<std::optional<QString>> {
            suggested.append(name);
            co_return std::nullopt;
        };
        // Notes the stored name and reports the download as done within the same call. No file
        // appears, so a remote file stays remote unless a test changes that.
        services->downloadFile = [this](QString stored, std::function<void()> onDone) {
            downloads.append(stored);
            if (onDone)
                onDone();
        };
        return services;
    }
    // Shows a card as a window of its own and returns once the task has been read. Without
    // services it gets those of screenServices(). The uuid must name a stored task, or the wait
    // runs into its timeout.
    DContentView *open(const QString &uuid, std::optional<QDateTime> date = std::nullopt,
                       std::shared_ptr<TaskViewScreenDependencies> services = nullptr)
    {
        auto card = std::make_unique<DContentView>(services ? services : screenServices(), date, uuid);
        theme.carry(card.get());
        testing_support::carryRowActions(card.get(), rowActions);
        card->resize(870, 1000);
        card->show();
        // Taken before the move below, which leaves the unique_ptr empty. The list owns the card
        // from then on, so callers must not delete it.
        DContentView *view = card.get();
        cards.push_back(std::move(card));
        // taskInfo shows that a task was read, isBusy() that the bloc has nothing more in hand;
        // both are needed before a test acts. ASSERT cannot be used in a function that returns a
        // value, so a timeout is recorded and the view is returned all the same.
        EXPECT_TRUE(waitUntil([view] { return view->bloc()->state().taskInfo && !view->bloc()->isBusy(); }));
        settle();
        return view;
    }
    // Creates the folder if needed. The result of save() is not checked, so a picture that cannot
    // be written does not fail a test.
    static void shoot(QWidget *widget, const QString &name)
    {
        QDir(testing_support::screenshotFolder()).mkpath(QStringLiteral("."));
        widget->grab().save(QDir(testing_support::screenshotFolder()).filePath(name));
    }

    ThemeHolder theme; // the theme of every card opened here
    // One object shared by all cards of the test. A test fills in the callbacks it needs; until
    // taskCardConverter is set, converting a task shows disabled.
    std::shared_ptr<RowActionHandlers> rowActions = std::make_shared<RowActionHandlers>();
    // In the order of opening, so pop_back() destroys the card opened last.
    std::vector<std::unique_ptr<DContentView>> cards;
    // Each list grows in call order. Tests compare whole lists, which also catches a callback that
    // runs twice.
    QStringList copied, opened, reopens, pickerFilters, suggested, downloads;
};

TEST_F(TaskCardTest, EmptyUntilReadAndSectionsByContent)
{
    // Built by hand, as open() would wait for a task that never comes. The uuid has no row in
    // storage, so no title may appear either before or after the read.
    auto card = std::make_unique<DContentView>(screenServices(), std::nullopt, QStringLiteral("missing"));
    EXPECT_EQ(card->findChild<QLabel *>(QStringLiteral("taskTitle")), nullptr);
    settle();
    EXPECT_EQ(card->findChild<QLabel *>(QStringLiteral("taskTitle")), nullptr);
    card.reset();

    QVTask plain = task(QStringLiteral("plain"), at(5, 9), {});
    plain.memo = QString();
    plain = storedTask(plain);
    DContentView *view = open(plain.uuid);
    EXPECT_NE(view->findChild<QLabel *>(QStringLiteral("taskTitle")), nullptr);
    // No end: no time line; an empty memo: no memo box.
    EXPECT_EQ(view->findChild<QLabel *>(QStringLiteral("taskTimeLine")), nullptr);
    EXPECT_EQ(view->findChild<QWidget *>(QStringLiteral("taskMemo")), nullptr);
    // The start alone is enough to bring up the dates section, even though there is no time line.
    EXPECT_TRUE(view->sectionKeys().contains(QStringLiteral("task_dates")));

    // A recurring task with dates shows the recurrence and no dates section.
    const QVTask series = storedTask(
        recurring(QStringLiteral("daily"), at(1, 9), at(1, 18), Repetition(RepetitionType::daily)));
    DContentView *recurringView = open(series.uuid);
    EXPECT_FALSE(recurringView->sectionKeys().contains(QStringLiteral("task_dates")));
    EXPECT_TRUE(recurringView->sectionKeys().contains(QStringLiteral("repetition")));
    // No event is stored for this series, so its earlier occurrences are still open and skipping
    // all overdue ones is offered besides skipping this one.
    EXPECT_TRUE(recurringView->actionKeys().contains(QStringLiteral("skip_this_repetition")));
    EXPECT_TRUE(recurringView->actionKeys().contains(QStringLiteral("skip_all_overdue_repetitions")));

    // Completion date only: the dates section.
    QVTask done = task(QStringLiteral("done"));
    done.completionDate = at(4, 10);
    done.state = QVObjectState::completed;
    DContentView *doneView = open(storedTask(done).uuid);
    EXPECT_TRUE(doneView->sectionKeys().contains(QStringLiteral("task_dates")));
}

// A title received through sync may be far longer than the editor takes: it stays whole in storage
// and the card shows its start, cut, with its links.
TEST_F(TaskCardTest, ALongReceivedTitleShowsCutAndStaysWhole)
{
    QVTask value = task(QStringLiteral("long-title"));
    // 20 characters with a link, then 300000 without a blank, so the cut cannot fall between
    // words.
    value.title = QStringLiteral("see https://e.org/a ") + QString(300000, QLatin1Char('x'));
    value = storedTask(value);
    DContentView *view = open(value.uuid);
    auto *title = view->findChild<LinkedText *>(QStringLiteral("taskTitle"));
    ASSERT_NE(title, nullptr);
    // The cut counts the stored text: 20 characters before the x's and 480 of them make 500. The
    // link then loses its scheme, 8 characters, so 492 characters and the ellipsis are shown.
    EXPECT_EQ(title->shownText(),
              (QStringLiteral("see e.org/a ") + QString(480, QLatin1Char('x')) + QChar(0x2026)));
    EXPECT_EQ(title->linkUrls(), QStringList { QStringLiteral("https://e.org/a") });
    // Cutting is a matter of display; reading and showing the task must not write the short form
    // back.
    EXPECT_EQ(stored<QVTask>(value.uuid)->title, value.title);
}

// The status decides which actions a task offers, and each list below is complete: an action too
// many fails as well as a missing one.
TEST_F(TaskCardTest, ActionsByStatus)
{
    project(QStringLiteral("Home"));
    const auto keysOf = [this](QVObjectStatus status) {
        // Static, so the count goes on from call to call and every task gets a name of its own:
        // t1, t2, t3.
        static int n = 0;
        QVTask value = task(QStringLiteral("t%1").arg(++n));
        value.objectStatus = status;
        return open(storedTask(value, QStringLiteral("Home")).uuid)->actionKeys();
    };
    // The keys are expected in alphabetical order. Comparing string lists also compares their
    // order, so a new action has to be entered at its sorted place.
    EXPECT_EQ(keysOf(QVObjectStatus::defaultStatus),
              (QStringList { QStringLiteral("action_copy_task"), QStringLiteral("add_to_fav_title"),
                             QStringLiteral("archive_task"), QStringLiteral("cancel_task"),
                             QStringLiteral("complete_task"), QStringLiteral("convert_to_project"),
                             QStringLiteral("delete_task_title"), QStringLiteral("edit_task_title"),
                             QStringLiteral("move_to_other_project") }));
    EXPECT_EQ(keysOf(QVObjectStatus::cancelled),
              (QStringList { QStringLiteral("action_copy_task"), QStringLiteral("activate_task") }));
    EXPECT_EQ(keysOf(QVObjectStatus::archived), QStringList { QStringLiteral("action_copy_task") });

    // A completed task: no favourite, and the complete action shows the filled mark.
    QVTask done = task(QStringLiteral("finished"), {}, at(4, 18));
    done.state = QVObjectState::completed;
    done.completionDate = at(4, 19);
    DContentView *doneView = open(storedTask(done, QStringLiteral("Home")).uuid);
    // The favourite action has two keys, one for adding and one for removing, so both must be
    // missing before it counts as not offered.
    EXPECT_FALSE(doneView->actionKeys().contains(QStringLiteral("add_to_fav_title")));
    EXPECT_FALSE(doneView->actionKeys().contains(QStringLiteral("remove_from_fav_title")));
    // The cast gives null for a missing action as well as for a widget of another class, so the
    // check below covers both.
    auto *complete = qobject_cast<TaskActionItem *>(doneView->action(QStringLiteral("complete_task")));
    ASSERT_NE(complete, nullptr);
    EXPECT_EQ(complete->icon(), QChar(0xE84A));

    // An occurrence after the deadline offers neither completion nor the skip.
    const QVTask counted = storedTask(
        recurring(QStringLiteral("counted"), at(4, 9), at(4, 18), Repetition(RepetitionType::daily, 1, 3)));
    // Three daily occurrences from 4 March fall on the 4th, 5th and 6th. The 8th lies after the
    // last of them.
    const QStringList late = open(counted.uuid, at(8))->actionKeys();
    EXPECT_FALSE(late.contains(QStringLiteral("complete_task")));
    EXPECT_FALSE(late.contains(QStringLiteral("skip_this_repetition")));
}

// Cancel, archive and activate go to the application's status holder, which walks up the
// containers: activating below a cancelled project is refused and reported, the task stays cancelled.
TEST_F(TaskCardTest, StatusActionsGoThroughTheApplicationsStatusHolder)
{
    project(QStringLiteral("Home"));
    // Stands in for the application's holder. It works on the fixture's commands, so its changes
    // land in the storage that the card reads from.
    ObjectStatusChangeBloc status(taskServices().commands);
    QList<ObjectStatusChangeEvent> asked;
    auto services = screenServices();
    // The event is copied into the list before it is moved on; the other way round the list would
    // hold a moved-from event.
    services->changeStatus = [&](ObjectStatusChangeEvent event) {
        asked.append(event);
        status.add(std::move(event));
    };
    std::vector<std::shared_ptr<const CancelledParentInfo>> refusals;
    // Every state is noted, also those without a refusal, which add a null pointer.
    status.listen(&status, [&refusals](const ObjectStatusChangeState &state) {
        refusals.push_back(state.cancelledObjectInfo);
    });
    const QVTask value = storedTask(task(QStringLiteral("errand")), QStringLiteral("Home"));
    DContentView *view = open(value.uuid, std::nullopt, services);
    // action() returns a plain QWidget. The cast relies on the card's actions being buttons, and
    // it does not check for an action that is missing.
    static_cast<QAbstractButton *>(view->action(QStringLiteral("cancel_task")))->click();
    // Comparing the whole list shows that one click sent exactly one event.
    EXPECT_EQ(asked, (QList<ObjectStatusChangeEvent> { OSCCancelEvent { QVObjectType::task, value.uuid } }));
    EXPECT_TRUE(waitUntil([&] {
        // Three things have to come together: the change is stored, the bloc is idle, and the
        // card's own state has taken the change over.
        return stored<QVTask>(value.uuid)->objectStatus == QVObjectStatus::cancelled &&
            !view->bloc()->isBusy() && view->bloc()->state().taskInfo->cancelled;
    }));
    // The card reads the change like any other: the cancelled task's actions.
    EXPECT_TRUE(waitUntil([&] {
        return view->actionKeys() ==
            QStringList { QStringLiteral("action_copy_task"), QStringLiteral("activate_task") };
    }));

    // The project is cancelled directly in storage, without the card, so that the task has a
    // cancelled parent when it is to be activated.
    QVProject home = *stored<QVProject>(QStringLiteral("Home"));
    home.objectStatus = QVObjectStatus::cancelled;
    save(home);
    static_cast<QAbstractButton *>(view->action(QStringLiteral("activate_task")))->click();
    // States without a refusal leave null entries in the list, so the last one has to be set and
    // not just present.
    ASSERT_TRUE(waitUntil([&] { return !refusals.empty() && refusals.back(); }));
    EXPECT_EQ(refusals.back()->parentUuid, QStringLiteral("Home"));
    // Checked after the refusal has arrived, when the attempt has run its course.
    EXPECT_EQ(stored<QVTask>(value.uuid)->objectStatus, QVObjectStatus::cancelled);

    // With the parent active again the very same click goes through, which shows that the refusal
    // came from the project and not from the task.
    home.objectStatus = QVObjectStatus::defaultStatus;
    save(home);
    static_cast<QAbstractButton *>(view->action(QStringLiteral("activate_task")))->click();
    EXPECT_TRUE(
        waitUntil([&] { return stored<QVTask>(value.uuid)->objectStatus == QVObjectStatus::defaultStatus; }));
    // Storage changes before the card has read it again. The archive action has to be awaited, as
    // clicking earlier would find no such button.
    EXPECT_TRUE(waitUntil([&] { return view->actionKeys().contains(QStringLiteral("archive_task")); }));
    static_cast<QAbstractButton *>(view->action(QStringLiteral("archive_task")))->click();
    EXPECT_TRUE(
        waitUntil([&] { return stored<QVTask>(value.uuid)->objectStatus == QVObjectStatus::archived; }));
    EXPECT_EQ(asked.last(), ObjectStatusChangeEvent(OSCArchiveEvent { QVObjectType::task, value.uuid }));

    // Without the holder the actions show disabled; the card changes nothing on its own.
    DContentView *without = open(storedTask(task(QStringLiteral("other"))).uuid);
    EXPECT_FALSE(without->action(QStringLiteral("cancel_task"))->isEnabled());
    EXPECT_FALSE(without->action(QStringLiteral("archive_task"))->isEnabled());

    // A cancelled task's checklist takes no taps.
    QVChecklist step = object<QVChecklist>(QStringLiteral("step"));
    step.parentUuid = value.uuid;
    save(step);
    home.objectStatus = QVObjectStatus::defaultStatus;
    // Read afresh, since the copy in value still has the state from before the clicks. The task is
    // archived by now and is set back to cancelled directly in storage.
    QVTask stopped = *stored<QVTask>(value.uuid);
    stopped.objectStatus = QVObjectStatus::cancelled;
    save(stopped);
    DContentView *locked = open(value.uuid, std::nullopt, services);
    auto *checklist = locked->findChild<TaskChecklistsSection *>();
    ASSERT_NE(checklist, nullptr);
    // A click lands where the window would send it: past the locked rows.
    TapArea *row = checklist->rows().first();
    const QPoint centre = row->mapTo(locked, row->rect().center());
    // childAt() passes over widgets that are transparent for mouse events and so returns what lies
    // behind a locked row. A click sent to the row itself would reach it in spite of that
    // attribute and prove nothing.
    QWidget *hit = locked->childAt(centre);
    ASSERT_NE(hit, nullptr);
    EXPECT_FALSE(hit == row || row->isAncestorOf(hit));
    QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(locked, centre));
    EXPECT_EQ(row->focusPolicy(), Qt::NoFocus);
    ASSERT_TRUE(testing_support::waitStandingStill(locked)) << "a tap would have acted by now";
    EXPECT_NE(stored<QVChecklist>(QStringLiteral("step"))->state, QVObjectState::completed);
}

// A long checklist: the rows below the first screen come in a later turn, every one of them, in
// the read's order and in the keyboard order; on a locked card the later rows take no input either.
TEST_F(TaskCardTest, ALongChecklistShowsEveryRowInOrder)
{
    // Tied to the constant, so the list needs a second turn whatever its value is: with 20 rows in
    // the first turn there would be 26 items.
    const int count = TaskChecklistsSection::kRowsInFirstTurn + 6;
    QVTask value = storedTask(task(QStringLiteral("long")));
    for (int i = 0; i < count; ++i) {
        QVChecklist item = object<QVChecklist>(QStringLiteral("item-%1").arg(i));
        item.title = QStringLiteral("Step %1").arg(i);
        item.parentUuid = value.uuid;
        save(item);
    }
    // Used for the open and the cancelled card. ASSERT leaves just this lambda when it fails; the
    // test goes on with the next card.
    const auto checkRows = [&](DContentView *view, bool locked) {
        auto *checklist = view->findChild<TaskChecklistsSection *>();
        ASSERT_NE(checklist, nullptr);
        // The later rows are added after the card has become idle, so the full number has to be
        // awaited before single rows are compared.
        ASSERT_TRUE(waitUntil([&] { return checklist->rows().size() == count; }));
        // The order of the read is the measure, not the order of saving: both the row titles and
        // the positions are compared with this list.
        const QList<ChecklistItemData> items = view->bloc()->state().taskInfo->checklistInfoList;
        ASSERT_EQ(items.size(), count);
        for (int i = 0; i < count; ++i) {
            TapArea *row = checklist->rows().at(i);
            EXPECT_EQ(row->findChild<ChecklistRowView *>()->title(), items.at(i).title);
            EXPECT_EQ(row->testAttribute(Qt::WA_TransparentForMouseEvents), locked);
            // Compares two truth values, so an open row that takes no focus fails just as a locked
            // row that does.
            EXPECT_EQ(row->focusPolicy() == Qt::NoFocus, locked);
        }
        // None of the locked rows takes the focus, so the walk from row to row below would have
        // nothing to find.
        if (locked)
            return;
        // Tab goes from each row to the next, across the turn the later rows came in.
        for (int i = 0; i + 1 < count; ++i) {
            // The focus chain holds every widget of the window, also the row's own children and
            // widgets without focus. Skipping these leaves the widget that Tab would stop on next.
            QWidget *next = checklist->rows().at(i)->nextInFocusChain();
            while (next &&
                   (checklist->rows().at(i)->isAncestorOf(next) || next->focusPolicy() == Qt::NoFocus))
                next = next->nextInFocusChain();
            EXPECT_EQ(next, checklist->rows().at(i + 1)) << "after row " << i;
        }
    };
    checkRows(open(value.uuid), false);
    // Taken from storage again so that the save changes the status and nothing else.
    value = *stored<QVTask>(value.uuid);
    value.objectStatus = QVObjectStatus::cancelled;
    save(value);
    checkRows(open(value.uuid), true);
}

// A checklist received through sync can hold any number of items: past the row widgets' limit it
// shows in one list that lays out and paints only what shows, in the read's order; it scrolls, and
// the keyboard reaches it with Tab, moves to its last item and toggles it.
TEST_F(TaskCardTest, AVeryLongChecklistShowsScrollsAndTakesKeys)
{
    // Well past the number up to which rows are widgets of their own; the empty rows() below
    // confirms that the other form is in use.
    const int count = 1000;
    QVTask value = storedTask(task(QStringLiteral("very-long")));
    for (int i = 0; i < count; ++i) {
        QVChecklist item = object<QVChecklist>(QStringLiteral("item-%1").arg(i));
        item.title = QStringLiteral("Step %1").arg(i);
        item.parentUuid = value.uuid;
        save(item);
    }
    DContentView *view = open(value.uuid);
    // Tab moves the focus within the active window, so the card has to be active before keys are
    // sent.
    QApplication::setActiveWindow(view);
    auto *checklist = view->findChild<TaskChecklistsSection *>();
    ASSERT_NE(checklist, nullptr);
    EXPECT_TRUE(checklist->rows().isEmpty());
    ChecklistListView *list = checklist->list();
    ASSERT_NE(list, nullptr);
    // Kept in a variable so that the checker stays alive and goes on watching the model while rows
    // are read and toggled.
    const auto tester = testing_support::checkModel(list->model());
    const QList<ChecklistItemData> items = view->bloc()->state().taskInfo->checklistInfoList;
    ASSERT_EQ(list->model()->rowCount(), count);
    // ASSERT ends the test at the first wrong row; EXPECT could report up to a thousand failures
    // for one wrong order.
    for (int i = 0; i < count; ++i)
        ASSERT_EQ(list->rowTitle(i), items.at(i).title) << "row " << i;
    // The first rows show at the top of the list.
    ASSERT_TRUE(waitUntil([&] { return list->indexAt(QPoint(10, 10)).row() == 0; }));
    // Row 1 starts below the upper edge, so row 0 has its place above it and the list is not
    // scrolled.
    EXPECT_TRUE(list->visualRect(list->model()->index(1, 0)).top() > 0);
    shoot(view, QStringLiteral("task_card_very_long_checklist.png"));

    // Tab goes through the card until the list has the keyboard.
    for (int i = 0; i < 60 && !list->hasFocus(); ++i)
        window_input::key(view, Qt::Key_Tab);
    // The loop gives up after 60 presses. If Tab cannot reach the list, the test fails here
    // instead of running on forever.
    ASSERT_TRUE(list->hasFocus());
    window_input::key(view, Qt::Key_End);
    const QModelIndex last = list->model()->index(count - 1, 0);
    // The current row is expected to move with the key itself, while the scrolling may need
    // further turns and is waited for.
    EXPECT_EQ(list->currentIndex(), last);
    ASSERT_TRUE(waitUntil([&] {
        return list->verticalScrollBar()->value() > 0 &&
            list->viewport()->rect().contains(list->visualRect(last));
    }));
    window_input::key(view, Qt::Key_Space);
    // Taken from the order of the read, so this is the item behind the last row, which need not be
    // the one saved last.
    const QString lastUuid = items.last().uuid;
    EXPECT_TRUE(waitUntil([&] { return stored<QVChecklist>(lastUuid)->state == QVObjectState::completed; }));

    // The card reads the task again and builds the list anew (more than once, as the change is
    // announced): it keeps its row, its place and the keyboard, so the next Space toggles the same
    // item back.
    const auto shownList = [&] { return view->findChild<TaskChecklistsSection *>()->list(); };
    // Looks the list up in each try, because every read replaces it. The old pointer may be
    // dangling by now and serves as a mere address to compare with. Check mark, focus, current row
    // and scroll position must all hold in the same try.
    ASSERT_TRUE(waitUntil([&] {
        ChecklistListView *again = shownList();
        return again != list &&
            again->model()->index(count - 1, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked &&
            again->hasFocus() && again->currentIndex().row() == count - 1 &&
            again->viewport()->rect().contains(again->visualRect(again->currentIndex()));
    }));
    // Sent to the card, with no click or focus call before it: the key reaches the item just
    // because the new list took over focus and row.
    window_input::key(view, Qt::Key_Space);
    EXPECT_TRUE(waitUntil([&] { return stored<QVChecklist>(lastUuid)->state == QVObjectState::active; }));

    // On a cancelled card the list takes neither the pointer nor the keyboard.
    value = *stored<QVTask>(value.uuid);
    value.objectStatus = QVObjectStatus::cancelled;
    save(value);
    // Opens a second card for the same task, since the status was changed in storage. Focus and
    // mouse are blocked separately, so both are checked.
    ChecklistListView *locked = open(value.uuid)->findChild<TaskChecklistsSection *>()->list();
    ASSERT_NE(locked, nullptr);
    EXPECT_EQ(locked->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(locked->viewport()->testAttribute(Qt::WA_TransparentForMouseEvents));
}

// The favourite and complete actions follow their flags in place: the body is not built again.
TEST_F(TaskCardTest, FavouriteFollowsItsFlagWithoutRebuildingTheBody)
{
    const QVTask plain = storedTask(task(QStringLiteral("plain"), {}, at(9, 18)));
    DContentView *view = open(plain.uuid);
    // The pointer is kept because the test is about this very widget: after the click it must
    // answer to the other key instead of being replaced.
    auto *favorite = qobject_cast<TaskActionItem *>(view->action(QStringLiteral("add_to_fav_title")));
    ASSERT_NE(favorite, nullptr);
    EXPECT_EQ(favorite->icon(), QChar(0xE800));
    // Seen at the moment the flag turns (the toggle's broadcast brings a read later, which builds
    // the body anew as any read does).
    const int builds = view->bodyBuilds();
    // Empty until the flag turns, which also tells the wait below whether that moment has come.
    std::optional<int> buildsWhenFlagged;
    bool sameItem = false;
    QObject::connect(view->bloc(), &BlocBase::stateChanged, view, [&] {
        // Takes the first state with the flag set and ignores the rest. Later states may follow a
        // read that has built the body anew, and would then overwrite the result.
        if (buildsWhenFlagged || !view->bloc()->state().isFavorite)
            return;
        buildsWhenFlagged = view->bodyBuilds();
        // All parts of the change are checked in one go: the same widget under the new key, its
        // new text and icon, and nothing left under the old key.
        sameItem = view->action(QStringLiteral("remove_from_fav_title")) == favorite &&
            favorite->text() == translate(QStringLiteral("remove_from_fav_title")) &&
            favorite->icon() == QChar(0xE801) && !view->action(QStringLiteral("add_to_fav_title"));
    });
    favorite->click();
    ASSERT_TRUE(waitUntil([&] { return buildsWhenFlagged.has_value(); }));
    EXPECT_EQ(*buildsWhenFlagged, builds);
    EXPECT_TRUE(sameItem);
    // The lambda above refers to local variables of this test, so the work started by the click is
    // allowed to finish while they still exist.
    EXPECT_TRUE(waitUntil([&] { return !view->bloc()->isBusy(); }));
}

// The recurrence: the schedule line, every day of the strip in its kind's colours, the deadline
// and the count rows that are not zero, with the skip actions below.
TEST_F(TaskCardTest, RecurrenceSectionShowsTheStripDeadlineAndCounts)
{
    using Colors = RepetitionDayCircle::Colors;
    const QColor green(0x42, 0xCA, 0x5A), grey(0xB9, 0xB9, 0xB9), red(0xFB, 0x30, 0x66);
    const QColor blue(0x21, 0x96, 0xF3), darkCard(0x2C, 0x2D, 0x2F);
    const struct
    {
        IndicatorType type;
        bool dark;
        // Filled by position; the second colour is optional and set for the kinds actualRepetition
        // and other. Where a value goes through fromRgba, its top byte is the opacity: 0x4C is 76
        // of 255 in the dark theme and 0x14 is 20 in the light one, both over the same blue.
        Colors colors;
    } kinds[] = {
        { IndicatorType::completed, true, { green, std::nullopt, Qt::black } },
        { IndicatorType::completed, false, { green, std::nullopt, Qt::white } },
        { IndicatorType::skipped, false, { grey, std::nullopt, Qt::white } },
        { IndicatorType::overdue, true, { red, std::nullopt, Qt::black } },
        { IndicatorType::actualRepetition, true, { darkCard, blue, Qt::white } },
        { IndicatorType::actualRepetition, false, { Qt::white, blue, Qt::black } },
        { IndicatorType::other, true, { darkCard, QColor::fromRgba(0x4C2196F3), Qt::white } },
        { IndicatorType::other, false, { Qt::white, QColor::fromRgba(0x142196F3), Qt::black } },
    };
    for (const auto &kind : kinds)
        EXPECT_EQ(RepetitionDayCircle::colorsFor(kind.type, kind.dark), kind.colors)
            << int(kind.type) << (kind.dark ? " dark" : " light");

    // Only skipped occurrences: the single skipped row; no deadline text: no deadline view; every
    // day of the strip is drawn, those of the kind other too.
    RepetitionInfo info;
    info.periodTitle = QStringLiteral("Every day");
    // A count row appears where its title is set. The other counts are left empty here, so the
    // section must list the skipped one alone.
    info.skippedCountTitle = QStringLiteral("2");
    // Day 4 is an actual repetition and the six others are of the kind other, which gives seven
    // circles if none is left out.
    for (int day = 1; day <= 7; ++day)
        info.indicators.append(
            IndicatorData { day, std::nullopt, std::nullopt,
                            day == 4 ? IndicatorType::actualRepetition : IndicatorType::other, at(day) });
    RepetitionSection skippedOnly(info, nullptr);
    EXPECT_EQ(skippedOnly.countKeys(), QStringList { QStringLiteral("skipped_events") });
    EXPECT_FALSE(skippedOnly.hasDeadlineView());
    EXPECT_EQ(skippedOnly.circles().size(), 7);
    // The label holds the word for the schedule and a blank; the period title "Every day" is not
    // part of its text.
    EXPECT_EQ(skippedOnly.findChild<QLabel *>(QStringLiteral("scheduleLine"))->text(),
              translate(QStringLiteral("schedule")) + QLatin1Char(' '));
    // With the last title gone no row is left, which the next line checks on a section built anew,
    // as the first keeps its rows.
    info.skippedCountTitle.reset();
    EXPECT_TRUE(RepetitionSection(info, nullptr).countKeys().isEmpty());

    // A counted series on the card: its deadline, the counts in their order and the skip actions.
    const QVTask counted = storedTask(
        recurring(QStringLiteral("counted"), at(1, 9), at(1, 18), Repetition(RepetitionType::daily, 1, 10)));
    // One completed and one skipped event; 3 and 4 March stay without any. Opened on the 5th, the
    // series therefore has something to show in each of the three counts.
    saveEvent(counted.uuid, at(1));
    saveEvent(counted.uuid, at(2), QVEventType::skipped);
    DContentView *view = open(counted.uuid, at(5));
    auto *section = view->findChild<RepetitionSection *>();
    ASSERT_NE(section, nullptr);
    // Refers into the bloc's current state and would dangle after another read. Nothing below
    // starts one.
    const RepetitionInfo &read = *view->bloc()->state().taskInfo->repetitionInfo;
    // The comparison alone would also pass if both sides were false, so the next line demands that
    // a counted rule does have a deadline.
    EXPECT_EQ(section->hasDeadlineView(), read.deadlineTitle.has_value());
    EXPECT_TRUE(section->hasDeadlineView());
    EXPECT_EQ(section->circles().size(), read.indicators.size());
    EXPECT_EQ(section->countKeys(),
              (QStringList { QStringLiteral("completed_events"), QStringLiteral("not_completed_events"),
                             QStringLiteral("skipped_events") }));
    auto *completed = section->findChild<EventCountView *>(QStringLiteral("completed_events"));
    ASSERT_NE(completed, nullptr);
    // The count is drawn in the same green as the circle of a completed day.
    EXPECT_EQ(completed->countLabel()->palette().color(QPalette::WindowText), green);
    EXPECT_EQ(completed->countLabel()->text(), *read.completedCountTitle);
    EXPECT_NE(section->findChild<RepetitionActionItemsContainer *>(), nullptr);
    EXPECT_TRUE(view->actionKeys().contains(QStringLiteral("skip_this_repetition")));
}

// Completing a task stores the change and starts a single timer that closes the card. The test
// shortens the timer on the first card and destroys the second card while its timer is still
// running.
TEST_F(TaskCardTest, CompletingClosesLaterAndAClosedCardRunsNothing)
{
    const QVTask plain = storedTask(task(QStringLiteral("plain"), {}, at(9, 18)));
    DContentView *view = open(plain.uuid);
    int closedCount = 0;
    // Counts the signals, so a card that closes twice is noticed as well.
    QObject::connect(view, &DContentView::closed, view, [&closedCount] { ++closedCount; });
    static_cast<QAbstractButton *>(view->action(QStringLiteral("complete_task")))->click();
    // The card closes on its timer, whose time is not waited out here.
    auto *closeTimer = view->findChild<QTimer *>(QStringLiteral("cardCloseTimer"));
    ASSERT_NE(closeTimer, nullptr);
    EXPECT_TRUE(closeTimer->isActive());
    EXPECT_EQ(closeTimer->interval(), DContentView::closeDelayMs);
    // The click alone must not close the card, which stays visible until the timer fires.
    EXPECT_EQ(closedCount, 0);
    // Changing the interval of a running timer restarts it with the new value, so the close comes
    // with the next turn of the event loop.
    closeTimer->setInterval(0);
    EXPECT_TRUE(waitUntil([&] { return closedCount == 1; }));
    ASSERT_TRUE(waitUntil([&] { return !view->bloc()->isBusy(); })) << "the completion is stored";
    // Asked again after the completion was stored, since the read that follows a change must not
    // close the card a second time.
    EXPECT_EQ(closedCount, 1);
    EXPECT_EQ(stored<QVTask>(plain.uuid)->state, QVObjectState::completed);

    // A card gone before its close: its timer goes with it, so nothing is left to run.
    const QVTask other = storedTask(task(QStringLiteral("other"), {}, at(9, 18)));
    DContentView *second = open(other.uuid);
    static_cast<QAbstractButton *>(second->action(QStringLiteral("complete_task")))->click();
    // A QPointer turns null when its object is deleted, which lets the test look at the timer
    // after the card is gone.
    const QPointer<QTimer> secondTimer = second->findChild<QTimer *>(QStringLiteral("cardCloseTimer"));
    // The timer has to be running at this point, or its end together with the card would show
    // nothing.
    ASSERT_TRUE(secondTimer && secondTimer->isActive());
    // Destroys the second card, the one opened last; the first stays in the list.
    cards.pop_back();
    EXPECT_TRUE(secondTimer.isNull());
    settle();
}

// Goes through four things on one stored task: toggling a checklist row, dropping a file on the
// card, the order of the file buttons, and the tap on the project. The first card stays open all
// along and is used again at the end.
TEST_F(TaskCardTest, ChecklistProjectAndDrop)
{
    const QVTask plain = storedTask(task(QStringLiteral("plain")));
    QVChecklist bread = object<QVChecklist>(QStringLiteral("bread"));
    bread.parentUuid = plain.uuid;
    bread.state = QVObjectState::completed;
    save(bread);
    QVChecklist item = object<QVChecklist>(QStringLiteral("milk"));
    item.parentUuid = plain.uuid;
    save(item);
    DContentView *view = open(plain.uuid);
    // One tap row per item: the done one with the filled mark, the open one with the empty mark.
    auto *checklist = view->findChild<TaskChecklistsSection *>();
    ASSERT_NE(checklist, nullptr);
    ASSERT_EQ(checklist->rows().size(), 2);
    // Gives an empty character for a row without a ChecklistRowView, so the comparison fails
    // instead of following a null pointer.
    const auto markOf = [](TapArea *row) {
        auto *view = row->findChild<ChecklistRowView *>();
        return view ? view->mark() : QChar();
    };
    // Keyed by title, because the order of the two rows is not the subject here.
    QHash<QString, TapArea *> rows;
    for (TapArea *row : checklist->rows())
        rows.insert(row->findChild<ChecklistRowView *>()->title(), row);
    EXPECT_EQ(markOf(rows.value(QStringLiteral("bread"))), QChar(TaskChecklistsSection::kCheckedGlyph));
    EXPECT_EQ(markOf(rows.value(QStringLiteral("milk"))), QChar(TaskChecklistsSection::kUncheckedGlyph));
    // A tap anywhere on the row toggles that item, not the task; the card shows it done.
    QTest::mouseClick(rows.value(QStringLiteral("milk")), Qt::LeftButton, {},
                      QPoint(rows.value(QStringLiteral("milk"))->width() - 4, 6));
    // The click was aimed 4 pixels from the right edge of the row, so the change is stored only if
    // the row takes taps across its width.
    EXPECT_TRUE(waitUntil(
        [&] { return stored<QVChecklist>(QStringLiteral("milk"))->state == QVObjectState::completed; }));
    EXPECT_NE(stored<QVTask>(plain.uuid)->state, QVObjectState::completed);
    // The section is looked up in each try: the toggle leads to a new read, after which the row
    // pointers collected above may be dangling.
    EXPECT_TRUE(waitUntil([&] {
        auto *again = view->findChild<TaskChecklistsSection *>();
        if (view->bloc()->isBusy() || !again)
            return false;
        for (TapArea *row : again->rows())
            if (row->findChild<ChecklistRowView *>()->title() == QLatin1String("milk"))
                return markOf(row) == QChar(TaskChecklistsSection::kCheckedGlyph);
        return false;
    }));

    // Files dragged from the desktop onto the card in the window: the frame turns blue while they
    // hover, and the drop attaches them to this task, not as loose attachments.
    QWidget window;
    window.resize(1200, 1000);
    theme.carry(&window);
    window.show();
    // The drag events below go to windowHandle(), which needs a window that has really been
    // created and exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Collects what the dispatcher hands on when no card takes the files; it has to stay empty in
    // this test.
    QList<PlatformFileData> loose;
    new QvFileDropEventDispatcher(&window, &window,
                                  [&loose](QList<PlatformFileData> files) { loose.append(files); });
    RootNavigator *navigator = RootNavigator::of(&window);
    showTaskViewDialog(&window, screenServices(), std::nullopt, plain.uuid);
    DContentView *inWindow = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        // The route can exist before its card does, and the card before its task, so everything is
        // looked up afresh in each try.
        inWindow = navigator->topRoute() ? navigator->topRoute()->findChild<DContentView *>() : nullptr;
        return inWindow && inWindow->bloc()->state().taskInfo && !inWindow->bloc()->isBusy() &&
            inWindow->isVisible();
    }));
    // The sheet has slid in.
    ASSERT_TRUE(waitUntil([&] {
        return window.rect().contains(QRect(inWindow->mapTo(&window, QPoint(0, 0)), inWindow->size()));
    }));
    // Worked out after the sheet has come to rest. Both events carry this fixed point in window
    // coordinates, and one taken during the slide could miss the card.
    const QPoint overCard = inWindow->mapTo(&window, inWindow->rect().center());
    // Drag events keep a pointer to their data and do not own it, so this object has to live until
    // the drop has been handled.
    QMimeData data;
    data.setUrls({ QUrl::fromLocalFile(*sourceFile(QStringLiteral("a.pdf"), "pdf").path) });
    QDragEnterEvent enter(overCard, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // sendEvent() returns after the event was handled, so isAccepted() already holds the answer on
    // the next line.
    QApplication::sendEvent(window.windowHandle(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_TRUE(waitUntil([inWindow] { return inWindow->bloc()->state().isFileDragOver; }));
    settle();
    shoot(&window, QStringLiteral("task_card_drag_over.png"));
    QDropEvent drop(QPointF(overCard), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.windowHandle(), &drop);
    EXPECT_TRUE(waitUntil([inWindow] {
        return !inWindow->bloc()->isBusy() && inWindow->bloc()->state().taskInfo->files.size() == 1;
    }));
    // The drop also ends the hovering; otherwise the frame would stay blue.
    EXPECT_FALSE(inWindow->bloc()->state().isFileDragOver);
    EXPECT_TRUE(loose.isEmpty());
    inWindow->closeCard();
    settle();

    // Files by the length of their shown names, longest first.
    attach(plain.uuid, AttachedFileType::file,
           { sourceFile(QStringLiteral("a.txt"), "1"), sourceFile(QStringLiteral("quarterly.xlsx"), "2"),
             sourceFile(QStringLiteral("ab.pdf"), "3") });
    // The files were attached without the first card's knowledge, so it is told to read again.
    // With the one dropped in the other window it should then show four.
    view->bloc()->add(TaskViewRequestDataEvent {});
    EXPECT_TRUE(waitUntil(
        [view] { return !view->bloc()->isBusy() && view->findChildren<TVSResourceButton *>().size() == 4; }));
    QStringList shown;
    for (TVSResourceButton *button : view->findChildren<TVSResourceButton *>())
        shown.append(button->text());
    // The names have 14, 6, 5 and 5 characters. Of the two equally long ones a.pdf, which was
    // attached first, is expected before a.txt.
    EXPECT_EQ(shown,
              (QStringList { QStringLiteral("quarterly.xlsx"), QStringLiteral("ab.pdf"),
                             QStringLiteral("a.pdf"), QStringLiteral("a.txt") }));

    // The project tap of a task in the inbox goes to that project, and tells the navigation which
    // card to reopen on the way back.
    opened.clear();
    TaskViewSection *project = nullptr;
    for (TaskViewSection *section : view->findChildren<TaskViewSection *>())
        if (section->isTappable())
            project = section;
    ASSERT_NE(project, nullptr);
    QTest::mouseClick(project, Qt::LeftButton);
    // The task was stored without naming a project, and its project tap leads to vorn_box.
    EXPECT_EQ(opened, QStringList { QStringLiteral("project/vorn_box") });
    EXPECT_EQ(reopens, QStringList { plain.uuid });
}

TEST_F(TaskCardTest, DatesOpenThePickerAndContextsTheirList)
{
    context(QStringLiteral("Errands"));
    QVTask plain = task(QStringLiteral("plain"), at(5, 9), at(5, 11));
    plain.contextUuids = { QStringLiteral("Errands") };
    plain = storedTask(plain);
    auto services = screenServices();
    services->pickers = std::make_shared<DateTimePickers>();
    std::optional<QDateTime> preset;
    DateTimePickers::OnSelected answer;
    // Plays the user in two steps: the dialog returns at once and its callback is kept, so the
    // test can choose a date later by calling it.
    services->pickers->showDateTimeDialog = [&](QWidget *, std::optional<QDateTime> date,
                                                DateTimePickers::OnSelected onSelected,
                                                DateTimeDialogOptions) -> QCoro::Task<> {
        preset = date;
        answer = std::move(onSelected);
        co_return;
    };
    DContentView *view = open(plain.uuid, std::nullopt, services);
    // Finds a section by the translated text of a label within it and gives null if the card shows
    // none with that text.
    const auto sectionTitled = [view](const QString &key) -> TaskViewSection * {
        for (TaskViewSection *section : view->findChildren<TaskViewSection *>())
            for (QLabel *label : section->findChildren<QLabel *>())
                if (label->text() == translate(key))
                    return section;
        return nullptr;
    };
    TaskViewSection *dates = sectionTitled(QStringLiteral("task_dates"));
    ASSERT_NE(dates, nullptr);
    QTest::mouseClick(dates, Qt::LeftButton);
    // The callback is set by the fake dialog alone, so a filled one shows that the tap got through
    // to the picker.
    ASSERT_TRUE(waitUntil([&] { return bool(answer); }));
    // Preset to the end; the pick is taken and moves the task's end.
    EXPECT_EQ(preset, at(5, 11));
    EXPECT_TRUE(answer(at(7, 15)));
    // Waits for the stored end, since the pick is written after the callback has returned.
    EXPECT_TRUE(waitUntil(
        [&] { return !view->bloc()->isBusy() && stored<QVTask>(plain.uuid)->endDate == at(7, 15); }));

    // A context row opens that context's list, not the task's.
    auto *row = view->findChild<TapArea *>(QStringLiteral("contextRow"));
    ASSERT_NE(row, nullptr);
    // The section around the rows takes no taps itself, so a tap belongs to the context it lands
    // on.
    EXPECT_EQ(sectionTitled(QStringLiteral("contexts_title"))->isTappable(), false);
    row->activate();
    EXPECT_TRUE(waitUntil([this] { return opened == QStringList { QStringLiteral("context/Errands") }; }));

    // A cancelled task's dates take no taps.
    QVTask stopped = task(QStringLiteral("stopped"), {}, at(6, 11));
    stopped.objectStatus = QVObjectStatus::cancelled;
    stopped = storedTask(stopped);
    // Emptied so that the callback left from the first card cannot pass for one from the cancelled
    // card.
    answer = {};
    DContentView *cancelled = open(stopped.uuid, std::nullopt, services);
    // Goes to the first section of the card. settle() then gives a picker that was opened by
    // mistake the chance to appear before the callback is checked.
    QTest::mouseClick(cancelled->findChildren<TaskViewSection *>().first(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(answer);
}

TEST_F(TaskCardTest, CopyMoveAndConvert)
{
    project(QStringLiteral("Home"));
    QVTask value = task(QStringLiteral("errand"), at(5, 9), at(5, 11));
    value.memo = QStringLiteral("milk");
    // Uuid and title differ in their first letter, so a card that handed on the title in place of
    // the uuid would fail below.
    QVContext errands = object<QVContext>(QStringLiteral("errands"));
    errands.title = QStringLiteral("Errands");
    save(errands);
    value.contextUuids = { QStringLiteral("errands") };
    value = storedTask(value, QStringLiteral("Home"));
    // Without a project editor the conversion shows disabled.
    DContentView *before = open(value.uuid);
    EXPECT_FALSE(before->action(QStringLiteral("convert_to_project"))->isEnabled());

    QList<ObjectSelectionRequest> selections;
    // Set after the first card was opened, so that card has shown the state without handlers. The
    // second card is opened with them in place.
    rowActions->selection = [&selections](QWidget *, const ObjectSelectionRequest &request) {
        selections.append(request);
    };
    std::optional<TaskInfo> converted;
    // Becomes null if the widget is deleted, which could happen with a card that closes while it
    // converts.
    QPointer<QWidget> convertedOver;
    rowActions->taskCardConverter = [&](QWidget *context, const TaskInfo &task) {
        convertedOver = context;
        // Copied, because the reference is known to be valid just for the length of this call.
        converted = task;
    };
    DContentView *view = open(value.uuid);
    int closedCount = 0;
    QObject::connect(view, &DContentView::closed, view, [&closedCount] { ++closedCount; });

    static_cast<QAbstractButton *>(view->action(QStringLiteral("action_copy_task")))->click();
    EXPECT_EQ(copied, QStringList { value.uuid });
    // Copying is the one action here that has to leave the card as it is; converting, below,
    // closes it.
    EXPECT_EQ(closedCount, 0);

    // The project picker for this task, its project chosen.
    static_cast<QAbstractButton *>(view->action(QStringLiteral("move_to_other_project")))->click();
    // ASSERT, because the lines below read the first entry and must not run on an empty list.
    ASSERT_EQ(selections.size(), 1);
    EXPECT_EQ(selections[0].selectionType, QVObjectType::project);
    EXPECT_EQ(selections[0].objectType, QVObjectType::task);
    EXPECT_EQ(selections[0].uuid, value.uuid);
    EXPECT_EQ(selections[0].preselectedUuid, std::optional<QString>(QStringLiteral("Home")));

    // Converting closes the card and hands the whole task, its contexts included, to the project editor.
    static_cast<QAbstractButton *>(view->action(QStringLiteral("convert_to_project")))->click();
    // The card has closed by the time click() returns, unlike after completing, where a timer
    // comes in between.
    EXPECT_EQ(closedCount, 1);
    ASSERT_TRUE(converted);
    EXPECT_EQ(converted->uuid, value.uuid);
    EXPECT_EQ(converted->memo, std::optional<QString>(QStringLiteral("milk")));
    EXPECT_EQ(converted->endDate, at(5, 11));
    ASSERT_EQ(converted->contextInfoList.size(), 1);
    EXPECT_EQ(converted->contextInfoList.first().uuid, std::optional<QString>(QStringLiteral("errands")));
    // The converter gets the top-level window. A card made by open() is its own window, so in this
    // test it is the view itself.
    EXPECT_EQ(convertedOver, view->window());
}

// A card may be built before it has its window (a dialog's page is made, then placed; a card of
// its own gets its row actions once made): the conversion follows the row actions of the window
// it ends up in, and a click there converts.
TEST_F(TaskCardTest, ACardBuiltBeforeItsWindowConvertsThroughTheWindowItEndsUpIn)
{
    const QVTask value = storedTask(task(QStringLiteral("errand"), at(5, 9), at(5, 11)));
    std::optional<TaskInfo> converted;
    rowActions->taskCardConverter = [&converted](QWidget *, const TaskInfo &task) { converted = task; };
    for (const bool ownWindow : { false, true }) {
        SCOPED_TRACE(ownWindow ? "a card of its own" : "a card placed in a window");
        // Clears what the round before left behind; otherwise the second round would pass without
        // a conversion.
        converted.reset();
        QWidget window;
        theme.carry(&window);
        testing_support::carryRowActions(&window, rowActions);
        // The owner differs by round: the window takes over the placed card through release(),
        // while a card of its own is deleted by this pointer at the end of the round.
        auto card = std::make_unique<DContentView>(screenServices(), std::nullopt, value.uuid);
        DContentView *view = card.get();
        ASSERT_TRUE(waitUntil([view] { return view->bloc()->state().taskInfo && !view->bloc()->isBusy(); }));
        ASSERT_NE(view->action(QStringLiteral("convert_to_project")), nullptr);
        // The action exists but is disabled, as at this moment neither the card nor a parent
        // carries row actions. This is the state that must not stick.
        EXPECT_FALSE(view->action(QStringLiteral("convert_to_project"))->isEnabled());
        QWidget *shown = view;
        // Either the card receives theme and row actions itself, or it goes into a window that has
        // carried them from the start.
        if (ownWindow) {
            theme.carry(view);
            testing_support::carryRowActions(view, rowActions);
        } else {
            (new QVBoxLayout(&window))->addWidget(card.release());
            shown = &window;
        }
        shown->resize(870, 1000);
        shown->show();
        settle();
        QWidget *convert = view->action(QStringLiteral("convert_to_project"));
        // No read is asked for between the two checks, so placing and showing the card have to be
        // enough to enable the action.
        EXPECT_TRUE(convert->isEnabled());
        // The click goes through the window, so the action has to be scrolled into view first or
        // the click would land on something else.
        view->findChild<QScrollArea *>()->ensureWidgetVisible(convert);
        settle();
        window_input::click(convert);
        ASSERT_TRUE(converted);
        EXPECT_EQ(converted->uuid, value.uuid);
    }
}

// Downloads and the upload as the cloud file actions report them.
using Transfers = FakeCloudTransfers;

TEST_F(TaskCardTest, ChecklistPageStacksOverTheCardAndReadsOnClose)
{
    const QVTask plain = storedTask(task(QStringLiteral("plain"), {}, at(9, 18)));
    QVChecklist item = object<QVChecklist>(QStringLiteral("milk"));
    item.parentUuid = plain.uuid;
    save(item);
    // Without the checklist page the button shows disabled.
    DContentView *without = open(plain.uuid);
    auto *disabled = without->findChild<QPushButton *>(QStringLiteral("checklistEdit"));
    ASSERT_NE(disabled, nullptr);
    EXPECT_FALSE(disabled->isEnabled());

    auto services = screenServices();
    std::function<void()> onClosed;
    std::optional<QDateTime> day;
    QString forTask;
    // Stands for the checklist page: it opens nothing and keeps the closing callback, so the test
    // decides when the page goes.
    services->openChecklist = [&](QWidget *, std::function<void()> closed, std::optional<QDateTime> date,
                                  TaskInfo info) {
        onClosed = std::move(closed);
        day = date;
        forTask = info.uuid;
    };
    DContentView *view = open(plain.uuid, at(9), services);
    view->findChild<QPushButton *>(QStringLiteral("checklistEdit"))->click();
    ASSERT_TRUE(onClosed);
    // The page gets the day the card was opened for, 9 March, which for a series tells the
    // occurrence.
    EXPECT_EQ(day, at(9));
    EXPECT_EQ(forTask, plain.uuid);
    // Noted before the page closes, so that a higher count can only come from a read after this
    // point.
    const int reads = view->bloc()->readCount();
    onClosed();
    EXPECT_TRUE(waitUntil([&] { return view->bloc()->readCount() > reads && !view->bloc()->isBusy(); }));
    // A page that goes after its card runs nothing.
    cards.clear();
    // The callback outlives its card here and must notice that. Calling it may neither touch the
    // deleted card nor start a read, and settle() lets anything queued come to light.
    onClosed();
    settle();
}

TEST_F(TaskCardTest, MediaGridsSheetsAndFilePresses)
{
    // Up to three items get a column each; from four on there are two columns, so four items make
    // two rows of two and seven make four rows.
    EXPECT_EQ(TaskMediaSection::columnsFor(1), 1);
    EXPECT_EQ(TaskMediaSection::columnsFor(2), 2);
    EXPECT_EQ(TaskMediaSection::columnsFor(3), 3);
    EXPECT_EQ(TaskMediaSection::columnsFor(4), 2);
    EXPECT_EQ(TaskMediaSection::columnsFor(7), 2);

    const QVTask owner = storedTask(task(QStringLiteral("owner")));
    QList<PlatformFileData> pictures;
    for (int i = 1; i <= 5; ++i) {
        // The helper makes an empty file to get a path. The drawn picture is then written there,
        // which has to happen before attach() takes the file.
        const PlatformFileData image = sourceFile(QStringLiteral("p%1.png").arg(i), "");
        QImage picture(40, 30, QImage::Format_RGB32);
        // The red part runs from 40 to 200, so each of the five pictures has its own colour and
        // none goes past 255.
        picture.fill(QColor(40 * i, 90, 160));
        picture.save(*image.path);
        pictures.append(image);
    }
    attach(owner.uuid, AttachedFileType::image, pictures);
    attach(owner.uuid, AttachedFileType::file,
           { sourceFile(QStringLiteral("here.pdf"), "h"), sourceFile(QStringLiteral("gone.pdf"), "g") });
    attach(owner.uuid, AttachedFileType::audio, { sourceFile(QStringLiteral("note.m4a"), "a") });

    auto transfers = std::make_shared<Transfers>();
    auto services = screenServices();
    services->transfers = transfers.get();
    QStringList viewed;
    QList<qsizetype> viewedLists;
    QList<std::optional<QVResourceType>> viewedTypes;
    // Fills three lists in step: index n of each tells about the same call, with the name, the
    // size of the list handed over and the type.
    services->showResource = [&](QWidget *, ResourceFileContainer container,
                                 QList<ResourceFileContainer> list, std::optional<QVResourceType> type) {
        viewed.append(container.fileData.fileName);
        viewedLists.append(list.size());
        viewedTypes.append(type);
    };
    // One file leaves the store: the card shows it as remote.
    TaskInfo read = info(owner.uuid);
    // The store knows a file by originalFileName, while fileName is what the card shows. The file
    // is removed before the card opens, so its first read already finds it missing.
    for (const ResourceFileContainer &file : read.files)
        if (file.fileData.fileName == QLatin1String("gone.pdf"))
            ASSERT_TRUE(
                QFile::remove(testing_support::await(storage->getFilePath(*file.fileData.originalFileName))));
    DContentView *view = open(owner.uuid, std::nullopt, services);

    // Five images: four cells in two columns, and the link to all of them.
    auto *grid = view->findChild<TaskMediaSection *>();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->cells().size(), 4);
    ASSERT_NE(grid->showAllLink(), nullptr);
    grid->cells().first()->tap();
    // The viewer receives all five images though the grid shows four. value() gives a default
    // instead of failing when the viewer was not called.
    EXPECT_EQ(viewedLists.value(0), 5);
    EXPECT_EQ(viewedTypes.value(0), std::nullopt);

    // An image that is not here: its badge's down arrow fetches it.
    const ResourceFileContainer remote = grid->cells().at(1)->container();
    // Removing the file does not change the card by itself; the read requested next finds it gone.
    // The container was copied above because that read replaces the cells.
    ASSERT_TRUE(
        QFile::remove(testing_support::await(storage->getFilePath(TransferBadge::storedNameOf(remote)))));
    view->bloc()->add(TaskViewRequestDataEvent {});
    ASSERT_TRUE(waitUntil([&] {
        auto *again = view->findChild<TaskMediaSection *>();
        return !view->bloc()->isBusy() && again && again->cells().size() == 4 &&
            !again->cells().at(1)->container().isLocal;
    }));
    // The earlier pointer belongs to the body from before the read, so the grid is looked up
    // again.
    grid = view->findChild<TaskMediaSection *>();
    auto *badge = grid->cells().at(1)->findChild<CloudIndicator *>();
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->overlay(), CloudIndicator::Overlay::downArrow);
    badge->tapArea()->activate();
    EXPECT_TRUE(waitUntil([&] { return downloads == QStringList { TransferBadge::storedNameOf(remote) }; }));
    // Emptied so that the checks on gone.pdf below can count from zero.
    downloads.clear();

    // The sheet lists every image and opens the viewer with the image type; a tile whose file is
    // being downloaded takes no taps.
    AllMediaPopup sheet(TaskMediaSection::Kind::images, view->bloc(), services);
    ASSERT_EQ(sheet.tiles().size(), 5);
    sheet.tiles().last()->tap();
    EXPECT_EQ(viewedTypes.value(1), std::optional<QVResourceType>(QVResourceType::image));
    EXPECT_EQ(viewedLists.value(1), 5);
    // Progress above zero marks the file as on its way. The tap that follows must therefore add
    // nothing, and viewed stays at two entries.
    transfers->downloads.insert(TransferBadge::storedNameOf(sheet.tiles().first()->container()), 0.3);
    sheet.tiles().first()->tap();
    EXPECT_EQ(viewed.size(), 2);
    // Without this the first image would still count as being downloaded in the checks that
    // follow.
    transfers->downloads.clear();

    // Files: a stored one opens in the viewer over all files, a remote one is fetched, and one on
    // its way takes no presses. The audio note opens over all audio notes.
    QHash<QString, TVSResourceButton *> buttons;
    // The files and the audio note use the same kind of button, so two files and one note give
    // three entries, keyed by the shown name.
    for (TVSResourceButton *button : view->findChildren<TVSResourceButton *>())
        buttons.insert(button->text(), button);
    ASSERT_EQ(buttons.size(), 3);
    // Dimming marks the file that is not here; it was removed from the store before the card
    // opened.
    EXPECT_TRUE(buttons[QStringLiteral("gone.pdf")]->isDimmed());
    buttons[QStringLiteral("here.pdf")]->click();
    EXPECT_TRUE(waitUntil([&] { return viewed.size() == 3; }));
    EXPECT_EQ(viewed.last(), QStringLiteral("here.pdf"));
    // The list holds both files, the missing one included, and leaves out the audio note.
    EXPECT_EQ(viewedLists.last(), 2);
    buttons[QStringLiteral("gone.pdf")]->click();
    EXPECT_TRUE(waitUntil([&] { return downloads.size() == 1; }));
    // The fake download reported its end at once but brought no file. Entering progress for the
    // same stored name makes the button count as on its way.
    transfers->downloads.insert(downloads.first(), 0.5);
    buttons[QStringLiteral("gone.pdf")]->click();
    // A press that follows is answered after it.
    buttons[QStringLiteral("here.pdf")]->click();
    EXPECT_TRUE(waitUntil([&] { return viewed.size() == 4; }));
    // Still the one request from the first press; the second press fell into the running download.
    EXPECT_EQ(downloads.size(), 1);
    buttons[QStringLiteral("note.m4a")]->click();
    EXPECT_EQ(viewed.last(), QStringLiteral("note.m4a"));
    EXPECT_EQ(viewedLists.last(), 1);
}

// Tab reaches every thumbnail, "show all" and every file button; Enter opens what it reaches;
// the arrows move between the thumbnails of the grid.
TEST_F(TaskCardTest, KeyboardReachesTheAttachments)
{
    const QVTask owner = storedTask(task(QStringLiteral("owner")));
    // The files hold just a digit and no picture data. Names and cells are all this test needs,
    // and the different contents keep the files apart.
    QList<PlatformFileData> pictures;
    for (int i = 1; i <= 5; ++i)
        pictures.append(sourceFile(QStringLiteral("k%1.png").arg(i), QByteArray::number(i)));
    attach(owner.uuid, AttachedFileType::image, pictures);
    attach(owner.uuid, AttachedFileType::file, { sourceFile(QStringLiteral("plan.pdf"), "p") });
    auto services = screenServices();
    QStringList viewed;
    services->showResource = [&](QWidget *, ResourceFileContainer container, QList<ResourceFileContainer>,
                                 std::optional<QVResourceType>) {
        viewed.append(container.fileData.fileName);
    };
    QWidget window;
    window.resize(1200, 1000);
    window.show();
    RootNavigator *navigator = RootNavigator::of(&window);
    showTaskViewDialog(&window, services, std::nullopt, owner.uuid);
    DContentView *card = nullptr;
    // Looks for the card in the top route in each try, because the dialog call returns before the
    // task has been read.
    ASSERT_TRUE(waitUntil([&] {
        card = navigator->topRoute() ? navigator->topRoute()->findChild<DContentView *>() : nullptr;
        return card && card->bloc()->state().taskInfo && !card->bloc()->isBusy();
    }));
    settle();
    auto *grid = card->findChild<TaskMediaSection *>();
    ASSERT_NE(grid, nullptr);
    QWidget *file = card->findChild<TVSResourceButton *>();
    ASSERT_NE(file, nullptr);

    // Walk the Tab chain once round and note what it stops on.
    QList<QWidget *> reached;
    card->setFocus(Qt::TabFocusReason);
    // Ends when a widget comes up for the second time, which closes the round. The limit of 80
    // stops a chain that never comes back.
    for (int i = 0; i < 80 && QApplication::focusWidget(); ++i) {
        QWidget *focused = QApplication::focusWidget();
        if (reached.contains(focused))
            break;
        reached.append(focused);
        QTest::keyClick(focused, Qt::Key_Tab);
    }
    // A stop can be the widget itself or something inside it, so both count, and the first one
    // reached is returned. The cast at the end gives both returns the type QWidget *, without
    // which the lambda's return type could not be deduced.
    const auto reachedInside = [&reached](QWidget *root) {
        for (QWidget *widget : reached)
            if (widget == root || root->isAncestorOf(widget))
                return widget;
        return static_cast<QWidget *>(nullptr);
    };
    for (TVSPlatformImage *cell : grid->cells())
        EXPECT_NE(reachedInside(cell), nullptr) << cell->container().fileData.fileName.toStdString();
    EXPECT_NE(reachedInside(grid->showAllLink()), nullptr);
    EXPECT_NE(reachedInside(file), nullptr);

    // Enter on a thumbnail opens the viewer; the arrows go to the neighbours in the grid.
    QWidget *first = reachedInside(grid->cells().at(0));
    ASSERT_NE(first, nullptr);
    first->setFocus(Qt::TabFocusReason);
    QTest::keyClick(first, Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return viewed.size() == 1; }));
    EXPECT_EQ(viewed.value(0), grid->cells().at(0)->container().fileData.fileName);
    // The four cells stand in two columns, 0 and 1 above 2 and 3. Right goes from 0 to 1, Down to
    // 3, Left to 2 and Up back to 0. The focus is asked for after each key because it has moved.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_TRUE(grid->cells().at(1)->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_TRUE(grid->cells().at(3)->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    EXPECT_TRUE(grid->cells().at(2)->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_TRUE(grid->cells().at(0)->isAncestorOf(QApplication::focusWidget()));

    // Enter on the file button presses it: a stored file opens in the viewer.
    QWidget *fileStop = reachedInside(file);
    fileStop->setFocus(Qt::TabFocusReason);
    QTest::keyClick(fileStop, Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return viewed.size() == 2; }));
    EXPECT_EQ(viewed.value(1), QStringLiteral("plan.pdf"));

    // Enter on "show all" opens the sheet, whose tiles Tab reaches and Enter opens.
    QWidget *link = reachedInside(grid->showAllLink());
    link->setFocus(Qt::TabFocusReason);
    QTest::keyClick(link, Qt::Key_Return);
    // The sheet is a route of its own above the card, hence two.
    ASSERT_TRUE(waitUntil([&] { return navigator->routes().size() == 2; }));
    auto *sheet = navigator->topRoute()->findChild<AllMediaPopup *>();
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->tiles().size(), 5);
    // The tile is a container; what takes focus and Enter is the named tap area within it.
    TapArea *lastTile = sheet->tiles().last()->findChild<TapArea *>(QStringLiteral("thumbnailTap"));
    ASSERT_NE(lastTile, nullptr);
    // Looks at the policy instead of walking the Tab chain a second time.
    EXPECT_NE(lastTile->focusPolicy() & Qt::TabFocus, 0);
    lastTile->setFocus(Qt::TabFocusReason);
    QTest::keyClick(lastTile, Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return viewed.size() == 3; }));
    EXPECT_EQ(viewed.value(2), sheet->tiles().last()->container().fileData.fileName);
    // First the sheet goes, then the card. The test waits for each, so no route is left when the
    // local window is destroyed.
    navigator->pop();
    ASSERT_TRUE(waitUntil([&] { return navigator->routes().size() == 1; }));
    navigator->pop();
    EXPECT_TRUE(waitUntil([&] { return navigator->routes().isEmpty(); }));
}

// The badge of each transfer case, and its steps drawn in place.
TEST_F(TaskCardTest, TransferBadges)
{
    Transfers transfers;
    using State = CloudIndicator::State;
    // Makes a file as the card would read it. The shown name is the same for all, so a transfer
    // can be matched to its file by the stored name and nothing else.
    const auto container = [](const char *stored, bool local, bool synced) {
        ResourceFileContainer file;
        file.fileData.fileName = QStringLiteral("shown");
        file.fileData.originalFileName = QLatin1String(stored);
        file.isLocal = local;
        file.resource = QVResource(QVResourceType::file, at(1), QString(), std::nullopt);
        file.resource->isSynced = synced;
        return file;
    };
    // Progress by stored name. A download at 0.0 is listed but counts as not started, so it gets
    // the same badge as a file that is only in the cloud.
    transfers.downloads = { { QStringLiteral("down"), 0.4 }, { QStringLiteral("queued"), 0.0 } };
    transfers.upload = std::pair(QStringLiteral("up"), 0.25);
    const struct
    {
        const char *what;
        ResourceFileContainer file;
        // Empty means no badge at all. The values of a State go by position: the progress if there
        // is one, a flag set for a file waiting to go up, and a flag set while a transfer runs in
        // either direction.
        std::optional<State> badge;
    } cases[] = {
        { "here and synchronised", container("plain", true, true), std::nullopt },
        { "waiting to go up", container("plain", true, false), State { std::nullopt, true, false } },
        { "going up", container("up", true, false), State { 0.25, false, true } },
        { "only in the cloud", container("plain", false, true), State { std::nullopt, false, false } },
        { "download not started", container("queued", false, true), State { std::nullopt, false, false } },
        { "coming down", container("down", false, false), State { 0.4, false, true } },
    };
    for (const auto &row : cases)
        EXPECT_EQ(TransferBadge::stateOf(row.file, &transfers), row.badge) << row.what;
    // Without a source of transfers the badge is worked out from the container alone.
    EXPECT_EQ(TransferBadge::stateOf(container("plain", true, false), nullptr),
              (State { std::nullopt, true, false }));

    // A step redraws the same badge.
    std::unique_ptr<CloudIndicator> badge(
        TransferBadge::make(container("next", true, false), 24, &transfers));
    ASSERT_TRUE(badge);
    // The badge starts with the arrow because the upload entered so far belongs to another file,
    // "up".
    EXPECT_EQ(badge->overlay(), CloudIndicator::Overlay::upArrow);
    // The new step is entered first and announced afterwards; the badge takes it over on the
    // announcement. A progress of 0.5 is shown as "50".
    transfers.upload = std::pair(QStringLiteral("next"), 0.5);
    transfers.announce();
    EXPECT_EQ(badge->overlay(), CloudIndicator::Overlay::percentage);
    EXPECT_EQ(badge->percentageText(), QStringLiteral("50"));

    // On the card the file button keeps its badge through the steps; the body is not built again.
    const QVTask owner = storedTask(task(QStringLiteral("owner")));
    attach(owner.uuid, AttachedFileType::file, { sourceFile(QStringLiteral("plan.pdf"), "pdf") });
    auto services = screenServices();
    services->transfers = &transfers;
    DContentView *view = open(owner.uuid, std::nullopt, services);
    auto *button = view->findChild<TVSResourceButton *>();
    ASSERT_NE(button, nullptr);
    auto *onButton = button->findChild<CloudIndicator *>();
    ASSERT_NE(onButton, nullptr);
    // Noted before the transfer steps, as every read of the task builds the body again and would
    // raise it.
    const int builds = view->bodyBuilds();
    transfers.upload =
        std::pair(TransferBadge::storedNameOf(view->bloc()->state().taskInfo->files.first()), 0.75);
    transfers.announce();
    // Searches again and compares addresses, so a badge that was replaced by a new one would fail
    // even if it looked the same.
    EXPECT_EQ(button->findChild<CloudIndicator *>(), onButton);
    EXPECT_EQ(onButton->percentageText(), QStringLiteral("75"));
    EXPECT_EQ(view->bodyBuilds(), builds);
}

// Settings that ask for the fast-actions hint and answer its dialog.
class HintSettings : public ListSettings
{
public:
    // Answers for the one slot that decides about the hint and passes all others to the base
    // class. The dialog seam is armed right before a positive answer, since the hint follows from
    // it. After a negative answer no dialog comes, and an armed seam would answer some later one
    // instead.
    QCoro::Task<std::optional<StoredSetting>> storedValue(SettingSlot slot) override
    {
        if (QLatin1String(slot.name) != QLatin1String(AppSettingKeys::needsShowFastActions.name))
            co_return co_await ListSettings::storedValue(slot);
        ++asked;
        if (answer)
            MessageDialogTestSeam::answerNextWithButton(0);
        co_return StoredSetting(answer);
    }
    // Counts reads of the hint setting over all cards that share this object.
    int asked = 0;
    bool answer = true;
};

TEST_F(TaskCardTest, EditAndDeleteEndWithTheFastActionsHint)
{
    const QVTask plain = storedTask(task(QStringLiteral("plain"), {}, at(9, 18)));
    auto hints = std::make_shared<HintSettings>();
    auto services = screenServices();
    // Replaced before the card is made, so both cards of the test read the hint setting from the
    // same object.
    services->data.settings = hints;
    QStringList edited;
    services->editTask = [&edited](QWidget *, QString uuid, std::optional<QDateTime>) {
        edited.append(uuid);
    };
    DContentView *view = open(plain.uuid, std::nullopt, services);
    static_cast<QAbstractButton *>(view->action(QStringLiteral("edit_task_title")))->click();
    EXPECT_EQ(edited, QStringList { plain.uuid });
    // The seam is armed when the setting is read and disarmed when a dialog uses it, so both
    // conditions together mean that the hint has been shown and answered.
    EXPECT_TRUE(waitUntil([&] { return hints->asked == 1 && !MessageDialogTestSeam::isArmed(); }));
    EXPECT_EQ(MessageDialogTestSeam::lastAnswered()->message,
              translate(QStringLiteral("fast_actions_description")));

    // Deleting: the confirmation first, the hint after it; not asked for, nothing shows.
    hints->answer = false;
    DContentView *second = open(plain.uuid, std::nullopt, services);
    // Armed for the confirmation, before the click that brings it up.
    MessageDialogTestSeam::answerNextWithButton(0);
    static_cast<QAbstractButton *>(second->action(QStringLiteral("delete_task_title")))->click();
    // The count goes on from the first card, so two means that deleting has asked for the setting
    // too.
    EXPECT_TRUE(waitUntil([&] { return hints->asked == 2; }));
    // The last dialog is still the confirmation, which shows that no hint came after it.
    EXPECT_EQ(MessageDialogTestSeam::lastAnswered()->message,
              translate(QStringLiteral("delete_task_dialog_msg")));
    // The row is still found in storage, with the state set to deleted, so the test reads the
    // state rather than looking for a missing task.
    EXPECT_TRUE(waitUntil([&] { return stored<QVTask>(plain.uuid)->state == QVObjectState::deleted; }));
}

TEST_F(TaskCardTest, OneCardAtATimeAndTheSheetStacksOverIt)
{
    const QVTask first = storedTask(task(QStringLiteral("first")));
    const QVTask owner = storedTask(task(QStringLiteral("owner")));
    QList<PlatformFileData> pictures;
    for (int i = 1; i <= 4; ++i)
        pictures.append(sourceFile(QStringLiteral("v%1.png").arg(i), QByteArray::number(i)));
    attach(owner.uuid, AttachedFileType::image, pictures);
    QWidget window;
    window.resize(1200, 900);
    window.show();
    RootNavigator *navigator = RootNavigator::of(&window);
    // Looks up the top route at each call, since routes come and go. It gives null without a route
    // and also while a route without a card, such as the sheet, is on top.
    const auto cardOnTop = [navigator]() -> DContentView * {
        OverlayRoute *top = navigator->topRoute();
        return top ? top->findChild<DContentView *>() : nullptr;
    };
    // The entry returns while the card is open.
    showTaskViewDialog(&window, screenServices(), std::nullopt, first.uuid);
    ASSERT_TRUE(waitUntil([&] { return cardOnTop() && cardOnTop()->bloc()->state().taskInfo; }));
    showTaskViewDialog(&window, screenServices(), std::nullopt, owner.uuid);
    ASSERT_TRUE(waitUntil([&] {
        // The uuid tells the second card from the first. A single route shows that the first was
        // replaced rather than covered.
        return cardOnTop() && cardOnTop()->bloc()->state().taskInfo &&
            cardOnTop()->bloc()->state().taskInfo->uuid == owner.uuid && navigator->routes().size() == 1;
    }));
    DContentView *card = cardOnTop();

    // Four images: all in the grid and the link; the sheet opens over the card and its close
    // button uncovers the card again.
    auto *section = card->findChild<TaskMediaSection *>();
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->cells().size(), 4);
    ASSERT_NE(section->showAllLink(), nullptr);
    static_cast<TapArea *>(section->showAllLink())->activate();
    ASSERT_TRUE(waitUntil([&] { return navigator->routes().size() == 2; }));
    auto *sheet = navigator->topRoute()->findChild<AllMediaPopup *>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->tiles().size(), 4);
    sheet->findChild<QToolButton *>(QStringLiteral("sheetClose"))->click();
    ASSERT_TRUE(waitUntil([&] { return navigator->routes().size() == 1; }));
    // The same pointer as before, so the card stayed alive under the sheet and was not built
    // again.
    EXPECT_EQ(cardOnTop(), card);
    navigator->pop();
    EXPECT_TRUE(waitUntil([&] { return navigator->routes().isEmpty(); }));
}

TEST_F(TaskCardTest, ThePickerAndTheChecklistPageStackOverTheCard)
{
    QVTask value = task(QStringLiteral("dated"), {}, at(9, 18));
    value = storedTask(value);
    QVChecklist item = object<QVChecklist>(QStringLiteral("step"));
    item.parentUuid = value.uuid;
    save(item);
    auto services = screenServices();
    // Uses the real pickers this time, so the dialog opens as a route in the window's navigator.
    services->pickers = std::make_shared<DateTimePickers>(makeDateTimePickers({}));
    // The page is a coroutine and this callback a plain function that cannot await it, so it is
    // started detached.
    services->openChecklist = [this](QWidget *context, std::function<void()> onClosed,
                                     std::optional<QDateTime> day, TaskInfo info) {
        AppErrorZone::runDetached(
            navigateToChecklist(context, std::move(onClosed), day, info, transactions, changes));
    };
    QWidget window;
    window.resize(1200, 900);
    window.show();
    RootNavigator *navigator = RootNavigator::of(&window);
    showTaskViewDialog(&window, services, std::nullopt, value.uuid);
    DContentView *card = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        card = navigator->topRoute() ? navigator->topRoute()->findChild<DContentView *>() : nullptr;
        return card && card->bloc()->state().taskInfo && !card->bloc()->isBusy();
    }));

    // The card fills the dialog's height; the picker opens over it and closing it leaves the card.
    EXPECT_GT(card->height(), 600);
    // Found by the translated heading, as the sections carry no object name here.
    TaskViewSection *dates = nullptr;
    for (TaskViewSection *section : card->findChildren<TaskViewSection *>())
        for (QLabel *label : section->findChildren<QLabel *>())
            if (label->text() == translate(QStringLiteral("task_dates")))
                dates = section;
    ASSERT_NE(dates, nullptr);
    QTest::mouseClick(dates, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return navigator->routes().size() == 2; }));
    // Routes move while they open, so the picture is taken once the window has come to rest.
    ASSERT_TRUE(testing_support::waitStandingStill(&window));
    shoot(&window, QStringLiteral("task_card_date_picker.png"));
    navigator->pop();
    ASSERT_TRUE(waitUntil([&] { return navigator->routes().size() == 1; }));
    // The next click has to wait until the picker has fully gone and the card stands still again.
    ASSERT_TRUE(testing_support::waitStandingStill(&window));

    // The checklist page too; when it goes the card reads again.
    card->findChild<QPushButton *>(QStringLiteral("checklistEdit"))->click();
    ASSERT_TRUE(waitUntil([&] { return navigator->routes().size() == 2; }));
    ASSERT_TRUE(testing_support::waitStandingStill(&window));
    shoot(&window, QStringLiteral("task_card_checklist_page.png"));
    // Noted while the page is still open, so that reads from before its closing do not count.
    const int reads = card->bloc()->readCount();
    navigator->pop();
    ASSERT_TRUE(waitUntil([&] { return navigator->routes().size() == 1; }));
    EXPECT_TRUE(waitUntil([&] { return card->bloc()->readCount() > reads && !card->bloc()->isBusy(); }));
    navigator->pop();
    EXPECT_TRUE(waitUntil([&] { return navigator->routes().isEmpty(); }));
}

TEST_F(TaskCardTest, AttachmentActions)
{
    const QVTask owner = storedTask(task(QStringLiteral("owner")));
    attach(owner.uuid, AttachedFileType::file, { sourceFile(QStringLiteral("plan.pdf"), "pdf") });
    DContentView *view = open(owner.uuid);
    // Copied out of the state, whose file list becomes empty once the file is deleted below.
    const ResourceFileContainer file = view->bloc()->state().taskInfo->files.first();
    // Built around the open card's bloc, so what the menu entries do can be seen in that card's
    // state.
    const ResourceHelpersMixin helpers(view->bloc(),
                                       std::make_shared<TaskViewScreenDependencies>(*screenServices()));
    const QList<PopupMenuItemData> menu = helpers.contextMenu(view, file);
    QStringList titles;
    for (const PopupMenuItemData &entry : menu)
        titles.append(entry.title);
    // The order matters beyond this check: the entries are used by index below, 2 for detaching
    // and 3 for deleting.
    EXPECT_EQ(titles,
              (QStringList { translate(QStringLiteral("share_link")), translate(QStringLiteral("save_as")),
                             translate(QStringLiteral("detach_from_task")),
                             translate(QStringLiteral("delete_file_title")) }));
    // Both kinds of slash become underscores, so the suggestion is one file name and not a path.
    EXPECT_EQ(ResourceHelpersMixin::suggestedName(QStringLiteral("a/b\\c.pdf")), QStringLiteral("a_b_c.pdf"));

    // Detach asks first; its negative button keeps the attachment.
    MessageDialogTestSeam::answerNextWithButton(1);
    menu[2].action();
    settle();
    EXPECT_EQ(MessageDialogTestSeam::lastAnswered()->message,
              translate(QStringLiteral("unlink_file_confirmation")));
    // The refused question has been answered by now, and the attachment must still be there.
    EXPECT_EQ(view->bloc()->state().taskInfo->files.size(), 1);
    // Button 0 confirms. The entry for deleting is taken this time, so the list ends up empty.
    MessageDialogTestSeam::answerNextWithButton(0);
    menu[3].action();
    EXPECT_TRUE(waitUntil(
        [view] { return !view->bloc()->isBusy() && view->bloc()->state().taskInfo->files.isEmpty(); }));
    EXPECT_EQ(MessageDialogTestSeam::lastAnswered()->message,
              translate(QStringLiteral("delete_file_confirmation")));

    // Without stored images the images button goes to the picker at once.
    auto *section = view->findChild<TaskResourcesSection *>();
    ASSERT_NE(section, nullptr);
    section->tap(TaskResourcesSection::images);
    EXPECT_TRUE(waitUntil([this] { return pickerFilters == QStringList { QStringLiteral("image") }; }));
    // An empty menu shows that the button went straight to the picker without offering a choice.
    EXPECT_TRUE(section->lastMenu().isEmpty());
}

TEST_F(TaskCardTest, CancelledTimeCardExplainsAndListenersReadAgain)
{
    QVTask value = task(QStringLiteral("stopped"));
    value.objectStatus = QVObjectStatus::cancelled;
    value = storedTask(value);
    auto services = screenServices();
    // A plain label takes the place of the time card; the card sets no area for it without such a
    // factory.
    services->timeCard = [](ObjectInfo, QWidget *parent) -> QWidget * {
        return new QLabel(QStringLiteral("00:00"), parent);
    };
    std::function<void()> reread;
    // Keeps the hook through which the application would ask the card to read again, so the test
    // can pull it itself.
    services->attachListeners = [&reread](QWidget *, std::function<void()> hook) {
        reread = std::move(hook);
    };
    // A local card that is not in the fixture's list, so it is destroyed when the test body ends,
    // before TearDown() runs.
    auto card = std::make_unique<DContentView>(services, std::nullopt, value.uuid);
    card->resize(870, 1000);
    card->show();
    ASSERT_TRUE(waitUntil([&] { return card->bloc()->state().taskInfo && !card->bloc()->isBusy(); }));
    settle();
    auto *area = card->findChild<QWidget *>(QStringLiteral("timeCardArea"));
    ASSERT_NE(area, nullptr);
    // Armed before the click, as the message may come up while the click is still being handled.
    MessageDialogTestSeam::answerNextWithButton(0);
    QTest::mouseClick(area, Qt::LeftButton);
    // The seam is disarmed once a dialog has used its answer, so this waits for the message to
    // have appeared.
    EXPECT_TRUE(waitUntil([] { return !MessageDialogTestSeam::isArmed(); }, 2000));
    EXPECT_EQ(MessageDialogTestSeam::lastAnswered()->message,
              translate(QStringLiteral("edit_cancelled_object_error")));

    // A sync end (or a transfer step) reads the task again.
    ASSERT_TRUE(reread);
    const int reads = card->bloc()->readCount();
    reread();
    EXPECT_TRUE(waitUntil([&] { return card->bloc()->readCount() > reads && !card->bloc()->isBusy(); }));
}

TEST_F(TaskCardTest, ComponentsFollowTheirRules)
{
    // The state shows in the opacity of the fill: full at rest, 230 of 255 or about 90 percent
    // while pressed, and 128 or about half when disabled.
    TaskResourceActionButton button(QChar(0x2398), QColor(10, 20, 30), {});
    EXPECT_EQ(button.fillColor().alpha(), 255);
    button.setDown(true);
    EXPECT_EQ(button.fillColor().alpha(), 230);
    // Released first, so the value below comes from the disabled state alone.
    button.setDown(false);
    button.setEnabled(false);
    EXPECT_EQ(button.fillColor().alpha(), 128);

    // Sixty words of five characters each make 300 characters, too long for one line of 400
    // pixels. The hint has to stop at that width and the height has to grow instead.
    TaskActionItem item(QString(60, QLatin1Char('w')).replace(QLatin1Char('w'), QStringLiteral("word ")),
                        QChar(0x2605), {});
    item.resize(item.sizeHint());
    EXPECT_LE(item.sizeHint().width(), 400);
    EXPECT_GT(item.heightForWidth(400), 44);

    auto *content = new QLabel(QStringLiteral("x"));
    TaskViewSection plain(QChar(0x2605), QStringLiteral("t"), {}, content);
    plain.resize(400, 100);
    // Shown and settled so that the layout has run; before that the label has no position worth
    // measuring.
    plain.show();
    settle();
    EXPECT_FALSE(plain.isTappable());
    // The content starts after the side inset, the icon and a gap of 16 pixels, so it lines up
    // beside the icon.
    EXPECT_EQ(content->mapTo(&plain, QPoint(0, 0)).x(),
              TaskViewSection::kSideInset + TaskViewSection::kIconSize + 16);
    auto *flush = new QLabel(QStringLiteral("y"));
    // The last argument lays the content flush. With empty margins as well it starts at x = 0,
    // below neither inset nor icon.
    TaskViewSection full(QChar(0x2605), QStringLiteral("t"), {}, flush, 16, QMargins(), true);
    full.resize(400, 100);
    full.show();
    settle();
    EXPECT_EQ(flush->mapTo(&full, QPoint(0, 0)).x(), 0);
}

// Draws pictures for people to look at. The checks merely make sure that a card has read its task,
// loaded its images and come to rest before it is grabbed.
TEST_F(TaskCardTest, Screenshots)
{
    project(QStringLiteral("Garden"));
    // at() takes day, hour, minute and month, and falls back to March, so the series starts on 24
    // February at 7:00.
    QVTask series = recurring(QStringLiteral("Water the tomatoes"), at(24, 7, 0, 2), at(24, 8, 0, 2),
                              Repetition(RepetitionType::daily));
    series.memo = QStringLiteral("Use the rain barrel first.");
    series = storedTask(series, QStringLiteral("Garden"));
    // Completed events from 24 to 28 February, a skipped one on the 29th and another event on 1
    // March leave no gap, as 2024 is a leap year.
    for (int day = 24; day <= 28; ++day)
        saveEvent(series.uuid, at(day, 0, 0, 2));
    saveEvent(series.uuid, at(29, 0, 0, 2), QVEventType::skipped);
    saveEvent(series.uuid, at(1));
    attach(series.uuid, AttachedFileType::file,
           { sourceFile(QStringLiteral("planting-plan.pdf"), "pdf"),
             sourceFile(QStringLiteral("notes.txt"), "n") });
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(QColor(0x4C, 0xAF, 0x50));
    const PlatformFileData image = sourceFile(QStringLiteral("bed.png"), "");
    picture.save(*image.path);
    attach(series.uuid, AttachedFileType::image, { image });

    QVTask cancelled = task(QStringLiteral("Repaint the shed"), at(6, 9), at(6, 17));
    cancelled.objectStatus = QVObjectStatus::cancelled;
    cancelled = storedTask(cancelled, QStringLiteral("Garden"));

    // The theme is switched before the card is opened, so each card is built in the theme it is
    // drawn in.
    for (const bool dark : { false, true }) {
        theme.setTheme(dark ? AppThemes::dark() : AppThemes::light());
        DContentView *view = open(series.uuid);
        QPalette palette = view->palette();
        // The card is a window of its own here, without the dialog around it, so it needs the
        // dialog's background colour to look as it would in use.
        palette.setColor(QPalette::Window, theme.theme().dialogBackgroundColor);
        view->setPalette(palette);
        view->setAutoFillBackground(true);
        ASSERT_TRUE(testing_support::waitStandingStill(view));
        shoot(view,
              dark ? QStringLiteral("task_card_recurring_dark.png")
                   : QStringLiteral("task_card_recurring.png"));
    }
    // The loop ended with the dark theme, so the light one has to be set again for the cancelled
    // card.
    theme.setTheme(AppThemes::light());
    DContentView *view = open(cancelled.uuid);
    ASSERT_TRUE(testing_support::waitStandingStill(view));
    shoot(view, QStringLiteral("task_card_cancelled.png"));

    // Contexts, a checklist with its edit button, five images (with the link to all of them), an
    // audio note and files, one coming down.
    context(QStringLiteral("Outdoors"));
    context(QStringLiteral("Weekend"));
    QVTask beds = task(QStringLiteral("Plant the beds https://seeds.example"), at(6, 9), at(6, 12));
    beds.contextUuids = { QStringLiteral("Outdoors"), QStringLiteral("Weekend") };
    beds = storedTask(beds, QStringLiteral("Garden"));
    for (const char *title : { "Dig", "Sow carrots" }) {
        QVChecklist item = object<QVChecklist>(QLatin1String(title));
        item.parentUuid = beds.uuid;
        save(item);
    }
    QList<PlatformFileData> pictures;
    for (int i = 1; i <= 5; ++i) {
        const PlatformFileData file = sourceFile(QStringLiteral("bed%1.png").arg(i), "");
        QImage shot(160, 120, QImage::Format_RGB32);
        // Hues of 60, 120, 180, 240 and 300 degrees give five images that are easy to tell apart.
        shot.fill(QColor::fromHsv(60 * i, 120, 200));
        shot.save(*file.path);
        pictures.append(file);
    }
    attach(beds.uuid, AttachedFileType::image, pictures);
    attach(beds.uuid, AttachedFileType::audio, { sourceFile(QStringLiteral("reminder.m4a"), "a") });
    attach(beds.uuid, AttachedFileType::file,
           { sourceFile(QStringLiteral("seed-list.xlsx"), "x"), sourceFile(QStringLiteral("map.pdf"), "m") });
    Transfers transfers;
    auto services = screenServices();
    services->transfers = &transfers;
    // Does nothing when called, but its being set is enough for the checklist's edit button to
    // show enabled.
    services->openChecklist = [](QWidget *, std::function<void()>, std::optional<QDateTime>, TaskInfo) {};
    for (const bool dark : { false, true }) {
        theme.setTheme(dark ? AppThemes::dark() : AppThemes::light());
        DContentView *card = open(beds.uuid, std::nullopt, services);
        card->resize(870, 1300);
        // The stored name is known only once the card has read the task, so the transfer is
        // entered after opening and then announced to the badge.
        transfers.upload =
            std::pair(TransferBadge::storedNameOf(card->bloc()->state().taskInfo->files.first()), 0.42);
        transfers.announce();
        QPalette palette = card->palette();
        palette.setColor(QPalette::Window, theme.theme().dialogBackgroundColor);
        card->setPalette(palette);
        card->setAutoFillBackground(true);
        // True when none of the images below the root is loading any more; a root without images
        // counts as ready too.
        const auto pictured = [](QWidget *root) {
            for (PlatformImage *image : root->findChildren<PlatformImage *>())
                if (image->isLoading())
                    return false;
            return true;
        };
        EXPECT_TRUE(waitUntil([&] { return pictured(card); }));
        ASSERT_TRUE(testing_support::waitStandingStill(card));
        shoot(card,
              dark ? QStringLiteral("task_card_media_dark.png") : QStringLiteral("task_card_media.png"));

        // Made for the card's bloc and destroyed at the end of the round, while the card lives on
        // in the fixture's list.
        AllMediaPopup sheet(TaskMediaSection::Kind::images, card->bloc(), services);
        theme.carry(&sheet);
        sheet.setPalette(palette);
        sheet.setAutoFillBackground(true);
        sheet.resize(870, 560);
        sheet.show();
        EXPECT_TRUE(waitUntil([&] { return pictured(&sheet); }));
        ASSERT_TRUE(testing_support::waitStandingStill(&sheet));
        shoot(&sheet,
              dark ? QStringLiteral("task_card_all_images_dark.png")
                   : QStringLiteral("task_card_all_images.png"));
    }
}

// WrappedTextMeasure must give the same heights as QFontMetrics asked from scratch, whatever it
// was asked before.
TEST(WrappedTextMeasureTest, AnswersAsAFreshMeasureForEveryTextFontAndWidth)
{
    // The reference: new metrics on every call and a rectangle 100000 pixels tall, so the width
    // alone decides where lines break.
    const auto measured = [](const QFont &font, const QString &text, int width) {
        return QFontMetrics(font)
            .boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text)
            .height();
    };
    // Differs from the application font in weight and size, so an answer remembered for one font
    // would be wrong for the other.
    QFont bold = QApplication::font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 6);
    WrappedTextMeasure measure;
    // One measure asked again and again, widths in no order, as layouts do; the text and the font
    // change under it.
    for (const QFont &font : { QApplication::font(), bold }) {
        for (const QString &text : { QStringLiteral("Water the garden beds and check the tomato plants"),
                                     QStringLiteral("Two lines\nof text"), QStringLiteral("x"), QString() }) {
            // The width at which the text is expected to fit without wrapping. One pixel less and
            // one more probe both sides of that border.
            const int natural = measure.naturalWidth(font, text);
            // 2000 and 120 come twice with other widths in between, so a remembered answer is
            // asked for again after the measure has been used for something else.
            for (int width : { 2000, natural, natural - 1, 120, 40, natural + 1, 120, 2000 })
                EXPECT_EQ(measure.height(font, text, width), measured(font, text, width))
                    << qPrintable(text) << " at " << width;
        }
    }
}

} // namespace

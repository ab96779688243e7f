// The task editor as the user opens it: showTaskDialog over a seeded database, driven with keys
// and clicks, with what it stores read back from the database.
#include "core/common/localization/localization.h"
#include "core/domain/usecases/objects/checklist_helper.h"
#include "core/presentation/app/app_error_zone.h"
#include "core/presentation/desktop/d_time_editor.h"
#include "core/presentation/desktop/time_editor_box.h"
#include "core/presentation/widgets/add_resource_button.h"
#include "core/presentation/widgets/file_dialogs.h"
#include "core/presentation/widgets/md_button.h"
#include "core/presentation/widgets/message_dialog.h"
#include "core/presentation/widgets/message_dialogs.h"
#include "core/presentation/widgets/overlay_route.h"
#include "core/presentation/widgets/qv_filled_button.h"
#include "core/presentation/widgets/root_navigator.h"
#include "core/presentation/widgets/shrinking_label.h"
#include "core/presentation/widgets/tap_area.h"
#include "features/edit/checklist/checklist_tab_view_content.h"
#include "features/edit/checklist/subtask_text_editor.h"
#include "features/edit/context/context_item.h"
#include "features/edit/context/contexts_view.h"
#include "features/edit/task/edit_task_body.h"
#include "features/edit/task/edit_task_screen.h"
#include "features/edit/task/pending_task_saves.h"
#include "features/edit/task/repetition_counter.h"
#include "features/edit/task/show_task_dialog.h"
#include "features/edit/task/task_checklists_tab_view.h"
#include "features/edit/task/task_main_tab_view.h"
#include "features/edit/task/task_meta_tab_view.h"
#include "features/edit/task/task_resources_tab_view.h"
#include "features/edit/task/time_display_item.h"
#include "features/edit/task/type_selection_dialog.h"
#include "features/edit/task/type_selector.h"
#include "features/lists/common/qv_file_drop_target.h"
#include "features/shared/edit/date_display_item.h"
#include "features/shared/edit/edit_dialog_scaffold.h"
#include "features/shared/edit/edit_page_scaffold.h"
#include "features/shared/edit/memo_text_editor.h"
#include "features/shared/edit/object_item.h"
#include "features/shared/edit/rounded_text_editor.h"
#include "features/shared/edit/rounded_text_field.h"
#include "features/shared/edit/switch_row.h"
#include "internal/app_main.h"
#include "internal/task_editor_wiring.h"
#include "internal/window/window_manager.h"
#include "support/standing_still.h"
#include "support/task_editor_fixture.h"
#include "support/themed_test_window.h"
#include "support/window_input.h"
#include "task_editor_views_fixture.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QScopeGuard>
#include <QtCore/QUrl>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>

#include <algorithm>
#include <optional>

using testing_support::await;
using testing_support::waitUntil;
using namespace task_editor_views;

namespace {

// Gives each test its own window and editor dependencies on top of the base fixture's database.
// open() hands back the editor's body once its bloc is idle, and the waiting helpers cover what
// takes time afterwards: panels sliding, rows finding their place and saves that outlive the panel
// that started them.
class EditTaskScreenTest : public TaskEditorTest
{
protected:
    void SetUp() override
    {
        TaskEditorTest::SetUp();
        Localization::setLocale(QStringLiteral("en"));
        // The member initialisers of dialogServices ran at construction, before the base SetUp, so
        // its parts are assigned again from what the fixture holds now. A test that changes
        // dialogServices has to do so before its call to open().
        dialogServices.editor = services;
        dialogServices.mainTab.pickers = pickers.pickers;
        dialogServices.mainTab.settings = editorSettings;
        dialogServices.mainTab.deviceSettings = deviceSettings;
        dialogServices.resources.storage = storage;
    }
    void TearDown() override
    {
        // Paths set for the next file dialog are static state; one left unused would answer a
        // dialog in a later test.
        FileDialogs::clearNextPaths();
        // Panels left open and saves still running belong to this test's database.
        RootNavigator *navigator = RootNavigator::of(window.window());
        // Popping an editor counts as a back request and may itself start a save, so the wait for
        // pending saves has to come after this loop.
        while (navigator->canPop())
            navigator->pop();
        // The base TearDown must not run while a save is still using the database.
        EXPECT_TRUE(waitUntil([&] { return panelsGone() && PendingTaskSaves::count() == 0; }));
        TaskEditorTest::TearDown();
    }

    // Opens the task panel and returns its body when loading has finished. On a timeout the
    // failure is recorded and the result may be null, which is why callers assert it before use.
    EditTaskBody *open(ShowTaskDialogOptions options = {})
    {
        await(showTaskDialog(window.window(), dialogServices, std::move(options)));
        EditTaskBody *body = nullptr;
        EXPECT_TRUE(waitUntil([&] {
            // When a second panel replaces the first, both bodies are children of the window for a
            // while. Skipping the one whose route is closing makes sure the new editor is
            // returned, not the one on its way out.
            for (EditTaskBody *candidate : window.window()->findChildren<EditTaskBody *>())
                if (candidate->isVisible() && !OverlayRoute::of(candidate)->isClosing())
                    body = candidate;
            return body != nullptr;
        }));
        if (body)
            EXPECT_TRUE(waitUntil([&] { return !bloc(body)->isBusy(); }));
        return body;
    }
    // The cast is unchecked and relies on the body being a direct child of EditTaskScreen. A
    // widget put between the two would break it without a compile error.
    static EditTaskBloc *bloc(EditTaskBody *body)
    {
        return static_cast<EditTaskScreen *>(body->parentWidget())->bloc();
    }
    static QString frameTitle(EditTaskBody *body)
    {
        return body->frame()->editorPage()->titleLabel()->text();
    }
    // True as soon as the top panel has begun to close. The panel may still be sliding and its
    // save still running, so tests that read the database wait for PendingTaskSaves as well, or
    // use waitGone().
    bool closed() const
    {
        RootNavigator *navigator = RootNavigator::of(window.window());
        return !navigator->canPop() || navigator->topRoute()->isClosing();
    }
    // Every panel has closed and left the window.
    bool panelsGone() const
    {
        const QList<OverlayRoute *> routes = window.window()->findChildren<OverlayRoute *>();
        // Closing alone is not enough, since a route stays visible while it slides out. With no
        // routes in the window the answer is true.
        return std::ranges::all_of(
            routes, [](const OverlayRoute *route) { return route->isClosing() && route->isHidden(); });
    }
    // Waits until the editor's panel has gone and what its closing stored, if anything, is stored.
    void waitGone()
    {
        // A failed ASSERT leaves this helper only; the calling test carries on with its next line.
        ASSERT_TRUE(waitUntil([&] {
            return panelsGone() && PendingTaskSaves::count() == 0 &&
                testing_support::standsStill(window.window());
        }));
    }
    // Counts instead of fetching a row, so a task stored twice shows up as 2 and one never stored
    // as 0.
    qint64 tasksTitled(const QString &title)
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM Task WHERE title = '%1'").arg(title)).toLongLong();
    }
    // Waits until `widget` shows at the point the test aims at and the window stands still (the
    // panel has slid in, the dates have taken their new height and their new rows their places),
    // so that a click lands on it. A row made while its block is still growing is not laid out
    // until the block has room for it, which the layout does after the growing has ended: the
    // widget must also be where it was at the look before.
    void waitStill(QWidget *widget)
    {
        // childAt gives the innermost visible child at the point, which may be a part inside the
        // widget, so descendants count as hits. A panel or dialog lying over the widget gives a
        // foreign hit and the wait goes on.
        const auto reachable = [&] {
            QWidget *hit = window.window()->childAt(window_input::pointInWindow(widget));
            return widget->isVisible() && hit && (hit == widget || widget->isAncestorOf(hit));
        };
        // Starts empty, so the first look never counts as still and at least two looks are needed.
        // With positions 40, 52, 52 the third look is the first that can succeed.
        std::optional<QPoint> last;
        EXPECT_TRUE(waitUntil([&] {
            const QPoint now = widget->mapTo(window.window(), QPoint());
            const bool still = now == last;
            // Updated before the other conditions are tested, so the position is followed even
            // during looks in which the window is still moving.
            last = now;
            return testing_support::standsStill(window.window()) && still && reachable();
        }));
    }
    // Clicks `widget` through the window once it stays in place.
    void clickStill(QWidget *widget)
    {
        waitStill(widget);
        window_input::click(widget);
    }
    // Clicks the row's hour box through the window and types `digits` into it, key by key.
    void typeHour(TimeDisplayItem *row, const char *digits)
    {
        TimeEditorBox *hour = row->editor()->hourBox();
        clickStill(hour);
        // The keys below go to the window, not to the box, and would land in whatever had the
        // focus before.
        ASSERT_TRUE(waitUntil([&] { return hour->hasFocus(); }));
        // Works for the characters 0 to 9, whose key codes are consecutive: "07" sends Key_0 and
        // then Key_7. The text must not hold anything else.
        for (const char *digit = digits; *digit; ++digit)
            window_input::key(window.window(), Qt::Key(Qt::Key_0 + (*digit - '0')));
    }
    // Writes a picture for people to look at. The test fails if it cannot be saved, but its
    // content is not compared with anything.
    void shootWindow(const QString &name)
    {
        EXPECT_TRUE(testing_support::waitStandingStill(window.window()));
        QDir().mkpath(testing_support::screenshotFolder());
        EXPECT_TRUE(window.window()->grab().save(QDir(testing_support::screenshotFolder()).filePath(name)));
    }

    // Takes the place of the real pickers and records their openings, so a test can tell that a
    // picker was asked for without having to operate one.
    RecordingPickers pickers;
    TaskDialogDependencies dialogServices { .editor = services,
                                            .mainTab = { .deviceSettings = deviceSettings } };
    // Declared last and so destroyed first: the panels inside it go while the pickers and services
    // they were opened with still exist.
    ThemedTestWindow window { QSize(1000, 900) };
};

// Takes one new task through the general, checklist and files tabs and stores it with a single
// save. The task, its checklist rows and its file link are then read with separate queries, and
// the editor is opened again to see the same values come back.
TEST_F(EditTaskScreenTest, ANewRecurringTaskWithChecklistAndFileIsStoredOnCtrlS)
{
    EditTaskBody *body = open();
    ASSERT_TRUE(body);
    EXPECT_EQ(frameTitle(body), tr("new_task_title"));
    // No project was passed to open(), so the editor falls back to this one.
    EXPECT_EQ(bloc(body)->state().parentProject->uuid, "1_step_actions");
    EXPECT_FALSE(bloc(body)->state().endDate);
    // The frame focuses the empty title after its delay.
    RoundedTextField *title = body->mainTab()->titleField();
    ASSERT_TRUE(waitUntil([&] { return title->hasFocus(); }, 1500));
    // QTest sends these keys straight to the title field; the window_input helpers used elsewhere
    // send them to the window, where the focus decides who gets them.
    QTest::keyClicks(title, QStringLiteral("Water the plants"));

    // "daily" in the kind dialog: the dates take shape B with two time editors.
    RepetitionEditor *repetition = body->mainTab()->repetitionEditor();
    click(repetition->typeSelector()->tapArea());
    TypeSelectionDialog *kinds = nullptr;
    // The assignment inside the condition is intended: each look stores its result, and the wait
    // ends with kinds set.
    ASSERT_TRUE(waitUntil([&] { return (kinds = findShown<TypeSelectionDialog>(window.window())); }));
    click(kinds->entries()[1]);
    ASSERT_TRUE(waitUntil([&] { return body->mainTab()->datesShape() == TaskMainTabView::DatesShape::b; }));
    // The kind dialog has to be gone before the hours are clicked, or it would still cover the
    // rows.
    ASSERT_TRUE(waitUntil([&] { return !findShown<TypeSelectionDialog>(window.window()); }, 2000));
    // The times as a person types them, digit by digit, top row first.
    typeHour(body->mainTab()->startTimeRow(), "07");
    typeHour(body->mainTab()->endTimeRow(), "20");
    // Both optional dates are tested before they are read, because the predicate may run before
    // the typed hours have reached the state.
    const bool typed = waitUntil([&] {
        const EditTaskState &state = bloc(body)->state();
        return state.startDate && state.startDate->time().hour() == 7 && state.endDate &&
            state.endDate->time().hour() == 20;
    });
    // The message prints both dates when the wait fails; value_or keeps it printable when one of
    // them was never set.
    ASSERT_TRUE(typed)
        << bloc(body)->state().startDate.value_or(QDateTime()).toString(Qt::ISODate).toStdString() << " "
        << bloc(body)->state().endDate.value_or(QDateTime()).toString(Qt::ISODate).toStdString();
    const int countBefore = bloc(body)->workingRepetition()->repetitions();
    // An endless repetition offers an add button where a counted one offers the increment button.
    // Whichever applies, one click has to raise the number by exactly one, as the check of the
    // stored task shows.
    click(repetition->counter()->isEndless() ? repetition->counter()->addButton()
                                             : repetition->counter()->incrementButton());
    ASSERT_TRUE(waitUntil([&] { return bloc(body)->workingRepetition()->repetitions() > countBefore; }));
    shootWindow(QStringLiteral("task_editor_dialog_shape_b.png"));

    // Two checklist items, each closed with Shift+Enter.
    body->frame()->selectTab(2);
    // Tab indexes in these tests: 0 is the general tab, 1 metadata, 2 checklist, 3 files.
    RoundedTextField *item = body->checklistTab()->field();
    for (const QString &text : { QStringLiteral("Fill the can"), QStringLiteral("Pour slowly") }) {
        QTest::keyClicks(item, text);
        QTest::keyClick(item, Qt::Key_Return, Qt::ShiftModifier);
        // Waiting for the item to reach the state before typing the next keeps the two texts from
        // running together in the one field they share.
        ASSERT_TRUE(waitUntil([&] {
            const auto &items = bloc(body)->state().checklists();
            return !items.isEmpty() && items.last().title == text;
        }));
    }

    // A file through the device picker: the store has none, so the button opens the picker at once.
    const PlatformFileData source = sourceFile(QStringLiteral("care.pdf"), "how to water");
    // The answer has to be in place before the click, since the button asks the file dialog for
    // it.
    FileDialogs::setNextPaths({ *source.path });
    body->frame()->selectTab(3);
    TaskResourcesTabView *files = body->resourcesTab();
    // An empty optional means the store has not answered yet. The button's behaviour depends on
    // that answer, so the click waits until it is known.
    ASSERT_TRUE(waitUntil([&] { return files->storeHas(TaskResourcesTabView::Kind::file).has_value(); }));
    click(files->addButton(TaskResourcesTabView::Kind::file));
    ASSERT_TRUE(waitUntil([&] { return bloc(body)->state().attachedFiles.size() == 1; }));

    // Copied out before saving, because the state belongs to the editor that the save is about to
    // close.
    const QDateTime start = *bloc(body)->state().startDate;
    const QDateTime end = *bloc(body)->state().endDate;
    QTest::keyClick(item, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return closed(); }));
    // Two waits in a row, because the panel closes without waiting for its save to finish.
    ASSERT_TRUE(waitUntil([&] { return PendingTaskSaves::count() == 0; }, 5000));

    // Asserted first, so that the uuid looked up by title below can belong to one task only.
    ASSERT_EQ(tasksTitled(QStringLiteral("Water the plants")), 1);
    const QString uuid =
        scalar(QStringLiteral("SELECT uuid FROM Task WHERE title = 'Water the plants'")).toString();
    const std::optional<QVTask> task = stored<QVTask>(uuid);
    ASSERT_TRUE(task);
    EXPECT_EQ(task->parentUuid, "1_step_actions");
    ASSERT_TRUE(task->repetition);
    EXPECT_EQ(task->repetition->type(), RepetitionType::daily);
    EXPECT_EQ(task->repetition->repetitions(), countBefore + 1);
    EXPECT_EQ(task->startDate, start);
    EXPECT_EQ(task->endDate, end);
    EXPECT_EQ(task->startDate->time().hour(), 7);
    EXPECT_EQ(task->endDate->time().hour(), 20);
    // Sorted by title, so this shows that both items were stored but says nothing about their
    // order; a later test covers that.
    const QList<QVariantMap> checklist =
        rows(QStringLiteral("SELECT c.title FROM Checklist c JOIN Task t ON t.internal_id = c.parent_id "
                            "WHERE t.uuid = '%1' ORDER BY c.title")
                 .arg(uuid));
    ASSERT_EQ(checklist.size(), 2);
    EXPECT_EQ(checklist.at(0).first().toString(), "Fill the can");
    EXPECT_EQ(checklist.at(1).first().toString(), "Pour slowly");
    // Resources_Objects links a resource to a task by internal ids, not by uuids, hence the two
    // joins.
    const QList<QVariantMap> links =
        rows(QStringLiteral("SELECT r.metadata FROM Resources_Objects o JOIN Resource r ON r.internal_id = "
                            "o.resource_id JOIN Task t ON t.internal_id = o.object_id WHERE t.uuid = '%1'")
                 .arg(uuid));
    ASSERT_EQ(links.size(), 1);
    // Compares the raw JSON text, so the check depends on there being no space after the colon.
    EXPECT_TRUE(links.first().first().toString().contains(QStringLiteral("\"fileName\":\"care.pdf\"")));

    // Opened again: the stored values, and the files tab on request with the stored file's size.
    body = open({ .editTaskUuid = uuid, .showResources = true });
    ASSERT_TRUE(body);
    EXPECT_EQ(frameTitle(body), tr("edit_task_title"));
    EXPECT_EQ(body->mainTab()->titleEditor()->text(), "Water the plants");
    EXPECT_EQ(bloc(body)->workingRepetition()->type(), RepetitionType::daily);
    // The size comes from the stored file: "how to water" is 12 bytes.
    EXPECT_EQ(bloc(body)->state().attachedFiles,
              (QList<FileDisplayData> {
                  { QStringLiteral("care.pdf"), qint64(QByteArray("how to water").size()) } }));
    // The files tab is selected a moment after opening, so open() may return while another tab is
    // still current.
    ASSERT_TRUE(waitUntil([&] { return body->frame()->currentIndex() == 3; }, 1000));
}

// Follows the pair of hours through four steps: start 18, end 19, then 21 and 21, and finally 2
// and 2. After the typed steps the boxes are compared with the state too, so a row left showing an
// old hour is noticed.
TEST_F(EditTaskScreenTest, TheTimeRowsShowAndStoreWhatTheHolderHoldsWhileHoursAreTyped)
{
    EditTaskBody *body = open();
    ASSERT_TRUE(body);
    RoundedTextField *title = body->mainTab()->titleField();
    ASSERT_TRUE(waitUntil([&] { return title->hasFocus(); }, 1500));
    window_input::type(window.window(), QStringLiteral("Gym"));
    click(body->mainTab()->repetitionEditor()->typeSelector()->tapArea());
    TypeSelectionDialog *kinds = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (kinds = findShown<TypeSelectionDialog>(window.window())); }));
    click(kinds->entries()[1]);
    ASSERT_TRUE(waitUntil([&] { return body->mainTab()->datesShape() == TaskMainTabView::DatesShape::b; }));
    ASSERT_TRUE(waitUntil([&] { return !findShown<TypeSelectionDialog>(window.window()); }, 2000));
    // Reads both dates unchecked, so it may be called only while the task has a start and an end.
    const auto hours = [&] {
        const EditTaskState &state = bloc(body)->state();
        return std::pair(state.startDate->time().hour(), state.endDate->time().hour());
    };
    const auto shownHour = [&](TimeDisplayItem *row) { return row->editor()->hourBox()->text(); };
    TaskMainTabView *tab = body->mainTab();

    typeHour(tab->startTimeRow(), "18");
    ASSERT_TRUE(waitUntil([&] { return hours().first == 18; }));
    // "1" on the way to "19" is no end before the start: nothing moves.
    typeHour(tab->endTimeRow(), "1");
    // The point is that nothing changes, and there is no event to wait for. Settling gives a wrong
    // reaction the time to appear before the checks.
    testing_support::settle();
    EXPECT_EQ(hours().first, 18);
    EXPECT_EQ(shownHour(tab->startTimeRow()), QStringLiteral("18"));
    // No new click here: the 9 continues the "1" already in the box and makes it 19.
    window_input::key(window.window(), Qt::Key_9);
    ASSERT_TRUE(waitUntil([&] { return hours().second == 19; }));
    EXPECT_EQ(hours().first, 18);
    EXPECT_EQ(shownHour(tab->startTimeRow()), QStringLiteral("18"));

    // A start typed past the end moves the end, and the end row shows it.
    typeHour(tab->startTimeRow(), "21");
    // The start at 21 is later than the end at 19, so the end is taken along to 21 instead of the
    // start being refused.
    ASSERT_TRUE(waitUntil([&] { return hours() == std::pair(21, 21); }));
    EXPECT_EQ(shownHour(tab->endTimeRow()), QStringLiteral("21"));
    EXPECT_EQ(shownHour(tab->startTimeRow()), QStringLiteral("21"));

    // A single digit still being typed when the user saves is what is saved.
    typeHour(tab->endTimeRow(), "2");
    // Sent straight after the digit with no wait between, so the save itself has to pick up the
    // unfinished entry.
    window_input::key(window.window(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return closed(); }));
    ASSERT_TRUE(waitUntil([&] { return PendingTaskSaves::count() == 0; }, 5000));
    const QString uuid = scalar(QStringLiteral("SELECT uuid FROM Task WHERE title = 'Gym'")).toString();
    const std::optional<QVTask> task = stored<QVTask>(uuid);
    ASSERT_TRUE(task);
    // The box held a lone "2". With the start at 21 that end would come first, so the start is
    // stored as 2 as well.
    EXPECT_EQ(task->endDate->time().hour(), 2);
    EXPECT_EQ(task->startDate->time().hour(), 2); // an end before the start pulls the start back
}

// Runs the same conflict twice, once with a deletion and once with a completion made behind the
// editor's back. The save has to be refused as a whole: the other side's state stays and the
// editor's new title is not written.
TEST_F(EditTaskScreenTest, ASaveNeverRevivesATaskDeletedOrCompletedMeanwhileAndSaysSo)
{
    for (const QVObjectState meanwhile : { QVObjectState::deleted, QVObjectState::completed }) {
        SCOPED_TRACE(enumText(meanwhile).toStdString());
        // A uuid of its own for each round, so the second does not start from the row the first
        // one left deleted.
        const QString uuid = QStringLiteral("t_") + enumText(meanwhile);
        QVTask value = object<QVTask>(uuid);
        value.title = QStringLiteral("Old");
        storedTask(value, QStringLiteral("1_step_actions"));
        EditTaskBody *body = open({ .editTaskUuid = uuid });
        ASSERT_TRUE(body);
        RoundedTextField *title = body->mainTab()->titleField();
        clickStill(title);
        ASSERT_TRUE(waitUntil([&] { return title->hasFocus(); }));
        window_input::type(window.window(), QStringLiteral(" new"));
        // The edit must have reached the bloc first. Otherwise the save might see no change and
        // the conflict would not be put to the test.
        ASSERT_TRUE(waitUntil([&] { return bloc(body)->state().title == QStringLiteral("Old new"); }));

        // Another window (or a sync) deletes or completes the task while the editor is open.
        QVTask elsewhere = *stored<QVTask>(uuid);
        // Written directly to the database, so the open editor still holds the task as it was when
        // it was loaded.
        elsewhere.state = meanwhile;
        save(elsewhere);

        window_input::key(window.window(), Qt::Key_S, Qt::ControlModifier);
        MessageDialog *told = nullptr;
        ASSERT_TRUE(
            waitUntil([&] { return (told = findShown<MessageDialog>(window.window())) != nullptr; }, 5000));
        EXPECT_EQ(told->title(), tr("save_error_title"));
        EXPECT_EQ(told->message(), tr("edited_task_changed_error"));
        ASSERT_TRUE(waitUntil([&] { return PendingTaskSaves::count() == 0; }, 5000));
        const QVTask after = *stored<QVTask>(uuid);
        EXPECT_EQ(after.state, meanwhile);
        // "Old new" must not have been stored: keeping the foreign state while writing the title
        // would still be half a save.
        EXPECT_EQ(after.title, QStringLiteral("Old"));
        RootNavigator::of(window.window())->pop();
        // The next round searches for a message dialog as well and would find this one if it were
        // still showing.
        ASSERT_TRUE(waitUntil([&] { return !findShown<MessageDialog>(window.window()); }, 2000));
    }
}

// Makes the database refuse to grow, saves, and checks that the user is told and loses nothing.
// Then the limit is lifted and the same editor saves again, which must store the task and its
// checklist item exactly once.
TEST_F(EditTaskScreenTest, ASaveOnAFullDiskKeepsTheEditorWithItsTextAndTheNextSaveStoresTheTaskOnce)
{
    // The shell's dialog for database failures, over this window.
    AppErrorZone::setDatabaseErrorDialog(
        [this](std::exception_ptr error) { AppMain::showDatabaseError(window.window(), std::move(error)); });
    AppErrorZone::setApplicationShown(true);
    // The error zone's settings are static and the dialog callback captures this test object. The
    // guard puts them back even when an ASSERT leaves the test early.
    const auto restore = qScopeGuard([] {
        AppErrorZone::setDatabaseErrorDialog({});
        AppErrorZone::setApplicationShown(false);
    });
    const qint64 tasksBefore = count(QStringLiteral("Task"));
    const qint64 itemsBefore = count(QStringLiteral("Checklist"));

    EditTaskBody *body = open();
    ASSERT_TRUE(body);
    ASSERT_TRUE(waitUntil([&] { return body->mainTab()->titleField()->hasFocus(); }, 1500));
    window_input::type(window.window(), QStringLiteral("Pack the boxes"));
    // A memo pasted in, longer than a page of the file, so that storing it needs new pages.
    const QString memo = QStringLiteral("Books first, then the kitchen. ").repeated(300);
    // The phrase has 31 characters, so the memo has 9300. Pasting puts it in with one key press.
    QGuiApplication::clipboard()->setText(memo);
    clickStill(body->mainTab()->memoEditor()->field());
    window_input::key(window.window(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return bloc(body)->state().memo == memo; }));
    window_input::click(body->frame()->tabTile(2));
    ASSERT_TRUE(waitUntil([&] { return body->checklistTab()->field()->hasFocus(); }, 1500));
    window_input::type(window.window(), QStringLiteral("Tape"));
    window_input::key(window.window(), Qt::Key_Return, Qt::ShiftModifier);
    // The save is to fail with a checklist item in it, so the item must be in the state first.
    // Later the test checks that neither the task nor the item was stored alone.
    ASSERT_TRUE(waitUntil([&] { return bloc(body)->state().checklists().size() == 1; }));

    // The file may not grow past the pages it has: a genuine "database or disk is full".
    exec(QStringLiteral("VACUUM"));
    // Free pages inside the file would let the save succeed without growing it. VACUUM removes
    // them, and this makes sure none are left before the limit is set.
    ASSERT_EQ(scalar(QStringLiteral("PRAGMA freelist_count")).toInt(), 0);
    // Sets the limit to the present page count, so the first new page the save needs fails.
    exec(QStringLiteral("PRAGMA max_page_count = %1")
             .arg(scalar(QStringLiteral("PRAGMA page_count")).toInt()));

    window_input::key(window.window(), Qt::Key_S, Qt::ControlModifier);
    MessageDialog *told = nullptr;
    ASSERT_TRUE(
        waitUntil([&] { return (told = findShown<MessageDialog>(window.window())) != nullptr; }, 5000));
    EXPECT_EQ(told->message(),
              tr("database_full_description").arg(QDir::toNativeSeparators(source->databaseFilePath())));
    // A failed save leaves the pending count too. Waiting for that makes sure the row counts below
    // are not taken halfway through.
    ASSERT_TRUE(waitUntil([] { return PendingTaskSaves::count() == 0; }, 5000));
    // Nothing of the save is stored, and the editor is open with everything in it.
    EXPECT_EQ(count(QStringLiteral("Task")), tasksBefore);
    EXPECT_EQ(count(QStringLiteral("Checklist")), itemsBefore);
    EXPECT_FALSE(OverlayRoute::of(body)->isClosing());
    EXPECT_TRUE(body->isVisible());
    EXPECT_EQ(body->mainTab()->titleField()->text(), QStringLiteral("Pack the boxes"));
    // The field keeps the memo as pasted, with its trailing space; what the later save stores is
    // the trimmed text.
    EXPECT_EQ(body->mainTab()->memoEditor()->field()->text(), memo);
    ASSERT_EQ(bloc(body)->state().checklists().size(), 1);

    // Space is freed; the dialog closed, the same editor saves again, once.
    exec(QStringLiteral("PRAGMA max_page_count = 1073741823"));
    // The page limit has to be lifted before this, since the next save follows as soon as the
    // dialog is gone.
    clickStill(told->buttons().first());
    ASSERT_TRUE(waitUntil([&] { return !findShown<MessageDialog>(window.window()); }, 2000));
    window_input::key(window.window(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return closed(); }));
    ASSERT_TRUE(waitUntil([] { return PendingTaskSaves::count() == 0; }, 5000));
    // Exactly one more than at the start: the failed attempt left nothing behind and the second
    // was not run twice.
    EXPECT_EQ(count(QStringLiteral("Task")), tasksBefore + 1);
    ASSERT_EQ(tasksTitled(QStringLiteral("Pack the boxes")), 1);
    const QString uuid =
        scalar(QStringLiteral("SELECT uuid FROM Task WHERE title = 'Pack the boxes'")).toString();
    EXPECT_EQ(stored<QVTask>(uuid)->memo, memo.trimmed()); // stored trimmed
    const QList<QVariantMap> items =
        rows(QStringLiteral("SELECT c.title FROM Checklist c JOIN Task t ON t.internal_id = c.parent_id "
                            "WHERE t.uuid = '%1'")
                 .arg(uuid));
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items.first().first().toString(), QStringLiteral("Tape"));
    EXPECT_EQ(count(QStringLiteral("Checklist")), itemsBefore + 1);
}

// Saves an untouched task in two ways, by shortcut and by being replaced, and expects the row to
// stay as it was. A write would show in the changed date, the recorded fields or the synchronised
// mark.
TEST_F(EditTaskScreenTest, AnUnchangedSynchronisedCompletedTaskIsNotSentAgain)
{
    QVTask value = object<QVTask>(QStringLiteral("done"));
    value.title = QStringLiteral("Done");
    value.state = QVObjectState::completed;
    value.completionDate = QDateTime(QDate(2024, 5, 6), QTime(10, 0));
    value.isSynced = true;
    storedTask(value, QStringLiteral("1_step_actions"));
    const QVTask before = *stored<QVTask>(QStringLiteral("done"));
    // A precondition: if storing the task had already dropped the mark, the final check could not
    // tell what the editor did.
    ASSERT_TRUE(before.isSynced);

    // Saved with Ctrl+S, and closed by another panel (a back request), without a change.
    EditTaskBody *body = open({ .editTaskUuid = QStringLiteral("done") });
    ASSERT_TRUE(body);
    clickStill(body->mainTab()->titleField());
    ASSERT_TRUE(waitUntil([&] { return body->mainTab()->titleField()->hasFocus(); }));
    window_input::key(window.window(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return closed(); }));
    // This editor is closed by the next open(), so its body is not needed.
    open({ .editTaskUuid = QStringLiteral("done") });
    open(); // replaces the editor, which saves silently
    ASSERT_TRUE(waitUntil([&] { return PendingTaskSaves::count() == 0; }, 5000));
    ASSERT_TRUE(testing_support::waitStandingStill(window.window()));
    const QVTask after = *stored<QVTask>(QStringLiteral("done"));
    EXPECT_TRUE(after.isSynced);
    EXPECT_TRUE(after.syncFields.isEmpty());
    EXPECT_EQ(after.changedDate, before.changedDate);
    // A completed task saved again must not be given a new completion date.
    EXPECT_EQ(after.completionDate, before.completionDate);
}

TEST_F(EditTaskScreenTest, ChecklistItemsAreAddedByTheButtonAndKeysAndKeepTheirOrder)
{
    EditTaskBody *body = open();
    ASSERT_TRUE(body);
    ASSERT_TRUE(waitUntil([&] { return body->mainTab()->titleField()->hasFocus(); }, 1500));
    window_input::type(window.window(), QStringLiteral("Shelves"));
    window_input::click(body->frame()->tabTile(2));
    RoundedTextField *field = body->checklistTab()->field();
    ASSERT_TRUE(waitUntil([&] { return field->hasFocus(); }, 1500));
    // Captures body by reference and reads the live state, so the same lambda serves the reopened
    // editor once body has been reassigned.
    const auto titles = [&] {
        QStringList result;
        for (const ChecklistItemData &item : bloc(body)->state().checklists())
            result.append(item.title);
        return result;
    };

    // The add button, clicked at its centre.
    window_input::type(window.window(), QStringLiteral("Measure"));
    window_input::click(body->checklistTab()->content()->textEditor()->addButton());
    ASSERT_TRUE(waitUntil([&] { return titles() == QStringList { "Measure" }; }));
    EXPECT_TRUE(field->text().isEmpty());
    // Enter alone starts a new line; Shift+Enter adds.
    window_input::click(field);
    window_input::type(window.window(), QStringLiteral("Choose"));
    window_input::key(window.window(), Qt::Key_Return);
    // Checked without a wait, because the field takes the key before the call returns.
    EXPECT_EQ(field->text(), QStringLiteral("Choose\n"));
    // Removes the line break again, so that the item is stored as "Choose" and not with a second,
    // empty line.
    window_input::key(window.window(), Qt::Key_Backspace);
    window_input::key(window.window(), Qt::Key_Return, Qt::ShiftModifier);
    ASSERT_TRUE(waitUntil([&] { return titles() == QStringList { "Measure", "Choose" }; }));
    window_input::type(window.window(), QStringLiteral("Order"));
    window_input::key(window.window(), Qt::Key_Return, Qt::ShiftModifier);
    ASSERT_TRUE(waitUntil([&] { return titles().size() == 3; }));

    window_input::key(window.window(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return closed(); }));
    ASSERT_TRUE(waitUntil([&] { return PendingTaskSaves::count() == 0; }, 5000));
    const QString uuid = scalar(QStringLiteral("SELECT uuid FROM Task WHERE title = 'Shelves'")).toString();
    const QStringList entered { "Measure", "Choose", "Order" };
    // As the task card reads them, and as the editor shows them again.
    QStringList read;
    for (const ChecklistItemData &item :
         await(ChecklistHelper(transactions).getChecklistsInfo(stored<QVTask>(uuid), std::nullopt, true)))
        read.append(item.title);
    // The lists are compared in order. Sorted by title the items would read Choose, Measure,
    // Order, so this entry order cannot come about by sorting.
    EXPECT_EQ(read, entered);
    body = open({ .editTaskUuid = uuid });
    ASSERT_TRUE(body);
    ASSERT_TRUE(waitUntil([&] { return titles() == entered; }));
}

// First walks the whole general tab backwards and records where the focus goes, then repeats parts
// of the walk to open pickers from the keyboard. Rows are recognised by their tapArea, which is
// what takes the focus.
TEST_F(EditTaskScreenTest, ShiftTabWalksATabsRowsInReadingOrderAndEnterOrSpaceOpensTheirPickers)
{
    QList<SelectionType> picked;
    // Stands in for the object picker: it notes what was asked for and returns nothing, as if the
    // user had cancelled, so the task's project stays unchanged. It must be set before open()
    // hands the services to the dialog.
    dialogServices.pickObject =
        [&picked](QWidget *, SelectionType type,
                  ObjectSelectionOptions) -> QCoro::Task<std::optional<SelectionListItem>> {
        picked.append(type);
        co_return std::nullopt;
    };
    EditTaskBody *body = open();
    ASSERT_TRUE(body);
    TaskMainTabView *tab = body->mainTab();
    ASSERT_TRUE(waitUntil([&] { return tab->titleField()->hasFocus(); }, 1500));
    window_input::type(window.window(), QStringLiteral("Plan"));

    // Shift+Tab from the title: every control of the general tab once, top to bottom, then the title.
    const auto focused = [] { return QApplication::focusWidget(); };
    // Measured in the tab's own coordinates, because the controls sit in different parents and
    // their plain y values could not be compared.
    const auto top = [&](QWidget *widget) { return widget->mapTo(tab, QPoint()).y(); };
    QList<QWidget *> walked;
    // Ends when the focus is back on the title. The bound of 30 keeps a focus chain that never
    // returns there from looping for ever, and the next assertion then reports it.
    for (int i = 0; i < 30 && (walked.isEmpty() || walked.last() != tab->titleField()); ++i) {
        window_input::key(window.window(), Qt::Key_Backtab, Qt::ShiftModifier);
        walked.append(focused());
    }
    ASSERT_EQ(walked.last(), tab->titleField());
    walked.removeLast();
    ASSERT_FALSE(walked.isEmpty());
    EXPECT_EQ(walked.first(), tab->memoEditor()->field());
    // Equal heights are allowed, since controls side by side in one row share the same top.
    for (int i = 1; i < walked.size(); ++i)
        EXPECT_LE(top(walked[i - 1]), top(walked[i])) << i;
    for (QWidget *row : QList<QWidget *> { tab->projectRow()->tapArea(), tab->startDateRow()->tapArea(),
                                           tab->endDateRow()->tapArea(), tab->statusSwitcher()->tapArea() })
        EXPECT_TRUE(walked.contains(row));
    // Index 0 is the memo field and index 1 the project row, hence the two presses below.
    EXPECT_EQ(walked.indexOf(tab->projectRow()->tapArea()), 1); // two presses from the title

    // Enter on the project row opens the project picker; Space on the start row the date picker.
    window_input::key(window.window(), Qt::Key_Backtab, Qt::ShiftModifier);
    window_input::key(window.window(), Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(focused(), tab->projectRow()->tapArea());
    window_input::key(window.window(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return picked == QList { SelectionType::project }; }));
    // One press is enough: the cancelled picker left the focus on the project row, and the start
    // row is the next stop.
    window_input::key(window.window(), Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(focused(), tab->startDateRow()->tapArea());
    window_input::key(window.window(), Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return pickers.openings.size() == 1; }));

    // Tab moves to the metadata tab, where Shift+Tab reaches the contexts, which Enter opens.
    window_input::key(window.window(), Qt::Key_Tab);
    // On this screen Tab changes the page instead of moving the focus, which is why the rows are
    // walked with Shift+Tab.
    ASSERT_TRUE(waitUntil([&] { return body->frame()->currentIndex() == 1; }));
    TapArea *addContext = body->metaTab()->contextsView()->addRow()->rowArea();
    for (int i = 0; i < 10 && focused() != addContext; ++i)
        window_input::key(window.window(), Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(focused(), addContext);
    window_input::key(window.window(), Qt::Key_Return);
    // A size of 2 also shows that the date row did not go through the object picker.
    ASSERT_TRUE(waitUntil([&] { return picked.size() == 2 && picked.last() == SelectionType::context; }));
}

TEST_F(EditTaskScreenTest, TheCancelButtonClosesWithoutSaving)
{
    const qint64 before = count(QStringLiteral("Task"));
    EditTaskBody *body = open();
    ASSERT_TRUE(waitUntil([&] { return body->mainTab()->titleField()->hasFocus(); }, 1500));
    window_input::type(window.window(), QStringLiteral("Dropped"));
    window_input::click(body->frame()->editorPage()->cancelButton());
    // Waits for saves as well, so one wrongly started by the cancel button would already be in the
    // count that follows.
    waitGone();
    EXPECT_EQ(count(QStringLiteral("Task")), before);
}

// Each case opens the editor with other options and compares its state, then leaves with Escape so
// that nothing carries over into the next. At the end the stored task must still have its old
// texts, since the title and memo passed in exist in the editor alone.
TEST_F(EditTaskScreenTest, TheEntryArgumentsReachTheEditor)
{
    QVTask existing = object<QVTask>(QStringLiteral("t1"));
    existing.title = QStringLiteral("Old title");
    existing.memo = QStringLiteral("Old memo");
    storedTask(existing, QStringLiteral("1_step_actions"));
    QVProject other = object<QVProject>(QStringLiteral("garden"));
    other.title = QStringLiteral("Garden");
    save(other);

    struct Case
    {
        const char *name;
        ShowTaskDialogOptions options;
        QString frameTitle;
        QString title;
        // Empty means that the editor must have no project. That differs from endDate below, where
        // empty means the case does not check it.
        std::optional<QString> projectUuid;
        std::optional<QDateTime> endDate;
    };
    // Just the day of this value is used: 14:37:12 on 6 May becomes 18:00 on 6 May.
    const QDateTime at1437(QDate(2024, 5, 6), QTime(14, 37, 12));
    const QList<Case> cases {
        { "unknown uuid",
          { .editTaskUuid = QStringLiteral("missing") },
          tr("new_task_title"),
          QString(),
          QStringLiteral("1_step_actions"),
          std::nullopt },
        { "end day at the default end time",
          { .endDate = at1437 },
          tr("new_task_title"),
          QString(),
          QStringLiteral("1_step_actions"),
          QDateTime(QDate(2024, 5, 6), QTime(18, 0)) },
        { "project over the parent, texts in memory",
          { .editTaskUuid = QStringLiteral("t1"),
            .memo = QStringLiteral("New memo"),
            .projectUuid = QStringLiteral("garden"),
            .title = QStringLiteral("New title") },
          tr("edit_task_title"),
          QStringLiteral("New title"),
          QStringLiteral("garden"),
          std::nullopt },
        { "unknown project",
          { .projectUuid = QStringLiteral("nowhere") },
          tr("new_task_title"),
          QString(),
          std::nullopt,
          std::nullopt },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EditTaskBody *body = open(c.options);
        ASSERT_TRUE(body);
        const EditTaskState &state = bloc(body)->state();
        EXPECT_EQ(frameTitle(body), c.frameTitle);
        EXPECT_EQ(state.title, c.title);
        // Turns the project into an optional uuid so that "no project" compares equal to nullopt.
        // An unknown project uuid must give this and not the usual default project.
        EXPECT_EQ(state.parentProject ? std::optional(state.parentProject->uuid) : std::nullopt,
                  c.projectUuid);
        if (c.endDate)
            EXPECT_EQ(state.endDate, c.endDate);
        QTest::keyClick(body->mainTab()->titleField(), Qt::Key_Escape);
        // Escape has to have closed this editor before the next round opens its own.
        ASSERT_TRUE(waitUntil([&] { return closed(); }));
    }
    // Escape kept the stored texts.
    ASSERT_TRUE(waitUntil([] { return PendingTaskSaves::count() == 0; }));
    EXPECT_EQ(stored<QVTask>(QStringLiteral("t1"))->title, "Old title");
    EXPECT_EQ(stored<QVTask>(QStringLiteral("t1"))->memo, "Old memo");

    // The files tab is selected shortly after the editor opens.
    EditTaskBody *body = open({ .editTaskUuid = QStringLiteral("t1"), .showResources = true });
    ASSERT_TRUE(waitUntil([&] { return body->frame()->currentIndex() == 3; }, 1000));
}

// Goes through the ways an editor can end and counts the tasks after them. Escape and a blank
// title add none, being replaced adds one and Ctrl+S adds one.
TEST_F(EditTaskScreenTest, OnlyTheSaveStepsAndBackRequestsStore)
{
    const qint64 before = count(QStringLiteral("Task"));
    // Escape never saves.
    EditTaskBody *body = open();
    QTest::keyClicks(body->mainTab()->titleField(), QStringLiteral("Dropped"));
    QTest::keyClick(body->mainTab()->titleField(), Qt::Key_Escape);
    waitGone();
    EXPECT_EQ(count(QStringLiteral("Task")), before);

    // A blank title: Ctrl+S shows the error and stays; the back request closes without a word.
    body = open();
    ASSERT_TRUE(waitUntil([&] { return body->mainTab()->titleField()->hasFocus(); }, 1500));
    QTest::keyClicks(body->mainTab()->titleField(), QStringLiteral("   "));
    QTest::keyClick(body->mainTab()->titleField(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return findShown<MessageDialog>(window.window()) != nullptr; }));
    // The shortcut was refused because of the title, so the editor must not regard itself as
    // saved.
    EXPECT_FALSE(body->hasSaved());
    RootNavigator *navigator = RootNavigator::of(window.window());
    navigator->pop(); // the error
    ASSERT_TRUE(waitUntil([&] { return !findShown<MessageDialog>(window.window()); }, 2000));
    navigator->pop(); // the editor
    waitGone();
    EXPECT_EQ(count(QStringLiteral("Task")), before);

    // Another panel replacing the editor saves it once; a save asked for counts at once.
    body = open();
    QTest::keyClicks(body->mainTab()->titleField(), QStringLiteral("Kept"));
    open(); // replaces the first editor
    // Both conditions are needed: the pending count can be 0 before the save has been registered,
    // and the row can be there before the save has finished.
    ASSERT_TRUE(waitUntil(
        [&] { return PendingTaskSaves::count() == 0 && tasksTitled(QStringLiteral("Kept")) == 1; }, 5000));

    // Ctrl+S stores exactly one task: its own close is no second request.
    body = open();
    // Keys go where the user types: the title, once the frame has focused it.
    ASSERT_TRUE(waitUntil([&] { return body->mainTab()->titleField()->hasFocus(); }, 1500));
    QTest::keyClicks(body->mainTab()->titleField(), QStringLiteral("Once"));
    QTest::keyClick(body->mainTab()->titleField(), Qt::Key_S, Qt::ControlModifier);
    // Checked straight after the key press: the save is registered before the shortcut returns.
    // This is what makes a later wait for a count of 0 meaningful.
    EXPECT_GE(PendingTaskSaves::count(), 1);
    ASSERT_TRUE(waitUntil([&] { return closed(); }));
    waitGone();
    EXPECT_EQ(tasksTitled(QStringLiteral("Once")), 1);
    // The two are "Kept" and "Once". The untitled editor that replaced the first and was then
    // replaced itself added nothing.
    EXPECT_EQ(count(QStringLiteral("Task")), before + 2);
}

// Drives the drop target by its own calls instead of a system drag: enter and leave first, for the
// border alone, then enter and drop, for the files.
TEST_F(EditTaskScreenTest, DroppedFilesAreAttachedAndTheBorderShowsTheDrag)
{
    EditTaskBody *body = open();
    ASSERT_TRUE(body);
    QVFileDropTarget *target = QVFileDropTarget::of(body->frame());
    ASSERT_TRUE(target);
    // At this point the target knows just the file names; their content arrives with the drop.
    EXPECT_TRUE(await(target->didEnter({ .fileNames = QStringList { QStringLiteral("report.pdf") } })));
    EXPECT_TRUE(body->isDragOver());
    target->didLeave();
    EXPECT_FALSE(body->isDragOver());

    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // Encodes a real 4 by 4 picture in memory, so that the dropped file holds valid PNG data.
    image.save(&buffer, "PNG");
    const PlatformFileData pdf = sourceFile(QStringLiteral("report.pdf"), "%PDF-1.4 report");
    const PlatformFileData picture = sourceFile(QStringLiteral("dot.png"), png);
    // Leaving ended the first drag, so the drop needs an enter of its own.
    EXPECT_TRUE(await(target->didEnter({ .fileNames = QStringList { QStringLiteral("report.pdf") } })));
    target->didDrop({ .files = QList<PlatformFileData> { pdf, picture } });
    // The border goes at the drop itself, without waiting for the files to be attached.
    EXPECT_FALSE(body->isDragOver());
    ASSERT_TRUE(waitUntil([&] {
        const EditTaskState &state = bloc(body)->state();
        // The PDF and the picture must land in different lists, one in each; two entries in one
        // list would fail.
        return state.attachedFiles.size() == 1 && state.attachedImageFiles.size() == 1;
    }));
    EXPECT_EQ(bloc(body)->state().attachedFiles.first().fileName, "report.pdf");
}

TEST_F(EditTaskScreenTest, HandedOverFilesAreTakenOnlyAsReadableLocalFiles)
{
    const PlatformFileData local = sourceFile(QStringLiteral("shared.pdf"), "shared");
    // Armed before opening, because the message appears while the editor is being opened. Button 0
    // is the first one.
    MessageDialogTestSeam::answerNextWithButton(0);
    // Three attachments, one of them usable: a readable local file, a web address and a local path
    // where no file exists. A refused one must not stop the editor from opening or the good one
    // from being attached.
    EditTaskBody *body = open(
        { .attachments = { { QUrl::fromLocalFile(*local.path).toString(), SharedAttachmentType::file },
                           { QStringLiteral("https://example.org/remote.pdf"), SharedAttachmentType::file },
                           { QUrl::fromLocalFile(sources.filePath(QStringLiteral("gone.png"))).toString(),
                             SharedAttachmentType::image } },
          .title = QStringLiteral("Shared") });
    ASSERT_TRUE(body);
    // The size is that of the content "shared", 6 bytes.
    EXPECT_EQ(bloc(body)->state().attachedFiles,
              (QList<FileDisplayData> { { QStringLiteral("shared.pdf"), qint64(6) } }));
    EXPECT_TRUE(bloc(body)->state().attachedImageFiles.isEmpty());
    // The others are named in a message over the editor.
    ASSERT_TRUE(waitUntil([] { return !MessageDialogTestSeam::isArmed(); }));
    // Valid once the seam is no longer armed, which is how the wait above tells that the message
    // has been answered.
    const auto told = MessageDialogTestSeam::lastAnswered();
    ASSERT_TRUE(told);
    EXPECT_TRUE(told->message.contains(QStringLiteral("remote.pdf")));
    EXPECT_TRUE(told->message.contains(QStringLiteral("gone.png")));
    EXPECT_FALSE(told->message.contains(QStringLiteral("shared.pdf")));
    EXPECT_FALSE(closed());
    // The seam is static, so its last answer would otherwise still be there for the next test.
    MessageDialogTestSeam::clear();
}

TEST_F(EditTaskScreenTest, QuittingSavesTheOpenEditorAndWaitsForTheSave)
{
    WindowManager manager(window.window());
    TaskEditorWiring::guardQuit(manager);
    EditTaskBody *body = open();
    ASSERT_TRUE(waitUntil([&] { return body->mainTab()->titleField()->hasFocus(); }, 1500));
    QTest::keyClicks(body->mainTab()->titleField(), QStringLiteral("Before quitting"));

    // The first close is held back until the editor has closed as on a back request and saved.
    window.window()->close();
    // Right after close() the window is still there, so the request was held back and not just
    // slow to take effect.
    EXPECT_TRUE(window.window()->isVisible());
    // The test does not call close() again: the window has to go by itself once the save is done.
    ASSERT_TRUE(waitUntil([&] { return !window.window()->isVisible(); }, 5000));
    // Read without waiting, because a save still pending at this moment would mean the window had
    // closed too early.
    EXPECT_EQ(PendingTaskSaves::count(), 0);
    EXPECT_EQ(tasksTitled(QStringLiteral("Before quitting")), 1);
}

} // namespace

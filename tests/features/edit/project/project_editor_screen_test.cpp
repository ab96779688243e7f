/*
 * Opens the project editor in a real window, works it by mouse and keyboard, and checks both what
 * it shows and what reaches the database. `open` goes through the dialog function and `shown`
 * finds the editor that results, also when a task's menu or card opened it. Opening, saving, focus
 * and closing take time, so the tests poll with `waitUntil` before they go on. The object picker
 * is replaced by one that answers from `answer`, and locations to open are recorded rather than
 * visited. The last test limits the size of the database file to make a save fail and then
 * succeed.
 */
#include "core/common/localization/localization.h"
#include "core/domain/model/qv_context.h"
#include "core/domain/model/task_info.h"
#include "core/presentation/app/app_error_zone.h"
#include "core/presentation/navigation/feature_context.h"
#include "core/presentation/widgets/lists/list_item_info.h"
#include "core/presentation/widgets/md_button.h"
#include "core/presentation/widgets/message_dialog.h"
#include "core/presentation/widgets/overlay_route.h"
#include "core/presentation/widgets/popup_menu_item_data.h"
#include "core/presentation/widgets/qv_filled_button.h"
#include "core/presentation/widgets/root_navigator.h"
#include "core/presentation/widgets/shrinking_label.h"
#include "core/presentation/widgets/tap_area.h"
#include "features/edit/context/contexts_view.h"
#include "features/edit/folder/show_folder_dialog.h"
#include "features/edit/project/edit_project_body.h"
#include "features/edit/project/icon_selection_screen.h"
#include "features/edit/project/project_editor_install.h"
#include "features/edit/project/project_main_tab_view.h"
#include "features/edit/project/project_meta_tab_view.h"
#include "features/edit/project/show_project_dialog.h"
#include "features/lists/common/list_row_actions.h"
#include "features/lists/common/list_row_menus.h"
#include "features/shared/edit/date_display_item.h"
#include "features/shared/edit/edit_dialog_scaffold.h"
#include "features/shared/edit/edit_page_scaffold.h"
#include "features/shared/edit/icon_item.h"
#include "features/shared/edit/memo_tab_view.h"
#include "features/shared/edit/object_item.h"
#include "features/shared/edit/rounded_text_editor.h"
#include "features/shared/edit/rounded_text_field.h"
#include "internal/app_main.h"
#include "project_editor_fixture.h"
#include "support/row_actions.h"
#include "support/standing_still.h"
#include "support/themed_test_window.h"
#include "support/widget_test_window.h"
#include "support/window_input.h"

#include <QtCore/QDir>
#include <QtCore/QScopeGuard>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <gtest/gtest.h>

#include <utility>

using testing_support::await;
using testing_support::waitUntil;

namespace {

// The project editor in a window over the seeded database, with a picker that records how it was
// asked and answers with `answer`.
class ProjectEditorScreenTest : public ProjectEditorTest
{
protected:
    void SetUp() override
    {
        // Must come first: it assigns `projectServices.objects`, which would overwrite a picker
        // set before it.
        ProjectEditorTest::SetUp();
        projectServices.objects.pickObject =
            [this](QWidget *, SelectionType type,
                   ObjectSelectionOptions options) -> QCoro::Task<std::optional<SelectionListItem>> {
            pickedTypes.append(type);
            pickerCalls.append(options);
            co_return answer;
        };
        // The services are held as separate copies, so dialogs opened with `editorServices` need
        // the picker set here too.
        editorServices.pickObject = projectServices.objects.pickObject;
        features.rowActions().location = [this](const QString &location) { locations.append(location); };
        // The conversion functions below are given only the window, so the handlers have to be
        // attached to it.
        testing_support::carryRowActions(window.window(), features.rowActionHandlers());
    }

    // Leaves out an editor whose route is closing, since it can still be a child of the window
    // while it goes. That lets a test close one editor and open the next without getting the old
    // one back. Returns null after a timeout, so callers assert on the result.
    EditProjectBody *shown() const
    {
        EditProjectBody *body = nullptr;
        EXPECT_TRUE(waitUntil([&] {
            for (EditProjectBody *candidate : window.window()->findChildren<EditProjectBody *>())
                if (candidate->isVisible() && !OverlayRoute::of(candidate)->isClosing())
                    body = candidate;
            return body != nullptr;
        }));
        return body;
    }
    EditProjectBody *open(ShowProjectDialogOptions options)
    {
        await(showProjectDialog(window.window(), projectServices, std::move(options)));
        return shown();
    }
    static QString frameTitle(EditProjectBody *body)
    {
        return body->frame()->editorPage()->titleLabel()->text();
    }
    void shoot(const QString &name)
    {
        ASSERT_TRUE(testing_support::waitStandingStill(window.window())); // the panel has slid in
        QDir().mkpath(testing_support::screenshotFolder());
        EXPECT_TRUE(window.window()->grab().save(QDir(testing_support::screenshotFolder()).filePath(name)));
    }
    static void tap(QWidget *widget)
    {
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(widget->width() / 2, widget->height() / 2));
    }
    // True as soon as the top route starts to close, without waiting for it to be gone. It suits
    // an editor that stands alone; with another dialog underneath, count the routes instead.
    bool closed() const
    {
        return !RootNavigator::of(window.window())->canPop() ||
            RootNavigator::of(window.window())->topRoute()->isClosing();
    }
    // Waits for the items as well as for the page, since the tests use the first and the last of
    // them. The 35 items are entries 0 to 34 of the icon table.
    IconSelectionScreen *iconPicker(EditProjectBody *body) const
    {
        IconSelectionScreen *picker = nullptr;
        EXPECT_TRUE(waitUntil([&] {
            picker = qobject_cast<IconSelectionScreen *>(body->frame()->topPage());
            return picker && picker->body()->iconItems().size() == 35;
        }));
        return picker;
    }

    ThemedTestWindow window { QSize(1100, 860) };
    QList<ObjectSelectionOptions> pickerCalls;
    QList<SelectionType> pickedTypes;
    // Left empty, the picker returns no choice.
    std::optional<SelectionListItem> answer;
    FeatureContext features;
    QStringList locations;
};

} // namespace

TEST_F(ProjectEditorScreenTest, ANewProjectOpensOnTheGeneralTabWithItsNameFocused)
{
    EditProjectBody *body = open({});
    ASSERT_TRUE(body);
    EXPECT_EQ(frameTitle(body), translate(QStringLiteral("new_project_title")));
    EXPECT_EQ(body->mainTab()->folderRow()->value(), translate(QStringLiteral("no_folder_title")));
    EXPECT_EQ(body->metaTab()->iconRow()->value(), IconHelper::allProjectIcons().first().title);
    EXPECT_TRUE(body->mainTab()->startDateRow()->showsPlus());
    EXPECT_TRUE(body->metaTab()->contextsView()->items().isEmpty());
    EXPECT_EQ(body->frame()->currentIndex(), 0);
    // The focus arrives some time after the editor is visible, so it is waited for rather than
    // checked once.
    ASSERT_TRUE(waitUntil([&] { return body->mainTab()->nameEditor()->field()->hasFocus(); }));
    QTest::keyClicks(body->mainTab()->nameEditor()->field(), QStringLiteral("Garden 2027"));
    shoot(QStringLiteral("project_editor_general.png"));

    // The no-folder pick saves no folder.
    answer = SelectionListItem::noCategory();
    // `answer` is set before the tap, because the picker reads it when it is called.
    tap(body->mainTab()->folderRow()->tapArea());
    ASSERT_TRUE(waitUntil([&] { return !pickerCalls.isEmpty(); }));
    EXPECT_EQ(pickedTypes.first(), SelectionType::folder);
    // Having no folder is passed as one entry with an empty uuid, not as an empty list, so the
    // picker can mark its no-folder row.
    EXPECT_EQ(pickerCalls.first().selectedObjectUuids, QStringList { QString() });
    QTest::keyClick(body->mainTab()->nameEditor()->field(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] {
        return scalar(QStringLiteral(
                          "SELECT COUNT(*) FROM Project WHERE title = 'Garden 2027' AND parent_id IS NULL"))
                   .toInt() == 1;
    }));
    EXPECT_TRUE(waitUntil([&] { return closed(); })); // once the project is stored
    ASSERT_TRUE(waitUntil([&] { return !sounds.isEmpty(); }));
    EXPECT_EQ(sounds, QStringList { "assets/sounds/create.wav" });
    // Saving an ordinary new project opens nothing afterwards; only the conversion from a task row
    // below is expected to lead to the project.
    EXPECT_TRUE(locations.isEmpty());
}

TEST_F(ProjectEditorScreenTest, AGivenFolderWinsAndAGivenContextIsIgnoredWhenEditing)
{
    titledFolder(QStringLiteral("f-home"));
    titledFolder(QStringLiteral("f-work"));
    context(QStringLiteral("calls"));
    context(QStringLiteral("errands"));
    // The stored folder and context differ from those passed to the dialog, so the values shown
    // tell which source was used.
    storedProject(QStringLiteral("plan"), [](QVProject &p) {
        p.parentUuid = QStringLiteral("f-home");
        p.contextUuids = { QStringLiteral("calls") };
        p.memo = QStringLiteral("Seeds, soil and a plan for the beds");
    });
    EditProjectBody *body = open({ .contextUuid = QStringLiteral("errands"),
                                   .editProjectUuid = QStringLiteral("plan"),
                                   .folderUuid = QStringLiteral("f-work") });
    ASSERT_TRUE(body);
    EXPECT_EQ(frameTitle(body), translate(QStringLiteral("edit_project_title")));
    EXPECT_EQ(body->mainTab()->folderRow()->value(), "F-WORK");
    const QList<SelectionListItem> contexts = body->metaTab()->contextsView()->items();
    ASSERT_EQ(contexts.size(), 1);
    EXPECT_EQ(contexts.first().uuid, "calls");
    // Tab 0 is the general tab, 1 the metadata and 2 the memo.
    body->frame()->selectTab(1);
    shoot(QStringLiteral("project_editor_metadata.png"));
    QTest::keyClick(body->frame(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return closed(); }));

    body = open({ .editProjectUuid = QStringLiteral("plan"), .showMemo = true });
    ASSERT_TRUE(waitUntil([&] { return body->frame()->currentIndex() == 2; }));
    // The first opening showed F-WORK, but Escape closed it without saving, so the stored folder
    // is back.
    EXPECT_EQ(body->mainTab()->folderRow()->value(), "F-HOME");
    shoot(QStringLiteral("project_editor_memo.png"));
    QTest::keyClick(body->frame(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return closed(); }));
}

TEST_F(ProjectEditorScreenTest, ABlankTitleIsRefusedAndABackRequestClosesSilently)
{
    // The count is compared with this one and not with zero, as the database may already hold
    // projects.
    const qint64 before = count(QStringLiteral("Project"));
    EditProjectBody *body = open({});
    ASSERT_TRUE(body);
    QTest::keyClicks(body->mainTab()->nameEditor()->field(), QStringLiteral("   "));
    QTest::keyClick(body->mainTab()->nameEditor()->field(), Qt::Key_S, Qt::ControlModifier);
    RootNavigator *navigator = RootNavigator::of(window.window());
    // Looked for in the top route, so the error is known to lie above the editor before the two
    // pops below remove them in that order.
    ASSERT_TRUE(waitUntil([&] { return navigator->topRoute()->findChild<MessageDialog *>() != nullptr; }));
    navigator->pop(); // the error
    navigator->pop(); // the editor: a back request with a blank title stores nothing
    ASSERT_TRUE(waitUntil([&] { return closed(); }));
    // Lets the closing finish first, so that a project stored or a sound played on the way out
    // would be noticed below.
    ASSERT_TRUE(testing_support::waitStandingStill(window.window()));
    EXPECT_EQ(count(QStringLiteral("Project")), before);
    EXPECT_TRUE(sounds.isEmpty());
}

TEST_F(ProjectEditorScreenTest, TheIconPickerReturnsTheTappedIconOrNothing)
{
    EditProjectBody *body = open({});
    ASSERT_TRUE(body);
    QTest::keyClicks(body->mainTab()->nameEditor()->field(), QStringLiteral("Icons"));
    body->frame()->selectTab(1);
    ObjectItem *row = body->metaTab()->iconRow();

    tap(row->tapArea());
    IconSelectionScreen *picker = iconPicker(body);
    ASSERT_TRUE(picker);
    shoot(QStringLiteral("project_editor_icon_picker.png"));
    // The last item is entry 34, far from the entry 0 a new project starts with, so the row's text
    // has to change.
    tap(picker->body()->iconItems().last()->tapArea());
    ASSERT_TRUE(waitUntil([&] { return row->value() == IconHelper::allProjectIcons().at(34).title; }));
    // Choosing an icon also removes the picker's page from the editor; no separate step back is
    // needed.
    EXPECT_EQ(body->frame()->pushedPageCount(), 0);

    tap(row->tapArea());
    // Fetched again after each opening, because the earlier page was removed when its icon was
    // chosen.
    picker = iconPicker(body);
    ASSERT_TRUE(picker);
    // The keyboard: the arrows move between the icons, Enter chooses.
    TapArea *first = picker->body()->iconItems().first()->tapArea();
    // The focus starts on the first icon although entry 34 is the current choice.
    ASSERT_TRUE(waitUntil([&] { return first->hasFocus(); }));
    // Right moves from item 0 to item 1 and Left moves back. Enter then chooses entry 0, which
    // differs from the current 34, so the row shows whether the key worked.
    QTest::keyClick(first, Qt::Key_Right);
    EXPECT_TRUE(picker->body()->iconItems().at(1)->tapArea()->hasFocus());
    QTest::keyClick(picker->body()->iconItems().at(1)->tapArea(), Qt::Key_Left);
    ASSERT_TRUE(first->hasFocus());
    QTest::keyClick(first, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return row->value() == IconHelper::allProjectIcons().at(0).title; }));

    // The back control keeps the icon and the fields as they were.
    tap(row->tapArea());
    picker = iconPicker(body);
    ASSERT_TRUE(picker);
    tap(picker->body()->backButton());
    // The page count tells that the picker is gone. The row's text cannot, since it is the same
    // before and after.
    ASSERT_TRUE(waitUntil([&] { return body->frame()->pushedPageCount() == 0; }));
    EXPECT_EQ(row->value(), IconHelper::allProjectIcons().at(0).title);
    EXPECT_EQ(body->mainTab()->nameEditor()->text(), "Icons");
    EXPECT_EQ(body->frame()->currentIndex(), 1);
    EXPECT_TRUE(waitUntil([&] { return row->tapArea()->hasFocus(); })); // back on the icon row
    QTest::keyClick(body->frame(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return closed(); }));
}

TEST_F(ProjectEditorScreenTest, ConvertingATaskRowOpensTheEditorAndSavingOpensTheProject)
{
    // Sets the converter for task rows. It has to happen before the menu is built, because the
    // entry's enabled state depends on it.
    installProjectEditor(features, projectServices);
    QVTask source = task(QStringLiteral("t1"));
    source.title = QStringLiteral("Plant the beds");
    source.memo = QStringLiteral("Tulips first");
    source.isFavorite = true;
    save(source);
    auto row = std::make_shared<TaskItemInfo>();
    row->uuid = QStringLiteral("t1");
    row->title = source.title;
    row->memo = source.memo;
    row->isFavorite = true;
    // The dates are put on the row and not on the stored task, so finding them in the editor and
    // in the saved project shows that they come from the row.
    row->datesInfo = DatesInfo { .startDate = at(6, 9), .endDate = at(7, 17) };
    // A linked context with neither title nor uuid. It cannot be matched to a stored context, so
    // the editor must list none.
    row->contextInfoList = { LinkedObjectInfo {} };

    // The row menu's entry is enabled once the editor has set its converter.
    const QList<PopupMenuItemData> menu = ListRowMenus::taskMenu(
        *row, { .convertToProject = ListRowActions::taskConversion(window.window(), row) });
    auto entry = std::find_if(menu.begin(), menu.end(), [](const PopupMenuItemData &item) {
        return item.title == translate(QStringLiteral("convert_to_project"));
    });
    // Stops here if the entry is absent, since the lines below dereference the iterator.
    ASSERT_NE(entry, menu.end());
    ASSERT_TRUE(entry->enabled);
    entry->action();

    EditProjectBody *body = shown();
    ASSERT_TRUE(body);
    // The editor speaks of editing although the project has not been stored yet, because it was
    // opened with a prepared project.
    EXPECT_EQ(frameTitle(body), translate(QStringLiteral("edit_project_title")));
    EXPECT_EQ(body->mainTab()->nameEditor()->text(), "Plant the beds");
    EXPECT_EQ(body->memoTab()->field()->toPlainText(), "Tulips first");
    EXPECT_EQ(body->mainTab()->folderRow()->value(), translate(QStringLiteral("no_folder_title")));
    EXPECT_EQ(body->mainTab()->startDateRow()->value(),
              ProjectMainTabView::dateText(at(6, 9), *deviceSettings));
    EXPECT_EQ(body->mainTab()->endDateRow()->value(),
              ProjectMainTabView::dateText(at(7, 17), *deviceSettings));
    EXPECT_TRUE(body->metaTab()->contextsView()->items().isEmpty());

    QTest::keyClick(body->mainTab()->nameEditor()->field(), Qt::Key_S, Qt::ControlModifier);
    // The project is stored together with the deletion of the task, so once the task is seen as
    // deleted the project can be read.
    ASSERT_TRUE(
        waitUntil([&] { return stored<QVTask>(QStringLiteral("t1"))->state == QVObjectState::deleted; }));
    EXPECT_TRUE(waitUntil([&] { return closed(); })); // once the project is stored
    // The test does not know the new project's uuid beforehand, so it is looked up by title and
    // then used to check the location.
    const QString uuid =
        scalar(QStringLiteral("SELECT uuid FROM Project WHERE title = 'Plant the beds'")).toString();
    ASSERT_FALSE(uuid.isEmpty());
    const std::optional<QVProject> project = stored<QVProject>(uuid);
    EXPECT_TRUE(project->isFavorite);
    EXPECT_EQ(project->memo, "Tulips first");
    EXPECT_EQ(project->startDate, at(6, 9));
    // Exactly one location, that of the new project: the list is led from the converted task to
    // what it has become.
    EXPECT_EQ(locations, QStringList { QStringLiteral("/project/") + uuid });
    ASSERT_TRUE(waitUntil([&] { return !sounds.isEmpty(); }));
    EXPECT_EQ(sounds, QStringList { "assets/sounds/edit.wav" });
}

TEST_F(ProjectEditorScreenTest, ConvertingATaskFromItsCardKeepsItsContexts)
{
    installProjectEditor(features, projectServices);
    // The contexts are stored first, so that the uuids on the task and on the card refer to
    // existing rows.
    for (const QString &uuid : { QStringLiteral("garden"), QStringLiteral("weekend") }) {
        QVContext value = object<QVContext>(uuid);
        value.title = uuid;
        save(value);
    }
    QVTask source = task(QStringLiteral("t1"));
    source.title = QStringLiteral("Plant the beds");
    source.contextUuids = { QStringLiteral("garden"), QStringLiteral("weekend") };
    save(source);
    // What the card holds of the task.
    TaskInfo info(QStringLiteral("t1"), source.title, std::nullopt, QVObjectType::task, std::nullopt,
                  std::nullopt, false);
    // Unlike the bare entry in the row test above, these carry a uuid, which is what lets the
    // editor take them over.
    info.contextInfoList = {
        LinkedObjectInfo { .title = QStringLiteral("garden"), .uuid = QStringLiteral("garden") },
        LinkedObjectInfo { .title = QStringLiteral("weekend"), .uuid = QStringLiteral("weekend") }
    };
    const std::function<void()> convert = ListRowActions::taskCardConversion(window.window(), info);
    // An empty function would mean that no conversion is available, and calling one throws.
    ASSERT_TRUE(convert);
    convert();

    EditProjectBody *body = shown();
    ASSERT_TRUE(body);
    QStringList listed;
    for (const SelectionListItem &item : body->metaTab()->contextsView()->items())
        listed.append(item.uuid);
    EXPECT_EQ(listed, (QStringList { "garden", "weekend" }));
    // The key below is sent to the window and not to a particular field, so the click first puts
    // the focus inside the editor.
    window_input::click(body->mainTab()->nameEditor()->field());
    window_input::key(window.window(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(
        waitUntil([&] { return stored<QVTask>(QStringLiteral("t1"))->state == QVObjectState::deleted; }));
    const QString uuid =
        scalar(QStringLiteral("SELECT uuid FROM Project WHERE title = 'Plant the beds'")).toString();
    ASSERT_FALSE(uuid.isEmpty());
    // Compared as a list: the project keeps the contexts in the order the task had them.
    EXPECT_EQ(stored<QVProject>(uuid)->contextUuids, (QStringList { "garden", "weekend" }));
}

TEST_F(ProjectEditorScreenTest, OnTopOfAPreviousDialogTheDialogStaysAndHearsOfTheSave)
{
    await(showFolderDialog(window.window(), editorServices, {}));
    RootNavigator *navigator = RootNavigator::of(window.window());
    // The folder dialog must be on the navigator before the editor opens, or the counts of routes
    // below would mean nothing.
    ASSERT_TRUE(waitUntil([&] { return navigator->routes().size() == 1; }));
    QList<QVProject> saved;
    EditProjectBody *body = open(
        { .onSaved = [&saved](const QVProject &p) { saved.append(p); }, .showOnTopOfPreviousDialog = true });
    ASSERT_TRUE(body);
    // Both dialogs are there: with `showOnTopOfPreviousDialog` the editor is added and does not
    // take the folder dialog's place.
    EXPECT_EQ(navigator->routes().size(), 2);
    QTest::keyClicks(body->mainTab()->nameEditor()->field(), QStringLiteral("Stacked"));
    QTest::mouseClick(body->frame()->editorPage()->saveButton(), Qt::LeftButton);
    // Typed and saved at once, while the editor still reads its choices.
    ASSERT_TRUE(waitUntil([&] { return saved.size() == 1; }));
    EXPECT_EQ(saved.first().title, "Stacked");
    // Back to one route, so saving closed the editor alone and the folder dialog is still open.
    EXPECT_TRUE(waitUntil([&] { return navigator->routes().size() == 1; }));
}

TEST_F(ProjectEditorScreenTest, ASaveOnAFullDiskKeepsTheEditorWithItsTextAndTheNextSaveStoresTheProjectOnce)
{
    // The shell's dialog for database failures, over this window.
    AppErrorZone::setDatabaseErrorDialog(
        [this](std::exception_ptr error) { AppMain::showDatabaseError(window.window(), std::move(error)); });
    AppErrorZone::setApplicationShown(true);
    // These settings are static and outlast the test. The guard resets them even when an assertion
    // returns early; otherwise the stored function would keep pointing to a destroyed fixture.
    const auto restore = qScopeGuard([] {
        AppErrorZone::setDatabaseErrorDialog({});
        AppErrorZone::setApplicationShown(false);
    });
    const qint64 before = count(QStringLiteral("Project"));
    EditProjectBody *body = open({});
    ASSERT_TRUE(body);
    ASSERT_TRUE(waitUntil([&] { return body->mainTab()->nameEditor()->field()->hasFocus(); }));
    window_input::type(window.window(), QStringLiteral("Move house"));
    // A memo pasted in, longer than a page of the file, so that storing it needs new pages.
    const QString memo = QStringLiteral("Boxes, tape and the van on Friday. ").repeated(300).trimmed();
    QGuiApplication::clipboard()->setText(memo);
    window_input::click(body->frame()->tabTile(2));
    // The paste goes to whatever has the focus in the window, so the memo field must have it
    // first.
    ASSERT_TRUE(waitUntil([&] { return body->memoTab()->field()->hasFocus(); }));
    window_input::key(window.window(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return body->memoTab()->field()->text() == memo; }));

    // The file may not grow past the pages it has: a genuine "database or disk is full".
    exec(QStringLiteral("VACUUM"));
    // The limit equals the present number of pages: a file of 50 pages may have 50, and the first
    // additional page fails.
    exec(QStringLiteral("PRAGMA max_page_count = %1")
             .arg(scalar(QStringLiteral("PRAGMA page_count")).toInt()));
    window_input::key(window.window(), Qt::Key_S, Qt::ControlModifier);
    MessageDialog *told = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (told = window.window()->findChild<MessageDialog *>()) != nullptr; }));
    // The message names the database file, written with the platform's own separators, so the
    // expected text is built the same way.
    EXPECT_EQ(told->message(),
              translate(QStringLiteral("database_full_description"))
                  .arg(QDir::toNativeSeparators(source->databaseFilePath())));
    // The failed save must leave no partial row behind. The checks after it make sure the user's
    // input is still there to be saved again.
    EXPECT_EQ(count(QStringLiteral("Project")), before);
    EXPECT_FALSE(closed());
    EXPECT_EQ(body->mainTab()->nameEditor()->field()->text(), QStringLiteral("Move house"));
    EXPECT_EQ(body->memoTab()->field()->text(), memo);

    // Space is freed; the dialog closed, the same editor saves again, once.
    // A button is clicked once it has slid in, stays in place and is what the window has at its
    // centre: a click elsewhere would leave the dialog open.
    const auto clickStill = [&](QWidget *button) {
        const auto reachable = [&] {
            // `childAt` returns the innermost widget at the point, which may be a part of the
            // button, so a descendant counts as a hit as well.
            QWidget *hit = window.window()->childAt(window_input::pointInWindow(button));
            return button->isVisible() && hit && (hit == button || button->isAncestorOf(hit));
        };
        QPoint last = button->mapTo(window.window(), QPoint());
        ASSERT_TRUE(waitUntil([&] {
            QTest::qWait(40);
            const QPoint now = button->mapTo(window.window(), QPoint());
            // `exchange` stores the new position and returns the one from 40 ms before. A button
            // at x = 300 and then at x = 280 is still moving, so the wait goes on; two equal
            // positions end it if the button can also be reached.
            return std::exchange(last, now) == now && reachable();
        }));
        window_input::click(button);
    };
    // Raises the limit far above the file's size, so the second save can add the pages it needs.
    // This has to come before the key is pressed again.
    exec(QStringLiteral("PRAGMA max_page_count = 1073741823"));
    clickStill(told->buttons().first());
    // While the dialog is there it could take the key meant for the editor, so its removal is
    // waited for.
    ASSERT_TRUE(waitUntil([&] { return !window.window()->findChild<MessageDialog *>(); }));
    window_input::key(window.window(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return closed(); }));
    // One more than at the start: the failed attempt added nothing and the second save added a
    // single row.
    ASSERT_TRUE(waitUntil([&] { return count(QStringLiteral("Project")) == before + 1; }));
    const QList<QVariantMap> stored =
        rows(QStringLiteral("SELECT memo FROM Project WHERE title = 'Move house'"));
    ASSERT_EQ(stored.size(), 1);
    // The whole text is compared, so a memo cut short when it was written over several pages would
    // be noticed.
    EXPECT_EQ(stored.first().value(QStringLiteral("memo")).toString(), memo);
}

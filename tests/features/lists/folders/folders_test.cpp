/*
 * Checks the folder lists at two depths: the use cases that read a level, its order and its folder
 * info, and real screens whose rows, menus and drags are driven as a user would. Tests put folders
 * and projects into the store first, then either compare the sections a level returns or open a
 * screen and look its rows up by uuid. What a menu entry opens travels through the handlers
 * carried by the window, so tests swap in callbacks that record the request. Shown screens stay
 * open until the end of the test, since a change made through one can rebuild the rows of another.
 */
#include "core/common/localization/localization.h"
#include "core/domain/model/qv_sorting.h"
#include "core/domain/repository/sorting_repository.h"
#include "core/domain/util/localization_helper.h"
#include "core/presentation/desktop/d_inspector_bar.h"
#include "core/presentation/navigation/row_action_handlers.h"
#include "core/presentation/theme/app_themes.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/list_header.h"
#include "core/presentation/widgets/lists/qv_list_view.h"
#include "core/presentation/widgets/lists/reorderable_list.h"
#include "core/presentation/widgets/lists/sliver_scroll_view.h"
#include "core/presentation/widgets/message_dialogs.h"
#include "features/lists/common/base_list_item.h"
#include "features/lists/common/inspector_toggle_button.h"
#include "features/lists/common/list_page.h"
#include "features/lists/common/list_placeholder.h"
#include "features/lists/folders/folders_bloc.h"
#include "features/lists/folders/folders_body.h"
#include "features/lists/folders/folders_screen.h"
#include "features/lists/folders/get_folder_info_use_case.h"
#include "features/lists/folders/get_folder_list_use_case.h"
#include "support/project_lists_fixture.h"
#include "support/row_actions.h"
#include "support/row_menu.h"

#include <QtCore/QDir>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>

using testing_support::await;
using testing_support::waitUntil;

namespace {

// Owns what a window needs around it: the theme, the row handlers and the window itself. The
// helpers split into reads of the store (level, storedOrder), writes to it (storeOrder) and looks
// at the widgets of a shown screen.
class FoldersTest : public ProjectListsTest
{
protected:
    void SetUp() override
    {
        ProjectListsTest::SetUp();
        // The light theme holds for the whole test; TearDown puts the dark one back.
        theme.setTheme(AppThemes::light());
    }
    void TearDown() override
    {
        // The screens go first, while the theme, the row handlers and the base fixture's
        // repositories they use still exist. Events queued by their destruction then run before
        // the base fixture is taken down.
        widgets.clear();
        QCoreApplication::processEvents();
        // The seam is static, so an answer armed by a test that failed before its dialog opened
        // would otherwise answer a dialog of a later test.
        MessageDialogTestSeam::clear();
        theme.setTheme(AppThemes::dark());
        ProjectListsTest::TearDown();
    }

    // Reads one level straight from the use case, without a screen: no value reads the root, a
    // uuid reads that folder. await returns only with the result, so the local use case outlives
    // its own read.
    ListInfo level(std::optional<QString> folder)
    {
        GetFolderListUseCase useCase(std::move(folder), listDependencies());
        return *await(useCase.call());
    }
    // Gives one "id: title" line per section, so a single comparison covers the number of
    // sections, their order, their ids and their titles.
    static QStringList titlesOf(const ListInfo &info)
    {
        QStringList titles;
        for (const ListSection &section : info.sections)
            titles.append(section.id + ": " + section.title);
        return titles;
    }
    // Stores a manual order as a list would after a drag, so a test can set an order up without a
    // window. The root level's key is "root_folders"; a folder's key is its uuid.
    void storeOrder(const QString &listId, const QStringList &uuids)
    {
        QVSorting sorting;
        sorting.listId = listId;
        sorting.listType = QVSortingListType::folder;
        sorting.listItems = uuids;
        sorting.type = QVSortingType::manually;
        sorting.changedDate = now();
        sorting.isSynced = false;
        sorting.state = QVObjectState::active;
        await(listDependencies().sortings->saveSorting(sorting));
    }
    // Gives no value both when nothing is stored under the key and when the stored sorting has no
    // items, which lets the reorder test poll it until an order appears.
    std::optional<QStringList> storedOrder(const QString &listId)
    {
        const std::optional<QVSorting> sorting =
            await(listDependencies().sortings->getSorting(listId, QVSortingListType::folder));
        return sorting ? sorting->listItems : std::nullopt;
    }

    // `handlers`: what its rows open; none: the test's `rowActions`.
    FoldersScreen &show(std::unique_ptr<FoldersScreen> screen,
                        std::shared_ptr<RowActionHandlers> handlers = {})
    {
        // Taken before the pointer is moved into `widgets`. The screen stays on the heap at the
        // same address, so the reference is good until TearDown clears that vector.
        FoldersScreen &shown = *screen;
        shown.resize(1100, 700);
        // Theme and handlers are attached before the window is shown, so they are already there
        // when its content first appears.
        theme.carry(&shown);
        testing_support::carryRowActions(&shown, handlers ? handlers : rowActions);
        shown.show();
        // An EXPECT and not an ASSERT, because gtest's ASSERT returns from the function without a
        // value and this one must return a reference. After a timeout the test therefore goes on,
        // with the failure recorded.
        EXPECT_TRUE(waitUntil([&] { return !shown.bloc()->isBusy() && !shown.bloc()->state().isLoading; }));
        QCoreApplication::processEvents();
        // Lays the list out now rather than at some later event, as tests look for row widgets and
        // use their heights right after this call.
        shown.body()->listPage()->listView()->scrollView()->ensureLayout();
        widgets.push_back(std::move(screen));
        return shown;
    }
    // A snapshot of raw pointers: a rebuild of the list replaces its rows, so take a new one after
    // a change that reloads the screen. If two rows had the same uuid, the one found last would
    // win.
    static QHash<QString, BaseListItem *> rowsOf(QWidget &screen)
    {
        QHash<QString, BaseListItem *> rows;
        for (BaseListItem *row : screen.findChildren<BaseListItem *>())
            rows.insert(row->fields().uuid, row);
        return rows;
    }
    // The menu of a row as "title" or "-title" (disabled), separators left out.
    static QStringList menuOf(BaseListItem *row)
    {
        QStringList entries;
        // A row without a menu has no callback at all, and calling an empty std::function would
        // throw. The empty list returned here is what the archived rows are checked for.
        if (!row->fields().onShowContextMenu)
            return entries;
        for (const PopupMenuItemData &entry : row->fields().onShowContextMenu())
            if (!entry.isDivider())
                entries.append((entry.enabled ? QString() : QStringLiteral("-")) + entry.title);
        return entries;
    }
    // Finds an entry by its translated title, whether it is enabled or not, so its action can be
    // run without opening the menu. The row must have a menu callback. The entry is returned by
    // value because the list it comes from ends with the loop.
    static PopupMenuItemData entryOf(BaseListItem *row, const char *key)
    {
        for (const PopupMenuItemData &entry : row->fields().onShowContextMenu())
            if (entry.title == translate(QString::fromLatin1(key)))
                return entry;
        // ADD_FAILURE marks the test as failed without leaving the function, so something still
        // has to be returned; a divider stands in for the missing entry.
        ADD_FAILURE() << "no entry " << key;
        return PopupMenuDividerData();
    }
    static void save(QWidget &widget, const QString &name)
    {
        // Waits past the cross-fade between list contents, or the picture could catch two of them
        // half blended.
        QTest::qWait(ListPage::crossFadeMs + 200);
        widget.grab().save(QDir(testing_support::screenshotFolder()).filePath(name));
    }

    // Shared with each window shown without handlers of its own, so a test can fill in a callback
    // after show() and the open rows still reach it.
    std::shared_ptr<RowActionHandlers> rowActions = std::make_shared<RowActionHandlers>();
    ThemeHolder theme;
    // Keeps the shown screens alive, as show() hands out references only.
    std::vector<std::unique_ptr<QWidget>> widgets;
};

// Looks expected texts up by key, so the comparisons hold in whatever language the tests run.
QString tr(const char *key)
{
    return translate(QString::fromLatin1(key));
}

TEST_F(FoldersTest, RootListsTheSystemFoldersThenOneStepActionsLastEvenWhenOrderedFirst)
{
    const ListInfo fresh = level(std::nullopt);
    // The last row is a project, not a folder, which is why the title below counts three folders
    // and one project for these four rows.
    EXPECT_EQ(sectionsOf(fresh).value("active"),
              (QStringList { "work", "personal", "learning", "1_step_actions" }));
    EXPECT_EQ(titlesOf(fresh),
              (QStringList { "active: " + LocalizationHelper::folders(3) + ", " +
                             LocalizationHelper::projects(1) }));

    project("garden");
    // The stored order puts "1_step_actions" first and leaves "personal" out. Five rows are
    // expected, the four built-in ones and "garden". "garden" leads because the row ordered before
    // it is moved to the end.
    storeOrder("root_folders", { "1_step_actions", "garden", "learning", "work" });
    const QStringList ordered = sectionsOf(level(std::nullopt)).value("active");
    ASSERT_EQ(ordered.size(), 5);
    EXPECT_EQ(ordered.first(), "garden");
    EXPECT_EQ(ordered.last(), "1_step_actions");
    // Only the relative order is checked here: "learning" is stored before "work", while the place
    // of the unordered "personal" is left open.
    EXPECT_LT(ordered.indexOf("learning"), ordered.indexOf("work"));
}

TEST_F(FoldersTest, DoneFoldersComeBeforeDoneProjectsAndArchivedChildrenOnlyInsideAnArchivedFolder)
{
    // Open, cancelled, completed and archived children are mixed in one folder. "sub" is stored
    // before the projects, but the folder-first order among done rows also has to hold between a
    // cancelled folder and a completed project.
    folderRow("home");
    folderRow("sub", with(inFolder("home"), withStatus(QVObjectStatus::cancelled)));
    folderRow("old sub", with(inFolder("home"), withStatus(QVObjectStatus::archived)));
    folderRow("open sub", inFolder("home"));
    folderRow("open sub 2", inFolder("home"));
    project("done", with(inFolder("home"), completed()));
    project("dropped", with(inFolder("home"), withStatus(QVObjectStatus::cancelled)));
    project("old project", with(inFolder("home"), withStatus(QVObjectStatus::archived)));

    const ListInfo home = level("home");
    // "old sub" and "old project" are archived inside a folder that is not, so they are in neither
    // of the two sections.
    EXPECT_EQ(sectionsOf(home).value("active"), (QStringList { "open sub", "open sub 2" }));
    EXPECT_EQ(sectionsOf(home).value("completed"), (QStringList { "sub", "done", "dropped" }));
    // The title counts the open rows only: two folders, and no project part because both listed
    // projects are done.
    EXPECT_EQ(home.sections.first().title, LocalizationHelper::folders(2));

    // Inside an archived folder its archived children are open rows, and counted.
    folderRow("attic", withStatus(QVObjectStatus::archived));
    folderRow("boxes", with(inFolder("attic"), withStatus(QVObjectStatus::archived)));
    // A grandchild of "attic": it gets no row on that level but must appear in the count under
    // "boxes", which is one project.
    project("in boxes", with(inFolder("boxes"), withStatus(QVObjectStatus::archived)));
    project("letters", with(inFolder("attic"), withStatus(QVObjectStatus::archived)));
    const ListInfo attic = level("attic");
    EXPECT_EQ(sectionsOf(attic).value("active"), (QStringList { "boxes", "letters" }));
    EXPECT_EQ(attic.items.first()->subtitle, LocalizationHelper::projects(1));
    // The cast also proves that the first row is a folder; its `archived` flag stays set although
    // the row is listed as an open one.
    EXPECT_TRUE(std::dynamic_pointer_cast<const FolderItemInfo>(attic.items.first())->archived);

    // Only done objects: no "active", "completed" from the first row.
    folderRow("finished");
    project("all done", with(inFolder("finished"), completed()));
    const ListInfo finished = level("finished");
    ASSERT_EQ(finished.sections.size(), 1);
    EXPECT_EQ(finished.sections.first().id, "completed");
    EXPECT_EQ(finished.sections.first().startIndex, 0);

    // An empty folder and an unknown uuid both give an empty list rather than an error, so a
    // screen can be opened on either.
    EXPECT_TRUE(level("open sub").items.isEmpty());
    EXPECT_TRUE(level("no such folder").sections.isEmpty());
}

TEST_F(FoldersTest, FolderInfoIsNeverCancelledAndMissingWithoutAFolder)
{
    folderRow("paused",
              with(withStatus(QVObjectStatus::cancelled), { { "favorite", 1 }, { "memo", "notes" } }));
    // The temporary use case lives to the end of the full expression, so it is still there while
    // await waits for its result.
    const auto info = await(GetFolderInfoUseCase("paused", listDependencies().folders).call());
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->title, "paused");
    EXPECT_TRUE(info->isFavorite);
    EXPECT_TRUE(info->hasMemo);
    // The stored status is cancelled, yet the info reports false; favorite and memo come through
    // from the same row.
    EXPECT_FALSE(info->cancelled);
    // The root has no folder of its own and "gone" is not stored. Both give a null info, on which
    // the missing header of those two levels rests.
    EXPECT_EQ(await(GetFolderInfoUseCase(std::nullopt, listDependencies().folders).call()), nullptr);
    EXPECT_EQ(await(GetFolderInfoUseCase("gone", listDependencies().folders).call()), nullptr);
}

TEST_F(FoldersTest, RootHasNoHeaderNorPanelAndAFolderLevelTogglesItsInspector)
{
    folderRow("home", { { "favorite", 1 } });
    folderRow("kitchen", inFolder("home"));
    project("paint the walls", inFolder("home"));
    project("new shelves", with(inFolder("home"), completed()));

    auto &root = show(std::make_unique<RootFoldersScreen>(listDependencies()));
    EXPECT_EQ(root.body()->header(), nullptr);
    // At the root the switch itself turns on, but there is no folder to show, so no panel is
    // built. The two checks below keep the switch and the panel apart.
    root.body()->toggleInspector();
    EXPECT_TRUE(root.body()->isInspectorSwitchedOn());
    EXPECT_EQ(root.body()->inspectorBar(), nullptr);
    EXPECT_TRUE(rowsOf(root).contains("home"));
    save(root, "folders_root.png");

    auto &home = show(std::make_unique<FoldersScreen>("home", "1", listDependencies()));
    ASSERT_NE(home.body()->header(), nullptr);
    EXPECT_EQ(home.body()->header()->title(), "home");
    InspectorToggleButton *button = home.body()->inspectorButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(home.body()->inspectorBar(), nullptr);
    // The panel is created by the first click and gone after the second, so inspectorBar() has to
    // be asked again after each click. The button itself stays, and its glyph follows the state.
    button->click();
    ASSERT_NE(home.body()->inspectorBar(), nullptr);
    EXPECT_EQ(home.body()->inspectorBar()->type(), DInspectorBarType::folder);
    EXPECT_EQ(button->glyph(), QChar(InspectorToggleButton::shownGlyph));
    QCoreApplication::processEvents();
    save(home, "folders_level_inspector.png");
    button->click();
    EXPECT_EQ(home.body()->inspectorBar(), nullptr);

    // A folder that is not stored: no header, no panel, the placeholder.
    auto &gone = show(std::make_unique<FoldersScreen>("gone", "2", listDependencies()));
    gone.body()->toggleInspector();
    EXPECT_EQ(gone.body()->header(), nullptr);
    EXPECT_EQ(gone.body()->inspectorBar(), nullptr);
    ASSERT_NE(gone.body()->placeholder(), nullptr);
    EXPECT_EQ(gone.body()->placeholder()->titleLabel()->text(), tr("folder_title"));
}

TEST_F(FoldersTest, RowMenusFollowTheRowsStatus)
{
    folderRow("paused", withStatus(QVObjectStatus::cancelled));
    folderRow("open");
    // Takes the place of the screen's own status and delete actions and writes each call down, so
    // the entries can be checked by the calls they lead to.
    auto actions = std::make_shared<RecordingActions>(changes);
    auto &root = show(std::make_unique<RootFoldersScreen>(listDependencies(), actions));
    const QHash<QString, BaseListItem *> rows = rowsOf(root);
    ASSERT_TRUE(rows.contains("paused") && rows.contains("open") && rows.contains("1_step_actions"));

    // Compared as a whole, so order matters too. Edit stays enabled on a cancelled folder since it
    // leads to an explanation, and the single activate entry stands where an open folder offers
    // archive and cancel.
    EXPECT_EQ(menuOf(rows["paused"]),
              (QStringList { tr("context_menu_edit_folder"), "-" + tr("add_to_fav_title"),
                             "-" + tr("action_copy_category"), tr("activate_category"),
                             tr("delete_folder_title") }));
    EXPECT_TRUE(menuOf(rows["open"]).contains(tr("archive_category")));
    EXPECT_TRUE(menuOf(rows["open"]).contains(tr("cancel_category")));
    // The system project still shows its menu, but each entry in it has to be disabled.
    for (const QString &entry : menuOf(rows["1_step_actions"]))
        EXPECT_TRUE(entry.startsWith('-')) << entry.toStdString();

    // Editing a cancelled folder explains why not; an open one opens its editor.
    std::optional<EditorRequest> opened;
    rowActions->editors =
        testing_support::everyEditor([&](QWidget *, const EditorRequest &request) { opened = request; });
    // Answers the next message dialog with its first button, so the test does not hang on it. Once
    // the seam is no longer armed, the dialog has been asked for and answered.
    MessageDialogTestSeam::answerNextWithButton(0);
    entryOf(rows["paused"], "context_menu_edit_folder").action();
    ASSERT_TRUE(waitUntil([] { return !MessageDialogTestSeam::isArmed(); }));
    // The editor callback was not called for the cancelled folder, so the request checked after
    // the next entry can only come from "open".
    EXPECT_FALSE(opened);
    entryOf(rows["open"], "context_menu_edit_folder").action();
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->objectType, QVObjectType::folder);
    EXPECT_EQ(opened->uuid, "open");

    // The status entries go to the status holder; delete asks nothing and sounds.
    entryOf(rows["paused"], "activate_category").action();
    entryOf(rows["open"], "archive_category").action();
    entryOf(rows["open"], "delete_folder_title").action();
    // Waits for the three recorded calls and for the bloc to come to rest, as the actions need not
    // have finished when action() returns.
    ASSERT_TRUE(waitUntil([&] { return actions->calls.size() == 3 && !root.bloc()->isBusy(); }));
    EXPECT_EQ(actions->calls,
              (QStringList { "status paused defaultStatus", "status open archived", "delete open" }));
    // Three actions ran but one sound is expected: only the delete plays this file.
    EXPECT_EQ(sounds.count("assets/sounds/delete.wav"), 1);
}

// Two programs in one process, each with a window of the folder list: each list's edit and copy
// entries reach what its own program's features contributed, never the other's.
TEST_F(FoldersTest, TwoProgramsInOneProcessEachOpenTheirOwnEditorsAndCopies)
{
    struct Program
    {
        std::shared_ptr<RowActionHandlers> handlers = std::make_shared<RowActionHandlers>();
        QStringList edited, copied;
    };
    Program first, second;
    for (Program *program : { &first, &second }) {
        // The lambdas copy the loop's pointer, not a reference to the loop variable, so each set
        // of handlers writes to its own program's lists.
        program->handlers->editors = testing_support::everyEditor(
            [program](QWidget *, const EditorRequest &request) { program->edited.append(request.uuid); });
        program->handlers->copy = [program](std::shared_ptr<const ListItemInfo> row,
                                            std::optional<QDateTime>) { program->copied.append(row->uuid); };
    }
    auto &firstRoot = show(std::make_unique<RootFoldersScreen>(listDependencies()), first.handlers);
    auto &secondRoot = show(std::make_unique<RootFoldersScreen>(listDependencies()), second.handlers);

    // Both windows stay open and only the active one changes. A handler kept once for the whole
    // process would put the uuid into the wrong program's list.
    QApplication::setActiveWindow(&firstRoot);
    const QHash<QString, BaseListItem *> firstRows = rowsOf(firstRoot);
    ASSERT_TRUE(firstRows.contains("work"));
    ASSERT_TRUE(row_menu::choose(firstRows["work"], tr("context_menu_edit_folder")));
    ASSERT_TRUE(row_menu::choose(firstRows["work"], tr("action_copy_category")));
    EXPECT_EQ(first.edited, QStringList { "work" });
    EXPECT_EQ(first.copied, QStringList { "work" });
    EXPECT_TRUE(second.edited.isEmpty() && second.copied.isEmpty());

    QApplication::setActiveWindow(&secondRoot);
    const QHash<QString, BaseListItem *> secondRows = rowsOf(secondRoot);
    ASSERT_TRUE(secondRows.contains("personal"));
    ASSERT_TRUE(row_menu::choose(secondRows["personal"], tr("context_menu_edit_folder")));
    ASSERT_TRUE(row_menu::choose(secondRows["personal"], tr("action_copy_category")));
    EXPECT_EQ(second.edited, QStringList { "personal" });
    EXPECT_EQ(second.copied, QStringList { "personal" });
    // The first program's lists still hold one entry each, so the second window's choices did not
    // reach it.
    EXPECT_EQ(first.edited, QStringList { "work" });
    EXPECT_EQ(first.copied, QStringList { "work" });
}

// Every folder can be copied from its real right-click menu, the built-in ones too; the two system
// projects cannot.
TEST_F(FoldersTest, EveryFolderCanBeCopiedFromItsMenu)
{
    folderRow("mine");
    QStringList copied;
    rowActions->copy = [&](std::shared_ptr<const ListItemInfo> row, std::optional<QDateTime>) {
        copied.append(row->uuid);
    };
    auto &root = show(std::make_unique<RootFoldersScreen>(listDependencies()));
    QApplication::setActiveWindow(&root);
    const QHash<QString, BaseListItem *> rows = rowsOf(root);
    // The entries are chosen in this order, so comparing `copied` with it shows that each choice
    // made exactly one copy of the right folder, wherever the rows stand on the screen.
    const QStringList folders { "mine", "work", "personal", "learning" };
    for (const QString &uuid : folders) {
        ASSERT_TRUE(rows.contains(uuid)) << uuid.toStdString();
        ASSERT_TRUE(row_menu::choose(rows[uuid], tr("action_copy_category"))) << uuid.toStdString();
    }
    EXPECT_EQ(copied, folders);

    ASSERT_TRUE(rows.contains("1_step_actions"));
    ContextMenuView *menu = row_menu::open(rows["1_step_actions"]);
    ASSERT_NE(menu, nullptr);
    // The row is a project, so its entry has the project's title and not the category one used
    // above. It must be present but disabled.
    const std::optional<PopupMenuItemData> copy = row_menu::entry(menu, tr("action_copy_project"));
    ASSERT_TRUE(copy);
    EXPECT_FALSE(copy->enabled);
    // This menu was opened without choosing anything, so it is closed by key, and the wait keeps
    // it from still being open when the windows are destroyed.
    QTest::keyClick(root.windowHandle(), Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return row_menu::openMenu(&root) == nullptr; }));
}

TEST_F(FoldersTest, ArchivedRowsOfAnArchivedFolderHaveNoActionsNorMenu)
{
    folderRow("attic", withStatus(QVObjectStatus::archived));
    folderRow("boxes", with(inFolder("attic"), withStatus(QVObjectStatus::archived)));
    project("letters", with(inFolder("attic"), withStatus(QVObjectStatus::archived)));
    // An open project inside the archived folder: it keeps its actions and its menu, so what
    // counts is the row's own status and not that of the folder around it.
    project("photos", inFolder("attic"));
    auto &attic = show(std::make_unique<FoldersScreen>("attic", "3", listDependencies()));
    const QHash<QString, BaseListItem *> rows = rowsOf(attic);
    ASSERT_TRUE(rows.contains("boxes") && rows.contains("letters") && rows.contains("photos"));
    for (const char *uuid : { "boxes", "letters" }) {
        EXPECT_FALSE(rows[uuid]->fields().actionsEnabled) << uuid;
        EXPECT_TRUE(menuOf(rows[uuid]).isEmpty()) << uuid;
    }
    EXPECT_TRUE(rows["photos"]->fields().actionsEnabled);
    EXPECT_FALSE(menuOf(rows["photos"]).isEmpty());
}

TEST_F(FoldersTest, ReordersAreStoredUnderTheLevelsKey)
{
    folderRow("home");
    folderRow("a", inFolder("home"));
    folderRow("b", inFolder("home"));
    // One round for the root, whose order is stored under "root_folders", and one for a folder,
    // stored under its uuid. The screen of the first round stays open during the second.
    for (const std::optional<QString> &folder :
         { std::optional<QString>(), std::optional<QString>("home") }) {
        auto &screen = show(std::make_unique<FoldersScreen>(folder, "4", listDependencies()));
        // The order stored by the round before reaches the open lists as a change; on a slow machine
        // its read may still be on the way, and it rebuilds the rows.
        QTest::qWait(100);
        // Asks every open folder screen, not just the newest, because the order stored in the
        // first round can set both reading again.
        ASSERT_TRUE(waitUntil([&] {
            return std::none_of(widgets.begin(), widgets.end(), [](const auto &widget) {
                const auto *shown = dynamic_cast<const FoldersScreen *>(widget.get());
                return shown && shown->bloc()->isBusy();
            });
        }));
        ListPage *page = screen.body()->listPage();
        // The second row is dragged above the first, so the stored order has to begin with it.
        const QString second = screen.bloc()->state().items.at(1)->uuid;
        // A QPointer turns null when the row is deleted, so a rebuild in the middle of the drag
        // ends in a readable failure instead of a call on a dead widget.
        const QPointer<BaseListItem> row = rowsOf(screen).value(second);
        ASSERT_NE(row, nullptr);
        const QPoint start(20, row->height() / 2);
        QTest::mousePress(row, Qt::LeftButton, {}, start);
        // The press is held without moving until the list reports a drag; moves sent earlier would
        // not belong to one.
        ASSERT_TRUE(waitUntil([&] { return page->listView()->reorderableList()->isDragging(); }, 10000));
        QPoint pointer = start;
        // Moves up five pixels at a time by about a row's height plus ten. With a height of 50
        // that is 60 / 5 = 12 steps, ending 60 pixels above the press and so past the whole first
        // row.
        for (int step = 1; step <= (row->height() + 10) / 5; ++step) {
            pointer = start + QPoint(0, -step * 5);
            ASSERT_NE(row, nullptr) << "the dragged row was rebuilt during the drag";
            QTest::mouseMove(row, pointer);
        }
        ASSERT_NE(row, nullptr) << "the dragged row was rebuilt during the drag";
        QTest::mouseRelease(row, Qt::LeftButton, {}, pointer);
        const QString listId = folder.value_or("root_folders");
        // This test stores no order itself, so the first value under the key is the one the drag
        // wrote.
        ASSERT_TRUE(waitUntil([&] { return storedOrder(listId).has_value(); }));
        EXPECT_EQ(storedOrder(listId)->first(), second);
    }
}

} // namespace

/*
 * Runs the object picker as a real popup in a test window, with mouse and keyboard, over the
 * objects stored by the picker fixture. open() starts the dialog coroutine from an anchor button
 * and returns the popup once it can be used. The dialog's answer lands in a shared Pick: done()
 * says that the dialog has ended, outcome() what it handed back, if anything. Context toggles on a
 * stored task go straight into that task and leave the outcome empty, while a picker without such
 * an object hands over the chosen item. Rows may be replaced after a change, so the tests look
 * them up again by uuid while they wait.
 */
#include "core/presentation/animated_tree_view/tree_view.h"
#include "core/presentation/navigation/feature_context.h"
#include "core/presentation/widgets/lists/row_keyboard_navigator.h"
#include "core/presentation/widgets/root_navigator.h"
#include "core/presentation/widgets/search_field.h"
#include "core/presentation/widgets/tap_area.h"
#include "features/edit/context/context_item.h"
#include "features/edit/context/contexts_view.h"
#include "features/lists/common/list_row_actions.h"
#include "features/popup/object_selection/desktop_object_selection_bloc.h"
#include "features/popup/object_selection/object_selection_dialog.h"
#include "features/popup/object_selection/object_selection_popup.h"
#include "features/popup/object_selection/object_selection_row.h"
#include "picker_fixture.h"
#include "support/row_actions.h"
#include "support/widget_test_window.h"
#include "support/window_input.h"

#include <QtCore/QDir>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

using testing_support::await;
using testing_support::waitUntil;

namespace {

// The colour the row's title draws in, as "#rrggbb".
QString titleColor(const ObjectSelectionRow *row)
{
    // A row may hold several labels, so the title is found by its text. Without a match the empty
    // result fails the comparison.
    for (const QLabel *label : row->findChildren<QLabel *>()) {
        if (label->text() == row->titleText())
            return label->palette().color(label->foregroundRole()).name();
    }
    return {};
}

// Fixture for one dialog at a time. The anchor is both the widget the picker opens from and the
// way to the window's RootNavigator.
class ObjectSelectionPopupTest : public PickerTest
{
protected:
    void SetUp() override
    {
        PickerTest::SetUp();
        anchor = new QPushButton(QStringLiteral("anchor"), window.window());
        anchor->setGeometry(300, 40, 200, 30);
        anchor->show();
    }

    // The context picker of a stored task "t", opened.
    ObjectSelectionPopup *openContextsOfATask()
    {
        task(QStringLiteral("t"));
        ObjectSelectionOptions options;
        options.objectType = QVObjectType::task;
        options.objectUuid = QStringLiteral("t");
        return open(SelectionType::context, options);
    }

    // Opens the picker and waits until its first rows are built.
    ObjectSelectionPopup *open(SelectionType type, ObjectSelectionOptions options = {})
    {
        // A new Pick for each dialog makes done() start as false again, and an earlier dialog that
        // ends late writes into its own.
        pick = std::make_shared<Pick>();
        // The lambda captures nothing and takes all it needs as parameters. Parameters are kept in
        // the coroutine frame, whereas captures would vanish with the temporary lambda at the end
        // of this statement, while the dialog is still waiting.
        dialog = std::make_unique<QCoro::Task<>>([](std::shared_ptr<Pick> into, QPointer<QWidget> at,
                                                    SelectionType kind, ObjectSelectionOptions opts,
                                                    ObjectSelectionDependencies with) -> QCoro::Task<> {
            into->result = co_await showObjectSelectionDialog(at, kind, std::move(opts), std::move(with));
            into->done = true;
        }(pick, anchor, type, std::move(options), pickerServices));
        ObjectSelectionPopup *popup = nullptr;
        // Searches again on each poll, because the popup does not exist at first. Being visible is
        // not enough: it must be revealed, have rows and have an idle bloc, or the first click
        // could miss. After a timeout the result may be null, so callers assert it.
        EXPECT_TRUE(waitUntil([&] {
            popup = shown();
            return popup && popup->isRevealed() && !popup->rows().isEmpty() && !popup->bloc()->isBusy();
        }));
        return popup;
    }
    void shoot(QWidget *widget, const QString &name)
    {
        // Handles pending events first, so that layout changes still queued show in the picture.
        QCoreApplication::processEvents();
        EXPECT_TRUE(widget->grab().save(QDir(testing_support::screenshotFolder()).filePath(name)));
    }
    // The picker on screen (a closed one may linger hidden until its route is deleted).
    ObjectSelectionPopup *shown() const
    {
        for (ObjectSelectionPopup *popup : window.window()->findChildren<ObjectSelectionPopup *>())
            if (popup->isVisible())
                return popup;
        return nullptr;
    }
    // Clicks at mid-height, forty pixels from the left edge. The row is dereferenced, so it must
    // be on show.
    static void click(QWidget *row)
    {
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(40, row->height() / 2));
    }

    TestWindow window;
    QPushButton *anchor = nullptr;
    // open() copies these into the dialog, so a change such as setting creationOpener counts from
    // the next picker on.
    ObjectSelectionDependencies pickerServices { .commands = services };
    // Holds the task of the dialog opened last.
    std::unique_ptr<QCoro::Task<>> dialog;
    struct Pick
    {
        std::optional<SelectionListItem> result;
        bool done = false;
    };
    // Filled from the start, so done() and outcome() can be called even before the first open().
    std::shared_ptr<Pick> pick = std::make_shared<Pick>();
    bool done() const { return pick->done; }
    const std::optional<SelectionListItem> &outcome() const { return pick->result; }
};

TEST_F(ObjectSelectionPopupTest, TheContextPickerOfARowTogglesContextsAndStaysOpen)
{
    ObjectSelectionPopup *popup = openContextsOfATask();
    ASSERT_TRUE(popup);
    ASSERT_TRUE(popup->searchField());
    EXPECT_FALSE(popup->row(QStringLiteral("priority"))->isRowEnabled());
    EXPECT_EQ(titleColor(popup->row(QStringLiteral("home"))),
              QStringLiteral("#d9d9d9")); // the dark popup's text
    // The row is disabled, so this click must do nothing. The stored contexts below, home and
    // office alone, prove it.
    click(popup->row(QStringLiteral("priority")));
    click(popup->row(QStringLiteral("home")));
    ASSERT_TRUE(waitUntil([&] { return popup->row(QStringLiteral("home"))->isSelected(); }));
    EXPECT_EQ(titleColor(popup->row(QStringLiteral("home"))), QStringLiteral("#66a1ff")); // chosen
    click(popup->row(QStringLiteral("office")));
    // The row is checked for null on each poll, since the list may be rebuilt while the toggle is
    // being handled.
    ASSERT_TRUE(waitUntil([&] {
        return popup->row(QStringLiteral("office")) && popup->row(QStringLiteral("office"))->isSelected();
    }));
    EXPECT_EQ(stored<QVTask>(QStringLiteral("t"))->contextUuids,
              (QStringList { QStringLiteral("home"), QStringLiteral("office") }));
    // Contexts allow several choices, so two picks have not ended the dialog.
    EXPECT_FALSE(done());
    shoot(window.window(), QStringLiteral("object_picker_contexts.png"));

    // Escape goes to whichever widget has the focus, as a real key press would.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return done(); }));
    EXPECT_FALSE(outcome()); // the direct edit stays
    EXPECT_EQ(stored<QVTask>(QStringLiteral("t"))->contextUuids.size(), 2);
}

TEST_F(ObjectSelectionPopupTest, AFolderPickerShowsTheChoiceLateOpensItsBranchAndHandsBackNoCategory)
{
    folder(QStringLiteral("a"));
    folder(QStringLiteral("p"), QStringLiteral("a"));
    folder(QStringLiteral("f"), QStringLiteral("p"));
    ObjectSelectionOptions options;
    options.filterUuid = QStringLiteral("f");
    options.selectedObjectUuids = { QStringLiteral("p") };
    QElapsedTimer clock;
    // Started before open(), which returns after the popup is revealed, so the elapsed time covers
    // the whole delay.
    clock.start();
    ObjectSelectionPopup *popup = open(SelectionType::folder, options);
    ASSERT_TRUE(popup);
    EXPECT_GE(clock.elapsed(), ObjectSelectionPopup::revealDelayMs);
    // The first rows may appear before the branch of a is open, so p needs a wait of its own.
    ASSERT_TRUE(waitUntil([&] { return popup->row(QStringLiteral("p")) != nullptr; }));
    ObjectSelectionRow *current = popup->row(QStringLiteral("p"));
    EXPECT_TRUE(current->isSelected());
    // The current parent is marked as chosen but cannot be picked again, as that would change
    // nothing.
    EXPECT_FALSE(current->isRowEnabled());
    EXPECT_EQ(popup->row(QStringLiteral("f")), nullptr);
    shoot(popup, QStringLiteral("object_picker_folders.png"));
    click(current);
    // Leaves time for a wrong close to show before done() is checked.
    QTest::qWait(50);
    EXPECT_FALSE(done());
    // The no-folder row answers with the no-category value, not with itself.
    click(popup->row(QString()));
    ASSERT_TRUE(waitUntil([&] { return done(); }));
    // Choosing no folder is an answer, so the outcome is set. It differs from closing the picker,
    // which leaves the outcome empty.
    ASSERT_TRUE(outcome());
    EXPECT_TRUE(outcome()->isNoCategory());
    EXPECT_TRUE(outcome()->title.isEmpty());
}

TEST_F(ObjectSelectionPopupTest, SearchShowsFoundRowsOrTheEmptyTextAndClearingBringsTheTreeBack)
{
    ObjectSelectionPopup *popup = open(SelectionType::context);
    ASSERT_TRUE(popup);
    EXPECT_EQ(QApplication::focusWidget(), popup->searchField());
    QTest::keyClicks(popup->searchField(), QStringLiteral("re"));
    // The popup has no tree view while it shows search results, so its absence tells that the
    // search has taken over.
    ASSERT_TRUE(waitUntil([&] { return !popup->treeView() && popup->row(QStringLiteral("red")); }));
    shoot(popup, QStringLiteral("object_picker_search.png"));
    // Cleared first, or the new text would be added to the old.
    popup->searchField()->clear();
    QTest::keyClicks(popup->searchField(), QStringLiteral("zzz"));
    ASSERT_TRUE(waitUntil([&] { return popup->message()->isVisible(); }));
    EXPECT_TRUE(popup->rows().isEmpty());
    popup->searchField()->clear();
    // An empty search field brings back the tree, not an empty list of hits.
    ASSERT_TRUE(waitUntil([&] { return popup->treeView() && popup->row(QStringLiteral("home")); }));
    EXPECT_FALSE(popup->message()->isVisible());
    // Closes the picker from outside, without a choice; the dialog must still end, with an empty
    // outcome.
    RootNavigator::of(anchor)->pop();
    ASSERT_TRUE(waitUntil([&] { return done(); }));
    EXPECT_FALSE(outcome());
}

TEST_F(ObjectSelectionPopupTest, AChoiceMadeInASearchResultShowsOnTheSameFoundRows)
{
    ObjectSelectionPopup *popup = openContextsOfATask();
    ASSERT_TRUE(popup);
    // Sorted, so the comparison below is about which rows are shown and not about their order.
    const auto shownUuids = [popup] {
        QStringList uuids;
        for (const ObjectSelectionRow *row : popup->rows())
            uuids.append(row->item().uuid);
        uuids.sort();
        return uuids;
    };
    // One letter that both home and office contain, so the result has a second row that must stay
    // unselected.
    QTest::keyClicks(popup->searchField(), QStringLiteral("o"));
    ASSERT_TRUE(waitUntil([&] { return !popup->treeView() && popup->row(QStringLiteral("home")); }));
    const QStringList found = shownUuids();
    EXPECT_TRUE(found.contains(QStringLiteral("office")));
    EXPECT_FALSE(popup->row(QStringLiteral("home"))->isSelected());
    // The toggle changes the task while a search is on. The found rows have to stay and show the
    // new choice, not give way to the tree.
    click(popup->row(QStringLiteral("home")));
    ASSERT_TRUE(waitUntil([&] {
        return popup->row(QStringLiteral("home")) && popup->row(QStringLiteral("home"))->isSelected();
    }));
    EXPECT_EQ(shownUuids(), found);
    EXPECT_FALSE(popup->row(QStringLiteral("office"))->isSelected());
    RootNavigator::of(anchor)->pop();
    ASSERT_TRUE(waitUntil([&] { return done(); }));
}

TEST_F(ObjectSelectionPopupTest, TheCreateRowOpensTheEditorAndTakesTheNewObject)
{
    // Without an opener the create row is disabled.
    ObjectSelectionPopup *popup = open(SelectionType::project);
    ASSERT_TRUE(popup);
    EXPECT_FALSE(popup->row(SelectionListItem::createItemUuid)->isRowEnabled());
    RootNavigator::of(anchor)->pop();
    ASSERT_TRUE(waitUntil([&] { return done(); }));

    QList<SelectionType> requests;
    std::function<void(SelectionListItem)> save;
    // Stands in for the editor: it notes what was asked for and keeps the callback, so the test
    // decides when the new object is saved. It is set after the first picker has closed, and the
    // second one picks it up.
    pickerServices.creationOpener = [&](QWidget *, SelectionType type,
                                        std::function<void(SelectionListItem)> onSaved) {
        requests.append(type);
        save = std::move(onSaved);
    };
    popup = open(SelectionType::project);
    ASSERT_TRUE(popup);
    click(popup->row(SelectionListItem::createItemUuid));
    ASSERT_EQ(requests, QList { SelectionType::project });
    QTest::qWait(50);
    EXPECT_FALSE(done()); // an editor closed without saving leaves the picker open
    // The project is stored before the callback runs, as it would be after a real save.
    project(QStringLiteral("fresh"));
    SelectionListItem created;
    created.uuid = QStringLiteral("fresh");
    created.title = QStringLiteral("Fresh");
    // Saving chooses the new object and ends the dialog, with no further click.
    save(created);
    ASSERT_TRUE(waitUntil([&] { return done(); }));
    ASSERT_TRUE(outcome());
    EXPECT_EQ(outcome()->uuid, QStringLiteral("fresh"));
}

TEST_F(ObjectSelectionPopupTest, AKeyboardPickFromTheSearchFieldDownTheTree)
{
    ObjectSelectionPopup *popup = open(SelectionType::folder);
    ASSERT_TRUE(popup);
    // The window becomes active later than it shows on a busy machine; until then nothing has focus.
    ASSERT_TRUE(waitUntil([&] {
        return QApplication::focusWidget() == popup->searchField() && popup->treeView()->isVisible();
    }));
    QTest::keyClick(popup->searchField(), Qt::Key_Down); // the create row (disabled without opener)
    EXPECT_TRUE(waitUntil([&] { return QApplication::focusWidget() == popup->treeView(); }));
    QTest::keyClick(popup->treeView(), Qt::Key_Down); // the no-folder row
    QTest::keyClick(popup->treeView(), Qt::Key_Down); // the first folder
    const int row = popup->treeView()->keyboardNavigator()->currentRow();
    // Rows count from 0: the create row is 0, the no-folder row 1 and the first folder 2. The
    // first Down moved from the field to row 0 and the next two did the rest.
    ASSERT_EQ(row, 2);
    QTest::keyClick(popup->treeView(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return done(); }));
    ASSERT_TRUE(outcome());
    EXPECT_EQ(outcome()->uuid, QStringLiteral("work"));
}

TEST_F(ObjectSelectionPopupTest, MoveToAnotherProjectFromARowMovesOnceAndCloses)
{
    project(QStringLiteral("p"));
    task(QStringLiteral("t"));
    FeatureContext features;
    installObjectPicker(features, pickerServices);
    // Ties the handlers to the window, which lets the static call below find them. The picker has
    // to be installed in the features before this.
    testing_support::carryRowActions(anchor->window(), features.rowActionHandlers());
    ObjectSelectionRequest request;
    request.selectionType = QVObjectType::project;
    request.objectType = QVObjectType::task;
    request.uuid = QStringLiteral("t");
    request.preselectedUuid = QStringLiteral("vorn_box");
    // Opens the picker the way a list row does, not through open(). No Pick belongs to it, so its
    // closing is seen by shown() turning null.
    ListRowActions::showObjectSelection(anchor, request);
    ObjectSelectionPopup *popup = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        popup = shown();
        return popup && popup->row(QStringLiteral("p"));
    }));
    // The project the task is already in is preselected and cannot be picked.
    EXPECT_FALSE(popup->row(QStringLiteral("vorn_box"))->isRowEnabled());
    const qsizetype before = broadcasts.size();
    ObjectSelectionRow *target = popup->row(QStringLiteral("p"));
    // Two clicks in a row, as from an impatient user. The second must not move the task again,
    // which the single broadcast below confirms.
    click(target);
    click(target);
    ASSERT_TRUE(waitUntil([&] { return !shown(); }));
    EXPECT_EQ(stored<QVTask>(QStringLiteral("t"))->parentUuid, QStringLiteral("p"));
    EXPECT_EQ(broadcasts.size(), before + 1);
}

TEST_F(ObjectSelectionPopupTest, AttachmentFolderPickersHaveNeitherSearchNorCreateRow)
{
    fileFolder(QStringLiteral("m"), QVFileFolderType::media);
    ObjectSelectionPopup *popup = open(SelectionType::fileFolderMedia);
    ASSERT_TRUE(popup);
    // The field is absent altogether, not just hidden, so code that uses searchField() has to
    // expect null.
    EXPECT_FALSE(popup->searchField());
    EXPECT_EQ(popup->row(SelectionListItem::createItemUuid), nullptr);
    EXPECT_TRUE(popup->row(QStringLiteral("m")));
    RootNavigator::of(anchor)->pop();
    ASSERT_TRUE(waitUntil([&] { return done(); }));
}

} // namespace

// A ContextsView that already lists home opens a picker, home is picked again among the search
// hits, and the view must still list it once.
TEST_F(ObjectSelectionPopupTest, AnAssignedContextPickedAgainThroughTheSearchIsListedOnce)
{
    QList<QStringList> changes;
    const ObjectSelectionDependencies services = pickerServices;
    // The view gets one context to start with, a callback for changes and a function that opens
    // the picker. The test's version passes the view's own options on to the real dialog.
    auto *view = new ContextsView(
        { SelectionListItem { .uuid = QStringLiteral("home"), .title = QStringLiteral("Home") } }, {},
        [&changes](const QList<SelectionListItem> &items) {
            QStringList uuids;
            for (const SelectionListItem &item : items)
                uuids.append(item.uuid);
            // Keeps every reported list, not just the last, so a duplicate that was soon removed
            // again would still be caught.
            changes.append(uuids);
        },
        [services](QWidget *at, SelectionType type, ObjectSelectionOptions options) {
            return showObjectSelectionDialog(at, type, std::move(options), services);
        },
        window.window());
    view->setGeometry(20, 100, 400, 200);
    view->show();
    QTest::qWait(TapArea::tapDelayMs);

    window_input::click(view->addRow());
    ObjectSelectionPopup *popup = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        popup = shown();
        return popup && popup->isRevealed() && !popup->rows().isEmpty() && !popup->bloc()->isBusy();
    }));
    // The text below is typed into the window and goes to the widget with the focus, so the search
    // field must have it first.
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == popup->searchField(); }));
    window_input::type(window.window(), QStringLiteral("hom"));
    ASSERT_TRUE(waitUntil([&] { return !popup->treeView() && popup->row(QStringLiteral("home")); }));
    ObjectSelectionRow *found = popup->row(QStringLiteral("home"));
    // The view hands its items to the picker as selected, and the search hit shows that as well.
    EXPECT_TRUE(found->isSelected());
    window_input::click(found, QPoint(40, found->height() / 2));
    ASSERT_TRUE(waitUntil([&] { return !shown(); }));
    testing_support::settle();
    // A pick that changes nothing may report nothing, and then this loop checks nothing. The item
    // count after it covers that case.
    for (const QStringList &change : std::as_const(changes))
        EXPECT_EQ(change.count(QStringLiteral("home")), 1) << change.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(view->items().size(), 1);
}

// The object to move does not exist, so the write fails. The picker must then stay open, with no
// row marked and no result handed back.
TEST_F(ObjectSelectionPopupTest, AMoveThatCannotBeWrittenKeepsThePickerOpenWithoutAChoice)
{
    project(QStringLiteral("p"));
    ObjectSelectionOptions options;
    options.objectType = QVObjectType::task;
    options.objectUuid = QStringLiteral("gone"); // deleted for good meanwhile
    // Guarded, so that a popup closed by mistake reads as null here instead of leaving a dangling
    // pointer.
    const QPointer<ObjectSelectionPopup> popup = open(SelectionType::project, options);
    ASSERT_TRUE(popup);
    ObjectSelectionRow *target = popup->row(QStringLiteral("p"));
    ASSERT_TRUE(target);
    window_input::click(target, QPoint(40, target->height() / 2));
    QTest::qWait(TapArea::tapDelayMs);
    // A popup that has gone counts as settled too, which lets the assertions below report it
    // instead of the wait touching a deleted widget.
    testing_support::settle([&] { return !popup || !popup->bloc()->isBusy(); });
    // A little more time, so that a close which follows the failed write would be noticed.
    QTest::qWait(50);
    EXPECT_FALSE(done());
    ASSERT_TRUE(popup);
    EXPECT_EQ(shown(), popup.data());
    EXPECT_FALSE(popup->row(QStringLiteral("p"))->isSelected());
    // It still closes as before, with nothing chosen.
    RootNavigator::of(anchor)->pop();
    ASSERT_TRUE(waitUntil([&] { return done(); }));
    EXPECT_FALSE(outcome());
}

TEST_F(ObjectSelectionPopupTest, TwoPickersOverOneKeptTreeShareNeitherTheChoiceNorTheOpenBranches)
{
    // Two folders with a project each: p under a is the first picker's choice, and q under b lies
    // in a branch that nobody opens.
    folder(QStringLiteral("a"));
    project(QStringLiteral("p"), QStringLiteral("a"));
    folder(QStringLiteral("b"));
    project(QStringLiteral("q"), QStringLiteral("b"));
    ObjectSelectionOptions options;
    options.selectedObjectUuids = { QStringLiteral("p") };
    ObjectSelectionPopup *first = open(SelectionType::project, options);
    ASSERT_TRUE(first);
    ASSERT_TRUE(waitUntil([&] { return first->row(QStringLiteral("p")) != nullptr; }));
    // Built directly, because open() keeps track of a single dialog. With no dialog around it, the
    // test has to show it and delete it itself.
    auto *second =
        new ObjectSelectionPopup(pickerServices, SelectionType::project, {}, nullptr, window.window());
    second->move(0, 0);
    second->show();
    ASSERT_TRUE(waitUntil([&] {
        return second->isRevealed() && !second->rows().isEmpty() && !second->bloc()->isBusy() &&
            QApplication::focusWidget() == second->searchField();
    }));
    const DesktopObjectSelectionState &one = first->bloc()->state();
    const DesktopObjectSelectionState &two = second->bloc()->state();
    // Both views rest on the same kept root, but each bloc has a tree of its own. Selection and
    // open branches must live in the latter, or one picker would change the other.
    EXPECT_EQ(one.view->kept().root, two.view->kept().root);
    EXPECT_NE(one.tree, two.tree);
    // The first one's choice and the branch opened down to it are its own.
    EXPECT_TRUE(first->row(QStringLiteral("p"))->isSelected());
    // Folder a is still closed in the second picker, so p has no row there yet.
    EXPECT_FALSE(second->row(QStringLiteral("p")));
    EXPECT_FALSE(second->row(QStringLiteral("a"))->isSelected());
    // The second one opens folder a from the keyboard, the branch the first one has open: it
    // opens there too, and the first one's choice is not the second one's.
    window_input::key(second, Qt::Key_Down);
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == second->treeView(); }));
    const qsizetype folderRow = second->treeView()->rows()->indexOfKey(QStringLiteral("a"));
    // Row 0 is not a folder, so 0 would be as wrong as not finding the key at all.
    ASSERT_GT(folderRow, 0);
    for (qsizetype row = 0; row < folderRow; ++row)
        window_input::key(second, Qt::Key_Down);
    // The first Down put the second picker on row 0, and the loop added one step for each row up
    // to folder a. Right then opens the folder.
    window_input::key(second, Qt::Key_Right);
    ASSERT_TRUE(waitUntil([&] { return second->row(QStringLiteral("p")) != nullptr; }));
    EXPECT_FALSE(second->row(QStringLiteral("p"))->isSelected());
    EXPECT_TRUE(first->row(QStringLiteral("p"))->isSelected());
    // Opening a branch in the second picker has not opened others in the first.
    EXPECT_FALSE(first->row(QStringLiteral("q")));
    // Goes while the first picker is still open and before the window is torn down.
    delete second;
}

// Follows the kept tree over three openings: a task written in between must leave it in use, while
// a renamed project must bring a new one.
TEST_F(ObjectSelectionPopupTest, AChangedProjectShowsInTheNextOpenAndWritesOfOtherKindsKeepTheTree)
{
    folder(QStringLiteral("a"));
    QVProject renamed = project(QStringLiteral("p"), QStringLiteral("a"));
    ObjectSelectionOptions options;
    options.selectedObjectUuids = { QStringLiteral("p") };
    // Opens the picker, checks the title of p, and returns the tree that was in use. Fatal
    // assertions need a function that returns nothing, so this one records failures and returns an
    // empty tree, which the caller then asserts on.
    const auto openAndClose = [&](const QString &title) {
        SelectionTree kept;
        ObjectSelectionPopup *popup = open(SelectionType::project, options);
        EXPECT_TRUE(popup && waitUntil([&] { return popup->row(QStringLiteral("p")) != nullptr; }));
        if (!popup || !popup->row(QStringLiteral("p")))
            return kept;
        EXPECT_EQ(popup->row(QStringLiteral("p"))->titleText(), title);
        // Taken before the pop, because the popup and its bloc may be gone afterwards.
        kept = popup->bloc()->state().view->kept();
        RootNavigator::of(anchor)->pop();
        EXPECT_TRUE(waitUntil([&] { return done(); }));
        return kept;
    };
    const SelectionTree before = openAndClose(renamed.title);
    ASSERT_TRUE(before.root);
    task(QStringLiteral("t"));
    // The same root again: a new task does not appear in a project picker, so there is no reason
    // to rebuild the tree.
    EXPECT_EQ(openAndClose(renamed.title).root, before.root);
    renamed.title = QStringLiteral("Renamed");
    save(renamed);
    const SelectionTree after = openAndClose(QStringLiteral("Renamed"));
    EXPECT_TRUE(after.root);
    // A different root shows that the tree was built anew and not just that the title was
    // refreshed.
    EXPECT_NE(after.root, before.root);
}

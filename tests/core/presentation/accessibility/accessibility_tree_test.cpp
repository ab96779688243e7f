// The program as a screen reader meets it: the accessibility tree of the real windows, walked
// from each top-level window through its children, and the actions a screen reader runs.
#include "core/common/localization/localization.h"
#include "core/domain/model/qv_folder.h"
#include "core/domain/model/qv_project.h"
#include "core/domain/model/qv_task.h"
#include "core/domain/repository/folder_repository.h"
#include "core/domain/repository/project_repository.h"
#include "core/domain/repository/task_repository.h"
#include "core/domain/util/date_time_ext.h"
#include "core/presentation/app/app_providers.h"
#include "core/presentation/desktop/d_time_editor.h"
#include "core/presentation/navigation/app_router.h"
#include "core/presentation/navigation/navigation_bloc.h"
#include "core/presentation/navigation/row_action_handlers.h"
#include "core/presentation/widgets/context_menu.h"
#include "core/presentation/widgets/overlay_route.h"
#include "core/presentation/widgets/tap_area.h"
#include "internal/application_fixture.h"
#include "internal/desktop/create_button.h"
#include "internal/root_view.h"
#include "support/row_actions.h"
#include "support/standing_still.h"
#include "support/widget_test_window.h"

#include <QtCore/QUuid>
#include <QtGui/QAccessible>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <functional>

using testing_support::await;
using testing_support::waitUntil;

namespace {

using Visit = std::function<void(QAccessibleInterface *)>;

// Visits a node before its children, in child order. A null child is skipped, and the depth limit
// of 100 keeps a tree that leads back into itself from recursing without end.
void walk(QAccessibleInterface *node, const Visit &visit, int depth = 0)
{
    if (!node || depth > 100)
        return;
    visit(node);
    for (int i = 0; i < node->childCount(); ++i)
        walk(node->child(i), visit, depth + 1);
}

// Every node below the shown top-level windows.
void walkWindows(const Visit &visit)
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible())
            walk(QAccessible::queryAccessibleInterface(window), visit);
    }
}

// Names an offender in a failure message by its role and the classes and object names from its
// object up to its window. A node without a QObject gives the role alone.
QString describe(QAccessibleInterface *node)
{
    QString text = QStringLiteral("role %1").arg(node->role());
    for (QObject *object = node->object(); object; object = object->parent()) {
        text += QStringLiteral(" in ") + QString::fromLatin1(object->metaObject()->className());
        if (!object->objectName().isEmpty())
            text += QLatin1Char('#') + object->objectName();
        // Stops at the first window, whether a QWindow or a top-level widget. The cast is sound
        // because isWidgetType() is asked before it.
        if (object->isWindowType() || (object->isWidgetType() && static_cast<QWidget *>(object)->isWindow()))
            break;
    }
    return text;
}

// Whether a node is a control rather than a pane that holds controls (a scroll area, a modal
// layer or a screen may take the focus to route keys, and is no control a reader names).
bool isControl(QAccessibleInterface *node)
{
    switch (node->role()) {
    case QAccessible::Client:
    case QAccessible::Pane:
    case QAccessible::Window:
    case QAccessible::Dialog:
    case QAccessible::Application:
        return false;
    default:
        return true;
    }
}

// The shown controls that take the keyboard focus but have no name for a screen reader.
QStringList unnamedFocusableControls()
{
    QStringList offenders;
    walkWindows([&](QAccessibleInterface *node) {
        const QAccessible::State state = node->state();
        // The name is trimmed first, so a name of spaces counts as missing.
        if (state.focusable && !state.invisible && isControl(node) &&
            node->text(QAccessible::Name).trimmed().isEmpty())
            offenders << describe(node);
    });
    return offenders;
}

// Uses EXPECT, so a screen with unnamed controls is reported and the test goes on to the next
// screen.
void expectAllNamed(const std::string &where)
{
    const QStringList offenders = unnamedFocusableControls();
    EXPECT_TRUE(offenders.isEmpty()) << where << ":\n" << offenders.join(QLatin1Char('\n')).toStdString();
}

// The first shown node of `role` named `name`.
QAccessibleInterface *findNode(QAccessible::Role role, const QString &name)
{
    // The walk cannot be stopped early; the check of found makes the first match stay while the
    // remaining nodes are passed over.
    QAccessibleInterface *found = nullptr;
    walkWindows([&](QAccessibleInterface *node) {
        if (!found && node->role() == role && !node->state().invisible &&
            node->text(QAccessible::Name) == name)
            found = node;
    });
    return found;
}

// The first shown node whose name starts with `name` that a screen reader can press, below
// `root` (else in any window).
QAccessibleInterface *findPressable(const QString &name, QWidget *root = nullptr)
{
    QAccessibleInterface *found = nullptr;
    const Visit visit = [&](QAccessibleInterface *node) {
        // Matches the beginning of the name because a row's name can go on with its value, as the
        // start row does with its time. actionInterface() may be null and is tested before its
        // action names are read.
        if (!found && !node->state().invisible && node->text(QAccessible::Name).startsWith(name) &&
            node->actionInterface() &&
            node->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()))
            found = node;
    };
    if (root)
        walk(QAccessible::queryAccessibleInterface(root), visit);
    else
        walkWindows(visit);
    return found;
}

// Returns the nodes in the order of the walk, so an index into the list follows the order of the
// tree.
QList<QAccessibleInterface *> findNodes(QAccessible::Role role)
{
    QList<QAccessibleInterface *> found;
    walkWindows([&](QAccessibleInterface *node) {
        if (node->role() == role && !node->state().invisible)
            found << node;
    });
    return found;
}

// Runs an action the way a screen reader does, after checking that the node offers it. A failed
// ASSERT leaves this function but not the calling test, so callers that depend on the result check
// it themselves.
void press(QAccessibleInterface *node, const QString &action = QAccessibleActionInterface::pressAction())
{
    ASSERT_TRUE(node);
    ASSERT_TRUE(node->actionInterface());
    ASSERT_TRUE(node->actionInterface()->actionNames().contains(action)) << describe(node).toStdString();
    node->actionInterface()->doAction(action);
}

// Waits until the shown windows stand as a reader meets them: read, entered, no longer moving.
void waitStill(const std::string &where)
{
    // Hidden top-level widgets count as still; otherwise one that is never shown could hold up the
    // wait until it times out.
    EXPECT_TRUE(waitUntil([&] {
        const QWidgetList windows = QApplication::topLevelWidgets();
        return std::ranges::all_of(windows, [&](const QWidget *window) {
            return !window->isVisible() || testing_support::standsStill(window);
        });
    })) << where;
}

// Builds the text by which day cells are named, with the program's own locale, so the tests follow
// its date format.
QString longDate(const QDate &day)
{
    return QLocale(Localization::locale()).toString(day, QLocale::LongFormat);
}

class AccessibilityTreeTest : public ApplicationTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first; English is chosen after it, so a locale set there
        // cannot replace it. Texts such as "AM" and "8:06" in the tests rely on this.
        ApplicationTest::SetUp();
        Localization::setLocale(QStringLiteral("en"));
    }

    // The program as it starts for a returning user; `hint`: one who has not yet turned off the
    // "Quick navigation" hint.
    Application &showRoot(bool hint = false)
    {
        // The settings are stored before the application is shown, so the root finds them at its
        // start.
        await(settings->setValue(AppSettingKeys::needsShowOnboarding, false));
        if (!hint)
            await(settings->setValue(AppSettingKeys::needsShowDoubleClickHint, false));
        return showRootApplication();
    }

    // Waits for two things: the navigation state has to name the new location, and the windows
    // have to stop moving, because a node found during a transition may belong to the old screen.
    void go(Application &app, const QString &location)
    {
        app.router()->go(location);
        ASSERT_TRUE(
            waitUntil([&] { return app.providers().read<NavigationBloc>()->state().location == location; }));
        waitStill(location.toStdString());
    }

    ContextMenuView *openMenu() const
    {
        // A menu on its way out can still be visible, so one whose route is closing does not count
        // as open.
        for (ContextMenuView *view : window->findChildren<ContextMenuView *>())
            if (view->isVisible() && !OverlayRoute::of(view)->isClosing())
                return view;
        return nullptr;
    }

    // Finds a widget by its class name, so the test needs no header of that class. inherits() also
    // accepts subclasses.
    static QWidget *shownWidgetOf(const char *className)
    {
        for (QWidget *widget : QApplication::allWidgets())
            if (widget->isVisible() && widget->inherits(className))
                return widget;
        return nullptr;
    }

    // The task editor, opened by pressing the inbox's create button as a screen reader does.
    QWidget *openTaskEditor(Application &app)
    {
        go(app, QStringLiteral("/vorn_box"));
        QAccessibleInterface *create = nullptr;
        // The button is looked up again on each try, because it may not exist yet when the
        // location has already changed.
        EXPECT_TRUE(waitUntil([&] {
            create = CreateButton::current()
                ? QAccessible::queryAccessibleInterface(CreateButton::current()->findChild<TapArea *>())
                : nullptr;
            return create && !create->state().invisible;
        }));
        press(create);
        QWidget *editor = nullptr;
        // The lambda assigns and tests at once. If the wait runs out, editor stays null, is
        // returned so, and the caller has to check it.
        EXPECT_TRUE(waitUntil([&] { return (editor = shownWidgetOf("EditTaskScreen")); }));
        // A visible editor may still lack its rows; the start row is the one openStartPicker
        // needs, so the wait goes on until it can be pressed.
        EXPECT_TRUE(
            waitUntil([&] { return editor && findPressable(translate("project_start_at_title"), editor); }));
        waitStill("task editor");
        return editor;
    }

    // The date-time picker of the editor's start, opened by pressing its row.
    QWidget *openStartPicker(QWidget *editor)
    {
        // A null editor is passed on as null, which allows openStartPicker(openTaskEditor(app))
        // with one check at the end.
        if (!editor)
            return nullptr;
        QAccessibleInterface *start = findPressable(translate("project_start_at_title"), editor);
        if (!start)
            return nullptr;
        // Pressing the row opens the picker, which then takes a moment to appear; picker stays
        // null if it never does.
        press(start);
        QWidget *picker = nullptr;
        EXPECT_TRUE(waitUntil([&] { return (picker = shownWidgetOf("DateTimeSelectionScreen")); }));
        waitStill("date-time picker");
        return picker;
    }

    // A project with a task for today: the day's list shows a row with its project chip and the
    // "Quick navigation" hint.
    void seedToday()
    {
        // The project is saved before the task that names it as parent, so the parent is there
        // when the task arrives.
        QVProject project;
        project.uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
        project.title = QStringLiteral("Kitchen");
        project.parentUuid = QStringLiteral("vorn_box");
        await(locate<ProjectRepository>()->saveProject(project));
        QVTask task;
        task.uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
        task.title = QStringLiteral("Measure the wall");
        task.parentUuid = project.uuid;
        // Dates are taken from the current day, since the daily plan is expected to show this
        // task.
        task.startDate = QDateTime(QDate::currentDate(), QTime(9, 0));
        task.endDate = QDateTime(QDate::currentDate(), QTime(10, 0));
        await(locate<TaskRepository>()->saveTask(task));
    }
};

TEST_F(AccessibilityTreeTest, TheMainWindowTheTaskEditorAndTheDatePickerNameEveryFocusableControl)
{
    // The data is stored before the root is shown, and the hint is left on, so that the first
    // screen has both the row and the hint's close button to check.
    seedToday();
    Application &app = showRoot(true);
    go(app, QStringLiteral("/daily_plan"));
    ASSERT_TRUE(
        waitUntil([] { return findNode(QAccessible::StaticText, QStringLiteral("Measure the wall")); }));
    // The "Quick navigation" hint over the first row, with its close button.
    ASSERT_TRUE(waitUntil([this] {
        // Looked up by object name and tested for visibility, as the area may exist before the
        // hint is shown.
        auto *close = window->findChild<TapArea *>(QStringLiteral("tooltipClose"));
        return close && close->isVisible();
    }));
    expectAllNamed("main window");
    QAccessibleInterface *closeHint = findNode(QAccessible::Button, translate("close"));
    EXPECT_TRUE(closeHint);
    // The EXPECT above does not end the test, so a missing button must not be pressed.
    if (closeHint) {
        press(closeHint);
        // Pressing has to remove the hint. The search covers all shown windows, so no other shown
        // button may have the name "close" at this point.
        EXPECT_TRUE(waitUntil([] { return !findNode(QAccessible::Button, translate("close")); }));
    }

    // The other screens of the side bar and the settings.
    for (const char *location :
         { "/projects", "/contexts", "/favorites", "/search", "/trash_bin", "/time_tracker",
           "/resource_dashboard", "/settings", "/general_settings" }) {
        // go returns once the screen stands still, so the names are checked on the settled screen
        // and not on one half built.
        go(app, QString::fromLatin1(location));
        expectAllNamed(location);
    }

    QWidget *editor = openTaskEditor(app);
    ASSERT_TRUE(editor);
    expectAllNamed("task editor, General");
    // Its other tabs, each chosen as a screen reader chooses it.
    for (const char *tab : { "metadata_tab_title", "checklist_tab_title", "files" }) {
        // The search is limited to the editor, so a control with the same beginning elsewhere in
        // the window is not taken for the tab.
        QAccessibleInterface *tabButton = findPressable(translate(QString::fromLatin1(tab)), editor);
        ASSERT_TRUE(tabButton) << tab;
        press(tabButton);
        waitStill(tab);
        expectAllNamed(std::string("task editor, ") + tab);
    }
    // Back to the first tab: the rows pressed below, and the start row that openStartPicker looks
    // for, are on it.
    press(findPressable(translate("general_tab_title"), editor));
    waitStill("general_tab_title");
    // The project picker and the repetition types, opened by pressing their rows; Escape closes them.
    const struct
    {
        // Translation key of the row; popup next to it is the class name of what the row opens.
        const char *row;
        const char *popup;
    } popups[] = { { "project_title", "RoundedPopup" }, { "create_repetition", "TypeSelectionDialog" } };
    for (const auto &entry : popups) {
        const char *row = entry.row;
        const char *popup = entry.popup;
        QAccessibleInterface *node = findPressable(translate(QString::fromLatin1(row)), editor);
        ASSERT_TRUE(node) << row;
        press(node);
        ASSERT_TRUE(waitUntil([&] { return shownWidgetOf(popup) != nullptr; })) << popup;
        waitStill(popup);
        expectAllNamed(row);
        // The key goes to the widget that has the focus, as a real key press would, and to the
        // main window if none has it.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window.get(),
                        Qt::Key_Escape);
        // The popup has to be gone before the next row is pressed, or the following checks would
        // still see its controls.
        EXPECT_TRUE(waitUntil([&] { return shownWidgetOf(popup) == nullptr; })) << popup;
        waitStill(row);
    }

    // The picker comes last, since nothing here closes it again.
    ASSERT_TRUE(openStartPicker(editor));
    expectAllNamed("date-time picker");
}

TEST_F(AccessibilityTreeTest, TheDatePickersCalendarDaysAndTimeBoxesHaveNamesValuesAndActions)
{
    Application &app = showRoot();
    // A failure in either step gives null, which the next line catches.
    QWidget *picker = openStartPicker(openTaskEditor(app));
    ASSERT_TRUE(picker);

    // The calendar tells the chosen day; the day cells are named by their dates.
    QAccessibleInterface *calendar = findNode(QAccessible::Grouping, translate("a11y_calendar"));
    ASSERT_TRUE(calendar);
    // The calendar's value is the date in words. The same text names the day's button, so it
    // serves below as the key to find the chosen cell.
    const QString chosen = calendar->text(QAccessible::Value);
    EXPECT_EQ(calendar->text(QAccessible::Description), chosen);
    QAccessibleInterface *chosenDay = findNode(QAccessible::Button, chosen);
    ASSERT_TRUE(chosenDay) << chosen.toStdString();
    EXPECT_TRUE(chosenDay->state().selectable);
    EXPECT_TRUE(chosenDay->state().selected);
    const QDate today = QDate::currentDate();
    EXPECT_EQ(chosen, longDate(today));
    // Picks a neighbour in the same month, so that its cell is on the page shown: the 10th gives
    // the 11th, the 31st gives the 30th, and the 1st gives the 2nd.
    const QDate other = today.addDays(today.day() < 15 ? 1 : -1);
    QAccessibleInterface *otherDay = findNode(QAccessible::Button, longDate(other));
    ASSERT_TRUE(otherDay);
    EXPECT_FALSE(otherDay->state().selected);
    press(otherDay);
    // Finds the calendar again on each try instead of keeping the old pointer, since a new choice
    // may rebuild its nodes.
    EXPECT_TRUE(waitUntil([&] {
        QAccessibleInterface *now = findNode(QAccessible::Grouping, translate("a11y_calendar"));
        return now && now->text(QAccessible::Value) == longDate(other);
    }));
    EXPECT_TRUE(waitUntil([&] {
        QAccessibleInterface *day = findNode(QAccessible::Button, longDate(other));
        return day && day->state().selected;
    }));

    // The hour and minute boxes are number boxes with their values, set and stepped as a reader does.
    const struct
    {
        const char *name;
        // Value to set. Its 7 also marks the hour box in the check of the maximum below.
        int set;
    } boxes[] = { { "a11y_hour", 7 }, { "a11y_minute", 5 } };
    for (const auto &box : boxes) {
        QAccessibleInterface *node = findNode(QAccessible::SpinBox, translate(QString::fromLatin1(box.name)));
        ASSERT_TRUE(node) << box.name;
        ASSERT_TRUE(node->valueInterface()) << box.name;
        // The spoken text and the numeric interface are separate answers to the screen reader and
        // have to agree.
        EXPECT_EQ(node->text(QAccessible::Value).toInt(), node->valueInterface()->currentValue().toInt());
        // The minimum tells the clock in use: an hour box from 0 runs to 23, otherwise to 12. The
        // minute box ends at 59.
        EXPECT_EQ(node->valueInterface()->maximumValue().toInt(),
                  box.set == 7 ? (node->valueInterface()->minimumValue().toInt() == 0 ? 23 : 12) : 59);
        // Setting and stepping are both tried: the hour goes 7, then 8, and the minute 5, then 6,
        // which makes the 8:06 looked for at the end.
        node->valueInterface()->setCurrentValue(box.set);
        EXPECT_EQ(node->valueInterface()->currentValue().toInt(), box.set) << box.name;
        press(node, QAccessibleActionInterface::increaseAction());
        EXPECT_EQ(node->valueInterface()->currentValue().toInt(), box.set + 1) << box.name;
        EXPECT_EQ(node->text(QAccessible::Value).toInt(), box.set + 1) << box.name;
    }
    // The picker's time follows: Done hands 8:06 on the chosen day to the editor's start row.
    press(findPressable(translate("done_title").toUpper(), picker));
    // Searches all windows for the start row, as the picker closes and the editor shows again. The
    // name is tested with contains, so "08:06" passes too.
    EXPECT_TRUE(waitUntil([&] {
        QAccessibleInterface *start = findPressable(translate("project_start_at_title"));
        return start && start->text(QAccessible::Name).contains(QStringLiteral("8:06"));
    }));
}

TEST_F(AccessibilityTreeTest, TheCreateAndAdditionalOptionsMenusAreMenusOfItemsThatPressChooses)
{
    QList<EditorRequest> editors;
    Application &app = showRoot();
    // Replaces the editors with a recorder: choosing a menu item adds a request to the list, and
    // the test reads from it which editor was asked for.
    app.rowActions().editors = testing_support::everyEditor(
        [&](QWidget *, const EditorRequest &request) { editors.append(request); });
    go(app, QStringLiteral("/projects"));
    ASSERT_TRUE(waitUntil([] { return CreateButton::current() && CreateButton::current()->isVisible(); }));
    // The accessible button is the TapArea inside CreateButton, so both the click and the Press
    // action aim at that child.
    auto *createArea = CreateButton::current()->findChild<TapArea *>();
    QAccessibleInterface *create = QAccessible::queryAccessibleInterface(createArea);

    // A click at the button's centre and its Press action open the same menu.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                      createArea->mapTo(window.get(), createArea->rect().center()));
    ASSERT_TRUE(waitUntil([&] { return openMenu() != nullptr; }));
    // The menu is closed and seen to be closed first, so the one found after press can only have
    // come from the Press action.
    QTest::keyClick(openMenu(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return openMenu() == nullptr; }));
    press(create);
    ASSERT_TRUE(waitUntil([&] { return openMenu() != nullptr; }));

    // Checks the open menu against its expected name and titles. Its ASSERTs end the lambda alone,
    // not the test.
    const auto checkMenu = [&](const QString &name, const QStringList &titles) {
        QAccessibleInterface *menu = QAccessible::queryAccessibleInterface(openMenu());
        ASSERT_TRUE(menu);
        EXPECT_EQ(menu->role(), QAccessible::PopupMenu);
        EXPECT_EQ(menu->text(QAccessible::Name), name);
        ASSERT_EQ(menu->childCount(), titles.size());
        for (int i = 0; i < menu->childCount(); ++i) {
            QAccessibleInterface *item = menu->child(i);
            ASSERT_TRUE(item);
            EXPECT_EQ(item->role(), QAccessible::MenuItem) << i;
            EXPECT_EQ(item->text(QAccessible::Name), titles[i]);
            // Parent and child have to agree in both directions, or a reader that moves from an
            // item to its menu and back would land elsewhere.
            EXPECT_EQ(item->parent(), menu);
            EXPECT_EQ(menu->indexOfChild(item), i);
            EXPECT_TRUE(item->state().focusable);
            // No item has the focus when the menu has just opened; the Down key below gives it to
            // the first one.
            EXPECT_FALSE(item->state().focused);
            // An item's rectangle is in screen coordinates, so its centre is mapped into the menu
            // before the test.
            EXPECT_TRUE(openMenu()->rect().contains(openMenu()->mapFromGlobal(item->rect().center())));
        }
        // The keyboard's entry is the focused one.
        QTest::keyClick(openMenu(), Qt::Key_Down);
        EXPECT_TRUE(menu->child(0)->state().focused);
        // The menu has to report the same focused item that the item reports of itself.
        EXPECT_EQ(menu->focusChild(), menu->child(0));
    };
    checkMenu(create->text(QAccessible::Name), { translate("folder"), translate("project") });
    // Children count from 0, so child 1 is the second title, "project", and the recorded request
    // must be for a project.
    press(QAccessible::queryAccessibleInterface(openMenu())->child(1));
    ASSERT_TRUE(waitUntil([&] { return editors.size() == 1; }));
    EXPECT_EQ(editors[0].objectType, QVObjectType::project);
    // Choosing an item closes the menu. The wait also keeps the next openMenu() from finding this
    // one.
    ASSERT_TRUE(waitUntil([&] { return openMenu() == nullptr; }));

    // The "Additional options" menu of a folder.
    QVFolder folder;
    // The folder needs its uuid before it is saved, because the location opened below is built
    // from it.
    folder.uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    folder.title = QStringLiteral("Home");
    await(locate<FolderRepository>()->saveFolder(folder));
    go(app, "/folder/" + folder.uuid + "/1");
    QAccessibleInterface *more = nullptr;
    // The screen may not have its button at once, so the search is repeated and keeps the node it
    // finds.
    ASSERT_TRUE(waitUntil([&] { return (more = findPressable(translate("additional_options_title"))); }));
    press(more);
    ASSERT_TRUE(waitUntil([&] { return openMenu() != nullptr; }));
    checkMenu(translate("additional_options_title"),
              { translate("sort_list"), translate("action_menu_edit_folder"), translate("cancel_category"),
                translate("action_menu_delete_folder"), translate("action_menu_about_folders") });
    press(QAccessible::queryAccessibleInterface(openMenu())->child(1));
    // The project request is still at index 0, so the folder's request is the second one.
    ASSERT_TRUE(waitUntil([&] { return editors.size() == 2; }));
    EXPECT_EQ(editors[1].objectType, QVObjectType::folder);
}

TEST_F(AccessibilityTreeTest, TheOnboardingStatementsAreCheckBoxesThatToggle)
{
    show(std::nullopt, true);
    QList<QAccessibleInterface *> statements;
    // Waits for exactly six boxes, so the list is not taken while the page is still being filled.
    ASSERT_TRUE(waitUntil([&] { return (statements = findNodes(QAccessible::CheckBox)).size() == 6; }))
        << statements.size();
    for (int i = 0; i < statements.size(); ++i) {
        // The keys count from 1 and the list from 0: statement 0 has the text of pull_option_1.
        // This also fixes the order in which a reader meets them.
        EXPECT_EQ(statements[i]->text(QAccessible::Name),
                  translate(QStringLiteral("pull_option_%1").arg(i + 1)));
        EXPECT_TRUE(statements[i]->state().checkable);
        EXPECT_FALSE(statements[i]->state().checked);
    }
    expectAllNamed("onboarding");
    // Toggles the third statement and looks at the second as well, as a change must stay with the
    // box it was made on.
    press(statements[2], QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(statements[2]->state().checked);
    EXPECT_FALSE(statements[1]->state().checked);
    // A checked statement lets the person continue.
    QAccessibleInterface *next = findPressable(translate("continue_title"));
    ASSERT_TRUE(next);
    EXPECT_FALSE(next->state().disabled);
    // Press does the same as the toggle action, so the box that was just checked is cleared again.
    press(statements[2]);
    EXPECT_FALSE(statements[2]->state().checked);
}

// The 12-hour editor's boxes: the hour runs 1 to 12 and refuses other numbers, and the AM/PM
// switch tells its half of the day and switches it with Press.
TEST(TwelveHourTimeEditorAccessibilityTest, TheBoxesTellTheirRangesAndTheSwitchItsHalfOfTheDay)
{
    // Set here because this test does not use the fixture that chooses English.
    Localization::setLocale(QStringLiteral("en"));
    TestWindow window;
    QList<QDateTime> reports;
    // Starts at 9:30 in the morning; the callback collects each time the editor reports.
    window.add(new DTimeEditor(DateTimeExt::fromLocalFields(2026, 3, 10, 9, 30, 0), false,
                               [&](const QDateTime &time) { reports.append(time); }));
    expectAllNamed("12-hour time editor");
    QAccessibleInterface *hour = findNode(QAccessible::SpinBox, translate("a11y_hour"));
    QAccessibleInterface *half = findNode(QAccessible::SpinBox, translate("a11y_am_pm"));
    ASSERT_TRUE(hour && hour->valueInterface());
    ASSERT_TRUE(half);
    EXPECT_EQ(hour->valueInterface()->minimumValue().toInt(), 1);
    EXPECT_EQ(hour->valueInterface()->maximumValue().toInt(), 12);
    // 13 lies above the maximum, so it is dropped rather than clipped to 12: the box still tells 9
    // and nothing is reported.
    hour->valueInterface()->setCurrentValue(13);
    EXPECT_EQ(hour->text(QAccessible::Value), QStringLiteral("9"));
    EXPECT_TRUE(reports.isEmpty());
    EXPECT_EQ(half->text(QAccessible::Value), QStringLiteral("AM"));
    press(half);
    EXPECT_EQ(half->text(QAccessible::Value), QStringLiteral("PM"));
    // The switch moves the time by twelve hours on the same day, 9:30 to 21:30, and exactly one
    // report has arrived since the start.
    EXPECT_EQ(reports, QList<QDateTime> { DateTimeExt::fromLocalFields(2026, 3, 10, 21, 30, 0) });
}

} // namespace

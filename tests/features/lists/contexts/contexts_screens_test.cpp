/*
 * Opens the root, single-context and no-context list screens on stored test data and checks their
 * rows, headers, menus, drag rules and inspector panel. Tests store rows through the fixture's
 * helpers and hand a new screen to show(), which waits for its bloc to load and its list to lay
 * out; rowsOf() then finds the row widgets by uuid. Taps and menu choices leave the screens
 * through the shared row action handlers, which are replaced here by lambdas that append to string
 * lists. Screens stay alive until TearDown, so a test can have several open at once.
 */
#include "contexts_fixture.h"
#include "core/presentation/desktop/d_inspector_bar.h"
#include "core/presentation/navigation/row_action_handlers.h"
#include "core/presentation/theme/app_themes.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/list_header.h"
#include "core/presentation/widgets/lists/qv_list_view.h"
#include "core/presentation/widgets/lists/sliver_scroll_view.h"
#include "features/lists/common/base_list_item.h"
#include "features/lists/common/inspector_toggle_button.h"
#include "features/lists/common/list_page.h"
#include "features/lists/common/list_placeholder.h"
#include "features/lists/contexts/contexts_bloc.h"
#include "features/lists/contexts/contexts_body.h"
#include "features/lists/contexts/contexts_screen.h"
#include "features/lists/contexts/no_context_bloc.h"
#include "features/lists/contexts/no_context_body.h"
#include "features/lists/contexts/no_context_screen.h"
#include "support/menu_text.h"
#include "support/row_actions.h"
#include "support/row_menu.h"

#include <QtCore/QDir>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>

using testing_support::waitUntil;

namespace {

class ContextsScreensTest : public ContextsTest
{
protected:
    void SetUp() override
    {
        // The base fixture goes first, because the handlers and screens set up afterwards build on
        // it.
        ContextsTest::SetUp();
        theme.setTheme(AppThemes::light());
        // Taps end up here instead of in a real navigator, so a test can compare the opened paths
        // in order.
        rowActions->location = [this](const QString &location) { opened.append(location); };
    }
    void TearDown() override
    {
        // The screens go before the base fixture is taken down, since they were built from its
        // listDependencies(). The event pass then lets work queued by their destruction run while
        // the theme and handlers still exist.
        widgets.clear();
        QCoreApplication::processEvents();
        theme.setTheme(AppThemes::dark());
        ContextsTest::TearDown();
    }

    // Takes ownership of the screen and returns a reference that stays valid until TearDown:
    // growing the vector moves the unique_ptr, not the widget it points to. The concrete type is
    // kept in the return value so that tests can reach body() and bloc().
    template<typename Screen> Screen &show(std::unique_ptr<Screen> screen)
    {
        Screen &shown = *screen;
        shown.resize(1100, 700);
        // Theme and row actions are attached before the first show, so the rows are built with
        // both already in place.
        theme.carry(&shown);
        testing_support::carryRowActions(&shown, rowActions);
        shown.show();
        // Both conditions are needed: the bloc must have no event running and its state must have
        // left loading. A timeout is recorded as a failure, but the function goes on and still
        // returns the screen.
        EXPECT_TRUE(waitUntil([&] { return !shown.bloc()->isBusy() && !shown.bloc()->state().isLoading; }));
        QCoreApplication::processEvents();
        // Forces the list to lay out now, so that callers can search for row widgets directly
        // after show() returns.
        shown.body()->listPage()->listView()->scrollView()->ensureLayout();
        widgets.push_back(std::move(screen));
        return shown;
    }
    static QHash<QString, BaseListItem *> rowsOf(QWidget &screen)
    {
        // Keyed by uuid, so if two rows share one, the row found last replaces the other. A test
        // that needs to tell such rows apart has to walk the widgets itself.
        QHash<QString, BaseListItem *> rows;
        for (BaseListItem *row : screen.findChildren<BaseListItem *>())
            rows.insert(row->fields().uuid, row);
        return rows;
    }
    static void save(QWidget &widget, const QString &name)
    {
        // Waits 200 ms longer than the page's cross-fade, so the picture doesn't catch the list
        // half faded in.
        QTest::qWait(ListPage::crossFadeMs + 200);
        widget.grab().save(QDir(testing_support::screenshotFolder()).filePath(name));
    }
    static ColumnMap titled(const char *title, ColumnMap extra = {})
    {
        // The title is inserted last and therefore wins over a title already present in the extra
        // columns.
        extra.insert(QStringLiteral("title"), QString::fromUtf8(title));
        return extra;
    }

    QStringList opened;
    std::shared_ptr<RowActionHandlers> rowActions = std::make_shared<RowActionHandlers>();
    ThemeHolder theme;
    std::vector<std::unique_ptr<QWidget>> widgets;
};

// Covers the root list: which rows have working menu entries, where each tapped row leads, and
// which contexts may be dragged.
TEST_F(ContextsScreensTest, RootRowsOpenTheirListsAndTheSpecialRowsKeepTheirMenusOff)
{
    context("errands", titled("Errands"));
    taskWith("milk", { "errands" }, titled("Buy milk"));
    task("loose", titled("Water the plants"));
    auto &root = show(std::make_unique<RootContextsScreen>(listDependencies()));
    EXPECT_EQ(root.body()->header(), nullptr);
    EXPECT_EQ(root.body()->inspectorBar(), nullptr);
    const QHash<QString, BaseListItem *> rows = rowsOf(root);
    // Checked fatally before the lookups below, because operator[] on a const QHash gives a null
    // pointer for a missing key and the next steps dereference it.
    ASSERT_TRUE(rows.contains("no_context") && rows.contains("priority") && rows.contains("errands"));
    save(root, "contexts_root.png");

    BaseListItem *noContext = rows["no_context"];
    EXPECT_FALSE(noContext->fields().actionsEnabled);
    // menuText() gives one line per entry: "-" is a separator and a leading "!" marks an entry
    // that can't be chosen. The menu may therefore still list entries, as long as none of them is
    // enabled.
    for (const QString &line : menuText(noContext->fields().onShowContextMenu()))
        EXPECT_TRUE(line == "-" || line.startsWith('!')) << line.toStdString();
    // Keeps just the lines that are neither separators nor disabled, so the comparison fails both
    // when the favourite entry is missing and when another one becomes enabled.
    QStringList enabled;
    for (const QString &line : menuText(rows["priority"]->fields().onShowContextMenu()))
        if (line != "-" && !line.startsWith('!'))
            enabled.append(line);
    EXPECT_EQ(enabled, QStringList { on("add_to_fav_title") });

    // The taps run in this order and the handler appends, so the expected list is ordered too. The
    // two special rows have paths of their own, while "color" and "errands" go through "/context/"
    // plus the uuid.
    for (const char *uuid : { "no_context", "priority", "color", "errands" })
        rows[uuid]->fields().onTap();
    EXPECT_EQ(opened,
              (QStringList { "/no_context", "/priority_context", "/context/color", "/context/errands" }));

    // "errands" is refused as a task here and accepted as a context below, so the answer depends
    // on the type as well as on the uuid.
    EXPECT_FALSE(ContextsBody::canDrag("errands", QVObjectType::task));
    for (const char *uuid : { "priority", "color", "aqua" })
        EXPECT_FALSE(ContextsBody::canDrag(uuid, QVObjectType::context)) << uuid;
    // "priority1" may be dragged although "priority" may not: the refusal is for the exact uuid,
    // not for a prefix.
    for (const char *uuid : { "morning", "priority1", "errands" })
        EXPECT_TRUE(ContextsBody::canDrag(uuid, QVObjectType::context)) << uuid;
}

TEST_F(ContextsScreensTest, ColourGroupAndAContextWithItsHeaderAndInspector)
{
    auto &colors = show(std::make_unique<ContextsScreen>("color", "1", listDependencies()));
    ASSERT_NE(colors.body()->header(), nullptr);
    // The expected title is read from the stored row, so the check doesn't depend on the language
    // the built-in contexts were created in.
    EXPECT_EQ(colors.body()->header()->title(),
              scalar("SELECT \"title\" FROM \"Context\" WHERE \"uuid\" = 'color'").toString());
    EXPECT_EQ(rowsOf(colors).size(), 10);
    save(colors, "contexts_color.png");

    // These rows give the screenshot a sub-context, a project, and open and completed tasks. The
    // assertions below look at the header and the inspector alone.
    context("errands", titled("Errands", { { "favorite", 1 } }));
    context("shops", titled("Shops", under("errands")));
    projectWith("groceries", { "errands" }, titled("Weekly groceries"));
    taskWith("milk", { "errands" }, titled("Buy milk", { { "end_date", wallClock(at(6, 10)) } }));
    taskWith("stamps", { "errands" }, titled("Post office: stamps"));
    taskWith("bread", { "errands" }, titled("Bread", completed()));
    auto &errands = show(std::make_unique<ContextsScreen>("errands", "2", listDependencies()));
    ASSERT_NE(errands.body()->header(), nullptr);
    EXPECT_EQ(errands.body()->header()->title(), "Errands");
    EXPECT_EQ(errands.body()->inspectorBar(), nullptr);
    // The same button is kept through both clicks, because its glyph has to follow the panel:
    // hidden, then shown.
    InspectorToggleButton *button = errands.body()->inspectorButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->glyph(), QChar(InspectorToggleButton::hiddenGlyph));
    button->click();
    // Lets work queued by the click run before the panel is looked up.
    QCoreApplication::processEvents();
    ASSERT_NE(errands.body()->inspectorBar(), nullptr);
    EXPECT_EQ(errands.body()->inspectorBar()->type(), DInspectorBarType::context);
    EXPECT_EQ(button->glyph(), QChar(InspectorToggleButton::shownGlyph));
    save(errands, "context_inspector.png");
    button->click();
    // No event pass this time: the panel must be gone as soon as click() returns.
    EXPECT_EQ(errands.body()->inspectorBar(), nullptr);

    // A uuid without a stored context: no header, no panel, the placeholder.
    auto &ghost = show(std::make_unique<ContextsScreen>("ghost", "3", listDependencies()));
    // Toggled directly on the body, to show that even an explicit request opens no panel when
    // there is no context to inspect.
    ghost.body()->toggleInspector();
    EXPECT_EQ(ghost.body()->header(), nullptr);
    EXPECT_EQ(ghost.body()->inspectorBar(), nullptr);
    ASSERT_NE(ghost.body()->placeholder(), nullptr);
    EXPECT_EQ(ghost.body()->placeholder()->titleLabel()->text(), translate("contexts_title"));
}

TEST_F(ContextsScreensTest, TasksWithoutContextUnderTheirProjects)
{
    // Opened before any task is stored, so the placeholder shows; the list header must still be
    // there exactly once.
    auto &empty = show(std::make_unique<NoContextScreen>("1", listDependencies()));
    ASSERT_NE(empty.body()->placeholder(), nullptr);
    EXPECT_EQ(empty.body()->placeholder()->titleLabel()->text(), translate("no_context_title"));
    EXPECT_EQ(empty.findChildren<ListHeader *>().size(), 1);

    // Five tasks follow: two in a project inside a folder, one in "1_step_actions", one without a
    // project and one with a context.
    folderRow("home", titled("Home"));
    project("garden", titled("Garden", inFolder("home")));
    taskIn("garden", "dig", titled("Dig the beds"));
    taskIn("garden", "seeds", titled("Buy seeds", { { "end_date", wallClock(at(6, 10)) } }));
    taskIn("1_step_actions", "call", titled("Call the plumber"));
    task("letter", titled("Answer the letter"));
    taskWith("milk", { "home" }, titled("Buy milk"));
    auto &list = show(std::make_unique<NoContextScreen>("2", listDependencies()));
    // Four uuids out of the five tasks: dig, seeds, call and letter. Milk names a context and is
    // left out.
    EXPECT_EQ(rowsOf(list).keys().size(), 4);
    const QStringList menu = menuText(rowsOf(list)["dig"]->fields().onShowContextMenu());
    EXPECT_EQ(menu.first(), on("complete_title"));
    EXPECT_TRUE(menu.contains(off("export_as_pdf")));
    // Holds when the entry is absent as well as when it is listed but disabled.
    EXPECT_FALSE(menu.contains(on("cancel_task")));
    save(list, "no_context.png");
}

// Through the real right-click menus: a cancelled project or task of a context is not edited (the
// error dialog says why), an open one is; a recurring task without context is copied for the
// occurrence its row shows.
TEST_F(ContextsScreensTest, RowMenusRefuseToEditCancelledRowsAndCopyTheShownOccurrence)
{
    context("errands", titled("Errands"));
    projectWith("paused", { "errands" }, withStatus(QVObjectStatus::cancelled));
    projectWith("running", { "errands" });
    taskWith("dropped", { "errands" }, withStatus(QVObjectStatus::cancelled));
    // Daily from the 3rd, done on the 3rd: the row shows the 4th.
    recurring("water", { at(3, 9), at(3, 10) }, Repetition(RepetitionType::daily));
    // The completion is stored as an event on the 3rd, so the series itself stays open and moves
    // on to its next day.
    event("water", QVEventType::completed, at(3));

    // Hides the fixture's list of the same name: this one collects the uuids passed to the
    // editors, not opened paths. The lambdas hold these locals by reference, so the handlers may
    // run only while the test body does.
    QStringList opened;
    rowActions->editors = testing_support::everyEditor(
        [&](QWidget *, const EditorRequest &request) { opened.append(request.uuid); });
    QStringList copied;
    rowActions->copy = [&](std::shared_ptr<const ListItemInfo> row, std::optional<QDateTime> date) {
        // A copy without a date leaves a trailing blank after the uuid, so a lost occurrence date
        // shows up in the comparison.
        copied.append(row->uuid + u' ' + (date ? date->toString(Qt::ISODate) : QString()));
    };

    auto &errands = show(std::make_unique<ContextsScreen>("errands", "1", listDependencies()));
    QApplication::setActiveWindow(&errands);
    QHash<QString, BaseListItem *> rows = rowsOf(errands);
    ASSERT_TRUE(rows.contains("paused") && rows.contains("running") && rows.contains("dropped"));
    for (const auto &[uuid, key] : { std::pair { "paused", "context_menu_edit_project" },
                                     std::pair { "dropped", "context_menu_edit_task" } }) {
        SCOPED_TRACE(uuid);
        ASSERT_TRUE(row_menu::choose(rows[uuid], translate(key)));
        MessageDialog *refusal = row_menu::dialog(&errands);
        ASSERT_NE(refusal, nullptr);
        EXPECT_EQ(refusal->message(), translate("edit_cancelled_object_error"));
        // Closed within the pass, so the next lookup can't find the dialog of the previous row.
        ASSERT_TRUE(row_menu::closeDialog(&errands));
    }
    // Checked after both refusals: the dialog has to replace the editor, not merely appear beside
    // it.
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_TRUE(row_menu::choose(rows["running"], translate("context_menu_edit_project")));
    EXPECT_EQ(opened, QStringList { "running" });

    auto &unfiled = show(std::make_unique<NoContextScreen>("2", listDependencies()));
    QApplication::setActiveWindow(&unfiled);
    // The completed 3rd and the open 4th can both have a row with this uuid, so rowsOf() could
    // return either. The loop takes an unchecked row, and a row without a checked value counts as
    // unchecked.
    BaseListItem *water = nullptr;
    for (BaseListItem *row : unfiled.findChildren<BaseListItem *>())
        if (row->fields().uuid == "water" && !row->fields().checked.value_or(false))
            water = row;
    ASSERT_NE(water, nullptr);
    ASSERT_TRUE(row_menu::choose(water, translate("action_copy_task")));
    // The first occurrence ends on the 3rd at 10:00; one daily step later gives the 4th at 10:00,
    // which is the date the copy must receive.
    EXPECT_EQ(copied, QStringList { "water " + at(4, 10).toString(Qt::ISODate) });
}

} // namespace

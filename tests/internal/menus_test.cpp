// The creation menus and the "more" menus by route, with what their entries open and the delete
// flow, over recording services.
#include "core/common/localization/localization.h"
#include "internal/menus/edit_dialogs_helper.h"
#include "internal/menus/popup_menu_helper.h"
#include "support/test_support.h"

#include <QtCore/QHash>
#include <gtest/gtest.h>

using testing_support::await;

namespace {

// Builds the smallest expected request: the type is set and the other fields keep their defaults.
// The tests compare these requests with ==, so a value the helper sets beyond the expected ones
// shows up as a mismatch if == covers that field.
EditorRequest request(QVObjectType type)
{
    EditorRequest value;
    value.objectType = type;
    return value;
}

// An empty project means a task that names no project, as "/no_context" expects; that is different
// from the inbox, where the uuid "vorn_box" is given. The context stays unset unless a second
// argument is passed.
EditorRequest newTask(std::optional<QString> project, std::optional<QString> context = std::nullopt)
{
    EditorRequest value = request(QVObjectType::task);
    value.projectUuid = std::move(project);
    value.contextUuid = std::move(context);
    return value;
}

// Takes the request by value and hands back the marked copy, so it can wrap request() or newTask()
// directly inside the table.
EditorRequest favorite(EditorRequest value)
{
    value.isFavorite = true;
    return value;
}

// Runs an EditDialogsHelper whose services write into this object. The lambdas capture `this`, so
// the recorder must stay where it was built. Nothing clears `opened` and `menu` between runs, so
// use a new recorder for each location.
struct CreationRecorder
{
    QWidget anchor;
    QList<EditorRequest> opened;
    // Unset until showMenu is called, which keeps "no menu opened" apart from "a menu with no
    // entries".
    std::optional<QList<QVMenuItem>> menu;
    EditDialogsHelper helper { EditDialogsHelper::Dependencies {
        .dailyPlanDate = [] { return QDate(2026, 12, 20); },
        .defaultEndTime = []() -> QCoro::Task<QDateTime> {
            // Both the year 2000 and the 45 seconds are there to be dropped: the expected end is
            // 2026-12-20 21:30, with the day from dailyPlanDate and just hours and minutes from
            // here.
            co_return QDateTime(QDate(2000, 1, 1), QTime(21, 30, 45));
        },
        .openEditor = [this](QWidget *, EditorRequest value) { opened.append(value); },
        .showMenu = [this](QWidget *, QList<QVMenuItem> items) { menu = items; },
    } };

    // What opens: the editor that opened at once, or the editors of each menu entry in order.
    QList<EditorRequest> run(const QString &location)
    {
        // Waits for show() to finish; by then it has called openEditor, showMenu or neither.
        // `menu` therefore has its final value when the next line reads it.
        await(helper.show(&anchor, location));
        if (menu) {
            EXPECT_TRUE(opened.isEmpty()) << "a menu and an editor at once";
            // Taps the entries from top to bottom, so the order of `opened` is the order of the
            // menu. The list is returned right after the loop without waiting, so an entry has to
            // reach openEditor before its onTap returns.
            for (const QVMenuItem &item : *menu)
                item.onTap();
        }
        return opened;
    }
};

TEST(CreationMenus, EachRouteOpensItsEditorsWithTheLocationsValues)
{
    // The end expected for both daily plan entries: 20 December 2026 from dailyPlanDate joined
    // with 21:30 from defaultEndTime, the seconds being zero.
    const QDateTime shownDayEnd(QDate(2026, 12, 20), QTime(21, 30));
    EditorRequest dailyTask = newTask(QStringLiteral("1_step_actions"));
    dailyTask.endDate = shownDayEnd;
    EditorRequest dailyProject = request(QVObjectType::project);
    dailyProject.endDate = shownDayEnd;
    // Inside a folder the new folder gets that folder as its parent, while a new project refers to
    // it through folderUuid; the two fields are not interchangeable. Contexts follow the same
    // pattern with parentContextUuid and contextUuid.
    EditorRequest subFolder = request(QVObjectType::folder);
    subFolder.parentFolderUuid = QStringLiteral("f1");
    EditorRequest folderProject = request(QVObjectType::project);
    folderProject.folderUuid = QStringLiteral("f1");
    EditorRequest subContext = request(QVObjectType::context);
    subContext.parentContextUuid = QStringLiteral("c1");
    EditorRequest contextProject = request(QVObjectType::project);
    contextProject.contextUuid = QStringLiteral("c1");
    // For "red" and "priority2" the menu has no entry for a sub-context, unlike "c1", so their
    // rows hold just a project and a task.
    EditorRequest colourProject = request(QVObjectType::project);
    colourProject.contextUuid = QStringLiteral("red");
    EditorRequest priorityProject = request(QVObjectType::project);
    priorityProject.contextUuid = QStringLiteral("priority2");

    // `menu` tells whether a popup is expected and `opens` lists the editors in order. A route
    // with a single choice opens its editor at once, so "/project/p1/7" has false and one request.
    // "/context/color/3" has false and an empty list: neither a menu nor an editor may appear.
    const struct
    {
        QString location;
        bool menu;
        QList<EditorRequest> opens;
    } cases[] = {
        { "/", false, { newTask("vorn_box") } },
        { "/daily_plan", true, { dailyTask, dailyProject } },
        { "/vorn_box", false, { newTask("vorn_box") } },
        { "/projects", true, { request(QVObjectType::folder), request(QVObjectType::project) } },
        { "/project/p1/7", false, { newTask("p1") } },
        { "/folder/f1/2", true, { subFolder, folderProject } },
        { "/contexts", false, { request(QVObjectType::context) } },
        { "/context/c1/3", true, { subContext, contextProject, newTask("1_step_actions", "c1") } },
        { "/context/red/3", true, { colourProject, newTask("1_step_actions", "red") } },
        { "/context/priority2/3", true, { priorityProject, newTask("1_step_actions", "priority2") } },
        { "/context/color/3", false, {} },
        { "/favorites",
          true,
          { favorite(request(QVObjectType::folder)), favorite(request(QVObjectType::context)),
            favorite(request(QVObjectType::project)), favorite(newTask("1_step_actions")) } },
        { "/priority_context", true, { newTask("1_step_actions"), request(QVObjectType::project) } },
        { "/no_context", false, { newTask(std::nullopt) } },
        // Routes without their own menu: the universal one files the task into the inbox.
        { "/time_tracker",
          true,
          { request(QVObjectType::folder), request(QVObjectType::context), request(QVObjectType::project),
            newTask("vorn_box") } },
        { "/archive",
          true,
          { request(QVObjectType::folder), request(QVObjectType::context), request(QVObjectType::project),
            newTask("vorn_box") } },
    };
    for (const auto &test : cases) {
        // The failing location is added to the message, since all rows share the same two checks.
        SCOPED_TRACE(test.location.toStdString());
        CreationRecorder recorder;
        // This has to come before the check of `menu`, because run() is what fills it.
        EXPECT_EQ(recorder.run(test.location), test.opens);
        EXPECT_EQ(recorder.menu.has_value(), test.menu);
    }
}

TEST(CreationMenus, EntriesAreTitledByKind)
{
    CreationRecorder recorder;
    // run() also taps the entries, but the editors it returns do not matter here; the menu it
    // leaves behind does.
    recorder.run(QStringLiteral("/context/c1/3"));
    // Stops the test when no menu opened, as the loop below reads through the optional.
    ASSERT_TRUE(recorder.menu);
    QStringList titles;
    for (const QVMenuItem &item : *recorder.menu)
        titles.append(item.title);
    // The expected titles go through translate() as well, so the check holds in whatever language
    // is active. The order matches the row of "/context/c1/3" in the table above.
    EXPECT_EQ(titles, (QStringList { translate("context"), translate("project"), translate("task") }));
}

// The key keeps its leading slash and drops what follows the first segment: "/folder/f1/2" gives
// "/folder". The root has no segment to cut, so "/" stays as it is.
TEST(CreationMenus, RouteKeyIsTheFirstPathSegment)
{
    EXPECT_EQ(EditDialogsHelper::routeKey("/folder/f1/2"), "/folder");
    EXPECT_EQ(EditDialogsHelper::routeKey("/"), "/");
    EXPECT_EQ(EditDialogsHelper::routeKey("/daily_plan"), "/daily_plan");
}

// "More" menus ------------------------------------------------------------------------------------

struct MoreRecorder
{
    QWidget anchor;
    // Built anew by titles() from the current `services`, and kept afterwards because the entries
    // of the last menu still act through it.
    std::optional<PopupMenuHelper> helper;
    // Keyed by uuid alone: readObject ignores the type, so "active" can be read as a folder, a
    // project or a context.
    QHash<QString, PopupMenuHelper::ObjectInfo> stored;
    // The one answer hasContent gives for whatever object is asked about; the delete tests set it
    // to choose between the two messages.
    bool hasContent = false;
    bool confirms = true;
    std::optional<QList<QVMenuItem>> menu;
    QList<EditorRequest> opened;
    QStringList pushed;
    QStringList links;
    QList<ObjectStatusChangeEvent> statusChanges;
    QList<std::pair<QVObjectType, QString>> deleted;
    std::optional<std::pair<QString, QString>> dialog; // title, message
    int closedScreens = 0;
    // The date and the view type that timeTrackerState reports; a test changes it before opening
    // the menu to check the exported path.
    std::pair<QDate, int> tracker { QDate(2026, 12, 1), 0 };
    // Stays empty unless a test assigns services.showSortingMenu, as the default services leave
    // that function unset.
    QList<std::pair<QVSortingListType, QString>> sorted;
    // The functions given to each helper. Those left as {} are empty, which stands for a part that
    // is not there: entries() then lack paste and show sorting disabled. A test that replaces one
    // must do so before calling titles() or entry(), since these hand the current set to a new
    // helper.
    PopupMenuHelper::Dependencies services {
        .currentLocation = [] { return QString(); },
        .dailyPlanDate = [] { return QDate(2026, 12, 20); },
        .defaultEndTime = []() -> QCoro::Task<QDateTime> {
            // The year 2000 must not reach the result. With the plan date above, the daily plan's
            // export path ends in 2026-12-20T23:00:00.
            co_return QDateTime(QDate(2000, 1, 1), QTime(23, 0));
        },
        .readObject = [this](QVObjectType,
                             QString uuid) -> QCoro::Task<std::optional<PopupMenuHelper::ObjectInfo>> {
            // An unknown uuid answers nullopt, which is how the tests play an object that cannot
            // be read, such as "missing".
            co_return stored.contains(uuid) ? std::optional(stored.value(uuid)) : std::nullopt;
        },
        .hasContent = [this](QVObjectType, QString) -> QCoro::Task<bool> { co_return hasContent; },
        .deleteObject = [this](QVObjectType type, QString uuid) -> QCoro::Task<> {
            deleted.append({ type, uuid });
            co_return;
        },
        .changeStatus = [this](ObjectStatusChangeEvent event) { statusChanges.append(event); },
        .confirm = [this](QWidget *, QString title, QString message) -> QCoro::Task<bool> {
            dialog = std::pair { title, message };
            co_return confirms;
        },
        .showMenu = [this](QWidget *, QList<QVMenuItem> items) { menu = items; },
        .openEditor = [this](QWidget *, EditorRequest value) { opened.append(value); },
        .selectObject = {},
        .pushLocation = [this](QString location) { pushed.append(location); },
        .openExternalLink = [this](QString link) { links.append(link); },
        .closeObjectScreen = [this](QWidget *) { ++closedScreens; },
        .showSortingMenu = {},
        .canPaste = {},
        .paste = {},
        .timeTrackerState = [this] { return tracker; },
        .setTimeTrackerViewType = {},
    };

    // Seeds one object per status and uses the status as its uuid, so a location like
    // "/folder/cancelled/1" says what it tests. The names matter for the delete dialog, where
    // "active" appears as "Home".
    MoreRecorder()
    {
        stored.insert("active", { "Home", QVObjectStatus::defaultStatus });
        stored.insert("cancelled", { "Old", QVObjectStatus::cancelled });
        stored.insert("archived", { "Done", QVObjectStatus::archived });
    }

    // The titles of the menu that opened; none when none opened.
    std::optional<QStringList> titles(const QString &location)
    {
        // Entries act through the helper: it stays until the next menu.
        helper.emplace(services);
        // Without this, a route that opens no popup would report the entries of the menu opened
        // before it.
        menu.reset();
        await(helper->show(&anchor, location));
        if (!menu)
            return std::nullopt;
        QStringList result;
        for (const QVMenuItem &item : *menu)
            result.append(item.title);
        return result;
    }

    // Opens the menu of the location and returns a copy of the entry with that title. The location
    // must be one that opens a menu. Tap the entry before the next call of titles() or entry(),
    // because that call replaces the helper it acts through.
    QVMenuItem entry(const QString &location, const QString &titleKey)
    {
        titles(location);
        for (const QVMenuItem &item : *menu)
            if (item.title == translate(titleKey))
                return item;
        // Reports the wrong key as a failure of the running test and still returns a default
        // entry, as the function has to return something.
        ADD_FAILURE() << "no entry " << titleKey.toStdString();
        return {};
    }
};

// Returns an optional so that the result compares directly with titles(). It is always set, so a
// row that expects no menu at all uses std::nullopt instead.
std::optional<QStringList> keys(std::initializer_list<const char *> list)
{
    QStringList result;
    for (const char *key : list)
        result.append(translate(QString::fromLatin1(key)));
    return result;
}

TEST(MoreMenus, EntriesFollowTheRouteAndTheObjectsStatus)
{
    const struct
    {
        QString location;
        // nullopt means that the button opens nothing, as on "/folder"; an empty list means that a
        // popup opens with no entries, as on "/pdf_preview/project/p1".
        std::optional<QStringList> titles;
    } cases[] = {
        { "/folder/active/1",
          keys({ "sort_list", "action_menu_edit_folder", "cancel_category", "action_menu_delete_folder",
                 "action_menu_about_folders" }) },
        { "/folder/cancelled/1", keys({ "activate_category", "action_menu_about_folders" }) },
        { "/folder/archived/1", keys({ "action_menu_delete_folder", "action_menu_about_folders" }) },
        // A folder that cannot be read: the entries of an active one, but no status change.
        { "/folder/missing/1",
          keys({ "sort_list", "action_menu_edit_folder", "action_menu_delete_folder",
                 "action_menu_about_folders" }) },
        { "/folder", std::nullopt },
        { "/project", std::nullopt },
        { "/project/active/1",
          keys({ "sort_list", "action_menu_edit_project", "export_as_pdf", "cancel_project",
                 "action_menu_delete_project", "action_menu_about_projects" }) },
        { "/project/cancelled/1", keys({ "activate_project", "action_menu_about_projects" }) },
        { "/project/archived/1", keys({ "action_menu_delete_project", "action_menu_about_projects" }) },
        { "/project/vorn_box/1", keys({ "sort_list", "export_as_pdf", "action_menu_about_projects" }) },
        { "/project/1_step_actions/1", keys({ "sort_list", "export_as_pdf", "action_menu_about_projects" }) },
        { "/context/color/1", keys({ "sort_list", "export_as_pdf", "action_menu_about_contexts" }) },
        { "/context/red/1",
          keys({ "sort_list", "action_menu_edit_context", "export_as_pdf", "action_menu_about_contexts" }) },
        { "/context/priority1/1",
          keys({ "sort_list", "action_menu_edit_context", "export_as_pdf", "action_menu_about_contexts" }) },
        { "/context/c1/1",
          keys({ "sort_list", "action_menu_edit_context", "action_menu_delete_context", "export_as_pdf",
                 "action_menu_about_contexts" }) },
        { "/context", keys({ "action_menu_about_contexts" }) },
        { "/daily_plan", keys({ "sort_list", "export_as_pdf", "action_menu_about_daily_plan" }) },
        { "/vorn_box", keys({ "sort_list", "export_as_pdf", "action_menu_about_vornbox" }) },
        { "/projects", keys({ "sort_list", "action_menu_about_folders" }) },
        { "/contexts", keys({ "sort_list", "action_menu_about_contexts" }) },
        { "/favorites", keys({ "sort_list", "export_as_pdf", "action_menu_about_favorites" }) },
        { "/priority_context", keys({ "action_menu_about_contexts" }) },
        { "/no_context", keys({ "action_menu_about_contexts" }) },
        { "/time_tracker",
          keys({ "time_tracker_day", "time_tracker_week", "time_tracker_month", "export_as_pdf",
                 "action_menu_about_time_tracker" }) },
        // A route without entries still answers the button, with an empty popup.
        { "/pdf_preview/project/p1", QStringList {} },
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.location.toStdString());
        // A new recorder has canPaste unset, which is why no row lists "action_paste". "sort_list"
        // is listed although showSortingMenu is unset too: that affects whether it is enabled, not
        // whether it is there.
        MoreRecorder recorder;
        EXPECT_EQ(recorder.titles(test.location), test.titles);
    }
}

TEST(MoreMenus, PasteComesFirstWhereTheClipboardCanPasteAndPartsNotBuiltYetAreDisabled)
{
    MoreRecorder recorder;
    QStringList pastedAt;
    // Allows pasting everywhere but on "/projects", so one function covers both outcomes below. It
    // is set before the first titles(), which passes the services on.
    recorder.services.canPaste = [](QString location) { return location != "/projects"; };
    recorder.services.paste = [&pastedAt](QWidget *, QString location) { pastedAt.append(location); };
    // This call also leaves its menu in recorder.menu, which the next checks and the tap read.
    EXPECT_EQ(recorder.titles("/vorn_box")->first(), translate("action_paste"));
    // A clipboard, not the glyph of a project.
    EXPECT_EQ(recorder.menu->first().icon.drawn, DesktopIcons::paste);
    EXPECT_TRUE(recorder.menu->first().icon.glyph.isNull());
    recorder.menu->first().onTap();
    // The location handed to paste is the one the menu was opened for.
    EXPECT_EQ(pastedAt, QStringList { "/vorn_box" });
    EXPECT_NE(recorder.titles("/projects")->first(), translate("action_paste"));

    // Sorting and the tracker's period wait for their parts: shown, not choosable.
    EXPECT_FALSE(recorder.entry("/vorn_box", "sort_list").enabled);
    // Both entries are checked while showSortingMenu and setTimeTrackerViewType are still unset;
    // the assignment below would change the first result.
    EXPECT_FALSE(recorder.entry("/time_tracker", "time_tracker_week").enabled);
    // Takes effect with the next entry(), which builds a helper from the changed services.
    recorder.services.showSortingMenu = [&recorder](QWidget *, QVSortingListType type, QString id) {
        recorder.sorted.append({ type, id });
    };
    QVMenuItem sort = recorder.entry("/daily_plan", "sort_list");
    // The tap below makes sense just for an enabled entry, so the test ends here if sorting is
    // still switched off.
    ASSERT_TRUE(sort.enabled);
    sort.onTap();
    recorder.entry("/folder/active/1", "sort_list").onTap();
    // The id depends on the list: the daily plan is identified by its day written as ddMMyyyy, so
    // 20 December 2026 gives "20122026", and a folder by its uuid.
    EXPECT_EQ(recorder.sorted,
              (QList<std::pair<QVSortingListType, QString>> { { QVSortingListType::dailyPlan, "20122026" },
                                                              { QVSortingListType::folder, "active" } }));
}

TEST(MoreMenus, EntriesRunTheirActions)
{
    MoreRecorder recorder;
    recorder.entry("/folder/active/1", "action_menu_edit_folder").onTap();
    recorder.entry("/context/c1/1", "action_menu_edit_context").onTap();
    // The edit entries pass on the type and the uuid from the location. "c1" is not among the
    // stored objects, so its row also shows that editing a context does not depend on reading it
    // first.
    EditorRequest folder = request(QVObjectType::folder);
    folder.uuid = "active";
    EditorRequest context = request(QVObjectType::context);
    context.uuid = "c1";
    EXPECT_EQ(recorder.opened, (QList<EditorRequest> { folder, context }));

    // The status of the stored object decides which entry exists: "active" offers cancelling and
    // "cancelled" offers activating, so the two taps need different objects.
    recorder.entry("/folder/active/1", "cancel_category").onTap();
    recorder.entry("/project/cancelled/1", "activate_project").onTap();
    EXPECT_EQ(recorder.statusChanges,
              (QList<ObjectStatusChangeEvent> { OSCCancelEvent { QVObjectType::folder, "active" },
                                                OSCActivateEvent { QVObjectType::project, "cancelled" } }));

    recorder.entry("/daily_plan", "export_as_pdf").onTap();
    recorder.entry("/project/active/1", "export_as_pdf").onTap();
    recorder.entry("/favorites", "export_as_pdf").onTap();
    // The tracker's path carries the start date at midnight and then the view type, so view type 1
    // ends in "2026-12-01T00:00:00/1". The state is set before entry() opens the menu.
    for (int viewType : { 0, 1, 2 }) {
        recorder.tracker = { QDate(2026, 12, 1), viewType };
        recorder.entry("/time_tracker", "export_as_pdf").onTap();
    }
    // Six exports in the order of the taps. Joined into one string, a mismatch prints as readable
    // text.
    EXPECT_EQ(recorder.pushed.join(" | ").toStdString(),
              (QStringList { "/pdf_preview/dailyPlan/2026-12-20T23:00:00", "/pdf_preview/project/active",
                             "/pdf_preview/favorites", "/pdf_preview/timeTracker/2026-12-01T00:00:00/0",
                             "/pdf_preview/timeTracker/2026-12-01T00:00:00/1",
                             "/pdf_preview/timeTracker/2026-12-01T00:00:00/2" }
                   .join(" | ")
                   .toStdString()));

    recorder.entry("/daily_plan", "action_menu_about_daily_plan").onTap();
    ASSERT_EQ(recorder.links.size(), 1);
    // Just the end of the link is compared, which leaves its beginning open.
    EXPECT_TRUE(recorder.links.first().endsWith("/method/planning_your_day/"))
        << recorder.links.first().toStdString();
}

TEST(MoreMenus, DeletingAsksWithTheRightMessageAndClosesTheObjectsScreen)
{
    // hasContent picks the message: with content it names the object, so "active" becomes "Home",
    // and without content it is a plain question. The last row refuses, to show that nothing is
    // deleted then.
    const struct
    {
        QVObjectType type;
        QString uuid;
        bool hasContent;
        bool confirms;
        QString title;
        QString message;
    } cases[] = {
        { QVObjectType::folder, "active", true, true, translate("delete_folder_title"),
          translate("delete_folder_with_child_msg", { { "name", "Home" } }) },
        { QVObjectType::folder, "active", false, true, translate("delete_folder_title"),
          translate("delete_folder_dialog_msg") },
        // A missing object still gets its dialog, named "".
        { QVObjectType::project, "missing", true, true, translate("delete_project_title"),
          translate("delete_project_with_child_msg", { { "name", "" } }) },
        { QVObjectType::context, "archived", false, false, translate("delete_context_title"),
          translate("delete_context_dialog_msg") },
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.message.toStdString());
        MoreRecorder recorder;
        recorder.hasContent = test.hasContent;
        recorder.confirms = test.confirms;
        // The delete methods are called directly here, not through a menu entry, so the test makes
        // its own helper after the two answers are set.
        PopupMenuHelper helper(recorder.services);
        QWidget anchor;
        // Picks the method by type. The last branch takes whatever is neither a folder nor a
        // project, so a row with a new type needs a branch of its own.
        if (test.type == QVObjectType::folder)
            await(helper.deleteFolder(&anchor, test.uuid));
        else if (test.type == QVObjectType::project)
            await(helper.deleteProject(&anchor, test.uuid));
        else
            await(helper.deleteContext(&anchor, test.uuid));
        ASSERT_TRUE(recorder.dialog);
        EXPECT_EQ(recorder.dialog->first, test.title);
        EXPECT_EQ(recorder.dialog->second, test.message);
        // After a yes, exactly one object is deleted and one screen closed. After a no, both must
        // stay untouched, although the dialog was shown.
        if (test.confirms) {
            EXPECT_EQ(recorder.deleted,
                      (QList<std::pair<QVObjectType, QString>> { { test.type, test.uuid } }));
            EXPECT_EQ(recorder.closedScreens, 1);
        } else {
            EXPECT_TRUE(recorder.deleted.isEmpty());
            EXPECT_EQ(recorder.closedScreens, 0);
        }
    }
}

TEST(MoreMenus, MovingATaskOpensTheProjectPickerAtItsProject)
{
    MoreRecorder recorder;
    std::optional<ObjectSelectionRequest> asked;
    recorder.services.selectObject = [&asked](QWidget *, ObjectSelectionRequest value) { asked = value; };
    // Nothing is awaited, so selectObject must have been called when this returns. The recording
    // function ignores its widget, which is why nullptr will do as the anchor.
    PopupMenuHelper(recorder.services).moveToAnotherProject(nullptr, "t1", "p1");
    ASSERT_TRUE(asked);
    // selectionType is what the picker offers and objectType is what gets moved; "t1" belongs to
    // the second and the preselected "p1" to the first.
    EXPECT_EQ(asked->selectionType, QVObjectType::project);
    EXPECT_EQ(asked->objectType, QVObjectType::task);
    EXPECT_EQ(asked->uuid, "t1");
    EXPECT_EQ(asked->preselectedUuid, "p1");
}

} // namespace

/*
 * Builds the popup menu of a location and carries out the object actions behind it. The route
 * picks a member function that returns the entries; show waits for it and passes the result to the
 * showMenu callback. An empty optional means no popup at all, an empty list an empty popup.
 * Entries act through callbacks copied from m_services or through this object, so the helper must
 * outlive its menus and running coroutines. Since the builders may wait for stored data, widgets
 * are held in a QPointer across each wait. Deleting asks for confirmation first and closes the
 * object's screen last.
 */
#include "internal/menus/popup_menu_helper.h"

#include "core/common/localization/localization.h"
#include "core/domain/util/date_time_string_formatter.h"
#include "core/domain/util/object_helper.h"
#include "core/presentation/app/app_error_zone.h"
#include "features/lists/common/method_links.h"
#include "internal/menus/edit_dialogs_helper.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

namespace {

constexpr char16_t sortGlyph = 0xE859; // format-list-bulleted
constexpr char16_t exportGlyph = 0xE80C; // file-document-box
constexpr char16_t editGlyph = 0xE83A; // pencil
constexpr char16_t statusGlyph = 0xE866; // block-helper
constexpr char16_t dayGlyph = 0xE83E; // calendar

const QString color = QStringLiteral("color");

// The two built-in projects: their menus offer no editing, activating, cancelling or deleting.
bool isSystemProject(const QString &uuid)
{
    return uuid == QLatin1String("vorn_box") || uuid == QLatin1String("1_step_actions");
}

// The values become path segments in the given order: "context" and "red" give
// "/pdf_preview/context/red".
QString pdfPreview(const QStringList &values)
{
    return QStringLiteral("/pdf_preview/") + values.join(QLatin1Char('/'));
}

// Takes the day from one value and only the hour and minute from the other: 5 March with 18:30:45
// gives 5 March, 18:30:00.
QDateTime atTime(const QDate &day, const QDateTime &time)
{
    return QDateTime(day, QTime(time.time().hour(), time.time().minute()));
}

} // namespace

PopupMenuHelper::PopupMenuHelper(Dependencies services)
    : m_services(std::move(services))
{ }

// The entries are pointers to member functions, so one static table serves all instances and show
// calls them on itself. Keys must match what EditDialogsHelper::routeKey returns.
const QHash<QString, PopupMenuHelper::Handler> &PopupMenuHelper::handlers()
{
    static const QHash<QString, Handler> table {
        { QStringLiteral("/daily_plan"), &PopupMenuHelper::dailyPlanItems },
        { QStringLiteral("/vorn_box"), &PopupMenuHelper::vornBoxItems },
        { QStringLiteral("/project"), &PopupMenuHelper::projectItems },
        { QStringLiteral("/projects"), &PopupMenuHelper::projectsItems },
        { QStringLiteral("/folder"), &PopupMenuHelper::folderItems },
        { QStringLiteral("/context"), &PopupMenuHelper::contextItems },
        { QStringLiteral("/contexts"), &PopupMenuHelper::contextsItems },
        { QStringLiteral("/favorites"), &PopupMenuHelper::favoritesItems },
        { QStringLiteral("/priority_context"), &PopupMenuHelper::aboutContextsItems },
        { QStringLiteral("/no_context"), &PopupMenuHelper::aboutContextsItems },
        { QStringLiteral("/time_tracker"), &PopupMenuHelper::timeTrackerItems },
    };
    return table;
}

// Without a currentLocation callback the location is empty. Its route key is then "/", which has
// no handler, so an empty popup appears.
void PopupMenuHelper::showCurrentRouteMenu(QWidget *context)
{
    showFor(context, m_services.currentLocation ? m_services.currentLocation() : QString());
}

// Returns without waiting for the entries; show takes the location by value, so the caller's
// string needn't live on.
void PopupMenuHelper::showFor(QWidget *context, const QString &location)
{
    AppErrorZone::runDetached(show(context, location));
}

QCoro::Task<> PopupMenuHelper::show(QWidget *context, QString location)
{
    // The widget can be destroyed while a handler waits for settings or a stored object, so it is
    // checked again before the popup opens.
    QPointer<QWidget> guard(context);
    const auto handler = handlers().constFind(EditDialogsHelper::routeKey(location));
    // Routes without entries still answer the button, with an empty popup.
    Items items = QList<QVMenuItem> {};
    if (handler != handlers().constEnd())
        items = co_await (this->*(*handler))(context, location);
    // A handler returns std::nullopt when its location names no object, and then nothing is shown.
    // That differs from the empty list above, which still opens a popup.
    if (guard && items)
        showMenuItems(guard, *items);
}

void PopupMenuHelper::showMenuItems(QWidget *context, QList<QVMenuItem> items) const
{
    m_services.showMenu(context, std::move(items));
}

// Entries ------------------------------------------------------------------------------------------

void PopupMenuHelper::addPaste(QList<QVMenuItem> &items, QWidget *context, const QString &location) const
{
    // Pasting is optional: the entry appears only if both callbacks are set and canPaste accepts
    // this location. The test is made while the menu is built and isn't repeated on the click.
    if (!m_services.canPaste || !m_services.paste || !m_services.canPaste(location))
        return;
    QPointer<QWidget> guard(context);
    // Handlers call this last and the entry is put in front, so sort, export, about becomes paste,
    // sort, export, about.
    items.prepend({ DesktopIcon::of(DesktopIcons::paste), std::nullopt,
                    translate(QStringLiteral("action_paste")),
                    [paste = m_services.paste, guard, location] { paste(guard, location); } });
}

// The type and the list id together name the list to sort; the id is an object uuid, a day or a
// fixed root name. The callback is optional: without it the entry is still added, with false as
// its last value and an action that does nothing.
QVMenuItem PopupMenuHelper::sortItem(QWidget *context, QVSortingListType type, QString listId) const
{
    QPointer<QWidget> guard(context);
    const auto show = m_services.showSortingMenu;
    return { DesktopIcon::ofGlyph(sortGlyph), std::nullopt, translate(QStringLiteral("sort_list")),
             [show, guard, type, listId] {
                 if (show)
                     show(guard, type, listId);
             },
             bool(show) };
}

// The action only moves to the preview location, which must hold everything the preview needs.
// pushLocation is called without a check, so it has to be set.
QVMenuItem PopupMenuHelper::exportItem(QString location) const
{
    return { DesktopIcon::ofGlyph(exportGlyph), std::nullopt, translate(QStringLiteral("export_as_pdf")),
             [push = m_services.pushLocation, location] { push(location); } };
}

// The article name is turned into a link only when the entry is chosen. openExternalLink must be
// set.
QVMenuItem PopupMenuHelper::aboutItem(const QString &titleKey, const QString &article) const
{
    return { DesktopIcon::of(DesktopIcons::school), std::nullopt, translate(titleKey),
             [open = m_services.openExternalLink, article] { open(MethodLinks::article(article)); } };
}

// Only folder, project and context have a label here; another type would get an empty translation
// key, and editObject would ignore it.
QVMenuItem PopupMenuHelper::editItem(QWidget *context, QVObjectType type, QString uuid) const
{
    static const QHash<QVObjectType, QString> keys {
        { QVObjectType::folder, QStringLiteral("action_menu_edit_folder") },
        { QVObjectType::project, QStringLiteral("action_menu_edit_project") },
        { QVObjectType::context, QStringLiteral("action_menu_edit_context") },
    };
    QPointer<QWidget> guard(context);
    return { DesktopIcon::ofGlyph(editGlyph), std::nullopt, translate(keys.value(type)),
             [this, guard, type, uuid] { editObject(guard, type, uuid); } };
}

// The one flag chooses both the label and the event, so they can't disagree: a cancelled folder
// shows "activate_category" and sends OSCActivateEvent. The flag is fixed when the menu is built;
// a later status change isn't noticed.
QVMenuItem PopupMenuHelper::statusItem(QVObjectType type, QString uuid, bool cancelled) const
{
    const bool folder = type == QVObjectType::folder;
    const QString key = cancelled
        ? (folder ? QStringLiteral("activate_category") : QStringLiteral("activate_project"))
        : (folder ? QStringLiteral("cancel_category") : QStringLiteral("cancel_project"));
    return { DesktopIcon::ofGlyph(statusGlyph), std::nullopt, translate(key),
             [change = m_services.changeStatus, type, uuid, cancelled] {
                 if (cancelled)
                     change(OSCActivateEvent { type, uuid });
                 else
                     change(OSCCancelEvent { type, uuid });
             } };
}

QVMenuItem PopupMenuHelper::deleteItem(QWidget *context, QVObjectType type, QString uuid) const
{
    static const QHash<QVObjectType, QString> keys {
        { QVObjectType::folder, QStringLiteral("action_menu_delete_folder") },
        { QVObjectType::project, QStringLiteral("action_menu_delete_project") },
        { QVObjectType::context, QStringLiteral("action_menu_delete_context") },
    };
    QPointer<QWidget> guard(context);
    // A menu action can't wait, so the delete flow is started detached, with its errors left to
    // AppErrorZone.
    return { DesktopIcon::of(DesktopIcons::deleteBin), std::nullopt, translate(keys.value(type)),
             [this, guard, type, uuid] { AppErrorZone::runDetached(deleteObject(guard, type, uuid)); } };
}

// Routes -------------------------------------------------------------------------------------------

QCoro::Task<PopupMenuHelper::Items> PopupMenuHelper::dailyPlanItems(QWidget *context, QString location) const
{
    QPointer<QWidget> guard(context);
    // Read once and before the wait, so the sort entry and the export refer to the same day even
    // if the plan moves on meanwhile.
    const QDate day = m_services.dailyPlanDate();
    const QDateTime shown = atTime(day, co_await m_services.defaultEndTime());
    // The sort list is identified by the day alone, 5 March 2024 being "05032024", while the
    // export location also carries the default end time.
    QList<QVMenuItem> items {
        sortItem(guard, QVSortingListType::dailyPlan, day.toString(QStringLiteral("ddMMyyyy"))),
        exportItem(pdfPreview({ QStringLiteral("dailyPlan"), DateTimeStringFormatter::toIsoString(shown) })),
        aboutItem(QStringLiteral("action_menu_about_daily_plan"), QStringLiteral("planning_your_day"))
    };
    addPaste(items, guard, location);
    co_return items;
}

QCoro::Task<PopupMenuHelper::Items> PopupMenuHelper::vornBoxItems(QWidget *context, QString location) const
{
    const QString inbox = QStringLiteral("vorn_box");
    QList<QVMenuItem> items { sortItem(context, QVSortingListType::project, inbox),
                              exportItem(pdfPreview({ QStringLiteral("vornBox"), inbox })),
                              aboutItem(QStringLiteral("action_menu_about_vornbox"),
                                        QStringLiteral("vorn-box")) };
    addPaste(items, context, location);
    co_return items;
}

// Entries by state, before any paste entry. Active: sort, edit, export, cancel, delete, about.
// Cancelled: activate, about. Archived: delete, about. An active built-in project keeps only sort,
// export and about.
QCoro::Task<PopupMenuHelper::Items> PopupMenuHelper::projectItems(QWidget *context, QString location) const
{
    const std::optional<QString> uuid = ObjectHelper::extractObjectUuid(location);
    if (!uuid)
        co_return std::nullopt;
    QPointer<QWidget> guard(context);
    const bool system = isSystemProject(*uuid);
    // The status comes from the stored object, not from the location, which is why this menu has
    // to wait.
    const std::optional<ObjectInfo> project = co_await m_services.readObject(QVObjectType::project, *uuid);
    // A project that isn't found counts as neither cancelled nor archived, so it still gets the
    // sort, export and delete entries its uuid allows.
    const bool cancelled = project && project->status == QVObjectStatus::cancelled;
    const bool archived = project && project->status == QVObjectStatus::archived;
    QList<QVMenuItem> items;
    if (!cancelled && !archived) {
        items.append(sortItem(guard, QVSortingListType::project, *uuid));
        if (!system)
            items.append(editItem(guard, QVObjectType::project, *uuid));
        items.append(exportItem(pdfPreview({ QStringLiteral("project"), *uuid })));
    }
    // Without the stored project its status is unknown: neither activating nor cancelling is offered.
    if (project && !system && !archived)
        items.append(statusItem(QVObjectType::project, *uuid, cancelled));
    // A cancelled project has to be activated before it can be deleted from here; an archived one
    // can be deleted directly.
    if (!cancelled && !system)
        items.append(deleteItem(guard, QVObjectType::project, *uuid));
    items.append(aboutItem(QStringLiteral("action_menu_about_projects"), QStringLiteral("projects-how-to")));
    addPaste(items, guard, location);
    co_return items;
}

QCoro::Task<PopupMenuHelper::Items> PopupMenuHelper::projectsItems(QWidget *context, QString location) const
{
    // The top level has no uuid, so a fixed name identifies its list for sorting.
    QList<QVMenuItem> items { sortItem(context, QVSortingListType::folder, QStringLiteral("root_folders")),
                              aboutItem(QStringLiteral("action_menu_about_folders"),
                                        QStringLiteral("projects")) };
    addPaste(items, context, location);
    co_return items;
}

// Follows the same status rules as projectItems, but without built-in objects and without an
// export. Active: sort, edit, cancel, delete, about. Cancelled: activate, about. Archived: delete,
// about.
QCoro::Task<PopupMenuHelper::Items> PopupMenuHelper::folderItems(QWidget *context, QString location) const
{
    const std::optional<QString> uuid = ObjectHelper::extractObjectUuid(location);
    if (!uuid)
        co_return std::nullopt;
    QPointer<QWidget> guard(context);
    const std::optional<ObjectInfo> folder = co_await m_services.readObject(QVObjectType::folder, *uuid);
    const bool cancelled = folder && folder->status == QVObjectStatus::cancelled;
    const bool archived = folder && folder->status == QVObjectStatus::archived;
    QList<QVMenuItem> items;
    if (!cancelled && !archived) {
        items.append(sortItem(guard, QVSortingListType::folder, *uuid));
        items.append(editItem(guard, QVObjectType::folder, *uuid));
    }
    // Needs the stored folder, since its status decides between activating and cancelling.
    if (folder && !archived)
        items.append(statusItem(QVObjectType::folder, *uuid, cancelled));
    if (!cancelled)
        items.append(deleteItem(guard, QVObjectType::folder, *uuid));
    items.append(aboutItem(QStringLiteral("action_menu_about_folders"), QStringLiteral("projects")));
    addPaste(items, guard, location);
    co_return items;
}

// Unlike projects and folders, a location without a uuid still gets a menu, with just the about
// entry and possibly paste. Nothing is read from storage, so a context's status plays no part.
QCoro::Task<PopupMenuHelper::Items> PopupMenuHelper::contextItems(QWidget *context, QString location) const
{
    const std::optional<QString> uuid = ObjectHelper::extractObjectUuid(location);
    QList<QVMenuItem> items;
    if (uuid) {
        items.append(sortItem(context, QVSortingListType::context, *uuid));
        // "color" is a list of contexts and not one itself, so it can be sorted and exported but
        // not edited.
        if (*uuid != color)
            items.append(editItem(context, QVObjectType::context, *uuid));
        // Both tests are needed because isSpecialContext doesn't include "color". "red" therefore
        // gets sort, edit, export and about, and an ordinary context gets delete as well.
        if (*uuid != color && !EditDialogsHelper::isSpecialContext(*uuid))
            items.append(deleteItem(context, QVObjectType::context, *uuid));
        items.append(exportItem(pdfPreview({ QStringLiteral("context"), *uuid })));
    }
    items.append(aboutItem(QStringLiteral("action_menu_about_contexts"), QStringLiteral("contexts")));
    addPaste(items, context, location);
    co_return items;
}

QCoro::Task<PopupMenuHelper::Items> PopupMenuHelper::contextsItems(QWidget *context, QString location) const
{
    QList<QVMenuItem> items { sortItem(context, QVSortingListType::context, QStringLiteral("root_contexts")),
                              aboutItem(QStringLiteral("action_menu_about_contexts"),
                                        QStringLiteral("contexts")) };
    addPaste(items, context, location);
    co_return items;
}

// The favourites have no paste entry, so the location goes unused. The single value gives the
// export location "/pdf_preview/favorites".
QCoro::Task<PopupMenuHelper::Items> PopupMenuHelper::favoritesItems(QWidget *context, QString) const
{
    co_return QList<QVMenuItem> {
        sortItem(context, QVSortingListType::favorites, QStringLiteral("root_favorites")),
        exportItem(pdfPreview({ QStringLiteral("favorites") })),
        aboutItem(QStringLiteral("action_menu_about_favorites"), QStringLiteral("favorites")),
    };
}

// Shared by "/priority_context" and "/no_context", whose menus hold just the article about
// contexts.
QCoro::Task<PopupMenuHelper::Items> PopupMenuHelper::aboutContextsItems(QWidget *, QString) const
{
    co_return QList<QVMenuItem> { aboutItem(QStringLiteral("action_menu_about_contexts"),
                                            QStringLiteral("contexts")) };
}

QCoro::Task<PopupMenuHelper::Items> PopupMenuHelper::timeTrackerItems(QWidget *, QString) const
{
    // The callbacks are copied into the entries, so the actions of this menu don't depend on this
    // object or on a widget.
    const auto set = m_services.setTimeTrackerViewType;
    // The numbers given below, 0 for day, 1 for week and 2 for month, also end up in the export
    // location, so both uses must keep the same meaning. If the callback isn't set, the entry is
    // built with false as its last value and does nothing.
    const auto period = [set](DesktopIcon icon, const char *key, int viewType) -> QVMenuItem {
        return { icon, std::nullopt, translate(QString::fromLatin1(key)),
                 [set, viewType] {
                     if (set)
                         set(viewType);
                 },
                 bool(set) };
    };
    const auto state = m_services.timeTrackerState;
    QList<QVMenuItem> items {
        period(DesktopIcon::ofGlyph(dayGlyph), "time_tracker_day", 0),
        period(DesktopIcon::of(DesktopIcons::gridView), "time_tracker_week", 1),
        period(DesktopIcon::of(DesktopIcons::calendarMonth), "time_tracker_month", 2),
        // The export reads the tracker's day and period when it is chosen.
        { DesktopIcon::ofGlyph(exportGlyph), std::nullopt, translate(QStringLiteral("export_as_pdf")),
          [push = m_services.pushLocation, state] {
              // Without a state callback the export covers today in the day view.
              const auto [day, viewType] = state ? state() : std::pair { QDate::currentDate(), 0 };
              // The day is sent as its midnight and the period as a number: a week view ends in
              // "/1".
              push(pdfPreview({ QStringLiteral("timeTracker"),
                                DateTimeStringFormatter::toIsoString(QDateTime(day, QTime(0, 0))),
                                QString::number(viewType) }));
          } },
        aboutItem(QStringLiteral("action_menu_about_time_tracker"), QStringLiteral("time-tracker")),
    };
    co_return items;
}

// Object actions -----------------------------------------------------------------------------------

void PopupMenuHelper::editObject(QWidget *context, QVObjectType type, const QString &uuid) const
{
    // The other types have no editor request here and are silently ignored.
    if (type != QVObjectType::project && type != QVObjectType::folder && type != QVObjectType::context)
        return;
    EditorRequest request;
    request.objectType = type;
    // Setting the uuid makes this a request for an existing object; the creation requests of
    // EditDialogsHelper leave it unset.
    request.uuid = uuid;
    m_services.openEditor(context, request);
}

// This and the next two only fix the type. They return the task of deleteObject directly, so
// awaiting them waits for the whole flow, including the user's answer.
QCoro::Task<> PopupMenuHelper::deleteFolder(QWidget *context, QString uuid) const
{
    return deleteObject(context, QVObjectType::folder, std::move(uuid));
}

QCoro::Task<> PopupMenuHelper::deleteContext(QWidget *context, QString uuid) const
{
    return deleteObject(context, QVObjectType::context, std::move(uuid));
}

QCoro::Task<> PopupMenuHelper::deleteProject(QWidget *context, QString uuid) const
{
    return deleteObject(context, QVObjectType::project, std::move(uuid));
}

// Reads what the question needs, asks, deletes, then closes the screen. Nothing is changed before
// the user confirms.
QCoro::Task<> PopupMenuHelper::deleteObject(QWidget *context, QVObjectType type, QString uuid) const
{
    // The names are also parts of the translation keys: a folder uses "delete_folder_title", and
    // "delete_folder_with_child_msg" if it has content. A type missing here ends the flow before
    // anything is read or asked.
    static const QHash<QVObjectType, QString> names {
        { QVObjectType::folder, QStringLiteral("folder") },
        { QVObjectType::context, QStringLiteral("context") },
        { QVObjectType::project, QStringLiteral("project") },
    };
    const QString name = names.value(type);
    if (name.isEmpty())
        co_return;
    QPointer<QWidget> guard(context);
    const std::optional<ObjectInfo> object = co_await m_services.readObject(type, uuid);
    const bool hasContent = co_await m_services.hasContent(type, uuid);
    const QString title = translate(QStringLiteral("delete_%1_title").arg(name));
    // Only the message for objects with content names the object; if the object can't be read, the
    // name is empty but the question is still asked.
    const QString message = hasContent
        ? translate(QStringLiteral("delete_%1_with_child_msg").arg(name),
                    { { QStringLiteral("name"), object ? object->title : QString() } })
        : translate(QStringLiteral("delete_%1_dialog_msg").arg(name));
    if (!co_await m_services.confirm(guard, title, message))
        co_return;
    // Once confirmed, the deletion goes ahead even if the widget has gone; only closing the screen
    // needs it. Because the close comes after the wait, a deletion that throws leaves the screen
    // open.
    co_await m_services.deleteObject(type, uuid);
    if (guard)
        m_services.closeObjectScreen(guard);
}

// Returns once the picker is asked for, not when the task has moved.
void PopupMenuHelper::moveToAnotherProject(QWidget *context, const QString &taskUuid,
                                           const QString &projectUuid) const
{
    // The picker moves the task itself when the user chooses a project.
    ObjectSelectionRequest request;
    request.selectionType = QVObjectType::project;
    request.objectType = QVObjectType::task;
    request.uuid = taskUuid;
    // The given project is just the picker's initial selection; the target is whatever the user
    // chooses there.
    request.preselectedUuid = projectUuid;
    m_services.selectObject(context, request);
}

/*
 * Maps a location to what can be created there and either opens one editor at once or shows a menu
 * of several. The first path segment picks a handler from a static table, and a location the table
 * doesn't know gets the universal menu. Handlers prepare an EditorRequest per kind of object, wrap
 * it in a menu item or pass it to open, and reach the program only through the callbacks in
 * m_services. Showing may wait for a setting, so the work runs as a coroutine on this object,
 * which has to stay alive until it ends and while a shown menu can still be clicked.
 */
#include "internal/menus/edit_dialogs_helper.h"

#include "core/common/localization/localization.h"
#include "core/domain/settings/app_settings.h"
#include "core/domain/util/object_helper.h"
#include "core/presentation/app/app_error_zone.h"
#include "core/presentation/app/app_providers.h"
#include "core/presentation/menus/menu_popup.h"
#include "core/presentation/navigation/navigation_bloc.h"
#include "features/lists/common/list_row_actions.h"
#include "internal/app/program_application.h"
#include "internal/service_locator.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

namespace {

// Project of new tasks on the start route, in the inbox list and in the universal menu.
const QString inboxUuid = QStringLiteral("vorn_box");
// Project of new tasks created from the daily plan, the favourites, a context or the priority
// contexts.
const QString oneStepActionsUuid = QStringLiteral("1_step_actions");

constexpr char16_t taskGlyph = 0xE89E; // check-circle-outline
constexpr char16_t addTaskGlyph = 0xE858; // playlist-plus
constexpr char16_t projectGlyph = 0xE808;
constexpr char16_t folderGlyph = 0xE80E;
constexpr char16_t contextGlyph = 0xE803;

// A request with only the type set. No uuid is filled in, which tells creation apart from the edit
// requests of PopupMenuHelper.
EditorRequest editor(QVObjectType type)
{
    EditorRequest request;
    request.objectType = type;
    return request;
}

// std::nullopt leaves the request without a project, as the "/no_context" route wants it; every
// other caller passes a project uuid.
EditorRequest task(std::optional<QString> projectUuid)
{
    EditorRequest request = editor(QVObjectType::task);
    request.projectUuid = std::move(projectUuid);
    return request;
}

// A location without an object uuid gives an empty string, so callers can assign the result
// directly but can't tell a missing uuid from an empty one.
QString objectUuid(const QString &location)
{
    return ObjectHelper::extractObjectUuid(location).value_or(QString());
}

} // namespace

EditDialogsHelper::EditDialogsHelper(Dependencies services)
    : m_services(std::move(services))
{ }

std::shared_ptr<EditDialogsHelper> EditDialogsHelper::ofProgram(ServiceLocator &locator)
{
    // Each callback looks up its source when it is called, not here, so the helper can be made
    // before the navigation exists.
    return std::make_shared<EditDialogsHelper>(Dependencies {
        .dailyPlanDate =
            [shown = ProgramApplication::of(locator)] {
                // The navigation is asked for on each call because it may be null early on; the
                // plan day then falls back to today.
                NavigationBloc *navigation = shown->navigation();
                return navigation ? navigation->state().dailyPlanDate.date() : QDate::currentDate();
            },
        .defaultEndTime =
            [&locator] {
                // The settings are passed as a parameter rather than captured: a coroutine keeps
                // its parameters in its own frame, while the captures of this temporary lambda
                // would be gone after the first suspension.
                return [](std::shared_ptr<AppSettings> settings) -> QCoro::Task<QDateTime> {
                    co_return co_await settings->value(AppSettingKeys::defaultEndTime);
                }(locator.get<AppSettings>());
            },
        .openEditor = [](QWidget *anchor,
                         EditorRequest request) { ListRowActions::showEditor(anchor, request); },
        .showMenu = [](QWidget *anchor,
                       QList<QVMenuItem> items) { MenuPopup::showDetached(anchor, std::move(items)); },
    });
}

// Splitting at the slashes makes field 0 the empty text before the leading slash and field 1 the
// route. Both "" and "/" have an empty field 1 and therefore give "/".
QString EditDialogsHelper::routeKey(const QString &location)
{
    return QLatin1Char('/') + location.section(QLatin1Char('/'), 1, 1);
}

// The match is exact and case-sensitive. The "color" list isn't among these names, so callers that
// treat it specially test for it themselves.
bool EditDialogsHelper::isSpecialContext(const QString &uuid)
{
    static const QStringList special {
        QStringLiteral("aqua"),        QStringLiteral("blue"),      QStringLiteral("brown"),
        QStringLiteral("deep_purple"), QStringLiteral("gold"),      QStringLiteral("grey"),
        QStringLiteral("light_green"), QStringLiteral("orange"),    QStringLiteral("purple"),
        QStringLiteral("red"),         QStringLiteral("priority1"), QStringLiteral("priority2"),
        QStringLiteral("priority3"),   QStringLiteral("priority4"),
    };
    return special.contains(uuid);
}

// The location is copied into the coroutine by show, so the caller's string may go away as soon as
// this returns.
void EditDialogsHelper::showFor(QWidget *anchor, const QString &location)
{
    AppErrorZone::runDetached(show(anchor, location));
}

QCoro::Task<> EditDialogsHelper::show(QWidget *anchor, QString location)
{
    // The iterator stays valid across the wait below because the table is static and never changes
    // after it is built.
    const auto handler = handlers().constFind(routeKey(location));
    if (handler == handlers().constEnd()) {
        handleUniversal(anchor);
        co_return;
    }
    co_await (*handler)(*this, anchor, std::move(location));
}

// The table is built on first use and shared by all instances, so handlers receive the helper as a
// parameter and must not capture one. Its keys have to be in the form routeKey returns, with one
// leading slash and no further segment.
const QHash<QString, EditDialogsHelper::Handler> &EditDialogsHelper::handlers()
{
    // A handler that shows at once still completes as a task, like the one that waits.
    using Self = EditDialogsHelper;
    static const auto now = [](std::function<void(Self &, QWidget *, const QString &)> body) -> Handler {
        return [body](Self &self, QWidget *anchor, QString location) -> QCoro::Task<> {
            // The body runs to its end before the task is made, so taking the location by
            // reference is fine here. A body that had to wait would need its own coroutine, as the
            // daily plan has.
            body(self, anchor, location);
            return []() -> QCoro::Task<> { co_return; }();
        };
    };
    static const QHash<QString, Handler> table {
        { QStringLiteral("/"),
          now([](Self &self, QWidget *anchor, const QString &) { self.open(anchor, task(inboxUuid)); }) },
        { QStringLiteral("/daily_plan"),
          [](Self &self, QWidget *anchor, QString) { return self.handleDailyPlan(anchor); } },
        { QStringLiteral("/vorn_box"),
          now([](Self &self, QWidget *anchor, const QString &) { self.open(anchor, task(inboxUuid)); }) },
        { QStringLiteral("/projects"), now([](Self &self, QWidget *anchor, const QString &) {
              self.m_services.showMenu(anchor,
                                       { self.folderItem(anchor, editor(QVObjectType::folder)),
                                         self.projectItem(anchor, editor(QVObjectType::project)) });
          }) },
        { QStringLiteral("/project"), now([](Self &self, QWidget *anchor, const QString &location) {
              self.open(anchor, task(objectUuid(location)));
          }) },
        { QStringLiteral("/folder"), now([](Self &self, QWidget *anchor, const QString &location) {
              // The same uuid goes into different fields: a new folder gets it as its parent, a
              // new project as its containing folder. On "/folder/abc/1" both receive "abc".
              EditorRequest folder = editor(QVObjectType::folder);
              folder.parentFolderUuid = objectUuid(location);
              EditorRequest project = editor(QVObjectType::project);
              project.folderUuid = objectUuid(location);
              self.m_services.showMenu(
                  anchor, { self.folderItem(anchor, folder), self.projectItem(anchor, project) });
          }) },
        { QStringLiteral("/contexts"), now([](Self &self, QWidget *anchor, const QString &) {
              self.open(anchor, editor(QVObjectType::context));
          }) },
        { QStringLiteral("/context"), now([](Self &self, QWidget *anchor, const QString &location) {
              self.handleContext(anchor, location);
          }) },
        { QStringLiteral("/favorites"), now([](Self &self, QWidget *anchor, const QString &) {
              EditorRequest folder = editor(QVObjectType::folder);
              EditorRequest context = editor(QVObjectType::context);
              EditorRequest project = editor(QVObjectType::project);
              EditorRequest newTask = task(oneStepActionsUuid);
              // The loop goes over pointers so that it marks the four locals themselves. It has to
              // run before the items are built, since each item takes its own copy of the request.
              for (EditorRequest *request : { &folder, &context, &project, &newTask })
                  request->isFavorite = true;
              self.m_services.showMenu(anchor,
                                       { self.folderItem(anchor, folder), self.contextItem(anchor, context),
                                         self.projectItem(anchor, project), self.taskItem(anchor, newTask) });
          }) },
        { QStringLiteral("/priority_context"), now([](Self &self, QWidget *anchor, const QString &) {
              // The only place that asks for the add-task icon instead of the usual task icon.
              self.m_services.showMenu(anchor,
                                       { self.taskItem(anchor, task(oneStepActionsUuid), true),
                                         self.projectItem(anchor, editor(QVObjectType::project)) });
          }) },
        { QStringLiteral("/no_context"),
          now([](Self &self, QWidget *anchor, const QString &) { self.open(anchor, task(std::nullopt)); }) },
    };
    return table;
}

// The only handler that really waits, for the default end time, and so the only one that must
// check its anchor again before showing the menu.
QCoro::Task<> EditDialogsHelper::handleDailyPlan(QWidget *anchor)
{
    QPointer<QWidget> guard(anchor);
    // Read before the wait, so the new objects get the day shown when the menu was asked for, even
    // if the user moves to another day meanwhile.
    const QDate day = m_services.dailyPlanDate();
    const QDateTime endTime = co_await m_services.defaultEndTime();
    if (!guard)
        co_return;
    // Seconds are dropped: a setting of 18:30:45 on a plan day of 5 March ends at 18:30:00 on 5
    // March. The date part of the setting is ignored.
    const QDateTime endDate(day, QTime(endTime.time().hour(), endTime.time().minute()));
    EditorRequest newTask = task(oneStepActionsUuid);
    newTask.endDate = endDate;
    EditorRequest project = editor(QVObjectType::project);
    project.endDate = endDate;
    m_services.showMenu(anchor, { taskItem(anchor, newTask), projectItem(anchor, project) });
}

// For "red" the menu offers a project and a task; for an ordinary context it starts with a
// sub-context as well.
void EditDialogsHelper::handleContext(QWidget *anchor, const QString &location)
{
    const QString uuid = objectUuid(location);
    // The list of the colour contexts takes no new objects.
    if (uuid == QLatin1String("color"))
        return;
    QList<QVMenuItem> items;
    if (!isSpecialContext(uuid)) {
        EditorRequest context = editor(QVObjectType::context);
        context.parentContextUuid = uuid;
        items.append(contextItem(anchor, context));
    }
    EditorRequest project = editor(QVObjectType::project);
    project.contextUuid = uuid;
    items.append(projectItem(anchor, project));
    // The task gets both a project and the context, because a context only marks a task and
    // doesn't replace its project.
    EditorRequest newTask = task(oneStepActionsUuid);
    newTask.contextUuid = uuid;
    items.append(taskItem(anchor, newTask));
    m_services.showMenu(anchor, items);
}

// The fallback for routes without a handler, such as "/time_tracker". Nothing is taken from the
// location, so the new objects have no parent and the task goes to the inbox.
void EditDialogsHelper::handleUniversal(QWidget *anchor)
{
    m_services.showMenu(anchor,
                        { folderItem(anchor, editor(QVObjectType::folder)),
                          contextItem(anchor, editor(QVObjectType::context)),
                          projectItem(anchor, editor(QVObjectType::project)),
                          taskItem(anchor, task(inboxUuid)) });
}

void EditDialogsHelper::open(QWidget *anchor, EditorRequest request) const
{
    m_services.openEditor(anchor, std::move(request));
}

// The item may be clicked long after it was built, so it holds the anchor in a QPointer: a
// destroyed widget arrives in open as null instead of a dangling pointer. The request is copied
// into the action, while the helper is held only as a plain pointer. The other item builders
// follow the same pattern.
QVMenuItem EditDialogsHelper::taskItem(QWidget *anchor, EditorRequest request, bool addTaskIcon) const
{
    QPointer<QWidget> guard(anchor);
    return { DesktopIcon::ofGlyph(addTaskIcon ? addTaskGlyph : taskGlyph), std::nullopt,
             translate(QStringLiteral("task")), [this, guard, request] { open(guard, request); } };
}

QVMenuItem EditDialogsHelper::projectItem(QWidget *anchor, EditorRequest request) const
{
    QPointer<QWidget> guard(anchor);
    return { DesktopIcon::ofGlyph(projectGlyph), std::nullopt, translate(QStringLiteral("project")),
             [this, guard, request] { open(guard, request); } };
}

QVMenuItem EditDialogsHelper::folderItem(QWidget *anchor, EditorRequest request) const
{
    QPointer<QWidget> guard(anchor);
    return { DesktopIcon::ofGlyph(folderGlyph), std::nullopt, translate(QStringLiteral("folder")),
             [this, guard, request] { open(guard, request); } };
}

QVMenuItem EditDialogsHelper::contextItem(QWidget *anchor, EditorRequest request) const
{
    QPointer<QWidget> guard(anchor);
    return { DesktopIcon::ofGlyph(contextGlyph), std::nullopt, translate(QStringLiteral("context")),
             [this, guard, request] { open(guard, request); } };
}

/*
 * Turns folders, contexts, projects and tasks into flat widget rows, looking up parent titles,
 * context chips and count lines on the way. Folders and contexts are mapped directly. Tasks and
 * projects are first reduced to one common set of fields, which a single coroutine then maps.
 * Fields that do not apply to a kind are left unset in the row.
 */
#include "features/widget/widget_data_mapper.h"

#include "core/domain/model/qv_context.h"
#include "core/domain/model/qv_folder.h"
#include "core/domain/model/qv_project.h"
#include "core/domain/model/qv_task.h"
#include "core/domain/repository/context_repository.h"
#include "core/domain/repository/folder_repository.h"
#include "core/domain/repository/project_repository.h"
#include "core/domain/util/date_time_ext.h"
#include "features/lists/common/list_dates_formatter.h"

namespace {

// Uuids of the contexts whose chip stays even in their own list. The match is by uuid; the
// isColored flag of a chip comes from the context's type instead.
const QStringList colorContexts { QStringLiteral("aqua"),        QStringLiteral("blue"),
                                  QStringLiteral("brown"),       QStringLiteral("deep_purple"),
                                  QStringLiteral("gold"),        QStringLiteral("grey"),
                                  QStringLiteral("light_green"), QStringLiteral("orange"),
                                  QStringLiteral("purple"),      QStringLiteral("red") };

// A missing memo and an empty one both count as none; a memo of blanks counts as text.
bool hasText(const std::optional<QString> &memo)
{
    return memo && !memo->isEmpty();
}

// The fields tasks and projects share, copied out so that mapDated needs no template and keeps its
// own data while suspended.
struct DatedFields
{
    QString uuid;
    QString title;
    std::optional<QString> memo;
    QVObjectType type;
    QVObjectState state;
    bool isFavorite;
    std::optional<QDateTime> start;
    std::optional<QDateTime> end;
    std::optional<QString> parentUuid;
    QStringList contextUuids;
};

template<typename T> DatedFields datedFields(const T &object)
{
    // The values are matched to the struct by position. startDate and endDate have the same type,
    // so swapping them, or reordering the struct, would still compile.
    return { object.uuid,       object.title,     object.memo,    object.objectType(), object.state,
             object.isFavorite, object.startDate, object.endDate, object.parentUuid,   object.contextUuids };
}

} // namespace

WidgetDataMapper::WidgetDataMapper(Services services)
    : m_services(std::move(services))
{ }

QCoro::Task<WidgetListItemData> WidgetDataMapper::mapFolder(QVFolder folder) const
{
    WidgetListItemData row;
    row.uuid = folder.uuid;
    row.title = folder.title;
    row.hasMemo = hasText(folder.memo);
    row.objectType = int(QVObjectType::folder);
    row.isFavorite = folder.isFavorite;
    // The count service is optional: calling an empty std::function would throw, so without it the
    // count line stays null.
    if (m_services.countTitle)
        row.childCountTitle = co_await m_services.countTitle(int(QVObjectType::folder), folder.uuid);
    co_return row;
}

QCoro::Task<WidgetListItemData> WidgetDataMapper::mapContext(QVContext context) const
{
    WidgetListItemData row;
    row.uuid = context.uuid;
    row.title = context.title;
    row.hasMemo = hasText(context.memo);
    row.objectType = int(QVObjectType::context);
    row.isFavorite = context.isFavorite;
    if (m_services.countTitle)
        row.childCountTitle = co_await m_services.countTitle(int(QVObjectType::context), context.uuid);
    co_return row;
}

namespace {

// Common path of mapTask and mapProject. It takes copies of the services and the fields, so a
// suspended call does not need the mapper.
QCoro::Task<WidgetListItemData> mapDated(WidgetDataMapper::Services services, DatedFields object,
                                         std::optional<QString> withoutContext)
{
    WidgetListItemData row;
    row.uuid = object.uuid;
    row.title = object.title;
    row.hasMemo = hasText(object.memo);
    row.objectType = int(object.type);
    row.isFavorite = object.isFavorite;
    row.isComplete = object.state == QVObjectState::completed;
    // The formatter dereferences deviceSettings, so it must be set for any object with a date.
    // Without dates the text stays null.
    if (object.start || object.end)
        row.datesTitle = ListDatesFormatter(*services.deviceSettings)
                             .formatTimeRange(object.start, object.end, true, true);
    // Reminders are not part of this build.
    row.hasReminders = false;

    row.parentUuid = object.parentUuid;
    // A task's parent is looked up as a project, a project's parent as a folder. If the lookup
    // finds nothing, parentUuid is still set but parentTitle stays null.
    if (object.parentUuid) {
        if (object.type == QVObjectType::task) {
            if (const std::optional<QVProject> project =
                    co_await services.projects->getProject(*object.parentUuid))
                row.parentTitle = project->title;
        } else if (const std::optional<QVFolder> folder =
                       co_await services.folders->getFolder(*object.parentUuid)) {
            row.parentTitle = folder->title;
        }
    }

    if (!object.contextUuids.isEmpty()) {
        const QList<QVContext> contexts = co_await services.contexts->getContextsByUuids(object.contextUuids);
        for (const QVContext &context : contexts) {
            // In the list of "red" the "red" chip stays, because it is one of the colour contexts;
            // in the list of another context that context's chip is skipped.
            if (withoutContext && context.uuid == *withoutContext && !colorContexts.contains(context.uuid))
                continue;
            row.contexts.append({ context.uuid, context.title, context.type == QVContextType::color });
        }
    }

    // Taken once, so both flags below are judged against the same moment.
    const QDateTime now = services.now ? services.now() : QDateTime::currentDateTime();
    if (object.end) {
        // Overdue compares exact times, also-available compares days. At 10:00 on 5 May, an end at
        // 09:00 that day is overdue, an end at 18:00 sets neither flag, and an end at 08:00 on 6
        // May is also available.
        row.isOverdue = *object.end < now;
        row.isAlsoAvailable = DateTimeExt::startOfDay(*object.end) > DateTimeExt::startOfDay(now);
    } else {
        // Without an end, a start date alone makes the row also available, even a start in the
        // future; isOverdue stays null.
        row.isAlsoAvailable = object.start.has_value();
    }
    // Tasks get no count line.
    if (object.type == QVObjectType::project && services.countTitle)
        row.childCountTitle = co_await services.countTitle(int(QVObjectType::project), object.uuid);
    co_return row;
}

} // namespace

QCoro::Task<WidgetListItemData> WidgetDataMapper::mapTask(QVTask task,
                                                          std::optional<QString> withoutContext) const
{
    // The recurrence flag is added afterwards because the shared fields do not carry it; project
    // rows leave it null.
    WidgetListItemData row = co_await mapDated(m_services, datedFields(task), std::move(withoutContext));
    row.isRecurrent = task.repetition.has_value();
    co_return row;
}

QCoro::Task<WidgetListItemData> WidgetDataMapper::mapProject(QVProject project,
                                                             std::optional<QString> withoutContext) const
{
    return mapDated(m_services, datedFields(project), std::move(withoutContext));
}

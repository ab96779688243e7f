/*
 * Builds the inspector's record of a project from its stored values, its formatted dates and its
 * contexts. call() reads the project first and stops there when it is missing, so the settings and
 * contexts are read only for a stored project. prepareDatesInfo() is static and works from its
 * arguments alone, so dates can be prepared without a use case object. getContexts() turns the
 * project's uuids into titled entries with a single repository read.
 */
#include "features/inspector_view/domain/usecases/get_project_info_use_case.h"

#include "core/common/clock.h"
#include "core/domain/model/qv_context.h"
#include "core/domain/model/qv_project.h"
#include "core/domain/repository/context_repository.h"
#include "core/domain/repository/project_repository.h"
#include "core/domain/settings/app_settings.h"
#include "features/lists/common/list_dates_formatter.h"

#include <QtCore/QHash>

namespace inspector {

GetProjectInfoUseCase::GetProjectInfoUseCase(QString uuid, std::shared_ptr<ProjectRepository> projects,
                                             std::shared_ptr<ContextRepository> contexts,
                                             std::shared_ptr<AppSettings> settings,
                                             std::shared_ptr<const DeviceSettings> deviceSettings)
    : m_uuid(std::move(uuid))
    , m_projects(std::move(projects))
    , m_contexts(std::move(contexts))
    , m_settings(std::move(settings))
    , m_deviceSettings(std::move(deviceSettings))
{ }

QCoro::Task<std::optional<ProjectInfo>> GetProjectInfoUseCase::call() const
{
    const std::optional<QVProject> project = co_await m_projects->getProject(m_uuid);
    if (!project)
        co_return std::nullopt;
    ProjectInfo info(project->uuid, project->title, project->memo, QVObjectType::project,
                     project->completionDate, project->parentUuid, project->isFavorite,
                     project->state == QVObjectState::completed);
    info.datesInfo =
        co_await prepareDatesInfo(project->startDate, project->endDate, m_settings, m_deviceSettings);
    // The project's own uuid list goes in, because its order decides the order of the result.
    info.contextInfoList = co_await getContexts(project->contextUuids);
    info.cancelled = project->objectStatus == QVObjectStatus::cancelled;
    info.archived = project->objectStatus == QVObjectStatus::archived;
    co_return info;
}

QCoro::Task<std::optional<DatesInfo>>
GetProjectInfoUseCase::prepareDatesInfo(std::optional<QDateTime> startDate, std::optional<QDateTime> endDate,
                                        std::shared_ptr<AppSettings> settings,
                                        std::shared_ptr<const DeviceSettings> deviceSettings)
{
    // Without dates the formatter is never built, so only a project with a date needs
    // `deviceSettings` to be set.
    if (!startDate && !endDate)
        co_return std::nullopt;
    // Without settings both switches are off and the titles show days only.
    const bool startTimes = settings ? co_await settings->value(AppSettingKeys::showTaskStartTimes) : false;
    const bool endTimes = settings ? co_await settings->value(AppSettingKeys::showTaskEndTimes) : false;
    // Read once, so that the titles and the status below are judged against the same moment.
    const ListClock clock = ListClock::read();
    const ListDatesFormatter dates(*deviceSettings);
    DatesInfo info;
    info.datesTitle = dates.formatTimeRange(startDate, endDate, startTimes, endTimes, clock);
    // A stored date is always shown; the time settings only decide whether its time is.
    const auto dateTime = [&clock, &dates](const QDateTime &date, bool withTime) -> QString {
        const QString day = dates.formatDate(date, true, clock);
        return withTime ? day + QLatin1Char(' ') + dates.formatTime(date) : day;
    };
    if (startDate)
        info.startDateTitle = dateTime(*startDate, startTimes);
    if (endDate)
        info.endDateTitle = dateTime(*endDate, endTimes);
    info.startDate = startDate;
    info.endDate = endDate;
    // The order matters: an end earlier today is overdue, not today. With now at 15:00 on 10 May,
    // an end at 09:00 that day is overdue, one at 18:00 is today, and one on 11 May is other. A
    // start date without an end is other too.
    if (!endDate)
        info.status = DatesStatus::other;
    else if (*endDate < clock.now)
        info.status = DatesStatus::overdue;
    else if (endDate->date() == clock.today)
        info.status = DatesStatus::today;
    else
        info.status = DatesStatus::other;
    co_return info;
}

QCoro::Task<QList<LinkedObjectInfo>> GetProjectInfoUseCase::getContexts(QStringList contextUuids) const
{
    if (contextUuids.isEmpty())
        co_return QList<LinkedObjectInfo>();
    // One read for all of them; the chips keep the project's order.
    const QList<QVContext> contexts = co_await m_contexts->getContextsByUuids(
        contextUuids,
        { QVObjectState::active, QVObjectState::completed, QVObjectState::archived, QVObjectState::hidden });
    // The map points into `contexts`, which must stay alive and unchanged until the loop below is
    // done.
    QHash<QString, const QVContext *> byUuid;
    for (const QVContext &context : contexts)
        byUuid.insert(context.uuid, &context);
    QList<LinkedObjectInfo> result;
    // Walks the project's list rather than the read result, whose order is not relied on. For
    // uuids c2, c1 the result is c2, c1 even if the read returned c1 first.
    for (const QString &uuid : contextUuids) {
        // A uuid that the read did not return gives a null pointer here and is skipped.
        const QVContext *context = byUuid.value(uuid);
        if (!context || context->state == QVObjectState::deleted)
            continue;
        result.append(LinkedObjectInfo { QVObjectType::context, context->title, context->uuid,
                                         static_cast<int>(context->iconId) });
    }
    co_return result;
}

} // namespace inspector

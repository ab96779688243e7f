#include "features/task_view/domain/get_task_info_use_case.h"

#include "core/common/clock.h"
#include "core/domain/model/qv_event.h"
#include "core/domain/model/qv_reminder.h"
#include "core/domain/model/qv_task.h"
#include "core/domain/repository/context_repository.h"
#include "core/domain/repository/event_repository.h"
#include "core/domain/repository/reminder_repository.h"
#include "core/domain/repository/resource_repository.h"
#include "core/domain/repository/task_repository.h"
#include "core/domain/repository/transaction_runner.h"
#include "core/domain/util/active_reminders.h"
#include "core/domain/util/date_time_ext.h"
#include "core/domain/util/file_system_helper.h"
#include "core/domain/util/reminder_title_formatter.h"
#include "core/domain/util/repetition_helper.h"
#include "features/files/common/resource_containers.h"
#include "features/lists/common/checklist_helper.h"
#include "features/lists/common/system_contexts.h"
#include "features/task_view/domain/task_time_formatter.h"

namespace {

const QString kBreadcrumbSeparator = QStringLiteral(" \u203A ");

template<typename E> bool hasExtension(const QString &fileName)
{
    const QString extension = FileSystemHelper::getFileExtension(fileName).toLower();
    for (const std::string_view name : QVEnumTraits<E>::names)
        if (extension == QLatin1String(name.data(), qsizetype(name.size())))
            return true;
    return false;
}

} // namespace

GetTaskInfoUseCase::GetTaskInfoUseCase(TaskViewServices services, QString taskUuid,
                                       std::optional<QDateTime> date)
    : m_services(std::move(services))
    , m_taskUuid(std::move(taskUuid))
    , m_date(std::move(date))
{ }

bool GetTaskInfoUseCase::isImageName(const QString &fileName)
{
    return hasExtension<ImageFile>(fileName);
}

bool GetTaskInfoUseCase::isVideoName(const QString &fileName)
{
    return hasExtension<VideoFile>(fileName);
}

QCoro::Task<TaskInfo> GetTaskInfoUseCase::call() const
{
    Repositories &repositories = m_services.transactions->repositories();
    const std::optional<QVTask> stored = co_await repositories.tasks().getTask(m_taskUuid);
    if (!stored)
        throw TaskInfoNotFoundException(QStringLiteral("The task is not stored"));
    const QVTask &task = *stored;
    const QDateTime now = Clock::now().addMSecs(-Clock::now().time().msec());

    TaskInfo info(task.uuid, task.title, task.memo, QVObjectType::task, task.completionDate, task.parentUuid,
                  task.isFavorite, false);
    info.internalId = task.internalId;
    info.startDate = task.startDate;
    info.endDate = task.endDate;

    QString parentTitle;
    if (task.parentUuid)
        parentTitle = (co_await repositories.tasks().getParentTitleBreadcrumb(*task.parentUuid))
                          .join(kBreadcrumbSeparator);
    info.parentTitle = parentTitle;

    const bool recurring = task.repetition && task.startDate && task.endDate;
    QList<QVEvent> events;
    if (recurring)
        events = co_await repositories.events().getEventsByObject(task.uuid);

    if (recurring) {
        if (std::optional<RepetitionInfo> repetition = getRepetitionInfo(task, events, now)) {
            for (const IndicatorData &indicator : repetition->indicators)
                if (indicator.type == IndicatorType::overdue)
                    info.hasOverdueRepetitions = true;
            info.repetitionInfo = std::make_shared<const RepetitionInfo>(std::move(*repetition));
        }
    }

    const RepetitionHelper &helper = repetitionHelper();
    std::optional<QDateTime> deadline;
    if (recurring && task.repetition->repetitions() > 0)
        deadline = helper.getRepetitionDeadlineDateByTask(task);
    if (deadline)
        info.isRepetitionFinished = *deadline < DateTimeExt::startOfDay(now);

    std::optional<QDateTime> shownDate;
    if (task.endDate) {
        if (!recurring)
            shownDate = task.endDate;
        else if (!m_date || info.isRepetitionFinished.value_or(false))
            shownDate = helper.getFirstRepetitionDate(events, task);
        else
            shownDate = m_date;
        info.timeRangeTitle = TaskTimeFormatter::formatTimeRange(task.endDate, shownDate, task.startDate);
    }

    if (!recurring) {
        info.isOverdue = task.endDate && *task.endDate < now;
        info.isCompleted = task.state == QVObjectState::completed;
    } else if (shownDate) {
        const QDateTime due = DateTimeExt::cloneWithTime(*shownDate, task.endDate->time().hour(),
                                                         task.endDate->time().minute());
        info.isOverdue = due < now;
        for (const QVEvent &event : std::as_const(events))
            if ((event.type == QVEventType::completed || event.type == QVEventType::skipped) &&
                event.date == DateTimeExt::startOfDay(*shownDate))
                info.isCompleted = true;
    }

    if (task.internalId) {
        const qint64 id = *task.internalId;
        info.files = co_await attachments(id, QVResourceType::file);
        info.audioNotes = co_await attachments(id, QVResourceType::audio);
        for (ResourceFileContainer &image : co_await attachments(id, QVResourceType::image))
            if (isImageName(image.fileData.fileName))
                info.images.append(std::move(image));
        for (ResourceFileContainer &video : co_await attachments(id, QVResourceType::video))
            if (isVideoName(video.fileData.fileName))
                info.videos.append(std::move(video));
    }

    info.remindersTitle = co_await remindersTitle(task, now);
    info.contextInfoList = co_await contexts(task.contextUuids);
    info.checklistInfoList =
        co_await ChecklistHelper(m_services.transactions).getChecklistsInfo(task, m_date, true);
    if (deadline)
        info.repetitionDeadlineDate = deadline;
    info.cancelled = task.objectStatus == QVObjectStatus::cancelled;
    info.archived = task.objectStatus == QVObjectStatus::archived;
    co_return info;
}

QCoro::Task<QList<ResourceFileContainer>> GetTaskInfoUseCase::attachments(qint64 taskId,
                                                                          QVResourceType type) const
{
    QList<QVResource> resources =
        co_await m_services.transactions->repositories().resources().getResourcesByParent(
            taskId, QVObjectType::task, type);
    co_return co_await ResourceContainers::buildAll(m_services.storage, std::move(resources));
}

QCoro::Task<std::optional<QString>> GetTaskInfoUseCase::remindersTitle(QVTask task, QDateTime now) const
{
    if (!m_services.reminders || !task.internalId)
        co_return std::nullopt;
    const QList<QVReminder> stored =
        co_await m_services.reminders->getRemindersByObject(*task.internalId, QVObjectType::task);
    const QList<QVReminder> active = ActiveReminders::filterActive(stored, task, now);
    if (active.isEmpty())
        co_return std::nullopt;
    const ReminderTitleFormatter formatter;
    QStringList lines;
    for (const QVReminder &reminder : active) {
        if (reminder.type == QVReminderType::custom && reminder.dateTime)
            lines.append(formatter.formatWithDate(*reminder.dateTime));
        else if (reminder.dateType)
            lines.append(formatter.formatWithOffset(reminder.offset.value_or(0), *reminder.dateType,
                                                    QVObjectType::task));
    }
    co_return lines.join(QLatin1Char('\n'));
}

QCoro::Task<QList<LinkedObjectInfo>> GetTaskInfoUseCase::contexts(QStringList uuids) const
{
    QList<LinkedObjectInfo> chips;
    if (uuids.isEmpty())
        co_return chips;
    const QHash<QString, QStringList> breadcrumbs =
        co_await m_services.transactions->repositories().contexts().getParentTitleBreadcrumbList(uuids);
    for (const QString &uuid : std::as_const(uuids)) {
        const QStringList path = breadcrumbs.value(uuid);
        if (path.isEmpty())
            continue;
        LinkedObjectInfo chip;
        chip.objectType = QVObjectType::context;
        chip.uuid = uuid;
        chip.title = SystemContexts::isColorContext(uuid) || SystemContexts::isPriorityContext(uuid)
            ? path.last()
            : path.join(kBreadcrumbSeparator);
        chips.append(std::move(chip));
    }
    co_return chips;
}

/*
 * Gathers what a task page shows into one TaskInfo: plain fields, parent path, repetition state,
 * time range, attachments, reminders, contexts and checklists. call() reads the task first, starts
 * the independent reads side by side and collects their results as they are needed. For a
 * recurring task the date shown has to be settled before the overdue and completed flags and the
 * checklists, which all refer to that one occurrence. The private coroutines fetch one part each
 * and return it without touching the TaskInfo.
 */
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
#include "core/domain/usecases/objects/checklist_helper.h"
#include "core/domain/util/active_reminders.h"
#include "core/domain/util/date_time_ext.h"
#include "core/domain/util/file_system_helper.h"
#include "core/domain/util/reminder_title_formatter.h"
#include "core/domain/util/repetition_helper.h"
#include "features/lists/common/system_contexts.h"
#include "features/shared/files/resource_containers.h"
#include "features/task_view/domain/task_time_formatter.h"

namespace {

// Joins the titles on a path, as in "Home › Garden".
const QString kBreadcrumbSeparator = QStringLiteral(" \u203A ");

// The enum's names are themselves the accepted extensions, so adding an enumerator widens the
// check. Only the file's extension is lowercased, which means the names have to be lowercase to
// match.
template<typename E> bool hasExtension(const QString &fileName)
{
    const QString extension = FileSystemHelper::getFileExtension(fileName).toLower();
    for (const std::string_view name : QVEnumTraits<E>::names)
        if (extension == QLatin1String(name.data(), qsizetype(name.size())))
            return true;
    return false;
}

} // namespace

GetTaskInfoUseCase::GetTaskInfoUseCase(TaskViewDependencies services, QString taskUuid,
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
    // A missing task is an exception of its own type, so a caller can tell it from other failures.
    if (!stored)
        throw TaskInfoNotFoundException(QStringLiteral("The task is not stored"));
    const QVTask &task = *stored;
    const QDateTime now = Clock::now().addMSecs(-Clock::now().time().msec());

    TaskInfo info(task.uuid, task.title, task.memo, QVObjectType::task, task.completionDate, task.parentUuid,
                  task.isFavorite, false);
    info.internalId = task.internalId;
    info.startDate = task.startDate;
    info.endDate = task.endDate;

    // The reads that need only the task start together: their statements follow each other on the
    // reader without a round trip in between, and the store is looked at while the events are read.
    const bool recurring = task.repetition && task.startDate && task.endDate;
    // A QCoro task starts running when it is called, up to its first wait, so making these objects
    // starts the reads and the later co_awaits merely collect them. The optionals stand for reads
    // that may not be needed: attachments need an internal id, a path needs a parent and events
    // need a repetition.
    std::optional<QCoro::Task<QList<ResourceFileContainer>>> attachmentsRead;
    if (task.internalId)
        attachmentsRead.emplace(attachments(*task.internalId));
    QCoro::Task<std::optional<QString>> remindersRead = remindersTitle(task, now);
    QCoro::Task<QList<LinkedObjectInfo>> contextsRead = contexts(task.contextUuids);
    std::optional<QCoro::Task<QStringList>> parentRead;
    if (task.parentUuid)
        parentRead.emplace(repositories.tasks().getParentTitleBreadcrumb(*task.parentUuid));
    std::optional<QCoro::Task<QList<QVEvent>>> eventsRead;
    if (recurring)
        eventsRead.emplace(repositories.events().getEventsByObject(task.uuid));

    QString parentTitle;
    // Without a parent the title stays an empty string.
    if (parentRead)
        parentTitle = (co_await std::move(*parentRead)).join(kBreadcrumbSeparator);
    info.parentTitle = parentTitle;

    QList<QVEvent> events;
    if (eventsRead)
        events = co_await std::move(*eventsRead);

    if (recurring) {
        // The indicators have to be scanned before the repetition info is moved into its shared
        // pointer.
        if (std::optional<RepetitionInfo> repetition = getRepetitionInfo(task, events, now)) {
            for (const IndicatorData &indicator : repetition->indicators)
                if (indicator.type == IndicatorType::overdue)
                    info.hasOverdueRepetitions = true;
            info.repetitionInfo = std::make_shared<const RepetitionInfo>(std::move(*repetition));
        }
    }

    const RepetitionHelper &helper = repetitionHelper();
    std::optional<QDateTime> deadline;
    // Only a repetition with a set number of occurrences gets a deadline here; otherwise
    // isRepetitionFinished keeps its initial value, which is why it is read with a default below.
    if (recurring && task.repetition->repetitions() > 0)
        deadline = helper.getRepetitionDeadlineDateByTask(task);
    // The comparison is with the start of today, so the last day itself is not finished yet: a
    // deadline on March 10 counts as finished from March 11 on.
    if (deadline)
        info.isRepetitionFinished = *deadline < DateTimeExt::startOfDay(now);

    std::optional<QDateTime> shownDate;
    if (task.endDate) {
        // A single task shows its own end. A recurring one shows the date asked for, but falls
        // back to its first open occurrence when no date was given or the repetition is finished.
        // A task without an end date has neither a shown date nor a time range.
        if (!recurring)
            shownDate = task.endDate;
        else if (!m_date || info.isRepetitionFinished.value_or(false))
            shownDate = firstOpenOccurrence(task, events);
        else
            shownDate = m_date;
        info.timeRangeTitle = TaskTimeFormatter(*m_services.deviceSettings)
                                  .formatTimeRange(task.endDate, shownDate, task.startDate);
    }

    if (!recurring) {
        info.isOverdue = task.endDate && *task.endDate < now;
        info.isCompleted = task.state == QVObjectState::completed;
    } else if (shownDate) {
        // The occurrence is due on the shown day at the task's own end time: with an end at 18:30
        // and March 5 shown, it is overdue at 19:00 on March 5, whatever day the task's stored end
        // falls on.
        const QDateTime due = DateTimeExt::cloneWithTime(*shownDate, task.endDate->time().hour(),
                                                         task.endDate->time().minute());
        info.isOverdue = due < now;
        const QDateTime shownDay = DateTimeExt::startOfDay(*shownDate);
        // An occurrence counts as completed when it was either completed or skipped. The event has
        // to carry exactly the start of the shown day; one with another time of day does not
        // match.
        for (const QVEvent &event : std::as_const(events))
            if ((event.type == QVEventType::completed || event.type == QVEventType::skipped) &&
                event.date.date() == shownDay.date() && event.date == shownDay)
                info.isCompleted = true;
    }

    // Without a date the checklist is the first open occurrence's: the day found above, which the
    // helper would otherwise look for again.
    const std::optional<QDateTime> checklistDay = !m_date && recurring ? shownDate : m_date;

    if (attachmentsRead) {
        // The containers are moved into lists by kind, and each list keeps the order in which they
        // arrive.
        for (ResourceFileContainer &container : co_await std::move(*attachmentsRead)) {
            switch (container.resource->type) {
            case QVResourceType::file:
                info.files.append(std::move(container));
                break;
            case QVResourceType::audio:
                info.audioNotes.append(std::move(container));
                break;
            case QVResourceType::image:
                // The stored type is not enough for images and videos: a file whose extension is
                // not in the matching enum is left out of the page.
                if (isImageName(container.fileData.fileName))
                    info.images.append(std::move(container));
                break;
            case QVResourceType::video:
                if (isVideoName(container.fileData.fileName))
                    info.videos.append(std::move(container));
                break;
            // attachments() has already removed these two kinds; the cases keep the switch
            // complete.
            case QVResourceType::pdf:
            case QVResourceType::text:
                break;
            }
        }
    }

    info.remindersTitle = co_await std::move(remindersRead);
    info.contextInfoList = co_await std::move(contextsRead);
    // Checklists are read last because they need the day chosen above.
    info.checklistInfoList =
        co_await ChecklistHelper(m_services.transactions).getChecklistsInfo(task, checklistDay, true);
    if (deadline)
        info.repetitionDeadlineDate = deadline;
    info.cancelled = task.objectStatus == QVObjectStatus::cancelled;
    info.archived = task.objectStatus == QVObjectStatus::archived;
    co_return info;
}

QCoro::Task<QList<ResourceFileContainer>> GetTaskInfoUseCase::attachments(qint64 taskId) const
{
    // One read of every kind and one look at the store for all of them. Runs alongside the other
    // reads: nothing of the use case is touched after the first wait.
    const std::shared_ptr<FileStorage> storage = m_services.storage;
    QList<QVResource> resources =
        co_await m_services.transactions->repositories().resources().getResourcesByParent(taskId,
                                                                                          QVObjectType::task);
    // The page has no place for these kinds, so they are dropped before the file store is asked
    // about them.
    resources.removeIf([](const QVResource &resource) {
        return resource.type == QVResourceType::pdf || resource.type == QVResourceType::text;
    });
    co_return co_await ResourceContainers::buildAll(storage, std::move(resources));
}

// The task and the time are taken by value: the coroutine keeps running after the call that
// started it, and its own copies stay valid across the wait.
QCoro::Task<std::optional<QString>> GetTaskInfoUseCase::remindersTitle(QVTask task, QDateTime now) const
{
    // Reminders are looked up by internal id, so a task without one has no reminders title.
    if (!task.internalId)
        co_return std::nullopt;
    const QList<QVReminder> stored =
        co_await m_services.reminders->getRemindersByObject(*task.internalId, QVObjectType::task);
    const QList<QVReminder> active = ActiveReminders::filterActive(stored, task, now);
    if (active.isEmpty())
        co_return std::nullopt;
    const ReminderTitleFormatter formatter(*m_services.deviceSettings);
    QStringList lines;
    for (const QVReminder &reminder : active) {
        // A custom reminder with a moment of its own shows that date. Others are described
        // relative to one of the task's dates, with a missing offset counting as 0, and a reminder
        // with neither adds no line.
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
    // One query fetches the paths of all the contexts.
    const QHash<QString, QStringList> breadcrumbs =
        co_await m_services.transactions->repositories().contexts().getParentTitleBreadcrumbList(uuids);
    // Walking the uuids and not the hash keeps the task's own order, since a QHash has none.
    for (const QString &uuid : std::as_const(uuids)) {
        const QStringList path = breadcrumbs.value(uuid);
        // A uuid without a path gives no chip, and path.last() below relies on the list not being
        // empty.
        if (path.isEmpty())
            continue;
        LinkedObjectInfo chip;
        chip.objectType = QVObjectType::context;
        chip.uuid = uuid;
        // Colour and priority contexts show just their own title, others the whole path: for the
        // path "A", "B" that is "B" against "A › B".
        chip.title = SystemContexts::isColorContext(uuid) || SystemContexts::isPriorityContext(uuid)
            ? path.last()
            : path.join(kBreadcrumbSeparator);
        chips.append(std::move(chip));
    }
    co_return chips;
}

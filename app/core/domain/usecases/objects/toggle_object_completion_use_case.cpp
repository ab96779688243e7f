#include "core/domain/usecases/objects/toggle_object_completion_use_case.h"

#include "core/domain/model/qv_event.h"
#include "core/domain/model/qv_project.h"
#include "core/domain/model/qv_task.h"
#include "core/domain/model/qv_timing.h"
#include "core/domain/repository/event_repository.h"
#include "core/domain/repository/project_repository.h"
#include "core/domain/repository/task_repository.h"
#include "core/domain/repository/timing_repository.h"
#include "core/domain/repository/transaction_runner.h"
#include "core/domain/usecases/objects/changed_fields.h"
#include "core/domain/usecases/objects/object_command_dependencies.h"
#include "core/domain/util/data_change_notifier.h"
#include "core/domain/util/date_time_ext.h"
#include "core/domain/util/repetition_helper.h"

namespace {

// What the stored change leads to once committed.
struct Outcome
{
    qint64 internalId = 0;
    QVObjectType broadcastType = QVObjectType::task;
    EventType eventType = EventType::none;
    bool stopsTiming = false;
    QVObjectType timingType = QVObjectType::task;
    bool sendsUsageEvent = false;
};

// The changed-field names of a completion toggle.
void recordCompletionFields(QVObject &object)
{
    if (object.isFavorite)
        recordChangedFields(object,
                            { field_names::state, field_names::completionDate, field_names::favorite });
    else
        recordChangedFields(object, { field_names::state, field_names::completionDate });
}

// Completes an open object or reopens a completed one; answers whether it is
// completed now.
template<typename T> bool toggle(T &object, const QDateTime &now)
{
    const bool wasCompleted = object.state == QVObjectState::completed;
    recordCompletionFields(object);
    object.state = wasCompleted ? QVObjectState::active : QVObjectState::completed;
    object.changedDate = now;
    object.completionDate =
        wasCompleted ? std::nullopt : std::optional<QDateTime>(object.endDate.value_or(now));
    if (!wasCompleted)
        object.isFavorite = false;
    return !wasCompleted;
}

[[noreturn]] void objectNotFound()
{
    throw UnsupportedOperationException(QStringLiteral("Object not found"));
}

QCoro::Task<Outcome> togglePlain(Repositories &tx, QString uuid, QVObjectType type)
{
    Outcome outcome;
    outcome.timingType = type;
    const QDateTime now = co_await tx.clock().now();
    bool completed = false;
    if (type == QVObjectType::project) {
        ProjectRepository &projects = tx.projects();
        std::optional<QVProject> project = co_await projects.getProject(uuid);
        if (!project)
            objectNotFound();
        completed = toggle(*project, now);
        outcome.internalId = co_await projects.saveObject(*project);
        outcome.broadcastType = QVObjectType::project;
        outcome.eventType = completed ? EventType::completedProject : EventType::none;
    } else {
        TaskRepository &tasks = tx.tasks();
        std::optional<QVTask> task = co_await tasks.getTask(uuid);
        if (!task)
            objectNotFound();
        completed = toggle(*task, now);
        outcome.internalId = co_await tasks.saveObject(*task);
        outcome.broadcastType = QVObjectType::task;
        outcome.eventType =
            completed && type == QVObjectType::task ? EventType::completedTask : EventType::none;
    }
    outcome.stopsTiming =
        outcome.eventType == EventType::completedTask || outcome.eventType == EventType::completedProject;
    outcome.sendsUsageEvent = outcome.stopsTiming;
    co_return outcome;
}

QCoro::Task<> replaceEvent(Repositories &tx, QString uuid, QDateTime day, QVEventType type)
{
    EventRepository &events = tx.events();
    co_await events.deleteEventFor(day, uuid);
    QVEvent event;
    event.objectUuid = uuid;
    event.type = type;
    event.date = day;
    event.isSynced = false;
    co_await events.saveEvent(event);
}

QCoro::Task<Outcome> toggleOccurrence(Repositories &tx, QString uuid, QVEventType eventType,
                                      std::optional<QDateTime> eventDate)
{
    TaskRepository &tasks = tx.tasks();
    std::optional<QVTask> task = co_await tasks.getTask(uuid);
    if (!task)
        objectNotFound();
    Outcome outcome;
    outcome.internalId = task->internalId.value_or(0);
    outcome.broadcastType = QVObjectType::event;
    outcome.stopsTiming = eventType == QVEventType::completed || eventType == QVEventType::skipped;
    if (task->state == QVObjectState::active) {
        QDateTime day;
        if (eventDate) {
            day = DateTimeExt::startOfDay(*eventDate);
        } else {
            const QList<QVEvent> events = co_await tx.events().getEventsByObject(
                uuid, { QVEventType::completed, QVEventType::skipped });
            day = DateTimeExt::startOfDay(RepetitionHelper().getFirstRepetitionDate(events, *task));
        }
        co_await replaceEvent(tx, uuid, day, eventType);
        // An undone occurrence is announced as a completion change too, but is no
        // completion.
        outcome.eventType = EventType::completedTask;
        outcome.sendsUsageEvent = eventType == QVEventType::completed;
    } else {
        if (eventDate)
            co_await replaceEvent(tx, uuid, DateTimeExt::startOfDay(*eventDate), eventType);
        QVTask reopened = *task;
        recordChangedFields(reopened, { field_names::state, field_names::completionDate });
        reopened.state = QVObjectState::active;
        reopened.completionDate = std::nullopt;
        co_await tasks.saveTask(reopened);
        outcome.eventType = EventType::none;
    }
    co_return outcome;
}

QCoro::Task<Outcome> apply(Repositories &tx, QString uuid, std::optional<QVObjectType> type,
                           QVEventType eventType, std::optional<QDateTime> eventDate)
{
    const Outcome outcome = type ? co_await togglePlain(tx, uuid, *type)
                                 : co_await toggleOccurrence(tx, uuid, eventType, eventDate);
    if (outcome.stopsTiming) {
        TimingRepository &timings = tx.timings();
        const std::optional<QVTiming> running =
            co_await timings.getActiveTiming(outcome.internalId, outcome.timingType);
        if (running) {
            const QDateTime now = DateTimeExt::nowWithoutMilliseconds();
            co_await timings.saveTiming(
                running->copyWith({ .changedDate = now, .isSynced = false, .stopDate = now }));
        }
    }
    co_return outcome;
}

QCoro::Task<> run(ObjectCommandDependencies services, QString uuid, std::optional<QVObjectType> type,
                  QVEventType eventType, std::optional<QDateTime> eventDate)
{
    const Outcome outcome = co_await services.transactions->transaction<Outcome>(
        TransactionRunner::Function<Outcome>([uuid, type, eventType, eventDate](Repositories &tx) {
            return apply(tx, uuid, type, eventType, eventDate);
        }));
    // Sent in the background: a lost usage event is never the command's failure.
    if (outcome.sendsUsageEvent)
        services.usageEvent(outcome.eventType == EventType::completedProject
                                ? AnalyticsEventType::projectCompletion
                                : AnalyticsEventType::taskCompletion);
    // An occurrence's event has no uuid the caller knows: whoever shows events reads them again.
    if (outcome.broadcastType == QVObjectType::event)
        services.changes->notify(DataChange(QVObjectType::event, outcome.eventType));
    else
        services.changes->notify(DataChange(outcome.broadcastType, uuid, outcome.eventType));
}

} // namespace

ToggleObjectCompletionUseCase
ToggleObjectCompletionUseCase::usingUuid(bool isCompleted, bool isRecurring, QVObjectType type, QString uuid,
                                         std::optional<QDateTime> completionDate)
{
    ToggleObjectCompletionUseCase command;
    command.uuid = std::move(uuid);
    if (!isRecurring)
        command.type = type;
    command.eventType = isCompleted ? QVEventType::cancelled : QVEventType::completed;
    if (isRecurring && completionDate)
        command.eventDate = DateTimeExt::startOfDay(*completionDate);
    return command;
}

QCoro::Task<> ToggleObjectCompletionUseCase::call(const ObjectCommandDependencies &services) const
{
    return run(services, uuid, type, eventType, eventDate);
}

QCoro::Task<bool> ToggleObjectCompletionUseCase::callIn(Repositories &tx) const
{
    const Outcome outcome = co_await apply(tx, uuid, type, eventType, eventDate);
    co_return outcome.sendsUsageEvent &&outcome.eventType != EventType::completedProject;
}

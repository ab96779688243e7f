#include "core/domain/usecases/objects/toggle_repetition_skipped_use_case.h"

#include "core/domain/model/qv_event.h"
#include "core/domain/model/qv_task.h"
#include "core/domain/repository/event_repository.h"
#include "core/domain/repository/task_repository.h"
#include "core/domain/repository/transaction_runner.h"
#include "core/domain/util/data_change_notifier.h"
#include "core/domain/util/date_time_ext.h"
#include "core/domain/util/repetition_helper.h"

namespace {

// Whether an event was written: without a day, a series whose every occurrence is done or skipped
// has nothing left to skip.
QCoro::Task<bool> store(Repositories &tx, QString taskUuid, bool isSkipped,
                        std::optional<QDateTime> eventDate)
{
    EventRepository &events = tx.events();
    QDateTime date;
    if (eventDate) {
        date = *eventDate;
    } else {
        const std::optional<QVTask> task = co_await tx.tasks().getTask(taskUuid);
        if (!task)
            throw UnsupportedOperationException(QStringLiteral("Task not found: ") + taskUuid);
        const QList<QVEvent> done = co_await events.getEventsByObject(taskUuid);
        const RepetitionHelper helper;
        date = helper.getFirstRepetitionDate(done, *task);
        const std::optional<QDateTime> last = helper.getRepetitionDeadlineDateByTask(*task);
        if (last && DateTimeExt::startOfDay(date) > *last)
            co_return false;
    }
    const QDateTime day = DateTimeExt::startOfDay(date);
    co_await events.deleteEventFor(day, taskUuid);
    QVEvent event;
    event.objectUuid = taskUuid;
    event.type = isSkipped ? QVEventType::cancelled : QVEventType::skipped;
    event.date = day;
    event.isSynced = false;
    co_await events.saveEvent(event);
    co_return true;
}

QCoro::Task<> run(ObjectCommandDependencies services, QString taskUuid, bool isSkipped,
                  std::optional<QDateTime> eventDate)
{
    const bool written = co_await services.transactions->transaction(
        TransactionRunner::Function<bool>([taskUuid, isSkipped, eventDate](Repositories &tx) {
            return store(tx, taskUuid, isSkipped, eventDate);
        }));
    if (written)
        services.changes->notify(DataChange(QVObjectType::event));
}

} // namespace

ToggleRepetitionSkippedUseCase::ToggleRepetitionSkippedUseCase(ObjectCommandDependencies services,
                                                               QString taskUuid_, bool isSkipped_,
                                                               std::optional<QDateTime> eventDate_)
    : taskUuid(std::move(taskUuid_))
    , isSkipped(isSkipped_)
    , eventDate(std::move(eventDate_))
    , m_services(std::move(services))
{ }

QCoro::Task<> ToggleRepetitionSkippedUseCase::exec() const
{
    return run(m_services, taskUuid, isSkipped, eventDate);
}

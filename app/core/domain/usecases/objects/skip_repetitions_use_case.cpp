#include "core/domain/usecases/objects/skip_repetitions_use_case.h"

#include "core/domain/model/qv_event.h"
#include "core/domain/model/qv_task.h"
#include "core/domain/repository/event_repository.h"
#include "core/domain/repository/task_repository.h"
#include "core/domain/repository/transaction_runner.h"
#include "core/domain/util/data_change_notifier.h"
#include "core/domain/util/date_time_ext.h"
#include "core/domain/util/repetition_helper.h"

#include <QtCore/QHash>

namespace {

QCoro::Task<> skip(Repositories &tx, QString taskUuid, QDateTime date)
{
    const std::optional<QVTask> task = co_await tx.tasks().getTask(taskUuid);
    if (!task)
        throw UnsupportedOperationException(QStringLiteral("Task not found: ") + taskUuid);
    if (!task->repetition || !task->endDate || !task->startDate)
        co_return;
    EventRepository &events = tx.events();
    QHash<QDateTime, QVEventType> typeByDay;
    for (const QVEvent &event : co_await events.getEventsByObject(
             taskUuid, { QVEventType::completed, QVEventType::skipped, QVEventType::cancelled }))
        typeByDay.insert(DateTimeExt::startOfDay(event.date), event.type);

    const RepetitionHelper helper;
    const std::optional<QDateTime> lastDay = helper.getRepetitionDeadlineDateByTask(*task);
    QDateTime current = *task->endDate;
    for (int step = 0; step < RepetitionHelper::kMaxSteps && current.isValid() && current < date; ++step) {
        const QDateTime day = DateTimeExt::startOfDay(current);
        if (lastDay && day > *lastDay)
            break;
        const auto existing = typeByDay.constFind(day);
        if (existing == typeByDay.constEnd() || *existing == QVEventType::cancelled) {
            if (existing != typeByDay.constEnd())
                co_await events.deleteEventFor(day, taskUuid);
            QVEvent event;
            event.objectUuid = taskUuid;
            event.type = QVEventType::skipped;
            event.date = day;
            event.isSynced = false;
            co_await events.saveEvent(event);
        }
        const QDateTime next = helper.getNextRepetitionDate(current, *task);
        if (!next.isValid() || next <= current)
            break;
        current = next;
    }
}

QCoro::Task<> run(ObjectCommandDependencies services, QString taskUuid, QDateTime date, bool notify)
{
    co_await services.transactions->transaction(
        TransactionRunner::Action([taskUuid, date](Repositories &tx) { return skip(tx, taskUuid, date); }));
    if (notify)
        services.changes->notify(DataChange(QVObjectType::event));
}

} // namespace

SkipRepetitionsUseCase::SkipRepetitionsUseCase(ObjectCommandDependencies services, QString taskUuid_,
                                               QDateTime date_, bool notify_)
    : taskUuid(std::move(taskUuid_))
    , date(std::move(date_))
    , notify(notify_)
    , m_services(std::move(services))
{ }

QCoro::Task<> SkipRepetitionsUseCase::exec() const
{
    return run(m_services, taskUuid, date, notify);
}

QCoro::Task<> SkipRepetitionsUseCase::skipIn(Repositories &tx, QString taskUuid, QDateTime date)
{
    return skip(tx, std::move(taskUuid), std::move(date));
}

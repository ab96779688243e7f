/*
 * Marks an object as deleted, clears away its timings and checklist, and then tells the rest of
 * the app. The work is split in two: remove does all the writes inside a transaction, and
 * announceDeletion sends the usage event and the change notice. exec runs both in that order
 * through run. A caller with its own transaction uses removeIn, commits, and then calls announce
 * only if removeIn returned true.
 */
#include "core/domain/usecases/objects/delete_object_usecase.h"

#include "core/domain/model/qv_object.h"
#include "core/domain/model/qv_timing.h"
#include "core/domain/repository/checklist_repository.h"
#include "core/domain/repository/timing_repository.h"
#include "core/domain/repository/transaction_runner.h"
#include "core/domain/usecases/objects/changed_fields.h"
#include "core/domain/usecases/objects/repository_getter_mixin.h"
#include "core/domain/util/data_change_notifier.h"
#include "core/domain/util/date_time_ext.h"

namespace {

QCoro::Task<bool> remove(Repositories &tx, QString uuid, QVObjectType type)
{
    const std::unique_ptr<ObjectRepository> repository = repositoryByType(tx, type);
    const std::shared_ptr<QVObject> object = co_await repository->getObject(uuid);
    if (!object)
        co_return false;
    // The favourite flag is tested before it is cleared below, so its name is recorded only when
    // the mark really changes.
    if (object->isFavorite)
        recordChangedFields(*object, { field_names::state, field_names::favorite });
    else
        recordChangedFields(*object, { field_names::state });
    object->state = QVObjectState::deleted;
    object->changedDate = co_await tx.clock().now();
    object->isFavorite = false;
    // The id returned by the save is the key for the timings and checklist items that follow;
    // those are not looked up by uuid.
    const qint64 internalId = co_await repository->saveObject(*object);

    TimingRepository &timings = tx.timings();
    // A running timing is closed before the bulk deletion, so it has a stop date by then. One time
    // value serves as both its stop and its change date.
    if (const std::optional<QVTiming> running = co_await timings.getActiveTiming(internalId, type)) {
        const QDateTime now = DateTimeExt::nowWithoutMilliseconds();
        co_await timings.saveTiming(
            running->copyWith({ .changedDate = now, .isSynced = false, .stopDate = now }));
    }
    co_await timings.deleteAllTimings(internalId, type);
    if (type == QVObjectType::task)
        co_await tx.checklists().deleteAllChecklists(internalId);
    co_return true;
}

// Kinds without a usage event give an empty result; announceDeletion then skips the event but
// still sends the change notice.
std::optional<AnalyticsEventType> usageEventOf(QVObjectType type)
{
    switch (type) {
    case QVObjectType::folder:
        return AnalyticsEventType::categoryDeletion;
    case QVObjectType::context:
        return AnalyticsEventType::contextDeletion;
    case QVObjectType::project:
        return AnalyticsEventType::projectDeletion;
    case QVObjectType::task:
        return AnalyticsEventType::taskDeletion;
    default:
        return std::nullopt;
    }
}

void announceDeletion(const ObjectCommandDependencies &services, const QString &uuid, QVObjectType type)
{
    if (const std::optional<AnalyticsEventType> event = usageEventOf(type))
        services.usageEvent(*event);
    services.changes->notify(DataChange(type, uuid));
}

QCoro::Task<> run(ObjectCommandDependencies services, QString uuid, QVObjectType type)
{
    // A missing object gives false, so neither the event nor the notice is sent for it.
    const bool deleted = co_await services.transactions->transaction<bool>(
        TransactionRunner::Function<bool>([uuid, type](Repositories &tx) { return remove(tx, uuid, type); }));
    if (deleted)
        announceDeletion(services, uuid, type);
}

} // namespace

DeleteObjectUsecase::DeleteObjectUsecase(ObjectCommandDependencies services, QString uuid_,
                                         QVObjectType type_)
    : uuid(std::move(uuid_))
    , type(type_)
    , m_services(std::move(services))
{ }

QCoro::Task<> DeleteObjectUsecase::exec() const
{
    return run(m_services, uuid, type);
}

QCoro::Task<bool> DeleteObjectUsecase::removeIn(Repositories &tx) const
{
    return remove(tx, uuid, type);
}

void DeleteObjectUsecase::announce() const
{
    announceDeletion(m_services, uuid, type);
}

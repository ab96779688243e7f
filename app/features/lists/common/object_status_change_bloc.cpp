/*
 * Turns menu events into runs of SetObjectStatusUseCase. Cancelling and archiving go straight to
 * the command, while activation first reads the object, then walks up its chain of parents, and
 * runs the command only if that walk finds no cancelled parent. A refusal is the one case that
 * emits a state. The walk is static and works on copies of its arguments, so it needs no live
 * holder.
 */
#include "features/lists/common/object_status_change_bloc.h"

#include "core/domain/containers/qv_containers.h"
#include "core/domain/model/qv_object.h"
#include "core/domain/repository/transaction_runner.h"
#include "core/domain/usecases/objects/repository_getter_mixin.h"
#include "core/domain/usecases/objects/set_object_status_use_case.h"

#include <QtCore/QSet>

namespace {

// Gives no value for an object that carries no status. Such a value differs from every status, so
// the parent walk stops at that object.
std::optional<QVObjectStatus> statusOf(const QVObject &object)
{
    if (const auto *status = dynamic_cast<const QVObjectStatusContainer *>(&object))
        return status->objectStatus;
    return std::nullopt;
}

} // namespace

ObjectStatusChangeBloc::ObjectStatusChangeBloc(ObjectCommandDependencies services, QObject *parent)
    : Bloc(ObjectStatusChangeState {}, parent)
    , m_services(std::move(services))
{ }

QCoro::Task<> ObjectStatusChangeBloc::onEvent(ObjectStatusChangeEvent event)
{
    if (auto *cancel = std::get_if<OSCCancelEvent>(&event)) {
        co_await SetObjectStatusUseCase(m_services, cancel->objectUuid, cancel->objectType,
                                        QVObjectStatus::cancelled)
            .exec();
    } else if (auto *archive = std::get_if<OSCArchiveEvent>(&event)) {
        co_await SetObjectStatusUseCase(m_services, archive->objectUuid, archive->objectType,
                                        QVObjectStatus::archived)
            .exec();
    } else if (auto *activateEvent = std::get_if<OSCActivateEvent>(&event)) {
        co_await activate(std::move(*activateEvent));
    }
}

// Everything used after the first co_await is a local copy, because the holder may be destroyed
// while the coroutine is suspended; only the emit needs the holder, hence the guarded pointer.
QCoro::Task<> ObjectStatusChangeBloc::activate(OSCActivateEvent event)
{
    const QPointer<ObjectStatusChangeBloc> self(this);
    const ObjectCommandDependencies services = m_services;
    // Stays unset when the object isn't found; the parent check is then skipped and the command
    // still runs.
    std::optional<QString> parentUuid;
    {
        const std::unique_ptr<ObjectRepository> repository =
            repositoryByType(services.transactions->repositories(), event.objectType);
        if (const std::shared_ptr<QVObject> object = co_await repository->getObject(event.objectUuid))
            parentUuid = object->parentUuid;
    }
    if (parentUuid && !parentUuid->isEmpty()) {
        std::shared_ptr<const CancelledParentInfo> report =
            co_await findCancelledParent(services, event.objectType, *parentUuid);
        if (report) {
            if (self)
                self->emit(ObjectStatusChangeState { std::move(report) });
            co_return;
        }
    }
    co_await SetObjectStatusUseCase(services, event.objectUuid, event.objectType,
                                    QVObjectStatus::defaultStatus)
        .exec();
}

// Climbs only while each ancestor is cancelled and remembers the last one. For a task in cancelled
// project P, inside cancelled folder F, inside active folder G, the report names F. If P is active
// the result is none, even when F is cancelled.
QCoro::Task<std::shared_ptr<const CancelledParentInfo>>
ObjectStatusChangeBloc::findCancelledParent(ObjectCommandDependencies services, QVObjectType type,
                                            QString parentUuid)
{
    Repositories &repositories = services.transactions->repositories();
    // A task's parent is a project, a project's or folder's parent a folder.
    QVObjectType parentType = type == QVObjectType::task ? QVObjectType::project : QVObjectType::folder;
    std::optional<QString> uuid = parentUuid;
    std::shared_ptr<QVObject> highest;
    QVObjectType highestType = parentType;
    // Uuids already climbed through: if A's parent is B and B's parent is A, the second visit to A
    // ends the loop.
    QSet<QString> visited;
    while (uuid && !uuid->isEmpty() && !visited.contains(*uuid)) {
        visited.insert(*uuid);
        const std::unique_ptr<ObjectRepository> repository = repositoryByType(repositories, parentType);
        std::shared_ptr<QVObject> ancestor = co_await repository->getObject(*uuid);
        if (!ancestor || statusOf(*ancestor) != QVObjectStatus::cancelled)
            break;
        // The type is saved before parentType moves on to the next level, so the report pairs the
        // object with its own type.
        highest = ancestor;
        highestType = parentType;
        parentType = ancestor->parentType();
        uuid = ancestor->parentUuid;
    }
    if (!highest)
        co_return std::shared_ptr<const CancelledParentInfo>();
    co_return std::make_shared<const CancelledParentInfo>(
        CancelledParentInfo { highestType, type, highest->uuid, highest->title });
}

#pragma once

#include "core/domain/model/cancelled_parent_info.h"
#include "core/domain/usecases/objects/object_command_dependencies.h"
#include "core/presentation/bloc/bloc.h"
#include "features/lists/common/object_status_change_event.h"

#include <memory>

// The app-wide holder's state: the report of the last refused activation, or none. Two states are
// equal only when they hold the same report, so each refusal is a new state.
struct ObjectStatusChangeState
{
    std::shared_ptr<const CancelledParentInfo> cancelledObjectInfo;

    friend bool operator==(const ObjectStatusChangeState &, const ObjectStatusChangeState &) = default;
};

// Cancels, archives and re-activates tasks, projects and folders for the context menus. A
// re-activation while the object's parent is cancelled is refused: nothing changes and the state
// names the highest cancelled container above it. A successful change publishes nothing (the lists
// learn of it from the change broadcast). Events are handled one at a time, in order.
class ObjectStatusChangeBloc : public Bloc<ObjectStatusChangeEvent, ObjectStatusChangeState>
{
    Q_OBJECT

public:
    explicit ObjectStatusChangeBloc(ObjectCommandDependencies services, QObject *parent = nullptr);

    // The report for activating the object of `type` whose parent is `parentUuid`, or none when
    // that parent is not cancelled. A parent loop ends the walk.
    static QCoro::Task<std::shared_ptr<const CancelledParentInfo>>
    findCancelledParent(ObjectCommandDependencies services, QVObjectType type, QString parentUuid);

protected:
    QCoro::Task<> onEvent(ObjectStatusChangeEvent event) override;

private:
    QCoro::Task<> activate(OSCActivateEvent event);

    ObjectCommandDependencies m_services;
};

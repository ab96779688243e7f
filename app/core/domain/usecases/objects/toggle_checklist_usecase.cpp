#include "core/domain/usecases/objects/toggle_checklist_usecase.h"

#include "core/domain/model/qv_checklist.h"
#include "core/domain/repository/checklist_repository.h"
#include "core/domain/repository/transaction_runner.h"
#include "core/domain/usecases/objects/changed_fields.h"
#include "core/domain/util/data_change_notifier.h"

namespace {

QCoro::Task<bool> toggle(Repositories &tx, QString uuid)
{
    ChecklistRepository &checklists = tx.checklists();
    std::optional<QVChecklist> item = co_await checklists.getChecklist(uuid);
    if (!item)
        co_return false;
    recordChangedFields(*item, { field_names::state });
    item->changedDate = co_await tx.clock().now();
    item->state = item->state == QVObjectState::completed ? QVObjectState::active : QVObjectState::completed;
    item->isSynced = false;
    co_await checklists.saveChecklist(*item);
    co_return true;
}

QCoro::Task<> run(ObjectCommandDependencies services, QString uuid)
{
    const bool toggled = co_await services.transactions->transaction<bool>(
        TransactionRunner::Function<bool>([uuid](Repositories &tx) { return toggle(tx, uuid); }));
    if (toggled)
        services.changes->notify(DataChange(QVObjectType::checklist, uuid));
}

} // namespace

ToggleChecklistUsecase::ToggleChecklistUsecase(ObjectCommandDependencies services, QString checklistUuid_)
    : checklistUuid(std::move(checklistUuid_))
    , m_services(std::move(services))
{ }

QCoro::Task<> ToggleChecklistUsecase::exec() const
{
    return run(m_services, checklistUuid);
}

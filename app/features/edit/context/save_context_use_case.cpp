#include "features/edit/context/save_context_use_case.h"

#include "core/domain/repository/context_repository.h"
#include "core/domain/repository/repositories.h"
#include "core/domain/util/data_change_notifier.h"
#include "core/domain/util/uuid_generator.h"
#include "features/edit/context/object_save_steps.h"

namespace {

struct Request
{
    QString title;
    std::optional<QString> memo;
    std::optional<QString> parentUuid;
    bool isFavorite = false;
    std::optional<QVContext> edited;
};

struct Outcome
{
    QVContext context;
    bool written = false;
};

QCoro::Task<> write(Repositories &tx, Request request, std::shared_ptr<Outcome> outcome)
{
    const QDateTime now = co_await tx.clock().now();
    QVContext context;
    if (request.edited) {
        context = *request.edited;
    } else {
        context.type = QVContextType::standard;
        context.iconId = 0;
        context.state = QVObjectState::active;
        context.isFavorite = false;
        context.uuid = newUuidV4();
        context.creationDate = now;
    }
    outcome->context = context;
    const QVObject *stored = request.edited ? &*request.edited : nullptr;
    if (!object_save_steps::applyEdit(context, stored, request.title, request.memo, request.parentUuid,
                                      request.isFavorite, now))
        co_return;
    context.internalId = co_await tx.contexts().saveContext(context);
    outcome->context = context;
    outcome->written = true;
}

} // namespace

SaveContextUseCase::SaveContextUseCase(std::shared_ptr<TransactionRunner> transactions, QString title,
                                       std::optional<QString> memo, std::optional<QString> parentUuid,
                                       bool isFavorite, std::optional<QVContext> context)
    : m_transactions(std::move(transactions))
    , m_title(std::move(title))
    , m_memo(std::move(memo))
    , m_parentUuid(std::move(parentUuid))
    , m_isFavorite(isFavorite)
    , m_context(std::move(context))
{ }

QCoro::Task<QVContext> SaveContextUseCase::call() const
{
    const bool isNew = !m_context;
    const std::shared_ptr<TransactionRunner> transactions = m_transactions;
    const auto outcome = std::make_shared<Outcome>();
    const Request request { m_title, m_memo, m_parentUuid, m_isFavorite, m_context };
    co_await transactions->transaction(TransactionRunner::Action(
        [request, outcome](Repositories &tx) { return write(tx, request, outcome); }));
    if (outcome->written)
        DataChangeNotifier::notifyListeners(QVObjectType::context,
                                            isNew ? EventType::createContext : EventType::none);
    co_return outcome->context;
}

/*
 * Supplies what is particular to contexts in a save: how a blank one is made and which repository
 * call stores it. The shared save function does the rest, from the transaction to the
 * announcement.
 */
#include "features/edit/context/save_context_use_case.h"

#include "core/domain/repository/context_repository.h"
#include "core/domain/util/uuid_generator.h"
#include "features/edit/context/object_save_steps.h"

SaveContextUseCase::SaveContextUseCase(ObjectCommandDependencies commands, QString title,
                                       std::optional<QString> memo, std::optional<QString> parentUuid,
                                       bool isFavorite, std::optional<QVContext> context)
    : m_commands(std::move(commands))
    , m_title(std::move(title))
    , m_memo(std::move(memo))
    , m_parentUuid(std::move(parentUuid))
    , m_isFavorite(isFavorite)
    , m_context(std::move(context))
{ }

QCoro::Task<QVContext> SaveContextUseCase::call() const
{
    object_save_steps::Storage<QVContext> storage {
        .makeNew =
            [](const QDateTime &now) {
                QVContext context;
                context.type = QVContextType::standard;
                context.iconId = 0;
                context.state = QVObjectState::active;
                // Only a start value: applyEdit puts the requested flag over it before the context
                // is stored.
                context.isFavorite = false;
                context.uuid = newUuidV4();
                context.creationDate = now;
                return context;
            },
        .store = [](Repositories &tx,
                    const QVContext &context) { return tx.contexts().saveContext(context); },
        .type = QVObjectType::context,
        .creation = EventType::createContext,
    };
    // The request is filled by position, and memo and parent uuid have the same type, so swapping
    // them would still compile. Members are copied, so the task does not depend on this object.
    return object_save_steps::save<QVContext>(
        m_commands, { m_title, m_memo, m_parentUuid, m_isFavorite, m_context }, std::move(storage));
}

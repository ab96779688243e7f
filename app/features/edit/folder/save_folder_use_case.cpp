#include "features/edit/folder/save_folder_use_case.h"

#include "core/domain/repository/folder_repository.h"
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
    std::optional<QVFolder> edited;
};

struct Outcome
{
    QVFolder folder;
    bool written = false;
};

QCoro::Task<> write(Repositories &tx, Request request, std::shared_ptr<Outcome> outcome)
{
    const QDateTime now = co_await tx.clock().now();
    QVFolder folder;
    if (request.edited) {
        folder = *request.edited;
    } else {
        folder.objectStatus = QVObjectStatus::defaultStatus;
        folder.shareType = QVShareType::personal;
        folder.iconId = 0;
        folder.state = QVObjectState::active;
        folder.isFavorite = false;
        folder.uuid = newUuidV4();
        folder.creationDate = now;
    }
    outcome->folder = folder;
    const QVObject *stored = request.edited ? &*request.edited : nullptr;
    if (!object_save_steps::applyEdit(folder, stored, request.title, request.memo, request.parentUuid,
                                      request.isFavorite, now))
        co_return;
    folder.internalId = co_await tx.folders().saveFolder(folder);
    outcome->folder = folder;
    outcome->written = true;
}

} // namespace

SaveFolderUseCase::SaveFolderUseCase(std::shared_ptr<TransactionRunner> transactions, QString title,
                                     std::optional<QString> memo, std::optional<QString> parentUuid,
                                     bool isFavorite, std::optional<QVFolder> folder)
    : m_transactions(std::move(transactions))
    , m_title(std::move(title))
    , m_memo(std::move(memo))
    , m_parentUuid(std::move(parentUuid))
    , m_isFavorite(isFavorite)
    , m_folder(std::move(folder))
{ }

QCoro::Task<QVFolder> SaveFolderUseCase::call() const
{
    const bool isNew = !m_folder;
    const std::shared_ptr<TransactionRunner> transactions = m_transactions;
    const auto outcome = std::make_shared<Outcome>();
    const Request request { m_title, m_memo, m_parentUuid, m_isFavorite, m_folder };
    co_await transactions->transaction(TransactionRunner::Action(
        [request, outcome](Repositories &tx) { return write(tx, request, outcome); }));
    if (outcome->written)
        DataChangeNotifier::notifyListeners(QVObjectType::folder,
                                            isNew ? EventType::createFolder : EventType::none);
    co_return outcome->folder;
}

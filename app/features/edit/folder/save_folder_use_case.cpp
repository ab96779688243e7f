/*
 * Supplies the parts of a save that are special to folders: how a new one starts out, where it is
 * stored and how it is announced. The shared save steps do the rest with these parts and the
 * editor's values.
 */
#include "features/edit/folder/save_folder_use_case.h"

#include "core/domain/repository/folder_repository.h"
#include "core/domain/util/uuid_generator.h"
#include "features/edit/context/object_save_steps.h"

SaveFolderUseCase::SaveFolderUseCase(ObjectCommandDependencies commands, QString title,
                                     std::optional<QString> memo, std::optional<QString> parentUuid,
                                     bool isFavorite, std::optional<QVFolder> folder)
    : m_commands(std::move(commands))
    , m_title(std::move(title))
    , m_memo(std::move(memo))
    , m_parentUuid(std::move(parentUuid))
    , m_isFavorite(isFavorite)
    , m_folder(std::move(folder))
{ }

QCoro::Task<QVFolder> SaveFolderUseCase::call() const
{
    // The functions capture nothing, so they stay valid after call() has returned its task.
    object_save_steps::Storage<QVFolder> storage {
        .makeNew =
            [](const QDateTime &now) {
                QVFolder folder;
                folder.objectStatus = QVObjectStatus::defaultStatus;
                folder.shareType = QVShareType::personal;
                folder.iconId = 0;
                folder.state = QVObjectState::active;
                // A starting value; the editor's own choice goes along with the other fields
                // below.
                folder.isFavorite = false;
                folder.uuid = newUuidV4();
                folder.creationDate = now;
                return folder;
            },
        .store = [](Repositories &tx, const QVFolder &folder) { return tx.folders().saveFolder(folder); },
        .type = QVObjectType::folder,
        .creation = EventType::createFolder,
    };
    // The fields are copied, since call() is const and leaves the use case unchanged.
    return object_save_steps::save<QVFolder>(
        m_commands, { m_title, m_memo, m_parentUuid, m_isFavorite, m_folder }, std::move(storage));
}

/*
 * Imports a drop kind by kind, each through its own use case, and awaits each before the next
 * starts. The sound and a single change notice for the whole drop come last, so an exception from
 * an import skips both.
 */
#include "features/shared/file_drop/file_drop_bloc.h"

#include "core/domain/util/data_change_notifier.h"
#include "core/presentation/app/app_error_zone.h"
#include "features/lists/common/file_dropped_sound_usecase.h"
#include "features/shared/file_drop/save_files_usecase.h"

FileDropBloc::FileDropBloc(FileImportDependencies services, QObject *parent)
    : Bloc(FileDropState {}, parent)
    , m_services(std::move(services))
    , m_playSound([settings = m_services.settings] {
        // Runs detached, so the change notice does not wait for the sound.
        AppErrorZone::runDetached(FileDroppedSoundUsecase().exec(settings));
    })
{ }

QCoro::Task<> FileDropBloc::onEvent(FileDropEvent event)
{
    if (event.files.isEmpty())
        co_return;
    for (const Category &category : categorizeFiles(event.files)) {
        if (category.second.isEmpty())
            continue;
        SaveFilesUsecase import(m_services);
        import.files = category.second;
        import.fileType = category.first;
        // A folder is passed as fileFolderUuid and not as a parent, because the use case links
        // attachments to tasks only.
        if (event.parentType == QVObjectType::fileFolder) {
            if (event.fileFolderType && fitsFolder(category.first, *event.fileFolderType))
                import.fileFolderUuid = event.parentUuid;
        } else {
            import.parentUuid = event.parentUuid;
            import.parentType = event.parentType;
        }
        co_await import.exec();
    }
    if (m_playSound)
        m_playSound();
    // At the top of a folder kind there is a type but no uuid, so the notice stays with resource
    // alone.
    DataChange change(QVObjectType::resource);
    if (event.parentType && event.parentUuid)
        change.add(*event.parentType, *event.parentUuid);
    m_services.changes->notify(change);
}

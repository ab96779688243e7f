#pragma once

#include "core/domain/file_storage/platform_file_data.h"
#include "core/domain/model/qv_enums.h"
#include "core/presentation/bloc/bloc.h"
#include "features/shared/file_drop/file_categorizer_mixin.h"
#include "features/shared/file_drop/file_import_dependencies.h"

#include <QtCore/QList>

#include <optional>

// Files dropped somewhere: on a task (`task` and its uuid), on a file folder (`fileFolder`, its uuid
// and kind; no uuid at the top of a kind), or on no target (no parent).
struct FileDropEvent
{
    QList<PlatformFileData> files;
    std::optional<QVObjectType> parentType;
    std::optional<QString> parentUuid;
    std::optional<QVFileFolderType> fileFolderType;

    static FileDropEvent dropFiles(QList<PlatformFileData> files,
                                   std::optional<QVObjectType> parentType = std::nullopt,
                                   std::optional<QString> parentUuid = std::nullopt,
                                   std::optional<QVFileFolderType> fileFolderType = std::nullopt)
    {
        return { std::move(files), parentType, std::move(parentUuid), fileFolderType };
    }
};

// The holder never changes state; it only imports.
struct FileDropState
{
    friend bool operator==(const FileDropState &, const FileDropState &) = default;
};

// The one holder of the program that imports dropped files of every kind, one kind after the
// other (audio, image, video, file): onto a task they are linked to it, onto a file folder those of
// the folder's kind go into it (others outside any folder). Afterwards it plays the drop sound and
// announces the parent's type (`resource` without parent). A failing import ends the event there
// and reaches the program's handler of uncaught errors.
class FileDropBloc : public Bloc<FileDropEvent, FileDropState>, public FileCategorizerMixin
{
    Q_OBJECT

public:
    explicit FileDropBloc(FileImportDependencies services, QObject *parent = nullptr);

    // The sound after a finished drop; tests replace it.
    void setDropSound(std::function<void()> playSound) { m_playSound = std::move(playSound); }

protected:
    QCoro::Task<> onEvent(FileDropEvent event) override;

private:
    FileImportDependencies m_services;
    std::function<void()> m_playSound;
};

#pragma once

#include "core/domain/model/qv_file_folder.h"
#include "core/presentation/bloc/bloc.h"
#include "features/lists/files/file_folder_state.h"
#include "features/shared/files/files_dependencies.h"
#include "features/shared/files/resource_list_type.h"

#include <optional>

class Repositories;

// The kind of folder and the attachment types of a list type; `all` has none and fails with this.
class NoFolderKindException : public QVException
{
public:
    using QVException::QVException;
};

// The state holder of the file-folder dialog: a new folder (inside `parentFolderUuid` unless the
// user picks another parent) or an edited one. Nothing is written before `save`: then, in one
// transaction, the folder (with its changed fields recorded) and the attachments added to or taken
// out of it; afterwards `fileFolder` is announced.
class FileFolderBloc : public Bloc<FileFolderEvent, FileFolderState>
{
    Q_OBJECT

public:
    FileFolderBloc(FilesDependencies services, std::optional<QVFileFolder> editedFolder,
                   ResourceListType listType, std::optional<QString> parentFolderUuid,
                   QObject *parent = nullptr);

    static QVFileFolderType folderTypeOf(ResourceListType listType);
    // The attachment types the dialog shows for a list type.
    static QList<QVResourceType> shownTypesOf(ResourceListType listType);
    // The attachment kind its picker offers (file, media or audio).
    static ResourceListType pickerTypeOf(ResourceListType listType);

    const std::optional<QVFileFolder> &editedFolder() const { return m_editedFolder; }
    ResourceListType listType() const { return m_listType; }

protected:
    QCoro::Task<> onEvent(FileFolderEvent event) override;

private:
    QCoro::Task<> init();
    void filesAdded(const QList<ResourceFileContainer> &files);
    void fileDetached(const QString &uuid);
    QCoro::Task<> save();
    static QCoro::Task<> saveIn(Repositories &tx, QVFileFolder folder, bool isNew,
                                std::optional<QString> chosenParent, QList<ResourceFileContainer> added,
                                QList<QVResource> takenOut);
    FileFolderState withFiles() const;

    FilesDependencies m_services;
    std::optional<QVFileFolder> m_editedFolder;
    ResourceListType m_listType;
    std::optional<QString> m_parentFolderUuid;
    QList<ResourceFileContainer> m_files;
    QList<ResourceFileContainer> m_added;
    QList<QVResource> m_takenOut;
};

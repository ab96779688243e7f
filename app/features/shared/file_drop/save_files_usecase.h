#pragma once

#include "core/common/qv_exception.h"
#include "core/domain/file_storage/platform_file_data.h"
#include "core/domain/model/qv_enums.h"
#include "features/shared/file_drop/file_import_dependencies.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>

#include <memory>
#include <optional>

class Repositories;

// Turns files into attachments: each file's content digest is the attachment's uuid; a new (or
// deleted) content is kept in the attachment store and its record saved (a deleted record is
// revived in its row); known content is left as it is. Each file is read once: it is digested
// while it is copied, and the copy of known content is deleted again. With a task as parent each attachment
// is linked to the task (once) and the task marked changed for sync, in one transaction per file.
//
// The caller sets the fields and awaits `exec`. Nothing is announced: the caller notifies the
// change that fits its screen. Imports run one at a time in the whole program.
class SaveFilesUsecase
{
public:
    explicit SaveFilesUsecase(FileImportDependencies services);

    QList<PlatformFileData> files;
    std::optional<QString> parentUuid;
    std::optional<QVObjectType> parentType;
    AttachedFileType fileType = AttachedFileType::file;
    std::optional<QString> fileFolderUuid;

    // Files without a source are skipped. Fails with ParentTaskNotFoundException, before any
    // file is copied, when the parent task does not exist; errors of the store and the database
    // end the import (files handled before stay imported).
    QCoro::Task<> exec();

    // The name shown for a file: `displayFileName`, else the file's name with "&" as "_".
    static QString shownName(const PlatformFileData &file);
    // The name a file is stored under at `now`: the whole seconds, "_", the file name with "&",
    // "/", "\" and NUL as "_"; cut in its stem (extension kept) to at most 255 UTF-8 bytes.
    static QString storedNameFor(const QDateTime &now, const QString &fileName);

    static QVResourceType resourceTypeOf(AttachedFileType type);

    // A file copied into the store and digested, ready to be recorded.
    struct PreparedFile
    {
        PlatformFileData source;
        QVResourceType type = QVResourceType::file;
        QString digest;
        // The copy made for it; none when the content was stored already (the copy is gone).
        std::optional<QString> storedName;
        qint64 size = 0;
    };
    // For callers that record attachments inside a transaction of their own: the copy step, run
    // outside it while the caller holds the import turn (FileImportQueue). None when the file
    // cannot be read.
    static QCoro::Task<std::optional<PreparedFile>>
    prepareFile(FileImportDependencies services, PlatformFileData file, QVResourceType type, QDateTime now);
    // The record step inside the caller's transaction: creates, revives or reuses the attachment
    // record of a prepared file and answers its row id. The copy is then no longer needed when the
    // content was stored meanwhile (`copyUnused`).
    static QCoro::Task<qint64> recordIn(Repositories &tx, PreparedFile file, QDateTime now,
                                        std::shared_ptr<bool> copyUnused = {});

private:
    QCoro::Task<> importOne(PlatformFileData file, QVResourceType type, std::optional<QString> taskUuid);
    QCoro::Task<> linkToTask(qint64 resourceId, QString taskUuid);

    FileImportDependencies m_services;
};

// The task that files were to be added to does not exist (any more).
class ParentTaskNotFoundException : public QVException
{
public:
    using QVException::QVException;
};

#pragma once

#include "features/shared/files/files_dependencies.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

// Deletes a file folder with everything in it, deepest folders first: each folder's active
// attachments (unlinked from their owners, which are marked changed for sync, and saved as deleted)
// and then the folder itself (saved as deleted). All of it is one transaction, so a failure half
// way changes nothing; the stored files are removed after the commit. A folder that does not exist
// is no error. Notifies nobody.
class DeleteFileFolderUsecase
{
public:
    DeleteFileFolderUsecase(FilesDependencies services, QString fileFolderUuid);

    QString fileFolderUuid;

    QCoro::Task<> exec();

private:
    FilesDependencies m_services;
};

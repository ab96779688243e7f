#pragma once

#include "core/domain/model/resource_file_container.h"
#include "features/shared/files/files_dependencies.h"

#include <qcoro/qcorotask.h>

// Deletes one attachment: in one transaction it is unlinked from every owner (each marked changed
// for sync) and saved as deleted (the record stays, with its metadata and folder); after the
// commit its stored file is removed. A failure before the commit changes nothing.
class DeleteResourceUsecase
{
public:
    explicit DeleteResourceUsecase(FilesDependencies services);

    ResourceFileContainer rfContainer;

    QCoro::Task<> exec();

private:
    FilesDependencies m_services;
};

#pragma once

#include "features/shared/files/files_services.h"
#include "features/shared/files/resource_list_type.h"

#include <qcoro/qcorotask.h>

// The number of active attachments per type.
class GetResourceCountUseCase
{
public:
    explicit GetResourceCountUseCase(FilesServices services);
    QCoro::Task<ResourceCountResult> call() const;

private:
    FilesServices m_services;
};

// The summed size of the active attachments per type.
class GetResourceSizeUseCase
{
public:
    explicit GetResourceSizeUseCase(FilesServices services);
    QCoro::Task<ResourceSizeResult> call() const;

private:
    FilesServices m_services;
};

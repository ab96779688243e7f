#pragma once

#include "features/shared/files/files_dependencies.h"
#include "features/shared/files/resource_list_type.h"

#include <qcoro/qcorotask.h>

// The number of active attachments per type.
class GetResourceCountUseCase
{
public:
    explicit GetResourceCountUseCase(FilesDependencies services);
    QCoro::Task<ResourceCountResult> call() const;

private:
    FilesDependencies m_services;
};

// The summed size of the active attachments per type.
class GetResourceSizeUseCase
{
public:
    explicit GetResourceSizeUseCase(FilesDependencies services);
    QCoro::Task<ResourceSizeResult> call() const;

private:
    FilesDependencies m_services;
};

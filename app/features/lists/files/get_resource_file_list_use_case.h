#pragma once

#include "core/domain/model/resource_file_container.h"
#include "features/shared/files/files_dependencies.h"
#include "features/shared/files/resource_list_type.h"

#include <QtCore/QList>
#include <qcoro/qcorotask.h>

// The attachments of one task (by its row id) of one type, newest change first. `all` and `media`
// give nothing.
class GetResourceFileListUseCase
{
public:
    explicit GetResourceFileListUseCase(FilesDependencies services);
    QCoro::Task<QList<ResourceFileContainer>> call(ResourceListType listType, qint64 taskInternalId) const;

private:
    FilesDependencies m_services;
};

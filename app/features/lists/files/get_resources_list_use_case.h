#pragma once

#include "core/presentation/widgets/lists/list_info.h"
#include "features/shared/files/files_dependencies.h"
#include "features/shared/files/resource_list_type.h"

#include <QtCore/QDateTime>
#include <qcoro/qcorotask.h>

#include <optional>

// The active attachments of a list type as rows, newest change first, in one section per month of
// the change ("March, 2025" in the app's language). Either wherever they are filed, or (by folder)
// directly in one file folder / outside any folder. Keep the object alive until `call` completes.
class GetResourcesListUseCase
{
public:
    explicit GetResourcesListUseCase(FilesDependencies services);
    static GetResourcesListUseCase byFileFolder(FilesDependencies services,
                                                std::optional<QString> fileFolderUuid);

    // `showOnlyAvailableLocally`: attachments whose file is not in the store give no row (and open
    // no section).
    QCoro::Task<ListInfo> call(ResourceListType listType, bool showOnlyAvailableLocally = false) const;

    // The section title of a change date: the stand-alone month name and the year in `locale`,
    // first letter upper case, the rest lower case.
    static QString monthTitle(const QDateTime &changedDate, const QString &locale);

private:
    FilesDependencies m_services;
    bool m_byFolder = false;
    std::optional<QString> m_fileFolderUuid;
};

/*
 * Builds the sectioned rows of an attachment list. `call` starts the store listing, reads the
 * records with the query that fits the folder setting, and then joins the two. Decoding and row
 * making are packed into one closure that runs in place for short lists and on another thread for
 * long ones. `rowsOf` does the grouping in a single pass and relies on the containers arriving
 * sorted by change date.
 */
#include "features/lists/files/get_resources_list_use_case.h"

#include "core/common/localization/localization.h"
#include "core/common/run_off_thread.h"
#include "core/domain/file_storage/file_storage.h"
#include "core/domain/model/qv_resource.h"
#include "core/domain/repository/resource_repository.h"
#include "core/domain/repository/transaction_runner.h"
#include "core/presentation/widgets/lists/list_item_info.h"
#include "features/shared/files/resource_containers.h"

#include <QtCore/QHash>
#include <QtCore/QLocale>
#include <qcoro/qcorofuture.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Makes a row of the given type that shares ownership of its container.
template<typename Row> std::shared_ptr<Row> rowOf(ResourceFileContainer container)
{
    auto row = std::make_shared<Row>();
    row->uuid = container.resource->uuid;
    row->title = container.fileData.fileName;
    // This comes last because the move empties `container`, from which the uuid and title above
    // are copied.
    row->data = std::make_shared<const ResourceFileContainer>(std::move(container));
    return row;
}

// Lists of up to this many rows are made where they are asked for.
constexpr qsizetype kRowsInPlace = 256;

// The rows and month sections of attachments in list order.
ListInfo rowsOf(QList<ResourceFileContainer> containers, ResourceListType listType,
                bool showOnlyAvailableLocally, const QString &locale)
{
    // Months run from 1 to 12, so the keys never collide: December 2024 is 24300, January 2025 is
    // 24301 and March 2025 is 24303.
    QHash<int, QString> monthTitles; // by year * 12 + month
    ListInfo info;
    for (ResourceFileContainer &container : containers) {
        if (showOnlyAvailableLocally && !container.isLocal)
            continue;
        const QDate day = container.resource->changedDate.toLocalTime().date();
        auto cached = monthTitles.constFind(day.year() * 12 + day.month());
        if (cached == monthTitles.constEnd())
            cached = monthTitles.insert(
                day.year() * 12 + day.month(),
                GetResourcesListUseCase::monthTitle(container.resource->changedDate, locale));
        // The reference points into the hash, not into the container, so it survives the moves
        // below. It must not be kept past the next insertion.
        const QString &title = *cached;
        // A section starts at the number of rows made so far: three March rows followed by
        // February give sections at 0 and 3. Only the last section is compared, so an unsorted
        // list would open the same month twice.
        if (info.sections.isEmpty() || info.sections.last().id != title)
            info.sections.append({ title, title, int(info.items.size()) });
        switch (listType) {
        case ResourceListType::file:
            info.items.append(rowOf<FileItemInfo>(std::move(container)));
            break;
        case ResourceListType::audio:
            info.items.append(rowOf<AudioItemInfo>(std::move(container)));
            break;
        case ResourceListType::image:
        case ResourceListType::video:
        case ResourceListType::media: {
            auto row = rowOf<ImageItemInfo>(std::move(container));
            row->sectionId = title;
            info.items.append(row);
            break;
        }
        case ResourceListType::all:
            break;
        }
    }
    return info;
}

} // namespace

GetResourcesListUseCase::GetResourcesListUseCase(FilesDependencies services)
    : m_services(std::move(services))
{ }

// The flag is set apart from the uuid because no uuid has a meaning here: with the flag it asks
// for attachments outside any folder, without it the folder plays no part.
GetResourcesListUseCase GetResourcesListUseCase::byFileFolder(FilesDependencies services,
                                                              std::optional<QString> fileFolderUuid)
{
    GetResourcesListUseCase useCase(std::move(services));
    useCase.m_byFolder = true;
    useCase.m_fileFolderUuid = std::move(fileFolderUuid);
    return useCase;
}

QString GetResourcesListUseCase::monthTitle(const QDateTime &changedDate, const QString &locale)
{
    // The month is taken in local time, as for the key in `rowsOf`. If the two differed, a change
    // near midnight at a month's end could cache the wrong title for a key.
    const QDate day = changedDate.toLocalTime().date();
    const QString text = QLocale(locale).standaloneMonthName(day.month(), QLocale::LongFormat) +
        QStringLiteral(", ") + QString::number(day.year()).rightJustified(4, QLatin1Char('0'));
    return text.left(1).toUpper() + text.mid(1).toLower();
}

QCoro::Task<ListInfo> GetResourcesListUseCase::call(ResourceListType listType,
                                                    bool showOnlyAvailableLocally) const
{
    const QList<QVResourceType> kinds = resourceTypesOf(listType);
    if (kinds.isEmpty())
        co_return ListInfo {};
    const FilesDependencies services = m_services;
    // The store is listed while the records are read.
    QCoro::Task<std::shared_ptr<const FileStorage::Listing>> listing = services.storage->listFiles();
    ResourceRepository &resources = services.transactions->repositories().resources();
    QList<QVResource> found;
    if (m_byFolder && m_fileFolderUuid)
        found = co_await resources.getResourcesByFileFolderUuid(*m_fileFolderUuid, kinds);
    else if (m_byFolder)
        found = co_await resources.getRootResources(kinds);
    else if (kinds.size() == 1)
        found = co_await resources.getResourcesByType(kinds.first());
    else
        found = co_await resources.getResourcesByTypes(kinds);
    const std::shared_ptr<const FileStorage::Listing> files = co_await std::move(listing);

    const QString locale = Localization::locale();
    // Counted before the closure below moves the records out of `found`.
    const qsizetype count = found.size();
    // Holds its own copies and shared pointers and does not use this object, so it can run on
    // another thread. It gives its records away when called, so it can be called only once.
    auto rows = [found = std::move(found), files, listType, showOnlyAvailableLocally, locale]() mutable {
        return rowsOf(
            ResourceContainers::decodeAll(std::move(found), ResourceContainers::Date::change, *files),
            listType, showOnlyAvailableLocally, locale);
    };
    if (count <= kRowsInPlace)
        co_return rows();
    // A long list is sorted, decoded, looked up and made into rows in one step off the UI thread.
    co_return co_await runOffThread(std::move(rows));
}

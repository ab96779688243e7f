/*
 * Stores file folders and shapes the lists that are read back. A save stamps the record with the
 * clock's time and writes it straight to the data source, without opening a transaction. Lists
 * that need a type or an order go through filtered(), which awaits the data source's task and
 * works on the result in memory.
 */
#include "core/data/repository/file_folder_data_repository.h"

#include "core/data/database/database_errors.h"
#include "core/data/database/tree_objects_query.h"
#include "core/data/datasource/data_source.h"
#include "core/data/repository/failed_task.h"
#include "core/domain/model/qv_file_folder.h"

#include <algorithm>

FileFolderDataRepository::FileFolderDataRepository(std::shared_ptr<DataSource> dataSource)
    : m_dataSource(std::move(dataSource))
{
    // The constructor's parameter is empty after the move above, hence the use of the member.
    initNowCorrector(m_dataSource->serverClock());
}

FileFolderDataRepository::FileFolderDataRepository(std::shared_ptr<DataSource> dataSource, ServerClock clock)
    : m_dataSource(std::move(dataSource))
{
    m_clock = std::move(clock);
}

QCoro::Task<qint64> FileFolderDataRepository::saveFolder(QVFileFolder folder)
{
    // Copies the data source and the clock into the coroutine, so the save can finish without the
    // repository.
    return save(m_dataSource, m_clock, std::move(folder));
}

QCoro::Task<qint64> FileFolderDataRepository::save(std::shared_ptr<DataSource> source, ServerClock clock,
                                                   QVFileFolder folder)
{
    // No cascade: the caller removes the contents.
    folder.isSynced = false;
    folder.changedDate = co_await clock.now();
    co_return co_await source->saveObject(folder);
}

// Takes over a read already requested from the data source. With no type and oldestFirst false,
// the list comes back unchanged.
QCoro::Task<QList<QVFileFolder>> FileFolderDataRepository::filtered(QCoro::Task<QList<QVFileFolder>> read,
                                                                    std::optional<QVFileFolderType> type,
                                                                    bool oldestFirst)
{
    QList<QVFileFolder> folders = co_await std::move(read);
    // Removal keeps the order of what remains. An empty type means folders of every type, not
    // folders without one.
    if (type)
        folders.removeIf([type](const QVFileFolder &folder) { return folder.type != *type; });
    // The sort is stable, so folders with equal creation dates stay in the order the data source
    // gave. Dates of 3, 1 and 3 become 1, 3, 3, with the two 3s in their former order.
    if (oldestFirst)
        std::stable_sort(folders.begin(), folders.end(), [](const QVFileFolder &a, const QVFileFolder &b) {
            return a.creationDate < b.creationDate;
        });
    co_return folders;
}

QCoro::Task<std::optional<QVFileFolder>> FileFolderDataRepository::getFolder(QString uuid)
{
    return m_dataSource->getObject<QVFileFolder>(std::move(uuid));
}

QCoro::Task<QList<QVFileFolder>> FileFolderDataRepository::getFoldersByUuids(QStringList uuids)
{
    return m_dataSource->getObjectsByUuids<QVFileFolder>(std::move(uuids), { QVObjectState::active });
}

QCoro::Task<QList<QVFileFolder>> FileFolderDataRepository::getAllFolders(std::optional<QVFileFolderType> type)
{
    // Keeps the data source's order, unlike the root and parent lists below.
    return filtered(m_dataSource->getAllObjects<QVFileFolder>({ QVObjectState::active }), type, false);
}

QCoro::Task<QList<std::shared_ptr<const QVFileFolder>>> FileFolderDataRepository::getTreeFolders()
{
    // Awaited here and not simply returned: the query is a temporary that lives until the end of
    // this statement, so it outlasts the work it started.
    co_return co_await TreeObjectsQuery(m_dataSource->executor(), { enumCode(QVObjectState::active) })
        .fileFolders();
}

QCoro::Task<QList<QVFileFolder>> FileFolderDataRepository::getRootFolders(QVFileFolderType type)
{
    return filtered(m_dataSource->getRootObjects<QVFileFolder>({ QVObjectState::active }), type, true);
}

QCoro::Task<QList<QVFileFolder>> FileFolderDataRepository::getFoldersByParent(QString folderUuid)
{
    // Takes sub-folders of every type, since only the root list is asked for by type.
    return filtered(
        m_dataSource->getObjectsByParent<QVFileFolder>(std::move(folderUuid), { QVObjectState::active }, {}),
        std::nullopt, true);
}

QCoro::Task<qint64> FileFolderDataRepository::saveObject(const QVBaseObject &object)
{
    // A null result means another type of object. saveFolder receives a copy, so the caller's
    // object need not outlive the call.
    if (const auto *folder = dynamic_cast<const QVFileFolder *>(&object))
        return saveFolder(*folder);
    return failedTask<qint64>(std::make_exception_ptr(UnimplementedError(
        QStringLiteral("File folder storage cannot save %1").arg(enumText(object.objectType())))));
}

QCoro::Task<std::optional<QVFileFolder>> FileFolderDataRepository::getObject(QString uuid)
{
    return getFolder(std::move(uuid));
}

QCoro::Task<std::optional<QVFileFolder>> FileFolderDataRepository::getObjectById(qint64 internalId)
{
    return m_dataSource->getObjectById<QVFileFolder>(internalId);
}

QCoro::Task<QList<QVFileFolder>> FileFolderDataRepository::getObjectsByUuids(QStringList uuids)
{
    return getFoldersByUuids(std::move(uuids));
}

QCoro::Task<QStringList> FileFolderDataRepository::getParentUuidBreadcrumb(QString uuid)
{
    return m_dataSource->getParentBreadcrumb(std::move(uuid), QVObjectType::fileFolder,
                                             QStringLiteral("uuid"));
}

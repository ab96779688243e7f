#pragma once

#include "core/data/database/db_executor.h"
#include "core/data/database/kept_reads.h"
#include "core/data/database/object_getter.h"
#include "core/data/database/object_queries.h"
#include "core/data/database/query_support.h"
#include "core/data/database/tree_queries.h"
#include "core/domain/model/qv_enums.h"
#include "core/domain/model/task_list_head.h"

#include <QtConcurrent/QtConcurrentRun>
#include <QtCore/QHash>
#include <QtCore/QStringList>
#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

#include <exception>
#include <utility>

namespace data_source_detail {
// Parent id -> the objects of the rows (which carry "parent_id"), in row order, made on a worker
// thread: such reads bring thousands of rows. A failure reaches the caller.
template<typename T> QCoro::Task<QHash<qint64, QList<T>>> byParentOffThread(QList<QVariantMap> rows)
{
    std::pair<QHash<qint64, QList<T>>, std::exception_ptr> made =
        co_await QtConcurrent::run([rows = std::move(rows)] {
            std::pair<QHash<qint64, QList<T>>, std::exception_ptr> result;
            try {
                LocalTimeCache times;
                const LocalTimeCache::Scope scope(times);
                for (const QVariantMap &row : rows)
                    result.first[row.value(QStringLiteral("parent_id")).toLongLong()].append(
                        ObjectGetter<T>::toObject(row));
            } catch (...) {
                result.second = std::current_exception();
            }
            return result;
        });
    if (made.second)
        std::rethrow_exception(made.second);
    co_return std::move(made.first);
}
} // namespace data_source_detail

class KeptAcrossWrites;
class QVContext;
class QVFolder;
class QVProject;
class QVTask;
class ReadMemo;

// The data source's reads along the object tree and the context links. Each builds its query on
// the executor current at the call (the open transaction, else the database) and runs it once.
class DataSourceTreeReads
{
public:
    virtual ~DataSourceTreeReads() = default;
    virtual DbExecutor executor() const = 0;

    // The children of the parent with the uuid; contexts and attachment folders ignore `statuses`.
    template<typename T>
    QCoro::Task<QList<T>> getObjectsByParent(QString parentUuid, QList<QVObjectState> states,
                                             QList<QVObjectStatus> statuses);
    // The tasks of `getObjectsByParent`, the one-off ones as keys (see task_keys) and the recurring
    // ones whole, in the order of `getObjectsByParent`. These key reads, like the two below, are kept
    // for the data version they were read at outside a transaction.
    QCoro::Task<QList<QVTask>> getTaskKeysByParent(QString parentUuid, QList<QVObjectState> states,
                                                   QList<QVObjectStatus> statuses);
    // See TaskRepository::getTaskHeadByParent.
    QCoro::Task<TaskListHead> getTaskHeadByParent(QString parentUuid, QList<QVObjectStatus> openStatuses,
                                                  QList<QVObjectStatus> statuses,
                                                  std::optional<QVSortingType> type, QStringList named,
                                                  qsizetype rows);
    // See TaskRepository::getTaskHeadWithoutPriority.
    QCoro::Task<TaskListHead> getTaskHeadWithoutPriority(qsizetype rows);
    // See TaskRepository::getTaskHeadByContext.
    QCoro::Task<TaskListHead> getTaskHeadByContext(QString contextUuid, std::optional<QVSortingType> type,
                                                   QStringList named, qsizetype rows);
    // See TaskRepository::getNoContextTaskHead.
    QCoro::Task<std::optional<TaskListHead>> getNoContextTaskHead(qsizetype rows);
    // Parent internal id -> its children with the default status in the states (tasks); parents
    // without children are missing.
    template<typename T>
    QCoro::Task<QHash<qint64, QList<T>>>
    getObjectsByParents(QList<qint64> parentIds,
                        QList<QVObjectState> states = { QVObjectState::active, QVObjectState::completed });
    // The active recurring tasks with the default status of the projects (by internal id) whose rule
    // has a count of occurrences.
    QCoro::Task<QList<QVTask>> getEndingSeriesByParents(QList<qint64> parentIds);
    // The `field` ("title" or "uuid") of the object and its ancestors, outermost first; empty when
    // there is no such object.
    QCoro::Task<QStringList> getParentBreadcrumb(QString uuid, QVObjectType type, QString field);
    QCoro::Task<QHash<QString, QStringList>> getParentBreadcrumbList(QStringList uuids, QVObjectType type,
                                                                     QString field);
    QCoro::Task<QList<QVContext>> getContextsByUuids(QStringList uuids, QList<QVObjectState> states);
    // The tasks of `getObjectsByContext` in its order, the one-off ones as keys (see task_keys) and
    // the recurring ones whole; with "no_context", all whole.
    QCoro::Task<QList<QVTask>> getTaskKeysByContext(QString contextUuid, QList<QVObjectState> states);
    // Tasks or projects linked to the context itself, or with "no_context" to no existing context;
    // archived ones are left out.
    template<typename T>
    QCoro::Task<QList<T>> getObjectsByContext(QString contextUuid, QList<QVObjectState> states);
    // The active favourites of a kind, any status.
    template<typename T> QCoro::Task<QList<T>> getFavoriteObjects();
    // Tasks or projects with the default status and no priority context (never the inbox or the
    // one-step-actions project).
    template<typename T>
    QCoro::Task<QList<T>> getObjectsWithoutPriority(QList<QVObjectState> states = { QVObjectState::active });
    // The active tasks of `getObjectsWithoutPriority` in its order, the one-off ones as keys (see
    // task_keys) and the recurring ones whole.
    QCoro::Task<QList<QVTask>> getTaskKeysWithoutPriority();
    QCoro::Task<QHash<QString, qint64>> getProjectIconIdMap(QStringList projectUuids);
    // The tasks of the uuids in the states, by uuid: the whole tasks of a list's first screen. Kept
    // across writes of other tables; after writes of a few tasks only those are read again.
    QCoro::Task<QHash<QString, QVTask>> getTasksMappedByUuid(QStringList uuids, QList<QVObjectState> states);

    // The objects of a kind as the side tree and the pickers show them (see TreeObjectsQuery). Read
    // outside a transaction, they are kept while their tables are not written, so a picker that
    // opens again after writes of other kinds finds the same list (the same objects) at once.
    QCoro::Task<QList<std::shared_ptr<const QVFolder>>>
    getTreeFolders(QList<QVObjectState> states, std::optional<QList<QVObjectStatus>> statuses);
    QCoro::Task<QList<std::shared_ptr<const QVProject>>>
    getTreeProjects(QList<QVObjectState> states, std::optional<QList<QVObjectStatus>> statuses);
    QCoro::Task<QList<std::shared_ptr<const QVContext>>> getTreeContexts(QList<QVObjectState> states);

private:
    template<typename T>
    QCoro::Task<QList<std::shared_ptr<const T>>> treeObjects(QList<QVObjectState> states,
                                                             std::optional<QList<QVObjectStatus>> statuses);

    // The lists' task keys and heads, kept while none of the tables they read is written: a list
    // opened again after writes of other kinds (folders, timings, checklists) finds them at once.
    // A few lists, as each may hold tens of thousands of tasks.
    static constexpr qsizetype kKeptKeyLists = 4;
    // Up to this many written rows of a kept tree's objects are read again alone.
    static constexpr qsizetype kMendedTreeRows = 64;
    // The same for the tasks of a first screen.
    static constexpr qsizetype kMendedTaskRows = 64;
    std::shared_ptr<KeptAcrossWrites> keptTaskLists();
    // The series of the lists' heads, apart from the heads: they outlast most task writes.
    std::shared_ptr<KeptAcrossWrites> keptHeadSeries();
    // Task lists kept for the data version only.
    std::shared_ptr<ReadMemo> keptKeys();
    // The head, the tasks a stored order names (unless the head holds every open task) and the
    // series, in one read, kept while their tables are not written.
    // The head is counted through `oneOffs`, kept across writes.
    QCoro::Task<TaskListHead> readTaskHead(DbExecutor current, task_keys::HeadRead head,
                                           KeptMatchCount::Match oneOffs, SqlStatement namedKeys,
                                           SqlStatement series, qsizetype rows, bool hasNamed,
                                           std::optional<SqlStatement> linkPlaces = std::nullopt);
    // The projects of getObjectsWithoutPriority, kept across writes of the tables they are not read
    // from (tasks and their links).
    QCoro::Task<QList<QVProject>> projectsWithoutPriority(QList<QVObjectState> states);
    // The numbers of the heads' one-off tasks.
    std::shared_ptr<KeptMatchCount> keptHeadCounts();
    // The heads' one-off rows, mended by the task rows written since.
    std::shared_ptr<KeptAcrossWrites> keptHeadOneOffs();

    // The tree objects, kept across writes to other tables.
    std::shared_ptr<KeptAcrossWrites> m_keptTrees;
    std::shared_ptr<KeptAcrossWrites> m_keptTaskLists;
    std::shared_ptr<KeptAcrossWrites> m_keptHeadSeries;
    std::shared_ptr<KeptMatchCount> m_keptHeadCounts;
    std::shared_ptr<KeptAcrossWrites> m_keptHeadOneOffs;
    std::shared_ptr<ReadMemo> m_keptKeys;
    // The breadcrumbs and icons of a first screen's rows.
    KeptReads m_keptExtras;
};

template<typename T>
QCoro::Task<QList<T>> DataSourceTreeReads::getObjectsByParent(QString parentUuid, QList<QVObjectState> states,
                                                              QList<QVObjectStatus> statuses)
{
    const ChildrenQuery query(objectTableOf<T>(), std::move(parentUuid), query_support::enumCodes(states),
                              executor(), query_support::enumCodes(statuses));
    co_return co_await ObjectGetter<T>::read(executor(), query.statement());
}

template<typename T>
QCoro::Task<QHash<qint64, QList<T>>> DataSourceTreeReads::getObjectsByParents(QList<qint64> parentIds,
                                                                              QList<QVObjectState> states)
{
    ChildrenMapQuery query(objectTableOf<T>(), std::move(parentIds), executor(),
                           query_support::enumCodes(states));
    co_return co_await data_source_detail::byParentOffThread<T>(co_await query.get());
}

template<typename T>
QCoro::Task<QList<T>> DataSourceTreeReads::getObjectsByContext(QString contextUuid,
                                                               QList<QVObjectState> states)
{
    const ContextObjectsQuery query(objectTableOf<T>(), std::move(contextUuid),
                                    query_support::enumCodes(states), executor());
    co_return co_await ObjectGetter<T>::read(executor(), query.statement());
}

template<typename T> QCoro::Task<QList<T>> DataSourceTreeReads::getFavoriteObjects()
{
    const FavoriteObjectsQuery query(objectTableOf<T>(), executor());
    co_return co_await ObjectGetter<T>::read(executor(), query.statement());
}

template<typename T>
QCoro::Task<QList<T>> DataSourceTreeReads::getObjectsWithoutPriority(QList<QVObjectState> states)
{
    if constexpr (std::is_same_v<T, QVProject>) {
        co_return co_await projectsWithoutPriority(std::move(states));
    } else {
        const ObjectsWithoutPriorityQuery query(objectTableOf<T>(), executor(),
                                                query_support::enumCodes(states));
        co_return co_await ObjectGetter<T>::read(executor(), query.statement());
    }
}

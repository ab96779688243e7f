#pragma once

#include "core/common/localization/localization.h"
#include "core/data/database/database_errors.h"
#include "core/data/database/db_executor.h"
#include "core/data/database/kept_reads.h"
#include "core/data/database/object_getter.h"
#include "core/data/database/object_queries.h"
#include "core/data/database/save_object.h"
#include "core/data/database/sql_generator.h"
#include "core/data/database/sync_queries.h"
#include "core/data/datasource/data_source_ai_dialogs.h"
#include "core/data/datasource/data_source_checklists.h"
#include "core/data/datasource/data_source_counts.h"
#include "core/data/datasource/data_source_date_reads.h"
#include "core/data/datasource/data_source_events.h"
#include "core/data/datasource/data_source_reminders.h"
#include "core/data/datasource/data_source_resources.h"
#include "core/data/datasource/data_source_sortings.h"
#include "core/data/datasource/data_source_timings.h"
#include "core/data/datasource/data_source_tree_reads.h"
#include "core/domain/model/qv_enum_traits.h"
#include "core/domain/model/qv_enums.h"

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <qcoro/qcorotask.h>

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

class QVBaseObject;
class QVEvent;
class QVObject;
class QVProject;
class QVTask;
class QVTiming;

// The one way into the local database (implemented by DatabaseDataSource).
//
// Transactions: `transaction(action)` hands the action a data source bound to the new transaction;
// everything the action does through that handle (and through repositories built over it) joins
// the transaction, and a `transaction` call on that handle simply runs its action inside it. A write
// started through any other handle while the transaction is open waits until it has ended; reads do
// not wait (see DatabaseDataSource).
//
// The reads and storage operations of the kinds come from the DataSource* bases; each runs on
// `executor()`.
class DataSource : public DataSourceTreeReads,
                   public DataSourceDateReads,
                   public DataSourceCounts,
                   public DataSourceChecklists,
                   public DataSourceResources,
                   public DataSourceTimings,
                   public DataSourceEvents,
                   public DataSourceReminders,
                   public DataSourceSortings,
                   public DataSourceAiDialogs
{
public:
    using TransactionAction = std::function<QCoro::Task<>(std::shared_ptr<DataSource>)>;
    template<typename R>
    using TransactionFunction = std::function<QCoro::Task<R>(std::shared_ptr<DataSource>)>;

    virtual ~DataSource() = default;

    // The database file.
    virtual QCoro::Task<bool> exists() = 0;
    virtual QCoro::Task<> init() = 0;
    virtual QCoro::Task<> close() = 0;
    // The file was opened for reading only, since it (or its folder) may not be written: every
    // write fails with the engine's read-only error.
    virtual bool isReadOnly() const { return false; }

    // Runs `action` in one transaction: committed when the action completes, rolled back when it
    // fails (the error then reaches the caller unchanged). Called on a handle that is already
    // bound to a transaction, the action joins it: no savepoint, no commit or rollback of its own.
    virtual QCoro::Task<> transaction(TransactionAction action) = 0;
    // The same for an action with a result.
    template<typename R> QCoro::Task<R> transaction(TransactionFunction<R> action);

    // Whether this handle is bound to a transaction.
    virtual bool isTransaction() const = 0;
    // Where this handle's statements run: its transaction, else the database.
    DbExecutor executor() const override = 0;
    // The server-corrected clock, reading the stored time difference through this handle.
    ServerClock serverClock() const override = 0;

    // The key-value configuration table. A key without a row reads as a null QVariant.
    virtual QCoro::Task<QVariant> getConfigValue(QString key) = 0;
    virtual QCoro::Task<> setConfigValue(QString key, QVariant value) = 0;

    // Removes all user data and restores the system objects; "Config" and "AiDialog" stay.
    virtual QCoro::Task<> clearData() = 0;

    // --- writing ---

    // Stores one object (insert without internal id, else update of its row) inside a transaction
    // (this handle's, else one of its own) and gives its internal id. Projects and tasks get their
    // context links rewritten. An update that finds no row with the object's internal id and uuid
    // fails with ObjectNotFoundException and writes nothing.
    QCoro::Task<qint64> saveObject(const QVBaseObject &object);
    // The same from a row map (see row_mappers); `contextUuids` for projects and tasks.
    virtual QCoro::Task<qint64> saveObjectRow(QVObjectType type, ColumnMap row, QStringList contextUuids) = 0;
    // Writes the same `columns` of many stored objects of one kind (rows of row_mappers,
    // matched by internal id and uuid) in one batch of a few statements: for changes that touch
    // many rows at once. No repository rules, no context links; objects not stored yet are skipped.
    QCoro::Task<> updateObjectColumns(QVObjectType type, QStringList columns, QList<ColumnMap> rows);

    // Stores many objects of one kind as `saveObject` stores each, in order, in one round trip to
    // the database; gives their internal ids in order. The first failing object fails the call.
    QCoro::Task<QList<qint64>> saveObjects(QVObjectType type, const QList<const QVBaseObject *> &objects);
    virtual QCoro::Task<QList<qint64>> saveObjectRows(QVObjectType type, std::vector<ObjectRow> rows) = 0;
    // For each event in order: removes the stored events of its object and day (as `deleteEventFor`)
    // and stores it; one round trip for all of them.
    QCoro::Task<> replaceEvents(QList<QVEvent> events);

    // --- reads by identity and whole lists (any state unless states are given) ---

    template<typename T> QCoro::Task<std::optional<T>> getObject(QString uuid);
    template<typename T> QCoro::Task<std::optional<T>> getObjectById(qint64 internalId);
    // The stored objects with these uuids, in any state, by uuid (one statement).
    template<typename T> QCoro::Task<QHash<QString, T>> getObjectsByUuid(QStringList uuids);
    template<typename T>
    QCoro::Task<QList<T>> getObjectsByUuids(QStringList uuids, QList<QVObjectState> states);
    // Folders, contexts, projects and tasks; any other type gives absent without a query.
    QCoro::Task<std::shared_ptr<QVObject>> getObjectByType(QVObjectType type, QString uuid);
    // An absent `statuses` means no status condition; an empty one matches nothing.
    template<typename T>
    QCoro::Task<QList<T>> getAllObjects(QList<QVObjectState> states,
                                        std::optional<QList<QVObjectStatus>> statuses = std::nullopt);
    // Objects without a parent; folders and projects with the status default or cancelled.
    template<typename T> QCoro::Task<QList<T>> getRootObjects(QList<QVObjectState> states);
    // Context uuid -> internal id.
    QCoro::Task<QHash<QString, qint64>> getInternalIds(QStringList uuids);

    // --- synchronisation support ---

    // The unsynchronised objects of a kind. Folders, contexts, projects and checklist items come
    // after their ancestors; timings come by parent kind: folder, project, context, task.
    template<typename T> QCoro::Task<QList<T>> getObjectsToSync();
    // Marks the objects as synchronised (true) or not; the first failing update fails the call.
    QCoro::Task<> setSyncFlag(bool flag, QVObjectType type, QStringList uuids);
    // Moves the creation, change (and completion) dates of the unsynchronised objects of a kind
    // (folder, context, project, task) by `seconds`; the system objects stay.
    QCoro::Task<> adjustObjectTimestamps(QVObjectType type, qint64 seconds);

private:
    template<typename R>
    static QCoro::Task<> storeResult(TransactionFunction<R> action, std::shared_ptr<DataSource> source,
                                     std::shared_ptr<std::optional<R>> result)
    {
        result->emplace(co_await action(std::move(source)));
    }

    // A project by its uuid, as a list's first screen reads it.
    KeptReads m_keptObjects;
};

namespace data_source_detail {
QList<int> stateCodes(const QList<QVObjectState> &states);
QList<int> statusCodes(const QList<QVObjectStatus> &statuses);
// The objects of many rows of one kind, made on a worker thread (a failure reaches the caller).
QCoro::Task<std::vector<std::any>> objectsOffThread(QVObjectType type, QList<QVariantMap> rows);
} // namespace data_source_detail

template<typename T> QCoro::Task<std::optional<T>> DataSource::getObject(QString uuid)
{
    if constexpr (std::is_same_v<T, QVTiming>) {
        TimingQuery query(executor(), std::move(uuid));
        const std::optional<QVariantMap> row = co_await query.get();
        if (!row)
            co_return std::nullopt;
        co_return ObjectGetter<T>::toObject(*row);
    } else if constexpr (std::is_same_v<T, QVProject>) {
        const DbExecutor current = executor();
        // A built-in project's title is shown in the interface language.
        const KeptTableRead<std::optional<T>> kept = m_keptObjects.read<std::optional<T>>(
            current, QStringLiteral("project:") + Localization::locale() + QLatin1Char(':') + uuid,
            { QStringLiteral("Project"), QStringLiteral("Folder"), QStringLiteral("Contexts_Projects"),
              QStringLiteral("Context") });
        if (std::optional<std::optional<T>> found = kept.find())
            co_return std::move(*found);
        ObjectQuery query(objectTableOf<T>(), std::move(uuid), current);
        const std::optional<QVariantMap> row = co_await query.get();
        co_return kept.keep(row ? std::optional<T>(ObjectGetter<T>::toObject(*row)) : std::nullopt);
    } else {
        ObjectQuery query(objectTableOf<T>(), std::move(uuid), executor());
        const std::optional<QVariantMap> row = co_await query.get();
        if (!row)
            co_return std::nullopt;
        co_return ObjectGetter<T>::toObject(*row);
    }
}

template<typename T> QCoro::Task<std::optional<T>> DataSource::getObjectById(qint64 internalId)
{
    ObjectQuery query = ObjectQuery::byCustomField(objectTableOf<T>(), internalId, executor());
    const std::optional<QVariantMap> row = co_await query.get();
    if (!row)
        co_return std::nullopt;
    co_return ObjectGetter<T>::toObject(*row);
}

template<typename T> QCoro::Task<QHash<QString, T>> DataSource::getObjectsByUuid(QStringList uuids)
{
    QHash<QString, T> objects;
    if (uuids.isEmpty())
        co_return objects;
    QList<QVariantMap> rows;
    if constexpr (std::is_same_v<T, QVTiming>) {
        TimingsByUuidQuery query(executor(), std::move(uuids));
        rows = co_await query.get();
    } else {
        ObjectsByUuidQuery query(objectTableOf<T>(), std::move(uuids), executor());
        rows = co_await query.get();
    }
    std::vector<std::any> read =
        co_await data_source_detail::objectsOffThread(ObjectKind<T>::type, std::move(rows));
    objects.reserve(qsizetype(read.size()));
    for (std::any &entry : read) {
        T object = std::any_cast<T>(std::move(entry));
        QString uuid = object.uuid;
        objects.insert(std::move(uuid), std::move(object));
    }
    co_return objects;
}

template<typename T>
QCoro::Task<QList<T>> DataSource::getObjectsByUuids(QStringList uuids, QList<QVObjectState> states)
{
    const ObjectsQuery query = ObjectsQuery::byUuids(objectTableOf<T>(), std::move(uuids),
                                                     data_source_detail::stateCodes(states), executor());
    co_return co_await ObjectGetter<T>::read(executor(), query.statement());
}

template<typename T>
QCoro::Task<QList<T>> DataSource::getAllObjects(QList<QVObjectState> states,
                                                std::optional<QList<QVObjectStatus>> statuses)
{
    std::optional<QList<int>> statusCodes;
    if (statuses)
        statusCodes = data_source_detail::statusCodes(*statuses);
    const ObjectsQuery query(objectTableOf<T>(), data_source_detail::stateCodes(states), executor(),
                             statusCodes);
    co_return co_await ObjectGetter<T>::read(executor(), query.statement());
}

template<typename T> QCoro::Task<QList<T>> DataSource::getRootObjects(QList<QVObjectState> states)
{
    static_assert(!std::is_same_v<T, QVTask>, "Tasks always have a project");
    const ChildrenQuery query(objectTableOf<T>(), std::nullopt, data_source_detail::stateCodes(states),
                              executor());
    co_return co_await ObjectGetter<T>::read(executor(), query.statement());
}

template<typename T> QCoro::Task<QList<T>> DataSource::getObjectsToSync()
{
    const DbExecutor current = executor();
    if constexpr (std::is_same_v<T, QVTiming>) {
        QList<T> timings;
        for (QVObjectType parent :
             { QVObjectType::folder, QVObjectType::project, QVObjectType::context, QVObjectType::task }) {
            TimingsToSyncQuery query(enumCode(parent), current);
            timings += ObjectGetter<T>::toObjects(co_await query.get());
        }
        co_return timings;
    } else {
        constexpr QVObjectType type = ObjectKind<T>::type;
        constexpr bool withLevel = type != QVObjectType::task && type != QVObjectType::event &&
            type != QVObjectType::resource && type != QVObjectType::fileFolder;
        ObjectsToSync query(objectTableOf<T>(), withLevel, current);
        co_return ObjectGetter<T>::toObjects(co_await query.get());
    }
}

template<typename R> QCoro::Task<R> DataSource::transaction(TransactionFunction<R> action)
{
    auto result = std::make_shared<std::optional<R>>();
    co_await transaction(
        TransactionAction([action = std::move(action), result](std::shared_ptr<DataSource> source) {
            return storeResult<R>(action, std::move(source), result);
        }));
    co_return std::move(**result);
}

/*
 * Turns domain objects into row maps and hands them to the virtual row saves, and runs the
 * remaining updates and lookups on the handle's executor, so they join its transaction if it has
 * one. Long lists are converted on a worker thread in both directions, and the database work is
 * awaited outside that thread. A failed conversion travels back as a stored exception and is
 * rethrown in the awaiting coroutine, before anything is saved.
 */
#include "core/data/datasource/data_source.h"

#include "core/data/database/event_queries.h"
#include "core/data/database/object_kind.h"
#include "core/data/database/rows_update.h"
#include "core/data/database/save_object.h"
#include "core/data/mapper/row_mappers.h"
#include "core/domain/containers/qv_containers.h"
#include "core/domain/model/qv_context.h"
#include "core/domain/model/qv_event.h"
#include "core/domain/model/qv_folder.h"
#include "core/domain/model/qv_project.h"
#include "core/domain/model/qv_task.h"

#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

namespace data_source_detail {

QList<int> stateCodes(const QList<QVObjectState> &states)
{
    QList<int> codes;
    codes.reserve(states.size());
    for (QVObjectState state : states)
        codes.append(enumCode(state));
    return codes;
}

QList<int> statusCodes(const QList<QVObjectStatus> &statuses)
{
    QList<int> codes;
    codes.reserve(statuses.size());
    for (QVObjectStatus status : statuses)
        codes.append(enumCode(status));
    return codes;
}

QCoro::Task<std::vector<std::any>> objectsOffThread(QVObjectType type, QList<QVariantMap> rows)
{
    // The exception is carried as a value beside the result because QtConcurrent passes only
    // QException types through a future unchanged; anything else would reach the caller as a
    // different type.
    std::pair<std::vector<std::any>, std::exception_ptr> read =
        co_await QtConcurrent::run([type, rows = std::move(rows)] {
            std::pair<std::vector<std::any>, std::exception_ptr> result;
            try {
                result.first.reserve(size_t(rows.size()));
                for (const QVariantMap &row : rows)
                    result.first.push_back(row_mappers::objectOf(type, row));
            } catch (...) {
                result.second = std::current_exception();
            }
            return result;
        });
    if (read.second)
        std::rethrow_exception(read.second);
    // A member of a local variable is not moved implicitly, so without std::move the whole vector
    // would be copied.
    co_return std::move(read.first);
}

} // namespace data_source_detail

namespace {

// Lets a function that is not a coroutine report a caught error through its task: the exception is
// thrown again inside this coroutine and so surfaces where the caller awaits. The default value is
// returned only for a null error.
template<typename T> QCoro::Task<T> failed(std::exception_ptr error)
{
    if (error)
        std::rethrow_exception(error);
    co_return T {};
}

// Widens a typed read to the common base pointer; an object that was not found becomes a null
// pointer, not an error.
template<typename T> QCoro::Task<std::shared_ptr<QVObject>> shared(QCoro::Task<std::optional<T>> read)
{
    std::optional<T> object = co_await std::move(read);
    if (!object)
        co_return std::shared_ptr<QVObject>();
    co_return std::make_shared<T>(std::move(*object));
}

// The row maps of many objects, made on a worker thread so that a long list does not hold the UI
// thread; the caller keeps the objects alive until the save has completed.
QCoro::Task<QList<qint64>> saveObjectsOf(DataSource &source, QVObjectType type,
                                         QList<const QVBaseObject *> objects)
{
    std::pair<std::vector<ObjectRow>, std::exception_ptr> mapped =
        co_await QtConcurrent::run([objects = std::move(objects)] {
            std::pair<std::vector<ObjectRow>, std::exception_ptr> result;
            try {
                result.first.reserve(size_t(objects.size()));
                for (const QVBaseObject *object : objects) {
                    ObjectRow row { row_mappers::rowOf(*object), {} };
                    // A cross-cast finds the kinds that carry contexts; for other objects the list
                    // stays empty. Rows are appended in the order of the objects, which the order
                    // of the returned ids relies on.
                    if (const auto *contexts = dynamic_cast<const QVContextsContainer *>(object))
                        row.contextUuids = contexts->contextUuids;
                    result.first.push_back(std::move(row));
                }
            } catch (...) {
                result.second = std::current_exception();
            }
            return result;
        });
    // Rethrowing here means that one object that cannot be mapped stops the whole call before any
    // row is sent.
    if (mapped.second)
        std::rethrow_exception(mapped.second);
    co_return co_await source.saveObjectRows(type, std::move(mapped.first));
}

QCoro::Task<std::shared_ptr<QVObject>> absent()
{
    co_return std::shared_ptr<QVObject>();
}

} // namespace

// Deliberately not a coroutine: the object is mapped before the call returns, so the reference is
// not needed while the save runs and the caller may pass a temporary. A mapping error becomes a
// failed task, so callers meet it on awaiting like a database error.
QCoro::Task<qint64> DataSource::saveObject(const QVBaseObject &object)
{
    try {
        ColumnMap row = row_mappers::rowOf(object);
        QStringList contextUuids;
        if (const auto *contexts = dynamic_cast<const QVContextsContainer *>(&object))
            contextUuids = contexts->contextUuids;
        return saveObjectRow(object.objectType(), std::move(row), std::move(contextUuids));
    } catch (...) {
        return failed<qint64>(std::current_exception());
    }
}

QCoro::Task<> DataSource::updateObjectColumns(QVObjectType type, QStringList columns, QList<ColumnMap> rows)
{
    std::vector<SqlStatement> statements = updateRows(objectTableOf(type).tableName, columns, rows);
    if (!statements.empty())
        co_await executor().batch(std::move(statements));
}

QCoro::Task<QList<qint64>> DataSource::saveObjects(QVObjectType type,
                                                   const QList<const QVBaseObject *> &objects)
{
    return saveObjectsOf(*this, type, objects);
}

QCoro::Task<> DataSource::replaceEvents(QList<QVEvent> events)
{
    std::vector<ObjectRow> rows;
    rows.reserve(size_t(events.size()));
    for (const QVEvent &event : std::as_const(events)) {
        // The query is built only for its statement, which travels with the event's row instead of
        // being run here. With two events of one object and day in the list, the later one
        // therefore replaces the earlier.
        DeleteEventQuery earlier(event.objectUuid, event.date, executor());
        rows.push_back(ObjectRow { RowMapper<QVEvent>::toRow(event), {}, { earlier.statement() } });
    }
    co_await saveObjectRows(QVObjectType::event, std::move(rows));
}

QCoro::Task<std::shared_ptr<QVObject>> DataSource::getObjectByType(QVObjectType type, QString uuid)
{
    // Each case reads the concrete type, so the pointer refers to a complete folder, context,
    // project or task behind the base class.
    switch (type) {
    case QVObjectType::folder:
        return shared(getObject<QVFolder>(std::move(uuid)));
    case QVObjectType::context:
        return shared(getObject<QVContext>(std::move(uuid)));
    case QVObjectType::project:
        return shared(getObject<QVProject>(std::move(uuid)));
    case QVObjectType::task:
        return shared(getObject<QVTask>(std::move(uuid)));
    default:
        return absent();
    }
}

QCoro::Task<QHash<QString, qint64>> DataSource::getInternalIds(QStringList uuids)
{
    // The query is a local of this coroutine and so lives until its task has finished; returning
    // the task of `get()` directly would destroy the query on return.
    ObjectIdsQuery query(std::move(uuids), executor());
    co_return co_await query.get();
}

QCoro::Task<> DataSource::setSyncFlag(bool flag, QVObjectType type, QStringList uuids)
{
    SetSyncFlagQuery query(flag, objectTableOf(type), std::move(uuids), executor());
    co_await query.exec();
}

QCoro::Task<> DataSource::adjustObjectTimestamps(QVObjectType type, qint64 seconds)
{
    AdjustObjectTimestamps query(seconds, objectTableOf(type), executor());
    co_await query.exec();
}

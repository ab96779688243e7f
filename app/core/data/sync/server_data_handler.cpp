#include "core/data/sync/server_data_handler.h"

#include "core/data/api/api_event.h"
#include "core/data/api/wire_mappers.h"
#include "core/data/api/wire_reader.h"
#include "core/data/database/object_kind.h"
#include "core/data/database/task_resource_links.h"
#include "core/data/datasource/data_source.h"
#include "core/data/mapper/resource_field_table.h"
#include "core/data/sync/pending_writes.h"
#include "core/data/sync/stored_row.h"
#include "core/domain/model/field_names.h"
#include "core/domain/model/qv_enum_traits.h"
#include "core/domain/sync/server_clock.h"
#include "core/domain/sync/sync_config.h"
#include "core/domain/util/dates_validator.h"

#include <QtConcurrent/QtConcurrentRun>
#include <QtCore/QHash>
#include <QtCore/QJsonDocument>
#include <QtCore/QLoggingCategory>
#include <QtCore/QSet>
#include <qcoro/qcorofuture.h>

#include <algorithm>
#include <exception>
#include <type_traits>
#include <vector>

Q_LOGGING_CATEGORY(lcServerData, "qv.sync.serverdata")

namespace {

const QString kUuid = QStringLiteral("uuid");
// Records applied per round of reads and writes: large enough that a full download of 100,000
// objects costs a few hundred round trips to the database, small enough that the UI thread's share
// of one round stays far below a frame.
constexpr size_t kChunkSize = 500;
const QString kChangedDate = QStringLiteral("changed_date");
// The key of an attachment's uuid in its record, and in the attachment lists of task records.
constexpr FieldName kResourceUuid = field_table::wireNameOf<QVResource>(&QVResource::uuid);

QJsonArray listMember(const QJsonObject &reply, const QString &key)
{
    const QJsonValue value = reply.value(key);
    if (!value.isArray())
        throw WireFormatException(QStringLiteral("\"%1\" is not a list").arg(key));
    return value.toArray();
}

QJsonObject recordOf(const QJsonValue &value)
{
    if (!value.isObject())
        throw WireFormatException(QStringLiteral("A record is not a JSON object"));
    return value.toObject();
}

// What choosing between a received record and the stored copy needs of the stored copy, and the
// stored row that a winning record is compared with, so that only what changed is written.
struct LocalStamp
{
    qint64 internalId = 0;
    qint64 changedSeconds = 0;
    bool isSynced = false;
    std::shared_ptr<const StoredRow> row;
};

// The local object stays when it changed later, and also when it changed in the same second but
// was not sent yet: a delta brings back what this device sent in the last run, and a second edit
// within that second must not be lost to it.
bool keepsLocal(const LocalStamp &local, const QVSyncObject &received)
{
    const qint64 receivedSeconds = received.changedDate.toSecsSinceEpoch();
    return local.changedSeconds > receivedSeconds ||
        (local.changedSeconds == receivedSeconds && !local.isSynced);
}

// The stamps and stored rows of the stored copies of `uuids`, read as plain columns: building whole
// objects (and their local dates) only to compare change dates cost most of a delta's reads.
template<typename Object>
QCoro::Task<QHash<QString, LocalStamp>> localStamps(std::shared_ptr<DataSource> source, QStringList uuids)
{
    QHash<QString, LocalStamp> stamps;
    if (uuids.isEmpty())
        co_return stamps;
    if constexpr (std::is_same_v<Object, QVTiming>) {
        const QHash<QString, QVTiming> timings = co_await source->getObjectsByUuid<QVTiming>(uuids);
        for (const QVTiming &timing : timings)
            stamps.insert(timing.uuid,
                          LocalStamp { timing.internalId.value_or(0), timing.changedDate.toSecsSinceEpoch(),
                                       timing.isSynced, nullptr });
    } else {
        const QString list = QString::fromUtf8(
            QJsonDocument(QJsonArray::fromStringList(uuids)).toJson(QJsonDocument::Compact));
        const QList<std::shared_ptr<const StoredRow>> rows =
            co_await source->executor().readRows<std::shared_ptr<const StoredRow>>(
                SqlStatement { StoredRow::selectSql(objectTableOf<Object>()), { list } },
                [](const SqlRow &row) { return std::make_shared<const StoredRow>(StoredRow::fromSql(row)); });
        stamps.reserve(rows.size());
        for (const std::shared_ptr<const StoredRow> &row : rows) {
            const QVariant changed = row->columns.value(kChangedDate);
            const QVariant synced = row->columns.value(QStringLiteral("is_synced"));
            stamps.insert(row->columns.value(kUuid).toString(),
                          LocalStamp { row->columns.value(QStringLiteral("internal_id")).toLongLong(),
                                       changed.isNull() ? 0 : changed.toLongLong(),
                                       !synced.isNull() && synced.toLongLong() != 0, row });
        }
    }
    co_return stamps;
}

std::optional<qint64> secondsOf(const std::optional<QDateTime> &date)
{
    if (!date)
        return std::nullopt;
    return date->toSecsSinceEpoch();
}

// The objects of one list, or why a record could not be read.
template<typename Object> struct ReceivedList
{
    std::vector<ReceivedObject<Object>> objects;
    std::exception_ptr failure;
};

// Starts reading the records [begin, end) of a list on a worker thread, so that the UI thread only
// writes the objects. A full download holds up to hundreds of thousands of records: read in rounds,
// no round's objects take long to hand over (they are handed over by pointer) or to free.
template<typename Object>
QFuture<std::shared_ptr<ReceivedList<Object>>> startReading(QJsonArray records, qsizetype begin,
                                                            qsizetype end)
{
    return QtConcurrent::run([records = std::move(records), begin, end] {
        auto result = std::make_shared<ReceivedList<Object>>();
        try {
            result->objects.reserve(size_t(end - begin));
            for (qsizetype i = begin; i < end; ++i) {
                const QJsonObject json = recordOf(records.at(i));
                ReceivedObject<Object> received { wire_mappers::fromJson<Object>(json), std::nullopt };
                if constexpr (std::is_same_v<Object, QVTask>) {
                    // An absent or null list leaves the links as they are.
                    const QJsonValue resources = json.value(QStringLiteral("resources"));
                    if (resources.isArray())
                        received.resources = resources.toArray();
                }
                result->objects.push_back(std::move(received));
            }
        } catch (...) {
            result->failure = std::current_exception();
        }
        return result;
    });
}

// The events [begin, end) of a list read into their objects.
QCoro::Task<QList<QVEvent>> readEvents(QJsonArray records, qsizetype begin, qsizetype end)
{
    std::pair<QList<QVEvent>, std::exception_ptr> read =
        co_await QtConcurrent::run([records = std::move(records), begin, end] {
            std::pair<QList<QVEvent>, std::exception_ptr> result;
            try {
                for (qsizetype i = begin; i < end; ++i) {
                    const ApiEvent record = ApiEvent::fromJson(recordOf(records.at(i)));
                    const std::optional<QDateTime> date = wire_mappers::fromUtcDateString(record.eventDate);
                    if (!date)
                        throw WireFormatException(QStringLiteral("An event without a date"));
                    QVEvent event;
                    event.objectUuid = record.object;
                    event.type = enumFromCode<QVEventType>(record.eventType);
                    event.date = *date;
                    event.isSynced = true;
                    result.first.append(event);
                }
            } catch (...) {
                result.second = std::current_exception();
            }
            return result;
        });
    if (read.second)
        std::rethrow_exception(read.second);
    co_return std::move(read.first);
}

} // namespace

ServerDataHandler::ServerDataHandler(std::shared_ptr<DataSource> dataSource,
                                     std::shared_ptr<SyncConfig> syncConfig)
    : m_dataSource(std::move(dataSource))
    , m_clock(std::move(syncConfig))
{ }

QCoro::Task<> ServerDataHandler::serverData(QJsonValue reply)
{
    if (!reply.isObject())
        co_return;
    const QJsonObject object = reply.toObject();
    m_applying = {};
    co_await m_dataSource->transaction(DataSource::TransactionAction(
        [this, object](std::shared_ptr<DataSource> source) { return apply(object, std::move(source)); }));
    m_applied.merge(std::exchange(m_applying, {}));
}

QCoro::Task<> ServerDataHandler::apply(QJsonObject reply, std::shared_ptr<DataSource> source)
{
    const auto present = [&reply](const QString &key) {
        return reply.contains(key) && !reply.value(key).isNull();
    };
    if (present(QStringLiteral("file_folders")))
        co_await applyList<QVFileFolder>(
            sortedByParentLevel(listMember(reply, QStringLiteral("file_folders"))), source);
    if (present(QStringLiteral("resources")))
        co_await applyList<QVResource>(listMember(reply, QStringLiteral("resources")), source);
    if (present(QStringLiteral("folders")))
        co_await applyList<QVFolder>(sortedByParentLevel(listMember(reply, QStringLiteral("folders"))),
                                     source);
    if (present(QStringLiteral("contexts")))
        co_await applyList<QVContext>(sortedByParentLevel(listMember(reply, QStringLiteral("contexts"))),
                                      source);
    if (present(QStringLiteral("projects")))
        co_await applyList<QVProject>(listMember(reply, QStringLiteral("projects")), source);
    if (present(QStringLiteral("tasks")))
        co_await applyList<QVTask>(listMember(reply, QStringLiteral("tasks")), source);
    // A null "events" member is as unreadable as any other value that is not a list.
    if (reply.contains(QStringLiteral("events")))
        co_await applyEvents(listMember(reply, QStringLiteral("events")), source);
    if (present(QStringLiteral("timings")))
        co_await applyList<QVTiming>(listMember(reply, QStringLiteral("timings")), source);
    if (present(QStringLiteral("checklist_items")))
        co_await applyList<QVChecklist>(listMember(reply, QStringLiteral("checklist_items")), source);
}

template<typename Object>
QCoro::Task<> ServerDataHandler::applyList(QJsonArray records, std::shared_ptr<DataSource> source)
{
    // Only an unsent item can be a duplicate, and this list stores none: one look decides for all.
    bool removesDuplicates = false;
    if constexpr (std::is_same_v<Object, QVChecklist>)
        removesDuplicates =
            !records.isEmpty() && !(co_await source->getObjectsToSync<QVChecklist>()).isEmpty();
    // A record that cannot be read fails the reply in whichever round it comes: the transaction then
    // keeps nothing of the rounds before.
    const qsizetype count = records.size();
    const auto endOf = [count](qsizetype begin) { return std::min(count, begin + qsizetype(kChunkSize)); };
    // The next round's records are read while this round is written.
    QFuture<std::shared_ptr<ReceivedList<Object>>> next;
    if (count > 0)
        next = startReading<Object>(records, 0, endOf(0));
    for (qsizetype begin = 0; begin < count; begin += qsizetype(kChunkSize)) {
        const std::shared_ptr<ReceivedList<Object>> read = co_await next;
        const qsizetype following = begin + qsizetype(kChunkSize);
        if (following < count)
            next = startReading<Object>(records, following, endOf(following));
        if (read->failure)
            std::rethrow_exception(read->failure);
        co_await applyChunk<Object>(read->objects, 0, read->objects.size(), removesDuplicates, source);
    }
}

// The records [begin, end) with one read of their local copies, of their parents' chains and of
// their contexts, and one write of the winners. A record reads again what a write of the same chunk
// may have changed (the same uuid twice, a parent written just before), after writing what waits,
// so the outcome is that of applying the records one by one.
template<typename Object>
QCoro::Task<> ServerDataHandler::applyChunk(std::vector<ReceivedObject<Object>> &objects, size_t begin,
                                            size_t end, bool removesDuplicates,
                                            std::shared_ptr<DataSource> source)
{
    constexpr bool repairsParent = std::is_same_v<Object, QVFolder> || std::is_same_v<Object, QVContext> ||
        std::is_same_v<Object, QVProject>;
    constexpr bool hasContexts = std::is_same_v<Object, QVProject> || std::is_same_v<Object, QVTask>;

    QStringList uuids;
    QStringList parents;
    QStringList contexts;
    for (size_t i = begin; i < end; ++i) {
        const Object &received = objects[i].object;
        uuids.append(received.uuid);
        if constexpr (repairsParent) {
            if (received.parentUuid)
                parents.append(*received.parentUuid);
        }
        if constexpr (hasContexts)
            contexts += received.contextUuids;
    }
    const QHash<QString, LocalStamp> locals = co_await localStamps<Object>(source, uuids);
    QHash<QString, QStringList> breadcrumbs;
    if constexpr (repairsParent) {
        if (!parents.isEmpty())
            breadcrumbs = co_await source->getParentBreadcrumbList(
                parents, std::is_same_v<Object, QVContext> ? QVObjectType::context : QVObjectType::folder,
                kUuid);
    }
    // Applying projects and tasks stores no context, so one read serves the whole chunk.
    QHash<QString, qint64> knownContexts;
    if constexpr (hasContexts) {
        contexts.removeDuplicates();
        if (!contexts.isEmpty())
            knownContexts = co_await source->getInternalIds(contexts);
    }

    PendingWrites<Object> pending(objects, m_applying);
    for (size_t i = begin; i < end; ++i) {
        Object &received = objects[i].object;
        std::optional<LocalStamp> local;
        if (pending.touches(received.uuid)) {
            co_await pending.flush(source);
            const QHash<QString, LocalStamp> read = co_await localStamps<Object>(source, { received.uuid });
            if (const auto found = read.constFind(received.uuid); found != read.constEnd())
                local = *found;
        } else if (const auto found = locals.constFind(received.uuid); found != locals.constEnd()) {
            local = *found;
        }
        if (local && keepsLocal(*local, received))
            continue;

        std::optional<QStringList> breadcrumb;
        if constexpr (repairsParent) {
            if (received.parentUuid) {
                const QString &parent = *received.parentUuid;
                QStringList read = breadcrumbs.value(parent);
                if (pending.touches(parent) || pending.touchesAny(read))
                    co_await pending.flush(source); // repairParent reads it anew
                else
                    breadcrumb = std::move(read);
            }
        }
        co_await repair(received, std::move(breadcrumb), source);
        if constexpr (hasContexts)
            dropUnknownContexts(received, knownContexts);
        if (local)
            received.internalId = local->internalId;
        if constexpr (std::is_same_v<Object, QVChecklist>) {
            if (removesDuplicates) {
                co_await pending.flush(source);
                co_await removeUnsentDuplicates(received, source);
            }
        }
        if (received.syncFields.isEmpty())
            received.isSynced = true;
        // Removing duplicates writes other items of the list, whose rows read above may then be out
        // of date: those items are written whole.
        pending.add(i, local && !removesDuplicates ? local->row : nullptr);
    }
    co_await pending.flush(source);
    // Writing the chunk's rows touches no attachment link, so the links follow all at once.
    const QSet<qint64> relinked = co_await reconcileResourceLinks(std::move(pending.resourceLists()), source);
    for (const qint64 id : relinked)
        m_applying.add(ObjectKind<Object>::type, pending.uuidOf(id));
}

template<typename Object>
QCoro::Task<> ServerDataHandler::repair(Object &object, std::optional<QStringList> breadcrumb,
                                        std::shared_ptr<DataSource> source)
{
    // A repair moves the change date; the completion date comes from the one that was received.
    const QDateTime receivedChange = object.changedDate;
    if constexpr (std::is_same_v<Object, QVFolder> || std::is_same_v<Object, QVContext> ||
                  std::is_same_v<Object, QVProject>)
        co_await repairParent(object, std::move(breadcrumb), source);
    if constexpr (std::is_same_v<Object, QVProject> || std::is_same_v<Object, QVTask>)
        co_await repairCompletion(object, object.completionDate, receivedChange);
    if constexpr (std::is_same_v<Object, QVTask>)
        co_await repairRecurrence(object);
}

QCoro::Task<> ServerDataHandler::repairParent(QVObject &object, std::optional<QStringList> known,
                                              std::shared_ptr<DataSource> source)
{
    if (!object.parentUuid)
        co_return;
    const QVObjectType parentKind =
        object.objectType() == QVObjectType::context ? QVObjectType::context : QVObjectType::folder;
    const QStringList breadcrumb =
        known ? *known : co_await source->getParentBreadcrumb(*object.parentUuid, parentKind, kUuid);
    const bool valid = !breadcrumb.isEmpty() && !breadcrumb.contains(object.uuid);
    if (valid)
        co_return;
    object.parentUuid.reset();
    object.changedDate = co_await m_clock.now();
    object.syncFields.insert(field_names::uuid);
    object.syncFields.insert(field_names::parent);
    object.syncFields.insert(field_names::changedDate);
    object.isSynced = false;
}

QCoro::Task<> ServerDataHandler::repairCompletion(QVObject &object, std::optional<QDateTime> &completionDate,
                                                  QDateTime receivedChange)
{
    if (object.state != QVObjectState::completed || completionDate)
        co_return;
    completionDate = receivedChange;
    object.changedDate = co_await m_clock.now();
    object.syncFields.insert(field_names::uuid);
    object.syncFields.insert(field_names::changedDate);
    object.syncFields.insert(field_names::completionDate);
    object.isSynced = false;
}

QCoro::Task<> ServerDataHandler::repairRecurrence(QVTask &task)
{
    if (!task.repetition)
        co_return;
    QList<FieldName> changed;
    if (!task.startDate && !task.endDate) {
        task.repetition.reset();
        changed.append(field_names::repetition);
    } else {
        if (!task.startDate) {
            task.startDate = task.endDate;
            changed.append(field_names::startDate);
        } else if (!task.endDate) {
            task.endDate = task.startDate;
            changed.append(field_names::endDate);
        }
        const DatesValidationResult validated =
            DatesValidator().validate(*task.endDate, true, *task.startDate, task.repetition);
        if (validated.startDate != *task.startDate) {
            task.startDate = validated.startDate;
            changed.append(field_names::startDate);
        }
        if (validated.endDate != *task.endDate) {
            task.endDate = validated.endDate;
            changed.append(field_names::endDate);
        }
    }
    if (changed.isEmpty())
        co_return;
    task.changedDate = co_await m_clock.now();
    task.syncFields.insert(field_names::uuid);
    task.syncFields.insert(field_names::changedDate);
    for (const FieldName &field : std::as_const(changed))
        task.syncFields.insert(field);
    task.isSynced = false;
}

template<typename Object>
void ServerDataHandler::dropUnknownContexts(Object &object, const QHash<QString, qint64> &known)
{
    if (object.contextUuids.isEmpty())
        return;
    QStringList kept;
    for (const QString &uuid : std::as_const(object.contextUuids)) {
        if (known.contains(uuid))
            kept.append(uuid);
        else
            qCWarning(lcServerData) << "A received" << object.uuid << "names the unknown context" << uuid;
    }
    object.contextUuids = kept;
}

QCoro::Task<> ServerDataHandler::removeUnsentDuplicates(QVChecklist item, std::shared_ptr<DataSource> source)
{
    if (!item.parentUuid || item.parentUuid->isEmpty())
        co_return;
    const std::optional<QVTask> task = co_await source->getObject<QVTask>(*item.parentUuid);
    if (!task || !task->internalId)
        co_return;
    std::optional<QDateTime> day;
    if (item.taskDate)
        day = QDateTime(item.taskDate->date(), QTime(0, 0));
    const QList<QVChecklist> items = co_await source->getChecklists(
        *task->internalId, { QVObjectState::active, QVObjectState::completed }, day);
    for (const QVChecklist &candidate : items) {
        if (candidate.uuid == item.uuid || candidate.isSynced || candidate.title != item.title ||
            secondsOf(candidate.taskDate) != secondsOf(item.taskDate))
            continue;
        QVChecklist removed = candidate;
        removed.state = QVObjectState::deleted;
        removed.isSynced = true;
        co_await source->saveObject(removed);
        m_applying.add(QVObjectType::checklist, removed.uuid);
    }
}

QCoro::Task<QSet<qint64>>
ServerDataHandler::reconcileResourceLinks(std::vector<std::pair<qint64, QJsonArray>> lists,
                                          std::shared_ptr<DataSource> source)
{
    QSet<qint64> relinked;
    // A task listed twice (its uuid twice in the reply) sees its first list's links: one round each.
    size_t begin = 0;
    while (begin < lists.size()) {
        QSet<qint64> round;
        size_t end = begin;
        while (end < lists.size() && !round.contains(lists[end].first))
            round.insert(lists[end++].first);

        QList<qint64> taskIds;
        QStringList listedUuids;
        std::vector<QSet<QString>> listedPerTask;
        for (size_t i = begin; i < end; ++i) {
            QSet<QString> uuids;
            for (const QJsonValue &value : std::as_const(lists[i].second))
                uuids.insert(wire_reader::text(recordOf(value), kResourceUuid));
            taskIds.append(lists[i].first);
            listedUuids += uuids.values();
            listedPerTask.push_back(std::move(uuids));
        }
        listedUuids.removeDuplicates();
        TaskResourceLinks links(source->executor());
        const QHash<qint64, QList<TaskResourceLinks::Link>> linked = co_await links.linksOf(taskIds);
        const QHash<QString, QVResource> resources =
            co_await source->getObjectsByUuid<QVResource>(listedUuids);

        QList<std::pair<qint64, qint64>> removed;
        QList<std::pair<qint64, qint64>> added;
        for (size_t i = begin; i < end; ++i) {
            const qint64 taskId = lists[i].first;
            const QSet<QString> &listed = listedPerTask[i - begin];
            QSet<QString> linkedUuids;
            for (const TaskResourceLinks::Link &link : linked.value(taskId)) {
                linkedUuids.insert(link.resourceUuid);
                if (!listed.contains(link.resourceUuid)) {
                    removed.append({ taskId, link.resourceId });
                    relinked.insert(taskId);
                }
            }
            for (const QString &uuid : listed) {
                if (linkedUuids.contains(uuid))
                    continue;
                const auto resource = resources.constFind(uuid);
                if (resource != resources.constEnd() && resource->internalId) {
                    added.append({ taskId, *resource->internalId });
                    relinked.insert(taskId);
                }
            }
        }
        co_await links.change(std::move(removed), std::move(added));
        begin = end;
    }
    co_return relinked;
}

QCoro::Task<> ServerDataHandler::applyEvents(QJsonArray records, std::shared_ptr<DataSource> source)
{
    const qsizetype count = records.size();
    // Events carry no uuid of their own in a reply: whoever shows them reads them again.
    if (count > 0)
        m_applying.markMany(QVObjectType::event);
    for (qsizetype begin = 0; begin < count; begin += qsizetype(kChunkSize))
        co_await source->replaceEvents(
            co_await readEvents(records, begin, std::min(count, begin + qsizetype(kChunkSize))));
}

QJsonArray ServerDataHandler::sortedByParentLevel(const QJsonArray &records)
{
    QHash<QString, QString> parentOf;
    for (const QJsonValue &value : records) {
        const QJsonObject record = value.toObject();
        const QJsonValue parent = record.value(QStringLiteral("parent"));
        if (parent.isString() && !parent.toString().isEmpty())
            parentOf.insert(record.value(kUuid).toString(), parent.toString());
    }
    const auto levelOf = [&parentOf](const QString &parent) {
        QSet<QString> chain;
        QString current = parent;
        int level = 0;
        while (!chain.contains(current)) {
            chain.insert(current);
            ++level;
            const auto next = parentOf.constFind(current);
            if (next == parentOf.constEnd())
                break;
            current = *next;
        }
        return level;
    };
    std::vector<std::pair<int, QJsonValue>> ranked;
    ranked.reserve(size_t(records.size()));
    for (const QJsonValue &value : records) {
        const QString uuid = value.toObject().value(kUuid).toString();
        const auto parent = parentOf.constFind(uuid);
        const bool hasParent = value.isObject() && parent != parentOf.constEnd();
        ranked.emplace_back(hasParent ? levelOf(*parent) : 0, value);
    }
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto &left, const auto &right) { return left.first < right.first; });
    QJsonArray sorted;
    for (const auto &[level, value] : ranked)
        sorted.append(value);
    return sorted;
}

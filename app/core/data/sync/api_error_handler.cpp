/*
 * Repairs local data after the server refuses parts of an upload, so that a following send can
 * succeed. handle() turns the whole reply into entries first, then passes them one at a time to
 * repair(), which picks a routine by the entry's code. Most routines load the refused object or a
 * related one, change its date, flags or relations, and save it, either directly or through a
 * repository when cascades are wanted. They share m_extraSendRequired, which handle() clears at
 * its start and the routines only raise, so calls on one handler must not overlap.
 */
#include "core/data/sync/api_error_handler.h"

#include "core/data/datasource/data_source.h"
#include "core/data/repository/context_data_repository.h"
#include "core/data/repository/folder_data_repository.h"
#include "core/data/repository/project_data_repository.h"
#include "core/data/repository/task_data_repository.h"
#include "core/data/sync/sync_exceptions.h"
#include "core/domain/model/field_names.h"
#include "core/domain/model/qv_checklist.h"
#include "core/domain/model/qv_context.h"
#include "core/domain/model/qv_event.h"
#include "core/domain/model/qv_folder.h"
#include "core/domain/model/qv_project.h"
#include "core/domain/model/qv_task.h"
#include "core/domain/model/qv_timing.h"
#include "core/domain/sync/server_clock.h"
#include "core/domain/sync/sync_config.h"

#include <QtCore/QJsonArray>

#include <cmath>

namespace {

// Ties a member name of the reply to the kind its entries get. parse() ignores members whose name
// is not in the table.
struct ErrorList
{
    const char *key;
    QVObjectType kind;
};

// The lists of a protocol-error reply, in the order their entries are repaired.
constexpr ErrorList kErrorLists[] = {
    { "folders", QVObjectType::folder },
    { "contexts", QVObjectType::context },
    { "projects", QVObjectType::project },
    { "tasks", QVObjectType::task },
    { "events", QVObjectType::event },
    { "timings", QVObjectType::timing },
    { "checklistitems", QVObjectType::checklist },
};

const QString kSystemProject = QStringLiteral("1_step_actions");

// Folders nest in folders, contexts in contexts, projects sit in folders and tasks in projects.
// Other kinds give nullopt, so test the result before using it.
std::optional<QVObjectType> parentKindOf(QVObjectType kind)
{
    switch (kind) {
    case QVObjectType::folder:
    case QVObjectType::project:
        return QVObjectType::folder;
    case QVObjectType::context:
        return QVObjectType::context;
    case QVObjectType::task:
        return QVObjectType::project;
    default:
        return std::nullopt;
    }
}

// An object saved with these fields resends its context links rather than everything; an empty
// syncFields stands for every field.
SyncFields contextChangeFields()
{
    return { field_names::uuid, field_names::changedDate, field_names::contexts };
}

// With the key missing_context this reads element.missing_context.uuid. Anything but an object
// holding a text uuid gives nullopt, and the callers then leave the entry unrepaired.
std::optional<QString> contextUuidOf(const QJsonObject &element, const QString &key)
{
    const QJsonValue value = element.value(key);
    if (!value.isObject())
        return std::nullopt;
    const QJsonValue uuid = value.toObject().value(QStringLiteral("uuid"));
    if (!uuid.isString())
        return std::nullopt;
    return uuid.toString();
}

} // namespace

ApiErrorHandler::ApiErrorHandler(std::shared_ptr<DataSource> dataSource,
                                 std::shared_ptr<SyncConfig> syncConfig, Dependencies services)
    : m_dataSource(std::move(dataSource))
    , m_clock(std::move(syncConfig))
    , m_services(std::move(services))
{ }

// Table order puts folder entries ahead of projects and projects ahead of tasks, so a parent's own
// repair runs before those of its children.
QList<ApiErrorHandler::Entry> ApiErrorHandler::parse(const QJsonObject &errorBody)
{
    QList<Entry> entries;
    for (const ErrorList &list : kErrorLists) {
        const QJsonValue value = errorBody.value(QLatin1String(list.key));
        // An absent list is fine, but an explicit JSON null is not undefined and ends in the throw
        // below.
        if (value.isUndefined())
            continue;
        if (!value.isArray())
            throw UnknownProtocolError(QStringLiteral("\"%1\" is not a list").arg(QLatin1String(list.key)));
        for (const QJsonValue &item : value.toArray()) {
            const QJsonObject element = item.toObject();
            const QJsonValue code = element.value(QStringLiteral("error"));
            const QJsonValue uuid = element.value(QStringLiteral("uuid"));
            // JSON numbers are doubles: 3.0 passes as code 3, while 3.5 truncates to 3, differs
            // and is refused.
            const bool integral = code.isDouble() && std::trunc(code.toDouble()) == code.toDouble();
            if (!item.isObject() || !integral || !uuid.isString())
                throw UnknownProtocolError(QStringLiteral("A protocol error entry cannot be read"));
            // A whole number too large for int, such as 3000000000, becomes the default -1 and is
            // rejected. Codes 0 to 10 pass, which keeps the cast to Code below valid.
            const int number = code.toInt(-1);
            if (number < 0 || number > int(Code::strayChecklistItem))
                throw UnknownProtocolError(QStringLiteral("Unknown protocol error code %1").arg(number));
            entries.append(Entry { Code(number), uuid.toString(), list.kind, element });
        }
    }
    return entries;
}

QCoro::Task<ErrorHandlerResult> ApiErrorHandler::handle(QJsonObject errorBody)
{
    m_extraSendRequired = false;
    const QList<Entry> entries = parse(errorBody);
    DataChange written;
    for (const Entry &entry : entries) {
        // Marked before the repair and whatever its outcome, so the result can name kinds that
        // were not written. A task entry marks task, project and context; a folder entry marks
        // folder alone.
        written.markMany(entry.kind);
        if (const std::optional<QVObjectType> parentKind = parentKindOf(entry.kind))
            written.markMany(*parentKind);
        if (entry.kind == QVObjectType::task || entry.kind == QVObjectType::project)
            written.markMany(QVObjectType::context);
        co_await repair(entry);
    }
    co_return ErrorHandlerResult { m_extraSendRequired, std::move(written) };
}

QCoro::Task<> ApiErrorHandler::repair(Entry entry)
{
    switch (entry.code) {
    case Code::updateObject:
        co_await m_services.refetch(entry.kind, entry.uuid);
        break;
    case Code::parentMissing:
        co_await parentMissing(entry);
        break;
    case Code::deadParent:
        co_await deadParent(entry);
        break;
    case Code::timeMachine:
        co_await timeMachine(entry);
        break;
    case Code::contextMissing:
        co_await contextMissing(entry);
        break;
    case Code::deadContext:
        co_await deadContext(entry);
        break;
    case Code::crippledObject:
        co_await crippledObject(entry);
        break;
    case Code::scleroticClient:
        // Only flags the object as synchronised; there is nothing new to upload, so no extra send
        // is asked for.
        co_await m_dataSource->setSyncFlag(true, entry.kind, { entry.uuid });
        break;
    case Code::strayEvent:
        co_await strayEvent(entry);
        break;
    case Code::strayTiming:
        co_await strayTiming(entry);
        break;
    case Code::strayChecklistItem:
        co_await strayChecklistItem(entry);
        break;
    }
}

QCoro::Task<std::shared_ptr<QVObject>> ApiErrorHandler::entryObject(Entry entry)
{
    // Events, timings and checklist items have no such object: the read gives none.
    co_return co_await m_dataSource->getObjectByType(entry.kind, entry.uuid);
}

QCoro::Task<QDateTime> ApiErrorHandler::now()
{
    co_return co_await m_clock.now();
}

// Clearing syncFields turns a partial change into a full one. The caller's object itself is
// modified, not a copy.
QCoro::Task<> ApiErrorHandler::resendWhole(std::shared_ptr<QVObject> object)
{
    object->isSynced = false;
    object->changedDate = co_await now();
    object->syncFields.clear();
    co_await m_dataSource->saveObject(*object);
}

// Each static_cast relies on the objectType() just matched. Other kinds get the flag, the date and
// a plain save, without cascades.
QCoro::Task<> ApiErrorHandler::saveThroughRepository(std::shared_ptr<QVObject> object)
{
    // The repositories apply the cascades of an ordinary save (a deleted folder or project takes
    // its contents along, a deleted context leaves no links), so the server is not handed the
    // same refused object again.
    switch (object->objectType()) {
    case QVObjectType::folder: {
        FolderDataRepository folders(m_dataSource, m_clock);
        co_await folders.saveFolder(static_cast<const QVFolder &>(*object), std::nullopt);
        break;
    }
    case QVObjectType::project: {
        ProjectDataRepository projects(m_dataSource, m_clock);
        co_await projects.saveProject(static_cast<const QVProject &>(*object), std::nullopt);
        break;
    }
    case QVObjectType::context: {
        ContextDataRepository contexts(m_dataSource, m_clock);
        co_await contexts.saveContext(static_cast<const QVContext &>(*object));
        break;
    }
    case QVObjectType::task: {
        TaskDataRepository tasks(m_dataSource, m_clock);
        co_await tasks.saveTask(static_cast<const QVTask &>(*object));
        break;
    }
    default:
        object->isSynced = false;
        object->changedDate = co_await now();
        co_await m_dataSource->saveObject(*object);
        break;
    }
}

QCoro::Task<> ApiErrorHandler::parentMissing(Entry entry)
{
    // Raised before the lookup, unlike in the other repairs, so another send is asked for even
    // when the object is not found locally.
    m_extraSendRequired = true;
    const std::shared_ptr<QVObject> object = co_await entryObject(entry);
    if (!object)
        co_return;
    const std::optional<QVObjectType> parentKind = parentKindOf(entry.kind);
    if (object->parentUuid) {
        // The object names its parent, so the parent is what gets queued for sending, by flagging
        // it unsynchronised. The dereference holds because kinds without a parent kind yield no
        // object above.
        co_await m_dataSource->setSyncFlag(false, *parentKind, { *object->parentUuid });
        co_return;
    }
    if (entry.kind == QVObjectType::task) {
        // A task without a parent goes to the system project if that is stored locally, else to
        // the first active project returned. With neither, parentUuid stays empty and only the
        // date changes.
        if (co_await m_dataSource->getObject<QVProject>(kSystemProject)) {
            object->parentUuid = kSystemProject;
        } else {
            const QList<QVProject> projects =
                co_await m_dataSource->getAllObjects<QVProject>({ QVObjectState::active });
            if (!projects.isEmpty())
                object->parentUuid = projects.first().uuid;
        }
    }
    object->changedDate = co_await now();
    co_await m_dataSource->saveObject(*object);
}

// Repairs the parent, not the refused object. A parent that is alive locally is resent whole; a
// deleted one keeps its syncFields, and the repository save applies the deletion's cascade again.
QCoro::Task<> ApiErrorHandler::deadParent(Entry entry)
{
    const std::shared_ptr<QVObject> object = co_await entryObject(entry);
    const std::optional<QVObjectType> parentKind = parentKindOf(entry.kind);
    if (!object || !object->parentUuid || !parentKind)
        co_return;
    const std::shared_ptr<QVObject> parent =
        co_await m_dataSource->getObjectByType(*parentKind, *object->parentUuid);
    if (!parent)
        co_return;
    if (parent->state != QVObjectState::deleted)
        parent->syncFields.clear();
    co_await saveThroughRepository(parent);
    m_extraSendRequired = true;
}

QCoro::Task<> ApiErrorHandler::timeMachine(Entry entry)
{
    const std::shared_ptr<QVObject> object = co_await entryObject(entry);
    if (!object)
        co_return;
    // Must finish before now() is called below, so that the new date rests on the fresh clock
    // difference.
    co_await m_services.requestServerTime();
    // The object may have been edited while the server time was on its way: move the date of
    // what is stored now, not of the copy read before.
    const std::shared_ptr<QVObject> current = co_await entryObject(entry);
    if (!current)
        co_return;
    current->changedDate = co_await now();
    co_await m_dataSource->saveObject(*current);
    m_extraSendRequired = true;
}

// Queues the context the server lacks, then the object with just its context links. Both must
// exist locally, otherwise neither is written.
QCoro::Task<> ApiErrorHandler::contextMissing(Entry entry)
{
    const std::optional<QString> contextUuid =
        contextUuidOf(entry.element, QStringLiteral("missing_context"));
    if (!contextUuid)
        co_return;
    const std::shared_ptr<QVObject> object = co_await entryObject(entry);
    std::optional<QVContext> context = co_await m_dataSource->getObject<QVContext>(*contextUuid);
    if (!object || !context)
        co_return;
    context->isSynced = false;
    co_await m_dataSource->saveObject(*context);
    object->changedDate = co_await now();
    object->syncFields = contextChangeFields();
    co_await m_dataSource->saveObject(*object);
    m_extraSendRequired = true;
}

// Both objects are read before either is saved, so if one is absent nothing changes. The refused
// object resends its links; the context is resent whole if alive, while a deleted one goes through
// the repository to drop the links to it.
QCoro::Task<> ApiErrorHandler::deadContext(Entry entry)
{
    const std::optional<QString> contextUuid = contextUuidOf(entry.element, QStringLiteral("dead_context"));
    if (!contextUuid)
        co_return;
    const std::shared_ptr<QVObject> object = co_await entryObject(entry);
    const std::shared_ptr<QVObject> context =
        co_await m_dataSource->getObjectByType(QVObjectType::context, *contextUuid);
    if (!object || !context)
        co_return;
    object->syncFields = contextChangeFields();
    co_await saveThroughRepository(object);
    if (context->state != QVObjectState::deleted)
        context->syncFields.clear();
    co_await saveThroughRepository(context);
    m_extraSendRequired = true;
}

// With syncFields empty the next upload carries the whole object instead of the part that was
// refused. The date stays as stored.
QCoro::Task<> ApiErrorHandler::crippledObject(Entry entry)
{
    const std::shared_ptr<QVObject> object = co_await entryObject(entry);
    if (!object)
        co_return;
    object->syncFields.clear();
    co_await m_dataSource->saveObject(*object);
    m_extraSendRequired = true;
}

// The entry's uuid is that of the task, not of the event. Without that task its events are deleted
// and no extra send is needed; otherwise the task goes out again together with its events of the
// three types below.
QCoro::Task<> ApiErrorHandler::strayEvent(Entry entry)
{
    const std::shared_ptr<QVObject> task =
        co_await m_dataSource->getObjectByType(QVObjectType::task, entry.uuid);
    if (!task) {
        co_await m_dataSource->deleteObjectEvents(entry.uuid);
        co_return;
    }
    co_await resendWhole(task);
    QList<QVEvent> events = co_await m_dataSource->getEventsByObject(
        entry.uuid, { QVEventType::completed, QVEventType::skipped, QVEventType::cancelled });
    for (QVEvent &event : events) {
        event.isSynced = false;
        co_await m_dataSource->saveObject(event);
    }
    m_extraSendRequired = true;
}

QCoro::Task<> ApiErrorHandler::strayTiming(Entry entry)
{
    // The entry gives the tracked object's uuid but not its own kind, so four kinds are tried in
    // turn and the first hit wins.
    std::shared_ptr<QVObject> tracked;
    for (QVObjectType kind :
         { QVObjectType::folder, QVObjectType::project, QVObjectType::context, QVObjectType::task }) {
        tracked = co_await m_dataSource->getObjectByType(kind, entry.uuid);
        if (tracked)
            break;
    }
    if (!tracked)
        co_return;
    co_await resendWhole(tracked);
    // Timings are looked up by internal id and kind, so an object without an id is only resent
    // itself.
    if (tracked->internalId) {
        QList<QVTiming> timings = co_await m_dataSource->getTimings(
            *tracked->internalId, tracked->objectType(), { QVObjectState::active });
        for (QVTiming &timing : timings) {
            timing.isSynced = false;
            timing.changedDate = co_await now();
            co_await m_dataSource->saveObject(timing);
        }
    }
    m_extraSendRequired = true;
}

// Here too the uuid names the owning task, and without that task nothing is written.
QCoro::Task<> ApiErrorHandler::strayChecklistItem(Entry entry)
{
    const std::shared_ptr<QVObject> task =
        co_await m_dataSource->getObjectByType(QVObjectType::task, entry.uuid);
    if (!task)
        co_return;
    co_await resendWhole(task);
    QList<QVChecklist> items = co_await m_dataSource->getAllObjects<QVChecklist>({ QVObjectState::active });
    for (QVChecklist &item : items) {
        // The read covers the active items of all tasks, so those of other tasks are skipped here.
        if (item.parentUuid != entry.uuid)
            continue;
        item.isSynced = false;
        item.changedDate = co_await now();
        co_await m_dataSource->saveObject(item);
    }
    m_extraSendRequired = true;
}

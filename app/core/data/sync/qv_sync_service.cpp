/*
 * Moves data between the local source and the server in both directions. A download hands its
 * reply to m_serverData; an upload hands its reply to m_sentData together with the batch that was
 * sent. When a request comes back with a workId, a poller takes over with further requests that
 * carry the same handlers. An upload runs in rounds that share one UploadState: a protocol error
 * goes through handleUploadError, which lets ApiErrorHandler repair the local data and tells
 * sendLocalData whether to send again. In both directions a server error is reported before it is
 * rethrown.
 */
#include "core/data/sync/qv_sync_service.h"

#include "core/common/clock.h"
#include "core/data/api/api_exceptions.h"
#include "core/data/api/async_work_poller.h"
#include "core/data/api/data_requests.h"
#include "core/data/api/diagnostic_request.h"
#include "core/data/api/wire_mappers.h"
#include "core/data/database/task_resource_links.h"
#include "core/data/datasource/data_source.h"
#include "core/data/sync/api_error_handler.h"
#include "core/data/sync/data_source_timestamp_adjuster.h"
#include "core/data/sync/null_auth_token_error.h"
#include "core/data/sync/sync_exceptions.h"
#include "core/domain/settings/app_settings.h"
#include "core/domain/sync/sync_config.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

// Lives for one sendLocalData call and is shared by its rounds; the error handlers hold it by
// shared pointer, including those of poll requests. Because previousError starts as "{}", an error
// body that is an empty object already counts as a repeat in the first round.
struct QVSyncService::UploadState
{
    // The protocol-error body of the previous send of this upload, as compact JSON text.
    QString previousError = QStringLiteral("{}");
    // The same body as an object, kept so that the round limit can raise its exception with the
    // last error that was handled.
    QJsonObject lastError;
    // Cleared before each round and set again only by handleUploadError, so a round without a
    // protocol error ends the loop.
    bool extraSend = false;
};

namespace {

template<typename Object> OrderedJsonArray recordsOf(const QList<Object> &objects)
{
    OrderedJsonArray records;
    for (const Object &object : objects)
        records.append(wire_mappers::toJson(object));
    return records;
}

void insertList(OrderedJsonObject &body, const QString &key, const OrderedJsonArray &records)
{
    // An empty list leaves its key out of the body altogether instead of sending an empty array.
    if (!records.isEmpty())
        body.insert(key, records);
}

// Gives the key under which a list of this kind travels; for the kinds named here it matches the
// keys sendOnce writes. Every other kind falls through to the checklist key, so a new kind needs
// its own case.
QString listNameOf(QVObjectType kind)
{
    switch (kind) {
    case QVObjectType::folder:
        return QStringLiteral("folders");
    case QVObjectType::context:
        return QStringLiteral("contexts");
    case QVObjectType::project:
        return QStringLiteral("projects");
    case QVObjectType::task:
        return QStringLiteral("tasks");
    case QVObjectType::event:
        return QStringLiteral("events");
    case QVObjectType::timing:
        return QStringLiteral("timings");
    default:
        return QStringLiteral("checklist_items");
    }
}

// Wraps one object as a list of one, so that it takes the same path as a full download: a task
// reply {...} becomes {"tasks": [{...}]}.
QCoro::Task<> applyObject(ServerDataHandler *handler, QString listName, QJsonValue reply)
{
    // A null, an array or a plain value is dropped here without an error, and nothing local
    // changes.
    if (!reply.isObject())
        co_return;
    co_await handler->serverData(QJsonObject { { listName, QJsonArray { reply } } });
}

} // namespace

// The parameter is moved into m_deps first and the other members are built from m_deps, so m_deps
// has to stay the first member declared in the class.
QVSyncService::QVSyncService(SyncDependencies dependencies)
    : m_deps(std::move(dependencies))
    , m_reporter(m_deps.syncConfig, m_deps.appInfo)
    , m_serverTime(m_deps.syncConfig, std::make_shared<DataSourceTimestampAdjuster>(m_deps.dataSource),
                   m_deps.appInfo)
    , m_serverData(m_deps.dataSource, m_deps.syncConfig)
    , m_sentData(m_deps.dataSource)
    , m_auth(m_deps)
    , m_files(m_deps)
{ }

QCoro::Task<QString> QVSyncService::authToken()
{
    // A missing token means signed out. Throwing here keeps callers from building a request
    // without one.
    const std::optional<QString> token = co_await m_deps.syncConfig->authToken();
    if (!token)
        throw NullAuthTokenError();
    co_return *token;
}

QCoro::Task<> QVSyncService::requestServerTime(bool needsUpdateLocalTimestamps)
{
    co_await m_serverTime.requestServerTime(needsUpdateLocalTimestamps);
}

QCoro::Task<> QVSyncService::reportAsyncTimeout(QString url, QJsonObject body)
{
    co_await m_reporter.send(DiagnosticType::asyncWorkFailed, std::move(url),
                             QJsonDocument(body).toJson(QJsonDocument::Compact));
}

QCoro::Task<> QVSyncService::requestServerData(std::optional<QDateTime> since)
{
    // Read once: the first request and its polls all use this token, even if the stored one
    // changes while the server works.
    const QString token = co_await authToken();
    std::shared_ptr<ApiRequest> request;
    if (since)
        request = std::make_shared<GetDeltaRequest>(*since);
    else
        request = std::make_shared<GetDataRequest>();
    request->token = token;
    // The handlers hold a plain pointer to a member, so this service must outlive the request and
    // its polling.
    ServerDataHandler *handler = &m_serverData;
    request->resultHandler = [handler](QJsonValue reply) { return handler->serverData(std::move(reply)); };

    // C++ does not allow co_await inside a catch block. The exception is therefore kept here, the
    // report is sent after the try, and the exception is rethrown last.
    std::exception_ptr failure;
    bool serverError = false;
    try {
        co_await request->exec(m_deps.appInfo);
        // With a workId the data has not arrived yet; it comes through one of the poll requests,
        // which the factory below builds anew at each call.
        if (request->workId) {
            const QString workId = *request->workId;
            co_await AsyncWorkPoller::wait(
                m_deps.appInfo,
                [token, workId, handler] {
                    auto poll = std::make_unique<AsyncGetRequest>(workId);
                    poll->token = token;
                    poll->resultHandler = [handler](QJsonValue reply) {
                        return handler->serverData(std::move(reply));
                    };
                    return std::unique_ptr<BaseAsyncRequest>(std::move(poll));
                },
                [this](QString url, QJsonObject body) {
                    return reportAsyncTimeout(std::move(url), std::move(body));
                });
        }
    } catch (const InternalServerErrorException &) {
        failure = std::current_exception();
        serverError = true;
    } catch (...) {
        failure = std::current_exception();
    }
    // Only a delta request adds its body to the report; a full download is reported by its address
    // alone. Other failures skip the report and are just rethrown.
    if (serverError)
        co_await m_reporter.send(DiagnosticType::serverChoked, request->requestUrl(),
                                 since ? co_await request->bodyData() : std::nullopt);
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<> QVSyncService::requestObject(QString uuid, QVObjectType kind)
{
    // The request lives in this coroutine's frame, which is enough because exec is awaited before
    // the frame ends. Failures go straight to the caller without a diagnostic report.
    GetObjectRequest request(kind, uuid);
    request.token = co_await authToken();
    ServerDataHandler *handler = &m_serverData;
    const QString listName = listNameOf(kind);
    request.resultHandler = [handler, listName](QJsonValue reply) {
        return applyObject(handler, listName, std::move(reply));
    };
    co_await request.exec(m_deps.appInfo);
}

QCoro::Task<> QVSyncService::sendLocalData(QVSyncServiceFiles::UploadProgress progress)
{
    // The file pass runs first because it decides which attachments may go into the body. That
    // list is reused unchanged by every round, while sendOnce reads the other objects again.
    const auto [deferred, bodyResources] = co_await m_files.handleResourcesSync(progress);
    auto state = std::make_shared<UploadState>();
    // Rounds 0 to 9 send; a round numbered 10 would make sendOnce throw before sending. A failure
    // leaves the loop as an exception, so reaching the break means that no further send was asked
    // for.
    for (int round = 0;; ++round) {
        state->extraSend = false;
        co_await sendOnce(state, bodyResources, round);
        if (!state->extraSend)
            break;
    }
    // Some attachments were held back because their file folder was not synchronised. The folders
    // have been sent by now, so these attachments get a second try.
    if (deferred)
        co_await m_files.handleResourcesSync(progress);
}

QCoro::Task<> QVSyncService::sendOnce(std::shared_ptr<UploadState> state, QList<QVResource> bodyResources,
                                      int round)
{
    // Read anew in each round, since the repairs after the previous one may have changed rows. The
    // result handlers share the batch, so the answer is matched with exactly what was sent, even
    // when it arrives through a poll.
    auto batch = std::make_shared<SentDataBatch>();
    const std::shared_ptr<DataSource> source = m_deps.dataSource;
    batch->folders = co_await source->getObjectsToSync<QVFolder>();
    batch->contexts = co_await source->getObjectsToSync<QVContext>();
    batch->projects = co_await source->getObjectsToSync<QVProject>();
    batch->tasks = co_await source->getObjectsToSync<QVTask>();
    batch->events = co_await source->getObjectsToSync<QVEvent>();
    batch->timings = co_await source->getObjectsToSync<QVTiming>();
    batch->checklists = co_await source->getObjectsToSync<QVChecklist>();
    batch->fileFolders = co_await source->getObjectsToSync<QVFileFolder>();
    batch->resources = bodyResources;

    OrderedJsonObject body;
    insertList(body, QStringLiteral("folders"), recordsOf(batch->folders));
    insertList(body, QStringLiteral("contexts"), recordsOf(batch->contexts));
    insertList(body, QStringLiteral("projects"), recordsOf(batch->projects));
    // A task sends its attachments when syncFields is empty or names "resources"; with only
    // another field listed, the key is left out. The internalId is required because the links are
    // looked up by it.
    const auto sendsResources = [](const QVTask &task) {
        return (task.syncFields.isEmpty() || task.syncFields.contains(QStringLiteral("resources"))) &&
            task.internalId;
    };
    // The attachments of all the tasks that send their list, in two reads.
    QList<qint64> listing;
    for (const QVTask &task : std::as_const(batch->tasks)) {
        if (sendsResources(task))
            listing.append(*task.internalId);
    }
    const QHash<qint64, QList<TaskResourceLinks::Link>> links =
        co_await TaskResourceLinks(source->executor()).linksOf(listing);
    QStringList linkedUuids;
    for (const QList<TaskResourceLinks::Link> &list : links) {
        for (const TaskResourceLinks::Link &link : list)
            linkedUuids.append(link.resourceUuid);
    }
    // An attachment linked to several tasks is loaded once and then written into each task's
    // record.
    linkedUuids.removeDuplicates();
    const QHash<QString, QVResource> resources = co_await source->getObjectsByUuid<QVResource>(linkedUuids);
    OrderedJsonArray tasks;
    for (const QVTask &task : std::as_const(batch->tasks)) {
        OrderedJsonObject record = wire_mappers::toJson(task);
        if (sendsResources(task)) {
            OrderedJsonArray linked;
            for (const TaskResourceLinks::Link &link : links.value(*task.internalId)) {
                // A link whose resource is not found locally is skipped, and the task is still
                // sent with the rest.
                if (const auto resource = resources.constFind(link.resourceUuid);
                    resource != resources.constEnd())
                    linked.append(wire_mappers::toJson(*resource));
            }
            // Inserted even when empty: a task without attachments sends "resources": [], which
            // differs from a task that leaves the key out.
            record.insert(QStringLiteral("resources"), linked);
        }
        tasks.append(record);
    }
    insertList(body, QStringLiteral("tasks"), tasks);
    insertList(body, QStringLiteral("events"), recordsOf(batch->events));
    insertList(body, QStringLiteral("timings"), recordsOf(batch->timings));
    insertList(body, QStringLiteral("checklist_items"), recordsOf(batch->checklists));
    insertList(body, QStringLiteral("file_folders"), recordsOf(batch->fileFolders));
    insertList(body, QStringLiteral("resources"), recordsOf(batch->resources));
    if (m_deps.appSettings && co_await (*m_deps.appSettings)->value(AppSettingKeys::needsSyncAppLangCode)) {
        co_await (*m_deps.appSettings)->setValue(AppSettingKeys::needsSyncAppLangCode, false);
        OrderedJsonObject settings;
        settings.insert(QStringLiteral("lang"), (*m_deps.appSettings)->currentAppLanguageCode());
        settings.insert(QStringLiteral("changed_date"), Clock::now().toUTC().toString(Qt::ISODate));
        OrderedJsonArray list;
        list.append(settings);
        body.insert(QStringLiteral("settings"), list);
    }

    const QString token = co_await authToken();
    // There is no early return when nothing is unsynchronised; the request then goes out with an
    // empty body.
    auto request = std::make_shared<SendDataRequest>(body);
    request->token = token;
    SentDataHandler *sent = &m_sentData;
    request->resultHandler = [sent, batch](QJsonValue reply) {
        return sent->sentData(*batch, std::move(reply));
    };
    request->errorHandler = [this, state](QJsonObject error) {
        return handleUploadError(state, std::move(error));
    };

    std::exception_ptr failure;
    // Stays empty for failures that are only rethrown, such as a missing connection.
    std::optional<DiagnosticType> report;
    QJsonObject repeated;
    try {
        // Thrown inside the try so that running out of rounds takes the same route as a repeated
        // error: it is caught below, reported as sameBody with the last error, and rethrown.
        if (round >= maxSendRounds)
            throw SameServerErrorException(state->lastError);
        co_await request->exec(m_deps.appInfo);
        if (request->workId) {
            const QString workId = *request->workId;
            co_await AsyncWorkPoller::wait(
                m_deps.appInfo,
                [this, token, workId, sent, batch, state] {
                    auto poll = std::make_unique<AsyncSendRequest>(workId);
                    poll->token = token;
                    poll->resultHandler = [sent, batch](QJsonValue reply) {
                        return sent->sentData(*batch, std::move(reply));
                    };
                    poll->errorHandler = [this, state](QJsonObject error) {
                        return handleUploadError(state, std::move(error));
                    };
                    return std::unique_ptr<BaseAsyncRequest>(std::move(poll));
                },
                [this](QString url, QJsonObject pollBody) {
                    return reportAsyncTimeout(std::move(url), std::move(pollBody));
                });
        }
    } catch (const SameServerErrorException &error) {
        failure = std::current_exception();
        report = DiagnosticType::sameBody;
        repeated = error.errorBody();
    } catch (const InternalServerErrorException &) {
        failure = std::current_exception();
        report = DiagnosticType::serverChoked;
    } catch (...) {
        failure = std::current_exception();
    }
    // Both reports include the body that was sent; only the repeated error adds the server's error
    // object. An empty report matches neither branch.
    if (report == DiagnosticType::sameBody)
        co_await m_reporter.send(*report, request->requestUrl(), body.toJson(), QJsonValue(repeated));
    else if (report)
        co_await m_reporter.send(*report, request->requestUrl(), body.toJson());
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<> QVSyncService::handleUploadError(std::shared_ptr<UploadState> state, QJsonObject errorBody)
{
    // Qt writes object keys in sorted order, so the comparison ignores the order the server used:
    // {"b":1,"a":2} and {"a":2,"b":1} give the same text.
    const QString text = QString::fromUtf8(QJsonDocument(errorBody).toJson(QJsonDocument::Compact));
    // The same error twice in a row means that the repair changed nothing the server cares about,
    // so another round would be pointless. Only neighbours are compared: errors A, B, A pass this
    // test and are stopped by maxSendRounds.
    if (text == state->previousError)
        throw SameServerErrorException(errorBody);
    state->previousError = text;
    state->lastError = errorBody;

    // The repairs call back into this service, to fetch a refused object again or to ask for the
    // server's time without updating local timestamps.
    ApiErrorHandler::Dependencies services;
    services.refetch = [this](QVObjectType kind, QString uuid) {
        return requestObject(std::move(uuid), kind);
    };
    services.requestServerTime = [this] { return requestServerTime(false); };
    ApiErrorHandler handler(m_deps.dataSource, m_deps.syncConfig, std::move(services));
    const ErrorHandlerResult result = co_await handler.handle(errorBody);
    m_serverData.noteWritten(result.written);
    // Read by sendLocalData once sendOnce has returned. If the handler throws instead, the flag
    // stays false and the exception ends the upload.
    state->extraSend = result.extraSendRequired;
}

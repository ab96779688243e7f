/*
 * Answers HTTP requests from accounts held in memory. `route` chooses a handler by path and
 * method, and `routeApi` goes on with the API calls, where everything below its token check works
 * on the account behind the token. Data replies go out at once or are parked in `m_work` until the
 * client has polled often enough. File transfers take two steps: `fileLink` puts a link into
 * `m_links` and `routeStorage` redeems it once. Switches such as `m_asyncPolls` and
 * `m_refuseDeadLinks` let a test change how the handlers behave.
 */
#include "fake_cloud/fake_cloud_server.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QUrl>
#include <QtCore/QUuid>

// The answers of the fake service, by path.
namespace fake_cloud {

namespace {

// The records of one collection of an account, without copying them (a benchmark account holds
// a hundred thousand).
template<typename Data> const typename Data::mapped_type &recordsIn(const Data &data, const QString &name)
{
    // Static, so that the reference returned for a missing collection stays valid after the call.
    // Any other result points into `data` and lasts only as long as that entry does.
    static const typename Data::mapped_type empty;
    const auto found = data.constFind(name);
    return found == data.constEnd() ? empty : *found;
}

// The collections of the data replies, in the order the service writes them.
const QStringList kCollections = {
    QStringLiteral("file_folders"), QStringLiteral("resources"), QStringLiteral("folders"),
    QStringLiteral("contexts"),     QStringLiteral("projects"),  QStringLiteral("tasks"),
    QStringLiteral("events"),       QStringLiteral("timings"),   QStringLiteral("checklist_items"),
};

QByteArray toJson(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QByteArray errorBody(const QString &key, const QString &message)
{
    // The message is wrapped in an array under the field it concerns, for example
    // {"last_synced":["Invalid date."]}.
    return toJson(QJsonObject { { key, QJsonArray { message } } });
}

QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

std::optional<qint64> parseSeconds(const QString &iso)
{
    // Empty or unreadable text gives nullopt. Text without a zone offset is read as local time.
    // Fractions of a second are dropped, so two moments within the same second compare as equal.
    const QDateTime parsed = QDateTime::fromString(iso, Qt::ISODate);
    if (!parsed.isValid())
        return std::nullopt;
    return parsed.toSecsSinceEpoch();
}

} // namespace

// ---- routes

FakeCloudServer::Reply FakeCloudServer::route(const RecordedRequest &request)
{
    const QString &path = request.path;
    // The prefix has eight characters, so "/api/v1/delta/" is passed on as "delta/" and the bare
    // prefix as an empty endpoint.
    if (path.startsWith(QLatin1String("/api/v1/")))
        return routeApi(request, path.mid(8));
    if (path == QLatin1String("/api/events/") && request.method == "POST") {
        m_events.append(request.json());
        return { 201, "{}" };
    }
    if (path == QLatin1String("/account/check_legacy_user/") && request.method == "POST")
        return checkLegacy(request.json());
    if (path == QLatin1String("/account/import_legacy_data/") && request.method == "POST") {
        // The import writes into the signed-in account and so needs a token, while the check above
        // answers without one.
        Account *account = accountByToken(request);
        if (!account)
            return { 401, toJson({ { QStringLiteral("detail"), QStringLiteral("Invalid token.") } }) };
        return importLegacy(*account, request.json());
    }
    if (path.startsWith(QLatin1String("/storage/")))
        return routeStorage(request, path.mid(9));
    if (path == QLatin1String("/chat/completions") && request.method == "POST")
        return chatCompletions(request);
    // A known path called with the wrong method ends here too and gets 404.
    return { 404, toJson({ { QStringLiteral("detail"), QStringLiteral("Not found.") } }) };
}

FakeCloudServer::Reply FakeCloudServer::routeApi(const RecordedRequest &request, const QString &endpoint)
{
    const bool post = request.method == "POST";
    const QJsonObject body = request.json();
    if (post && endpoint == QLatin1String("auth/login/"))
        return login(body);
    if (post && endpoint == QLatin1String("auth/registration/"))
        return registration(body);
    if (post && endpoint == QLatin1String("auth/password/reset/")) {
        // An unknown email gets the same reply as a known one. Only the counter shows whether a
        // reset was really asked for.
        if (Account *account = accountByEmail(body.value(QLatin1String("email")).toString()))
            ++account->passwordResets;
        return {
            200,
            toJson({ { QStringLiteral("detail"), QStringLiteral("Password reset e-mail has been sent.") } })
        };
    }
    if (post && endpoint.startsWith(QLatin1String("diagnostic/"))) {
        // "diagnostic/" has eleven characters, so "diagnostic/crash/" leaves "crash/", and chop(1)
        // takes off the closing slash to give "crash".
        QString kind = endpoint.mid(11);
        kind.chop(1);
        m_diagnostics.append(DiagnosticReport { kind, body });
        return { 200, "{}" };
    }

    // The endpoints above work without a token. A new endpoint that needs an account has to go
    // below this check.
    Account *account = accountByToken(request);
    if (!account)
        return { 401, toJson({ { QStringLiteral("detail"), QStringLiteral("Invalid token.") } }) };

    if (post && endpoint == QLatin1String("auth/password/change/")) {
        const QString first = body.value(QLatin1String("new_password1")).toString();
        if (first != body.value(QLatin1String("new_password2")).toString())
            return { 400,
                     errorBody(QStringLiteral("new_password2"),
                               QStringLiteral("The two password fields didn't match.")) };
        // Two equal passwords of three characters pass, two characters do not. Both errors are
        // reported under `new_password2`. The token stays as it was, so a client that is signed in
        // can go on after the change.
        if (first.size() < 3) {
            return { 400,
                     errorBody(QStringLiteral("new_password2"),
                               QStringLiteral(
                                   "This password is too short. It must contain at least 3 characters.")) };
        }
        account->password = first;
        return { 200,
                 toJson({ { QStringLiteral("detail"), QStringLiteral("New password has been saved.") } }) };
    }
    if (post && endpoint == QLatin1String("account/change_email/"))
        return changeEmail(*account, body);
    if (post && endpoint == QLatin1String("account/delete/")) {
        m_accounts.remove(account->email);
        return { 200, "{}" };
    }
    // The same empty endpoint serves both directions: GET hands out all the data, POST takes in
    // changes.
    if (endpoint.isEmpty() && request.method == "GET")
        return startOrAnswer(allData(*account, std::nullopt), 200, false);
    if (endpoint.isEmpty() && post)
        return receive(*account, body);
    if (post && endpoint == QLatin1String("delta/")) {
        // A missing `last_synced` reads as an empty string and is refused like an invalid date, so
        // a delta without a start time never turns into a full reply.
        const std::optional<qint64> since = parseSeconds(body.value(QLatin1String("last_synced")).toString());
        if (!since)
            return { 400, errorBody(QStringLiteral("last_synced"), QStringLiteral("Invalid date.")) };
        return startOrAnswer(allData(*account, since), 200, false);
    }
    // The flag must match the one given to startOrAnswer: false for data the client fetches, true
    // for changes it sent.
    if (post && endpoint == QLatin1String("async_receive_status/"))
        return poll(body, false);
    if (post && endpoint == QLatin1String("async_send_status/"))
        return poll(body, true);
    if (endpoint == QLatin1String("get_server_time/")) {
        return { 200, toJson({ { QStringLiteral("server_time"), serverNow().toString(Qt::ISODate) } }) };
    }
    if (endpoint == QLatin1String("get_upload_url/"))
        return fileLink(*account, request.queryValue(QStringLiteral("file_name")), true);
    if (endpoint == QLatin1String("get_download_url/"))
        return fileLink(*account, request.queryValue(QStringLiteral("file_name")), false);
    if (endpoint == QLatin1String("get_public_url/")) {
        const QString name = request.queryValue(QStringLiteral("file_name"));
        // A file the account does not have is no error here: the reply is 200 with a null url.
        // Percent-encoding keeps a slash or an "@" in the name from being read as part of the
        // path.
        const QJsonValue url = account->files.contains(name)
            ? QJsonValue(origin() + QStringLiteral("/public/") +
                         QString::fromUtf8(QUrl::toPercentEncoding(name)))
            : QJsonValue(QJsonValue::Null);
        return { 200, toJson({ { QStringLiteral("url"), url } }) };
    }
    if (post && endpoint == QLatin1String("save_metadata/")) {
        // The whole body is one resource record. It is stored directly, without the refusals and
        // date comparison that `receive` applies.
        store(*account, QStringLiteral("resources"), body);
        return { 200, "{}" };
    }
    if (post && endpoint == QLatin1String("delete_file/")) {
        // Only the contents go; a resource record that describes the file stays. An unknown key is
        // ignored and also gets 200.
        account->files.remove(body.value(QLatin1String("file_key")).toString());
        return { 200, "{}" };
    }
    if (endpoint.startsWith(QLatin1String("get_"))) {
        // "get_task/u1/" becomes "task", "u1" and an empty last part. The empty part stands for
        // the closing slash, and without it the request falls through to 404.
        const QStringList parts = endpoint.mid(4).split(QLatin1Char('/'));
        if (parts.size() == 3 && parts[2].isEmpty())
            return getObject(*account, parts[0], parts[1]);
    }
    return { 404, toJson({ { QStringLiteral("detail"), QStringLiteral("Not found.") } }) };
}

FakeCloudServer::Reply FakeCloudServer::login(const QJsonObject &body)
{
    // An unknown email and a wrong password both give 400 and differ only in the message. Each
    // login returns the token the account already has, so signing in again does not sign out
    // another client.
    const Account *account = accountByEmail(body.value(QLatin1String("username")).toString());
    if (!account)
        return {
            400, errorBody(QStringLiteral("non_field_errors"), QStringLiteral("This email is not registered"))
        };
    if (account->password != body.value(QLatin1String("password")).toString())
        return { 400,
                 errorBody(QStringLiteral("non_field_errors"), QStringLiteral("The password is incorrect")) };
    return { 200, toJson({ { QStringLiteral("key"), account->token } }) };
}

FakeCloudServer::Reply FakeCloudServer::registration(const QJsonObject &body)
{
    const QString email = body.value(QLatin1String("email")).toString();
    const QString password = body.value(QLatin1String("password1")).toString();
    // The checks stop at the first failure, so a reply names one problem even if the request has
    // several. The account is created only after all of them pass.
    if (m_accounts.contains(email)) {
        return { 400,
                 errorBody(QStringLiteral("email"),
                           QStringLiteral("A user is already registered with this e-mail address.")) };
    }
    if (password != body.value(QLatin1String("password2")).toString())
        return { 400,
                 errorBody(QStringLiteral("non_field_errors"),
                           QStringLiteral("The two password fields didn't match.")) };
    if (password.size() < 3) {
        return { 400,
                 errorBody(
                     QStringLiteral("password1"),
                     QStringLiteral("This password is too short. It must contain at least 3 characters.")) };
    }
    const QString token = addAccount(email, password);
    return { 201, toJson({ { QStringLiteral("key"), token } }) };
}

FakeCloudServer::Reply FakeCloudServer::changeEmail(Account &account, const QJsonObject &body)
{
    const QString email = body.value(QLatin1String("new_email")).toString();
    // The account's own present email counts as taken as well, so "changing" to the same address
    // is refused.
    if (m_accounts.contains(email))
        return { 400,
                 errorBody(QStringLiteral("new_email"),
                           QStringLiteral("User with this email already exists.")) };
    if (!email.contains(QLatin1Char('@')))
        return { 400,
                 errorBody(QStringLiteral("new_email"), QStringLiteral("Enter a valid email address.")) };
    // Accounts are keyed by email, so a new address means removing the entry and inserting it
    // under the new key. The copy comes first because removal destroys the entry that `account`
    // refers to, and `account` must not be used after it. Password, token and data move along.
    Account moved = account;
    m_accounts.remove(account.email);
    moved.email = email;
    m_accounts.insert(email, moved);
    return { 200, "{}" };
}

FakeCloudServer::Reply FakeCloudServer::checkLegacy(const QJsonObject &body) const
{
    const auto it = m_legacy.constFind(body.value(QLatin1String("login")).toString());
    // An unknown login and a wrong password both give false with status 200. `importLegacy` tells
    // them apart as 401 and 403.
    const bool exists =
        it != m_legacy.constEnd() && it->password == body.value(QLatin1String("password")).toString();
    return { 200, toJson({ { QStringLiteral("legacy_status"), exists } }) };
}

FakeCloudServer::Reply FakeCloudServer::importLegacy(Account &account, const QJsonObject &body)
{
    const auto it = m_legacy.constFind(body.value(QLatin1String("login")).toString());
    if (it == m_legacy.constEnd())
        return { 401, toJson({ { QStringLiteral("detail"), QStringLiteral("Unknown account.") } }) };
    if (it->password != body.value(QLatin1String("password")).toString())
        return { 403, toJson({ { QStringLiteral("detail"), QStringLiteral("Wrong password.") } }) };
    // The legacy data maps a collection name to an array of records. They are stored without
    // comparing dates, and a value that is not an array counts as empty.
    for (auto collectionIt = it->data.begin(); collectionIt != it->data.end(); ++collectionIt) {
        for (const QJsonValue &value : collectionIt.value().toArray())
            store(account, collectionIt.key(), value.toObject());
    }
    account.legacyImported = true;
    return { 200, "{}" };
}

QJsonObject FakeCloudServer::allData(const Account &account, std::optional<qint64> since) const
{
    QJsonObject reply;
    for (const QString &name : kCollections) {
        QJsonArray list;
        for (const auto &[key, stored] : recordsIn(account.data, name)) {
            // The time the server took the change decides, not the record's own `changed_date`, so
            // a change made long ago but sent late still appears in a delta. The bound is
            // inclusive: with `since` 100, a record at 100 is sent and one at 99 is not. Each
            // collection is present in the reply even when its list is empty.
            if (!since || stored.serverChanged >= *since)
                list.append(stored.json);
        }
        reply.insert(name, list);
    }
    return reply;
}

FakeCloudServer::Reply FakeCloudServer::startOrAnswer(QJsonObject result, int status, bool send)
{
    // Without a poll count the answer is immediate, and no work id is made.
    if (!m_asyncPolls)
        return { status, toJson(result) };
    const QString id = newId();
    AsyncWork work;
    work.result = std::move(result);
    // With 2, two polls answer "in_progress" and the third gets the result. With 0 the first poll
    // gets it, and a negative number never finishes. The result is fixed now, so changes made
    // while the client polls are not in it.
    work.pollsLeft = *m_asyncPolls;
    work.send = send;
    work.status = status;
    m_work.insert(id, work);
    return { 202, toJson({ { QStringLiteral("work_id"), id } }) };
}

FakeCloudServer::Reply FakeCloudServer::poll(const QJsonObject &body, bool send)
{
    const QString id = body.value(QLatin1String("work_id")).toString();
    auto it = m_work.find(id);
    // Asking on the endpoint of the other direction is treated like an unknown id and leaves the
    // work in place.
    if (it == m_work.end() || it->send != send)
        return { 400, errorBody(QStringLiteral("work_id"), QStringLiteral("Unknown work.")) };
    if (it->pollsLeft != 0) {
        if (it->pollsLeft > 0)
            --it->pollsLeft;
        return { 202,
                 toJson({ { QStringLiteral("work_id"), id },
                          { QStringLiteral("status"), QStringLiteral("in_progress") } }) };
    }
    // The reply is built before the entry is erased. A result is handed out once, and a further
    // poll with the same id gets 400. The status is the stored one, so a refused upload reports
    // its 400 here.
    const Reply reply { it->status, toJson(it->result) };
    m_work.erase(it);
    return reply;
}

FakeCloudServer::Reply FakeCloudServer::receive(Account &account, const QJsonObject &body)
{
    // The order matters for the dead link check: folders and contexts come before projects, and
    // projects before tasks, so a record is judged against parents already stored from the same
    // request.
    static const QStringList lists = {
        QStringLiteral("folders"),         QStringLiteral("contexts"),     QStringLiteral("projects"),
        QStringLiteral("tasks"),           QStringLiteral("events"),       QStringLiteral("timings"),
        QStringLiteral("checklist_items"), QStringLiteral("file_folders"), QStringLiteral("resources"),
    };
    QJsonObject reply;
    QJsonObject errors;
    for (const QString &listKey : lists) {
        for (const QJsonValue &value : body.value(listKey).toArray()) {
            const QJsonObject record = value.toObject();
            const QString key = keyOf(listKey, record);
            // Three checks can keep a record from being stored: a planned refusal, a dead link, an
            // older date. The first that applies decides, and the loop goes on with the next
            // record.
            auto refusal = std::find_if(m_refusals.begin(), m_refusals.end(), [&](const Refusal &candidate) {
                return candidate.listKey == listKey && candidate.uuid == key;
            });
            if (refusal != m_refusals.end()) {
                QJsonArray entries = errors.value(refusal->errorKey).toArray();
                entries.append(refusal->entry);
                errors.insert(refusal->errorKey, entries);
                // A refusal is used up by one record, so sending the same record again is treated
                // normally.
                m_refusals.erase(refusal);
                continue;
            }
            if (m_refuseDeadLinks) {
                if (const std::optional<QJsonObject> error = deadLinkError(account, listKey, record)) {
                    QJsonArray entries = errors.value(listKey).toArray();
                    entries.append(*error);
                    errors.insert(listKey, entries);
                    continue;
                }
            }
            // operator[] creates the collection if the account has none yet, so a first record is
            // simply not found.
            const auto &records = account.data[listKey];
            const auto existing = records.find(key);
            const QString sentChange = record.value(QLatin1String("changed_date")).toString();
            // Dates are compared only if the record is already stored and the sent one carries a
            // date. A partial record without `changed_date` is therefore stored whatever the age
            // of the stored one.
            if (existing != records.end() && record.contains(QLatin1String("changed_date"))) {
                const auto storedChange =
                    parseSeconds(existing->second.json.value(QLatin1String("changed_date")).toString());
                const auto incomingChange = parseSeconds(sentChange);
                // Strictly older loses: with 12:00:10 stored, 12:00:09 is not taken, while
                // 12:00:10 is stored again. If either date cannot be read, the incoming record is
                // stored.
                if (storedChange && incomingChange && *incomingChange < *storedChange) {
                    // The service keeps its newer version; the reply names the record as not taken.
                    QJsonArray notTaken = reply.value(listKey).toArray();
                    notTaken.append(QJsonObject { { QStringLiteral("uuid"), key } });
                    reply.insert(listKey, notTaken);
                    continue;
                }
            }
            store(account, listKey, record);
        }
    }
    const QJsonArray settings = body.value(QLatin1String("settings")).toArray();
    // Settings are taken over even if records were refused. Only the first entry counts, and one
    // without `lang` leaves the language empty.
    if (!settings.isEmpty())
        account.language = settings.first().toObject().value(QLatin1String("lang")).toString();
    // One refused record does not undo the others: those that passed are already stored. The error
    // reply holds only the errors, so records not taken for their age are not named in it.
    if (!errors.isEmpty())
        return startOrAnswer(errors, 400, true);
    return startOrAnswer(reply, 200, true);
}

std::optional<QJsonObject> FakeCloudServer::deadLinkError(const Account &account, const QString &listKey,
                                                          const QJsonObject &record) const
{
    if (listKey != QLatin1String("tasks") && listKey != QLatin1String("projects"))
        return std::nullopt;
    constexpr int kDeleted = 1;
    const QString uuid = record.value(QLatin1String("uuid")).toString();
    // A partial record is judged with the keys it does not carry taken from the stored one.
    QJsonObject merged;
    const auto &own = recordsIn(account.data, listKey);
    // If a task is stored with parent "p1" and the client sends only a new title, "p1" is still
    // checked. Keys that are sent replace the stored ones, so moving a task out of a deleted
    // project passes.
    if (const auto stored = own.find(uuid); stored != own.end())
        merged = stored->second.json;
    for (auto it = record.begin(); it != record.end(); ++it)
        merged.insert(it.key(), it.value());
    // A record that is itself deleted may keep its dead links, otherwise its deletion could not be
    // sent after that of its parent.
    if (merged.value(QLatin1String("state")).toInt() == kDeleted)
        return std::nullopt;
    // A link is dead only if its target is stored and marked deleted. A target the account does
    // not know is let through.
    const auto deletedIn = [&account](const QString &collection, const QString &key) {
        const auto &records = recordsIn(account.data, collection);
        const auto found = records.find(key);
        return found != records.end() && found->second.json.value(QLatin1String("state")).toInt() == kDeleted;
    };
    const QString parentCollection =
        listKey == QLatin1String("tasks") ? QStringLiteral("projects") : QStringLiteral("folders");
    // The parent is checked first, so a task with both a deleted project and a deleted context
    // reports only error 2.
    const QString parent = merged.value(QLatin1String("parent")).toString();
    if (!parent.isEmpty() && deletedIn(parentCollection, parent))
        return QJsonObject { { QStringLiteral("error"), 2 }, { QStringLiteral("uuid"), uuid } };
    // The check stops at the first deleted context. A task with two of them has the second
    // reported only when it is sent again.
    for (const QJsonValue &context : merged.value(QLatin1String("contexts")).toArray()) {
        const QString contextUuid = context.toObject().value(QLatin1String("uuid")).toString();
        if (deletedIn(QStringLiteral("contexts"), contextUuid))
            return QJsonObject { { QStringLiteral("error"), 5 },
                                 { QStringLiteral("uuid"), uuid },
                                 { QStringLiteral("dead_context"),
                                   QJsonObject { { QStringLiteral("uuid"), contextUuid } } } };
    }
    return std::nullopt;
}

FakeCloudServer::Reply FakeCloudServer::getObject(const Account &account, const QString &kind,
                                                  const QString &uuid) const
{
    static const QHash<QString, QString> collections = {
        { QStringLiteral("folder"), QStringLiteral("folders") },
        { QStringLiteral("context"), QStringLiteral("contexts") },
        { QStringLiteral("project"), QStringLiteral("projects") },
        { QStringLiteral("task"), QStringLiteral("tasks") },
        { QStringLiteral("event"), QStringLiteral("events") },
        { QStringLiteral("timing"), QStringLiteral("timings") },
        { QStringLiteral("checklist"), QStringLiteral("checklist_items") },
    };
    const QString collectionName = collections.value(kind);
    const auto &records = recordsIn(account.data, collectionName);
    const auto it = records.find(uuid);
    // An unknown kind gives an empty collection name and ends as 404. A record marked deleted is
    // still returned, with its state in the JSON.
    if (collectionName.isEmpty() || it == records.end())
        return { 404, toJson({ { QStringLiteral("detail"), QStringLiteral("Not found.") } }) };
    return { 200, toJson(it->second.json) };
}

FakeCloudServer::Reply FakeCloudServer::fileLink(Account &account, const QString &name, bool upload)
{
    // The override goes before all checks, applies to both directions and records no link, so
    // `routeStorage` knows nothing of it.
    if (m_fileLinkOverride)
        return { 200, toJson({ { QStringLiteral("url"), *m_fileLinkOverride } }) };
    if (!upload && !account.files.contains(name))
        return { 200, toJson({ { QStringLiteral("url"), QJsonValue::Null } }) };
    FileLink link;
    link.email = account.email;
    link.upload = upload;
    link.name = name;
    if (upload && !m_keepUploadNames)
        link.name = QUuid::createUuid().toString(QUuid::Id128).left(8) + QLatin1Char('@') + name;
    // A name set by the test wins over both the random prefix and the kept name.
    if (upload && m_uploadLinkName)
        link.name = *m_uploadLinkName;
    const QString id = QUuid::createUuid().toString(QUuid::Id128);
    m_links.insert(id, link);
    const QString url = origin() +
        (upload ? QStringLiteral("/storage/upload/") : QStringLiteral("/storage/download/")) + id +
        QLatin1Char('/') + QString::fromUtf8(QUrl::toPercentEncoding(link.name));
    return { 200, toJson({ { QStringLiteral("url"), url } }) };
}

FakeCloudServer::Reply FakeCloudServer::routeStorage(const RecordedRequest &request, const QString &rest)
{
    const QStringList parts = rest.split(QLatin1Char('/'));
    const bool upload = parts.value(0) == QLatin1String("upload") && request.method == "PUT";
    const bool download = parts.value(0) == QLatin1String("download") && request.method == "GET";
    auto it = m_links.find(parts.value(1));
    // The direction has to match the link, so an upload link cannot be used for a download. A
    // request turned away here does not use up the link. The name at the end of the path is not
    // looked at, since the link holds it.
    if ((!upload && !download) || it == m_links.end() || it->upload != upload)
        return { 403, "<Error>Request has expired</Error>", "application/xml" };
    // Copied because the erase in the next step invalidates `it`.
    const FileLink link = *it;
    m_links.erase(it); // one-off
    // The link holds an email, not a pointer, because the account can be deleted between the two
    // steps. Then the link counts as expired.
    Account *account = accountByEmail(link.email);
    if (!account)
        return { 403, "<Error>Request has expired</Error>", "application/xml" };
    if (upload) {
        account->files.insert(link.name, request.body);
        return { 200, {}, "text/plain" };
    }
    // If the file was deleted after the link was issued, the body is empty and the status still
    // 200.
    Reply reply { 200, account->files.value(link.name), "application/octet-stream" };
    reply.withoutLength = m_downloadsWithoutLength;
    return reply;
}

FakeCloudServer::Reply FakeCloudServer::chatCompletions(const RecordedRequest &request)
{
    // The header must equal "Bearer " and the chat key exactly; an account's token does not count
    // here.
    if (request.header("authorization") != "Bearer " + m_chatKey.toUtf8())
        return {
            401,
            toJson({ { QStringLiteral("error"),
                       QJsonObject { { QStringLiteral("message"), QStringLiteral("Invalid API key") } } } })
        };
    // A reply set by the test is sent as it is. Otherwise a fixed one follows, with a single
    // choice and no citations.
    if (!m_chatReply.isEmpty())
        return { 200, toJson(m_chatReply) };
    const QJsonObject message { { QStringLiteral("role"), QStringLiteral("assistant") },
                                { QStringLiteral("content"), QStringLiteral("An answer.") } };
    return { 200,
             toJson({ { QStringLiteral("choices"),
                        QJsonArray { QJsonObject { { QStringLiteral("message"), message } } } },
                      { QStringLiteral("citations"), QJsonArray {} } }) };
}

} // namespace fake_cloud

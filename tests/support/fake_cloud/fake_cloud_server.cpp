/*
 * Records each incoming request, lets at most one planted fault change its outcome, and otherwise
 * answers from in-memory accounts. handleRequest drives this: it appends to m_requests, runs the
 * hook, takes a fault, computes a reply through route unless the fault supplies one, and hands the
 * result to deliver or parks it in m_held. The test-facing accessors read and write the same
 * m_accounts that token lookup uses, so a test sees the effects of a request directly. start() has
 * to succeed before origin() names a reachable address.
 */
#include "fake_cloud/fake_cloud_server.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtCore/QUrlQuery>
#include <QtCore/QUuid>
#include <QtHttpServer/QHttpServerRequest>
#include <QtHttpServer/QHttpServerResponder>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpSocket>

namespace fake_cloud {

namespace {

QByteArray methodName(QHttpServerRequest::Method method)
{
    switch (method) {
    case QHttpServerRequest::Method::Get:
        return "GET";
    case QHttpServerRequest::Method::Put:
        return "PUT";
    case QHttpServerRequest::Method::Delete:
        return "DELETE";
    case QHttpServerRequest::Method::Post:
        return "POST";
    case QHttpServerRequest::Method::Head:
        return "HEAD";
    case QHttpServerRequest::Method::Patch:
        return "PATCH";
    default:
        return "OTHER";
    }
}

} // namespace

// Scans in arrival order, so the first of several equal names wins. An empty result can also mean
// a header that was sent without a value; hasHeader() tells the two apart.
QByteArray RecordedRequest::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

bool RecordedRequest::hasHeader(const QByteArray &name) const
{
    for (const auto &entry : headers) {
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString RecordedRequest::queryValue(const QString &name) const
{
    // Parses the stored query text on each call. A repeated name yields its first value and a
    // missing one yields an empty string, while a plus sign stays a plus sign because QUrlQuery
    // does not turn it into a space.
    return QUrlQuery(query).queryItemValue(name, QUrl::FullyDecoded);
}

QJsonObject RecordedRequest::json() const
{
    // Malformed JSON, or a top-level array, gives an empty object instead of an error.
    return QJsonDocument::fromJson(body).object();
}

FakeCloudServer::FakeCloudServer(QObject *parent)
    : QAbstractHttpServer(parent)
{ }

FakeCloudServer::~FakeCloudServer() = default;

bool FakeCloudServer::start()
{
    // Port 0 lets the system choose, and listen() returns the port it got, or 0 on failure. That
    // is why 0 doubles as the failure mark.
    m_port = listen(QHostAddress::LocalHost, 0);
    return m_port != 0;
}

QString FakeCloudServer::origin() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

// ---- accounts

QString FakeCloudServer::addAccount(const QString &email, const QString &password)
{
    Account account;
    account.email = email;
    account.password = password;
    account.token = QUuid::createUuid().toString(QUuid::Id128);
    // Inserting under an e-mail that is already present replaces that account, so its records,
    // files and earlier token are gone.
    m_accounts.insert(email, account);
    return account.token;
}

void FakeCloudServer::addLegacyAccount(const QString &email, const QString &password, QJsonObject data)
{
    // Legacy accounts live in their own table, so hasAccount() and the other lookups by e-mail do
    // not see them.
    m_legacy.insert(email, LegacyAccount { password, std::move(data) });
}

bool FakeCloudServer::hasAccount(const QString &email) const
{
    return m_accounts.contains(email);
}

QString FakeCloudServer::tokenOf(const QString &email) const
{
    const Account *account = accountByEmail(email);
    return account ? account->token : QString();
}

QString FakeCloudServer::passwordOf(const QString &email) const
{
    const Account *account = accountByEmail(email);
    return account ? account->password : QString();
}

QString FakeCloudServer::languageOf(const QString &email) const
{
    const Account *account = accountByEmail(email);
    // Empty both for an unknown account and for one whose language was not set.
    return account ? account->language : QString();
}

bool FakeCloudServer::legacyDataImported(const QString &email) const
{
    const Account *account = accountByEmail(email);
    return account && account->legacyImported;
}

int FakeCloudServer::passwordResetsRequested(const QString &email) const
{
    const Account *account = accountByEmail(email);
    return account ? account->passwordResets : 0;
}

// The pointer leads into m_accounts itself, so changes made through it are lasting. It must not be
// kept beyond the life of that entry.
FakeCloudServer::Account *FakeCloudServer::accountByEmail(const QString &email)
{
    auto it = m_accounts.find(email);
    return it == m_accounts.end() ? nullptr : &it.value();
}

const FakeCloudServer::Account *FakeCloudServer::accountByEmail(const QString &email) const
{
    auto it = m_accounts.constFind(email);
    return it == m_accounts.constEnd() ? nullptr : &it.value();
}

// Expects the form "Token abc": the prefix is six characters long and case-sensitive, and mid(6)
// leaves "abc". Accounts are keyed by e-mail, so the token is found by a linear scan.
FakeCloudServer::Account *FakeCloudServer::accountByToken(const RecordedRequest &request)
{
    const QByteArray header = request.header("authorization");
    if (!header.startsWith("Token "))
        return nullptr;
    const QString token = QString::fromUtf8(header.mid(6));
    for (auto it = m_accounts.begin(); it != m_accounts.end(); ++it) {
        // The emptiness test keeps a bare "Token " header from matching an account whose token is
        // empty.
        if (!token.isEmpty() && it->token == token)
            return &it.value();
    }
    return nullptr;
}

// ---- data

QJsonArray FakeCloudServer::collection(const QString &email, const QString &name) const
{
    QJsonArray list;
    if (const Account *account = accountByEmail(email)) {
        // The inner std::map is ordered by key, so the array comes out sorted by record key and
        // not in the order of storing.
        for (const auto &[key, stored] : account->data.value(name))
            list.append(stored.json);
    }
    return list;
}

std::optional<QJsonObject> FakeCloudServer::record(const QString &email, const QString &collection,
                                                   const QString &key) const
{
    const Account *account = accountByEmail(email);
    if (!account)
        return std::nullopt;
    // value() returns a copy, and holding it in a local keeps the iterator below valid until the
    // JSON has been copied out.
    const auto records = account->data.value(collection);
    const auto it = records.find(key);
    if (it == records.end())
        return std::nullopt;
    return it->second.json;
}

void FakeCloudServer::putRecord(const QString &email, const QString &collection, const QJsonObject &record)
{
    // An unknown e-mail is ignored silently; no account is created for it.
    if (Account *account = accountByEmail(email))
        store(*account, collection, record);
}

bool FakeCloudServer::hasFile(const QString &email, const QString &storedName) const
{
    const Account *account = accountByEmail(email);
    return account && account->files.contains(storedName);
}

QByteArray FakeCloudServer::file(const QString &email, const QString &storedName) const
{
    const Account *account = accountByEmail(email);
    return account ? account->files.value(storedName) : QByteArray();
}

void FakeCloudServer::putFile(const QString &email, const QString &storedName, const QByteArray &content)
{
    if (Account *account = accountByEmail(email))
        account->files.insert(storedName, content);
}

// Chooses the identity under which store() merges records. An event has a compound key: object
// "t1" with event_date "d1" becomes "t1|d1". Records lacking their key field all get an empty key
// and so merge into one entry of the collection.
QString FakeCloudServer::keyOf(const QString &collection, const QJsonObject &record)
{
    if (collection == QLatin1String("resources"))
        return record.value(QLatin1String("file_hash")).toString();
    if (collection == QLatin1String("events")) {
        return record.value(QLatin1String("object")).toString() + QLatin1Char('|') +
            record.value(QLatin1String("event_date")).toString();
    }
    return record.value(QLatin1String("uuid")).toString();
}

void FakeCloudServer::store(Account &account, const QString &collection, const QJsonObject &record)
{
    // Both subscripts create what is absent, so a first record and a later update take the same
    // path. Keys missing from an update survive, which means a key cannot be removed by leaving it
    // out.
    StoredRecord &stored = account.data[collection][keyOf(collection, record)];
    // A partial record (only the changed keys) updates the keys it carries.
    for (auto it = record.begin(); it != record.end(); ++it)
        stored.json.insert(it.key(), it.value());
    // Stamps have whole-second resolution, so two changes within one second carry the same time.
    stored.serverChanged = serverSeconds();
}

QDateTime FakeCloudServer::serverNow() const
{
    return QDateTime::fromSecsSinceEpoch(serverSeconds(), Qt::UTC);
}

qint64 FakeCloudServer::serverSeconds() const
{
    // A fixed time wins over the offset, which is ignored while the clock stands still. With no
    // fixed time, an offset of 3600 puts the server one hour ahead of the device.
    if (m_fixedNow)
        return m_fixedNow->toSecsSinceEpoch();
    return QDateTime::currentSecsSinceEpoch() + m_clockOffset;
}

// ---- faults

void FakeCloudServer::failNext(int status, QByteArray body, int count, QString pathPart)
{
    Fault fault;
    fault.kind = Fault::Status;
    fault.status = status;
    fault.body = std::move(body);
    fault.remaining = count;
    fault.pathPart = std::move(pathPart);
    m_faults.append(fault);
}

void FakeCloudServer::delayNext(int milliseconds, int count, QString pathPart)
{
    Fault fault;
    fault.kind = Fault::Delay;
    fault.delayMs = milliseconds;
    fault.remaining = count;
    fault.pathPart = std::move(pathPart);
    m_faults.append(fault);
}

void FakeCloudServer::hangNext(int count, QString pathPart)
{
    Fault fault;
    fault.kind = Fault::Hang;
    fault.remaining = count;
    fault.pathPart = std::move(pathPart);
    m_faults.append(fault);
}

void FakeCloudServer::dropNext(int count, QString pathPart)
{
    Fault fault;
    fault.kind = Fault::Drop;
    fault.remaining = count;
    fault.pathPart = std::move(pathPart);
    m_faults.append(fault);
}

void FakeCloudServer::clearFaults()
{
    // Also cancels planned refusals and leaves async mode. Replies already parked in m_held stay
    // there, and a delayed one still goes out when its timer fires.
    m_faults.clear();
    m_refusals.clear();
    m_asyncPolls.reset();
}

void FakeCloudServer::refuseNext(const QString &listKey, const QString &uuid, const QString &errorKey,
                                 QJsonObject entry)
{
    m_refusals.append(Refusal { listKey, uuid, errorKey, std::move(entry) });
}

void FakeCloudServer::expireFileLinks()
{
    // Only the links go; the files stored in the accounts remain.
    m_links.clear();
}

void FakeCloudServer::redirectNext(const QString &location, QString pathPart)
{
    Fault fault;
    fault.kind = Fault::Redirect;
    // The redirect target travels in the body field, which handleRequest later sends as the
    // Location header. The count stays at its default of 1.
    fault.body = location.toUtf8();
    fault.pathPart = std::move(pathPart);
    m_faults.append(fault);
}

// Walks the switches in the order they were set and uses up the first that fits, so a request
// meets one fault at most. A switch that does not match is left in place and does not block those
// behind it.
std::optional<FakeCloudServer::Fault> FakeCloudServer::takeFault(const QString &path)
{
    for (int i = 0; i < m_faults.size(); ++i) {
        Fault &fault = m_faults[i];
        // With "=/api/v1/" the leading sign is cut off and the whole path must equal "/api/v1/";
        // without it, a substring is enough.
        const bool exact = fault.pathPart.startsWith(QLatin1Char('='));
        if (exact ? path != fault.pathPart.mid(1)
                  : !fault.pathPart.isEmpty() && !path.contains(fault.pathPart))
            continue;
        // Copied before the removal below, which would leave the reference dangling. A count of 2
        // goes to 1 and stays, then to 0 and is removed; a count of 0 or less still applies once.
        Fault taken = fault;
        if (--fault.remaining <= 0)
            m_faults.removeAt(i);
        return taken;
    }
    return std::nullopt;
}

QList<RecordedRequest> FakeCloudServer::requestsTo(const QString &pathPart) const
{
    QList<RecordedRequest> matching;
    for (const RecordedRequest &request : m_requests) {
        if (request.path.contains(pathPart))
            matching.append(request);
    }
    return matching;
}

// ---- transport

bool FakeCloudServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    RecordedRequest recorded;
    recorded.method = methodName(request.method());
    recorded.path = request.url().path(QUrl::FullyDecoded);
    recorded.rawPath = request.url().path(QUrl::FullyEncoded);
    recorded.query = request.url().query(QUrl::PrettyDecoded);
    for (const auto &header : request.headers())
        recorded.headers.append({ header.first, header.second });
    recorded.body = request.body();
    // Recorded before any fault is looked up, so dropped, failed and hanging requests also show in
    // requests().
    m_requests.append(recorded);
    if (m_requestHook)
        m_requestHook(recorded);

    // Taken after the hook has run, so a fault set inside the hook can already hit this same
    // request.
    const std::optional<Fault> fault = takeFault(recorded.path);
    // The client may disconnect and the socket be deleted before a timer fires; the QPointer then
    // reads as null.
    const QPointer<QTcpSocket> guardedSocket(socket);
    if (fault && fault->kind == Fault::Drop) {
        // The connection breaks in the middle of the reply: headers promise more than comes.
        socket->write(
            "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 4096\r\n\r\n{\"da");
        socket->flush();
        // Closing waits for the next turn of the event loop, after this handler has returned and
        // the partial reply has been flushed.
        QTimer::singleShot(0, this, [guardedSocket] {
            if (guardedSocket)
                guardedSocket->disconnectFromHost();
        });
        return true;
    }

    Reply reply;
    // A status fault replaces routing altogether, so the failed request has no effect on the
    // accounts.
    if (fault && fault->kind == Fault::Status) {
        reply.status = fault->status;
        reply.body = fault->body;
    } else if (fault && fault->kind == Fault::Redirect) {
        QHttpServerResponder redirect = makeResponder(request, socket);
        redirect.write(QByteArray(), { { "Location", fault->body } },
                       QHttpServerResponder::StatusCode::Found);
        return true;
    } else {
        // Hanging and delayed requests are routed here too, on arrival. Their effects are in place
        // before the client hears anything, and a delayed reply shows the state as of arrival.
        reply = route(recorded);
    }

    auto responder = std::make_unique<QHttpServerResponder>(makeResponder(request, socket));
    if (fault && (fault->kind == Fault::Hang || fault->kind == Fault::Delay)) {
        // The id, not a pointer, ties the timer to the held responder, so the callback can check
        // that the entry still exists. A hanging reply gets no timer.
        const int id = m_nextId++;
        m_held.emplace(id, std::move(responder));
        if (fault->kind == Fault::Delay) {
            QTimer::singleShot(fault->delayMs, this, [this, id, guardedSocket, reply] {
                auto it = m_held.find(id);
                if (it == m_held.end())
                    return;
                std::unique_ptr<QHttpServerResponder> held = std::move(it->second);
                // Leaves the map before the socket check, so pendingReplies() goes down even if
                // the client has gone.
                m_held.erase(it);
                if (guardedSocket && guardedSocket->state() == QAbstractSocket::ConnectedState)
                    deliver(reply, *held);
            });
        }
        return true;
    }
    deliver(reply, *responder);
    return true;
}

void FakeCloudServer::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket)
{
    QHttpServerResponder responder = makeResponder(request, socket);
    responder.write(QHttpServerResponder::StatusCode::NotFound);
}

void FakeCloudServer::deliver(const Reply &reply, QHttpServerResponder &responder)
{
    const auto status = static_cast<QHttpServerResponder::StatusCode>(reply.status);
    // Written straight to the socket because the responder would add a Content-Length. Closing the
    // connection marks the end of the body, and disconnectFromHost() first lets pending bytes go
    // out.
    if (reply.withoutLength) {
        QTcpSocket *socket = responder.socket();
        socket->write("HTTP/1.1 " + QByteArray::number(reply.status) +
                      " OK\r\nContent-Type: " + reply.contentType + "\r\nConnection: close\r\n\r\n");
        socket->write(reply.body);
        socket->disconnectFromHost();
        return;
    }
    responder.write(reply.body, { { "Content-Type", reply.contentType } }, status);
}

} // namespace fake_cloud

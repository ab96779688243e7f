#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtHttpServer/QAbstractHttpServer>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>

class QHttpServerRequest;
class QHttpServerResponder;
class QTcpSocket;

namespace fake_cloud {

// One request as the server received it.
struct RecordedRequest
{
    QByteArray method;
    QString path; // decoded, e.g. "/api/v1/auth/login/"
    QString rawPath; // as sent, percent-encoded
    QString query; // decoded query text without "?"
    QList<std::pair<QByteArray, QByteArray>> headers; // in the order received
    QByteArray body;

    // The value of a header (names compared case-insensitively); empty when absent.
    QByteArray header(const QByteArray &name) const;
    bool hasHeader(const QByteArray &name) const;
    // The value of one query item, fully decoded.
    QString queryValue(const QString &name) const;
    QJsonObject json() const;
};

// A diagnostic report as it arrived: the report kind's path ("server_choked", …) and its body.
struct DiagnosticReport
{
    QString kind;
    QJsonObject body;
};

// The cloud service, small and in memory, on 127.0.0.1 with a free port. It answers the request
// catalogue of the API under "/api/v1/", the previous-edition account requests under the root,
// the events service ("/api/events/"), one-off file links ("/storage/…") and a chat-completions
// endpoint ("/chat/completions"). Tests set the origins of the application to `origin()`.
//
// Records are kept per account and per collection with the server time at which they last
// changed; the delta answers what changed since a given time. Fault switches change the next
// matching replies: a status code, a delay, a reply that never comes, a dropped connection.
class FakeCloudServer : public QAbstractHttpServer
{
    Q_OBJECT

public:
    explicit FakeCloudServer(QObject *parent = nullptr);
    ~FakeCloudServer() override;

    // Starts listening on 127.0.0.1 with a port chosen by the system.
    bool start();
    quint16 port() const { return m_port; }
    QString origin() const;

    // ---- accounts
    // Creates an account and returns its token.
    QString addAccount(const QString &email, const QString &password);
    // An account of the previous edition; `data` (collections) is copied into the current account
    // by the import request.
    void addLegacyAccount(const QString &email, const QString &password, QJsonObject data = {});
    bool hasAccount(const QString &email) const;
    QString tokenOf(const QString &email) const;
    QString passwordOf(const QString &email) const;
    QString languageOf(const QString &email) const;
    bool legacyDataImported(const QString &email) const;
    int passwordResetsRequested(const QString &email) const;

    // ---- data of one account
    QJsonArray collection(const QString &email, const QString &name) const;
    std::optional<QJsonObject> record(const QString &email, const QString &collection,
                                      const QString &key) const;
    // Stores a record as if another device had sent it (stamped with the server's now).
    void putRecord(const QString &email, const QString &collection, const QJsonObject &record);
    bool hasFile(const QString &email, const QString &storedName) const;
    QByteArray file(const QString &email, const QString &storedName) const;
    void putFile(const QString &email, const QString &storedName, const QByteArray &content);

    // ---- the server's clock: the device's clock moved by `seconds`
    void setClockOffset(qint64 seconds) { m_clockOffset = seconds; }
    // A server clock that stands still at `now` (none: the moving clock again).
    void setFixedNow(std::optional<QDateTime> now) { m_fixedNow = std::move(now); }
    QDateTime serverNow() const;

    // ---- fault switches; each applies to the next `count` requests whose path contains
    // `pathPart` (any request when empty; "=" followed by a path matches that path only, as
    // "=/api/v1/" for the data requests themselves), in the order the switches were set.
    void failNext(int status, QByteArray body = {}, int count = 1, QString pathPart = {});
    void delayNext(int milliseconds, int count = 1, QString pathPart = {});
    void hangNext(int count = 1, QString pathPart = {});
    void dropNext(int count = 1, QString pathPart = {});
    void clearFaults();
    // While set, full, delta and upload requests start server-side work (202 with a work id); a
    // poll answers 202 `pollsInProgress` times and then delivers the result. Negative: never done.
    void setAsyncWork(std::optional<int> pollsInProgress) { m_asyncPolls = pollsInProgress; }
    // The next upload that carries the record `uuid` in `listKey` ("tasks", …) is refused with a
    // protocol error whose list `errorKey` ("tasks", "checklistitems", …) holds `entry`.
    void refuseNext(const QString &listKey, const QString &uuid, const QString &errorKey, QJsonObject entry);
    // Like the service, refuse a live project or task whose parent is deleted here (code 2) or that
    // names a deleted context (code 5). Off by default.
    void setRefuseDeadLinks(bool on) { m_refuseDeadLinks = on; }
    // Called with every request as it arrives, before it is answered (a test edits a device's data
    // while that device waits for the answer).
    void setRequestHook(std::function<void(const RecordedRequest &)> hook)
    {
        m_requestHook = std::move(hook);
    }
    // File link requests answer `url` as the link (none: the service's own links again).
    void setFileLinkOverride(std::optional<QString> url) { m_fileLinkOverride = std::move(url); }
    // The next request whose path contains `pathPart` is answered with a redirect to `location`.
    void redirectNext(const QString &location, QString pathPart = {});
    // Every file link handed out so far stops working.
    void expireFileLinks();
    // Downloads are answered without a content length (the body ends with the connection).
    void setDownloadsWithoutLength(bool on) { m_downloadsWithoutLength = on; }
    // Uploaded files keep the name given when the link was asked for (else the server renames).
    void setKeepUploadNames(bool on) { m_keepUploadNames = on; }
    // The name the next upload links end in (percent-encoded as one path segment), in place of the
    // service's own.
    void setUploadLinkName(std::optional<QString> name) { m_uploadLinkName = std::move(name); }

    // ---- chat completions
    void setChatKey(const QString &key) { m_chatKey = key; }
    void setChatReply(const QJsonObject &reply) { m_chatReply = reply; }

    // ---- what arrived
    QList<RecordedRequest> requests() const { return m_requests; }
    QList<RecordedRequest> requestsTo(const QString &pathPart) const;
    void clearRequests() { m_requests.clear(); }
    QList<QJsonObject> events() const { return m_events; }
    QList<DiagnosticReport> diagnostics() const { return m_diagnostics; }
    // Requests whose reply is being held back (hanging or delayed).
    int pendingReplies() const { return int(m_held.size()); }

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    struct Reply
    {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "application/json";
        bool withoutLength = false;
    };

    struct StoredRecord
    {
        QJsonObject json;
        qint64 serverChanged = 0; // server seconds since the epoch
    };

    struct Account
    {
        QString email;
        QString password;
        QString token;
        QString language;
        bool legacyImported = false;
        int passwordResets = 0;
        QHash<QString, std::map<QString, StoredRecord>> data; // collection → key → record
        QHash<QString, QByteArray> files;
    };

    struct LegacyAccount
    {
        QString password;
        QJsonObject data;
    };

    struct Fault
    {
        enum Kind { Status, Delay, Hang, Drop, Redirect } kind = Status;
        int status = 0;
        QByteArray body;
        int delayMs = 0;
        int remaining = 1;
        QString pathPart;
    };

    struct AsyncWork
    {
        QJsonObject result;
        int pollsLeft = 0; // negative: never done
        bool send = false;
        int status = 200;
    };

    struct Refusal
    {
        QString listKey;
        QString uuid;
        QString errorKey;
        QJsonObject entry;
    };

    struct FileLink
    {
        QString email;
        QString name;
        bool upload = false;
    };

    Reply route(const RecordedRequest &request);
    Reply routeApi(const RecordedRequest &request, const QString &endpoint);
    Reply routeStorage(const RecordedRequest &request, const QString &rest);
    Reply chatCompletions(const RecordedRequest &request);

    Account *accountByToken(const RecordedRequest &request);
    Account *accountByEmail(const QString &email);
    const Account *accountByEmail(const QString &email) const;

    Reply login(const QJsonObject &body);
    Reply registration(const QJsonObject &body);
    Reply changeEmail(Account &account, const QJsonObject &body);
    Reply checkLegacy(const QJsonObject &body) const;
    Reply importLegacy(Account &account, const QJsonObject &body);
    QJsonObject allData(const Account &account, std::optional<qint64> since) const;
    Reply startOrAnswer(QJsonObject result, int status, bool send);
    Reply poll(const QJsonObject &body, bool send);
    Reply receive(Account &account, const QJsonObject &body);
    std::optional<QJsonObject> deadLinkError(const Account &account, const QString &listKey,
                                             const QJsonObject &record) const;
    Reply getObject(const Account &account, const QString &kind, const QString &uuid) const;
    Reply fileLink(Account &account, const QString &name, bool upload);

    void store(Account &account, const QString &collection, const QJsonObject &record);
    static QString keyOf(const QString &collection, const QJsonObject &record);
    qint64 serverSeconds() const;

    void deliver(const Reply &reply, QHttpServerResponder &responder);
    std::optional<Fault> takeFault(const QString &path);

    quint16 m_port = 0;
    qint64 m_clockOffset = 0;
    std::optional<QDateTime> m_fixedNow;
    QMap<QString, Account> m_accounts; // by e-mail
    QHash<QString, LegacyAccount> m_legacy;
    QList<Fault> m_faults;
    std::optional<int> m_asyncPolls;
    QHash<QString, AsyncWork> m_work;
    QList<Refusal> m_refusals;
    QHash<QString, FileLink> m_links; // link id → link
    bool m_downloadsWithoutLength = false;
    bool m_keepUploadNames = false;
    std::optional<QString> m_uploadLinkName;
    bool m_refuseDeadLinks = false;
    std::optional<QString> m_fileLinkOverride;
    std::function<void(const RecordedRequest &)> m_requestHook;
    QString m_chatKey;
    QJsonObject m_chatReply;
    QList<RecordedRequest> m_requests;
    QList<QJsonObject> m_events;
    QList<DiagnosticReport> m_diagnostics;
    int m_nextId = 1;

    // Replies held back: hanging ones stay here until the server goes away.
    std::map<int, std::unique_ptr<QHttpServerResponder>> m_held;
};

} // namespace fake_cloud

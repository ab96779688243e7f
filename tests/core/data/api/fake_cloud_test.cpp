// The fake cloud service itself: what the sync tests rely on.
#include "cloud_fixture.h"
#include "core/data/api/api_exceptions.h"
#include "core/data/api/data_requests.h"
#include "core/data/api/file_requests.h"

#include <QtCore/QJsonDocument>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <qcoro/qcoronetworkreply.h>

using testing_support::await;

namespace {

// Wraps the records in a one-list body: upload("tasks", { task }) gives {"tasks":[task]}.
OrderedJsonObject upload(const QString &listKey, const QList<QJsonObject> &records)
{
    OrderedJsonArray list;
    for (const QJsonObject &record : records)
        list.append(record);
    OrderedJsonObject body;
    body.insert(listKey, list);
    return body;
}

struct Transfer
{
    int status = 0;
    QByteArray body;
    // True when no HTTP answer came at all; a refusal such as 403 leaves it false and shows in
    // `status`.
    bool failed = false;
};

QCoro::Task<Transfer> transfer(QByteArray method, QString url, QByteArray body)
{
    // Declared before the reply so that it is destroyed after it: the manager owns its replies and
    // would otherwise delete this one first, leaving the pointer to delete it again.
    std::unique_ptr<QNetworkAccessManager> client = getHttpClient();
    QNetworkRequest request { QUrl(url) };
    std::unique_ptr<QNetworkReply> reply(method == "PUT" ? client->put(request, body) : client->get(request));
    co_await reply.get();
    Transfer result;
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.body = reply->readAll();
    // An answer such as 403 sets an error as well; status 0, which an unset attribute converts to,
    // singles out transfers without an answer.
    result.failed = reply->error() != QNetworkReply::NoError && result.status == 0;
    co_return result;
}

} // namespace

TEST_F(CloudTest, TheServiceKeepsRecordsAndAnswersDeltas)
{
    QJsonValue reply;
    // Shared by several requests: a run with it overwrites `reply`, while a request without it
    // leaves the former value, so `reply` is checked right after the run it belongs to.
    const ApiRequest::ResultHandler keep = handler<QJsonValue>([&reply](QJsonValue value) { reply = value; });
    const QJsonObject task { { "uuid", "t1" }, { "title", "A" }, { "changed_date", "2024-03-05T10:00:00Z" } };
    // One second early, so that uploads made within the current second still count as later than
    // it.
    const QDateTime before = server->serverNow().addSecs(-1);

    SendDataRequest first(upload("tasks", { task }));
    first.resultHandler = keep;
    run(first);
    EXPECT_EQ(reply.toObject(), QJsonObject());
    EXPECT_EQ(server->record(kEmail, "tasks", "t1")->value("title").toString(), "A");

    // A partial record changes only its keys; an older one is not taken and is named in the reply.
    SendDataRequest partial(upload(
        "tasks", { { { "uuid", "t1" }, { "changed_date", "2024-03-05T11:00:00Z" }, { "memo", "m" } } }));
    run(partial);
    EXPECT_EQ(server->record(kEmail, "tasks", "t1")->value("title").toString(), "A");
    EXPECT_EQ(server->record(kEmail, "tasks", "t1")->value("memo").toString(), "m");
    // Dated 09:00, before both earlier uploads (10:00 and 11:00), so the service must not take it.
    SendDataRequest stale(upload(
        "tasks", { { { "uuid", "t1" }, { "changed_date", "2024-03-05T09:00:00Z" }, { "title", "old" } } }));
    stale.resultHandler = keep;
    run(stale);
    EXPECT_EQ(reply.toObject(),
              (QJsonObject { { "tasks", QJsonArray { QJsonObject { { "uuid", "t1" } } } } }));
    EXPECT_EQ(server->record(kEmail, "tasks", "t1")->value("title").toString(), "A");

    // A refusal names the refused record under its error key; the others are kept.
    server->refuseNext("checklist_items", "c1", "checklistitems", { { "error", 7 }, { "uuid", "c1" } });
    OrderedJsonObject mixed = upload("checklist_items", { { { "uuid", "c1" }, { "title", "x" } } });
    // Lifts the list out of a second one-list body, so that one upload carries a record to refuse
    // and one to keep.
    mixed.insert("folders", upload("folders", { { { "uuid", "f1" } } }).value("folders"));
    SendDataRequest refused(mixed);
    std::optional<QJsonObject> errorBody;
    refused.errorHandler = handler<QJsonObject>([&errorBody](QJsonObject body) { errorBody = body; });
    run(refused);
    EXPECT_EQ(errorBody->value("checklistitems").toArray().first().toObject().value("error").toInt(), 7);
    EXPECT_TRUE(server->record(kEmail, "folders", "f1").has_value());
    EXPECT_FALSE(server->record(kEmail, "checklist_items", "c1").has_value());

    // The delta holds what changed since a time; the full download holds everything.
    GetDeltaRequest delta(before);
    delta.resultHandler = keep;
    run(delta);
    EXPECT_EQ(reply.toObject().value("tasks").toArray().size(), 1);
    EXPECT_EQ(reply.toObject().value("folders").toArray().size(), 1);
    GetDeltaRequest later(server->serverNow().addSecs(60));
    later.resultHandler = keep;
    run(later);
    EXPECT_TRUE(reply.toObject().value("tasks").toArray().isEmpty());

    GetObjectRequest one("task", "t1");
    one.resultHandler = keep;
    run(one);
    EXPECT_EQ(reply.toObject().value("uuid").toString(), "t1");
    GetObjectRequest missing("task", "nope");
    EXPECT_THROW(run(missing), NetworkErrorException);

    // Another account sees nothing of it; a wrong token is refused.
    token = server->addAccount("bob@example.org", "pw");
    // run() takes the token from the fixture at each call, so replacing it switches the account
    // for the requests that follow.
    GetDataRequest other;
    other.resultHandler = keep;
    run(other);
    EXPECT_TRUE(reply.toObject().value("tasks").toArray().isEmpty());
    token = "wrong";
    GetDataRequest wrong;
    EXPECT_THROW(run(wrong), InvalidTokenException);
}

TEST_F(CloudTest, FilesTravelThroughOneOffLinks)
{
    std::optional<QString> url;
    // Assigns nullopt too when the reply holds no link, so a later request cannot pass on the link
    // of an earlier one.
    const ApiRequest::ResultHandler keepUrl =
        handler<QJsonValue>([&url](QJsonValue value) { url = linkUrlOf(value); });
    GetUploadUrlRequest uploadLink("my notes.txt");
    uploadLink.resultHandler = keepUrl;
    run(uploadLink);
    ASSERT_TRUE(url.has_value());
    const Transfer put = await(transfer("PUT", *url, "hello"));
    EXPECT_EQ(put.status, 200);
    // The stored name is the link's last path segment, decoded.
    const QString storedName = QUrl::fromPercentEncoding(url->section('/', -1).toUtf8());
    EXPECT_TRUE(storedName.endsWith("@my notes.txt"));
    EXPECT_EQ(server->file(kEmail, storedName), "hello");
    EXPECT_EQ(await(transfer("PUT", *url, "again")).status, 403); // one-off

    GetDownloadUrlRequest downloadLink(storedName);
    downloadLink.resultHandler = keepUrl;
    run(downloadLink);
    ASSERT_TRUE(url.has_value());
    EXPECT_EQ(await(transfer("GET", *url, {})).body, "hello");
    EXPECT_EQ(await(transfer("GET", *url, {})).status, 403);

    server->setDownloadsWithoutLength(true);
    // Running the same request again asks for a fresh link, which each download needs because the
    // previous one is used up.
    run(downloadLink);
    const Transfer unsized = await(transfer("GET", *url, {}));
    EXPECT_EQ(unsized.status, 200);
    EXPECT_EQ(unsized.body, "hello");

    run(downloadLink);
    // This link has not been used yet, so the 403 can come from its expiry alone.
    server->expireFileLinks();
    EXPECT_EQ(await(transfer("GET", *url, {})).status, 403);

    GetDownloadUrlRequest absent("absent.txt");
    absent.resultHandler = keepUrl;
    run(absent);
    // `url` still held the expired link before this run, so an empty value also proves that the
    // handler was called.
    EXPECT_FALSE(url.has_value());
    GetPublicUrlRequest publicLink(storedName);
    publicLink.resultHandler = keepUrl;
    run(publicLink);
    EXPECT_TRUE(url.has_value());
}

namespace {

// Posts a minimal completion request with `key` as the bearer token. A transfer without an answer
// shows as status 0, since `failed` is left at its default.
QCoro::Task<Transfer> askChat(QString origin, QByteArray key)
{
    std::unique_ptr<QNetworkAccessManager> client = getHttpClient();
    QNetworkRequest request { QUrl(origin + "/chat/completions") };
    request.setRawHeader("Content-Type", "application/json");
    request.setRawHeader("Authorization", "Bearer " + key);
    std::unique_ptr<QNetworkReply> reply(client->post(request, R"({"model":"m","messages":[]})"));
    co_await reply.get();
    co_return Transfer { reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                         reply->readAll() };
}

} // namespace

TEST_F(CloudTest, ChatCompletionsNeedTheKey)
{
    server->setChatKey("key-1");
    const Transfer answered = await(askChat(server->origin(), "key-1"));
    EXPECT_EQ(answered.status, 200);
    EXPECT_EQ(QJsonDocument::fromJson(answered.body)["choices"][0]["message"]["content"].toString(),
              "An answer.");
    EXPECT_EQ(await(askChat(server->origin(), "other")).status, 401);
    // A request turned away with 401 is recorded too, hence two.
    EXPECT_EQ(server->requestsTo("/chat/completions").size(), 2);
}

/*
 * Runs the answer client against a fake server and checks both directions: the body and headers it
 * sends, and what it makes of replies, refusals, time-outs and dropped connections. The fixture
 * starts the server, stores its origin and key in the settings and builds the client on them. A
 * test scripts the server's next reply, calls ask() and then looks at the result or at the
 * recorded chat requests. Several tests change the settings under a living client and expect the
 * next question to follow them.
 */
#include "ai_fixture.h"
#include "core/data/api/http_client.h"
#include "support/fake_cloud/fake_cloud_server.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QTimer>

#include <chrono>

using namespace std::chrono_literals;
using testing_support::await;

namespace {

const QString testKey = QStringLiteral("sk-test-secret-4242");

class AiClientTest : public AiSettingsTest
{
protected:
    // The server must be running before its origin can be stored in the settings. If it fails to
    // start, the method ends before a client exists, and GoogleTest then skips the test body.
    void SetUp() override
    {
        AiSettingsTest::SetUp();
        server = std::make_unique<fake_cloud::FakeCloudServer>();
        ASSERT_TRUE(server->start());
        server->setChatKey(testKey);
        configure(server->origin(), testKey);
        client = std::make_unique<PerplexityAiClient>(settings);
    }
    void TearDown() override
    {
        // The time-out isn't tied to one client, and a test below shortens it, so it goes back to
        // two minutes for the tests that follow.
        setHttpTransferTimeout(120s);
        AiSettingsTest::TearDown();
    }

    // Picks the chat requests out of everything the server recorded, keeping their order, so
    // last() is the latest question.
    QList<fake_cloud::RecordedRequest> chatRequests() const
    {
        QList<fake_cloud::RecordedRequest> found;
        for (const fake_cloud::RecordedRequest &request : server->requests())
            if (request.path == QLatin1String("/chat/completions"))
                found.append(request);
        return found;
    }
    // Builds a reply with a single choice. Unset citations leave the key out altogether, while a
    // JSON null keeps the key with a null value; the tests need both forms.
    static QJsonObject reply(const QJsonValue &content, const std::optional<QJsonValue> &citations)
    {
        QJsonObject root { { QStringLiteral("choices"),
                             QJsonArray { QJsonObject {
                                 { QStringLiteral("message"),
                                   QJsonObject { { QStringLiteral("role"), QStringLiteral("assistant") },
                                                 { QStringLiteral("content"), content } } } } } } };
        if (citations)
            root.insert(QStringLiteral("citations"), *citations);
        return root;
    }
    // Turns a failure into its text so that tests can compare it. The exception is caught by
    // reference and its text is copied into the returned string, so nothing points to the
    // exception afterwards.
    std::string failureOf(QList<AiMessage> history, QString request)
    {
        try {
            await(client->ask(std::move(history), std::move(request)));
        } catch (const std::exception &error) {
            return error.what();
        }
        return "no failure";
    }

    std::unique_ptr<fake_cloud::FakeCloudServer> server;
    std::unique_ptr<PerplexityAiClient> client;
};

} // namespace

TEST_F(AiClientTest, TheBodyCarriesTheParametersOfTheStoredPersonalityInTheServicesKeyOrder)
{
    struct Case
    {
        int index;
        QByteArray parameters;
    };
    // Personalities 1 and 2 share the same numbers, so between them only the system prompt can
    // show which one was used. Each piece ends with the brace that closes the expected body.
    const QList<Case> cases = {
        { 0, R"("max_tokens":4096,"temperature":0.8,"top_p":0.9})" },
        { 1, R"("max_tokens":8000,"temperature":1,"top_p":1})" },
        { 2, R"("max_tokens":8000,"temperature":1,"top_p":1})" },
    };
    const QList<AiMessage> history { AiMessage::user(QStringLiteral("First?")),
                                     AiMessage::assistant(QStringLiteral("Yes [1].")) };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.index);
        // One client serves all three rounds, so it has to look up the personality at each
        // question and not just once when it is built.
        ASSERT_TRUE(await(settings->setValue(AppSettingKeys::aiPersonalityIndex, c.index)));
        const AiResponse response = await(client->ask(history, QStringLiteral("And then?")));
        EXPECT_EQ(response.content, QStringLiteral("An answer."));

        const fake_cloud::RecordedRequest sent = chatRequests().last();
        EXPECT_EQ(sent.method, "POST");
        EXPECT_EQ(sent.header("content-type"), "application/json");
        EXPECT_EQ(sent.header("authorization"), "Bearer " + testKey.toUtf8());
        // The prompt is pasted into the expected JSON unescaped. This works as long as it holds no
        // quotes, backslashes or line breaks, which would make the expected text invalid.
        const QByteArray prompt = AiPersonalities::systemPrompt(c.index)->toUtf8();
        // The exact text: key order, message order, and the numbers of the personality.
        const QByteArray expected = R"({"model":"sonar-pro","messages":[{"role":"system","content":")" +
            prompt + R"("},{"role":"user","content":"First?"},{"role":"assistant","content":"Yes [1]."},)" +
            R"({"role":"user","content":"And then?"}],)" + c.parameters;
        // Comparing parsed objects ignores the order of keys, so the order is checked separately
        // on the raw bytes below.
        EXPECT_EQ(QJsonDocument::fromJson(sent.body), QJsonDocument::fromJson(expected));
        const QList<QByteArray> order { "\"model\"", "\"messages\"", "\"max_tokens\"", "\"temperature\"",
                                        "\"top_p\"" };
        // Each name must start after the one before it. A missing name gives -1, which is never
        // greater than last, so it fails the check as well.
        qsizetype last = -1;
        for (const QByteArray &name : order) {
            const qsizetype at = sent.body.indexOf(name);
            EXPECT_GT(at, last) << name.constData();
            last = at;
        }
    }
}

TEST_F(AiClientTest, AnEmptyHistoryGivesTheSystemAndTheUserMessage)
{
    await(client->ask({}, QStringLiteral("Hello")));
    const QJsonArray messages = chatRequests().last().json().value(QStringLiteral("messages")).toArray();
    // The system prompt and the new question; two earlier messages, as in the test above, would
    // make it four.
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages.at(0).toObject().value(QStringLiteral("role")).toString(), QStringLiteral("system"));
    EXPECT_EQ(messages.at(1).toObject().value(QStringLiteral("role")).toString(), QStringLiteral("user"));
    EXPECT_EQ(messages.at(1).toObject().value(QStringLiteral("content")).toString(), QStringLiteral("Hello"));
}

TEST_F(AiClientTest, AnUnknownPersonalityOrAMissingSettingFailsWithoutTraffic)
{
    ASSERT_TRUE(await(settings->setValue(AppSettingKeys::aiPersonalityIndex, 3)));
    EXPECT_EQ(failureOf({}, QStringLiteral("Hi")), "Unknown personality index: 3");

    // Back to a valid index, so that the failures below can only come from the origin or the key.
    ASSERT_TRUE(await(settings->setValue(AppSettingKeys::aiPersonalityIndex, 0)));
    // An empty origin, an empty key and an origin that isn't http each count as not configured.
    for (const auto &[origin, secret] :
         QList<std::pair<QString, QString>> { { QString(), testKey },
                                              { server->origin(), QString() },
                                              { QStringLiteral("ftp://127.0.0.1:1"), testKey } }) {
        configure(origin, secret);
        EXPECT_THROW(await(client->ask({}, QStringLiteral("Hi"))), AiNotConfiguredException);
    }
    // Covers the unknown personality as well as the three bad settings: none of them may get as
    // far as a chat request.
    EXPECT_TRUE(chatRequests().isEmpty());
}

TEST_F(AiClientTest, AnswersAreReadWholeWithNullContentAndMissingCitationsAsEmpty)
{
    // A null content reads as an empty text, so the whole response equals a default one instead of
    // failing.
    server->setChatReply(reply(QJsonValue::Null, std::nullopt));
    EXPECT_EQ(await(client->ask({}, QStringLiteral("Q"))), AiResponse {});

    // Citations that are null give an empty list, and the markers stay in the text as the service
    // wrote them.
    server->setChatReply(reply(QStringLiteral("See [1] and [2]."), QJsonValue::Null));
    EXPECT_EQ(await(client->ask({}, QStringLiteral("Q"))),
              (AiResponse { QStringLiteral("See [1] and [2]."), {} }));

    server->setChatReply(
        reply(QStringLiteral("A"),
              QJsonArray { QStringLiteral("https://a.org"), QStringLiteral("https://b.org") }));
    EXPECT_EQ(await(client->ask({}, QStringLiteral("Q"))).citations,
              (QStringList { QStringLiteral("https://a.org"), QStringLiteral("https://b.org") }));

    // Without any choice there is no message to read, which has to fail and not pass as an empty
    // answer.
    server->setChatReply(QJsonObject { { QStringLiteral("choices"), QJsonArray {} } });
    EXPECT_THROW(await(client->ask({}, QStringLiteral("Q"))), std::exception);
}

TEST_F(AiClientTest, ARefusalFailsWithStatusAndBodyAndNeverTheKey)
{
    const QByteArray body = R"({"error":{"message":"Invalid API key"}})";
    server->failNext(401, body, 1, QStringLiteral("/chat/completions"));
    const std::string message = failureOf({}, QStringLiteral("Q"));
    // The message is made of the status and the unchanged body of the reply, so a test can compare
    // it in full.
    EXPECT_EQ(message, "Failed to fetch response: 401 - " + body.toStdString());
    EXPECT_EQ(message.find(testKey.toStdString()), std::string::npos);

    // A wrong key: the service's own refusal, not an echo of what was sent.
    server->setChatKey(QStringLiteral("other"));
    const std::string wrongKey = failureOf({}, QStringLiteral("Q"));
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // check; the rest is the server's own wording.
    EXPECT_EQ(wrongKey.rfind("Failed to fetch response: 401 - ", 0), 0u);
    EXPECT_EQ(wrongKey.find(testKey.toStdString()), std::string::npos);
}

TEST_F(AiClientTest, AHangingOrDroppedReplyFailsTheQuestion)
{
    // Shortens the wait for the hanging reply from two minutes to 300 milliseconds.
    setHttpTransferTimeout(300ms);
    server->hangNext(1, QStringLiteral("/chat/completions"));
    EXPECT_NE(failureOf({}, QStringLiteral("Q")), "no failure");

    server->dropNext(1, QStringLiteral("/chat/completions"));
    EXPECT_NE(failureOf({}, QStringLiteral("Q")), "no failure");

    // And the next question goes through again.
    EXPECT_EQ(await(client->ask({}, QStringLiteral("Q"))).content, QStringLiteral("An answer."));
}

TEST_F(AiClientTest, ClosingTheClientAbortsTheQuestionOnItsWay)
{
    server->hangNext(1, QStringLiteral("/chat/completions"));
    // Unset while the question runs, then true for an answer and false for a failure. The
    // coroutine gets its own share of the pointer, so it can still write the outcome whichever
    // side ends first.
    auto outcome = std::make_shared<std::optional<bool>>();
    // The call holds no reference to its client, as in the conversation's state holder.
    auto ask = [](AiClient *c, std::shared_ptr<std::optional<bool>> out) -> QCoro::Task<> {
        try {
            co_await c->ask({}, QStringLiteral("Q"));
            *out = true;
        } catch (const std::exception &) {
            *out = false;
        }
    };
    // A separate client with this pointer as its only owner, so that the reset below really
    // destroys it.
    std::shared_ptr<AiClient> shared = std::make_shared<PerplexityAiClient>(settings);
    // Started but not awaited, so the test can go on while the question hangs.
    ask(shared.get(), outcome);
    // The client may only be closed once the server has seen the request; before that there would
    // be nothing on its way to abort.
    ASSERT_TRUE(testing_support::waitUntil([&] { return !chatRequests().isEmpty(); }));
    shared.reset();
    // Without the abort this would wait for the two-minute time-out.
    ASSERT_TRUE(testing_support::waitUntil([&] { return outcome->has_value(); }, 3000));
    EXPECT_FALSE(**outcome);
}

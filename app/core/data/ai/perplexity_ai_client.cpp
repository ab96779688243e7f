/*
 * Turns one question into one HTTP POST and its reply into an answer or an exception. `ask` reads
 * the personality index, has `requestBody` build the JSON, checks the service settings, posts,
 * waits, and hands a 200 body to `parseAnswer`. The running replies sit in an InFlight object
 * shared by the client and its calls, so the destructor can abort them while a suspended call
 * still has valid state to return to.
 */
#include "core/data/ai/perplexity_ai_client.h"

#include "core/data/ai/ai_service_settings.h"
#include "core/data/api/http_client.h"
#include "core/data/api/ordered_json.h"
#include "core/domain/settings/app_settings.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>
#include <qcoro/qcoronetworkreply.h>

// The replies of this client that are still running; shared with the calls so that a call
// outliving its client touches nothing of it.
struct PerplexityAiClient::InFlight
{
    QList<QPointer<QNetworkReply>> replies;
    // Set by the destructor. It stops a call that is still waiting for the personality setting and
    // so has no reply to abort yet.
    bool clientGone = false;
};

PerplexityAiClient::PerplexityAiClient(std::shared_ptr<AppSettings> settings)
    : m_settings(std::move(settings))
    , m_inFlight(std::make_shared<InFlight>())
{ }

PerplexityAiClient::~PerplexityAiClient()
{
    m_inFlight->clientGone = true;
    // Loops over a copy because `abort` finishes a reply at once, which can resume its `ask` and
    // remove the entry from the shared list in the middle of the loop.
    const QList<QPointer<QNetworkReply>> replies = m_inFlight->replies;
    for (const QPointer<QNetworkReply> &reply : replies)
        if (reply)
            reply->abort();
}

QByteArray PerplexityAiClient::requestBody(int personalityIndex, const QList<AiMessage> &history,
                                           const QString &request)
{
    const std::optional<QString> prompt = AiPersonalities::systemPrompt(personalityIndex);
    // This check has to stay ahead of the parameters below: `fromIndex` is dereferenced there
    // without a test of its own.
    if (!prompt)
        throw QVException(QStringLiteral("Unknown personality index: ") + QString::number(personalityIndex));
    const AiPersonalityParameters parameters =
        AiPersonalities::parameters(*AiPersonalities::fromIndex(personalityIndex));

    const auto message = [](const QString &role, const QString &content) {
        OrderedJsonObject object;
        object.insert(QStringLiteral("role"), role);
        object.insert(QStringLiteral("content"), content);
        return object;
    };
    // The order is the conversation itself: two history entries give four messages, namely system,
    // the two entries with their own roles, then the new request as "user".
    OrderedJsonArray messages;
    messages.append(message(QStringLiteral("system"), *prompt));
    for (const AiMessage &entry : history)
        messages.append(message(entry.role, entry.content));
    messages.append(message(QStringLiteral("user"), request));

    OrderedJsonObject body;
    body.insert(QStringLiteral("model"), QStringLiteral("sonar-pro"));
    body.insert(QStringLiteral("messages"), std::move(messages));
    body.insert(QStringLiteral("max_tokens"), qint64(parameters.maxTokens));
    body.insert(QStringLiteral("temperature"), parameters.temperature);
    body.insert(QStringLiteral("top_p"), parameters.topP);
    return body.toJson();
}

AiResponse PerplexityAiClient::parseAnswer(const QByteArray &body)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    // Covers malformed JSON too, since a failed parse leaves a null document, which is no object.
    if (!document.isObject())
        throw QVException(QStringLiteral("The answer is not a JSON object"));
    const QJsonObject root = document.object();
    const QJsonArray choices = root.value(QStringLiteral("choices")).toArray();
    if (choices.isEmpty() || !choices.first().toObject().value(QStringLiteral("message")).isObject())
        throw QVException(QStringLiteral("The answer holds no message"));
    const QJsonObject message = choices.first().toObject().value(QStringLiteral("message")).toObject();
    AiResponse response;
    // A null or absent content gives an empty answer rather than an error; a number is turned into
    // its text. Only the first choice is read.
    const QJsonValue content = message.value(QStringLiteral("content"));
    if (!content.isNull() && !content.isUndefined())
        response.content = content.toVariant().toString();
    // Without a "citations" array the loop runs over an empty one, so the list stays empty.
    for (const QJsonValue citation : root.value(QStringLiteral("citations")).toArray())
        response.citations.append(citation.toVariant().toString());
    return response;
}

QCoro::Task<AiResponse> PerplexityAiClient::ask(QList<AiMessage> history, QString request)
{
    // Everything the call needs after its first wait is held by the call itself.
    const std::shared_ptr<AppSettings> settings = m_settings;
    const std::shared_ptr<InFlight> inFlight = m_inFlight;

    // The client may be destroyed during this wait, so the code after it uses the local copies and
    // no member.
    const int index = co_await settings->value(AppSettingKeys::aiPersonalityIndex);
    const QByteArray body = requestBody(index, history, request);
    if (inFlight->clientGone)
        throw QVException(QStringLiteral("The question was cancelled"));

    const std::optional<QString> origin = AiServiceSettings::origin();
    const QString key = AiServiceSettings::key();
    if (!origin || key.isEmpty())
        throw AiNotConfiguredException(QStringLiteral("The assistant is not configured"));

    // Declared before the reply so that it is destroyed after it: the manager is the reply's
    // parent and would otherwise delete it first, leaving the unique_ptr to delete it again.
    std::unique_ptr<QNetworkAccessManager> client = getHttpClient();
    QNetworkRequest networkRequest(QUrl(*origin + QStringLiteral("/chat/completions")));
    networkRequest.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    networkRequest.setRawHeader("Authorization", "Bearer " + key.toUtf8());
    networkRequest.setTransferTimeout(int(httpTransferTimeout().count()));
    // Redirects are not followed, so the key goes to the configured origin only; a 3xx reply ends
    // as a failed status below.
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                                QNetworkRequest::ManualRedirectPolicy);
    std::unique_ptr<QNetworkReply> reply(client->post(networkRequest, body));
    inFlight->replies.append(QPointer<QNetworkReply>(reply.get()));
    co_await reply.get();
    inFlight->replies.removeAll(QPointer<QNetworkReply>(reply.get()));

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray answer = reply->readAll();
    // Status 0 means that no HTTP reply came. An error beside a 200 means the transfer broke after
    // the headers, by timeout or abort, so the body may be cut short. A 401 also sets an error,
    // but goes on to the next check, which reports its status and body.
    if (status == 0 || (reply->error() != QNetworkReply::NoError && status == 200))
        throw QVException(QStringLiteral("The answer service could not be reached: ") + reply->errorString());
    if (status != 200)
        throw QVException(QStringLiteral("Failed to fetch response: ") + QString::number(status) +
                          QStringLiteral(" - ") + QString::fromUtf8(answer));
    co_return parseAnswer(answer);
}

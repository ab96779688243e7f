#pragma once

#include "core/domain/ai/ai_client.h"
#include "core/domain/ai/ai_personality.h"

#include <QtCore/QByteArray>

#include <memory>

class AppSettings;

// The answer client over the service's chat-completions request: one POST of the whole
// conversation, the answer read whole, no streaming and no retry. The personality is read from
// the settings on every call. Requests still running when the client goes are aborted.
class PerplexityAiClient : public AiClient
{
public:
    explicit PerplexityAiClient(std::shared_ptr<AppSettings> settings);
    ~PerplexityAiClient() override;

    QCoro::Task<AiResponse> ask(QList<AiMessage> history, QString request) override;

    // The request body: "model", "messages" (system, history, request), "max_tokens",
    // "temperature", "top_p", in this order. Fails for an unknown personality index.
    static QByteArray requestBody(int personalityIndex, const QList<AiMessage> &history,
                                  const QString &request);
    // The answer of a 200 reply; fails for a body without a first choice's message.
    static AiResponse parseAnswer(const QByteArray &body);

private:
    struct InFlight;
    std::shared_ptr<AppSettings> m_settings;
    std::shared_ptr<InFlight> m_inFlight;
};

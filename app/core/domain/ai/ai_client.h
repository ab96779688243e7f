#pragma once

#include "core/common/qv_exception.h"
#include "core/domain/ai/ai_message.h"
#include "core/domain/ai/ai_response.h"

#include <QtCore/QList>
#include <qcoro/qcorotask.h>

// The assistant's host or key is not set.
class AiNotConfiguredException : public QVException
{
public:
    using QVException::QVException;
};

// Asks the answer service one question with the conversation so far. Holds no state between
// calls; every failure is an exception for the caller.
class AiClient
{
public:
    virtual ~AiClient() = default;

    // `history`: the earlier messages of the conversation, oldest first.
    virtual QCoro::Task<AiResponse> ask(QList<AiMessage> history, QString request) = 0;
};

// Whether the assistant's host and key are set (and the host is one the application may use).
class AiConfiguration
{
public:
    virtual ~AiConfiguration() = default;
    virtual bool isConfigured() const = 0;
};

#pragma once

#include "core/domain/ai/ai_client.h"

#include <QtCore/QString>

#include <optional>

// The answer service's host ("AiOrigin") and key ("AiKey"), settings read at run time through the
// service origins (QV_AI_ORIGIN / QV_AI_KEY or services.ini). The key is never logged or shown.
class AiServiceSettings : public AiConfiguration
{
public:
    // The usable origin, or none when the host is empty or refused.
    static std::optional<QString> origin();
    static QString key();

    bool isConfigured() const override;
};

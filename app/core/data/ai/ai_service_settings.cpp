/*
 * Asks ServiceOrigins for both settings on every call, and counts as configured only with a usable
 * origin and a key that is not blank.
 */
#include "core/data/ai/ai_service_settings.h"

#include "core/common/service_origins.h"

std::optional<QString> AiServiceSettings::origin()
{
    return ServiceOrigins::usableOrigin(ServiceOrigins::value(QStringLiteral("AiOrigin")));
}

QString AiServiceSettings::key()
{
    return ServiceOrigins::value(QStringLiteral("AiKey")).trimmed();
}

bool AiServiceSettings::isConfigured() const
{
    return origin().has_value() && !key().isEmpty();
}

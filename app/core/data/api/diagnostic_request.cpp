/*
 * Builds the report sent after a request failed in a way the client cannot repair. The constructor
 * settles which credentials the kind needs, and the kind then picks the path and, when the
 * server's answer was not kept, the status number reported in its place. The body joins facts
 * about this client with the members of the failed request, less its passwords.
 */
#include "core/data/api/diagnostic_request.h"

#include "core/common/clock.h"
#include "core/domain/util/date_time_string_formatter.h"

QString diagnosticTypeName(DiagnosticType type)
{
    switch (type) {
    case DiagnosticType::sameBody:
        return QStringLiteral("sameBody");
    case DiagnosticType::serverChoked:
        return QStringLiteral("serverChoked");
    case DiagnosticType::asyncWorkFailed:
        return QStringLiteral("asyncWorkFailed");
    }
    // Reached only by a value outside the enumeration. With no default case, a compiler can warn
    // when a new kind is not handled here.
    return {};
}

DiagnosticRequest::DiagnosticRequest(DiagnosticType type, DiagnosticData data,
                                     std::optional<QString> authToken, std::optional<QString> login)
    : m_type(type)
    , m_data(std::move(data))
    , m_login(std::move(login))
{
    // Reads `m_login` because the `login` parameter has already been moved from; `authToken` is
    // moved only after this check.
    if (type != DiagnosticType::serverChoked && (!m_login || !authToken))
        throw LoginAndTokenRequiredError(type);
    token = std::move(authToken);
}

QString DiagnosticRequest::endpoint() const
{
    switch (m_type) {
    case DiagnosticType::sameBody:
        return QStringLiteral("diagnostic/repeating_same_mistakes/");
    case DiagnosticType::serverChoked:
        return QStringLiteral("diagnostic/server_choked/");
    case DiagnosticType::asyncWorkFailed:
        return QStringLiteral("diagnostic/async_failed/");
    }
    return {};
}

std::optional<OrderedJsonObject> DiagnosticRequest::body() const
{
    static const QStringList passwordKeys = {
        QStringLiteral("password"),      QStringLiteral("password1"),     QStringLiteral("password2"),
        QStringLiteral("new_password1"), QStringLiteral("new_password2"),
    };

    OrderedJsonObject object;
    object.insert(QStringLiteral("request_url"), m_data.requestUrl);
    object.insert(QStringLiteral("platform"), QStringLiteral("windows"));
    object.insert(QStringLiteral("version"), appVersion);
    const QDateTime now = Clock::now().toLocalTime();
    object.insert(QStringLiteral("issue_datetime"), DateTimeStringFormatter::toIsoString(now, true));
    if (m_login)
        object.insert(QStringLiteral("user"), *m_login);
    // A kept answer wins over the status number. A sameBody report without one has no
    // "server_response" key.
    if (m_data.responseBody)
        object.insert(QStringLiteral("server_response"), *m_data.responseBody);
    else if (m_type == DiagnosticType::serverChoked)
        object.insert(QStringLiteral("server_response"), 500);
    else if (m_type == DiagnosticType::asyncWorkFailed)
        object.insert(QStringLiteral("server_response"), 202);
    if (m_data.requestBody) {
        // The failed request's members are put beside the report's own, not nested. From {"login",
        // "password"} only "login" is taken over.
        for (auto it = m_data.requestBody->begin(); it != m_data.requestBody->end(); ++it) {
            if (!passwordKeys.contains(it.key()))
                object.insert(it.key(), OrderedJsonValue(it.value()));
        }
    }
    return object;
}

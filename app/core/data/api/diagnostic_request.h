#pragma once

#include "core/common/qv_exception.h"
#include "core/data/api/api_request.h"

#include <QtCore/QJsonObject>

// What a diagnostic report is about, in code order.
enum class DiagnosticType {
    sameBody = 0, // a protocol error repeated after its repair
    serverChoked = 1, // a request got status 500
    asyncWorkFailed = 2, // server-side work unresolved after the last poll
};

QString diagnosticTypeName(DiagnosticType type);

// The failed request and, optionally, what the server answered.
struct DiagnosticData
{
    QString requestUrl;
    std::optional<QJsonObject> requestBody;
    std::optional<QJsonObject> responseBody;
};

// A report of a kind other than serverChoked was made without both a login and a token.
class LoginAndTokenRequiredError : public QVException
{
public:
    explicit LoginAndTokenRequiredError(DiagnosticType type)
        : QVException(QStringLiteral("User login and auth token are required for this type DiagnosticType.") +
                      diagnosticTypeName(type))
        , m_type(type)
    { }

    DiagnosticType type() const { return m_type; }

private:
    DiagnosticType m_type;
};

// A report to the service about a failure the client cannot resolve. The token authenticates the
// request in its header only; the body never carries it, nor any password of the failed request.
class DiagnosticRequest : public PostApiRequest
{
public:
    // Fails with LoginAndTokenRequiredError for a kind other than serverChoked without both.
    DiagnosticRequest(DiagnosticType type, DiagnosticData data, std::optional<QString> authToken,
                      std::optional<QString> login);

    QString endpoint() const override;
    std::optional<OrderedJsonObject> body() const override;

private:
    DiagnosticType m_type;
    DiagnosticData m_data;
    std::optional<QString> m_login;
};

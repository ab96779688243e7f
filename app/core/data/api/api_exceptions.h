#pragma once

#include "core/domain/sync/cloud_service_exceptions.h"

#include <optional>

// The conditions of the cloud API. Each server or transport condition has its own class; those
// that the layers above the data layer tell apart are in cloud_service_exceptions.h.

// No reply came: the connection failed, was refused or broke, TLS failed, or the reply stopped
// arriving for longer than the transfer time-out. A network error without a code.
class ConnectionFailedException : public NetworkErrorException
{
public:
    ConnectionFailedException(int clientError, QString message, bool timedOut)
        : NetworkErrorException(std::nullopt, std::move(message))
        , m_clientError(clientError)
        , m_timedOut(timedOut)
    { }

    // The HTTP client's own error code (QNetworkReply::NetworkError).
    int clientError() const { return m_clientError; }
    bool timedOut() const { return m_timedOut; }

private:
    int m_clientError;
    bool m_timedOut;
};

// A reply that cannot be handled: a protocol error without a JSON object body, or a body that is
// not valid UTF-8.
class UnexpectedReplyException : public QVException
{
public:
    UnexpectedReplyException(int statusCode, QString message)
        : QVException(std::move(message))
        , m_statusCode(statusCode)
    { }

    int statusCode() const { return m_statusCode; }

private:
    int m_statusCode;
};

// The address of a service is not set, or is not one the application may use (only https, and
// plain http to a loopback address when the setting allows it).
class ServiceOriginException : public QVException
{
public:
    using QVException::QVException;
};

// ---- account operations

#define QV_ACCOUNT_EXCEPTION(Name)                                                                           \
    class Name : public QVException                                                                          \
    {                                                                                                        \
    public:                                                                                                  \
        Name()                                                                                               \
            : QVException(QStringLiteral(#Name))                                                             \
        { }                                                                                                  \
    };

QV_ACCOUNT_EXCEPTION(IncorrectEmailException)
QV_ACCOUNT_EXCEPTION(IncorrectPasswordException)
QV_ACCOUNT_EXCEPTION(IncorrectCredentialsException)
QV_ACCOUNT_EXCEPTION(EmailAlreadyExistsException)
QV_ACCOUNT_EXCEPTION(UserAlreadyExistsException)
QV_ACCOUNT_EXCEPTION(PasswordIsTooShortException)
QV_ACCOUNT_EXCEPTION(ThisEmailAlreadyExistsException)
// The service answered the import of previous-edition data with 400: nothing is imported.
QV_ACCOUNT_EXCEPTION(ImportRefusedException)

#undef QV_ACCOUNT_EXCEPTION

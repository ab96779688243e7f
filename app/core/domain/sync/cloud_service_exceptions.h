#pragma once

#include "core/common/qv_exception.h"

#include <optional>

// The failures of the cloud service that the layers above the data layer tell apart (a failed
// synchronisation run shows each its own way). The cloud API's other conditions are in
// core/data/api/api_exceptions.h.

// The service answered with a status outside the handled ones (`statusCode` set), or no answer
// came at all (`statusCode` empty; see `ConnectionFailedException`).
class NetworkErrorException : public QVException
{
public:
    explicit NetworkErrorException(std::optional<int> statusCode, QString message = {})
        : QVException(message.isEmpty() ? defaultMessage(statusCode) : std::move(message))
        , m_statusCode(statusCode)
    { }

    std::optional<int> statusCode() const { return m_statusCode; }

private:
    static QString defaultMessage(std::optional<int> statusCode)
    {
        return statusCode ? QStringLiteral("Network error %1").arg(*statusCode)
                          : QStringLiteral("Network error");
    }

    std::optional<int> m_statusCode;
};

// The service answered 500.
class InternalServerErrorException : public QVException
{
public:
    InternalServerErrorException()
        : QVException(QStringLiteral("Internal server error"))
    { }
};

// A protocol-error reply said that the token is not valid.
class InvalidTokenException : public QVException
{
public:
    InvalidTokenException()
        : QVException(QStringLiteral("Invalid token"))
    { }
};

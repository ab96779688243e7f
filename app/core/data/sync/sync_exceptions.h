#pragma once

#include "core/common/qv_exception.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

// The conditions of the synchronisation engine and of the account operations.

// The server refused an upload with the same protocol error again after its repair (or kept
// refusing it for the whole bounded resend loop).
class SameServerErrorException : public QVException
{
public:
    explicit SameServerErrorException(QJsonObject errorBody)
        : QVException(QStringLiteral("The server repeated the protocol error ") +
                      QString::fromUtf8(QJsonDocument(errorBody).toJson(QJsonDocument::Compact)))
        , m_errorBody(std::move(errorBody))
    { }

    const QJsonObject &errorBody() const { return m_errorBody; }

private:
    QJsonObject m_errorBody;
};

// A protocol-error reply that does not have the expected shape.
class UnknownProtocolError : public QVException
{
public:
    using QVException::QVException;
};

// Login or registration while an account is signed in.
class AlreadyAuthorizedError : public QVException
{
public:
    AlreadyAuthorizedError()
        : QVException(
              QStringLiteral("Do not call 'login' or 'createAccount' if the user already authorized!"))
    { }
};

// An operation that needs a signed-in account was called while signed out.
class AuthorizationRequiredError : public QVException
{
public:
    AuthorizationRequiredError()
        : QVException(QStringLiteral("Authorization token is required for this operation!"))
    { }
};

// The service has no account for the e-mail, but the previous edition has one.
class QV2AccountRequiredException : public QVException
{
public:
    QV2AccountRequiredException()
        : QVException(QStringLiteral("QV2AccountRequiredException"))
    { }
};

// A login or registration reply without the authorisation token: nobody can be signed in with
// it, so nothing of it is stored.
class MissingAuthTokenException : public QVException
{
public:
    MissingAuthTokenException()
        : QVException(QStringLiteral("The sign-in reply carries no authorisation token"))
    { }
};

// An attachment file could not be fetched: no link was handed out, or the link answered with a
// status other than 200. Nothing was stored.
class FileDownloadException : public QVException
{
public:
    using QVException::QVException;
};

// A file link from the server that the transfer will not follow: not https (nor loopback http
// where the settings allow it), e.g. a "file:" address that would reach the local disk.
class UnsafeFileLinkException : public QVException
{
public:
    using QVException::QVException;
};

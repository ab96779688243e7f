#pragma once

#include "core/data/api/api_request.h"

// The account requests of the cloud API. Each posts its body and turns its protocol errors into
// the account exceptions as its hook says.

// "auth/login/": {"username", "password"}; the reply's "key" is the new token.
class LoginRequest : public PostApiRequest
{
public:
    LoginRequest(QString email, QString password);
    QString endpoint() const override;
    std::optional<OrderedJsonObject> body() const override;
    // No base check: an unknown e-mail, a wrong password, anything else.
    QCoro::Task<> handleProtocolError(int statusCode) override;

private:
    QString m_email;
    QString m_password;
};

// "auth/registration/": the e-mail twice and the password twice; the reply's "key" is the token.
class RegistrationRequest : public PostApiRequest
{
public:
    RegistrationRequest(QString email, QString password);
    QString endpoint() const override;
    std::optional<OrderedJsonObject> body() const override;
    QCoro::Task<> handleProtocolError(int statusCode) override;

private:
    QString m_email;
    QString m_password;
};

// "auth/password/reset/": {"email"}; no token.
class ResetPasswordRequest : public PostApiRequest
{
public:
    explicit ResetPasswordRequest(QString email);
    QString endpoint() const override;
    std::optional<OrderedJsonObject> body() const override;

private:
    QString m_email;
};

// "auth/password/change/": the new password twice. A refusal is IncorrectCredentialsException.
class ChangePasswordRequest : public PostApiRequest
{
public:
    explicit ChangePasswordRequest(QString newPassword);
    QString endpoint() const override;
    std::optional<OrderedJsonObject> body() const override;
    QCoro::Task<> handleProtocolError(int statusCode) override;

private:
    QString m_newPassword;
};

// "account/change_email/": {"new_email"}.
class ChangeEmailRequest : public PostApiRequest
{
public:
    explicit ChangeEmailRequest(QString newEmail);
    QString endpoint() const override;
    std::optional<OrderedJsonObject> body() const override;
    QCoro::Task<> handleProtocolError(int statusCode) override;

private:
    QString m_newEmail;
};

// "account/delete/" with an empty body. A refusal is IncorrectCredentialsException.
class DeleteAccountRequest : public PostApiRequest
{
public:
    QString endpoint() const override;
    QCoro::Task<> handleProtocolError(int statusCode) override;
};

// Root "account/check_legacy_user/": whether the previous edition knows the account.
class CheckLegacyUserRequest : public BaseLegacyRequest
{
public:
    using BaseLegacyRequest::BaseLegacyRequest;
    QString endpoint() const override;
    // "legacy_status" of a reply; a value that is not a boolean counts as false.
    static bool legacyStatus(const QJsonValue &reply);
};

// Root "account/import_legacy_data/" with the token. 401: IncorrectEmailException, 403:
// IncorrectPasswordException, 400 (the service did not start the import): ImportRefusedException.
class ImportLegacyDataRequest : public BaseLegacyRequest
{
public:
    using BaseLegacyRequest::BaseLegacyRequest;
    QString endpoint() const override;
    QCoro::Task<> handleProtocolError(int statusCode) override;
};

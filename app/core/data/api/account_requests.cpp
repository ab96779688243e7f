/*
 * Describes the account calls: each class gives its path, where needed its JSON body, and the way
 * a refused call becomes an exception. The `handleProtocolError` overrides mostly pick the
 * exception by searching the error text for the server's wording, with a general one as the
 * fallback; the legacy import goes by status code instead. Callers therefore tell failures apart
 * by exception type.
 */
#include "core/data/api/account_requests.h"

#include "core/data/api/api_exceptions.h"

// ---- LoginRequest

LoginRequest::LoginRequest(QString email, QString password)
    : m_email(std::move(email))
    , m_password(std::move(password))
{ }

QString LoginRequest::endpoint() const
{
    return QStringLiteral("auth/login/");
}

// The server's "username" is the email address; registration below sends the same value under both
// names.
std::optional<OrderedJsonObject> LoginRequest::body() const
{
    OrderedJsonObject object;
    object.insert(QStringLiteral("username"), m_email);
    object.insert(QStringLiteral("password"), m_password);
    return object;
}

// The status is ignored and the text decides. The searches are case-sensitive, so a change in the
// server's wording falls through to IncorrectCredentialsException.
QCoro::Task<> LoginRequest::handleProtocolError(int statusCode)
{
    Q_UNUSED(statusCode);
    const QString text = errorBodyText();
    if (text.contains(QLatin1String("This email is not registered")))
        throw IncorrectEmailException();
    if (text.contains(QLatin1String("The password is incorrect")))
        throw IncorrectPasswordException();
    throw IncorrectCredentialsException();
    // Never reached, but it makes the function a coroutine, so the exception is kept in the task
    // and thrown where the task is awaited. The similar handlers below do the same.
    co_return;
}

// ---- RegistrationRequest

RegistrationRequest::RegistrationRequest(QString email, QString password)
    : m_email(std::move(email))
    , m_password(std::move(password))
{ }

QString RegistrationRequest::endpoint() const
{
    return QStringLiteral("auth/registration/");
}

std::optional<OrderedJsonObject> RegistrationRequest::body() const
{
    OrderedJsonObject object;
    object.insert(QStringLiteral("username"), m_email);
    object.insert(QStringLiteral("email"), m_email);
    // Both password fields get the same value, so a check that the user typed it twice alike has
    // to happen before the request is made.
    object.insert(QStringLiteral("password1"), m_password);
    object.insert(QStringLiteral("password2"), m_password);
    return object;
}

QCoro::Task<> RegistrationRequest::handleProtocolError(int statusCode)
{
    Q_UNUSED(statusCode);
    const QString text = errorBodyText();
    if (text.contains(QLatin1String("A user is already registered with this e-mail address")))
        throw EmailAlreadyExistsException();
    if (text.contains(QLatin1String("This password is too short. It must contain at least 3 characters")))
        throw PasswordIsTooShortException();
    // Whatever matches neither text is reported as an existing user, whatever the status was.
    throw UserAlreadyExistsException();
    co_return;
}

// ---- ResetPasswordRequest

ResetPasswordRequest::ResetPasswordRequest(QString email)
    : m_email(std::move(email))
{ }

QString ResetPasswordRequest::endpoint() const
{
    return QStringLiteral("auth/password/reset/");
}

std::optional<OrderedJsonObject> ResetPasswordRequest::body() const
{
    OrderedJsonObject object;
    object.insert(QStringLiteral("email"), m_email);
    return object;
}

// ---- ChangePasswordRequest

ChangePasswordRequest::ChangePasswordRequest(QString newPassword)
    : m_newPassword(std::move(newPassword))
{ }

QString ChangePasswordRequest::endpoint() const
{
    return QStringLiteral("auth/password/change/");
}

std::optional<OrderedJsonObject> ChangePasswordRequest::body() const
{
    OrderedJsonObject object;
    object.insert(QStringLiteral("new_password1"), m_newPassword);
    object.insert(QStringLiteral("new_password2"), m_newPassword);
    return object;
}

QCoro::Task<> ChangePasswordRequest::handleProtocolError(int statusCode)
{
    Q_UNUSED(statusCode);
    // Runs before the text is searched, so anything it throws wins over the password and
    // credentials errors below.
    checkInvalidToken();
    // As the registration says it: the new password is refused for its length.
    if (errorBodyText().contains(QLatin1String("This password is too short")))
        throw PasswordIsTooShortException();
    throw IncorrectCredentialsException();
    co_return;
}

// ---- ChangeEmailRequest

ChangeEmailRequest::ChangeEmailRequest(QString newEmail)
    : m_newEmail(std::move(newEmail))
{ }

QString ChangeEmailRequest::endpoint() const
{
    return QStringLiteral("account/change_email/");
}

std::optional<OrderedJsonObject> ChangeEmailRequest::body() const
{
    OrderedJsonObject object;
    object.insert(QStringLiteral("new_email"), m_newEmail);
    return object;
}

QCoro::Task<> ChangeEmailRequest::handleProtocolError(int statusCode)
{
    Q_UNUSED(statusCode);
    checkInvalidToken();
    // Throws a different type from the one registration uses for a taken address, so a handler
    // written for that one need not fit here.
    if (errorBodyText().contains(QLatin1String("User with this email already exists")))
        throw ThisEmailAlreadyExistsException();
    throw IncorrectCredentialsException();
    co_return;
}

// ---- DeleteAccountRequest

QString DeleteAccountRequest::endpoint() const
{
    return QStringLiteral("account/delete/");
}

// No text is searched here: once the token check has passed, each refusal becomes
// IncorrectCredentialsException.
QCoro::Task<> DeleteAccountRequest::handleProtocolError(int statusCode)
{
    Q_UNUSED(statusCode);
    checkInvalidToken();
    throw IncorrectCredentialsException();
    co_return;
}

// ---- legacy requests

QString CheckLegacyUserRequest::endpoint() const
{
    return QStringLiteral("account/check_legacy_user/");
}

// True only for a JSON true. A reply that is no object, a missing key, the string "true" or the
// number 1 all give false.
bool CheckLegacyUserRequest::legacyStatus(const QJsonValue &reply)
{
    const QJsonValue status = reply.toObject().value(QLatin1String("legacy_status"));
    return status.isBool() && status.toBool();
}

QString ImportLegacyDataRequest::endpoint() const
{
    return QStringLiteral("account/import_legacy_data/");
}

// Status codes alone decide: 401 is about the email, 403 about the password, 400 a refused import.
// Another code, such as 500, throws nothing here and the task completes normally.
QCoro::Task<> ImportLegacyDataRequest::handleProtocolError(int statusCode)
{
    if (statusCode == 401)
        throw IncorrectEmailException();
    if (statusCode == 403)
        throw IncorrectPasswordException();
    if (statusCode == 400)
        throw ImportRefusedException();
    co_return;
}

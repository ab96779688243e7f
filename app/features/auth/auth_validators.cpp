/*
 * Turns the text checks into a translated error or nullopt, the form that a field's validator
 * returns.
 */
#include "features/auth/auth_validators.h"

#include "core/common/localization/localization.h"
#include "features/auth/email_validator.h"

std::optional<QString> AuthValidators::email(const QString &text)
{
    if (isEmailValid(text))
        return std::nullopt;
    return translate(QStringLiteral("enter_correct_email_error"));
}

bool AuthValidators::isPasswordLongEnough(const QString &text)
{
    // "abc" fails and "abcd" passes; size() counts UTF-16 units, so a character outside the basic
    // plane counts twice.
    return text.size() > 3;
}

std::optional<QString> AuthValidators::passwordLength(const QString &text)
{
    if (isPasswordLongEnough(text))
        return std::nullopt;
    return translate(QStringLiteral("short_password_error"));
}

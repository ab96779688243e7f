#pragma once

#include <QtCore/QString>

#include <optional>

// The field rules shared by the account forms, answering the translated error text.
namespace AuthValidators {
// "enter_correct_email_error" unless the e-mail syntax rule accepts the text.
std::optional<QString> email(const QString &text);
// "short_password_error" for a password of 3 characters or fewer.
std::optional<QString> passwordLength(const QString &text);
bool isPasswordLongEnough(const QString &text);
} // namespace AuthValidators

#pragma once

#include <QtCore/QString>

#include <optional>

// Small text operations.
namespace StringExt {

// MD5 of the UTF-8 bytes as 32 lower-case hex digits.
QString md5(const QString &text);
// First character upper case, the rest lower case.
QString toCapitalized(const QString &text);
// "true"/"false" in any letter case; anything else gives no value.
std::optional<bool> parseBool(const QString &text);

} // namespace StringExt

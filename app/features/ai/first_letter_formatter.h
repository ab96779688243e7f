#pragma once

#include <QtCore/QString>

// The request field's text with its first letter in upper case: one code point mapped to one
// code point of the same length (a letter without such a form, like "ß", stays), the rest kept.
namespace FirstLetterFormatter {
QString format(const QString &text);
} // namespace FirstLetterFormatter

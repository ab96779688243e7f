/*
 * Stateless text helpers that work independently of the user's locale.
 */
#include "core/domain/util/string_ext.h"

#include <QtCore/QCryptographicHash>

namespace StringExt {

QString md5(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

QString toCapitalized(const QString &text)
{
    if (text.isEmpty())
        return text;
    // Words after the first are lowered too: "hELLO wORLD" becomes "Hello world".
    return text.left(1).toUpper() + text.mid(1).toLower();
}

std::optional<bool> parseBool(const QString &text)
{
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    // Surrounding spaces are not trimmed, so " true" ends up here.
    return std::nullopt;
}

} // namespace StringExt

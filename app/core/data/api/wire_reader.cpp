/*
 * Reads single keys from a received JSON object with strict types: the text "5" does not pass as a
 * number. The readers that fetch a value answer absence first and only then throw through
 * `wrongType` on a mismatch. The text readers build on one another, `identifier` on `requiredText`
 * on `optionalText`, so each adds one stricter rule.
 */
#include "core/data/api/wire_reader.h"

#include <cmath>

namespace wire_reader {

namespace {

// Being `[[noreturn]]`, it lets the readers go straight on to convert the value after the check.
[[noreturn]] void wrongType(const QString &key, const char *expected)
{
    throw WireFormatException(QStringLiteral("\"%1\" is not %2").arg(key, QLatin1String(expected)));
}

// `QJsonObject::value` gives undefined for a missing key, which is distinct from a JSON null.
bool isAbsent(const QJsonValue &value)
{
    return value.isUndefined() || value.isNull();
}

} // namespace

QString text(const QJsonObject &object, const QString &key, const QString &fallback)
{
    // An empty text that is present is returned as it is; the fallback replaces just a missing or
    // null one.
    return optionalText(object, key).value_or(fallback);
}

std::optional<QString> optionalText(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (isAbsent(value))
        return std::nullopt;
    if (!value.isString())
        wrongType(key, "a text");
    return value.toString();
}

QString requiredText(const QJsonObject &object, const QString &key)
{
    const std::optional<QString> value = optionalText(object, key);
    if (!value)
        throw WireFormatException(QStringLiteral("\"%1\" is missing").arg(key));
    return *value;
}

QString identifier(const QJsonObject &object, const QString &key)
{
    QString value = requiredText(object, key);
    if (value.isEmpty())
        throw WireFormatException(QStringLiteral("\"%1\" is empty").arg(key));
    return value;
}

qint64 integer(const QJsonObject &object, const QString &key, qint64 fallback)
{
    const QJsonValue value = object.value(key);
    if (isAbsent(value))
        return fallback;
    if (!value.isDouble())
        wrongType(key, "a number");
    const double number = value.toDouble();
    // The bound lies just under 2^53 (about 9.007e15), so whole numbers within it are exact in a
    // double and the cast below cannot overflow. Truncation goes toward zero: -2.7 gives -2.
    if (!std::isfinite(number) || std::abs(number) > 9.0e15)
        wrongType(key, "an integer");
    return static_cast<qint64>(std::trunc(number));
}

bool boolean(const QJsonObject &object, const QString &key, bool fallback)
{
    const QJsonValue value = object.value(key);
    if (isAbsent(value))
        return fallback;
    if (!value.isBool())
        wrongType(key, "a boolean");
    return value.toBool();
}

QJsonArray array(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (isAbsent(value))
        return {};
    if (!value.isArray())
        wrongType(key, "a list");
    return value.toArray();
}

std::optional<QJsonObject> optionalObject(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (isAbsent(value))
        return std::nullopt;
    if (!value.isObject())
        wrongType(key, "an object");
    return value.toObject();
}

} // namespace wire_reader

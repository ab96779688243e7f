#pragma once

#include "core/common/qv_exception.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QString>

#include <optional>

// A wire record cannot be read: a value of the wrong JSON type, or a required key is missing.
class WireFormatException : public QVException
{
public:
    using QVException::QVException;
};

// Typed reads of one key of a received record. A missing key and JSON null both take the default;
// a value of another JSON type fails with WireFormatException.
namespace wire_reader {

QString text(const QJsonObject &object, const QString &key, const QString &fallback = {});
std::optional<QString> optionalText(const QJsonObject &object, const QString &key);
// Missing or null fails as well.
QString requiredText(const QJsonObject &object, const QString &key);
// An object's identity: missing, null or empty fails (a record without one cannot be matched with
// any stored row or sent back).
QString identifier(const QJsonObject &object, const QString &key);
// A fractional number is truncated.
qint64 integer(const QJsonObject &object, const QString &key, qint64 fallback = 0);
bool boolean(const QJsonObject &object, const QString &key, bool fallback = false);
QJsonArray array(const QJsonObject &object, const QString &key);
std::optional<QJsonObject> optionalObject(const QJsonObject &object, const QString &key);

} // namespace wire_reader

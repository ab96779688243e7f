#pragma once

#include "core/data/api/ordered_json.h"
#include "core/domain/model/qv_enums.h"

#include <QtCore/QDateTime>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QStringList>

#include <optional>

class Repetition;

// The wire form of single values that several records share.
//
// Instants travel as their UTC time and come back as the same moment in local time; an empty or
// malformed instant fails with WireFormatException. Wall-clock values travel as their local fields
// followed by "Z" and come back as the same fields in any time zone; a missing or malformed one
// reads as absent. Milliseconds are dropped.
namespace wire_values {

QString instantText(const QDateTime &instant);
// `key` names the value in the error.
QDateTime instantFrom(const QString &text, const QString &key);
std::optional<QDateTime> optionalInstantFrom(const std::optional<QString> &text, const QString &key);

std::optional<QString> wallClockText(const std::optional<QDateTime> &value);
// The local value with the year, month, day, hour, minute and second written in the text (for a
// text with an offset: those of its UTC time); none for absent, empty or malformed text.
std::optional<QDateTime> fromUtcDateString(const std::optional<QString> &text);

// [{"uuid": u}, …] in list order.
QJsonArray toJsonContextList(const QStringList &uuids);
// The uuids in array order; elements that are not objects and empty uuids are skipped, an object
// whose "uuid" is missing or not text fails with WireFormatException.
QStringList fromJsonContextList(const QJsonArray &array);

// A task's rule under `key`: absent for a missing or null key.
std::optional<Repetition> optionalRepetition(const QJsonObject &json, const QString &key);
OrderedJsonValue repetitionValue(const std::optional<Repetition> &rule);

// The kind of a timing's parent named by its table name in any case ("task", "Task"); an empty name
// or another kind fails with WireFormatException.
QVObjectType kindOfTableName(const QString &name);

} // namespace wire_values

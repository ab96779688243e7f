/*
 * Converts the single values that wire records share: dates, context lists, repetition rules and
 * kind names. Dates take two paths that must not be mixed: an instant is converted between zones,
 * so its moment survives, while a wall-clock value keeps its digits and changes only its zone
 * label. Both paths cut the value to whole seconds when reading.
 */
#include "core/data/api/wire_values.h"

#include "core/data/api/repetition_record.h"
#include "core/data/api/wire_reader.h"
#include "core/domain/model/repetition.h"
#include "core/domain/util/date_time_string_formatter.h"

namespace wire_values {

namespace {

QDateTime withoutMilliseconds(const QDateTime &value)
{
    // The time is rebuilt without its millisecond part, so 09:00:00.750 becomes 09:00:00.000. Only
    // the time spec is carried over, which is enough for the local value that `instantFrom`
    // passes.
    const QTime time = value.time();
    return QDateTime(value.date(), QTime(time.hour(), time.minute(), time.second()), value.timeSpec());
}

} // namespace

QString instantText(const QDateTime &instant)
{
    return DateTimeStringFormatter::toIsoString(instant.toUTC());
}

QDateTime instantFrom(const QString &text, const QString &key)
{
    const std::optional<QDateTime> parsed = DateTimeStringFormatter::fromIso8601(text);
    if (!parsed)
        throw WireFormatException(QStringLiteral("\"%1\" is not a date").arg(key));
    // At UTC+2 the text 09:00:00Z becomes 11:00 local time, the same moment.
    return withoutMilliseconds(parsed->toLocalTime());
}

std::optional<QDateTime> optionalInstantFrom(const std::optional<QString> &text, const QString &key)
{
    // Just an absent text gives none here; one that is present but malformed still throws.
    if (!text)
        return std::nullopt;
    return instantFrom(*text, key);
}

std::optional<QString> wallClockText(const std::optional<QDateTime> &value)
{
    if (!value)
        return std::nullopt;
    return DateTimeStringFormatter::toIsoString(*value, true);
}

std::optional<QDateTime> fromUtcDateString(const std::optional<QString> &text)
{
    const std::optional<QDateTime> parsed = DateTimeStringFormatter::fromIso8601(text.value_or(QString()));
    if (!parsed)
        return std::nullopt;
    const QTime time = parsed->time();
    // The parsed fields are relabelled as local time without conversion: 09:00:00Z stays 09:00 at
    // UTC+2, where `instantFrom` would give 11:00.
    return QDateTime(parsed->date(), QTime(time.hour(), time.minute(), time.second()), Qt::LocalTime);
}

QJsonArray toJsonContextList(const QStringList &uuids)
{
    QJsonArray array;
    // Each object has a single key, so the sorting done by `QJsonObject` cannot disturb the key
    // order.
    for (const QString &uuid : uuids)
        array.append(QJsonObject { { QStringLiteral("uuid"), uuid } });
    return array;
}

QStringList fromJsonContextList(const QJsonArray &array)
{
    QStringList uuids;
    for (const QJsonValue &element : array) {
        if (!element.isObject())
            continue;
        const QJsonValue uuid = element.toObject().value(QLatin1String("uuid"));
        if (!uuid.isString())
            throw WireFormatException(QStringLiteral("A context without a uuid"));
        // Duplicates are kept, as is the array order.
        if (!uuid.toString().isEmpty())
            uuids.append(uuid.toString());
    }
    return uuids;
}

std::optional<Repetition> optionalRepetition(const QJsonObject &json, const QString &key)
{
    const std::optional<QJsonObject> object = wire_reader::optionalObject(json, key);
    if (!object)
        return std::nullopt;
    return repetitionFromJson(*object);
}

OrderedJsonValue repetitionValue(const std::optional<Repetition> &rule)
{
    // An absent rule becomes a JSON null, not a left-out value.
    return rule ? OrderedJsonValue(repetition_record::toJson(*rule)) : OrderedJsonValue();
}

// The kind named by a table name: first letter upper case, the rest lower case, one of the kinds
// that have their own table of timings' parents.
QVObjectType kindOfTableName(const QString &name)
{
    if (name.isEmpty())
        throw WireFormatException(QStringLiteral("An empty kind name"));
    // "tASK" becomes "Task". A compound name such as "FileFolder" becomes "Filefolder", matches no
    // entry and throws at the end.
    const QString normalised = name.left(1).toUpper() + name.mid(1).toLower();
    // Built once, on the first call that gets this far. Names must be entered in the normalised
    // form, or the comparison below can never match them.
    static const QList<std::pair<QString, QVObjectType>> kinds = {
        { QStringLiteral("Folder"), QVObjectType::folder },
        { QStringLiteral("Project"), QVObjectType::project },
        { QStringLiteral("Context"), QVObjectType::context },
        { QStringLiteral("Task"), QVObjectType::task },
        { QStringLiteral("Event"), QVObjectType::event },
        { QStringLiteral("Reminder"), QVObjectType::reminder },
        { QStringLiteral("Sorting"), QVObjectType::sorting },
        { QStringLiteral("Timing"), QVObjectType::timing },
    };
    for (const auto &[table, type] : kinds) {
        if (table == normalised)
            return type;
    }
    throw WireFormatException(QStringLiteral("Unsupported kind of a timing's parent"));
}

} // namespace wire_values

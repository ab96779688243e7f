/*
 * Converts recurrence rules between the value class and their JSON, text and map forms. Reading
 * text or a map ends in repetitionFromJson, which resolves the type first, because the type
 * decides whether a period counts, and then normalizes the numbers and collects the weekdays. Keys
 * are written in two places, toJson and the hand-built text of repetitionToString, so a change to
 * one format rule has to be made in both.
 */
#include "core/domain/model/repetition.h"

#include <QtCore/QHashFunctions>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QJsonParseError>
#include <QtCore/QJsonValue>

#include <cmath>
#include <limits>

namespace {

// Indexed by the enum value when writing and cast back from the index when reading, so the order
// must match RepetitionType: index 4, "days_of_week", is byDaysOfWeek.
constexpr std::array<const char *, 6> kTypeJsonNames = { "daily",  "weekly",       "monthly",
                                                         "yearly", "days_of_week", "last_day_of_month" };
// The index is the weekday number less one: "wednesday" at index 2 is day 3.
constexpr std::array<const char *, 7> kDayNames = { "monday", "tuesday",  "wednesday", "thursday",
                                                    "friday", "saturday", "sunday" };
constexpr QLatin1Char kDaySeparator('|');

// Both writers and the reader ask this, which keeps them agreed on the types that have no period
// key.
bool storesPeriod(RepetitionType type)
{
    return type != RepetitionType::byDaysOfWeek && type != RepetitionType::lastDayOfMonth;
}

QString daysText(const QList<int> &days)
{
    QStringList names;
    for (int day : days) {
        // Checked before the lookup: day 0 would give -1, which becomes a huge index once cast to
        // an unsigned type.
        if (day < 1 || day > 7)
            throw RepetitionFormatException(
                QStringLiteral("Weekday %1 of a recurrence rule is outside 1 to 7").arg(day));
        names.append(QLatin1String(kDayNames[static_cast<std::size_t>(day - 1)]));
    }
    return names.join(kDaySeparator);
}

// The integer part of a number (truncated toward zero); missing or null gives `fallback`.
int readInteger(const QJsonObject &object, QLatin1String key, int fallback)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return fallback;
    // A number held as text, such as "2", is rejected and not converted.
    if (!value.isDouble())
        throw RepetitionFormatException(
            QStringLiteral("Recurrence rule key \"%1\" is not a number").arg(key));
    // Truncation comes before the range check, so 2.9 reads as 2 and 2147483647.5 still fits. The
    // check must precede the cast, which is undefined for a double outside the int range.
    const double number = std::trunc(value.toDouble());
    if (!std::isfinite(number) || number < std::numeric_limits<int>::min() ||
        number > std::numeric_limits<int>::max())
        throw RepetitionFormatException(
            QStringLiteral("Recurrence rule key \"%1\" is out of range").arg(key));
    return static_cast<int>(number);
}

QList<int> readDays(const QJsonObject &object)
{
    const QJsonValue value = object.value(QLatin1String("days"));
    if (value.isUndefined() || value.isNull())
        return {};
    if (!value.isString())
        throw RepetitionFormatException(QStringLiteral("Recurrence rule key \"days\" is not a text"));
    const QString text = value.toString();
    QList<int> days;
    if (text.isEmpty())
        return days;
    for (const QStringView piece : QStringView(text).split(kDaySeparator)) {
        for (std::size_t i = 0; i < kDayNames.size(); ++i) {
            // The match is exact and case-sensitive, so "Monday" is dropped like an unknown name.
            if (piece == QLatin1String(kDayNames[i])) {
                const int day = static_cast<int>(i) + 1;
                // Repeats count once and the first-seen order stays: "friday|monday|friday" gives
                // 5, 1. Equality compares the list in order, so sorting here would change which
                // rules are equal.
                if (!days.contains(day))
                    days.append(day);
                break;
            }
        }
        // A piece that names no weekday is dropped.
    }
    return days;
}

} // namespace

// Stores the values as given; the lower bounds on period and repetitions are applied in
// repetitionFromJson.
Repetition::Repetition(RepetitionType type, int period, int repetitions, QList<int> daysOfWeek)
    : m_type(type)
    , m_period(period)
    , m_repetitions(repetitions)
    , m_daysOfWeek(std::move(daysOfWeek))
{ }

Repetition Repetition::copyWith(const Changes &changes) const
{
    return Repetition(changes.type.value_or(m_type), changes.period.value_or(m_period),
                      changes.repetitions.value_or(m_repetitions), changes.daysOfWeek.value_or(m_daysOfWeek));
}

QJsonObject Repetition::toJson() const
{
    QJsonObject object;
    object.insert(QLatin1String("type"), repetitionTypeJsonName(m_type));
    if (storesPeriod(m_type))
        object.insert(QLatin1String("period"), m_period);
    // An endless rule keeps the key with a null value; readInteger turns that null into its
    // fallback, 0.
    object.insert(QLatin1String("repetitions"),
                  m_repetitions >= 1 ? QJsonValue(m_repetitions) : QJsonValue());
    if (!m_daysOfWeek.isEmpty())
        object.insert(QLatin1String("days"), daysText(m_daysOfWeek));
    return object;
}

size_t qHash(const Repetition &repetition, size_t seed)
{
    // Mixes the same four fields that the defaulted equality compares, so equal rules get equal
    // hashes.
    return qHashMulti(seed, static_cast<int>(repetition.type()), repetition.period(),
                      repetition.repetitions(), repetition.daysOfWeek());
}

QString repetitionTypeJsonName(RepetitionType type)
{
    return QLatin1String(kTypeJsonNames[static_cast<std::size_t>(type)]);
}

Repetition repetitionFromJson(const QJsonObject &object)
{
    const QJsonValue typeValue = object.value(QLatin1String("type"));
    if (!typeValue.isString())
        throw RepetitionFormatException(QStringLiteral("Recurrence rule has no type text"));
    std::optional<RepetitionType> type;
    for (std::size_t i = 0; i < kTypeJsonNames.size(); ++i) {
        if (typeValue.toString() == QLatin1String(kTypeJsonNames[i]))
            type = static_cast<RepetitionType>(i);
    }
    if (!type)
        throw RepetitionFormatException(
            QStringLiteral("Unknown recurrence rule type \"%1\"").arg(typeValue.toString()));
    // A period below 1 would make every occurrence computation divide by zero or stand still. A
    // weekday or month-end rule is written without a period, so one that arrives with a period
    // reads as 1: otherwise the rule would change its occurrences when it is stored and read back.
    const int period = storesPeriod(*type) ? std::max(1, readInteger(object, QLatin1String("period"), 1)) : 1;
    // A count below 1 means no end, and is written so: read it as 0, or the rule would change when
    // it is stored and read back.
    const int repetitions = std::max(0, readInteger(object, QLatin1String("repetitions"), 0));
    // The weekdays are read for every type, not just weekday rules, matching the writers, which
    // store any list that isn't empty.
    return Repetition(*type, period, repetitions, readDays(object));
}

std::optional<QString> repetitionToString(const std::optional<Repetition> &repetition)
{
    if (!repetition)
        return std::nullopt;
    // Written by hand so that the keys keep their order: type, period, repetitions, days.
    QString text =
        QStringLiteral("{\"type\":\"") + repetitionTypeJsonName(repetition->type()) + QLatin1Char('"');
    if (storesPeriod(repetition->type()))
        text += QStringLiteral(",\"period\":") + QString::number(repetition->period());
    text += QStringLiteral(",\"repetitions\":");
    text +=
        repetition->repetitions() >= 1 ? QString::number(repetition->repetitions()) : QStringLiteral("null");
    if (!repetition->daysOfWeek().isEmpty())
        text += QStringLiteral(",\"days\":\"") + daysText(repetition->daysOfWeek()) + QLatin1Char('"');
    // No escaping is needed, since only fixed names and integers go in. A weekly rule with period
    // 2 and no end gives {"type":"weekly","period":2,"repetitions":null}.
    text += QLatin1Char('}');
    return text;
}

std::optional<Repetition> repetitionFromString(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8(), &error);
    // A JSON array parses without an error, so the object test is needed as well.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        throw RepetitionFormatException(QStringLiteral("Recurrence rule is not a JSON object"));
    return repetitionFromJson(document.object());
}

std::optional<QVariantMap> repetitionToMap(const std::optional<Repetition> &repetition)
{
    if (!repetition)
        return std::nullopt;
    // The null count of an endless rule stays in the map as a null entry, and repetitionFromMap
    // reads it back as 0.
    return repetition->toJson().toVariantMap();
}

std::optional<Repetition> repetitionFromMap(const std::optional<QVariantMap> &map)
{
    if (!map)
        return std::nullopt;
    return repetitionFromJson(QJsonObject::fromVariantMap(*map));
}

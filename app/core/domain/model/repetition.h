#pragma once

#include "core/common/qv_exception.h"
#include "core/domain/model/qv_enum_traits.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <optional>

class QJsonObject;

// Kinds of recurrence, in index order.
enum class RepetitionType { daily, weekly, monthly, yearly, byDaysOfWeek, lastDayOfMonth };

template<> struct QVEnumTraits<RepetitionType>
{
    static constexpr std::string_view typeName = "RepetitionType";
    static constexpr std::array<std::string_view, 6> names = { "daily",  "weekly",       "monthly",
                                                               "yearly", "byDaysOfWeek", "lastDayOfMonth" };
};
static_assert(enumCode(RepetitionType::lastDayOfMonth) + 1 == enumCount<RepetitionType>());

// A stored or received recurrence rule that cannot be read, or a rule that cannot be written.
class RepetitionFormatException : public QVException
{
public:
    using QVException::QVException;
};

// The recurrence rule of a task: a small immutable value.
//  - `period`: units between two occurrences (daily, weekly, monthly, yearly rules);
//  - `repetitions`: occurrences before the recurrence ends, 0 = endless (weeks for a weekday rule);
//  - `daysOfWeek`: the weekdays of a weekday rule, 1 = Monday to 7 = Sunday.
class Repetition
{
public:
    struct Changes
    {
        std::optional<RepetitionType> type;
        std::optional<int> period;
        std::optional<int> repetitions;
        std::optional<QList<int>> daysOfWeek;
    };

    explicit Repetition(RepetitionType type, int period = 1, int repetitions = 0, QList<int> daysOfWeek = {});

    RepetitionType type() const { return m_type; }
    int period() const { return m_period; }
    int repetitions() const { return m_repetitions; }
    const QList<int> &daysOfWeek() const { return m_daysOfWeek; }

    // A new rule in which every absent argument keeps the current value.
    Repetition copyWith(const Changes &changes) const;

    // The JSON object of the rule (stored in the task row, sent inside the task's wire record).
    // Throws RepetitionFormatException for a weekday outside 1 to 7.
    QJsonObject toJson() const;

    friend bool operator==(const Repetition &, const Repetition &) = default;

private:
    RepetitionType m_type;
    int m_period;
    int m_repetitions;
    QList<int> m_daysOfWeek;
};

size_t qHash(const Repetition &repetition, size_t seed = 0);

// The JSON name of a type ("days_of_week").
QString repetitionTypeJsonName(RepetitionType type);

// Text and map forms. Absent stays absent; reading throws RepetitionFormatException for a rule that
// is not a JSON object, a missing or unknown type, or a value of the wrong kind.
std::optional<QString> repetitionToString(const std::optional<Repetition> &repetition);
std::optional<Repetition> repetitionFromString(const std::optional<QString> &text);
std::optional<QVariantMap> repetitionToMap(const std::optional<Repetition> &repetition);
std::optional<Repetition> repetitionFromMap(const std::optional<QVariantMap> &map);
Repetition repetitionFromJson(const QJsonObject &object);

/*
 * Checks how a repetition rule is written to JSON text, read back and compared. Writing produces a
 * fixed key order and refuses weekdays it cannot name. Reading is tolerant of missing or odd
 * values, which it turns into a usable rule, but throws RepetitionFormatException for a wrong type
 * or broken text. A rule that has been read once must keep the same value through another write
 * and read. The map form used in records has to give the same rule as the text.
 */
#include "core/domain/model/repetition.h"

#include <QtCore/QJsonObject>
#include <gtest/gtest.h>

namespace {

// A rule and its exact text, compared in both directions.
struct TextCase
{
    Repetition rule;
    const char *text;
};

} // namespace

TEST(RepetitionText, WritesKeysInOrderAndReadsBack)
{
    // A count of 0 is written as null, and weekdays run from Monday as 1, so { 1, 3, 5 } becomes
    // "monday|wednesday|friday". Only the day, week, month and year rules write a period. The text
    // is compared literally, which makes the key order part of the format.
    const std::vector<TextCase> cases = {
        { Repetition(RepetitionType::daily, 1, 5), R"({"type":"daily","period":1,"repetitions":5})" },
        { Repetition(RepetitionType::weekly, 2, 0), R"({"type":"weekly","period":2,"repetitions":null})" },
        { Repetition(RepetitionType::monthly, 3, 12), R"({"type":"monthly","period":3,"repetitions":12})" },
        { Repetition(RepetitionType::yearly, 1, 0), R"({"type":"yearly","period":1,"repetitions":null})" },
        { Repetition(RepetitionType::byDaysOfWeek, 1, 4, { 1, 3, 5 }),
          R"({"type":"days_of_week","repetitions":4,"days":"monday|wednesday|friday"})" },
        { Repetition(RepetitionType::lastDayOfMonth, 1, 0),
          R"({"type":"last_day_of_month","repetitions":null})" },
    };
    for (const TextCase &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(repetitionToString(c.rule), QString::fromLatin1(c.text));
        EXPECT_EQ(repetitionFromString(QString::fromLatin1(c.text)), c.rule);
        // The map form embedded in the wire record reads back alike.
        EXPECT_EQ(repetitionFromMap(repetitionToMap(c.rule)), c.rule);
    }
    // An absent rule passes through all four functions as absent; an empty text, in contrast, is
    // an error.
    EXPECT_EQ(repetitionToString(std::nullopt), std::nullopt);
    EXPECT_EQ(repetitionFromString(std::nullopt), std::nullopt);
    EXPECT_EQ(repetitionToMap(std::nullopt), std::nullopt);
    EXPECT_EQ(repetitionFromMap(std::nullopt), std::nullopt);
}

TEST(RepetitionText, PeriodIsOnlyKeptForUnitRules)
{
    // A weekday or month-end rule stores no period and reads back with 1.
    for (RepetitionType type : { RepetitionType::byDaysOfWeek, RepetitionType::lastDayOfMonth }) {
        // The period 3 is given so that its loss can be seen: it is missing from the JSON, and the
        // rule reads back with 1.
        const Repetition rule(type, 3, 0,
                              type == RepetitionType::byDaysOfWeek ? QList<int> { 2 } : QList<int> {});
        EXPECT_FALSE(rule.toJson().contains(QLatin1String("period")));
        EXPECT_EQ(repetitionFromString(repetitionToString(rule))->period(), 1);
    }
    // A period that arrives with such a rule is not kept either, so that storing the rule does
    // not change its occurrences.
    for (const char *text : { R"({"type":"last_day_of_month","period":2,"repetitions":null})",
                              R"({"type":"days_of_week","period":3,"days":"tuesday"})" }) {
        const std::optional<Repetition> rule = repetitionFromString(QString::fromLatin1(text));
        EXPECT_EQ(rule->period(), 1) << text;
        EXPECT_EQ(repetitionFromString(repetitionToString(rule)), rule) << text;
    }
}

TEST(RepetitionText, ReadingNormalisesValues)
{
    struct Case
    {
        const char *text;
        Repetition expected;
    };
    // Fractions are cut, not rounded: 2.9 gives period 2 and 3.7 gives count 3. A missing or null
    // period becomes 1 and a missing count 0. Repeated weekdays keep their first place and are not
    // sorted, so "friday|monday|friday" gives { 5, 1 }.
    const std::vector<Case> cases = {
        { R"({"type":"weekly","period":2.9,"repetitions":3.7})", Repetition(RepetitionType::weekly, 2, 3) },
        { R"({"type":"daily"})", Repetition(RepetitionType::daily, 1, 0) },
        { R"({"type":"daily","period":null,"repetitions":null})", Repetition(RepetitionType::daily, 1, 0) },
        // A period below 1 would stall every occurrence computation.
        { R"({"type":"daily","period":0})", Repetition(RepetitionType::daily, 1, 0) },
        { R"({"type":"monthly","period":-4})", Repetition(RepetitionType::monthly, 1, 0) },
        { R"({"type":"days_of_week","days":"friday|monday|friday"})",
          Repetition(RepetitionType::byDaysOfWeek, 1, 0, { 5, 1 }) },
        { R"({"type":"days_of_week","days":""})", Repetition(RepetitionType::byDaysOfWeek) },
        { R"({"type":"days_of_week"})", Repetition(RepetitionType::byDaysOfWeek) },
        // Pieces that name no weekday are dropped (also a wrongly cased one).
        { R"({"type":"days_of_week","days":"funday|tuesday|Monday|"})",
          Repetition(RepetitionType::byDaysOfWeek, 1, 0, { 2 }) },
        { R"({"type":"days_of_week","days":"someday"})", Repetition(RepetitionType::byDaysOfWeek) },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(repetitionFromString(QString::fromLatin1(c.text)), c.expected);
    }
}

TEST(RepetitionText, MalformedRulesFailTheRead)
{
    // The type is required and case-sensitive. A period or count may be missing or null, but a
    // string or a boolean in its place fails, and so does 1e30, which no int can hold.
    const char *const texts[] = {
        "",
        "not json",
        "[1,2]",
        R"({"period":1})",
        R"({"type":"hourly"})",
        R"({"type":"Daily"})",
        R"({"type":3})",
        R"({"type":"daily","period":"2"})",
        R"({"type":"daily","repetitions":true})",
        R"({"type":"days_of_week","days":5})",
        R"({"type":"daily","period":1e30})",
    };
    for (const char *text : texts) {
        SCOPED_TRACE(text);
        EXPECT_THROW(repetitionFromString(QString::fromLatin1(text)), RepetitionFormatException);
    }
    EXPECT_THROW(repetitionFromMap(QVariantMap { { QStringLiteral("type"), 1 } }), RepetitionFormatException);
}

TEST(RepetitionText, WritingAnInvalidWeekdayFails)
{
    // The numbers 8 and 0 lie just outside the range 1 to 7. One bad day fails the whole write,
    // even beside a valid 1, whereas reading merely drops a name it does not know.
    EXPECT_THROW(repetitionToString(Repetition(RepetitionType::byDaysOfWeek, 1, 0, { 1, 8 })),
                 RepetitionFormatException);
    EXPECT_THROW(Repetition(RepetitionType::byDaysOfWeek, 1, 0, { 0 }).toJson(), RepetitionFormatException);
}

TEST(RepetitionValue, EqualityHashAndCopy)
{
    const Repetition a(RepetitionType::byDaysOfWeek, 1, 0, { 1, 5 });
    EXPECT_EQ(a, Repetition(RepetitionType::byDaysOfWeek, 1, 0, { 1, 5 }));
    EXPECT_EQ(qHash(a), qHash(Repetition(RepetitionType::byDaysOfWeek, 1, 0, { 1, 5 })));
    // The day list is compared in order, so the same weekdays listed differently make a different
    // rule.
    EXPECT_NE(a, Repetition(RepetitionType::byDaysOfWeek, 1, 0, { 5, 1 }));

    const Repetition weekly(RepetitionType::weekly, 2, 6);
    // Zero is a real value here and does not mean "not given": the count goes from 6 to 0 while
    // type and period 2 stay.
    const Repetition changed = weekly.copyWith({ .repetitions = 0 });
    EXPECT_EQ(changed, Repetition(RepetitionType::weekly, 2, 0));
    EXPECT_EQ(weekly.copyWith({}), weekly);
}

/*
 * Runs one table of start and end pairs through the validator and checks which date gives way when
 * the two conflict or span more than the repetition rule allows. A row holds the input pair, the
 * flag for the edited side, an optional rule and the expected pair. A single loop feeds the rows
 * to validate and compares both returned dates, so a row also fails if the edited date moves.
 */
#include "core/domain/util/dates_validator.h"
#include "date_test_support.h"

TEST(DatesValidator, EditedDateStaysAndTheOtherYields)
{
    struct Case
    {
        const char *what;
        QDateTime start;
        QDateTime end;
        // True means the end is kept and the start yields; false means the start is kept and the
        // end yields.
        bool endEdited;
        std::optional<Repetition> rule;
        QDateTime expectedStart;
        QDateTime expectedEnd;
    };
    const Repetition monthly(RepetitionType::monthly);
    const Repetition yearly(RepetitionType::yearly);
    // Without a rule, the yielding date moves to the edited day and keeps its time if the order
    // then holds: a 09:00 start fits before an 11:00 end, but a 15:00 start becomes 11:00. With a
    // rule, the longest span stops a day short of the next occurrence: a monthly start on 5
    // February allows an end on 4 March, and an end on 20 April pulls the start to 21 March. From
    // 31 January, the next occurrence is clamped to 29 February, so the end is 28 February.
    const std::vector<Case> cases = {
        { "end edited before the start", local(2024, 3, 10, 15, 0), local(2024, 3, 9, 11, 0), true,
          std::nullopt, local(2024, 3, 9, 11, 0), local(2024, 3, 9, 11, 0) },
        { "end edited to the day before, earlier time kept", local(2024, 3, 10, 9, 0),
          local(2024, 3, 9, 11, 0), true, std::nullopt, local(2024, 3, 9, 9, 0), local(2024, 3, 9, 11, 0) },
        { "start edited after the end", local(2024, 3, 12, 9, 0), local(2024, 3, 10, 17, 0), false,
          std::nullopt, local(2024, 3, 12, 9, 0), local(2024, 3, 12, 17, 0) },
        { "start edited after the end on its day", local(2024, 3, 12, 18, 0), local(2024, 3, 10, 17, 0),
          false, std::nullopt, local(2024, 3, 12, 18, 0), local(2024, 3, 12, 18, 0) },
        { "same day, start edited", local(2024, 3, 10, 15, 0), local(2024, 3, 10, 11, 0), false, std::nullopt,
          local(2024, 3, 10, 15, 0), local(2024, 3, 10, 15, 0) },
        { "consistent pair", local(2024, 3, 1, 9, 0), local(2024, 5, 1, 9, 0), true, std::nullopt,
          local(2024, 3, 1, 9, 0), local(2024, 5, 1, 9, 0) },
        { "monthly, start edited", local(2024, 2, 5, 9, 0), local(2024, 3, 10, 17, 30), false, monthly,
          local(2024, 2, 5, 9, 0), local(2024, 3, 4, 17, 30) },
        { "monthly, end edited", local(2024, 3, 1, 9, 0), local(2024, 4, 20, 17, 0), true, monthly,
          local(2024, 3, 21, 9, 0), local(2024, 4, 20, 17, 0) },
        { "monthly within a month", local(2024, 3, 1, 9, 0), local(2024, 3, 20, 17, 0), true, monthly,
          local(2024, 3, 1, 9, 0), local(2024, 3, 20, 17, 0) },
        // A span into the next month is valid across New Year, whichever date was edited.
        { "monthly across New Year, end edited", local(2023, 12, 20, 9, 0), local(2024, 1, 5, 17, 0), true,
          monthly, local(2023, 12, 20, 9, 0), local(2024, 1, 5, 17, 0) },
        { "monthly across New Year, start edited", local(2023, 12, 20, 9, 0), local(2024, 1, 5, 17, 0), false,
          monthly, local(2023, 12, 20, 9, 0), local(2024, 1, 5, 17, 0) },
        { "monthly across New Year, too long", local(2023, 12, 20, 9, 0), local(2024, 1, 25, 17, 0), false,
          monthly, local(2023, 12, 20, 9, 0), local(2024, 1, 19, 17, 0) },
        { "monthly, end edited a year later", local(2024, 3, 10, 9, 0), local(2025, 3, 15, 17, 0), true,
          monthly, local(2025, 3, 10, 9, 0), local(2025, 3, 15, 17, 0) },
        { "monthly, short month", local(2024, 1, 31, 9, 0), local(2024, 3, 10, 17, 0), false, monthly,
          local(2024, 1, 31, 9, 0), local(2024, 2, 28, 17, 0) },
        { "yearly, start edited", local(2024, 1, 1, 9, 0), local(2025, 3, 1, 17, 0), false, yearly,
          local(2024, 1, 1, 9, 0), local(2024, 12, 31, 17, 0) },
        { "yearly, end edited", local(2023, 1, 1, 9, 0), local(2024, 3, 1, 17, 0), true, yearly,
          local(2023, 3, 2, 9, 0), local(2024, 3, 1, 17, 0) },
        { "yearly, end edited to an earlier year", local(2024, 6, 1, 9, 0), local(2023, 7, 1, 17, 0), true,
          yearly, local(2023, 6, 1, 9, 0), local(2023, 7, 1, 17, 0) },
        // 7 March 2024 is a Thursday.
        { "weekly, start edited", local(2024, 3, 7, 9, 0), local(2024, 3, 4, 17, 0, 30), false,
          Repetition(RepetitionType::weekly), local(2024, 3, 7, 9, 0), local(2024, 3, 7, 17, 0) },
        { "daily, end edited", local(2024, 3, 1, 9, 0), local(2024, 3, 7, 8, 0), true,
          Repetition(RepetitionType::daily), local(2024, 3, 7, 8, 0), local(2024, 3, 7, 8, 0) },
    };
    const DatesValidator validator;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The end goes before the start here. Both are QDateTime, so swapped arguments would still
        // compile.
        const DatesValidationResult result = validator.validate(c.end, c.endEdited, c.start, c.rule);
        EXPECT_EQ(result.startDate, c.expectedStart);
        EXPECT_EQ(result.endDate, c.expectedEnd);
    }
}

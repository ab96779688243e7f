#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

// The recurrence of the task in the editor, ready for display.
struct RepetitionSettings
{
    QString typeTitle; // the rule's kind, translated
    std::optional<QString> periodTitle; // "every 2 weeks"; none for weekday and month-end rules
    std::optional<QList<int>> weekdays; // 1 = Monday ... 7 = Sunday as stored; none when empty
    std::optional<int> count; // occurrences; none for an endless rule
    std::optional<QString> deadline; // the day of the last occurrence; none for an endless rule

    friend bool operator==(const RepetitionSettings &, const RepetitionSettings &) = default;
};

#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

// Kind of one date of the recurrence indicator strip of the task view.
enum class IndicatorType {
    actualRepetition, // the occurrence the task currently stands on
    completed, // an occurrence with a completed event
    skipped, // an occurrence with a skipped event
    overdue, // an earlier occurrence without event, or with a cancellation event
    other, // a later occurrence without event, or with a cancellation event
};

// One date of the indicator strip of a recurring task.
struct IndicatorData
{
    int day = 0; // day of the month
    std::optional<QString> upperTitle;
    std::optional<QString> lowerTitle;
    IndicatorType type = IndicatorType::other;
    QDateTime date; // the occurrence (the reference one keeps its time of day, the others their day's start)

    bool operator==(const IndicatorData &other) const = default;
};

// The recurrence summary of a recurring task: the rule's texts, the counts of its occurrences and
// a strip of up to seven occurrence dates around the next open one.
struct RepetitionInfo
{
    std::optional<QString> periodTitle;
    std::optional<QString> scheduleTitle;
    std::optional<QString> completedCountTitle;
    std::optional<QString> skippedCountTitle;
    std::optional<QString> overdueCountTitle;
    std::optional<QString> deadlineTitle;
    QList<IndicatorData> indicators;

    bool operator==(const RepetitionInfo &other) const = default;
};

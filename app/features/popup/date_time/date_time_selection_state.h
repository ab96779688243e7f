#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QSet>

#include <memory>
#include <optional>
#include <variant>

// The picker's state: the choice so far (always with seconds 0; none = no date), a day of the
// month the calendar shows, and the days of that month's window that carry a marker.
struct DateTimeSelectionState
{
    std::optional<QDateTime> dateTime;
    QDateTime focusedDate;
    std::shared_ptr<const QSet<QDateTime>> indicatorSet = std::make_shared<const QSet<QDateTime>>();

    bool operator==(const DateTimeSelectionState &other) const
    {
        return dateTime == other.dateTime && focusedDate == other.focusedDate &&
            *indicatorSet == *other.indicatorSet;
    }
    QString toString() const;
};

// A chosen value: the choice and the focused day both become it (seconds 0); markers stay.
struct DateTimeChanged
{
    QDateTime dateTime;
    bool operator==(const DateTimeChanged &) const = default;
};

// The calendar shows another day's month: its markers are read; in month mode the day also
// becomes the choice when it may be chosen.
struct FocusedDateChanged
{
    QDateTime focusedDate;
    bool operator==(const FocusedDateChanged &) const = default;
};

using DateTimeSelectionEvent = std::variant<DateTimeChanged, FocusedDateChanged>;

#pragma once

#include <QtCore/QDateTime>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class OverlayRoute;
class QWidget;

// What one choice of the date-time picker covers. In week and month mode the calendar marks the
// whole week or month of the chosen day.
enum class DateTimeSelectionType { day, week, month };

struct DateTimeDialogOptions
{
    // Days it answers false for cannot be chosen; it also limits the end of a week or month.
    std::function<bool(const QDateTime &)> enabledDayPredicate;
    std::optional<int> minuteStep; // carried along; the picker steps minutes by one whatever it says
    DateTimeSelectionType selectionType = DateTimeSelectionType::day;
    bool showIndicators = true;
    bool showNoDateButton = true; // only with the quick buttons
    bool showQuickDateButtons = true;
    bool showTimeSelector = true;
};

// How a pick ended: closed without an answer, "no date", or a date and time.
struct DateTimePick
{
    enum class Outcome { dismissed, noDate, date };
    Outcome outcome = Outcome::dismissed;
    std::optional<QDateTime> dateTime;
};

// The picker's entries. The date-time feature fills them when it is installed and the shell hands
// them to the features that ask for dates, so that no feature links another.
struct DateTimePickers
{
    // Receives the result: a date and time, or none for "no date". From the Done button its answer
    // decides whether the picker closes; after "no date" the picker closes whatever it answers.
    using OnSelected = std::function<bool(std::optional<QDateTime>)>;
    // The anchored picker's callback: the picker itself (to close it after "no date") and the result.
    using OnAlignedSelected = std::function<void(QWidget *picker, std::optional<QDateTime>)>;
    // Receives the picker's route and the picker and returns what is shown in its place; a caller
    // parents its own objects (state holders) to the route so that they live as long as the popup.
    using Wrapper = std::function<QWidget *(OverlayRoute *route, QWidget *picker)>;

    // The modal picker in the middle of the window; completes when it closes.
    std::function<QCoro::Task<>(QWidget *context, std::optional<QDateTime> date, OnSelected onSelected,
                                DateTimeDialogOptions options)>
        showDateTimeDialog;
    // The modal picker for callers that always take the answer; completes with it.
    std::function<QCoro::Task<DateTimePick>(QWidget *context, std::optional<QDateTime> date,
                                            DateTimeDialogOptions options)>
        pickDateTime;
    // A day picker with time, quick buttons and markers as a popup under `anchor`; Done closes it
    // after the callback, "no date" leaves closing to the caller. Completes when it closes.
    std::function<QCoro::Task<>(QWidget *anchor, std::optional<QDateTime> date, OnAlignedSelected onSelected,
                                Wrapper wrapper)>
        showAlignedDateTimeDialog;
};

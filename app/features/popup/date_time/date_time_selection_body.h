#pragma once

#include "core/presentation/widgets/date_time_pickers.h"
#include "features/popup/date_time/date_time_selection_state.h"

#include <QtWidgets/QWidget>

class CalendarWidget;
class DateTimeSelectionBloc;
class DTimeEditor;
class RoundedButton;

// The content of the picker, rebuilt from each state: the calendar, the quick buttons (no date,
// today, tomorrow), the time editor, a divider and Done. Enter acts as Done.
class DateTimeSelectionBody : public QWidget
{
    Q_OBJECT

public:
    struct Range
    {
        std::optional<QDateTime> start;
        std::optional<QDateTime> end;
    };

    DateTimeSelectionBody(DateTimeSelectionBloc *bloc, DateTimePickers::OnSelected onSelected,
                          DateTimeDialogOptions options, bool use24HourFormat, int firstDayOfWeek,
                          QWidget *parent = nullptr);

    // The date the picker shows: the choice, or now with the minutes cut to a multiple of 10.
    static QDateTime shownDate(const DateTimeSelectionState &state);
    // The marked week or month of `shown`; its end steps back past rejected days (not before
    // 1900, else there is no range).
    static Range rangeOf(const QDateTime &shown, DateTimeSelectionType type,
                         const std::function<bool(const QDateTime &)> &enabledDayPredicate,
                         int firstDayOfWeek);

    CalendarWidget *calendar() const { return m_calendar; }
    DTimeEditor *timeEditor() const { return m_timeEditor; }
    RoundedButton *doneButton() const { return m_done; }
    RoundedButton *noDateButton() const { return m_noDate; }
    RoundedButton *todayButton() const { return m_today; }
    RoundedButton *tomorrowButton() const { return m_tomorrow; }

    void done();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void render(const DateTimeSelectionState &state);
    void chooseDay(int daysFromToday);
    void noDate();
    void closePicker();

    DateTimeSelectionBloc *m_bloc;
    DateTimePickers::OnSelected m_onSelected;
    DateTimeDialogOptions m_options;
    int m_firstDayOfWeek;
    CalendarWidget *m_calendar;
    RoundedButton *m_noDate = nullptr;
    RoundedButton *m_today = nullptr;
    RoundedButton *m_tomorrow = nullptr;
    DTimeEditor *m_timeEditor = nullptr;
    RoundedButton *m_done;
};

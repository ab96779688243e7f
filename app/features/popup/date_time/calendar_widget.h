#pragma once

#include "core/presentation/widgets/date_time_pickers.h"

#include <QtCore/QDateTime>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>

class CalendarDayGrid;
class CalendarSpinBox;
class DateTimeSelectionBloc;

// The month calendar of the date-time picker: month and year steppers over the day grid. Every
// tap, step and page change becomes events of the picker's state holder; each keeps the chosen
// time of day. Arrow keys move the choice by a day or a week past days that may not be chosen,
// Page Up and Page Down by a month.
class CalendarWidget : public QWidget
{
    Q_OBJECT

public:
    struct Inputs
    {
        QDateTime focusedDay;
        QDateTime selectedDay;
        std::optional<QDateTime> rangeStart;
        std::optional<QDateTime> rangeEnd;
        DateTimeSelectionType selectionType = DateTimeSelectionType::day;
        std::function<bool(const QDateTime &)> enabledDayPredicate;
        bool showIndicators = true;
        int firstDayOfWeek = 0; // 0 = Monday ... 6 = Sunday
    };

    explicit CalendarWidget(DateTimeSelectionBloc *bloc, QWidget *parent = nullptr);

    void setInputs(Inputs inputs);
    const Inputs &inputs() const { return m_inputs; }

    CalendarSpinBox *monthBox() const { return m_month; }
    CalendarSpinBox *yearBox() const { return m_year; }
    CalendarDayGrid *grid() const { return m_grid; }

    // Moves the shown month and the choice by `months` (the day cut to the month's length).
    void stepMonths(int months);
    // The month title: the stand-alone month name in the application's language, capitalised.
    static QString monthTitle(const QDateTime &day);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void moveChoiceByDays(int days);

    DateTimeSelectionBloc *m_bloc;
    Inputs m_inputs;
    CalendarSpinBox *m_month;
    CalendarSpinBox *m_year;
    CalendarDayGrid *m_grid;
};

#pragma once

#include <QtCore/QDateTime>
#include <QtWidgets/QWidget>

#include <functional>

class TimeWheel;

// The wheels of a time of day: hours and minutes (in steps of the interval), and AM/PM on the
// 12-hour clock. Each turn reports the value's day at the new time, seconds 0.
class TimeWheelPicker : public QWidget
{
    Q_OBJECT

public:
    // An interval that does not divide 60 counts as 1. A minute between two steps starts at the
    // step below.
    TimeWheelPicker(const QDateTime &initial, bool use24HourFormat, int minuteInterval,
                    std::function<void(const QDateTime &)> onChanged, QWidget *parent = nullptr);

    TimeWheel *hourWheel() const { return m_hours; }
    TimeWheel *minuteWheel() const { return m_minutes; }
    TimeWheel *amPmWheel() const { return m_amPm; } // none on the 24-hour clock

private:
    void report();

    QDateTime m_value;
    bool m_use24HourFormat;
    int m_interval;
    std::function<void(const QDateTime &)> m_onChanged;
    TimeWheel *m_hours;
    TimeWheel *m_minutes;
    TimeWheel *m_amPm = nullptr;
};

// Opens the time wheels as a sheet 200 high sliding up from the bottom of `context`'s window; a
// click beside it closes it. Every turn is reported at once through `onChanged`; there is nothing
// to confirm. Returns at once.
void qvShowTimePicker(QWidget *context, const QDateTime &initial,
                      std::function<void(const QDateTime &)> onChanged, bool use24HourFormat,
                      int minuteInterval = 1);

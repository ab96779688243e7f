#pragma once

#include <QtCore/QDateTime>
#include <QtWidgets/QWidget>

#include <functional>

class TimeEditorBox;
class AmPmSwitch;

// The compact hour-and-minute editor of the desktop editors: an hour box, ":", a minute box and,
// on the 12-hour clock, an AM/PM switch. Digits are typed into a focused box (a digit after two
// starts over; a single minute digit is padded after a second), the mouse wheel and Up/Down step a
// focused box without wrapping. Every accepted change is reported once as the new date-time.
class DTimeEditor : public QWidget
{
    Q_OBJECT

public:
    DTimeEditor(const QDateTime &time, bool use24HourFormat, std::function<void(const QDateTime &)> onChanged,
                QWidget *parent = nullptr);

    // Shows another time without reporting it; the focus stays where it is.
    void setTime(const QDateTime &time);
    QDateTime time() const { return m_currentTime; }

    TimeEditorBox *hourBox() const { return m_hour; }
    TimeEditorBox *minuteBox() const { return m_minute; }
    AmPmSwitch *amPmSwitch() const { return m_amPm; }

private:
    void hourChanged(int value);
    void minuteChanged(int value);
    void amPmChanged(bool isAm);
    void report(int hour, int minute);

    QDateTime m_currentTime;
    bool m_use24HourFormat;
    bool m_isAm;
    std::function<void(const QDateTime &)> m_onChanged;
    TimeEditorBox *m_hour;
    TimeEditorBox *m_minute;
    AmPmSwitch *m_amPm = nullptr;
};

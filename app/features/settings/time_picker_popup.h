#pragma once

#include <QtCore/QDateTime>
#include <QtWidgets/QFrame>

#include <functional>

class QSpinBox;

// A small popup with an hour and a minute field (24-hour). It has no confirm button: every change reports
// the starting date with the new hour and minute at once, and closing it keeps the last report.
class TimePickerPopup : public QFrame
{
    Q_OBJECT

public:
    TimePickerPopup(const QDateTime &initial, std::function<void(QDateTime)> onChanged,
                    QWidget *parent = nullptr);

    QSpinBox *hourField() const { return m_hour; }
    QSpinBox *minuteField() const { return m_minute; }

    // Opens the popup under `anchor`.
    static TimePickerPopup *open(QWidget *anchor, const QDateTime &initial,
                                 std::function<void(QDateTime)> onChanged);

private:
    void report();

    QDateTime m_initial;
    std::function<void(QDateTime)> m_onChanged;
    QSpinBox *m_hour;
    QSpinBox *m_minute;
};

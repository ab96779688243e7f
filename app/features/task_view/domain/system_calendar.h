#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <optional>

// How often a calendar event repeats.
enum class CalendarFrequency { daily, weekly, monthly, yearly };

struct CalendarRecurrence
{
    CalendarFrequency frequency = CalendarFrequency::daily;
    int interval = 1;
    std::optional<QDateTime> endDate;
    QStringList daysOfWeek; // "monday" ... "sunday"

    bool operator==(const CalendarRecurrence &) const = default;
};

struct CalendarEvent
{
    QString title;
    QString description;
    QDateTime start;
    QDateTime end;
    bool allDay = false;
    std::optional<CalendarRecurrence> recurrence;

    bool operator==(const CalendarEvent &) const = default;
};

// The system calendar that takes exported events, and the application's page in the system
// settings. The desktop has neither: its implementation reports failure and opens nothing.
class SystemCalendar
{
public:
    virtual ~SystemCalendar() = default;
    // Whether the calendar took the event.
    virtual QCoro::Task<bool> addEvent(CalendarEvent event)
    {
        Q_UNUSED(event);
        co_return false;
    }
    virtual void openAppSettings() { }
};

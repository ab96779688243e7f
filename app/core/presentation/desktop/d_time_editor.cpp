/*
 * Edits one date-time through an hour box, a minute box and, on the 12-hour clock, an AM/PM
 * switch. A change in a box arrives at hourChanged, minuteChanged or amPmChanged, which work out a
 * 24-hour hour and a minute and pass them to report; that rebuilds m_currentTime and tells the
 * owner. setTime runs the other way, from a date-time into the boxes, through setters that don't
 * call back, so showing a time can't loop into a report.
 */
#include "core/presentation/desktop/d_time_editor.h"

#include "core/common/localization/localization.h"
#include "core/domain/util/date_time_ext.h"
#include "core/presentation/desktop/time_editor_box.h"
#include "core/presentation/theme/theme_holder.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

namespace {
// Seconds are kept: 10:15:30.250 becomes 10:15:30.000.
QDateTime withoutMilliseconds(const QDateTime &time)
{
    return time.addMSecs(-time.time().msec());
}

// The hour as the 12-hour box shows it.
int twelveHour(int hour)
{
    // Midnight is 12 AM, so 0 becomes 12.
    if (hour == 0)
        return 12;
    // 13 becomes 1 and 23 becomes 11, while noon stays 12.
    return hour > 12 ? hour - 12 : hour;
}
} // namespace

// m_isAm is worked out from m_currentTime, so m_currentTime has to stay declared before it in the
// class.
DTimeEditor::DTimeEditor(const QDateTime &time, bool use24HourFormat,
                         std::function<void(const QDateTime &)> onChanged, QWidget *parent)
    : QWidget(parent)
    , m_currentTime(withoutMilliseconds(time))
    , m_use24HourFormat(use24HourFormat)
    , m_isAm(m_currentTime.time().hour() < 12)
    , m_onChanged(std::move(onChanged))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Ties the editor's size to the layout's size hint, so a surrounding layout can't stretch the
    // gaps between the boxes.
    row->setSizeConstraint(QLayout::SetFixedSize);
    const int hour = m_currentTime.time().hour();
    // The range follows the clock: 0 to 23, or 1 to 12 with no zero. Hours are shown without a
    // leading zero, minutes with one.
    m_hour = m_use24HourFormat ? new TimeEditorBox(
                                     hour, 0, 23, false, [this](int v) { hourChanged(v); }, this)
                               : new TimeEditorBox(
                                     twelveHour(hour), 1, 12, false, [this](int v) { hourChanged(v); }, this);
    m_minute = new TimeEditorBox(
        m_currentTime.time().minute(), 0, 59, true, [this](int v) { minuteChanged(v); }, this);
    auto *colon = new QLabel(QStringLiteral(":"), this);
    QFont font = colon->font();
    font.setPixelSize(16);
    font.setWeight(QFont::Bold);
    colon->setFont(font);
    ThemeHolder::follow(colon, [colon] {
        colon->setStyleSheet(ThemeHolder::of(colon).isDark() ? QStringLiteral("color: #FFFFFF;")
                                                             : QStringLiteral("color: #070707;"));
    });
    m_hour->setAccessibleName(translate(QStringLiteral("a11y_hour")));
    m_minute->setAccessibleName(translate(QStringLiteral("a11y_minute")));
    row->addWidget(m_hour);
    row->addSpacing(8);
    row->addWidget(colon);
    row->addSpacing(8);
    row->addWidget(m_minute);
    // On the 24-hour clock m_amPm stays null, which is why setTime tests it before use.
    if (!m_use24HourFormat) {
        m_amPm = new AmPmSwitch(
            m_isAm, [this](bool isAm) { amPmChanged(isAm); }, this);
        m_amPm->setAccessibleName(translate(QStringLiteral("a11y_am_pm")));
        row->addSpacing(16);
        row->addWidget(m_amPm);
    }
}

void DTimeEditor::setTime(const QDateTime &time)
{
    m_currentTime = withoutMilliseconds(time);
    const int hour = m_currentTime.time().hour();
    // Has to be refreshed along with the boxes, since hourChanged reads the next 12-hour entry by
    // it.
    m_isAm = hour < 12;
    m_hour->setValue(m_use24HourFormat ? hour : twelveHour(hour));
    m_minute->setValue(m_currentTime.time().minute());
    if (m_amPm)
        m_amPm->setAm(m_isAm);
}

// Turns the box value into a 24-hour hour. In the AM half 12 means 0 and 3 stays 3; in the PM half
// 12 stays 12 and 3 becomes 15.
void DTimeEditor::hourChanged(int value)
{
    int hour = value;
    if (!m_use24HourFormat) {
        if (m_isAm)
            hour = value == 12 ? 0 : value;
        else
            hour = value == 12 ? 12 : value + 12;
    }
    report(hour, m_currentTime.time().minute());
}

void DTimeEditor::minuteChanged(int value)
{
    report(m_currentTime.time().hour(), value);
}

void DTimeEditor::amPmChanged(bool isAm)
{
    // Kept so that hours typed later fall into the new half of the day.
    m_isAm = isAm;
    // The hour field moves by 12; on a day with a clock change that is not 12 hours of time.
    const int hour = m_currentTime.time().hour() % 12 + (isAm ? 0 : 12);
    report(hour, m_currentTime.time().minute());
}

void DTimeEditor::report(int hour, int minute)
{
    // The seconds carry over. The member is updated before the callback runs, so time() already
    // returns the new value inside it.
    m_currentTime = DateTimeExt::setHour(m_currentTime, hour, minute, m_currentTime.time().second(), 0);
    if (m_onChanged)
        m_onChanged(m_currentTime);
}

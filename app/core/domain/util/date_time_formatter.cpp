/*
 * Renders date-times as display text. Each method takes a pattern from the device settings, or a
 * fixed weekday pattern, has DateTimeStringFormatter apply it and then trims a leading zero.
 * Settings are read on every call, so a changed pattern takes effect at once.
 */
#include "core/domain/util/date_time_formatter.h"

#include "core/common/device_settings.h"
#include "core/common/localization/localization.h"
#include "core/domain/util/date_time_ext.h"
#include "core/domain/util/date_time_string_formatter.h"

namespace {

// Drops a single zero, and just at the very start: "05.03.2024" becomes "5.03.2024", with the
// month left padded.
QString withoutLeadingZero(const QString &text)
{
    return text.startsWith(QLatin1Char('0')) ? text.mid(1) : text;
}

} // namespace

DateTimeFormatter::DateTimeFormatter(const DeviceSettings &settings)
    : m_settings(settings)
{ }

QString DateTimeFormatter::formatTime(const QDateTime &date) const
{
    const QString text = DateTimeStringFormatter::toFormattedString(date, m_settings.timeFormat());
    // "09:05" becomes "9:05" and "00:30" becomes "0:30", but "0:30" stays, since cutting its zero
    // would leave ":30".
    if (text.size() > 1 && text.at(0) == QLatin1Char('0') && text.at(1) != QLatin1Char(':'))
        return text.mid(1);
    return text;
}

QString DateTimeFormatter::formatDate(const QDateTime &date, bool enableRelativeFormatting,
                                      DateFormatType type) const
{
    // The relative words replace the whole date, so the pattern type has no effect on these three
    // days.
    if (enableRelativeFormatting) {
        if (DateTimeExt::isToday(date))
            return translate(QStringLiteral("today_title"));
        if (DateTimeExt::isTomorrow(date))
            return translate(QStringLiteral("tomorrow_title"));
        if (DateTimeExt::isYesterday(date))
            return translate(QStringLiteral("yesterday_title"));
    }
    const QString pattern =
        type == DateFormatType::shortFormat ? m_settings.shortDateFormat() : m_settings.longDateFormat();
    return withoutLeadingZero(DateTimeStringFormatter::toFormattedString(date, pattern));
}

QString DateTimeFormatter::formatDateWithFullWeekday(const QDateTime &date) const
{
    const QString weekday = DateTimeStringFormatter::toFormattedString(date, QStringLiteral("EEEE"));
    // The locale decides the case of weekday names, so both parts are forced: "montag" gives
    // "Montag".
    const QString capitalised = weekday.left(1).toUpper() + weekday.mid(1).toLower();
    return capitalised + QStringLiteral(", ") +
        withoutLeadingZero(DateTimeStringFormatter::toFormattedString(date, m_settings.longDateFormat()));
}

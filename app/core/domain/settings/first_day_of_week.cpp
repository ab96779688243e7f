/*
 * Converts the week's first day to stored text and back, both directions using storedText.
 */
#include "core/domain/settings/first_day_of_week.h"

QString FirstDayOfWeek::storedText() const
{
    return m_value == sunday ? QStringLiteral("sun") : QStringLiteral("mon");
}

FirstDayOfWeek FirstDayOfWeek::fromString(const QString &text)
{
    return text == FirstDayOfWeek(sunday).storedText() ? sunday : monday;
}

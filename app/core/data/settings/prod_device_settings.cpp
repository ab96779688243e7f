#include "core/data/settings/prod_device_settings.h"

#include "core/data/settings/device_settings_defaults.h"

#include <QtCore/QLocale>

namespace {

std::optional<QString> nonEmpty(const QString &pattern)
{
    if (pattern.isEmpty())
        return std::nullopt;
    return pattern;
}

QString orDefault(const std::optional<QString> &value, const QString &fallback)
{
    return value && !value->isEmpty() ? *value : fallback;
}

} // namespace

SystemDateTimePatterns SystemDateTimePatterns::fromSystemLocale()
{
    const QLocale locale = QLocale::system();
    // The system notation marks AM/PM with "AP" or "ap"; the formatters use "a".
    QString time = locale.timeFormat(QLocale::ShortFormat);
    time.replace(QLatin1String("AP"), QLatin1String("tt"));
    time.replace(QLatin1String("ap"), QLatin1String("tt"));
    return { nonEmpty(locale.dateFormat(QLocale::ShortFormat)),
             nonEmpty(locale.dateFormat(QLocale::ShortFormat)),
             nonEmpty(locale.dateFormat(QLocale::LongFormat)),
             nonEmpty(locale.dateFormat(QLocale::LongFormat)), nonEmpty(time) };
}

ProdDeviceSettings::ProdDeviceSettings(LanguageCode languageCode, PatternSource patternSource)
    : m_languageCode(std::move(languageCode))
    , m_patternSource(patternSource ? std::move(patternSource)
                                    : PatternSource(&SystemDateTimePatterns::fromSystemLocale))
{ }

QCoro::Task<> ProdDeviceSettings::fetch()
{
    const SystemDateTimePatterns patterns = m_patternSource();
    m_shortDate = patterns.date;
    m_longDate = patterns.longDate;
    if (m_longDate)
        m_longDate->remove(QLatin1String("dddd, "));
    m_time = patterns.time;
    if (m_time)
        m_time->replace(QLatin1String("tt"), QLatin1String("a"));
    m_firstWeekday = 0;
    co_return;
}

QString ProdDeviceSettings::shortDateFormat() const
{
    return orDefault(m_shortDate, DeviceSettingsDefaults::forLanguage(isRussian()).shortDate);
}

QString ProdDeviceSettings::longDateFormat() const
{
    return orDefault(m_longDate, DeviceSettingsDefaults::forLanguage(isRussian()).longDate);
}

QString ProdDeviceSettings::timeFormat() const
{
    return orDefault(m_time, DeviceSettingsDefaults::forLanguage(isRussian()).time);
}

bool ProdDeviceSettings::is24hourFormat() const
{
    return !timeFormat().endsWith(QLatin1Char('a'));
}

int ProdDeviceSettings::firstWeekday() const
{
    return m_firstWeekday.value_or(DeviceSettingsDefaults::forLanguage(isRussian()).firstWeekday);
}

bool ProdDeviceSettings::isRussian() const
{
    return m_languageCode && m_languageCode() == QLatin1String("ru");
}

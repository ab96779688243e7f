/*
 * Supplies date and time patterns for the interface, taken from the operating system where it
 * offers them. A fetch asks the pattern source, translates the results into the formatter's
 * notation, trims weekday and seconds, and caches them. The format getters read that cache and use
 * the defaults of the current language for a pattern that is missing or empty, so they also answer
 * before the first fetch.
 */
#include "core/data/settings/prod_device_settings.h"

#include "core/data/settings/device_settings_defaults.h"

#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>

namespace {

std::optional<QString> nonEmpty(const QString &pattern)
{
    if (pattern.isEmpty())
        return std::nullopt;
    return pattern;
}

// Empty counts as missing here too, because trimming can use up a whole pattern: "dddd" becomes
// "EEEE" and then nothing.
QString orDefault(const std::optional<QString> &value, const QString &fallback)
{
    return value && !value->isEmpty() ? *value : fallback;
}

bool isPatternLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
        (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

// A system pattern in the system's notation turned into the formatter's (Unicode) notation, which
// reads some letters differently: "ddd"/"dddd" are weekday names (a four-digit day there), a lone
// "h" is the 24-hour hour unless an AM/PM marker follows, "AP"/"tt" is the marker, "zzz" the
// milliseconds and "t" the zone. Quoted text is kept as it is.
QString toFormatterPattern(const QString &pattern)
{
    // Decided over the whole pattern before the loop, since the marker may come after the hour:
    // "h:mm AP" becomes "h:mm a", while "h:mm" becomes "H:mm".
    const bool twelveHour = pattern.contains(QLatin1String("AP"), Qt::CaseInsensitive) ||
        pattern.contains(QLatin1String("tt")) || pattern.contains(QLatin1Char('a'));
    QString result;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('\'')) {
            const qsizetype close = pattern.indexOf(QLatin1Char('\''), i + 1);
            // An unclosed quote runs to the end of the pattern; otherwise the copy includes the
            // closing quote.
            const qsizetype end = close < 0 ? pattern.size() : close + 1;
            result += pattern.mid(i, end - i);
            i = end;
            continue;
        }
        if (!isPatternLetter(c)) {
            result += c;
            ++i;
            continue;
        }
        // Letters are translated by whole runs of the same letter, because the length decides the
        // meaning: "d" stays a day number, while "ddd" is a weekday.
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern.at(i + run) == c)
            ++run;
        // The two-letter marker is taken before the switch, as its letters differ and the run
        // covers only the first; the "P" would otherwise be copied as a pattern letter of its own.
        if ((c == QLatin1Char('A') || c == QLatin1Char('a')) && i + 1 < pattern.size() &&
            pattern.at(i + 1).toUpper() == QLatin1Char('P')) {
            result += QLatin1Char('a');
            i += 2;
            continue;
        }
        switch (c.unicode()) {
        case 'd':
            result += run >= 4 ? QStringLiteral("EEEE") : run == 3 ? QStringLiteral("EEE") : QString(run, c);
            break;
        case 'h':
            result += QString(run, twelveHour ? QLatin1Char('h') : QLatin1Char('H'));
            break;
        case 'z':
            result += QStringLiteral("SSS");
            break;
        case 't':
            result += run >= 2 ? QStringLiteral("a") : QStringLiteral("z");
            break;
        case 'A':
            result += QLatin1Char('a');
            break;
        // Letters such as "y", "M", "H", "m" and "s" keep their letter and count.
        default:
            result += QString(run, c);
        }
        i += run;
    }
    return result;
}

// The long date without its weekday (the lists show the weekday on their own), whether it leads
// ("EEEE, d MMMM") or trails ("d日EEEE").
QString withoutWeekday(QString pattern)
{
    // Looks for "E", so it works only on a translated pattern: "dddd, d MMMM yyyy" arrives as
    // "EEEE, d MMMM yyyy" and leaves as "d MMMM yyyy".
    static const QRegularExpression weekday(QStringLiteral("^E+[,\\s]*|\\s*E+$"));
    return pattern.remove(weekday);
}

// Times show hours and minutes only: the seconds and the separator before them are dropped.
QString withoutSeconds(QString pattern)
{
    // Only lower-case "s" matches, so "h:mm:ss a" becomes "h:mm a" and the space before the marker
    // stays.
    static const QRegularExpression seconds(QStringLiteral("[:.\\s]?s+"));
    return pattern.remove(seconds);
}

std::optional<QString> adapted(const std::optional<QString> &pattern)
{
    if (!pattern)
        return std::nullopt;
    return toFormatterPattern(*pattern);
}

} // namespace

SystemDateTimePatterns SystemDateTimePatterns::fromLocale(const QLocale &locale)
{
    // The values are matched to the struct's fields by position, so their order must follow the
    // declaration. The medium date repeats the short one and the full date repeats the long one.
    return { nonEmpty(locale.dateFormat(QLocale::ShortFormat)),
             nonEmpty(locale.dateFormat(QLocale::ShortFormat)),
             nonEmpty(locale.dateFormat(QLocale::LongFormat)),
             nonEmpty(locale.dateFormat(QLocale::LongFormat)),
             nonEmpty(locale.timeFormat(QLocale::ShortFormat)) };
}

SystemDateTimePatterns SystemDateTimePatterns::fromSystemLocale()
{
    return fromLocale(QLocale::system());
}

// An empty pattern source is replaced here, so fetch can call it without a check.
ProdDeviceSettings::ProdDeviceSettings(LanguageCode languageCode, PatternSource patternSource)
    : m_languageCode(std::move(languageCode))
    , m_patternSource(patternSource ? std::move(patternSource)
                                    : PatternSource(&SystemDateTimePatterns::fromSystemLocale))
{ }

QCoro::Task<> ProdDeviceSettings::fetch()
{
    const SystemDateTimePatterns patterns = m_patternSource();
    // Assigned even when the system offers nothing, so a repeated fetch clears an older pattern
    // and the default applies again.
    m_shortDate = adapted(patterns.date);
    m_longDate = adapted(patterns.longDate);
    if (m_longDate)
        m_longDate = withoutWeekday(*m_longDate);
    m_time = adapted(patterns.time);
    if (m_time)
        m_time = withoutSeconds(*m_time);
    m_firstWeekday = 0;
    co_return;
}

QString ProdDeviceSettings::shortDateFormat() const
{
    // The language is asked on each call, so the default follows a change of interface language
    // without another fetch.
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
    // Without a language function the answer is false, which selects the non-Russian defaults.
    return m_languageCode && m_languageCode() == QLatin1String("ru");
}

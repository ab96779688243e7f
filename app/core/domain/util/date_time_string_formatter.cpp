/*
 * Converts date-times to and from text: ISO-8601 by hand and by regular expression, LDML patterns
 * through ICU. For patterns, the value's own fields are encoded as if they were UTC and formatted
 * by a cached formatter set to GMT, so both sides must keep using the same zone. Failures come
 * back as values: no date, empty text or the unchanged skeleton.
 */
#include "core/domain/util/date_time_string_formatter.h"

#include "core/common/localization/localization.h"
#include "core/domain/util/date_time_ext.h"

#include <QtCore/QHash>
#include <QtCore/QRegularExpression>
#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <memory>

namespace DateTimeStringFormatter {

namespace {

icu::UnicodeString toIcu(const QString &text)
{
    // ICU copies the characters here, so the result does not depend on the lifetime of the
    // QString.
    return icu::UnicodeString(reinterpret_cast<const UChar *>(text.utf16()),
                              static_cast<int32_t>(text.size()));
}

QString fromIcu(const icu::UnicodeString &text)
{
    // The ICU buffer need not end in a null character, so the length is passed explicitly.
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

icu::Locale icuLocale(const QString &localeName)
{
    return icu::Locale(localeName.toLatin1().constData());
}

// Formatters are costly to build; keep the few patterns in use. The formatter's zone is UTC and it
// is given the value's own fields as a UTC moment, so the text shows exactly those fields.
icu::SimpleDateFormat *formatterFor(const QString &pattern, const QString &localeName)
{
    // One cache per thread, because a SimpleDateFormat must not be used by several threads at
    // once. The returned pointer is owned by the cache and may dangle after the next call on the
    // same thread, so callers use it at once and do not store it.
    thread_local QHash<QString, std::shared_ptr<icu::SimpleDateFormat>> cache;
    const QString key = localeName + QLatin1Char('\n') + pattern;
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return it->get();
    UErrorCode status = U_ZERO_ERROR;
    auto formatter = std::make_shared<icu::SimpleDateFormat>(toIcu(pattern), icuLocale(localeName), status);
    // A failed pattern is not cached; it is built again on the next call.
    if (U_FAILURE(status))
        return nullptr;
    formatter->setTimeZone(*icu::TimeZone::getGMT());
    // Clearing comes before the insert; the other way round would destroy the formatter about to
    // be returned. The cache therefore holds at most 65 entries.
    if (cache.size() > 64)
        cache.clear();
    cache.insert(key, formatter);
    return formatter.get();
}

} // namespace

QString toIsoString(const QDateTime &value, bool convertToUtc)
{
    const QDate date = value.date();
    const QTime time = value.time();
    QString text = QStringLiteral("%1-%2-%3T%4:%5:%6")
                       .arg(date.year(), 4, 10, QLatin1Char('0'))
                       .arg(date.month(), 2, 10, QLatin1Char('0'))
                       .arg(date.day(), 2, 10, QLatin1Char('0'))
                       .arg(time.hour(), 2, 10, QLatin1Char('0'))
                       .arg(time.minute(), 2, 10, QLatin1Char('0'))
                       .arg(time.second(), 2, 10, QLatin1Char('0'));
    // The "Z" is only a label: the fields above were written as they stand, with no conversion.
    if (convertToUtc || value.timeSpec() == Qt::UTC)
        text += QLatin1Char('Z');
    return text;
}

std::optional<QDateTime> fromIso8601(const QString &text)
{
    // Captures 1 to 3 are the date, 4 to 6 the time, 7 the fraction and 8 the zone. Separators are
    // optional, so "20240305T0930" parses too, and a zone is accepted only after a time.
    static const QRegularExpression pattern(QStringLiteral(
        R"(^\s*([+-]?\d{4,6})-?(\d\d)-?(\d\d)(?:[T ](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?\s*(Z|z|[+-]\d\d(?::?\d\d)?)?)?\s*$)"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    int msec = 0;
    // The fraction is cut or padded to three digits: "5" gives 500 ms and "1234567" gives 123 ms.
    if (match.hasCaptured(7))
        msec = match.captured(7).left(3).leftJustified(3, QLatin1Char('0')).toInt();
    // Parts that did not match convert to 0, so a bare date means midnight and "T09" means 09:00.
    const QTime time(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt(), msec);
    // The expression checks only digit counts; values such as 30 February or hour 25 are rejected
    // here.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    const QString zone = match.captured(8);
    if (zone.isEmpty())
        return DateTimeExt::localDateTime(date, time);
    qint64 offsetSeconds = 0;
    if (zone.size() > 1) {
        const QString digits = zone.mid(1).remove(QLatin1Char(':'));
        // "+05:30" becomes "0530" and (5 * 60 + 30) * 60 = 19800 seconds; "+05" has no minute
        // digits and counts 0 minutes. A plain "Z" skips this block and keeps offset 0.
        offsetSeconds = (digits.left(2).toInt() * 60 + digits.mid(2).toInt()) * 60;
        if (zone.startsWith(QLatin1Char('-')))
            offsetSeconds = -offsetSeconds;
    }
    // The fields are ahead of UTC by the offset, so it is subtracted: 12:00+05:30 is 06:30 UTC.
    return QDateTime(date, time, Qt::UTC).addSecs(-offsetSeconds);
}

QString toFormattedString(const QDateTime &value, const QString &pattern)
{
    return toFormattedString(value, pattern, Localization::locale());
}

QString toFormattedString(const QDateTime &value, const QString &pattern, const QString &localeName)
{
    icu::SimpleDateFormat *formatter = formatterFor(pattern, localeName);
    if (!formatter)
        return QString();
    // UDate counts milliseconds as a double; the encoding holds whole seconds, so the value's
    // milliseconds are added back.
    const UDate moment =
        static_cast<UDate>(DateTimeExt::secondsSinceEpochUtc(value)) * 1000.0 + value.time().msec();
    icu::UnicodeString result;
    formatter->format(moment, result);
    return fromIcu(result);
}

QString toDateString(const QDateTime &value)
{
    return value.date().toString(QStringLiteral("ddMMyyyy"));
}

QString patternForSkeleton(const QString &skeleton, const QString &localeName)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(icuLocale(localeName), status));
    if (U_FAILURE(status))
        return skeleton;
    const icu::UnicodeString best = generator->getBestPattern(toIcu(skeleton), status);
    return U_FAILURE(status) ? skeleton : fromIcu(best);
}

} // namespace DateTimeStringFormatter

/*
 * Puts a recurrence rule into words: the rule's type selects a translation key, and the period,
 * date or count fills it in. Most texts follow the application language, but weekday names and the
 * deadline's date are formatted with the system locale. An empty optional tells the caller that a
 * rule has no such text. The methods keep no state and can be called in any order.
 */
#include "core/domain/util/repetition_format_helper.h"

#include "core/common/localization/localization.h"
#include "core/domain/model/repetition.h"
#include "core/domain/util/date_time_ext.h"
#include "core/domain/util/date_time_string_formatter.h"
#include "core/domain/util/int_ext.h"
#include "core/domain/util/localization_helper.h"

#include <QtCore/QLocale>

namespace {

// The first key for a period of 1, else the plural form of the second.
QString periodText(int period, const QString &single, const QString &plural)
{
    // Only exactly 1 takes the single form; a period of 0 or less goes to the plural key with its
    // value unchanged.
    return period == 1 ? translate(single) : translatePlural(plural, period);
}

QString deviceLocaleName()
{
    // Qt names the locale "C" when the system sets no real language; US English then supplies the
    // date pattern and the month names.
    const QString name = QLocale::system().name();
    return name == QLatin1String("C") ? QStringLiteral("en_US") : name;
}

} // namespace

std::optional<QString> RepetitionFormatHelper::formatShortPeriodTitle(const Repetition &rule) const
{
    const int p = rule.period();
    // The switch has no default, so that compilers can warn here when a new rule type is added.
    switch (rule.type()) {
    case RepetitionType::daily:
        return periodText(p, QStringLiteral("every_day"), QStringLiteral("every_day_plural"));
    case RepetitionType::weekly:
        return periodText(p, QStringLiteral("every_week"), QStringLiteral("every_week_plural"));
    case RepetitionType::monthly:
        return periodText(p, QStringLiteral("every_month"), QStringLiteral("every_month_plural"));
    case RepetitionType::yearly:
        return periodText(p, QStringLiteral("every_year"), QStringLiteral("every_year_plural"));
    case RepetitionType::byDaysOfWeek:
    case RepetitionType::lastDayOfMonth:
        break;
    }
    return std::nullopt;
}

QString RepetitionFormatHelper::formatLongPeriodTitle(const Repetition &rule) const
{
    const int p = rule.period();
    switch (rule.type()) {
    case RepetitionType::daily:
        return periodText(p, QStringLiteral("do_every_day"), QStringLiteral("do_every_day_plural"));
    case RepetitionType::weekly:
        return periodText(p, QStringLiteral("do_every_week"), QStringLiteral("do_every_week_plural"));
    case RepetitionType::monthly:
        return periodText(p, QStringLiteral("do_every_month"), QStringLiteral("do_every_month_plural"));
    case RepetitionType::yearly:
        return periodText(p, QStringLiteral("do_every_year"), QStringLiteral("do_every_year_plural"));
    // The period is not part of the text for weekday and month-end rules.
    case RepetitionType::byDaysOfWeek:
        return translate(QStringLiteral("do_every_week"));
    case RepetitionType::lastDayOfMonth:
        return translate(QStringLiteral("do_every_last_day_of_month"));
    }
    // Each type returns above. A new type needs its own case, because reaching this point is
    // undefined behaviour in a release build.
    Q_UNREACHABLE();
    return QString();
}

std::optional<QString> RepetitionFormatHelper::formatScheduleTitle(const QDateTime &date,
                                                                   const Repetition &rule) const
{
    switch (rule.type()) {
    case RepetitionType::weekly: {
        // The order is fixed, Monday first, since the weekday number minus 1 is the index: a
        // Wednesday is 3 and picks keys[2], "on_wednesdays". The weekday must be from 1 to 7.
        static const char *const keys[] = { "on_mondays", "on_tuesdays",  "on_wednesdays", "on_thursdays",
                                            "on_fridays", "on_saturdays", "on_sundays" };
        return translate(QLatin1String(keys[DateTimeExt::weekday(date) - 1]));
    }
    case RepetitionType::monthly: {
        const int day = date.date().day();
        // The English ordinal suffix ("5th") belongs to English only; the other tables put their
        // own ordinal marks around a plain number.
        const QString dayText =
            Localization::locale() == QLatin1String("en") ? IntExt::ordinal(day) : QString::number(day);
        return translate(QStringLiteral("every_month_day_format"), { { QStringLiteral("day"), dayText } });
    }
    case RepetitionType::byDaysOfWeek: {
        // The names come from the system locale, not from the application language that the other
        // cases use.
        const QLocale locale = QLocale::system();
        QStringList names;
        // QLocale numbers the days from 1 for Monday to 7 for Sunday, and other values are
        // dropped. The names keep the rule's own order and any repeats. A rule without a valid day
        // gives an empty string, not an empty optional.
        for (int day : rule.daysOfWeek()) {
            if (day >= 1 && day <= 7)
                names.append(locale.dayName(day, QLocale::ShortFormat));
        }
        return names.join(QStringLiteral(", "));
    }
    case RepetitionType::daily:
    case RepetitionType::yearly:
    case RepetitionType::lastDayOfMonth:
        break;
    }
    return std::nullopt;
}

QString RepetitionFormatHelper::formatDeadlineTitle(qint64 count, const QDateTime &date) const
{
    // The same locale picks the pattern and renders the date, so the order of the fields and the
    // month name belong to one language.
    const QString locale = deviceLocaleName();
    // The skeleton only names the wanted fields, which are the year, the full month name and the
    // day; the locale decides their order and punctuation.
    const QString dateText = DateTimeStringFormatter::toFormattedString(
        date, DateTimeStringFormatter::patternForSkeleton(QStringLiteral("yMMMMd"), locale), locale);
    // The count selects the plural form of the whole sentence, and the date goes in as a named
    // value, so each translation can place it where its grammar needs it.
    return translatePlural(QStringLiteral("deadline_title_format"), count,
                           { { QStringLiteral("date"), dateText } });
}

std::optional<QString> RepetitionFormatHelper::formatRepetitionCount(qint64 count) const
{
    // The empty optional lets a caller leave the text out for an endless rule instead of showing a
    // count of 0.
    if (count == 0)
        return std::nullopt;
    return translatePlural(QStringLiteral("repeat_count"), count);
}

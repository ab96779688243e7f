#include "core/domain/repetition/get_task_repetition_info_use_case.h"

#include "core/common/localization/localization.h"
#include "core/domain/util/date_time_string_formatter.h"
#include "core/domain/util/repetition_helper.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QHash>

namespace {

constexpr int kAround = 3;

// What the strips of a list share: rows show the same few weeks, and every new local date-time
// makes the C library look at the system's time zone again (a file check when TZ is unset), every
// title costs an ICU formatting. Titles depend on the day and the language only. Day starts are
// kept while TZ stays the same and for a second at most, so a new system zone shows from the next
// strips on.
class StripDays
{
public:
    static StripDays &instance()
    {
        thread_local StripDays days;
        return days;
    }

    QDateTime start(const QDate &day)
    {
        const QByteArray zone = qgetenv("TZ");
        if (!m_age.isValid() || m_age.hasExpired(1000) || zone != m_zone || m_starts.size() > kLimit) {
            m_starts.clear();
            m_zone = zone;
            m_age.start();
        }
        auto found = m_starts.constFind(day);
        if (found == m_starts.constEnd())
            found = m_starts.insert(day, day.startOfDay(Qt::LocalTime));
        return *found;
    }

    // The weekday and month texts of the day (its start formatted with "EEE" and "LLL").
    const std::pair<QString, QString> &titles(const QDate &day, const QDateTime &start)
    {
        const QString language = Localization::locale();
        if (language != m_language || m_titles.size() > kLimit) {
            m_titles.clear();
            m_language = language;
        }
        auto found = m_titles.constFind(day);
        if (found == m_titles.constEnd())
            found =
                m_titles.insert(day,
                                { DateTimeStringFormatter::toFormattedString(start, QStringLiteral("EEE")),
                                  DateTimeStringFormatter::toFormattedString(start, QStringLiteral("LLL")) });
        return *found;
    }

private:
    static constexpr qsizetype kLimit = 4096;

    QHash<QDate, QDateTime> m_starts;
    QByteArray m_zone;
    QElapsedTimer m_age;
    QHash<QDate, std::pair<QString, QString>> m_titles;
    QString m_language;
};

// The most days between two occurrences of the rule that follow each other, or more.
qint64 longestGapDays(const Repetition &rule)
{
    const qint64 period = std::max(1, rule.period());
    switch (rule.type()) {
    case RepetitionType::daily:
        return period;
    case RepetitionType::weekly:
        return 7 * period;
    case RepetitionType::byDaysOfWeek:
        // The weeks between two weeks with occurrences, and the rest of a week.
        return 7 * period + 7;
    case RepetitionType::monthly:
    case RepetitionType::lastDayOfMonth:
        // A day past a month's end falls on its last day (28th of February to 31st of March), and
        // a series may start on any day of a month (15th of March, then the 30th of April).
        return 31 * (period + 1) + 3;
    case RepetitionType::yearly:
        return 366 * period + 1;
    }
    return 366 * period + 1;
}

// The shown days as calendar days: the walk needs no local date-time.
QList<QDate> shownDates(const QVTask &task)
{
    if (!task.repetition || !task.startDate || !task.endDate)
        return {};
    const RepetitionHelper helper;
    const QDate current = task.endDate->date();
    const QDate anchor = task.originalEndDate.value_or(*task.endDate).date();
    QList<QDate> days;
    QDate day = current;
    for (int i = 0; i < kAround; ++i) {
        if (day <= anchor)
            break;
        day = helper.getPreviousRepetitionDay(day, task);
        if (!day.isValid() || day < anchor)
            break;
        days.prepend(day);
    }
    days.append(current);
    std::optional<QDate> deadline;
    if (task.repetition->repetitions() > 0)
        if (const std::optional<QDateTime> last = helper.getRepetitionDeadlineDateByTask(task))
            deadline = last->date();
    day = current;
    for (int i = 0; i < kAround; ++i) {
        day = helper.getNextRepetitionDay(day, task);
        if (!day.isValid() || (deadline && day > *deadline))
            break;
        days.append(day);
    }
    return days;
}

} // namespace

GetTaskRepetitionInfoUseCase::GetTaskRepetitionInfoUseCase(QVTask task, QList<QVEvent> events)
    : m_task(std::move(task))
    , m_events(std::move(events))
{ }

QList<QDateTime> GetTaskRepetitionInfoUseCase::shownDays(const QVTask &task)
{
    StripDays &memo = StripDays::instance();
    QList<QDateTime> days;
    for (const QDate &day : shownDates(task))
        days.append(memo.start(day));
    return days;
}

std::optional<std::pair<QDate, QDate>> GetTaskRepetitionInfoUseCase::shownSpan(const QVTask &task)
{
    if (!task.repetition || !task.startDate || !task.endDate)
        return std::nullopt;
    const QDate current = task.endDate->date();
    const QDate anchor = task.originalEndDate.value_or(*task.endDate).date();
    // Beyond a few thousand years there is no calendar to speak of.
    constexpr qint64 kFarthest = 1'000'000;
    const qint64 reach = std::min(kFarthest, kAround * longestGapDays(*task.repetition));
    // The walk back stops at the anchor; the occurrence itself is shown wherever it is.
    QDate first = current.addDays(-reach);
    if (!first.isValid() || first < anchor)
        first = anchor;
    first = std::min(first, current);
    QDate last = current.addDays(reach);
    if (!last.isValid())
        last = QDate(9999, 12, 31);
    return std::pair { first, last };
}

RepetitionInfo GetTaskRepetitionInfoUseCase::call() const
{
    RepetitionInfo info;
    const QList<QDate> days = shownDates(m_task);
    if (days.isEmpty())
        return info;
    // Day starts are equal exactly when their dates are: keyed by date, no local-time conversion
    // per event.
    QHash<QDate, QVEventType> eventTypes;
    for (const QVEvent &event : m_events)
        eventTypes.insert(event.date.date(), event.type);
    StripDays &memo = StripDays::instance();
    const QDate current = m_task.endDate->date();
    info.indicators.reserve(days.size());
    for (const QDate &day : days) {
        IndicatorData data;
        data.day = day.day();
        data.date = memo.start(day);
        const std::pair<QString, QString> &titles = memo.titles(day, data.date);
        data.upperTitle = titles.first;
        data.lowerTitle = titles.second;
        const auto event = eventTypes.constFind(day);
        if (day == current)
            data.type = IndicatorType::actualRepetition;
        else if (event != eventTypes.cend() && *event == QVEventType::completed)
            data.type = IndicatorType::completed;
        else if (event != eventTypes.cend() && *event == QVEventType::skipped)
            data.type = IndicatorType::skipped;
        else
            data.type = day < current ? IndicatorType::overdue : IndicatorType::other;
        info.indicators.append(std::move(data));
    }
    return info;
}

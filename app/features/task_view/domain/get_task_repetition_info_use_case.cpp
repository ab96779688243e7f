#include "features/task_view/domain/get_task_repetition_info_use_case.h"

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

/*
 * Holds the chosen date-time, the focused date and the marked days of the picker. Each event
 * produces a new state, which is emitted first; then the markers of the focused month are
 * requested. That read runs beside the events and emits a second state when its answer arrives,
 * provided that no newer request has been made. A chosen value has its seconds set to zero before
 * it enters the state.
 */
#include "features/popup/date_time/date_time_selection_bloc.h"

#include "core/common/clock.h"
#include "core/domain/util/date_time_ext.h"

#include <QtCore/QTime>

QString DateTimeSelectionState::toString() const
{
    QStringList days;
    for (const QDateTime &day : *indicatorSet)
        days.append(day.toString(Qt::ISODate));
    // A QSet has no fixed order, so sorting makes equal states give equal text.
    days.sort();
    return QStringLiteral("DateTimeSelectionState(dateTime: %1, focusedDate: %2, indicatorSet: {%3})")
        .arg(dateTime ? dateTime->toString(Qt::ISODate) : QStringLiteral("none"),
             focusedDate.toString(Qt::ISODate), days.join(QStringLiteral(", ")));
}

QDateTime DateTimeSelectionBloc::withoutSeconds(const QDateTime &value)
{
    const QTime time = value.time();
    return DateTimeExt::setHour(value, time.hour(), time.minute(), 0);
}

// Without a date nothing is chosen and the focus is on the start of today. The constructor itself
// requests no markers.
DateTimeSelectionBloc::DateTimeSelectionBloc(std::optional<QDateTime> date,
                                             DateTimeSelectionType selectionType,
                                             std::function<bool(const QDateTime &)> enabledDayPredicate,
                                             DateTimeMarkersReader markers, QObject *parent)
    : Bloc(DateTimeSelectionState { date ? std::optional(withoutSeconds(*date)) : std::nullopt,
                                    date ? *date : DateTimeExt::startOfDay(Clock::now()) },
           parent)
    , m_selectionType(selectionType)
    , m_enabledDayPredicate(std::move(enabledDayPredicate))
    , m_markers(std::move(markers))
{ }

bool DateTimeSelectionBloc::isEnabledDay(const QDateTime &day) const
{
    return !m_enabledDayPredicate || m_enabledDayPredicate(day);
}

QCoro::Task<> DateTimeSelectionBloc::onEvent(DateTimeSelectionEvent event)
{
    DateTimeSelectionState next = state();
    if (const auto *changed = std::get_if<DateTimeChanged>(&event)) {
        next.dateTime = withoutSeconds(changed->dateTime);
        next.focusedDate = *next.dateTime;
    } else {
        // Relies on the event having just two alternatives; with a third, `std::get` would throw
        // here.
        const QDateTime focused = std::get<FocusedDateChanged>(event).focusedDate;
        next.focusedDate = focused;
        // When picking a month, turning to it is already the choice, unless the predicate rejects
        // the focused date.
        if (m_selectionType == DateTimeSelectionType::month && isEnabledDay(focused))
            next.dateTime = withoutSeconds(focused);
    }
    emit(next);
    // Also after a tap on a day of a neighbouring month: the calendar then shows that month.
    requestMarkers(next.focusedDate);
    co_return;
}

void DateTimeSelectionBloc::requestMarkers(const QDateTime &focusedDate)
{
    if (!m_markers)
        return;
    const QDate month(focusedDate.date().year(), focusedDate.date().month(), 1);
    if (m_requestedMonth == month)
        return;
    // Noted before the read starts, so that further events within the same month do not start it
    // again.
    m_requestedMonth = month;
    // A QCoro task starts at once and goes on after its task object is gone, so the event does not
    // wait for the markers.
    auto read = readMarkers(this, m_markers, month.startOfDay(), ++m_generation);
    Q_UNUSED(read);
}

// Takes the bloc as a QPointer and the rest by value, because the bloc may be destroyed while the
// read is suspended.
QCoro::Task<> DateTimeSelectionBloc::readMarkers(QPointer<DateTimeSelectionBloc> self,
                                                 DateTimeMarkersReader reader, QDateTime monthStart,
                                                 quint64 generation)
{
    QSet<QDateTime> days;
    try {
        days = co_await reader(monthStart);
    } catch (const std::exception &error) {
        // Markers are a hint: the calendar keeps the ones it has.
        qWarning("The picker's markers could not be read: %s", error.what());
        co_return;
    }
    // Drops late answers: if March was requested as generation 1 and April as 2, March's days
    // arriving last no longer match and are ignored.
    if (!self || self->isClosed() || generation != self->m_generation)
        co_return;
    // The state is fetched after the wait, so a choice made in the meantime is not overwritten by
    // an older one.
    DateTimeSelectionState next = self->state();
    next.indicatorSet = std::make_shared<const QSet<QDateTime>>(std::move(days));
    self->emit(std::move(next));
}

#pragma once

#include "core/presentation/bloc/bloc.h"
#include "core/presentation/widgets/date_time_pickers.h"
#include "features/popup/date_time/date_time_selection_state.h"

#include <QtCore/QPointer>

#include <functional>

// Reads the marked days of the window around the month that starts at the given day.
using DateTimeMarkersReader = std::function<QCoro::Task<QSet<QDateTime>>(QDateTime monthStart)>;

// The state holder of one open picker. Marker reads run beside the event queue, so that taps, time
// edits and Done never wait for them; only the result for the month shown last is applied.
class DateTimeSelectionBloc : public Bloc<DateTimeSelectionEvent, DateTimeSelectionState>
{

public:
    // Without a reader no markers are read (the calendar does not show them).
    DateTimeSelectionBloc(std::optional<QDateTime> date, DateTimeSelectionType selectionType,
                          std::function<bool(const QDateTime &)> enabledDayPredicate,
                          DateTimeMarkersReader markers, QObject *parent = nullptr);

    DateTimeSelectionType selectionType() const { return m_selectionType; }
    bool isEnabledDay(const QDateTime &day) const;

    // The value with its seconds set to 0 (milliseconds kept).
    static QDateTime withoutSeconds(const QDateTime &value);

protected:
    QCoro::Task<> onEvent(DateTimeSelectionEvent event) override;

private:
    void requestMarkers(const QDateTime &focusedDate);
    static QCoro::Task<> readMarkers(QPointer<DateTimeSelectionBloc> self, DateTimeMarkersReader reader,
                                     QDateTime monthStart, quint64 generation);

    DateTimeSelectionType m_selectionType;
    std::function<bool(const QDateTime &)> m_enabledDayPredicate;
    DateTimeMarkersReader m_markers;
    std::optional<QDate> m_requestedMonth; // first day of the month read last
    quint64 m_generation = 0;
};

/*
 * Shows the daily plan's month calendar from the bloc's state and sends what the user does back to
 * the bloc as events. Steppers, page changes and drops do not alter the display themselves: the
 * bloc's next state does, through render(). A selected day goes to the callback given to the
 * constructor instead. render() remembers what it last showed, to skip states that change nothing
 * here and to notice a move to another month.
 */
#include "features/lists/daily_plan/desktop_calendar.h"

#include "core/common/localization/localization.h"
#include "core/domain/util/date_time_ext.h"
#include "features/lists/common/calendar_day_grid.h"
#include "features/lists/common/calendar_spin_box.h"
#include "features/lists/daily_plan/daily_plan_bloc.h"

#include <QtCore/QLocale>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

// `bloc` must not be null here, since it is listened to directly. Later uses go through the
// QPointer, which turns null when the bloc is destroyed.
DesktopCalendar::DesktopCalendar(DailyPlanBloc *bloc, std::function<void(const QDateTime &)> onDaySelected,
                                 QWidget *parent)
    : QWidget(parent)
    , m_bloc(bloc)
    , m_grid(new CalendarDayGrid({ .rowHeight = 52, .markerDiameter = 4, .desktop = true }, this))
    , m_month(new CalendarSpinBox([this] { stepMonths(-1); }, [this] { stepMonths(1); }, 150, this))
    , m_year(new CalendarSpinBox([this] { stepMonths(-12); }, [this] { stepMonths(12); }, std::nullopt, this))
{
    m_month->setAccessibleLabels(translate(QStringLiteral("a11y_previous_month")),
                                 translate(QStringLiteral("a11y_next_month")));
    m_year->setAccessibleLabels(translate(QStringLiteral("a11y_previous_year")),
                                translate(QStringLiteral("a11y_next_year")));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto *header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->addWidget(m_month);
    header->addStretch(1);
    header->addWidget(m_year);
    // A layout has no fixed height of its own, so the header row is put into a widget that does.
    auto *headerBox = new QWidget(this);
    headerBox->setFixedHeight(32);
    headerBox->setLayout(header);
    layout->addWidget(headerBox);
    layout->addWidget(m_grid);

    m_grid->onDaySelected = std::move(onDaySelected);
    m_grid->onPageChanged = [this](const QDateTime &focused) {
        if (m_bloc)
            m_bloc->add(DailyPlanRequestIndicatorsEvent { focused });
    };
    // The dropped item gets the start of the day, whatever time `day` carries.
    m_grid->onDrop = [this](const ListItemRef &item, const QDateTime &day) {
        if (m_bloc)
            m_bloc->add(DailyPlanChangeObjectDateEvent { item, DateTimeExt::startOfDay(day) });
    };
    // The render() after this draws the state the bloc already has, without waiting for a change.
    bloc->listen(this, [this](const DailyPlanState &) { render(); });
    render();
}

// Years are stepped as twelve months: -12 from May 2024 asks for May 2023. The step starts from
// the bloc's focused date, not from the one last shown.
void DesktopCalendar::stepMonths(int months)
{
    if (m_bloc)
        m_bloc->add(DailyPlanFocusedDateChangedEvent {
            DateTimeExt::addCalendarMonths(m_bloc->state().focusedDate, months) });
}

void DesktopCalendar::render()
{
    if (!m_bloc)
        return;
    // The marker sets are compared by pointer, so new markers must arrive as a new set; changing
    // the shared one in place would go unnoticed.
    const DailyPlanState &state = m_bloc->state();
    // Only the selected day, the focused day and a new marker set change what the calendar shows.
    if (state.selectedDate == m_shownSelected && state.focusedDate == m_shownFocused &&
        state.indicatorSet == m_shownIndicators)
        return;
    // A new selected day in another month moves the grid; a moved grid asks for its markers unless
    // they came with the move.
    const bool moved =
        m_shownFocused.isValid() && !DateTimeExt::equalYearsAndMonths(m_shownFocused, state.focusedDate);
    const bool newMarkers = state.indicatorSet != m_shownIndicators;
    // The shown values are stored before the event below is added, so a render() that runs during
    // the add finds them current and does not ask for the markers again. On the first render
    // `m_shownFocused` is still invalid, `moved` is false and nothing is requested.
    m_shownSelected = state.selectedDate;
    m_shownFocused = state.focusedDate;
    m_shownIndicators = state.indicatorSet;
    if (moved && !newMarkers)
        m_bloc->add(DailyPlanRequestIndicatorsEvent { state.focusedDate });

    const QLocale locale(Localization::locale());
    // The standalone form is the month's name without a day beside it, which differs in some
    // languages. Many locales write it in lower case, hence the capital; an invalid date gives an
    // empty name, which has no first letter to change.
    QString month = locale.standaloneMonthName(state.focusedDate.date().month());
    if (!month.isEmpty())
        month[0] = month[0].toUpper();
    m_month->setTitle(month);
    m_year->setTitle(QString::number(state.focusedDate.date().year()));
    m_grid->setData({ state.focusedDate, state.selectedDate, state.indicatorSet, m_bloc->firstDayOfWeek(),
                      CalendarDayGrid::Format::month });
}

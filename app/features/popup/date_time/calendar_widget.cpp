/*
 * Draws the month picker and turns taps, steps and keys into events for the bloc, without changing
 * its own values. What it shows comes in through `setInputs`, which fills the titles and the day
 * grid; a change is therefore visible only after `setInputs` has been called with it. The handlers
 * calculate from the stored inputs, so these must be set before the user can act. Steps by month
 * start from the focused day and steps by day from the selected day, and both keep the selected
 * time of day.
 */
#include "features/popup/date_time/calendar_widget.h"

#include "core/common/localization/localization.h"
#include "core/domain/util/date_time_ext.h"
#include "core/presentation/accessibility/accessible_description.h"
#include "features/lists/common/calendar_day_grid.h"
#include "features/lists/common/calendar_spin_box.h"
#include "features/popup/date_time/date_time_selection_bloc.h"

#include <QtCore/QLocale>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

namespace {
constexpr int headerHeight = 42;
constexpr int monthBoxWidth = 150;
constexpr int rowHeight = 40;
const QDate firstDay(1900, 1, 1);
const QDate lastDay(2099, 12, 31);

// `value` moved onto the calendar day of `day`, its time of day kept.
QDateTime onDay(const QDateTime &value, const QDate &day)
{
    return DateTimeExt::localDateTime(day, value.time());
}
} // namespace

CalendarWidget::CalendarWidget(DateTimeSelectionBloc *bloc, QWidget *parent)
    : QWidget(parent)
    , m_bloc(bloc)
{
    setFocusPolicy(Qt::StrongFocus);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto *header = new QWidget(this);
    header->setFixedHeight(headerHeight);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    m_month =
        new CalendarSpinBox([this] { stepMonths(-1); }, [this] { stepMonths(1); }, monthBoxWidth, header);
    // A year is stepped as 12 months, so it shares the limits and the day cutting of `stepMonths`.
    m_year =
        new CalendarSpinBox([this] { stepMonths(-12); }, [this] { stepMonths(12); }, std::nullopt, header);
    row->addWidget(m_month);
    row->addStretch(1);
    row->addWidget(m_year);
    layout->addWidget(header);
    m_month->setAccessibleLabels(translate(QStringLiteral("a11y_previous_month")),
                                 translate(QStringLiteral("a11y_next_month")));
    m_year->setAccessibleLabels(translate(QStringLiteral("a11y_previous_year")),
                                translate(QStringLiteral("a11y_next_year")));
    // The calendar holds the keyboard; its value is the chosen day.
    AccessibleDescription::describe(this,
                                    { .role = QAccessible::Grouping,
                                      .name = [] { return translate(QStringLiteral("a11y_calendar")); },
                                      .value =
                                          [this] {
                                              return QLocale(Localization::locale())
                                                  .toString(m_inputs.selectedDay.date(), QLocale::LongFormat);
                                          } });

    m_grid =
        new CalendarDayGrid(CalendarDayGrid::Style { .rowHeight = rowHeight, .markerDiameter = 5 }, this);
    // Only the calendar day of the tapped cell is used; the time of day comes from the current
    // choice.
    m_grid->onDaySelected = [this](const QDateTime &day) {
        m_bloc->add(DateTimeChanged { onDay(m_inputs.selectedDay, day.date()) });
    };
    m_grid->onPageChanged = [this](const QDateTime &shown) {
        // The distance in months between the shown page and the focused day: from December 2024 to
        // January 2025 it is 12 * 1 + 1 - 12 = 1. A report of the month already focused gives 0,
        // which `stepMonths` ignores, so it causes no further event.
        const int months = 12 * (shown.date().year() - m_inputs.focusedDay.date().year()) +
            shown.date().month() - m_inputs.focusedDay.date().month();
        stepMonths(months);
    };
    layout->addWidget(m_grid);
}

// The first letter is raised by hand because many languages write month names in lower case.
QString CalendarWidget::monthTitle(const QDateTime &day)
{
    const QString name = QLocale(Localization::locale()).standaloneMonthName(day.date().month());
    return name.isEmpty() ? name : name.left(1).toUpper() + name.mid(1);
}

// Stores the inputs first, since the titles, the grid data and the later key and step handlers all
// read `m_inputs`. The markers are the exception: they are taken from the bloc's state at this
// moment, so new markers reach the grid only with another call.
void CalendarWidget::setInputs(Inputs inputs)
{
    m_inputs = std::move(inputs);
    m_month->setTitle(monthTitle(m_inputs.focusedDay));
    m_year->setTitle(QString::number(m_inputs.focusedDay.date().year()));
    CalendarDayGrid::Data data;
    data.focusedDate = m_inputs.focusedDay;
    data.selectedDate = m_inputs.selectedDay;
    if (m_inputs.showIndicators)
        data.indicatorSet = m_bloc->state().indicatorSet;
    data.firstDayOfWeek = m_inputs.firstDayOfWeek;
    CalendarDayGrid::Choice choice;
    choice.enabledDayPredicate = m_inputs.enabledDayPredicate;
    choice.rangeStart = m_inputs.rangeStart;
    choice.rangeEnd = m_inputs.rangeEnd;
    choice.circleSelected = m_inputs.selectionType == DateTimeSelectionType::day;
    m_grid->setData(std::move(data), std::move(choice));
}

void CalendarWidget::stepMonths(int months)
{
    if (months == 0)
        return;
    // Counted from the focused day, so January 31 plus one month gives the last day of February.
    const QDateTime day = DateTimeExt::addCalendarMonths(m_inputs.focusedDay, months);
    if (!day.isValid() || day.date() < firstDay || day.date() > lastDay)
        return; // the calendar ends with 1900 and 2099
    const QDateTime value = onDay(m_inputs.selectedDay, day.date());
    // Both events carry the same value, so the choice and the shown month move together.
    m_bloc->add(DateTimeChanged { value });
    m_bloc->add(FocusedDateChanged { value });
}

// Repeats the step of `days` from the selected day until it meets a day that may be chosen: with
// the 9th and 8th disabled, Left on the 10th chooses the 7th. Up and Down go by whole weeks and so
// keep the weekday. Leaving the years 1900 to 2099, or finding nothing, leaves the choice as it
// is.
void CalendarWidget::moveChoiceByDays(int days)
{
    QDate day = m_inputs.selectedDay.date();
    // Past days that may not be chosen; a year of them in a row ends the search.
    for (int tries = 0; tries < 366; ++tries) {
        day = day.addDays(days);
        if (day < firstDay || day > lastDay)
            return;
        const QDateTime value = onDay(m_inputs.selectedDay, day);
        // The predicate is asked about the start of the day, so that the kept time of day has no
        // say in the answer.
        if (!m_bloc->isEnabledDay(DateTimeExt::startOfDay(value)))
            continue;
        m_bloc->add(DateTimeChanged { value });
        return;
    }
}

void CalendarWidget::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left:
        // In a right-to-left layout the earlier day lies to the right, so the two arrows swap
        // direction.
        moveChoiceByDays(layoutDirection() == Qt::RightToLeft ? 1 : -1);
        break;
    case Qt::Key_Right:
        moveChoiceByDays(layoutDirection() == Qt::RightToLeft ? -1 : 1);
        break;
    case Qt::Key_Up:
        moveChoiceByDays(-7);
        break;
    case Qt::Key_Down:
        moveChoiceByDays(7);
        break;
    case Qt::Key_PageUp:
        stepMonths(-1);
        break;
    case Qt::Key_PageDown:
        stepMonths(1);
        break;
    default:
        // Other keys go to the base class and skip the `accept` below, so that keys it does not
        // use, such as Tab or Return, can travel on to the parent.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

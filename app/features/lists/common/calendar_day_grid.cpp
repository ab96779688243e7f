/*
 * Shows a week or a month as a grid of day cells under a row of weekday names, with markers, range
 * bands and, on desktop, drops onto a day. Data goes in through `setData()`, which clamps the
 * focused date and calls `rebuild()`; theme changes and the mouse wheel end there as well.
 * `rebuild()` creates cells only when the shown days change and otherwise refreshes the existing
 * ones. Clicks, drops and paging go out through callbacks that may be unset.
 */
#include "features/lists/common/calendar_day_grid.h"

#include "core/common/clock.h"
#include "core/common/localization/localization.h"
#include "core/domain/util/date_time_ext.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/qv_drag_target.h"
#include "features/lists/common/calendar_day_cell.h"

#include <QtCore/QLocale>
#include <QtCore/QPointer>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>

namespace {
constexpr QRgb laterStrip = 0xFF8E8E93;
constexpr QRgb laterFocusedDark = 0xFFEEEEEE;
constexpr QRgb laterFocusedLight = 0xFFD9D9D9;
constexpr QRgb laterOtherMonth = 0xFFB1B1B1;
const QDate firstDay(1900, 1, 1);
const QDate lastDay(2099, 12, 31);

// Keeps a day within the two limits, both included. A day inside them comes back with its time of
// day; one outside becomes the start of the nearer limit.
QDateTime clampDay(const QDateTime &day)
{
    if (day.date() < firstDay)
        return firstDay.startOfDay();
    if (day.date() > lastDay)
        return lastDay.startOfDay();
    return day;
}
} // namespace

// Takes the cell as a guarded pointer, since a rebuild can delete it during a drag; a cell that is
// gone refuses the drop. Only an accepted drag shows the ring.
QCoro::Task<bool> CalendarDayGrid::willAcceptDrop(QPointer<CalendarDayCell> cell, QVDragData data)
{
    const bool accepted = cell && acceptsDrop(data.item, cell->day());
    if (accepted)
        cell->setHovered(true);
    co_return accepted;
}

CalendarDayGrid::CalendarDayGrid(Style style, QWidget *parent)
    : QWidget(parent)
    , m_style(style)
    , m_grid(new QGridLayout(this))
{
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(0);
    // The labels live as long as the grid, and `rebuild()` gives them their texts, because those
    // depend on the first day of the week.
    for (int column = 0; column < 7; ++column) {
        auto *label = new QLabel(this);
        label->setAlignment(Qt::AlignCenter);
        QFont font = label->font();
        font.setPixelSize(12);
        font.setWeight(m_style.desktop ? QFont::Medium : QFont::Normal);
        label->setFont(font);
        label->setStyleSheet(QStringLiteral("color: #8E8E93;"));
        m_grid->addWidget(label, 0, column);
        m_weekdays.append(label);
    }
    // The markers take their colours from the theme; there are none before the first data.
    ThemeHolder::follow(this, [this] {
        if (!m_cells.isEmpty())
            rebuild();
    });
}

// Lists consecutive days that always fill whole weeks. The week format gives 7. The month format
// runs from the start of the first day's week to the end of the last day's week: a 30-day month
// that begins on the second day of a week gives 1 + 30 + 4 = 35 days.
QList<QDateTime> CalendarDayGrid::shownDays(const Data &data)
{
    const QDateTime focused = DateTimeExt::startOfDay(data.focusedDate);
    QDateTime first;
    QDateTime last;
    if (data.format == Format::week) {
        first = DateTimeExt::startOfWeekDt(focused, data.firstDayOfWeek);
        last = DateTimeExt::addDays(first, 6);
    } else {
        first = DateTimeExt::startOfWeekDt(DateTimeExt::setDay(focused, 1), data.firstDayOfWeek);
        last = DateTimeExt::startOfDay(
            DateTimeExt::endOfWeekDt(DateTimeExt::lastDayOfMonth(focused), data.firstDayOfWeek));
    }
    QList<QDateTime> days;
    for (QDateTime day = DateTimeExt::startOfDay(first); day <= last; day = DateTimeExt::addDays(day, 1))
        days.append(day);
    return days;
}

// The first match wins, so today and past days look the same in every month and style. Only later
// days on desktop depend on whether they share the focused month.
QColor CalendarDayGrid::markerColor(const AppTheme &theme, const QDateTime &day, const QDateTime &today,
                                    const QDateTime &focused, bool desktop)
{
    const AppColors &colors = theme.appColors;
    if (day == today)
        return colors.accentColor;
    if (day < today)
        return colors.destructiveColor;
    if (!desktop)
        return QColor::fromRgba(laterStrip);
    if (DateTimeExt::equalYearsAndMonths(day, focused))
        return QColor::fromRgba(theme.isDark() ? laterFocusedDark : laterFocusedLight);
    return QColor::fromRgba(laterOtherMonth);
}

bool CalendarDayGrid::isEnabled(const Choice &choice, const QDateTime &day)
{
    return !choice.enabledDayPredicate || choice.enabledDayPredicate(day);
}

// Gives a band to the days from start to end, both included, and none while either end is missing.
// Each week's piece is rounded on its own: in weeks from Monday, a range from Wednesday to the
// next Tuesday is rounded at Wednesday and Sunday, then at Monday and Tuesday.
std::optional<CalendarDayCell::Band> CalendarDayGrid::bandOf(const Choice &data, int firstDayOfWeek,
                                                             const QDateTime &day)
{
    if (!data.rangeStart || !data.rangeEnd)
        return std::nullopt;
    const QDate date = day.date();
    if (date < data.rangeStart->date() || date > data.rangeEnd->date())
        return std::nullopt;
    // Wall-clock comparisons: a range start that keeps a time of day rounds only at a week start.
    CalendarDayCell::Band band;
    band.roundedLeft =
        DateTimeExt::startOfWeekDt(day, firstDayOfWeek).date() == date || day == *data.rangeStart;
    band.roundedRight = DateTimeExt::endOfWeekDt(day, firstDayOfWeek).date() == date || day == *data.rangeEnd;
    return band;
}

// Takes only items that carry dates; the cast also yields null for an empty reference. An item
// without an end date fits any day, while one that has it is refused on the day it already ends.
bool CalendarDayGrid::acceptsDrop(const ListItemRef &item, const QDateTime &day)
{
    const auto *dated = dynamic_cast<const DatesContainerItem *>(item.get());
    if (!dated)
        return false;
    return !dated->endDate || DateTimeExt::startOfDay(*dated->endDate) != DateTimeExt::startOfDay(day);
}

void CalendarDayGrid::setData(Data data, Choice choice)
{
    // Stored before the other overload rebuilds, so the cells are refreshed once with both new
    // values. Calling that overload alone keeps the previous choice.
    m_choice = std::move(choice);
    setData(std::move(data));
}

void CalendarDayGrid::setData(Data data)
{
    data.focusedDate = clampDay(data.focusedDate);
    m_data = std::move(data);
    rebuild();
}

void CalendarDayGrid::rebuild()
{
    const QLocale locale(Localization::locale());
    for (int column = 0; column < 7; ++column) {
        // Qt counts weekdays from 1 for Monday, while `firstDayOfWeek` counts from 0 for Monday.
        // With 6 the first column is 6 % 7 + 1 = 7, Sunday, and the second 7 % 7 + 1 = 1, Monday.
        const int weekday = (m_data.firstDayOfWeek + column) % 7 + 1;
        m_weekdays[column]->setText(locale.dayName(weekday, QLocale::ShortFormat));
    }

    const QList<QDateTime> days = shownDays(m_data);
    // The days are consecutive, so an equal count and an equal first day mean the same list.
    // Reused cells keep their hover ring through a refresh.
    const bool sameDays =
        m_cells.size() == days.size() && !m_cells.isEmpty() && m_cells.first()->day() == days.first();
    if (!sameDays) {
        // Deletes the outer widgets, which on desktop are the drop targets around the cells;
        // `m_cells` only points to the cells and is cleared along with them.
        qDeleteAll(m_cellWidgets);
        m_cellWidgets.clear();
        m_cells.clear();
        for (int i = 0; i < days.size(); ++i) {
            auto *cell = new CalendarDayCell(days[i], m_style.markerDiameter);
            connect(cell, &CalendarDayCell::clicked, this, [this](const QDateTime &day) {
                if (onDaySelected)
                    onDaySelected(day);
            });
            QWidget *widget = cell;
            if (m_style.desktop) {
                QPointer<CalendarDayCell> guard(cell);
                widget = new QVDragTarget(
                    cell, [guard](QVDragData data) { return willAcceptDrop(guard, std::move(data)); },
                    [this, guard](const QVDragData &data) {
                        if (!guard)
                            return;
                        guard->setHovered(false);
                        if (onDrop)
                            onDrop(data.item, guard->day());
                    },
                    [guard] {
                        if (guard)
                            guard->setHovered(false);
                    },
                    this);
            }
            widget->setFixedHeight(m_style.rowHeight);
            // Row 0 holds the weekday names, so day index 9 lands in row 1 + 9 / 7 = 2, column 9 %
            // 7 = 2.
            m_grid->addWidget(widget, 1 + i / 7, i % 7);
            m_cellWidgets.append(widget);
            m_cells.append(cell);
        }
    }

    const QDateTime today = DateTimeExt::startOfDay(Clock::now());
    const QDateTime focused = DateTimeExt::startOfDay(m_data.focusedDate);
    const AppTheme &theme = ThemeHolder::of(this);
    // Runs for reused cells too, because the selection, the choice, the markers and today can
    // change while the days stay the same.
    for (CalendarDayCell *cell : std::as_const(m_cells)) {
        const QDateTime &day = cell->day();
        cell->setFlags(m_choice.circleSelected && DateTimeExt::isSameDate(day, m_data.selectedDate),
                       m_data.format == Format::month && !DateTimeExt::equalYearsAndMonths(day, focused));
        cell->setSelectable(isEnabled(m_choice, day));
        cell->setBand(bandOf(m_choice, m_data.firstDayOfWeek, day));
        const bool marked = m_data.indicatorSet && m_data.indicatorSet->contains(day);
        cell->setMarker(marked ? std::optional(markerColor(theme, day, today, focused, m_style.desktop))
                               : std::nullopt);
    }
}

void CalendarDayGrid::wheelEvent(QWheelEvent *event)
{
    // Only the direction counts, so each wheel event moves one page however far it turned: up goes
    // back, down goes forward. A purely horizontal movement does nothing.
    const int steps = event->angleDelta().y() > 0 ? -1 : (event->angleDelta().y() < 0 ? 1 : 0);
    if (steps == 0)
        return;
    event->accept();
    Data next = m_data;
    next.focusedDate = m_data.format == Format::week
        ? DateTimeExt::addDays(m_data.focusedDate, 7 * steps)
        : DateTimeExt::addCalendarMonths(m_data.focusedDate, steps);
    setData(next);
    // Reports the date from `m_data` rather than from `next`, because `setData()` may have clamped
    // it at a limit.
    if (onPageChanged)
        onPageChanged(m_data.focusedDate);
}

#pragma once

#include "core/presentation/widgets/lists/list_item_info.h"
#include "core/presentation/widgets/qv_drag_data.h"
#include "features/lists/common/calendar_day_cell.h"

#include <QtCore/QDateTime>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtGui/QColor>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

struct AppTheme;

class QGridLayout;
class QLabel;

// The calendar grid of the daily plan: a row of weekday names over the weeks of the focused month
// (or its one week), each day with its marker. The desktop form accepts list rows dropped on a day.
class CalendarDayGrid : public QWidget
{
    Q_OBJECT

public:
    enum class Format { month, week };

    struct Style
    {
        int rowHeight = 44;
        int markerDiameter = 5;
        bool desktop = false; // desktop marker colours, days accept dropped rows
    };

    struct Data
    {
        QDateTime focusedDate;
        QDateTime selectedDate;
        std::shared_ptr<const QSet<QDateTime>> indicatorSet;
        int firstDayOfWeek = 0; // 0 = Monday ... 6 = Sunday
        Format format = Format::month;
    };

    // How a picker marks its choice; the daily plan keeps the defaults.
    struct Choice
    {
        // Days it answers false for are greyed and ignore taps; none accepts every day.
        std::function<bool(const QDateTime &)> enabledDayPredicate;
        // A chosen week or month, drawn as a band from the day of `rangeStart` to that of
        // `rangeEnd`; none when either is missing or the end lies before the start.
        std::optional<QDateTime> rangeStart;
        std::optional<QDateTime> rangeEnd;
        bool circleSelected = true; // the selected day gets its filled circle
    };

    explicit CalendarDayGrid(Style style, QWidget *parent = nullptr);

    void setData(Data data);
    void setData(Data data, Choice choice);
    const Data &data() const { return m_data; }

    // Whether `day` may be chosen.
    static bool isEnabled(const Choice &choice, const QDateTime &day);
    // The band behind `day` (a day start), or none outside the range; the ends round at the
    // range's ends and at the ends of weeks starting on `firstDayOfWeek`.
    static std::optional<CalendarDayCell::Band> bandOf(const Choice &choice, int firstDayOfWeek,
                                                       const QDateTime &day);
    // The days the grid shows, first to last.
    static QList<QDateTime> shownDays(const Data &data);
    // The marker colour of a marked day in `theme`; `today` and `focused` are days.
    static QColor markerColor(const AppTheme &theme, const QDateTime &day, const QDateTime &today,
                              const QDateTime &focused, bool desktop);
    // Whether a dragged row may be dropped on `day`: a dated row that is not already due that day.
    static bool acceptsDrop(const ListItemRef &item, const QDateTime &day);

    QList<CalendarDayCell *> cells() const { return m_cells; }

    std::function<void(const QDateTime &)> onDaySelected;
    // The user moved the grid to another month or week; the argument is its new focused day.
    std::function<void(const QDateTime &)> onPageChanged;
    std::function<void(const ListItemRef &, const QDateTime &)> onDrop;

protected:
    void wheelEvent(QWheelEvent *event) override;

private:
    static QCoro::Task<bool> willAcceptDrop(QPointer<CalendarDayCell> cell, QVDragData data);
    void rebuild();

    Style m_style;
    Data m_data;
    Choice m_choice;
    QGridLayout *m_grid;
    QList<QLabel *> m_weekdays;
    QList<CalendarDayCell *> m_cells;
    QList<QWidget *> m_cellWidgets;
};

#include "features/lists/daily_plan/daily_plan_calendar.h"

#include "core/common/clock.h"
#include "core/common/localization/localization.h"
#include "core/domain/util/date_time_ext.h"
#include "core/domain/util/date_time_formatter.h"
#include "core/presentation/desktop/desktop_icons.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/ui_style.h"
#include "features/lists/common/calendar_day_grid.h"
#include "features/lists/daily_plan/daily_plan_bloc.h"

#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace {

QColor iconColor(const QWidget *widget)
{
    return ui::appColors(widget).contrastTextColor;
}

// A calendar icon with today's day of the month written over it.
QIcon todayIcon(const QColor &color)
{
    QPixmap pixmap = DesktopIcons::pixmap(DesktopIcons::calendarMonth, color, 28);
    QPainter painter(&pixmap);
    QFont font;
    font.setPixelSize(12);
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(QRect(0, 6, 28, 22), Qt::AlignCenter, QString::number(Clock::today().day()));
    return QIcon(pixmap);
}

} // namespace

DailyPlanCalendar::DailyPlanCalendar(DailyPlanBloc *bloc, std::function<void()> onToday,
                                     std::function<void(const QDateTime &)> onDaySelected, QWidget *parent)
    : QWidget(parent)
    , m_bloc(bloc)
    , m_title(new QLabel(this))
    , m_todayButton(new QToolButton(this))
    , m_monthButton(new QToolButton(this))
    , m_grid(new CalendarDayGrid({ .rowHeight = 44, .markerDiameter = 5, .desktop = false }, this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 0, 8, 0);
    auto *header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    QFont font = m_title->font();
    font.setPixelSize(17);
    font.setBold(true);
    m_title->setFont(font);
    m_title->setFixedHeight(32);
    header->addWidget(m_title, 1);
    m_todayButton->setAutoRaise(true);
    m_todayButton->setAccessibleName(translate(QStringLiteral("today_title")));
    m_todayButton->setIconSize(QSize(28, 28));
    m_todayButton->setCursor(Qt::PointingHandCursor);
    header->addWidget(m_todayButton);
    header->addSpacing(8);
    m_monthButton->setAutoRaise(true);
    m_monthButton->setIconSize(QSize(28, 28));
    m_monthButton->setCursor(Qt::PointingHandCursor);
    ThemeHolder::follow(m_monthButton, [this] {
        m_monthButton->setIcon(QIcon(
            DesktopIcons::pixmap(DesktopIcons::calendarMonth, iconColor(this), 28, devicePixelRatioF())));
        if (!m_todayButton->isHidden())
            m_todayButton->setIcon(todayIcon(iconColor(this)));
    });
    m_monthButton->hide();
    header->addWidget(m_monthButton);
    connect(m_monthButton, &QToolButton::clicked, this, [this] {
        if (m_monthAction)
            m_monthAction();
    });
    layout->addLayout(header);
    layout->addWidget(m_grid);

    connect(m_todayButton, &QToolButton::clicked, this, [onToday = std::move(onToday)] {
        if (onToday)
            onToday();
    });
    m_grid->onDaySelected = std::move(onDaySelected);
    m_grid->onPageChanged = [this](const QDateTime &focused) {
        showFocused(focused);
        if (m_bloc)
            m_bloc->add(DailyPlanRequestIndicatorsEvent { focused });
    };
    bloc->listen(this, [this](const DailyPlanState &) { render(); });
    render();
}

QString DailyPlanCalendar::titleOf(const QDateTime &selectedDate, const DeviceSettings &settings)
{
    const DateTimeFormatter formatter(settings);
    const QString date = formatter.formatDate(selectedDate, false, DateFormatType::longFormat);
    if (DateTimeExt::isToday(selectedDate) || DateTimeExt::isTomorrow(selectedDate) ||
        DateTimeExt::isYesterday(selectedDate))
        return formatter.formatDate(selectedDate) + QStringLiteral(", ") + date;
    return date;
}

QString DailyPlanCalendar::title() const
{
    return m_title->text();
}

void DailyPlanCalendar::setMonthAction(std::function<void()> action)
{
    m_monthAction = std::move(action);
    m_monthButton->setVisible(static_cast<bool>(m_monthAction));
}

bool DailyPlanCalendar::isTodayButtonShown() const
{
    return !m_todayButton->isHidden();
}

void DailyPlanCalendar::showFocused(const QDateTime &focused)
{
    m_todayButton->setHidden(DateTimeExt::isToday(focused));
    if (!m_todayButton->isHidden())
        m_todayButton->setIcon(todayIcon(iconColor(this)));
}

void DailyPlanCalendar::render()
{
    if (!m_bloc)
        return;
    const DailyPlanState &state = m_bloc->state();
    if (state.selectedDate == m_shownSelected && state.indicatorSet == m_shownIndicators)
        return;
    // A new selected day in another week moves the grid; a moved grid asks for its markers unless
    // they came with the move.
    const int firstDay = m_bloc->firstDayOfWeek();
    const bool moved = m_shownSelected.isValid() &&
        DateTimeExt::startOfWeekDt(m_shownSelected, firstDay) !=
            DateTimeExt::startOfWeekDt(state.selectedDate, firstDay);
    const bool newMarkers = state.indicatorSet != m_shownIndicators;
    m_shownSelected = state.selectedDate;
    m_shownIndicators = state.indicatorSet;
    if (moved && !newMarkers)
        m_bloc->add(DailyPlanRequestIndicatorsEvent { state.focusedDate });
    m_title->setText(titleOf(state.selectedDate, *m_bloc->dependencies().deviceSettings));
    showFocused(state.focusedDate);
    m_grid->setData({ state.focusedDate, state.selectedDate, state.indicatorSet, m_bloc->firstDayOfWeek(),
                      CalendarDayGrid::Format::week });
}

#include "features/lists/daily_plan/daily_plan_body.h"

#include "core/common/clock.h"
#include "core/domain/util/date_time_ext.h"
#include "core/domain/util/date_time_formatter.h"
#include "core/presentation/desktop/desktop_icons.h"
#include "core/presentation/navigation/navigation_bloc.h"
#include "core/presentation/widgets/list_header.h"
#include "core/presentation/widgets/ui_style.h"
#include "features/lists/daily_plan/daily_plan_bloc.h"
#include "features/lists/daily_plan/daily_plan_calendar.h"
#include "features/lists/daily_plan/daily_plan_list_page.h"

#include <QtWidgets/QStackedLayout>
#include <QtWidgets/QVBoxLayout>

DailyPlanBody::DailyPlanBody(DailyPlanBloc *bloc, NavigationBloc *navigation, QWidget *parent)
    : QWidget(parent)
    , m_bloc(bloc)
    , m_navigation(navigation)
    , m_deviceSettings(bloc->dependencies().deviceSettings)
    , m_pager(Clock::now())
    , m_layout(new QVBoxLayout(this))
    , m_pages(new QStackedLayout)
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addLayout(m_pages, 1);
    m_navigationDate = m_pager.currentDay();
    showPage(m_pager.currentDay());

    if (navigation) {
        navigation->listen(this,
                           [this](const NavigationState &state) { followNavigation(state.dailyPlanDate); });
        followNavigation(navigation->state().dailyPlanDate);
    }
    updateHeader();
}

void DailyPlanBody::followNavigation(const QDateTime &date)
{
    if (!date.isValid() || date == m_navigationDate)
        return;
    m_navigationDate = date;
    updateHeader();
    if (const std::optional<DailyPlanPager::PageLoad> load = m_pager.moveTo(date, Clock::now())) {
        showPage(load->day);
        if (m_bloc)
            m_bloc->add(DailyPlanRequestDataEvent { load->day, load->requestIndicators });
    }
}

void DailyPlanBody::showDay(const QDateTime &day)
{
    if (NavigationBloc *navigation = m_navigation)
        navigation->add(NBDailyPlanDateChangedEvent { day });
    else
        followNavigation(day);
}

void DailyPlanBody::selectToday()
{
    if (!m_bloc)
        return;
    const QDateTime selected = m_bloc->state().selectedDate;
    const DailyPlanPager::TodayAction action = m_pager.selectToday(selected, Clock::now());
    if (action.recomputeMarkers)
        m_bloc->add(DailyPlanRequestIndicatorsEvent { selected });
    else if (action.navigateTo)
        showDay(*action.navigateTo);
}

void DailyPlanBody::showPage(const QDateTime &day)
{
    auto *page = new DailyPlanListPage(m_bloc, day, this);
    m_pages->addWidget(page);
    m_pages->setCurrentWidget(page);
    if (m_page) {
        m_pages->removeWidget(m_page);
        m_page->deleteLater();
    }
    m_page = page;
}

void DailyPlanBody::setWide(bool wide)
{
    if (wide == m_wide && (m_header || m_calendar))
        return;
    m_wide = wide;
    delete m_header;
    m_header = nullptr;
    delete m_calendar;
    m_calendar = nullptr;
    if (!wide) {
        m_calendar = new DailyPlanCalendar(
            m_bloc, [this] { selectToday(); }, [this](const QDateTime &day) { showDay(day); }, this);
        m_layout->insertWidget(0, m_calendar);
        offerMonthPicker();
    }
    updateHeader();
}

void DailyPlanBody::setDateTimePickers(std::shared_ptr<DateTimePickers> pickers)
{
    m_pickers = std::move(pickers);
    offerMonthPicker();
}

void DailyPlanBody::offerMonthPicker()
{
    if (m_calendar && m_pickers)
        m_calendar->setMonthAction([this] { openMonthPicker(); });
}

void DailyPlanBody::openMonthPicker()
{
    if (!m_pickers || !m_pickers->showDateTimeDialog || !m_bloc)
        return;
    DateTimeDialogOptions options;
    options.showTimeSelector = false;
    options.showNoDateButton = false;
    options.showQuickDateButtons = false;
    const QPointer<DailyPlanBody> self(this);
    auto shown = m_pickers->showDateTimeDialog(
        this, m_bloc->state().selectedDate,
        [self](std::optional<QDateTime> day) {
            if (self && day)
                self->showDay(*day);
            return true;
        },
        options);
    Q_UNUSED(shown); // the choice arrives through the callback
}

QString DailyPlanBody::headerTitle() const
{
    return m_header ? m_header->title() : QString();
}

void DailyPlanBody::updateHeader()
{
    if (!m_wide)
        return;
    const QString title = DateTimeFormatter(*m_deviceSettings).formatDateWithFullWeekday(m_navigationDate);
    if (m_header && m_header->title() == title)
        return;
    delete m_header;
    const QColor iconColor = ui::appColors(this).contrastTextColor;
    m_header = new ListHeader(title, QIcon(DesktopIcons::pixmap(DesktopIcons::calendarMonth, iconColor, 28)),
                              false, nullptr, this);
    m_layout->insertWidget(0, m_header);
}

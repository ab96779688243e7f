/*
 * Builds the daily plan's views on first show and keeps their arrangement in step with the
 * window's shape and the navigation state. The state holder is made first, since the day pages and
 * the navigation bar both take it, and the bar also takes the pages. Later resizes and calendar
 * switches all go through updateLayout, which needs the panel and the body to exist.
 */
#include "features/lists/daily_plan/daily_plan_screen.h"

#include "core/common/clock.h"
#include "core/presentation/desktop/rounded_frame.h"
#include "core/presentation/navigation/navigation_bloc.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/ui_style.h"
#include "features/lists/daily_plan/daily_plan_bloc.h"
#include "features/lists/daily_plan/daily_plan_body.h"
#include "features/lists/daily_plan/dp_navigation_bar.h"

#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>

namespace {

constexpr QRgb lightFrame = 0xFFEEEEEE;
constexpr int rightGap = 8;

QColor frameColor(bool dark)
{
    return dark ? QColor(Qt::transparent) : QColor::fromRgba(lightFrame);
}

} // namespace

DailyPlanScreen::DailyPlanScreen(DailyPlanDependencies dependencies,
                                 std::shared_ptr<ListObjectActions> actions, QWidget *parent)
    : QWidget(parent)
    , m_deps(std::move(dependencies))
    , m_actions(std::move(actions))
{ }

void DailyPlanScreen::ensureBuilt()
{
    // Makes repeated calls harmless: each show event comes through here.
    if (m_bloc)
        return;
    m_bloc = new DailyPlanBloc(m_deps, m_actions);
    m_panel = new QWidget(this);
    m_body = new DailyPlanBody(m_bloc, m_deps.currentNavigation(), this);
    // Pickers set before the first show were only stored, so they are passed on now.
    m_body->setDateTimePickers(m_pickers);
    m_navigationBar = new DpNavigationBar(m_bloc, m_body, m_panel);
    m_bloc->add(DailyPlanRequestDataEvent { Clock::now(), true });

    auto *panelLayout = new QHBoxLayout(m_panel);
    panelLayout->setContentsMargins(10, 0, 10, 0);
    panelLayout->addWidget(m_navigationBar);
    m_panel->setFixedWidth(sidePanelWidth);

    auto *layout = new QHBoxLayout(this);
    // The right margin is 2 + 8 = 10, which keeps the content inside the frame that ends 8 pixels
    // short of the edge.
    layout->setContentsMargins(2, 2, 2 + rightGap, 2);
    layout->setSpacing(0);
    layout->addWidget(m_panel);
    layout->addWidget(m_body, 1);

    auto *frame = new RoundedFrame(this, 28, rightGap);
    ThemeHolder::follow(frame, [frame, this] {
        frame->setBorder(2, frameColor(ui::isDarkMode(this)));
        update();
    });
    // Qt shows existing children before it sends the show event, so widgets made during that event
    // have to be shown explicitly.
    frame->show();
    m_body->show();

    if (NavigationBloc *navigation = m_deps.currentNavigation()) {
        m_showCalendar = navigation->state().showDailyPlanCalendar;
        navigation->listen(this, [this](const NavigationState &state) {
            // Other changes of the navigation state must not cause a new layout.
            if (state.showDailyPlanCalendar == m_showCalendar)
                return;
            m_showCalendar = state.showDailyPlanCalendar;
            updateLayout();
        });
    }
    updateLayout();
}

DailyPlanScreen::~DailyPlanScreen()
{
    // Null if the screen was not shown or built. The child widgets still exist at this point, as
    // QWidget destroys them afterwards.
    if (m_bloc)
        m_bloc->dispose();
}

DailyPlanBloc *DailyPlanScreen::bloc() const
{
    return m_bloc;
}

void DailyPlanScreen::showEvent(QShowEvent *event)
{
    ensureBuilt();
    QWidget::showEvent(event);
}

void DailyPlanScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A resize can arrive before the views are built.
    if (m_body)
        updateLayout();
}

void DailyPlanScreen::updateLayout()
{
    const QWidget *top = window();
    // The shape of the whole window decides, not that of this widget: 1200 by 800 is wide, 700 by
    // 900 is not.
    const bool wide = top->width() > top->height();
    m_body->setWide(wide);
    m_panel->setVisible(wide);
    // A hidden calendar narrows the panel to 0, while its visibility follows the window's shape
    // alone.
    m_panel->setFixedWidth(m_showCalendar ? sidePanelWidth : 0);
}

void DailyPlanScreen::paintEvent(QPaintEvent *)
{
    if (ui::isDarkMode(this))
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(lightFrame));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0, 0, -rightGap, 0), 28, 28);
}

void DailyPlanScreen::setDateTimePickers(std::shared_ptr<DateTimePickers> pickers)
{
    m_pickers = std::move(pickers);
    if (m_body)
        m_body->setDateTimePickers(m_pickers);
}

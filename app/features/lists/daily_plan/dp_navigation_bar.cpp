/*
 * Lays out the daily plan's side panel, the calendar above two buttons, and turns each choice into
 * a call on the daily plan's body. Today goes through selectToday() and other days through
 * showDay(), whether they come from the calendar or from a button. The body is held by a QPointer
 * and checked before each call, as it may be destroyed before the panel.
 */
#include "features/lists/daily_plan/dp_navigation_bar.h"

#include "core/common/localization/localization.h"
#include "core/domain/util/date_time_ext.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/ui_style.h"
#include "features/lists/daily_plan/daily_plan_bloc.h"
#include "features/lists/daily_plan/daily_plan_body.h"
#include "features/lists/daily_plan/desktop_calendar.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// The text has the full accent colour and the background the same colour at 12% opacity, so the
// text colour is copied before the alpha is set. HexArgb keeps that alpha in the style sheet; the
// default name format would drop it.
QPushButton *dpButton(const QString &key, QWidget *parent)
{
    auto *button = new QPushButton(translate(key), parent);
    button->setFixedSize(120, 40);
    button->setCursor(Qt::PointingHandCursor);
    ThemeHolder::follow(button, [button] {
        QColor tint = ui::appColors(button).accentColor;
        const QColor text = tint;
        tint.setAlphaF(0.12);
        button->setStyleSheet(
            QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 12px;"
                           " font-size: 17px; font-weight: bold; }")
                .arg(tint.name(QColor::HexArgb), text.name()));
    });
    return button;
}

} // namespace

DpNavigationBar::DpNavigationBar(DailyPlanBloc *bloc, DailyPlanBody *body, QWidget *parent)
    : QWidget(parent)
    , m_body(body)
    , m_calendar(new DesktopCalendar(
          bloc, [this](const QDateTime &day) { chooseDay(day); }, this))
    , m_today(dpButton(QStringLiteral("today_title"), this))
    , m_tomorrow(dpButton(QStringLiteral("tomorrow_title"), this))
{
    setFixedWidth(panelWidth);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 8, 0, 8);
    layout->setSpacing(0);
    layout->addWidget(m_calendar);
    layout->addSpacing(48);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(24);
    buttons->addStretch(1);
    buttons->addWidget(m_today);
    buttons->addWidget(m_tomorrow);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    layout->addStretch(1);

    connect(m_today, &QPushButton::clicked, this, [this] {
        if (m_body)
            m_body->selectToday();
    });
    // The date is worked out at the click, not when the panel is built, so a panel left open past
    // midnight still opens the right day. A click on 10 May at 23:50 shows 11 May from its start.
    connect(m_tomorrow, &QPushButton::clicked, this, [this] {
        if (m_body)
            m_body->showDay(
                DateTimeExt::startOfDay(DateTimeExt::addDays(DateTimeExt::nowWithoutMilliseconds(), 1)));
    });
}

// Today's cell does the same as the "today" button, so both leave the body in the same mode.
void DpNavigationBar::chooseDay(const QDateTime &day)
{
    if (!m_body)
        return;
    if (DateTimeExt::isToday(day))
        m_body->selectToday();
    else
        m_body->showDay(day);
}

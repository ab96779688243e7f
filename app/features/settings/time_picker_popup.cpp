/*
 * Shows two spin boxes for hour and minute and passes each change on through report(). The date
 * always comes from the starting value, so only the time of day can differ in what the callback
 * receives.
 */
#include "features/settings/time_picker_popup.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QSpinBox>

TimePickerPopup::TimePickerPopup(const QDateTime &initial, std::function<void(QDateTime)> onChanged,
                                 QWidget *parent)
    : QFrame(parent, Qt::Popup)
    , m_initial(initial)
    , m_onChanged(std::move(onChanged))
    , m_hour(new QSpinBox(this))
    , m_minute(new QSpinBox(this))
{
    setFrameShape(QFrame::StyledPanel);
    // With wrapping, a step up from 23 gives 0; the date does not move on to the next day.
    m_hour->setRange(0, 23);
    m_hour->setWrapping(true);
    m_hour->setValue(initial.time().hour());
    m_minute->setRange(0, 59);
    m_minute->setWrapping(true);
    m_minute->setSingleStep(1);
    m_minute->setValue(initial.time().minute());
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_hour);
    layout->addWidget(new QLabel(QStringLiteral(":"), this));
    layout->addWidget(m_minute);
    setFixedHeight(200);
    // Connected after the starting values are set, so that opening the popup reports nothing.
    connect(m_hour, &QSpinBox::valueChanged, this, [this] { report(); });
    connect(m_minute, &QSpinBox::valueChanged, this, [this] { report(); });
}

void TimePickerPopup::report()
{
    QDateTime value = m_initial;
    // Seconds are dropped: 14:05:30 with the hour set to 15 is reported as 15:05:00.
    value.setTime(QTime(m_hour->value(), m_minute->value()));
    if (m_onChanged)
        m_onChanged(value);
}

TimePickerPopup *TimePickerPopup::open(QWidget *anchor, const QDateTime &initial,
                                       std::function<void(QDateTime)> onChanged)
{
    auto *popup = new TimePickerPopup(initial, std::move(onChanged), anchor);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->move(anchor->mapToGlobal(QPoint(0, anchor->height())));
    popup->show();
    popup->m_minute->setFocus();
    return popup;
}

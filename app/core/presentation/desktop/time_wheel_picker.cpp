/*
 * Combines separate wheels into one time of day and shows them in a sheet at the bottom of the
 * window. The picker converts the initial time to wheel indexes; after a turn of any wheel,
 * report() reads them all back, rebuilds the time and hands it to the callback. Both directions
 * must use the same index mapping, or an untouched wheel would change the time when another one
 * turns.
 */
#include "core/presentation/desktop/time_wheel_picker.h"

#include "core/domain/util/date_time_ext.h"
#include "core/presentation/desktop/time_wheel.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/overlay_route.h"
#include "core/presentation/widgets/root_navigator.h"

#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>

namespace {
constexpr int sheetHeight = 200;

// The sheet: the window's width, 200 high, on the bottom edge.
class TimeSheetRoute : public OverlayRoute
{
public:
    TimeSheetRoute()
        : OverlayRoute({ .barrierColor = QColor::fromRgba(0x40000000),
                         .barrierDismissible = true,
                         .closeOnEscape = true,
                         .transition = RouteTransition::slideFromBottomEdge,
                         .enterMs = 250,
                         .exitMs = 200,
                         .enterCurve = QEasingCurve::OutCubic,
                         .exitCurve = QEasingCurve::InCubic })
    {
        setObjectName(QStringLiteral("TimeSheetRoute"));
    }

protected:
    // Computed from the route's current size, so the sheet stays on the bottom edge at whatever
    // height the route has when this is called.
    QRect contentGeometry() const override { return QRect(0, height() - sheetHeight, width(), sheetHeight); }
};

// The sheet's background: dark in the dark theme, white in the light one.
class TimeSheet : public QWidget
{
public:
    // The layout makes the content a child of the sheet, and the equal stretches on both sides
    // keep it centred.
    explicit TimeSheet(QWidget *content)
    {
        auto *layout = new QHBoxLayout(this);
        layout->addStretch(1);
        layout->addWidget(content);
        layout->addStretch(1);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(),
                         ThemeHolder::of(this).isDark() ? QColor::fromRgba(0xFF1E2022) : QColor(Qt::white));
    }
};

// Both ends are included when the step reaches them: 0 to 59 in steps of 15 gives "00", "15",
// "30", "45".
QStringList numbers(int first, int last, int step, bool padded)
{
    QStringList values;
    for (int n = first; n <= last; n += step)
        values.append(padded ? QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')) : QString::number(n));
    return values;
}
} // namespace

// The interval is tested for being positive before the modulo, so 0 never becomes a divisor. 15 is
// kept, while 7 becomes 1.
TimeWheelPicker::TimeWheelPicker(const QDateTime &initial, bool use24HourFormat, int minuteInterval,
                                 std::function<void(const QDateTime &)> onChanged, QWidget *parent)
    : QWidget(parent)
    , m_value(initial)
    , m_use24HourFormat(use24HourFormat)
    , m_interval(minuteInterval > 0 && 60 % minuteInterval == 0 ? minuteInterval : 1)
    , m_onChanged(std::move(onChanged))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    const int hour = initial.time().hour();
    // The index passed by a wheel is ignored because report() needs every wheel. Building a wheel
    // does not call this, so report() cannot run while some wheels are still unset.
    const auto changed = [this](int) { report(); };
    if (m_use24HourFormat) {
        m_hours = new TimeWheel(numbers(0, 23, 1, true), hour, changed, this);
    } else {
        // Index 0 stands for "1" and index 11 for "12": hour 0 gives 11, hour 13 gives 0 and hour
        // 12 gives 11.
        m_hours = new TimeWheel(numbers(1, 12, 1, false), (hour + 11) % 12, changed, this);
    }
    // Integer division picks the step below: minute 37 at an interval of 15 gives index 2, "30".
    // The value itself keeps 37 until a wheel is turned.
    m_minutes =
        new TimeWheel(numbers(0, 59, m_interval, true), initial.time().minute() / m_interval, changed, this);
    row->addWidget(m_hours);
    row->addWidget(m_minutes);
    if (!m_use24HourFormat) {
        m_amPm =
            new TimeWheel({ QStringLiteral("AM"), QStringLiteral("PM") }, hour < 12 ? 0 : 1, changed, this);
        row->addWidget(m_amPm);
    }
}

void TimeWheelPicker::report()
{
    int hour = m_hours->currentIndex();
    // Reverses the constructor's mapping. "12" has index 11, so (11 + 1) % 12 is 0: 12 AM becomes
    // hour 0 and 12 PM becomes hour 12.
    if (!m_use24HourFormat)
        hour = (m_hours->currentIndex() + 1) % 12 + (m_amPm->currentIndex() == 1 ? 12 : 0);
    const int minute = m_minutes->currentIndex() * m_interval;
    // The result replaces m_value, so the next turn starts from the value last reported.
    m_value = DateTimeExt::cloneWithTime(m_value, hour, minute);
    if (m_onChanged)
        m_onChanged(m_value);
}

void qvShowTimePicker(QWidget *context, const QDateTime &initial,
                      std::function<void(const QDateTime &)> onChanged, bool use24HourFormat,
                      int minuteInterval)
{
    auto *route = new TimeSheetRoute;
    // Created without a parent; the sheet's layout adopts it on the next line.
    auto *picker = new TimeWheelPicker(initial, use24HourFormat, minuteInterval, std::move(onChanged));
    route->setContent(new TimeSheet(picker));
    // Not awaited: the caller learns of every turn through `onChanged`.
    auto shown = RootNavigator::of(context)->push(route);
    Q_UNUSED(shown);
}

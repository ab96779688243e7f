/*
 * Combines a title and a painted switch in a settings box and reports the wished value on a tap or
 * Space. The switch reads the row's `m_value` by reference, so there is a single copy of the
 * state. Input ends in `report`, which leaves the state alone; `setValue` is what changes it and
 * repaints the switch.
 */
#include "core/presentation/widgets/settings/toggle_switcher.h"

#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/settings/settings_container.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

namespace {

constexpr QRgb switchAccent = 0xFF66A1FF;

// The switch: a rounded track with a round thumb, the accent colour when on.
class SwitchView : public QWidget
{
public:
    SwitchView(const bool &value, QWidget *parent)
        : QWidget(parent)
        , m_value(value)
    {
        setFixedSize(44, 26);
        // Clicks on the switch pass through to the row, which handles them like clicks on the
        // title.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_value ? QColor::fromRgba(switchAccent) : QColor(0x78, 0x78, 0x80, 0x80));
        // A radius of half the height, 13 of 26, makes both ends half circles.
        painter.drawRoundedRect(rect(), height() / 2.0, height() / 2.0);
        painter.setBrush(Qt::white);
        // Leaves a margin of 2 around the thumb: its size is 26 - 4 = 22, and x is 2 when off and
        // 44 - 22 - 2 = 20 when on.
        const int thumb = height() - 4;
        const int x = m_value ? width() - thumb - 2 : 2;
        painter.drawEllipse(QRect(x, 2, thumb, thumb));
    }

private:
    // Refers to the owner's flag, which must exist whenever this view paints.
    const bool &m_value;
};

} // namespace

ToggleSwitcher::ToggleSwitcher(const QString &title, bool value, std::function<void(bool)> onChanged,
                               QWidget *parent)
    : QWidget(parent)
    , m_value(value)
    , m_onChanged(std::move(onChanged))
    , m_title(new QLabel(title))
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // Markup in a title is shown literally.
    m_title->setTextFormat(Qt::PlainText);
    m_title->setMinimumWidth(1);
    QFont font = m_title->font();
    font.setPixelSize(16);
    m_title->setFont(font);
    m_switch = new SwitchView(m_value, row);
    layout->addWidget(m_title, 1);
    layout->addWidget(m_switch);
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new SettingsContainer(row));
    setMaximumWidth(SettingsContainer::maxWidth);
    ThemeHolder::follow(this, [this] {
        QPalette palette = m_title->palette();
        palette.setColor(QPalette::WindowText,
                         (ThemeHolder::of(this).isDark() ? QColor(Qt::white) : QColor(0x1E, 0x20, 0x21)));
        m_title->setPalette(palette);
    });
}

void ToggleSwitcher::setValue(bool value)
{
    m_value = value;
    // The view has no copy to update, but it does not notice the change by itself.
    m_switch->update();
}

QString ToggleSwitcher::title() const
{
    return m_title->text();
}

void ToggleSwitcher::report()
{
    // Until `setValue` is called, repeated taps report the same value.
    if (m_onChanged)
        m_onChanged(!m_value);
}

void ToggleSwitcher::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void ToggleSwitcher::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        report();
}

void ToggleSwitcher::keyPressEvent(QKeyEvent *event)
{
    // Holding Space down reports once, as the repeats are skipped.
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
        report();
        return;
    }
    QWidget::keyPressEvent(event);
}

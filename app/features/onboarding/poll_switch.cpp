/*
 * Implements a custom-painted check row that works by mouse, by keyboard and through accessibility
 * tools. These three inputs meet in tap(), which flips the row's own state, asks for a repaint and
 * then runs the callback. The text lives in a child label, while the background and the focus ring
 * are painted here.
 */
#include "features/onboarding/poll_switch.h"

#include "core/presentation/accessibility/accessible_description.h"
#include "features/onboarding/onboarding_style.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

namespace {
constexpr QRgb offColor = 0xFF010101;
constexpr int radius = 14;
} // namespace

PollSwitch::PollSwitch(const QString &title, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent)
    , m_onTap(std::move(onTap))
    , m_label(new QLabel(title, this))
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    m_label->setWordWrap(true);
    // Lets presses on the text fall through to the row, which handles the click and its cursor.
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(20, 12, 20, 12);
    layout->addWidget(m_label);
    setFontSize(16);
    // The name and checked state are given as functions that read the live values, so a later
    // setTitle() or tap() needs no second registration.
    AccessibleDescription::describe(this,
                                    { .role = QAccessible::CheckBox,
                                      .name = [this] { return this->title(); },
                                      .checked = [this] { return std::optional<bool>(m_on); },
                                      .press = [this] { tap(); } });
}

QString PollSwitch::title() const
{
    return m_label->text();
}

void PollSwitch::setTitle(const QString &title)
{
    m_label->setText(title);
}

void PollSwitch::setFontSize(qreal size)
{
    QFont font = m_label->font();
    font.setPixelSize(qRound(size));
    font.setWeight(QFont::Medium);
    m_label->setFont(font);
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    m_label->setPalette(palette);
}

void PollSwitch::tap()
{
    // Flipped before the callback runs, so code called from there already sees the new isOn(). The
    // callback may be empty.
    m_on = !m_on;
    update();
    if (m_onTap)
        m_onTap();
}

void PollSwitch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_on ? QColor::fromRgba(OnboardingStyle::accent) : QColor::fromRgba(offColor));
    // The inset of 1 leaves room for the focus ring below: its pen is 2 wide, so half of it falls
    // outside the outline.
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), radius, radius);
    if (hasFocus()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor(Qt::white), 2));
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), radius, radius);
    }
}

void PollSwitch::mousePressEvent(QMouseEvent *event)
{
    // Taken, so that the release comes here and not to a drag of the pager.
    event->accept();
}

void PollSwitch::mouseReleaseEvent(QMouseEvent *event)
{
    // Leaving the row before letting go cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        tap();
}

void PollSwitch::keyPressEvent(QKeyEvent *event)
{
    // Auto-repeat is ignored, or holding Space would keep flipping the option.
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
        tap();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PollSwitch::focusInEvent(QFocusEvent *event)
{
    // The ring depends on hasFocus(), so a change of focus needs a repaint.
    update();
    QWidget::focusInEvent(event);
}

void PollSwitch::focusOutEvent(QFocusEvent *event)
{
    update();
    QWidget::focusOutEvent(event);
}

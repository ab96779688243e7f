/*
 * Wraps a RoundedButton in a focusable box that adds keyboard control and a focus ring. Clicks and
 * keys both end in press(), which runs the action given at construction; title and enabled state
 * are passed through to the inner button.
 */
#include "features/onboarding/page_button.h"

#include "core/presentation/widgets/rounded_button.h"
#include "features/onboarding/onboarding_style.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>

namespace {
constexpr QSize buttonSize(256, 48);
constexpr int ring = 4;
} // namespace

PageButton::PageButton(const QString &title, std::function<void()> action, QWidget *parent)
    : QWidget(parent)
    , m_button(new RoundedButton(title, buttonSize, {}, this))
    , m_action(std::move(action))
{
    setFocusPolicy(Qt::StrongFocus);
    // This box is the stop for Tab and draws the ring; the button inside is not a second stop.
    m_button->setFocusPolicy(Qt::NoFocus);
    setAccessibleName(title);
    m_button->setAction([this] { press(); });
    m_button->setBackgroundColor(QColor::fromRgba(OnboardingStyle::accent));
    // Half the height, 24, makes the ends full semicircles.
    m_button->setCornerRadius(buttonSize.height() / 2.0);
    m_button->setTextStyle(TextStyle { .size = 17, .weight = 700, .color = QColor(Qt::black) });
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(ring, ring, ring, ring);
    layout->addWidget(m_button);
    // The margin on each side leaves room for the ring: 256x48 becomes 264x56.
    setFixedSize(buttonSize + QSize(2 * ring, 2 * ring));
}

void PageButton::setButtonEnabled(bool enabled)
{
    m_button->setButtonEnabled(enabled);
}

bool PageButton::isButtonEnabled() const
{
    return m_button->isButtonEnabled();
}

QString PageButton::title() const
{
    return m_button->title();
}

void PageButton::setTitle(const QString &title)
{
    m_button->setTitle(title);
    // The focus is on this box, so its accessible name has to follow the title.
    setAccessibleName(title);
}

void PageButton::press()
{
    // Keys reach this without passing through the inner button, so the enabled state is checked
    // here; an empty action is skipped.
    if (m_button->isButtonEnabled() && m_action)
        m_action();
}

void PageButton::paintEvent(QPaintEvent *)
{
    if (!hasFocus())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(Qt::white), 2));
    // A pen 2 wide is centred on its path, so insetting by 1 keeps the whole line inside the
    // widget and within the 4-pixel margin.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
}

void PageButton::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // Holding the key down triggers one press; the repeats are consumed without effect.
        if (!event->isAutoRepeat())
            press();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void PageButton::focusInEvent(QFocusEvent *event)
{
    // The ring depends on the focus, so gaining or losing it needs a repaint.
    update();
    QWidget::focusInEvent(event);
}

void PageButton::focusOutEvent(QFocusEvent *event)
{
    update();
    QWidget::focusOutEvent(event);
}

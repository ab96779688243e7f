/*
 * Implements a box for a number of up to two digits and a two-state AM/PM switch. In the box,
 * typed digits, arrow keys and the wheel all lead to validate, which settles the value and the
 * shown text and reports a changed value; setValue sets both without reporting. m_awaitsDigit
 * marks an entry that a second digit may still complete, and entryFinished is emitted when typing,
 * padding or loss of focus ends that wait. In the switch, user input goes through toggle, which
 * reports, while setAm doesn't.
 */
#include "core/presentation/desktop/time_editor_box.h"

#include "core/presentation/accessibility/accessible_description.h"
#include "core/presentation/theme/theme_holder.h"

#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QWheelEvent>

namespace {
constexpr int boxWidth = 48;
constexpr int arrowHeight = 14;
constexpr int switchBoxHeight = 28;

QFont editorFont()
{
    QFont font;
    font.setPixelSize(16);
    font.setWeight(QFont::Bold);
    return font;
}

QColor editorTextColor(bool dark)
{
    return dark ? QColor(Qt::white) : QColor::fromRgba(0xFF070707);
}

// The rounded container of a box: filled, with the accent frame while focused.
void paintContainer(QPainter &painter, const QRectF &box, bool focused, bool dark)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(dark ? 0xFF1E2022 : 0xFFF5F5F5));
    painter.drawRoundedRect(box, 8, 8);
    if (focused) {
        painter.setPen(QPen(QColor::fromRgba(0xFF66A1FF), 2));
        painter.setBrush(Qt::NoBrush);
        // The 2 pixel pen is centred on its path, so moving in by 1 keeps the frame inside the
        // box; the radius shrinks from 8 to 7 to match.
        painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), 7, 7);
    }
}

void paintArrow(QPainter &painter, const QRectF &area, bool up, bool dark)
{
    const QPointF c = area.center();
    QPainterPath path;
    const qreal half = 5;
    // y grows downwards, so a negative rise puts the tip above the base. The triangle is 10 wide
    // and 5 high.
    const qreal rise = up ? -2.5 : 2.5;
    path.moveTo(c.x() - half, c.y() - rise);
    path.lineTo(c.x() + half, c.y() - rise);
    path.lineTo(c.x(), c.y() + rise);
    path.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(editorTextColor(dark));
    painter.drawPath(path);
}
} // namespace

// formatted reads m_zeroPadded, so that member has to be initialised before m_text.
TimeEditorBox::TimeEditorBox(int value, int minimum, int maximum, bool zeroPadded,
                             std::function<void(int)> onChanged, QWidget *parent)
    : QWidget(parent)
    , m_value(value)
    , m_minimum(minimum)
    , m_maximum(maximum)
    , m_zeroPadded(zeroPadded)
    , m_onChanged(std::move(onChanged))
    , m_text(formatted(value))
    , m_padding(new QTimer(this))
{
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(boxWidth, 40);
    setCursor(Qt::IBeamCursor);
    // Named by its editor ("Hour", "Minute").
    AccessibleDescription::describe(this,
                                    { .role = QAccessible::SpinBox,
                                      .value = [this] { return m_text; },
                                      .step = [this](int delta) { step(delta); },
                                      .range = AccessibleDescription::Range { m_minimum, m_maximum },
                                      .number = [this] { return m_value; },
                                      .setNumber =
                                          [this](int number) {
                                              // setValue clamps but doesn't report, so the change
                                              // is detected and reported here. In a minute box, 75
                                              // becomes 59.
                                              const int before = m_value;
                                              setValue(number);
                                              if (m_value != before && m_onChanged)
                                                  m_onChanged(m_value);
                                          } });
    m_padding->setSingleShot(true);
    m_padding->setInterval(paddingDelayMs);
    connect(m_padding, &QTimer::timeout, this, [this] { pad(); });
}

QString TimeEditorBox::formatted(int value) const
{
    const QString digits = QString::number(value);
    // 5 becomes "05" in a padded box and stays "5" in the other.
    return m_zeroPadded && digits.size() == 1 ? QLatin1Char('0') + digits : digits;
}

void TimeEditorBox::setValue(int value)
{
    // A pending padding or a half-typed entry belongs to the old value, so both are dropped,
    // without entryFinished.
    m_padding->stop();
    m_awaitsDigit = false;
    m_value = std::clamp(value, m_minimum, m_maximum);
    m_text = formatted(m_value);
    update();
}

// Takes the whole text as it would read after the input, not just the new digit. Input that
// doesn't fit leaves the value as it was: in a 1 to 12 box showing 12, typing 0 changes nothing.
void TimeEditorBox::validate(QString typed, bool fromKey)
{
    const bool awaited = m_awaitsDigit;
    // "12" followed by 7 arrives as "127" and is read as "7".
    if (typed.size() == 3)
        typed = typed.right(1); // a digit typed after two starts over
    bool ok = false;
    const int n = typed.toInt(&ok);
    const int before = m_value;
    if (ok && n >= m_minimum && n <= m_maximum) {
        m_value = n;
    } else if (typed.size() == 2 && m_value < 10) {
        // Two digits out of range: the second alone, when the box can show it.
        const int second = typed.right(1).toInt();
        // In a 0 to 23 box, 2 and then 5 makes 25, which is out of range, so the 5 becomes the
        // value.
        if (second >= m_minimum && second <= m_maximum)
            m_value = second;
    }
    // Keeps a leading zero that is already there. Stepping from "04" passes "05", which stays as
    // it is instead of turning into "5" and waiting to be padded again.
    const bool keepTyped = m_zeroPadded && typed.size() == 2 && typed.startsWith(QLatin1Char('0')) &&
        m_value < 10 && typed.right(1).toInt() == m_value;
    m_text = keepTyped ? typed : QString::number(m_value);
    if (m_zeroPadded && m_text.size() == 1) {
        // A running delay isn't restarted, so further digits don't put off the padding.
        if (!m_padding->isActive())
            m_padding->start();
    } else {
        m_padding->stop();
    }
    // One typed digit that a second could extend ("1" of "19") is no complete value yet.
    m_awaitsDigit = fromKey && m_text.size() == 1 && m_text.toInt() * 10 <= m_maximum;
    update();
    // Comes after the text and the flag are settled, so the callback finds the box in its new
    // state.
    if (m_value != before && m_onChanged)
        m_onChanged(m_value);
    // Only an entry that was waiting is finished here. In a 0 to 23 box, 1 waits because 10 still
    // fits, and a 9 then completes 19 and emits the signal.
    if (awaited && !m_awaitsDigit)
        Q_EMIT entryFinished();
}

// Clears the flag before emitting, so padding and loss of focus can't both finish the same entry.
void TimeEditorBox::finishEntry()
{
    if (!m_awaitsDigit)
        return;
    m_awaitsDigit = false;
    Q_EMIT entryFinished();
}

// Runs when the padding delay is over, which only zero-padded boxes start: "5" becomes "05", and
// the value itself doesn't change.
void TimeEditorBox::pad()
{
    if (m_text.size() == 1) {
        m_text = QLatin1Char('0') + QString::number(m_value);
        update();
    }
    finishEntry();
}

void TimeEditorBox::step(int delta)
{
    // Steps from the shown text.
    bool ok = false;
    const int current = m_text.toInt(&ok);
    if (!ok)
        return;
    const int n = current + delta;
    // The lower limit here is 0 rather than m_minimum. In a 1 to 12 box, a step down from 1 gives
    // 0, which validate turns down, so 1 stays. A step past the maximum is dropped, not clamped:
    // 55 plus 10 stays 55.
    if (n < 0 || n > m_maximum)
        return; // no wrap-around
    validate(formatted(n));
}

void TimeEditorBox::keyPressEvent(QKeyEvent *event)
{
    const QString typed = event->text();
    // isDigit also accepts digits of other scripts; the limit of 128 leaves only 0 to 9.
    if (typed.size() == 1 && typed.at(0).isDigit() && typed.at(0).unicode() < 128) {
        validate(m_text + typed, true);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Up:
        step(1);
        return;
    case Qt::Key_Down:
        step(-1);
        return;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        // Returning without the base class keeps the key from reaching the parent.
        return; // characters cannot be deleted
    default:
        QWidget::keyPressEvent(event);
    }
}

void TimeEditorBox::wheelEvent(QWheelEvent *event)
{
    // Ignoring the event passes it to the parent, so a scroll area around the box can still
    // scroll.
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    // One event makes one step, however large its delta.
    const int delta = event->angleDelta().y();
    if (delta != 0)
        step(delta > 0 ? 1 : -1);
    event->accept();
}

void TimeEditorBox::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    event->accept();
}

void TimeEditorBox::focusInEvent(QFocusEvent *event)
{
    update();
    QWidget::focusInEvent(event);
}

void TimeEditorBox::focusOutEvent(QFocusEvent *event)
{
    update();
    QWidget::focusOutEvent(event);
    // Leaving the box ends a waiting entry. The padding timer keeps running, so a lone minute
    // digit still gets its zero.
    finishEntry();
}

void TimeEditorBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const bool dark = ThemeHolder::of(this).isDark();
    paintContainer(painter, QRectF(rect()), hasFocus(), dark);
    painter.setFont(editorFont());
    painter.setPen(editorTextColor(dark));
    painter.drawText(rect(), Qt::AlignCenter, m_text);
}

AmPmSwitch::AmPmSwitch(bool isAm, std::function<void(bool)> onChanged, QWidget *parent)
    : QWidget(parent)
    , m_isAm(isAm)
    , m_onChanged(std::move(onChanged))
{
    setFocusPolicy(Qt::StrongFocus);
    // 28 for the box and 14 for each arrow make 56.
    setFixedSize(boxWidth, switchBoxHeight + 2 * arrowHeight);
    setCursor(Qt::PointingHandCursor);
    // Named by its editor; both steps and Press switch between the two halves of the day.
    AccessibleDescription::describe(
        this,
        { .role = QAccessible::SpinBox,
          .value = [this] { return m_isAm ? QStringLiteral("AM") : QStringLiteral("PM"); },
          .press = [this] { toggle(); },
          .step = [this](int) { toggle(); } });
}

// Doesn't call m_onChanged, unlike toggle, so the owner can show a state without getting it back
// as a change.
void AmPmSwitch::setAm(bool isAm)
{
    m_isAm = isAm;
    update();
}

void AmPmSwitch::toggle()
{
    m_isAm = !m_isAm;
    update();
    if (m_onChanged)
        m_onChanged(m_isAm);
}

void AmPmSwitch::mousePressEvent(QMouseEvent *event)
{
    // The arrows are the strips above y 14 and from y 42 down. A press there switches at once; a
    // press on the box between them only takes the focus.
    const qreal y = event->position().y();
    if (y < arrowHeight || y >= arrowHeight + switchBoxHeight)
        toggle();
    else
        setFocus(Qt::MouseFocusReason);
    event->accept();
}

// Qt delivers the second press of a double click here instead of to mousePressEvent. On the box
// the first press only took the focus, so this one switches; over an arrow the first press has
// already switched and this one does nothing more.
void AmPmSwitch::mouseDoubleClickEvent(QMouseEvent *event)
{
    const qreal y = event->position().y();
    if (y >= arrowHeight && y < arrowHeight + switchBoxHeight) {
        setFocus(Qt::MouseFocusReason);
        toggle();
    }
    event->accept();
}

void AmPmSwitch::wheelEvent(QWheelEvent *event)
{
    if (!hasFocus() || event->angleDelta().y() == 0) {
        event->ignore();
        return;
    }
    // With two states, both wheel directions have the same effect.
    toggle();
    event->accept();
}

void AmPmSwitch::keyPressEvent(QKeyEvent *event)
{
    // Up, Down and Space all switch to the other half, so there is no end to stop at.
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Space:
        toggle();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void AmPmSwitch::focusInEvent(QFocusEvent *event)
{
    // The accent frame depends on the focus, so gaining or losing it needs a repaint.
    update();
    QWidget::focusInEvent(event);
}

void AmPmSwitch::focusOutEvent(QFocusEvent *event)
{
    update();
    QWidget::focusOutEvent(event);
}

void AmPmSwitch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Uses the same heights as the mouse handlers, so what is painted matches the areas that
    // react.
    const QRectF box(0, arrowHeight, boxWidth, switchBoxHeight);
    const bool dark = ThemeHolder::of(this).isDark();
    paintContainer(painter, box, hasFocus(), dark);
    painter.setFont(editorFont());
    painter.setPen(editorTextColor(dark));
    painter.drawText(box, Qt::AlignCenter, m_isAm ? QStringLiteral("AM") : QStringLiteral("PM"));
    paintArrow(painter, QRectF(0, 0, boxWidth, arrowHeight), true, dark);
    paintArrow(painter, QRectF(0, arrowHeight + switchBoxHeight, boxWidth, arrowHeight), false, dark);
}

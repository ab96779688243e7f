#pragma once

#include <QtCore/QPoint>
#include <QtCore/QPointer>
#include <QtWidgets/QAbstractButton>

#include <functional>
#include <memory>
#include <optional>

class FocusRing;
class QGraphicsOpacityEffect;
class QPropertyAnimation;
class QTimer;

// Where a tap area reacts: only over its child's views, or over its whole box.
enum class HitTestBehavior { deferToChild, opaque, translucent };

// The one tappable wrapper of the application. A press dims the child to 60 % over 150 ms; the
// release restores it, starting 50 ms later; the tap action runs 100 ms after the tap, so that the
// feedback is seen before the action changes the screen. With a double-tap action a single tap is
// recognised only once the double-tap interval has passed without a second tap; a double tap runs
// only the double-tap action, at once. Without a tap action the area is inert and passes every
// pointer event on.
// With a tap action the area is also a button for the keyboard and for screen readers: Tab reaches
// it (a click does not take focus, so the mouse works as before), Space and Enter tap it with the
// same feedback and delay, and a ring shows keyboard focus. Its accessible name is the accessible
// name given, else its tooltip, else the text of its child.
class TapArea : public QAbstractButton
{
    Q_OBJECT

public:
    static constexpr int tapDelayMs = 100;
    static constexpr int fadeMs = 150;
    static constexpr int resetDelayMs = 50;
    static constexpr int doubleTapTimeoutMs = 300;
    static constexpr qreal pressedOpacity = 0.6;
    static constexpr qreal touchSlop = 18;

    explicit TapArea(QWidget *child = nullptr, QWidget *parent = nullptr);
    ~TapArea() override;

    QWidget *child() const { return m_child; }
    void setChild(QWidget *child);

    void setOnTap(std::function<void()> onTap);
    void setOnDoubleTap(std::function<void()> onDoubleTap);
    void setHitTestBehavior(HitTestBehavior behavior) { m_hitTest = behavior; }
    void setMouseCursor(Qt::CursorShape shape);

    bool hasTapAction() const { return static_cast<bool>(m_onTap); }
    // What screen readers call the area: its accessible name, else its tooltip, else the text of
    // the labels it holds.
    QString accessibleLabel() const;
    // Taps the area as a key would: the pressed feedback, then the tap action after the delay.
    void activate();
    // Whether Tab stops on the area (while it has a tap action). Lists take their rows' areas out:
    // the list is one stop, and its keys reach the rows.
    void setTabStop(bool tabStop);
    // Tells screen readers that the area is a check box in this state (a task's check circle or
    // row); none for a plain button.
    void setAccessibleChecked(std::optional<bool> checked) { m_accessibleChecked = checked; }
    std::optional<bool> accessibleChecked() const { return m_accessibleChecked; }
    // The opacity the child is moving to (1.0 at rest, 0.6 while pressed).
    qreal targetOpacity() const { return m_opacity; }

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    bool reactsAt(const QPoint &position) const;
    void press(const QPoint &position);
    void release(const QPoint &position);
    void cancel();
    void recogniseTap();
    void setOpacity(qreal opacity);
    void startReset();

    QWidget *m_child = nullptr;
    std::function<void()> m_onTap;
    std::function<void()> m_onDoubleTap;
    HitTestBehavior m_hitTest = HitTestBehavior::deferToChild;
    qreal m_opacity = 1.0;
    QPointer<QGraphicsOpacityEffect> m_effect;
    QPropertyAnimation *m_animation = nullptr;
    QTimer *m_doubleTapTimer = nullptr;
    std::shared_ptr<void> m_doubleTapToken; // counts the wait for a second tap for tests
    std::optional<QPoint> m_downPosition;
    bool m_waitingForSecondTap = false;
    bool m_secondPress = false;
    bool m_tabStop = true;
    std::optional<bool> m_accessibleChecked;
    int m_activationKey = 0; // the key holding the area down, 0 when none
    FocusRing *m_focusRing = nullptr;
};

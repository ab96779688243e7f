#pragma once

#include <QtCore/QPoint>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>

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
class TapArea : public QWidget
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
    // The opacity the child is moving to (1.0 at rest, 0.6 while pressed).
    qreal targetOpacity() const { return m_opacity; }

protected:
    bool event(QEvent *event) override;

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
    QGraphicsOpacityEffect *m_effect = nullptr;
    QPropertyAnimation *m_animation = nullptr;
    QTimer *m_doubleTapTimer = nullptr;
    std::optional<QPoint> m_downPosition;
    bool m_waitingForSecondTap = false;
    bool m_secondPress = false;
};

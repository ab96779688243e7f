#pragma once

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

class PullToRefreshSource;
class QMouseEvent;
class QVariantAnimation;
class SliverScrollView;

// Pull-to-refresh around a list or grid. On the desktop the list is pulled with the mouse: press
// while the list is at its top and drag down. The list moves down by 60·v pixels (v = 0 at rest,
// 1 when armed: after a pull of a sixth of the height) and the space above it shows the spinning
// synchronisation icon, 32·v pixels large. Released while armed, it asks the application to
// refresh (PullToRefreshSource) and keeps spinning until that is done; released earlier it goes
// back (300 ms). Pulling is possible only while enabled (a user is signed in).
//
// The source is handed in, or else taken from the widget environment each time the indicator is
// shown (WidgetEnvironment): once per list, never per row.
class QVRefreshIndicator : public QWidget
{
    Q_OBJECT

public:
    static constexpr int displacement = 60;
    static constexpr int iconSize = 32;
    static constexpr int cancelDurationMs = 300;
    static constexpr int settleDurationMs = 150;
    static constexpr int finishDurationMs = 100;
    static constexpr qreal maximumProgress = 1.5;

    enum class State { idle, dragging, armed, loading, finishing, cancelling };

    explicit QVRefreshIndicator(SliverScrollView *child, QWidget *parent = nullptr);
    ~QVRefreshIndicator() override;

    bool isPullEnabled() const { return m_enabled; }
    void setPullEnabled(bool enabled);

    // What a pull asks to refresh; pulling is enabled while its user is signed in. A source handed
    // in here is kept in place of the widget environment's.
    void setSource(PullToRefreshSource *source);
    PullToRefreshSource *source() const;

    State state() const { return m_state; }
    qreal progress() const { return m_progress; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void stateChanged(QVRefreshIndicator::State state);

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void adoptSource(PullToRefreshSource *source);
    void updatePullEnabled();
    bool handlePointer(QWidget *receiver, QMouseEvent *event);
    void setState(State state);
    void setProgress(qreal progress);
    void animateTo(qreal target, int durationMs, State after);
    void released();
    void refreshFinished();
    void place();

    SliverScrollView *m_child;
    QWidget *m_spinner;
    QVariantAnimation *m_animation;
    QTimer *m_spin;
    QPointer<PullToRefreshSource> m_source;
    QMetaObject::Connection m_sourceConnection;
    bool m_sourceHandedIn = false;
    bool m_enabled = false;
    State m_state = State::idle;
    qreal m_progress = 0;
    bool m_pressed = false;
    QPoint m_pressPosition;
    qreal m_slop = 0;
};

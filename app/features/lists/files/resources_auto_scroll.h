#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>

class QTimer;
class SliverScrollView;

// Scrolls a page while a row is dragged near its window's top or bottom edge: within 100 pixels
// of an edge, 10 pixels every 16 ms in that direction until the page reaches its top or end, the
// pointer goes back to the middle or the drag ends. A running timer keeps its direction.
class ResourcesAutoScroll : public QObject
{
    Q_OBJECT

public:
    static constexpr int edgeZone = 100;
    static constexpr int step = 10;
    static constexpr int intervalMs = 16;

    explicit ResourcesAutoScroll(SliverScrollView *view, QObject *parent = nullptr);

    void dragStarted();
    // `y`: the pointer's vertical position in the window of `windowHeight`.
    void dragUpdated(int y, int windowHeight);
    void dragEnded();

    bool isScrolling() const { return m_scrolling; }
    bool isTimerRunning() const;

private:
    void start(bool up);
    void tick();
    void cancel();

    QPointer<SliverScrollView> m_view;
    QTimer *m_timer;
    bool m_dragging = false;
    bool m_scrolling = false;
    bool m_up = false;
};

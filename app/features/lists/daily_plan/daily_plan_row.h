#pragma once

#include "features/lists/common/list_item_info.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <functional>

class QVDragTarget;

// One task or project row of a day page: the completion circle, the title and the dates. A right
// click opens the row's menu; dragging the row onto a day of the month calendar re-dates it.
class DailyPlanRow : public QWidget
{
    Q_OBJECT

public:
    struct Callbacks
    {
        std::function<void()> onComplete;
        std::function<void(QPoint globalPosition)> onShowContextMenu;
    };

    DailyPlanRow(ListItemRef item, Callbacks callbacks, QWidget *parent = nullptr);

    const ListItemRef &item() const { return m_item; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QRect checkRect() const;
    void dragTo(QPoint globalPosition);

    ListItemRef m_item;
    Callbacks m_callbacks;
    QPoint m_pressPosition;
    bool m_pressed = false;
    bool m_dragging = false;
    QPointer<QVDragTarget> m_target;
};

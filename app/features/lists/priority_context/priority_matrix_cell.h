#pragma once

#include "core/presentation/widgets/lists/list_item_info.h"
#include "core/presentation/widgets/qv_drag_target.h"
#include "features/lists/priority_context/priority_type.h"

#include <QtGui/QColor>

#include <functional>

// One cell of the priority matrix: the cell's colour with its large label in the corner towards
// the matrix's centre and the task and project counters in its outer corner, whose corner alone is
// rounded. A tap (or Enter while it has the focus) opens the list of its priority context; a task
// or project row dragged over it darkens it, and dropped on it is handed to `onDrop`. A cell whose
// context is gone refuses drops.
class PriorityMatrixCell : public QVDragTarget
{
    Q_OBJECT

public:
    static constexpr int cellHeight = 110;
    static constexpr qreal cornerRadius = 12;
    static constexpr qreal gap = 1.5;

    PriorityMatrixCell(PriorityType type, std::function<void()> onTap,
                       std::function<void(const ListItemRef &row)> onDrop, QWidget *parent = nullptr);

    PriorityType type() const { return m_type; }
    QString contextUuid() const { return PriorityTypes::contextUuid(m_type); }
    // The counter texts now shown: tasks, then projects.
    QString taskCounterText() const { return m_taskText; }
    QString projectCounterText() const { return m_projectText; }
    void setCounters(qint64 tasks, qint64 projects);
    void setAcceptsDrops(bool accepts) { m_acceptsDrops = accepts; }
    bool acceptsDrops() const { return m_acceptsDrops; }
    bool isHovered() const { return m_hovered; }
    // The colour the cell is drawn in now.
    QColor shownColor() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void setHovered(bool hovered);

    PriorityType m_type;
    std::function<void()> m_onTap;
    QString m_taskText;
    QString m_projectText;
    bool m_acceptsDrops = true;
    bool m_hovered = false;
    bool m_pressed = false;
};

#pragma once

#include "core/presentation/animated_tree_view/change_notifier.h"
#include "core/presentation/animated_tree_view/positioned_expansion_indicator.h"

#include <QtCore/QEasingCurve>
#include <QtGui/QColor>

#include <memory>

class ITreeNode;
class QVariantAnimation;

// The expand arrow of the application's trees: a right-pointing chevron in a 20 x 28 box that turns
// a quarter down while its node is expanded, animated over 150 ms.
class QVExpansionIndicator : public ExpansionIndicator
{
    Q_OBJECT

public:
    static constexpr int animationMs = 150;

    // `keepNode` keeps the node alive for as long as the arrow listens to it.
    QVExpansionIndicator(std::shared_ptr<ITreeNode> node, Qt::Alignment alignment,
                         const QMargins &innerSpacing, QEasingCurve curve, QColor arrowColor,
                         QWidget *parent = nullptr);
    ~QVExpansionIndicator() override;

    // 0 collapsed, 1 expanded (while animating, in between).
    qreal progress() const { return m_progress; }

    void setArrowColor(const QColor &color);

    QSize sizeHint() const override { return { 20, 28 }; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void expansionChanged();

    std::shared_ptr<ITreeNode> m_node;
    ChangeNotifier::ListenerId m_listener = 0;
    QVariantAnimation *m_animation;
    QColor m_color;
    qreal m_progress = 0;
};

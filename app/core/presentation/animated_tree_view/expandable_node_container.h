#pragma once

#include "core/presentation/animated_tree_view/i_node.h"
#include "core/presentation/widgets/lists/keyboard_row.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <functional>

class ExpansionIndicator;
class Indent;

// One row of the tree view: the row content, indented by the node's level, with the indicator laid
// over it when there is one. A tap anywhere on the row runs the tap action, while the content still
// receives the pointer as well. (The row's entry and exit transitions are played by the list that
// holds it.) Enter on the row does what a tap does.
class ExpandableNodeContainer : public QWidget, public KeyboardRow
{
    Q_OBJECT

public:
    explicit ExpandableNodeContainer(QWidget *parent = nullptr);
    ~ExpandableNodeContainer() override;

    // Takes `content` and `indicator` (which may be null); the previous ones are deleted later.
    void setRow(const NodePtr &node, int level, QWidget *content, ExpansionIndicator *indicator);
    // None: taps do nothing.
    void setTapAction(std::function<void()> action);
    bool hasTapAction() const { return bool(m_tapAction); }

    NodePtr node() const { return m_node; }
    QWidget *content() const;
    ExpansionIndicator *indicator() const;
    Indent *indent() const { return m_indent; }

    bool openRow() override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    void watch(QWidget *widget);
    void pressed(QMouseEvent *event);
    void released(QWidget *receiver, QMouseEvent *event);

    Indent *m_indent;
    NodePtr m_node;
    QPointer<QWidget> m_content;
    QPointer<ExpansionIndicator> m_indicator;
    std::function<void()> m_tapAction;
    bool m_pressed = false;
};

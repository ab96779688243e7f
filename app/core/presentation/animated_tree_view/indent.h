#pragma once

#include "core/presentation/animated_tree_view/i_node.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

// Shifts a row's content right by its node's level: 16 logical pixels per level from the first
// indented level on. Rows of level 1 (children of the root) start at the left edge. Nothing else is
// drawn.
class Indent : public QWidget
{
    Q_OBJECT

public:
    static constexpr qreal indentation = 16.0;
    static constexpr int firstIndentedLevel = 1;

    explicit Indent(QWidget *parent = nullptr);
    ~Indent() override;

    // The left inset for a node of `level`, never negative.
    static int insetFor(int level);

    void setLevel(int level);
    int level() const { return m_level; }
    // Takes `content` into the inset area; the previous content is deleted later.
    void setContent(QWidget *content);
    QWidget *content() const { return m_content; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    void placeContent();

    QPointer<QWidget> m_content;
    int m_level = 1;
};

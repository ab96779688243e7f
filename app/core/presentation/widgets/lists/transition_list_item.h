#pragma once

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

// The frame of one row of a list. It shows its child at the child's natural height and width, and
// plays the row's insertion and removal: at progress p it is p times the natural height tall,
// clipped from its top edge (the row opens downwards), and the child is moved right by (1 − p)
// times the width (it slides in from the right). No easing curve.
class TransitionListItem : public QWidget
{
    Q_OBJECT

public:
    explicit TransitionListItem(QWidget *parent = nullptr);
    ~TransitionListItem() override;

    QWidget *child() const { return m_child; }
    // Takes `child` into the frame; the previous child, if any, is returned to the caller.
    QWidget *setChild(QWidget *child);

    qreal progress() const { return m_progress; }
    void setProgress(qreal progress);

    // The child's height at the frame's width.
    int naturalHeight() const { return m_naturalHeight; }
    void setNaturalHeight(int height);

    // The height `widget` asks for at `width`.
    static int naturalHeightOf(QWidget *widget, int width);

    // Set when the child asks for a new size; cleared by the list once it measured again.
    bool needsMeasure() const { return m_needsMeasure; }
    void setNeedsMeasure(bool needs) { m_needsMeasure = needs; }

Q_SIGNALS:
    void measureRequested();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    void placeChild();

    QPointer<QWidget> m_child;
    qreal m_progress = 1;
    int m_naturalHeight = 0;
    bool m_needsMeasure = true;
};

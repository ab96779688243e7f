#pragma once

#include <QtWidgets/QWidget>

// The row of page dots under the pager; the current page's dot is a ring. A click on a dot
// reports its page.
class PageDots : public QWidget
{
    Q_OBJECT

public:
    PageDots(int count, QWidget *parent = nullptr);

    void setCurrent(int index);
    int current() const { return m_current; }
    // The centre of the dot of `index`, in this widget.
    QPoint dotCenter(int index) const;

    QSize sizeHint() const override;

Q_SIGNALS:
    void dotClicked(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int m_count;
    int m_current = 0;
};

#pragma once

#include "core/presentation/widgets/task_card/wrapped_text_measure.h"

#include <QtWidgets/QAbstractButton>

#include <functional>

// One action row of the task card: the title on the left (wrapping), the accent-coloured icon on the
// right, at most 400 pixels wide. Enter and Space act like a click when it has the focus.
class TaskActionItem : public QAbstractButton
{
    Q_OBJECT

public:
    static constexpr int kMaxWidth = 400;

    TaskActionItem(QString title, QChar icon, std::function<void()> onTap, int cornerRadius = 16,
                   QWidget *parent = nullptr);

    QChar icon() const { return m_icon; }
    void setIcon(QChar icon);
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QRect textRect(int width) const;

    QChar m_icon;
    int m_cornerRadius;
    bool m_hovered = false;
    // Layouts ask for the same widths many times while they settle.
    mutable WrappedTextMeasure m_measure;
};

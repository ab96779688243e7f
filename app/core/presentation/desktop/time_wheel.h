#pragma once

#include <QtCore/QStringList>
#include <QtWidgets/QWidget>

#include <functional>

// One wheel of the time picker: a column of values with the chosen one in the middle band. The
// mouse wheel, a click on a neighbouring value and Up/Down turn it one value at a time; it stops at
// its first and last value. Only turns by the user are reported.
class TimeWheel : public QWidget
{
    Q_OBJECT

public:
    static constexpr int rowHeight = 36;

    TimeWheel(QStringList values, int currentIndex, std::function<void(int)> onChanged,
              QWidget *parent = nullptr);

    const QStringList &values() const { return m_values; }
    int currentIndex() const { return m_current; }
    QString currentValue() const { return m_values.value(m_current); }
    // Turns the wheel by `steps` values as the user would.
    void turn(int steps);

    QSize sizeHint() const override { return { 64, 5 * rowHeight }; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QStringList m_values;
    int m_current;
    std::function<void(int)> m_onChanged;
};

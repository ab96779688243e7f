#pragma once

#include <QtCore/QList>
#include <QtCore/QStringList>
#include <QtWidgets/QWidget>

// The weekdays of a by-weekday rule: one row of seven equal cells, Monday to Sunday whatever the
// first day of the week is, labelled with the application language's short weekday names. Listed
// weekdays have the accent colour behind them; one-pixel lines separate the cells. A click on a
// cell (or Space or Enter on the focused cell; Left and Right move the focus) reports the weekday
// (1 = Monday ... 7 = Sunday) as removed when it is listed and as added otherwise; the row itself
// changes nothing until it is handed the new list.
class WeekdaySelector : public QWidget
{
    Q_OBJECT

public:
    static constexpr int rowHeight = 48;

    explicit WeekdaySelector(QWidget *parent = nullptr);

    void setWeekdays(const QList<int> &weekdays);
    const QList<int> &weekdays() const { return m_weekdays; }
    // The cell labels, Monday first.
    QStringList labels() const;
    // The box of the cell of `weekday` (1 to 7).
    QRect cellRect(int weekday) const;
    int focusedWeekday() const { return m_focused; }

    QSize sizeHint() const override;

Q_SIGNALS:
    void weekdayAdded(int weekday);
    void weekdayRemoved(int weekday);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    int weekdayAt(const QPoint &position) const;
    void tap(int weekday);

    QList<int> m_weekdays;
    int m_pressed = 0;
    int m_focused = 1;
};

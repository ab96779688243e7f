#pragma once

#include <QtCore/QDateTime>
#include <QtGui/QColor>
#include <QtWidgets/QWidget>

#include <optional>

// One day of a calendar grid: the day number in a circle and, below it, the day's marker. The
// selected day is a filled circle; while an accepted drag hovers the cell the circle is a ring.
class CalendarDayCell : public QWidget
{
    Q_OBJECT

public:
    CalendarDayCell(QDateTime day, int markerDiameter, QWidget *parent = nullptr);

    const QDateTime &day() const { return m_day; }
    void setFlags(bool selected, bool outsideMonth);
    void setMarker(std::optional<QColor> color);
    void setHovered(bool hovered);

    bool isSelected() const { return m_selected; }
    bool isHovered() const { return m_hovered; }
    const std::optional<QColor> &marker() const { return m_marker; }

Q_SIGNALS:
    void clicked(const QDateTime &day);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QDateTime m_day;
    int m_markerDiameter;
    bool m_selected = false;
    bool m_outsideMonth = false;
    bool m_hovered = false;
    std::optional<QColor> m_marker;
};

#pragma once

#include <QtCore/QDateTime>
#include <QtGui/QColor>
#include <QtWidgets/QWidget>

#include <optional>

// One day of a calendar grid: the day number in a circle and, below it, the day's marker. The
// selected day is a filled circle; while an accepted drag hovers the cell the circle is a ring. A
// day inside a chosen range lies on a band; a day that may not be chosen is greyed and inert.
class CalendarDayCell : public QWidget
{
    Q_OBJECT

public:
    CalendarDayCell(QDateTime day, int markerDiameter, QWidget *parent = nullptr);

    const QDateTime &day() const { return m_day; }
    void setFlags(bool selected, bool outsideMonth);
    void setMarker(std::optional<QColor> color);
    void setHovered(bool hovered);

    // The band of a chosen range behind the day, with its rounded ends.
    struct Band
    {
        bool roundedLeft = false;
        bool roundedRight = false;
        bool operator==(const Band &) const = default;
    };
    void setBand(std::optional<Band> band);
    void setSelectable(bool selectable);

    bool isSelected() const { return m_selected; }
    bool isHovered() const { return m_hovered; }
    const std::optional<QColor> &marker() const { return m_marker; }
    const std::optional<Band> &band() const { return m_band; }
    bool isSelectable() const { return m_selectable; }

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
    bool m_selectable = true;
    std::optional<Band> m_band;
    std::optional<QColor> m_marker;
};

#pragma once

#include <QtGui/QColor>
#include <QtWidgets/QWidget>

#include <optional>

// The rounded bordered box that frames the editors' rows: the child inside a box with a fill, a
// border of the given width on all sides and the given radius on all four corners. Fill and
// border default to the same theme grey, so that by default the box reads as one filled panel.
class BorderContainer : public QWidget
{
    Q_OBJECT

public:
    struct Options
    {
        std::optional<QColor> background;
        qreal cornerRadius = 16;
        int borderWidth = 2;
        std::optional<QColor> borderColor;
    };

    explicit BorderContainer(QWidget *child, QWidget *parent = nullptr);
    BorderContainer(QWidget *child, const Options &options, QWidget *parent = nullptr);

    QWidget *child() const { return m_child; }
    QColor background() const;
    QColor borderColor() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *m_child;
    Options m_options;
};

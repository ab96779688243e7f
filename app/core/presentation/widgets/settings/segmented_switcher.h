#pragma once

#include <QtWidgets/QWidget>

#include <functional>

class QLabel;
class QPushButton;

// One choice of a segmented switcher: the stored value and the text shown for it.
struct SegmentValue
{
    QString value;
    QString text;
};

// A settings row with a title and a segmented button, one segment per value, the current one
// filled with the accent colour. Choosing a segment reports its value; a tap elsewhere on the row
// reports the value after the current one, wrapping round. It never changes its own value.
class SegmentedSwitcher : public QWidget
{
    Q_OBJECT

public:
    SegmentedSwitcher(const QString &title, QList<SegmentValue> values, const QString &current,
                      std::function<void(QString)> onChanged, QWidget *parent = nullptr);

    void setCurrent(const QString &value);
    QString current() const { return m_current; }
    QList<QPushButton *> segments() const { return m_segments; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void restyle();

    QList<SegmentValue> m_values;
    QString m_current;
    std::function<void(QString)> m_onChanged;
    QLabel *m_title;
    QList<QPushButton *> m_segments;
};

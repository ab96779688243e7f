#pragma once

#include <QtWidgets/QWidget>

#include <functional>

class QLabel;

// A label at the start and a date at the end; a tap (or Space/Enter) runs the callback, when
// there is one.
class DateItem : public QWidget
{
    Q_OBJECT

public:
    DateItem(const QString &label, std::function<void()> onTap = {}, QWidget *parent = nullptr);

    void setValue(const QString &value);
    QString value() const;
    void setOnTap(std::function<void()> onTap);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QLabel *m_label;
    QLabel *m_value;
    std::function<void()> m_onTap;
};

#pragma once

#include <QtWidgets/QWidget>

#include <functional>
#include <optional>

class QToolButton;
class ShrinkingLabel;

// A stepper of the month calendar's header: previous, the title, next. With a width the row is
// exactly that wide and the title takes the room between the buttons.
class CalendarSpinBox : public QWidget
{
    Q_OBJECT

public:
    CalendarSpinBox(std::function<void()> previous, std::function<void()> next, std::optional<int> width = {},
                    QWidget *parent = nullptr);

    void setTitle(const QString &title);
    QString title() const;
    void stepBack() { m_previous(); }
    void stepForward() { m_next(); }
    // What screen readers call the two arrow buttons.
    void setAccessibleLabels(const QString &previous, const QString &next);

private:
    std::function<void()> m_previous;
    std::function<void()> m_next;
    ShrinkingLabel *m_title;
    QToolButton *m_back;
    QToolButton *m_forward;
};

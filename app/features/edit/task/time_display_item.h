#pragma once

#include <QtCore/QDateTime>
#include <QtWidgets/QWidget>

#include <optional>

class DTimeEditor;
class ElidedLabel;
class QHBoxLayout;

// A time-only row of the task editor's dates: a bordered box with the label (one line, ellipsis,
// taking the free width) and an hour:minute editor at its end, 16 apart. The editor belongs to the
// day of its date: handed a date-time on another day it is replaced; on the same day it shows the
// time handed to it, so the row always shows what the editor's state holds, except while a typed
// value is incomplete.
//
// Every change in the editor is reported as the row's date-time with the new hour or minute and no
// milliseconds, once the value is complete: a single typed digit that a second one may extend
// ("1" on the way to "19") is held back until the second digit comes, the box pads it, the focus
// leaves the box or `finishTyping` is called. Otherwise the state holder would act on a time the
// user never meant (an end of 01:00 pulling the start back to it).
class TimeDisplayItem : public QWidget
{
    Q_OBJECT

public:
    TimeDisplayItem(const QString &label, const QDateTime &dateTime, bool use24HourFormat,
                    QWidget *parent = nullptr);

    void setDateTime(const QDateTime &dateTime);
    // Reports a typed value still held back (the editor is about to be saved).
    void finishTyping();
    // The start of the day the editor belongs to.
    QDateTime day() const { return m_day; }
    DTimeEditor *editor() const { return m_editor; }
    QString label() const;

Q_SIGNALS:
    void timeChanged(const QDateTime &dateTime);

private:
    void makeEditor(const QDateTime &dateTime);
    bool awaitsDigit() const;
    void report(const QDateTime &dateTime);

    bool m_use24HourFormat;
    QDateTime m_day;
    ElidedLabel *m_label;
    QHBoxLayout *m_row;
    DTimeEditor *m_editor = nullptr;
    std::optional<QDateTime> m_held;
};

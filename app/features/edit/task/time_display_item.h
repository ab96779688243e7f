#pragma once

#include <QtCore/QDateTime>
#include <QtWidgets/QWidget>

class DTimeEditor;
class ElidedLabel;
class QHBoxLayout;

// A time-only row of the task editor's dates: a bordered box with the label (one line, ellipsis,
// taking the free width) and an hour:minute editor at its end, 16 apart. The editor belongs to the
// day of its date: handed a date-time on another day it is replaced and shows the new time; on the
// same day it keeps its own hour and minute. Every change in the editor is reported as the row's
// date-time with the new hour or minute and no milliseconds.
class TimeDisplayItem : public QWidget
{
    Q_OBJECT

public:
    TimeDisplayItem(const QString &label, const QDateTime &dateTime, bool use24HourFormat,
                    QWidget *parent = nullptr);

    void setDateTime(const QDateTime &dateTime);
    // The start of the day the editor belongs to.
    QDateTime day() const { return m_day; }
    DTimeEditor *editor() const { return m_editor; }
    QString label() const;

Q_SIGNALS:
    void timeChanged(const QDateTime &dateTime);

private:
    void makeEditor(const QDateTime &dateTime);

    bool m_use24HourFormat;
    QDateTime m_day;
    ElidedLabel *m_label;
    QHBoxLayout *m_row;
    DTimeEditor *m_editor = nullptr;
};

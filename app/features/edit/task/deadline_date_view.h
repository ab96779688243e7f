#pragma once

#include "features/edit/task/repetition_queries.h"

#include <QtCore/QDateTime>
#include <QtWidgets/QWidget>

class ElidedLabel;
class TapArea;

// The last-occurrence row: the label "deadline_date" and the day of the last occurrence at its
// end. A tap opens the day picker on that day (day markers, no time, no quick buttons, so no "no
// date"), where only the days the state holder accepts as a last occurrence can be chosen; a
// confirmed day is reported through `deadlineDateChanged`.
class DeadlineDateView : public QWidget
{
    Q_OBJECT

public:
    explicit DeadlineDateView(QWidget *parent = nullptr);

    void setDeadlineText(const QString &text);
    void setPickers(DateTimePickersRef pickers) { m_pickers = std::move(pickers); }
    void setQueries(RepetitionQueries queries) { m_queries = std::move(queries); }

    QString deadlineText() const;
    TapArea *tapArea() const { return m_area; }

Q_SIGNALS:
    void deadlineDateChanged(const QDateTime &date);

private:
    void openPicker();

    DateTimePickersRef m_pickers;
    RepetitionQueries m_queries;
    ElidedLabel *m_value;
    TapArea *m_area;
};

#pragma once

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

class QLabel;
class RoundedButton;
class TimeTrackerSectionBloc;
struct TimeTrackerSectionState;

// The content of a time card: today's total with the start/stop button, the running session (or
// the last one of today) and the all-time total, all from the card's state holder. The button
// starts a timing on the object while the card is inactive and stops it while active.
class TimeTrackerHeader : public QWidget
{
    Q_OBJECT

public:
    explicit TimeTrackerHeader(TimeTrackerSectionBloc *bloc, QWidget *parent = nullptr);

    RoundedButton *button() const { return m_button; }
    QString sessionText() const;
    QString allTimeText() const;
    QString todayText() const;

private:
    void render(const TimeTrackerSectionState &state);

    QPointer<TimeTrackerSectionBloc> m_bloc;
    QLabel *m_title;
    QLabel *m_today;
    RoundedButton *m_button;
    QLabel *m_session;
    QLabel *m_allTime;
};

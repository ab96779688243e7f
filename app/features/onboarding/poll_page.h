#pragma once

#include <QtWidgets/QWidget>

#include <functional>

class PageButton;
class PollBloc;
class PollSwitch;

// The first page: six statements to choose from and the "continue" button, enabled while at least
// one is chosen.
class PollPage : public QWidget
{
    Q_OBJECT

public:
    PollPage(PollBloc *bloc, std::function<void()> onButton, QWidget *parent = nullptr);

    QList<PollSwitch *> switches() const { return m_switches; }
    PageButton *button() const { return m_button; }

private:
    QList<PollSwitch *> m_switches;
    PageButton *m_button;
};

#pragma once

#include "core/domain/model/object_info.h"
#include "features/timer/common/timer_services.h"

#include <QtWidgets/QWidget>

class QLabel;
class QVBoxLayout;
class TimeTrackerHeader;
class TimeTrackerSectionBloc;
class TimingsViewBloc;
struct TimeTrackerSectionState;
struct TimingsViewState;

// The page of one object's timings: its title and memo, its time card, and its timings by day,
// newest first, each with a delete button. The list loads at opening (once the card knows whether
// the object runs) and again whenever the card turns active or inactive.
class TimingsViewScreen : public QWidget
{
    Q_OBJECT

public:
    // `isActive`: the object's timing ran when the page was opened; the list then loads once the
    // card has found it.
    TimingsViewScreen(TimerServices services, const ObjectInfo &info, bool isActive,
                      QWidget *parent = nullptr);
    ~TimingsViewScreen() override;

    TimeTrackerSectionBloc *cardBloc() const { return m_card; }
    TimingsViewBloc *listBloc() const { return m_list; }

    // Asks to delete the row at `index` (with the confirmation dialog).
    void requestDelete(int index);

private:
    void renderList(const TimingsViewState &state);
    void onCard(const TimeTrackerSectionState &state);

    TimeTrackerSectionBloc *m_card;
    TimingsViewBloc *m_list;
    TimeTrackerHeader *m_header;
    QVBoxLayout *m_rows;
    std::optional<bool> m_cardActive;
};

// Opens the timings list of `info` on the page stack around `context`, under a bar with a back
// button (Escape goes back as well); without a stack, in a window of its own. `onClosed` runs once
// the page has gone.
void navigateToTimingsView(QWidget *context, TimerServices services, bool isActive, const ObjectInfo &info,
                           std::function<void()> onClosed = {});

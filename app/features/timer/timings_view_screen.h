#pragma once

#include "core/domain/model/object_info.h"
#include "features/shared/timer/timer_dependencies.h"
#include "features/shared/timer/timer_navigation.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

class QLabel;
class QPushButton;
class QVBoxLayout;
class TimeTrackerHeader;
class TimeTrackerSectionBloc;
class TimingStrip;
class TimingsViewBloc;
struct TimeTrackerSectionState;
struct TimingsViewState;
struct TimingsViewItem;

// The page of one object's timings: its title and memo, its time card, and its timings by day,
// newest first, each with its edit and delete actions, and the button that adds a finished timing
// by hand. The list loads at opening (once the card knows whether the object runs), whenever the
// card turns active or inactive, and after the timing editor has closed.
class TimingsViewScreen : public QWidget
{
    Q_OBJECT

public:
    // `isActive`: the object's timing ran when the page was opened; the list then loads once the
    // card has found it.
    TimingsViewScreen(TimerDependencies services, TimerNavigation navigation, const ObjectInfo &info,
                      bool isActive, QWidget *parent = nullptr);
    ~TimingsViewScreen() override;

    TimeTrackerSectionBloc *cardBloc() const { return m_card; }
    TimingsViewBloc *listBloc() const { return m_list; }
    QPushButton *addButton() const { return m_add; }

    // Asks to delete the row at `index` (with the confirmation dialog).
    void requestDelete(int index);
    // Opens the timing editor for the row at `index`.
    void edit(int index);
    // Opens the timing editor for a new finished timing of the object.
    void addTime();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void renderList(const TimingsViewState &state);
    void renderLive();
    void onCard(const TimeTrackerSectionState &state);
    void reloadAfterEdit();

    TimerDependencies m_services;
    TimerNavigation m_navigation;
    QVObjectType m_objectType;
    QString m_objectUuid;
    TimeTrackerSectionBloc *m_card;
    TimingsViewBloc *m_list;
    TimeTrackerHeader *m_header;
    QVBoxLayout *m_rows;
    QPushButton *m_add;
    // What the rows show now, and the widgets that carry the live figures.
    QList<TimingsViewItem> m_shownItems;
    bool m_listShown = false;
    QPointer<QLabel> m_firstDayTotal;
    QString m_firstDayOwnTotal;
    QPointer<TimingStrip> m_firstStrip;
    std::optional<bool> m_cardActive;
};

// Opens the timings list of `info` on the page stack around `context`, under a bar with a back
// button (Escape goes back as well); without a stack, in a dialog over the window that stacks the
// timing editor over the list. `onClosed` runs once the page has gone.
void navigateToTimingsView(QWidget *context, TimerDependencies services, TimerNavigation navigation,
                           bool isActive, const ObjectInfo &info, std::function<void()> onClosed = {});

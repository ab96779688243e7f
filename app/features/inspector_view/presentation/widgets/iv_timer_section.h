#pragma once

#include "core/domain/model/object_info.h"
#include "features/shared/timer/timer_dependencies.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>

class EditHeader;
class QLabel;
class QPushButton;
class TimeTrackerSectionBloc;
struct TimeTrackerSectionState;

// One time card of the inspector pane: today's total with the start or stop button, the session
// line, the all-time total and the button that opens the object's timings. It owns the state
// holder of its object, so it keeps counting while the pane re-renders around it.
class IVTimerSection : public QWidget
{
    Q_OBJECT

public:
    struct Actions
    {
        // Whether the object the pane inspects is cancelled (both buttons then refuse).
        std::function<bool()> isInspectedCancelled;
        // Opens the timings of `info` on the pane's page stack; `onClosed` runs when the page closes.
        std::function<void(QWidget *context, ObjectInfo info, bool isActive, std::function<void()> onClosed)>
            openTimings;
    };

    IVTimerSection(QString title, ObjectInfo objectInfo, std::optional<QChar> icon,
                   std::optional<QString> subtitle, bool showTimerButton, bool showViewButton,
                   TimerDependencies services, Actions actions, QWidget *parent = nullptr);
    ~IVTimerSection() override;

    const ObjectInfo &objectInfo() const { return m_objectInfo; }
    TimeTrackerSectionBloc *bloc() const { return m_bloc; }
    QPushButton *timerButton() const { return m_timerButton; }
    QPushButton *viewButton() const { return m_viewButton; }
    bool showsTimerButton() const;
    bool showsViewButton() const;
    QString title() const;
    QString todayText() const;
    QString sessionText() const;
    QString allTimeText() const;

    // The caption and the buttons change in place; the state holder stays.
    void reconfigure(const QString &title, bool showTimerButton, bool showViewButton);

    // While off, the buttons ignore clicks and the focus.
    void setInputEnabled(bool enabled);

    void tapTimerButton();
    void tapViewButton();

private:
    void render(const TimeTrackerSectionState &state);

    ObjectInfo m_objectInfo;
    Actions m_actions;
    TimeTrackerSectionBloc *m_bloc;
    EditHeader *m_header;
    QLabel *m_today;
    QLabel *m_session;
    QLabel *m_allTime;
    QPushButton *m_timerButton;
    QPushButton *m_viewButton;
    std::optional<bool> m_shownActive;
};

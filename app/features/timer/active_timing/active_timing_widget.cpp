/*
 * Connects the floating panel to navigation: a tap looks up the object being timed and opens a
 * card for a task or a list for anything else.
 */
#include "features/timer/active_timing/active_timing_widget.h"

#include "core/common/clock.h"
#include "core/domain/model/qv_task.h"
#include "features/shared/timer/active_timing_bloc.h"
#include "features/timer/active_timing/draggable_timer_panel.h"

namespace ActiveTimingWidget {

DraggableTimerPanel *create(ActiveTimingBloc *bloc, TimerNavigation navigation, QWidget *area)
{
    // The callback may outlive the bloc or the panel, so it holds both through guarded pointers
    // and does nothing once either is gone. The shared holder is needed because the callback is
    // built before the panel it refers to.
    QPointer<ActiveTimingBloc> guard(bloc);
    // The panel is the context of the dialogs it opens; it exists once the callback can run.
    auto panel = std::make_shared<QPointer<QWidget>>();
    auto *created = new DraggableTimerPanel(
        bloc,
        [guard, navigation, panel] {
            if (guard && *panel)
                openTask(guard, navigation, *panel);
        },
        area);
    *panel = created;
    return created;
}

void openTask(ActiveTimingBloc *bloc, const TimerNavigation &navigation, QWidget *context)
{
    const std::shared_ptr<QVObject> object = bloc ? bloc->object() : nullptr;
    if (!object)
        return;
    // A task returns here even when no card callback is set, so it never falls through to the
    // list.
    if (const auto *task = dynamic_cast<const QVTask *>(object.get())) {
        if (navigation.showTaskCard)
            navigation.showTaskCard(context, task->uuid,
                                    task->repetition ? std::optional(Clock::today().startOfDay())
                                                     : std::nullopt);
        return;
    }
    if (navigation.openObjectList)
        navigation.openObjectList(bloc->state().objectType, object->uuid);
}

} // namespace ActiveTimingWidget

/*
 * Opens the selection screen either as a modal dialog or in a frame aligned to an anchor, and
 * reports the choice through a callback. `pickDateTime` is built on `showDateTimeDialog` and turns
 * that callback into a return value. `makeDateTimePickers` binds the services to all three
 * functions, and `installDateTimePicker` puts the result into the feature context. The functions
 * are coroutines that finish only after the awaited dialog call has.
 */
#include "features/popup/date_time/date_time_dialogs.h"

#include "core/presentation/navigation/feature_context.h"
#include "core/presentation/widgets/aligned_dialog.h"
#include "core/presentation/widgets/animated_dialog.h"
#include "features/popup/date_time/date_time_selection_screen.h"

#include <QtCore/QPointer>

#include <memory>

QCoro::Task<> showDateTimeDialog(QWidget *context, std::optional<QDateTime> date,
                                 DateTimePickers::OnSelected onSelected, DateTimeDialogOptions options,
                                 DateTimePickerDependencies services)
{
    auto *screen =
        new DateTimeSelectionScreen(std::move(onSelected), date, std::move(options), true, services);
    co_await showAnimatedDialog(context, screen, true);
}

QCoro::Task<DateTimePick> pickDateTime(QWidget *context, std::optional<QDateTime> date,
                                       DateTimeDialogOptions options, DateTimePickerDependencies services)
{
    // Shared between this coroutine and the callback, which is handed on to the screen. If the
    // dialog closes without a report, the callback never runs and the caller gets the default
    // `DateTimePick`.
    auto pick = std::make_shared<DateTimePick>();
    co_await showDateTimeDialog(
        context, date,
        [pick](std::optional<QDateTime> value) {
            // An empty value is a real answer, the choice of no date, and is kept apart from
            // closing the dialog without one.
            pick->outcome = value ? DateTimePick::Outcome::date : DateTimePick::Outcome::noDate;
            pick->dateTime = value;
            return true;
        },
        std::move(options), std::move(services));
    co_return *pick;
}

QCoro::Task<> showAlignedDateTimeDialog(QWidget *anchor, std::optional<QDateTime> date,
                                        DateTimePickers::OnAlignedSelected onSelected,
                                        DateTimePickers::Wrapper wrapper, DateTimePickerDependencies services)
{
    // The builder owns copies of everything it needs, as it runs later, when the dialog asks for
    // its content. It hands on copies and leaves its own captures intact.
    auto builder = [date, onSelected = std::move(onSelected), wrapper = std::move(wrapper),
                    services = std::move(services)](OverlayRoute *route) -> QWidget * {
        // The callback has to name the screen it belongs to, but is itself an argument of that
        // screen's constructor. So it captures an empty holder that is filled right after
        // construction; the QPointer in it turns null once the screen is destroyed.
        auto picker = std::make_shared<QPointer<QWidget>>();
        auto *screen = new DateTimeSelectionScreen(
            [onSelected, picker](std::optional<QDateTime> value) {
                if (onSelected)
                    onSelected(*picker, value);
                return true;
            },
            date, DateTimeDialogOptions {}, false, services);
        *picker = screen;
        QWidget *content = wrapper ? wrapper(route, screen) : screen;
        // The dialog receives `content`, which may be the wrapper's widget, so the margins known
        // for the screen are carried over to it.
        setAlignedDialogOuterMargins(content, alignedDialogOuterMargins(screen));
        return content;
    };
    co_await showAlignedDialog(std::move(builder), anchor);
}

// Each entry keeps its own copy of the services, so the result does not depend on the argument's
// lifetime. The lambdas are plain functions that return a task: the coroutines take their
// parameters by value, so a running dialog does not rely on the lambda's captures. Turning a
// lambda itself into a coroutine would lose that.
DateTimePickers makeDateTimePickers(DateTimePickerDependencies services)
{
    DateTimePickers pickers;
    pickers.showDateTimeDialog = [services](QWidget *context, std::optional<QDateTime> date,
                                            DateTimePickers::OnSelected onSelected,
                                            DateTimeDialogOptions options) {
        return showDateTimeDialog(context, date, std::move(onSelected), std::move(options), services);
    };
    pickers.pickDateTime = [services](QWidget *context, std::optional<QDateTime> date,
                                      DateTimeDialogOptions options) {
        return pickDateTime(context, date, std::move(options), services);
    };
    pickers.showAlignedDateTimeDialog = [services](QWidget *anchor, std::optional<QDateTime> date,
                                                   DateTimePickers::OnAlignedSelected onSelected,
                                                   DateTimePickers::Wrapper wrapper) {
        return showAlignedDateTimeDialog(anchor, date, std::move(onSelected), std::move(wrapper), services);
    };
    return pickers;
}

// Replaces the whole set of entries at once; `context.dateTimePickers()` must point to an existing
// object.
void installDateTimePicker(FeatureContext &context, const DateTimePickerDependencies &services)
{
    *context.dateTimePickers() = makeDateTimePickers(services);
}

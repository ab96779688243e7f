#pragma once

#include "core/presentation/widgets/date_time_pickers.h"
#include "features/popup/date_time/date_time_picker_dependencies.h"

class FeatureContext;

// The modal picker in the middle of the window (a click beside it closes it unreported).
// Completes when it closes; the result reaches the caller only through `onSelected`.
QCoro::Task<> showDateTimeDialog(QWidget *context, std::optional<QDateTime> date,
                                 DateTimePickers::OnSelected onSelected, DateTimeDialogOptions options,
                                 DateTimePickerDependencies services);

// The modal picker, answering with how it ended.
QCoro::Task<DateTimePick> pickDateTime(QWidget *context, std::optional<QDateTime> date,
                                       DateTimeDialogOptions options, DateTimePickerDependencies services);

// The day picker with time, quick buttons and markers in its popup frame under `anchor`.
QCoro::Task<> showAlignedDateTimeDialog(QWidget *anchor, std::optional<QDateTime> date,
                                        DateTimePickers::OnAlignedSelected onSelected,
                                        DateTimePickers::Wrapper wrapper,
                                        DateTimePickerDependencies services);

// The entries bound to the services.
DateTimePickers makeDateTimePickers(DateTimePickerDependencies services);

// The date-time picker's entry: fills the context's picker entries.
void installDateTimePicker(FeatureContext &context, const DateTimePickerDependencies &services);

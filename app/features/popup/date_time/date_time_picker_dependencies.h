#pragma once

#include "features/popup/date_time/date_time_selection_bloc.h"

#include <functional>

// What the picker needs from outside, handed over by the shell.
struct DateTimePickerDependencies
{
    DateTimeMarkersReader markers; // none: no markers
    std::function<bool()> is24HourFormat; // the device's clock; none: 24-hour
    std::function<int()> firstDayOfWeek; // the application's, 0 = Monday; none: Monday
};

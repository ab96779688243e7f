#pragma once

#include "core/presentation/widgets/lists/dates_info.h"

#include <functional>
#include <memory>

class QWidget;
struct RepetitionInfo;

// What the dates row under a task or project row is built from.
struct DatesRowInput
{
    DatesInfo datesInfo;
    std::shared_ptr<const RepetitionInfo> repetitionInfo;
    bool grayed = false;
    bool ignoresPointer = false;
};

// Builds the dates row of a row, with its date picker.
using DatesRowFactory = std::function<QWidget *(const DatesRowInput &input)>;

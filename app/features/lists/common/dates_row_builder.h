#pragma once

#include "core/presentation/widgets/lists/dates_info.h"

#include <functional>
#include <memory>

class QWidget;
struct RepetitionInfo;

// Builds the dates row under task and project rows. The rows use the builder set here; until the
// dates row with its date picker is set, a plain text in the colour of the dates' status stands in.
class DatesRowBuilder
{
public:
    struct Input
    {
        DatesInfo datesInfo;
        std::shared_ptr<const RepetitionInfo> repetitionInfo;
        bool grayed = false;
        bool ignoresPointer = false;
    };
    using Builder = std::function<QWidget *(const Input &input)>;

    static QWidget *build(const Input &input);
    // An empty builder restores the stand-in.
    static void setBuilder(Builder builder);

private:
    DatesRowBuilder() = delete;
};

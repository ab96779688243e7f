#pragma once

#include "core/presentation/widgets/lists/dates_row_input.h"

class QWidget;

// Builds the dates row under task and project rows. A row is built before it is placed in a list,
// so the dates row starts as a plain text in the colour of the dates' status; once the row is
// placed (or shown) where a widget environment carries a dates row, that one replaces the text.
class DatesRowBuilder
{
public:
    using Input = DatesRowInput;
    using Builder = DatesRowFactory;

    static QWidget *build(const Input &input);
    // Replaces the plain texts below `row` with the dates row of its environment, once it has one,
    // and again each time `row` is placed or shown until then.
    static void realiseWhenPlaced(QWidget *row);

private:
    DatesRowBuilder() = delete;
};

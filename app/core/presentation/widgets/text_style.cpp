/*
 * Builds the QFont from size and weight alone; colour and line height are not part of it and have
 * to be applied where the text is drawn.
 */
#include "core/presentation/widgets/text_style.h"

#include "core/presentation/widgets/ui_style.h"

QFont TextStyle::font() const
{
    return ui::font(size, weight);
}

/*
 * Fixes one dimension and gives the other an ignored size policy, so that the layout decides it.
 */
#include "core/presentation/widgets/h_spacer.h"

HSpacer::HSpacer(int width, QWidget *parent)
    : QWidget(parent)
{
    setFixedWidth(width);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
}

VSpacer::VSpacer(int height, QWidget *parent)
    : QWidget(parent)
{
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

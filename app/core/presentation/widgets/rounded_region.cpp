#include "core/presentation/widgets/rounded_region.h"

#include <algorithm>
#include <cmath>

QRegion roundedRegion(QSize size, int radius)
{
    const int width = size.width();
    const int height = size.height();
    radius = std::clamp(radius, 0, std::min(width, height) / 2);
    if (radius == 0 || size.isEmpty())
        return QRegion(0, 0, std::max(width, 0), std::max(height, 0));
    QRegion region(0, radius, width, height - 2 * radius);
    for (int row = 0; row < radius; ++row) {
        // The pixel nearest the corner's centre in this row lies under the arc when its inner
        // corner does; every pixel before it is wholly outside.
        const double dy = radius - (row + 1);
        const int inset = int(std::floor(radius - std::sqrt(double(radius) * radius - dy * dy)));
        region += QRect(inset, row, width - 2 * inset, 1);
        region += QRect(inset, height - 1 - row, width - 2 * inset, 1);
    }
    return region;
}

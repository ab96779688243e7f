#include "runner/window_geometry.h"

#include <gtest/gtest.h>

namespace {

struct GeometryCase
{
    QSize screenPixels;
    double dpi;
    WindowGeometry expected;
};

TEST(WindowGeometryTest, SeventyByEightyPercentOfTheLogicalScreenCentred)
{
    const GeometryCase cases[] = {
        // At 96 DPI logical units are pixels: 1344 x 864 at (288, 108) directly.
        { QSize(1920, 1080), 96, { QPoint(288, 108), QSize(1344, 864) } },
        // At 144 DPI the logical screen is 1280 x 720; on that monitor the window covers 1.5 times
        // these values: 1344 x 864 physical pixels at (288, 108).
        { QSize(1920, 1080), 144, { QPoint(192, 72), QSize(896, 576) } },
        // Fractions are cut off at each step: 2048 x 1152 logical, 1433.6 x 921.6, (307.5, 115.5).
        { QSize(2560, 1440), 120, { QPoint(307, 115), QSize(1433, 921) } },
        { QSize(1366, 768), 96, { QPoint(205, 77), QSize(956, 614) } },
    };
    for (const GeometryCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.screenPixels.width() << "x" << c.screenPixels.height() << " at "
                                        << c.dpi << " DPI");
        const WindowGeometry geometry = initialWindowGeometry(c.screenPixels, c.dpi);
        EXPECT_EQ(geometry.origin, c.expected.origin);
        EXPECT_EQ(geometry.size, c.expected.size);
    }
}

} // namespace

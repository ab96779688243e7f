/*
 * Saves pictures of the desktop frame: a project page in both themes, then the daily plan in
 * light. No picture is compared with a reference, so their look is left to the eye.
 */
#include "core/presentation/desktop/d_status_bar.h"
#include "core/presentation/navigation/branch_navigator.h"
#include "desktop_fixture.h"

#include <QtCore/QDir>

namespace {

using ScaffoldScreenshotTest = DesktopFixture;

TEST_F(ScaffoldScreenshotTest, SavesTheFrameInBothThemes)
{
    go("/projects");
    auto pushed = router->push("/project/p1/1");
    settle();
    // The fixture's clock stands at 09:30, so the time passed is 08:30 on every run.
    scaffold->setSyncState(false, now().addSecs(-3600));
    for (const bool dark : { false, true }) {
        desktop_testing::applyTheme(dark);
        settle();
        const QImage image = window->grab().toImage();
        const QString name = dark ? "desktop_scaffold_dark.png" : "desktop_scaffold_light.png";
        ASSERT_TRUE(image.save(QDir(testing_support::screenshotFolder()).filePath(name)));
    }
    desktop_testing::applyTheme(false);
    go("/daily_plan");
    window->grab().toImage().save(
        QDir(testing_support::screenshotFolder()).filePath("desktop_daily_plan_light.png"));
}

} // namespace

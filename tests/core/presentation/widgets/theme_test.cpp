#include "core/presentation/theme/app_colors.h"
#include "core/presentation/theme/app_themes.h"
#include "core/presentation/theme/theme_holder.h"

#include <gtest/gtest.h>

namespace {

TEST(AppColorsTest, LerpMovesEachColourAndIgnoresOtherExtensions)
{
    const AppColors &light = AppThemes::light().appColors;
    const AppColors &dark = AppThemes::dark().appColors;

    EXPECT_EQ(light.lerp(&dark, 0.0), light);
    EXPECT_EQ(light.lerp(&dark, 1.0), dark);
    const AppColors half = light.lerp(&dark, 0.5);
    EXPECT_EQ(half.panelBackgroundColor, QColor(0x89, 0x8A, 0x8B)); // between F4F4F4 and 1E2022
    EXPECT_EQ(half.accentColor, light.accentColor);

    struct OtherExtension : ThemeExtension
    { };
    const OtherExtension other;
    EXPECT_EQ(light.lerp(&other, 0.7), light);
    EXPECT_EQ(light.lerp(nullptr, 0.7), light);
}

TEST(ThemeHolderTest, StartsDarkAndAnnouncesChanges)
{
    ThemeHolder &holder = ThemeHolder::instance();
    holder.setTheme(AppThemes::dark());
    EXPECT_TRUE(ThemeHolder::isDark());

    int changes = 0;
    const QMetaObject::Connection connection =
        QObject::connect(&holder, &ThemeHolder::themeChanged, &holder, [&changes] { ++changes; });
    holder.setTheme(AppThemes::light());
    EXPECT_FALSE(ThemeHolder::isDark());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(ThemeHolder::current().appColors.destructiveColor, QColor(0xFF, 0x2D, 0x55));
    QObject::disconnect(connection);
    holder.setTheme(AppThemes::dark());
}

} // namespace

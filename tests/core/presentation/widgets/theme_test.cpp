/*
 * Checks how AppColors blends two themes and how a ThemeHolder passes its theme on to widgets. A
 * holder marks a window with carry, holderOf and of look it up from a widget inside, and follow
 * runs a callback at once and again when the holder that reaches the widget changes.
 */
#include "core/presentation/theme/app_colors.h"
#include "core/presentation/theme/app_themes.h"
#include "core/presentation/theme/theme_holder.h"

#include <QtWidgets/QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(AppColorsTest, LerpMovesEachColourAndIgnoresOtherExtensions)
{
    const AppColors &light = AppThemes::light().appColors;
    const AppColors &dark = AppThemes::dark().appColors;

    EXPECT_EQ(light.lerp(&dark, 0.0), light);
    EXPECT_EQ(light.lerp(&dark, 1.0), dark);
    const AppColors half = light.lerp(&dark, 0.5);
    // Channel by channel: (0xF4 + 0x1E) / 2 = (244 + 30) / 2 = 137 = 0x89, and likewise 138 = 0x8A
    // for green and 139 = 0x8B for blue.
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
    ThemeHolder holder;
    EXPECT_TRUE(holder.theme().isDark());

    int changes = 0;
    QObject::connect(&holder, &ThemeHolder::themeChanged, &holder, [&changes] { ++changes; });
    holder.setTheme(AppThemes::light());
    EXPECT_FALSE(holder.theme().isDark());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(holder.theme().appColors.destructiveColor, QColor(0xFF, 0x2D, 0x55));
    holder.setTheme(AppThemes::dark());
}

TEST(ThemeHolderTest, AWidgetTakesTheThemeOfTheWindowThatReachesIt)
{
    ThemeHolder holder;
    holder.setTheme(AppThemes::light());
    QWidget window;
    // The row sits two levels below the window, so the lookup has to climb past a parent that
    // carries nothing.
    auto *row = new QWidget(new QWidget(&window));
    holder.carry(row); // marks the window, not the row
    auto *popup = new QWidget(row, Qt::Popup); // a window owned by a widget of the carried one
    const QWidget stray;

    EXPECT_EQ(ThemeHolder::holderOf(row), &holder);
    EXPECT_EQ(ThemeHolder::holderOf(popup), &holder);
    EXPECT_FALSE(ThemeHolder::of(popup).isDark());
    EXPECT_EQ(ThemeHolder::holderOf(&stray), nullptr);
    EXPECT_TRUE(ThemeHolder::of(&stray).isDark());

    // A window of its own carrying another holder takes that one.
    ThemeHolder other;
    other.carry(popup);
    EXPECT_EQ(ThemeHolder::holderOf(popup), &other);
    EXPECT_EQ(ThemeHolder::holderOf(row), &holder);
}

TEST(ThemeHolderTest, AFollowerAppliesOnChangesOfTheHolderThatReachesItsWidget)
{
    auto light = std::make_unique<ThemeHolder>();
    light->setTheme(AppThemes::light());
    ThemeHolder dark;
    QWidget lightWindow;
    QWidget darkWindow;
    light->carry(&lightWindow);
    dark.carry(&darkWindow);

    auto *label = new QWidget(&darkWindow);
    QList<bool> applied; // dark or not, each time the label applies its theme
    ThemeHolder::follow(label, [label, &applied] { applied.append(ThemeHolder::of(label).isDark()); });
    EXPECT_EQ(applied, QList<bool> { true });

    // The holder was dark already, yet setting the theme applies it again, hence the second true.
    dark.setTheme(AppThemes::dark());
    EXPECT_EQ(applied, (QList<bool> { true, true }));

    label->setParent(&lightWindow); // re-parented under another holder
    EXPECT_EQ(applied, (QList<bool> { true, true, false }));
    dark.setTheme(AppThemes::light()); // no longer reaches it
    EXPECT_EQ(applied.size(), 3);
    light->setTheme(AppThemes::dark());
    EXPECT_EQ(applied, (QList<bool> { true, true, false, true }));

    // The last theme and the default are both dark, so only the extra entry shows that the label
    // applied its theme again.
    light.reset(); // a holder that goes away leaves the widget on the default theme
    EXPECT_EQ(applied, (QList<bool> { true, true, false, true, true }));
    label->setParent(nullptr);
    // The window no longer carries a holder, so neither move changes what reaches the label and
    // the count stays at 5.
    label->setParent(&lightWindow);
    EXPECT_EQ(applied.size(), 5);
    // The callback writes to applied, which is destroyed before lightWindow, so the label must not
    // be left for its parent to delete.
    delete label;
}

} // namespace

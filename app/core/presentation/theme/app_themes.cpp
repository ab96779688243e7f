/*
 * Fills in the light and the dark theme and hands each out by reference to a single shared object.
 * Both use the same accent colour and popup menu shape, and differ mainly in backgrounds, text
 * colours and the colours for errors and deletion.
 */
#include "core/presentation/theme/app_themes.h"

namespace {
// Packed as alpha, red, green, blue: FF is opaque, then 102, 161 and 255. The colours are read
// with fromRgba, which takes the alpha from the number, so a value written without the leading FF
// would be fully transparent.
constexpr QRgb accent = 0xFF66A1FF;

AppTheme makeLight()
{
    // The designated initializers must stay in the order in which AppTheme declares its fields.
    // The two tab settings are left out and keep their defaults, while the application colours
    // must be given because AppColors has no default constructor.
    AppTheme theme {
        .brightness = ThemeBrightness::light,
        .colorScheme = { .primary = QColor::fromRgba(accent),
                         .onPrimary = Qt::white,
                         .secondary = QColor::fromRgba(accent),
                         .onSecondary = Qt::black,
                         .error = QColor::fromRgba(0xFFB00020),
                         .onError = Qt::white,
                         .surface = Qt::white,
                         .onSurface = Qt::black,
                         .background = Qt::white,
                         .onBackground = Qt::black },
        .scaffoldBackgroundColor = Qt::white,
        // The light theme keeps the default dialog background: its surface colour.
        .dialogBackgroundColor = Qt::white,
        .appBarIconColor = Qt::white,
        .popupMenu = { .cornerRadius = 24, .elevation = 0.5, .surfaceTint = QColor::fromRgba(accent) },
        .dividerColor = QColor::fromRgba(0xFFEEEEEE),
        .drawerSurfaceTint = QColor(Qt::white),
        .navigationBarActionTextColor = Qt::white,
        .appColors = AppColors(QColor::fromRgba(accent), QColor::fromRgba(0xFFF4F4F4), Qt::black,
                               QColor::fromRgba(0xFFFF2D55))
    };
    return theme;
}

AppTheme makeDark()
{
    // The page background and the scheme's surface are separate values that differ by one step of
    // blue (33 and 34), so changing one does not change the other. The main text colour of the
    // application's set is a light grey, while the scheme's own text roles are white.
    AppTheme theme {
        .brightness = ThemeBrightness::dark,
        .colorScheme = { .primary = QColor::fromRgba(accent),
                         .onPrimary = Qt::black,
                         .secondary = QColor::fromRgba(accent),
                         .onSecondary = Qt::black,
                         .error = QColor::fromRgba(0xFFCF6679),
                         .onError = Qt::black,
                         .surface = QColor::fromRgba(0xFF1E2022),
                         .onSurface = Qt::white,
                         .background = QColor::fromRgba(0xFF121212),
                         .onBackground = Qt::white },
        .scaffoldBackgroundColor = QColor::fromRgba(0xFF1E2021),
        .dialogBackgroundColor = QColor::fromRgba(0xFF2C2D2F),
        .appBarIconColor = Qt::white,
        .popupMenu = { .cornerRadius = 24, .elevation = 0.5, .surfaceTint = QColor::fromRgba(accent) },
        .dividerColor = Qt::black,
        .drawerSurfaceTint = std::nullopt,
        .navigationBarActionTextColor = QColor::fromRgba(0xFFD8D8D8),
        .appColors = AppColors(QColor::fromRgba(accent), QColor::fromRgba(0xFF1E2022),
                               QColor::fromRgba(0xFFD8D8D8), QColor::fromRgba(0xFFFB3066))
    };
    return theme;
}
} // namespace

const AppTheme &AppThemes::light()
{
    // A local static is built once, even when several threads ask first, and the returned
    // reference stays valid until the program shuts down.
    static const AppTheme theme = makeLight();
    return theme;
}

const AppTheme &AppThemes::dark()
{
    static const AppTheme theme = makeDark();
    return theme;
}
